// ylist backupfiles: lists protected, failed or deleted files from the index.
// The browse or find request comes as XML from the argument file; every
// response of the index-browse client goes into the destination file, either
// serialized (framed by <OUTPUT> and </OUTPUT> when no format is given) or as
// one comma-separated line per listed file (-opfrmt csv).

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "commands/listing/IndexBrowse.h"
#include "idxbrowse/HostNames.h"
#include "idxbrowse/UserAccess.h"
#include "kslib/Platform.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/IndexRequest.h"
#include "services/LocalSignIn.h"
#include "xmlmsg/BrowseMessages.h"
#include "ycommand/Commands.h"

IdxBrowseClientInterrupt InterruptCallback;
KsEvent m_ksEvent(true);

namespace {

using namespace xmlmsg::browse;

constexpr const char* kCsv = "csv";
constexpr const char* kOpening = "<OUTPUT>";
constexpr const char* kClosing = "</OUTPUT>";
constexpr int kFilesPerResponse = 1000;
constexpr int kBrowsePort = 8400;
constexpr int kSecureBrowsePort = 8402;

constexpr const char* kFindExample =
    "<databrowse_BrowseRequest opType=\"Find\"><entity _type_=\"0\" appName=\"Windows File System\" "
    "backupsetName=\"defaultBackupSet\" clientName=\"client1\" subclientName=\"sub1\"/><paging "
    "pageSize=\"4294967295\" skipNode=\"0\"/><mode mode=\"2\"/><paths path=\"\\**\\*\"/></databrowse_BrowseRequest>";
constexpr const char* kBrowseExample =
    "<databrowse_BrowseRequest opType=\"Browse\"><entity _type_=\"0\" appName=\"Windows File System\" "
    "backupsetName=\"defaultBackupSet\" clientName=\"client1\"/><mode mode=\"2\"/><paging pageSize=\"4294967295\" "
    "skipNode=\"0\"/><paths path=\"C:\\\"/><timeRange fromTime=\"0\" toTime=\"1331280338\"/>"
    "</databrowse_BrowseRequest>";

// Only sets the quit flag, which is async-signal-safe; the handler stays
// installed after the command.
void setQuitFlag(int) { InterruptCallback.setQuitFlag(); }

// Why the index refused the browse: the result of its response and its reason.
struct Refusal {
    int64_t result = kAnswered;
    std::string reason;
};

// Writes the delivered responses into the destination file. A failed write,
// or a response that refuses the browse, stops the browse and is kept, so
// that the command names the file or the refusal.
class IdxBrowseClientRespCallbackYList : public IdxBrowseClientResp {
public:
    IdxBrowseClientRespCallbackYList(kslib::Descriptor& file, std::string format)
        : file_(file), format_(std::move(format)) {}
    ~IdxBrowseClientRespCallbackYList() override { (void)file_.close(); }

    bool processResp(HNMessageBase* message) override {
        if (!message || message->getTagID() != kResponseClass || file_.get() < 0) return true;
        const int64_t answered = message->getint64(kResponseResult.field, kResponseClass, kResponseResult.id);
        if (answered != kAnswered) {
            refusal_ = {answered, message->getstring(kResponseReason.field, kResponseClass, kResponseReason.id)};
            return false;
        }
        if (format_ != kCsv) {
            std::string text;
            message->serialize(text, true);
            return Write(text);
        }
        if (!message->isSet(kResponseBrowseResult.index, kResponseClass, kResponseBrowseResult.id)) return true;
        HNMessageBase* result =
            message->getObjectAccessor(true, false, kResponseBrowseResult.index, kResponseBrowseResult.field,
                                       kResponseClass, kResponseBrowseResult.id, kResultType, kResultSubtype);
        if (!result || !result->isSet(kResultFiles.index, kResultClass, kResultFiles.id)) return true;
        std::vector<databrowse::BrowseData>* files = result->getlistobject<databrowse::BrowseData>(
            kResultFiles.index, kResultFiles.field, kResultClass, kResultFiles.id, false);
        if (!files) return true;
        for (const databrowse::BrowseData& file : *files) {
            std::string path = file.getstringByRef(kDataPath.index, kDataPath.field, kDataClass, kDataPath.id);
            EscapeCharacter(path, '\\');
            EscapeCharacter(path, '"');
            const std::string line =
                "\"" + path + "\"," +
                std::to_string(LowSigned32(file.getint64(kDataSize.field, kDataClass, kDataSize.id))) + "," +
                std::to_string(file.getint64(kDataBackupTime.field, kDataClass, kDataBackupTime.id)) + "\r\n";
            if (!Write(line)) return false;
        }
        return true;
    }

    // Puts a backslash in front of every c of the text.
    static void EscapeCharacter(std::string& text, char c) {
        for (size_t at = text.find(c); at != std::string::npos; at = text.find(c, at + 2)) text.insert(at, 1, '\\');
    }

    // The code of the write that failed; 0 while every write went through.
    int writeFailure() const { return writeFailure_; }
    // The index's refusal of the browse; its result is kAnswered while there is none.
    const Refusal& refusal() const { return refusal_; }

private:
    bool Write(const std::string& text) {
        writeFailure_ = writeAll(file_.get(), text.data(), text.size());
        return writeFailure_ == 0;
    }

    kslib::Descriptor& file_;
    std::string format_;
    int writeFailure_ = 0;
    Refusal refusal_;
};

struct IndexFilesCall {
    CommandFrame& frame;
    GivenText host, argsFile, destination;
    std::string format;
    SessionToken session;
    std::string browseHost;
    bool sdkOpen = false;
};

Stop WriteFailed(IndexFilesCall& call, int failure) {
    call.frame.out.DisplayError(kErrIndexBrowse, "Unable to write to destination file [%s], error [%s]",
                                call.destination.value.c_str(), ErrorText(failure).c_str());
    return StopWith(kFailure);
}

Stop WriteFraming(IndexFilesCall& call, kslib::Descriptor& file, const char* text) {
    const int failed = writeAll(file.get(), text, std::strlen(text));
    return failed == 0 ? kGoOn : WriteFailed(call, failed);
}

Stop RefuseUserAccess(OutputFormatter& out, const std::string& reason) {
    g_evDebug.debugLvl(0, "GetUserAccesInfo failed. Error [%s]", reason.c_str());
    out.DisplayError(kErrIndexBrowse, "GetUserAccesInfo failed. [%s]", reason.c_str());
    return StopWith(kFailure);
}

// A local user lists only what the user's access information lets them see:
// without it (an index that does not take it, or an empty text) nothing is browsed.
Stop ApplyUserAccess(IndexFilesCall& call, IdxBrowseClient& client) {
    if (!IsLocalSignIn(call.session.user)) return kGoOn;
    if (!client.isIndexingV2BrowseRequest())
        return RefuseUserAccess(call.frame.out, "the index does not take user access information");
    const KsEntities::GenericEntity entity = client.getEntity();
    const xmlmsg::FieldAddress& id = KsEntities::kEntityClientId;
    std::string info;
    const CYeError error = KSSIDINFO::GetUserAccesInfo(
        info, LowSigned32(entity.getint64(id.field, KsEntities::kGenericEntityClass, id.id)));
    if (error.IsError()) return RefuseUserAccess(call.frame.out, error.AsString());
    if (info.empty()) return RefuseUserAccess(call.frame.out, "no user access information for the user");
    g_evDebug.debugLvl(5, "Setting UserAccessInfo [%s]", info.c_str());
    client.setUserAccessInfo(info);
    client.getAdvOptions().setint64(kApplyUserAccess.index, kApplyUserAccess.field, 1, kAdvancedOptionsClass,
                                    kApplyUserAccess.id);
    return kGoOn;
}

// A browse the index refused (an unknown client, a request it does not take)
// is a failure that names the client, whatever the output form; its file is
// left without the closing tag.
Stop Refused(OutputFormatter& out, databrowse::BrowseRequest& request, const Refusal& refusal) {
    const HNMessageBase* entity =
        request.getObjectAccessor(true, false, kRequestEntity.index, kRequestEntity.field, kRequestClass,
                                  kRequestEntity.id, KsEntities::kGenericEntityType, KsEntities::kGenericEntitySubtype);
    const xmlmsg::FieldAddress& name = KsEntities::kEntityClientName;
    const std::string client = entity ? entity->getstring(name.field, KsEntities::kGenericEntityClass, name.id) : "";
    out.DisplayError(kErrIndexBrowse, "The index refused the browse of client [%s]: %s", client.c_str(),
                     refusal.reason.c_str());
    return StopWith(kFailure);
}

// Opens the destination file, writes the opening tag (without -format), runs
// the browse (a find searching by pattern and recursing) with the user's
// access information, and writes the closing tag. A listing that stops early (interrupted, or a write failed) is a failure, and its
// file is left without the closing tag, so that it never reads as whole.
Stop BrowseInto(IndexFilesCall& call, databrowse::BrowseRequest& request) {
    OutputFormatter& out = call.frame.out;
    // Without a destination there is nothing to write the responses into.
    if (call.destination.value.empty()) {
        out.DisplayError(kErrIndexBrowse, "No destination file given: -dpath names the file the listing is written to");
        return StopWith(kFailure);
    }
    kslib::Descriptor file(OpenDestination(call.destination.value));
    if (file.get() < 0) {
        out.DisplayError(kErrIndexBrowse, "Unable to open destination file [%s], error [%s]",
                         call.destination.value.c_str(), ErrorText(errno).c_str());
        return StopWith(kFailure);
    }
    const bool framed = call.format.empty();
    if (framed)
        if (Stop stop = WriteFraming(call, file, kOpening)) return stop;
    IdxBrowseClientRespCallbackYList sink(file, call.format);
    IdxBrowseClient client;
    if (request.getint64(kRequestKind.field, kRequestClass, kRequestKind.id) == kFindKind) {
        HNMessageBase* options =
            request.getObjectAccessor(true, true, kRequestOptions.index, kRequestOptions.field, kRequestClass,
                                      kRequestOptions.id, kRequestOptionsType, kRequestOptionsSubtype);
        if (options) {
            options->setint64(kPathsArePatterns.index, kPathsArePatterns.field, 1, kRequestOptionsClass,
                              kPathsArePatterns.id);
            options->setint64(kRecurse.index, kRecurse.field, 1, kRequestOptionsClass, kRecurse.id);
        }
    }
    Stop ended = kGoOn;
    if (client.Initialize(request, &sink, kFilesPerResponse, call.browseHost.c_str(), &InterruptCallback) < 0 ||
        client.isInitFailed()) {
        out.DisplayError(kErrIndexBrowse,
                         "Unable to prepare browse request, check browse.log on hubserve for further details");
        ended = StopWith(kFailure);
    } else {
        if (Stop stop = ApplyUserAccess(call, client)) return stop;
        const int browsed = client.Browse(nullptr, nullptr);
        client.cleanUpConfigurationOnHS();
        if (sink.writeFailure() != 0) return WriteFailed(call, sink.writeFailure());
        if (sink.refusal().result != kAnswered) return Refused(out, request, sink.refusal());
        if (browsed == kBrowseInterrupted) {
            out.DisplayError(kErrIndexBrowse,
                             "The listing was interrupted: the destination file [%s] holds only part of it",
                             call.destination.value.c_str());
            return StopWith(kFailure);
        }
        if (browsed != kBrowseDelivered) {
            out.DisplayError(kErrIndexBrowse,
                             "Browse operation failed,check browse.log on mediaAgent for further details");
            ended = StopWith(kFailure);
        }
    }
    if (framed)
        if (Stop stop = WriteFraming(call, file, kClosing)) return stop;
    return ended;
}

// After the options: the Hubserve and the session, the browse token, then,
// when an input file names the request, that request with the token inside
// it, listed into the destination file.
Stop ListIndexFiles(IndexFilesCall& call) {
    CommandFrame& frame = call.frame;
    OutputFormatter& out = frame.out;
    if (!call.host.value.empty()) {
        if (!CopyField(out, frame.connection.hubserveHost, call.host.value, "Hubserver host name"))
            return StopWith(kUsageError);
    } else {
        KSPlatformInfo::findHubServerHostName(frame.connection.hubserveHost, sizeof frame.connection.hubserveHost);
    }
    if (Stop stop = frame.ApplySession()) return stop;
    if (!frame.sdk.Open(frame.connection)) return StopWith(kFailure);
    call.sdkOpen = true;
    bool valid = false;
    const YSDKResult found = getYSDKTokenInfoWrapper(&call.session.record, frame.connection.hubserveHost,
                                                     frame.connection.tokenFile, frame.connection.token, &valid);
    if (found != 0) return SdkFailed(out, found);
    call.browseHost = MangleHostName(FieldText(call.session.record.hubserveHost),
                                     FieldText(call.session.record.hubserveClientName), kBrowsePort,
                                     kSecureBrowsePort);
    if (Stop stop = BuildToken(out, call.session)) return stop;
    if (call.argsFile.value.empty()) return StopWith(kSuccess);

    std::string text;
    if (getData(call.argsFile.value, text) != 0) {
        out.DisplayError(kErrRefused, "Failed to read the input file[%s].", call.argsFile.value.c_str());
        return StopWith(kUsageError);
    }
    EVGui::RegisterSubsystem();
    databrowse::RegisterSubsystem();
    Indexing::RegisterSubsystem();
    databrowse::BrowseRequest request;
    if (request.unserialize(text) != 0) {
        out.DisplayError(kErrRefused, "Failed to read the input file[%s].", call.argsFile.value.c_str());
        return StopWith(kUsageError);
    }
    if (!call.session.token.empty())
        request.setstring(kRequestToken.index, kRequestToken.field, call.session.token, kRequestClass,
                          kRequestToken.id);
    return BrowseInto(call, request);
}

}  // namespace

int yclListIndexFiles(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                      int argc) {
    g_evDebug.initialize("ycommand", 0);
    std::signal(SIGINT, setQuitFlag);
    CommandFrame frame("backupfiles", args, mode, out, argvMode, argv, argc);
    IndexFilesCall call{frame, {}, {}, {}, {}, {}, {}, false};
    bool example = false;
    bool showAllDeleted = false;  // accepted; the index lists what the request asks for
    if (Stop stop = frame.ReadOptions({" Find Protected/Failed/Deleted Files ",
                                       {{"hs", call.host, kHidden},
                                        {"af", call.argsFile, Optional({"argsfile", "Input xml request"})},
                                        {"dpath", call.destination,
                                         Optional({"Destination path",
                                                   "Destination path where the output needs to be saved"})},
                                        Option::TokenFile(), Option::Token(),
                                        {"opfrmt", call.format, Optional({"format", "Output file format"})},
                                        {"example", example,
                                         Optional({"Example xml Request", "Sample Input xml requests"})},
                                        {"showAllDeleted", showAllDeleted, kHidden}, Option::Help()},
                                       15}))
        return stop.code();
    int code = kSuccess;
    if (example) {
        OutputFormatter::Printf(" \nFind Example : \n %s\n", kFindExample);
        OutputFormatter::Printf(" \nBrowse Example : \n %s\n", kBrowseExample);
    } else if (!call.host.given && !call.argsFile.given && !call.destination.given) {
        frame.Usage();
        code = kUsageError;
    } else {
        const Stop stop = ListIndexFiles(call);
        code = stop.code();
        if (call.sdkOpen && !frame.sdk.Close()) code = kFailure;
    }
    m_ksEvent.set();
    return code;
}
