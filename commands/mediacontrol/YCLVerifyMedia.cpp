// ymedia verify: the Hubserve reads the label (OML) of one medium, given by
// barcode, and the command prints what it found, whole. With -ob (the
// medium's old barcode), a label found to be that of another medium, named
// by its unique id, makes the Hubserve's script SetMediaBarcode give that
// medium the barcode: the new barcode, the old barcode and the unique id are
// its inputs. A session or lookup that fails ends the command with 1.

#include <string>

#include "commands/mediacontrol/MediaRequest.h"
#include "commands/mediacontrol/VerificationResult.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/Messages.h"
#include "services/RecordFields.h"
#include "ycommand/Commands.h"

namespace {

constexpr int kVerifyOperation = 0x4a;
constexpr int kByBarcode = 9;
constexpr const char* kOtherMediumLabel = "OML found on the media is that of another media with Unique Id [";

struct VerifyArgs {
    std::string barcode;
    std::string oldBarcode;

    static const RecordFields<VerifyArgs>& fields();
};

const RecordFields<VerifyArgs>& VerifyArgs::fields() {
    static const RecordFields<VerifyArgs> fields{{
        {.option = "b", .label = " Barcode[", .field = &VerifyArgs::barcode, .help = {"barcode", "Barcode "},
         .ending = "]"},
        {.option = "ob", .field = &VerifyArgs::oldBarcode, .help = {"old barcode", "Old Barcode "}},
    }};
    return fields;
}

// The first medium of the barcode that the Hubserve lists (the barcode fits
// its field, checked before the session). A failure is reported: the SDK's
// code and text, or 0x303 "Invalid barcode name <barcode>" when none has it.
bool validateMediaBarcode(int& libraryId, int& mediaValue, std::string& location, const std::string& barcode,
                          int& mediaId, OutputFormatter& out) {
    _YGetMediaParameters request;
    request.selector = kByBarcode;
    CopyField(out, request.barcode, barcode, "Barcode");
    SdkArray<_YMediaInfo> media;
    if (Listed(out, YSDKGetMedia(&request, &media.items, &media.count), media)) return false;
    if (media.size() < 1) {
        out.DisplayError(kErrInvalidArgument, "Invalid barcode name %S", barcode.c_str());
        return false;
    }
    const _YMediaInfo& first = *media.begin();
    mediaId = first.id;
    mediaValue = first.mediaValue;
    location = FieldText(first.location);
    libraryId = first.libraryId;
    g_evDebug.debugLvl(1, "Verify Media: MeidId[%d] LibraryId[%d]", mediaId, libraryId);
    return true;
}

// Has the script SetMediaBarcode give the medium of the old barcode and the
// unique id the new barcode, and prints the script's output.
Stop SetMediaBarcode(OutputFormatter& out, const std::string& barcode, const std::string& oldBarcode,
                     const std::string& uniqueId) {
    _YExecuteScriptParams request;
    request.databaseName = "hubserv";
    request.scriptName = "SetMediaBarcode";
    request.mode = 1;
    request.inputs = {{0, barcode}, {0, oldBarcode}, {0, uniqueId}};
    request.outputFormat = "xls";
    _YExecuteScriptInfo info;
    if (YSDKResult result = YSDKExecuteScript(&request, &info)) return ScriptRunFailed(result);
    return PrintScriptOutput(out, "\n%S\n", info.output);
}

}  // namespace

std::string OtherMediumUniqueId(const std::string& result) {
    const size_t prefix = result.find(kOtherMediumLabel);
    if (prefix == std::string::npos) return "";
    const size_t start = prefix + std::char_traits<char>::length(kOtherMediumLabel);
    const size_t end = result.find("].", start);
    return end == std::string::npos ? "" : result.substr(start, end - start);
}

int yclVerifyMedia(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    CommandFrame frame("verify", args, mode, out, argvMode, argv, argc);
    VerifyArgs record;
    const CommandOptions options = RecordOptions(frame, record, "Performs Media verify operation",
                                                 {"hs", "b", "ob", "tf", "tk"}, {Option::Help(kHidden)});
    if (Stop stop = frame.ReadOptions(options)) return stop.code();
    if (Stop stop = ApplySession(frame, record)) return stop.code();
    if (record.barcode.empty()) return NotSpecified(frame.out, frame.help, "Media barcode").code();
    _YGetMediaParameters lookup;
    if (!FitsField(frame.out, sizeof lookup.barcode, record.barcode, "Barcode")) return kUsageError;

    if (Stop stop = OpenMediaSession(frame, kUsageError)) return stop.code();
    _YVerifyMediaParams request;
    if (!validateMediaBarcode(request.libraryId, request.mediaValue, request.location, record.barcode, request.mediaId,
                              frame.out))
        return kUsageError;
    request.operation = kVerifyOperation;
    std::string result;
    if (YSDKResult code = YSDKVerifyMedia(&request, &result)) return SdkFailed(frame.out, code).code();
    // Printed whole, however long the Hubserve's text is.
    if (!frame.out.SPrintfstring("%s\n", &result)) frame.out.SPrintf("\n");
    g_evDebug.debugLvl(10, "%s", result.c_str());

    if (!record.oldBarcode.empty()) {
        const std::string uniqueId = OtherMediumUniqueId(result);
        if (uniqueId.empty()) {
            frame.out.DisplayError(kErrNoUniqueId,
                                   "Media does not have uniqueID from another media according to OML: %S",
                                   record.barcode.c_str());
            return kFailure;
        }
        if (Stop stop = SetMediaBarcode(frame.out, record.barcode, record.oldBarcode, uniqueId)) return stop.code();
    }
    // A verification alone changes nothing; a renamed medium is not undone by a failing close.
    return record.oldBarcode.empty() ? frame.Close().code() : frame.FinishSession(kSuccess);
}
