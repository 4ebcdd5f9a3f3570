// ylist submitXML: runs one of three checks of the index server's security on
// a browse request read from a file, writes what the server answered into a
// destination file and prints PASSED or FAILED. The verdict never changes the
// command's code.
//   1  the request with the caller's token, through the index-browse client: answered
//   2  the same request without the token: answered as well
//   3  the request as read, straight to the index server: refused as not secured

#include <cerrno>
#include <cstdlib>
#include <string>

#include "idxbrowse/IdxBrowseClient.h"
#include "idxbrowse/IdxSrvClient.h"
#include "kslib/Platform.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/IndexRequest.h"
#include "xmlmsg/BrowseMessages.h"
#include "ycommand/Commands.h"

namespace {

using namespace xmlmsg::browse;

constexpr int kFilesPerResponse = 2000;
constexpr int kInvalidArgument = 22;
constexpr const char* kNotSecuredText = "Index server only accepts secured browse request.";

// Writes a serialized text into a destination file created or emptied for it.
// An open failure answers false with openFailed set; a write failure answers false.
bool WriteDestination(OutputFormatter& out, const std::string& path, const std::string& text, bool* openFailed,
                      std::string* message) {
    kslib::Descriptor file(OpenDestination(path));
    *openFailed = file.get() < 0;
    const int failed = *openFailed ? errno : writeAll(file.get(), text.data(), text.size());
    if (failed == 0) return true;
    *message = std::string(*openFailed ? "Unable to open" : "Unable to write to") + " destination file [" + path +
               "], error [" + ErrorText(failed) + "]";
    out.DisplayError(kErrIndexBrowse, "%s", message->c_str());
    return false;
}

// Receives the responses of check 3: each replaces the one before it in the
// destination file until one refuses the request as not secured.
class TemperBrowseRequestCallback : public I2::IdxBrowseResponseCallback {
public:
    TemperBrowseRequestCallback(std::string destination, OutputFormatter* out)
        : destination_(std::move(destination)), out_(out) {}

    CYeError ProcessResponse(databrowse::BrowseResponse& response) override {
        if (refused_) return CYeError(kInvalidArgument, kNotSecuredText);
        std::string text;
        response.serialize(text, false);
        bool openFailed = false;
        std::string message;
        if (!WriteDestination(*out_, destination_, text, &openFailed, &message)) return CYeError(-1, message);
        if (response.getint64(kResponseResult.field, kResponseClass, kResponseResult.id) == kNotSecured) {
            refused_ = true;
            return CYeError(kInvalidArgument, kNotSecuredText);
        }
        return CYeError::Success();
    }
    CYeError PreProcessIndexingRequest(databrowse::BrowseRequest&) override { return CYeError::Success(); }
    CYeError PostProcessResponse() override { return CYeError::Success(); }
    CYeError ProcessGenericResponse(HNMessageBase&) override { return CYeError::Success(); }
    bool CheckQuitFlag() override { return false; }

    bool GetTestCaseStatus() const { return refused_; }

private:
    std::string destination_;
    OutputFormatter* out_;
    bool refused_ = false;
};

class IndexTestcases {
public:
    IndexTestcases(std::string destination, std::string source, std::string token, int check, OutputFormatter* out)
        : destination_(std::move(destination)), source_(std::move(source)), token_(std::move(token)),
          check_(check), out_(out) {}

    void runtestcase() {
        bool passed = false;
        switch (check_) {
        case 1: passed = testUserAuth(); break;
        case 2: passed = testCertificatePuth(); break;
        case 3: passed = testTemperRequest(); break;
        default: break;
        }
        OutputFormatter::Printf(passed ? "PASSED\n" : "FAILED\n");
    }

    bool testUserAuth() { return testBrowse(true); }
    bool testCertificatePuth() { return testBrowse(false); }

    bool testTemperRequest() {
        databrowse::BrowseRequest request;
        if (!readRequest(request)) return false;
        TemperBrowseRequestCallback callback(destination_, out_);
        (void)I2::IdxSrvClient::ProcessBrowseReq(request, callback);
        return callback.GetTestCaseStatus();
    }

private:
    bool readRequest(databrowse::BrowseRequest& request) {
        std::string text;
        if (getData(source_, text) != 0) {
            out_->DisplayError(kErrRefused, "Failed to read the input file [%s].", source_.c_str());
            return false;
        }
        if (request.unserialize(text) != 0) {
            out_->DisplayError(kErrRefused, "Failed to unserialize xml file [%s].", source_.c_str());
            return false;
        }
        return true;
    }

    bool testBrowse(bool withToken) {
        IdxBrowseClient client;
        databrowse::BrowseRequest request;
        databrowse::BrowseResponseList responses;
        if (!readRequest(request)) return false;
        if (withToken)
            request.setstring(kRequestToken.index, kRequestToken.field, token_, kRequestClass, kRequestToken.id);
        (void)client.Initialize(request, nullptr, kFilesPerResponse, nullptr, nullptr);
        if (client.Browse(nullptr, &responses) != 0) {
            out_->DisplayError(kErrIndexBrowse,
                               "Browse operation failed,check browse.log on mediaAgent for further details");
            return false;
        }
        std::string text;
        responses.serialize(text, false);
        bool openFailed = false;
        std::string message;
        if (!WriteDestination(*out_, destination_, text, &openFailed, &message) && openFailed) return false;
        const std::vector<databrowse::BrowseResponse>* list = responses.getlistobject<databrowse::BrowseResponse>(
            kResponses.index, kResponses.field, kResponseListClass, kResponses.id, true);
        return list && !list->empty() &&
               list->front().getint64(kResponseResult.field, kResponseClass, kResponseResult.id) == kAnswered;
    }

    std::string destination_;
    std::string source_;
    std::string token_;
    int check_;
    OutputFormatter* out_;
};

}  // namespace

int yclListRunIndexTestcases(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                             int argc) {
    g_evDebug.initialize("ycommand", 0);
    CommandFrame frame("submitXML", args, mode, out, argvMode, argv, argc);
    GivenText source, destination, check;
    if (Stop stop = frame.ReadOptions({" Run Indexing Testcases ",
                                       {{"spath", source, {"Source Paths", "Source browse xml"}},
                                        {"dpath", destination, {"Destination Path", "Destination response xml"}},
                                        {"n", check, {"test case list", "Test cases to run"}},
                                        Option::Help()}}))
        return stop.code();
    if (!source.given || !destination.given || !check.given) {
        frame.out.DisplayError(kErrInvalidArgument,
                               "Source xml path, destination xml path or testcase id (1/2/3) not set.");
        frame.Usage();
        return kFailure;
    }
    const int checkNumber = std::atoi(check.value.c_str());
    KSPlatformInfo::findHubServerHostName(frame.connection.hubserveHost, sizeof frame.connection.hubserveHost);
    if (!frame.sdk.OpenUnreported(frame.connection)) {
        if (frame.sdk.result() != kSdkNoToken || checkNumber != 2) return SdkFailed(frame.out, frame.sdk.result()).code();
    }
    const bool sdkOpen = frame.sdk.result() == 0;
    int code = kSuccess;
    SessionToken session;
    const YSDKResult found = checkNumber == 2 ? 0 : getYSDKTokenInfoWrapper(&session.record,
                                                                            frame.connection.hubserveHost, "", "",
                                                                            nullptr);
    if (found != 0) {
        ReportSdkError(frame.out, found);
        code = kFailure;
    } else if (Stop stop = BuildToken(frame.out, session)) {
        code = stop.code();
    } else {
        IndexTestcases checks(destination.value, source.value, session.token, checkNumber, &frame.out);
        checks.runtestcase();
    }
    if (sdkOpen && !frame.sdk.Close()) code = kFailure;
    return code;
}
