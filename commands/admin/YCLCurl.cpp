// ycurl: sends one web request (GET, POST, PUT or DELETE) with a header that
// the SDK frames from the caller's sign-in, and prints the response on
// standard output in every mode. It opens no SDK session, opens the debug log
// itself and ignores option words it does not know.
//
// The framed header may carry the session's token: the debug log holds only
// the method, the URL with any user information masked and the lengths of
// the request and the response, never a body, a header or the token.

#include <strings.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "curlwrap/KSCurlWrapper.h"
#include "kslib/Files.h"
#include "kslib/Platform.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "ycommand/Commands.h"

namespace {

// The code of a request object that cannot be made.
constexpr int kWrapperNotMade = 0x30a;
constexpr int kFrameTheSessionToken = 1;
constexpr const char* kUserInfoMask = "*****";

// The texts of one request; the header is overwritten when it ends.
struct CurlRequest {
    std::string url;
    std::string operation;
    std::string header;
    std::string requestText;
    std::string requestFile;
    std::string response;

    CurlRequest() = default;
    CurlRequest(const CurlRequest&) = delete;
    CurlRequest& operator=(const CurlRequest&) = delete;
    ~CurlRequest() { WipeSecret(header); }
};

// Words the table lacks, -file among them, are passed over without a message.
CommandOptions CurlOptions(CurlRequest& request) {
    CommandOptions options{
        "Invokes CURL command to execute any operation.",
        {Option::Hubserver(),
         {"url", request.url, {"URL", "Webserver URL"}},
         {"header", request.header, {"Header", "Header to the curl command"}},
         {"req", request.requestText, {"Request", "XML request to the curl command.(POST)"}},
         {"reqFile", request.requestFile, {"Request XML file", "XML request file to the curl command.(PUT/POST)"}},
         {"op", request.operation, {"Operation", "GET/POST/PUT/DELETE"}},
         Option::TokenFile(),
         Option::Token(),
         Option::ShownOnly("file", Optional({"outFile", "File Name where output is to be written"})),
         Option::Help()}};
    options.otherWord = [](const std::string&) { return kGoOn; };
    options.dashedWordsOnly = true;
    return options;
}

// The URL with the user information before the host ("user:password@")
// replaced by a mask, for the debug log.
std::string MaskedUrl(const std::string& url) {
    const size_t scheme = url.find("://");
    const size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t end = std::min(url.find_first_of("/?#", start), url.size());
    const size_t at = url.rfind('@', end == 0 ? 0 : end - 1);
    if (at == std::string::npos || at < start || at >= end) return url;
    return url.substr(0, start) + kUserInfoMask + url.substr(at);
}

bool IsOperation(const std::string& operation, const char* name) { return strcasecmp(operation.c_str(), name) == 0; }

int CallCurlWrapper(KSCurlWrapper& wrapper, YEvDebug& log, CurlRequest& request) {
    const std::string url = MaskedUrl(request.url);
    (void)wrapper.KSCurlInit(false);
    bool sent = false;
    if (IsOperation(request.operation, "GET")) {
        log.debugLvl(1, "callCURLWrapper(): Invoking KSSimpleHttpGetReqWithHeader with params: URL[%s]", url.c_str());
        sent = wrapper.KSSimpleHttpGetReqWithHeader(request.url, request.header, request.response);
    } else if (IsOperation(request.operation, "POST")) {
        if (request.requestText.empty() && !request.requestFile.empty()) {
            if (int code = getData(request.requestFile, request.requestText)) {
                log.debugLvl(0, "callCURLWrapper(): Failed to read the input file[%s].", request.requestFile.c_str());
                return code;
            }
        }
        log.debugLvl(1,
                     "callCURLWrapper(): Invoking KSSimpleHttpPostReqWithHeader with params: URL[%s] "
                     "request length[%zu]",
                     url.c_str(), request.requestText.size());
        sent =
            wrapper.KSSimpleHttpPostReqWithHeader(request.url, request.header, request.requestText, request.response);
    } else if (IsOperation(request.operation, "PUT")) {
        log.debugLvl(1,
                     "callCURLWrapper(): Invoking KSSimpleHttpPutReqWithHeader with params: URL[%s] "
                     "request file[%s]",
                     url.c_str(), request.requestFile.c_str());
        sent = wrapper.KSSimpleHttpPutReqWithHeader(request.url, request.header, request.requestFile, request.response);
    } else if (IsOperation(request.operation, "DELETE")) {
        log.debugLvl(1, "callCURLWrapper(): Invoking KSSimpleHttpDeleteReqWithHeader with params: URL[%s]",
                     url.c_str());
        sent = wrapper.KSSimpleHttpDeleteReqWithHeader(request.url, request.header, request.response);
    } else {
        log.debugLvl(1, "callCURLWrapper(): Unknown request.");
        return kSdkNotSupported;
    }
    if (!sent) return kSdkRequestFailed;
    log.debugLvl(10, "callCURLWrapper(): Output Response:[%zu bytes]", request.response.size());
    return 0;
}

int ExecuteCurlCommand(YEvDebug& log, CurlRequest& request) {
    std::unique_ptr<KSCurlWrapper> wrapper(new (std::nothrow) KSCurlWrapper);
    if (!wrapper) {
        log.debugLvl(0, "executeCurlCommand(): Failed to allocate memory");
        return kWrapperNotMade;
    }
    request.response.clear();
    log.debugLvl(10, "executeCurlCommand(): URL[%s] Operation[%s]", MaskedUrl(request.url).c_str(),
                 request.operation.c_str());
    return CallCurlWrapper(*wrapper, log, request);
}

// Frames the session's token into the header; a failure is reported, and so
// is a failure of the close that follows it.
Stop FrameHeader(CommandFrame& frame, CurlRequest& request) {
    YSDKResult framed = YSDKCurlFrameHeader(&request.header, &frame.connection, kFrameTheSessionToken);
    if (framed == 0) return kGoOn;
    ReportSdkError(frame.out, framed);
    if (YSDKResult closed = YSDKDeInitialize()) ReportSdkError(frame.out, closed);
    return StopWith(kFailure);
}

int SendRequest(CommandFrame& frame, YEvDebug& log) {
    CurlRequest request;
    if (Stop stop = frame.ReadOptions(CurlOptions(request))) return stop.code();
    if (Stop stop = frame.ApplySession()) return stop.code();
    if (Stop stop = FrameHeader(frame, request)) return stop.code();
    const int answer = ExecuteCurlCommand(log, request);
    if (answer != 0) {
        log.debugLvl(0, "Failed with ret code:[%ld]", static_cast<long>(answer));
        ReportSdkError(frame.out, answer);
        return kFailure;
    }
    log.debugLvl(1, "Succeeded with ret code:[%ld].", 0L);
    if (!request.response.empty()) OutputFormatter::Printf("%s", request.response.c_str());
    return kSuccess;
}

}  // namespace

int yclCurl(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc, const char*,
            int) {
    CommandFrame frame("Curl", args, mode, out, argvMode, argv, argc, kFirstOptionWordNoSubcommand);
    YEvDebug log;
    char instance[1024] = {};
    int result;
    if (YSDKResult code = YSDKGetVMName(instance, sizeof instance)) {
        const char* text = YSDKGetErrorString(&code);
        OutputFormatter::Printf("yCurl: Error 0x%x:%s ", static_cast<unsigned>(ShownCode(code)), text ? text : "");
        result = kFailure;
    } else {
        KSPI_Focus::setFocus(instance);
        log.initialize("ycommand", 0);
        result = SendRequest(frame, log);
    }
    WipeSecret(frame.connection.token);
    WipeSecret(args);
    return result;
}
