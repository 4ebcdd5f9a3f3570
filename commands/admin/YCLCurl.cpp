// ycurl: sends one web request (GET, POST, PUT or DELETE) with a header that
// the SDK frames from the caller's sign-in, and prints the body of a
// successful answer on standard output in every mode, whole and as it
// arrives, or puts it into the -file file (written beside it as it arrives,
// and put in its place once the whole answer succeeded; the new file is made
// before the request is sent, so that nothing is sent whose answer cannot be
// kept). It opens no SDK session, opens the debug log itself and ignores
// option words it does not know.
//
// The framed header may carry the session's token: the debug log holds only
// the method, the URL with its user information and query values masked and
// the lengths of the request and the response, never a body, a header or the
// token.

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "commands/admin/ResponseFile.h"
#include "curlwrap/KSCurlWrapper.h"
#include "kslib/Files.h"
#include "kslib/Platform.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "ycommand/Commands.h"

namespace {

constexpr int kFrameTheSessionToken = 1;
constexpr const char* kUrlValueMask = "*****";
// The header line the SDK frames the session's token into.
constexpr std::string_view kSessionTokenHeader = "Authtoken";

// The texts of one request; the header is overwritten when it ends.
struct CurlRequest {
    std::string url;
    std::string operation;
    std::string header;
    std::string requestText;
    std::string requestFile;
    std::string outputFile;

    CurlRequest() = default;
    CurlRequest(const CurlRequest&) = delete;
    CurlRequest& operator=(const CurlRequest&) = delete;
    ~CurlRequest() { WipeSecret(header); }
};

// How a request ended: 0, or a code shown with the SDK's text for it or,
// where the text says more, with the text.
struct Outcome {
    int code = 0;
    std::string text;
};

Outcome Failed(int code, std::string text = {}) { return {code, std::move(text)}; }

// Words the table lacks are passed over without a message.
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
         {"file", request.outputFile, Optional({"outFile", "File Name where output is to be written"})},
         Option::Help()}};
    options.otherWord = [](const std::string&) { return kGoOn; };
    options.dashedWordsOnly = true;
    return options;
}

// The query with every value masked: "a=1&b" reads "a=*****&*****".
std::string MaskedQuery(std::string_view query) {
    std::string masked;
    for (size_t start = 0; start <= query.size();) {
        const size_t end = std::min(query.find('&', start), query.size());
        const std::string_view part = query.substr(start, end - start);
        const size_t equals = part.find('=');
        if (equals != std::string_view::npos)
            masked.append(part.substr(0, equals + 1)).append(equals + 1 < part.size() ? kUrlValueMask : "");
        else if (!part.empty())
            masked.append(kUrlValueMask);
        if (end < query.size()) masked.push_back('&');
        start = end + 1;
    }
    return masked;
}

// The URL for the debug log and the messages: the user information before
// the host ("user:password@") and the values of the query replaced by a mask.
std::string MaskedUrl(const std::string& url) {
    const size_t scheme = url.find("://");
    const size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t end = std::min(url.find_first_of("/?#", start), url.size());
    const size_t at = url.rfind('@', end == 0 ? 0 : end - 1);
    std::string masked = url;
    if (at != std::string::npos && at >= start && at < end)
        masked = url.substr(0, start) + kUrlValueMask + url.substr(at);
    const size_t question = masked.find_first_of("?#", start);
    if (question == std::string::npos || masked[question] != '?') return masked;
    const size_t fragment = std::min(masked.find('#', question), masked.size());
    return masked.substr(0, question + 1) +
           MaskedQuery(std::string_view(masked).substr(question + 1, fragment - question - 1)) +
           masked.substr(fragment);
}

bool IsOperation(const std::string& operation, const char* name) { return strcasecmp(operation.c_str(), name) == 0; }

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The caller's header lines go on the wire beside the line that carries the
// session's token: each must be one header, and none may be another token.
// No line is shown, since a header may carry a credential.
Stop CheckHeaderLines(OutputFormatter& out, const std::string& header) {
    for (std::string_view line : KSCurlWrapper::KSHeaderLines(header)) {
        const size_t colon = line.find(':');
        const std::string_view name = colon == std::string_view::npos ? "" : Trimmed(line.substr(0, colon));
        const char* problem = nullptr;
        if (line.find_first_of(std::string_view("\r\0", 2)) != std::string_view::npos)
            problem = "A header line holds a carriage return or a NUL character: give one header a line.";
        else if (name.empty())
            problem = "A header line is not of the form \"Name: value\".";
        else if (name.size() == kSessionTokenHeader.size() &&
                 strncasecmp(name.data(), kSessionTokenHeader.data(), name.size()) == 0)
            problem = "The header cannot carry an Authtoken line: the session's token is sent with every request.";
        if (problem) {
            out.DisplayError(kErrInvalidArgument, "%s", problem);
            return StopWith(kFailure);
        }
    }
    return kGoOn;
}

// A request file that cannot be read, named with why.
Outcome Unreadable(const std::string& file, int code) {
    return Failed(code, "Failed to read the input file[" + file + "]: " + kslib::fileErrorText(code));
}

// PUT sends the file the wrapper reads: one that cannot be read is refused
// here, saying why, before anything is sent.
Outcome CheckPutFile(const std::string& file) {
    if (file.empty())
        return Failed(kErrMissingValue, "PUT sends the content of a request file: give it with -reqFile.");
    kslib::Descriptor opened(kslib::openRegularFile(file));
    if (opened.get() < 0) return Unreadable(file, errno);
    return {};
}

// Why a response file could not be opened or written, naming it.
Outcome ResponseFileFailed(const char* doing, const std::string& path, int code) {
    return Failed(kErrWriteFailed,
                  std::string("Failed to ") + doing + " the output file[" + path + "]: " + kslib::fileErrorText(code));
}

// Writes the body of a successful answer as it arrives, into the response
// file when there is one, else on standard output; the body of a redirect or
// of a failure is not shown.
struct ResponseWriter {
    ResponseFile* file = nullptr;
    size_t written = 0;
    int failure = 0;  // the errno of a write that failed

    bool write(long status, std::string_view piece) {
        if (status < 200 || status >= 300) return true;
        if (file) {
            failure = file->Write(piece);
        } else if (std::fwrite(piece.data(), 1, piece.size(), stdout) != piece.size()) {
            failure = errno ? errno : EIO;
        }
        if (failure) return false;
        written += piece.size();
        return true;
    }
    // Standard output takes what it holds; the response file waits until
    // the answer is known to have succeeded (Replace).
    bool flush() {
        if (failure == 0 && !file && std::fflush(stdout) != 0) failure = errno ? errno : EIO;
        return failure == 0;
    }
};

// Why the wrapper reports a failed request: the SDK's text, then the cause
// the transfer gave.
Outcome RequestFailed(const KSCurlWrapper& wrapper, const ResponseWriter& writer, const std::string& outputFile) {
    if (writer.failure && writer.file) return ResponseFileFailed("write", outputFile, writer.failure);
    if (writer.failure)
        return Failed(kErrWriteFailed,
                      std::string("Failed to write the response on standard output: ") + std::strerror(writer.failure));
    std::string problem = KSCurlWrapper::KSCurlLibraryProblem();
    if (!problem.empty())
        return Failed(kSdkRequestFailed,
                      "The web request was not sent: the HTTP client library cannot be loaded (" + problem + ").");
    if (wrapper.lastFailure().empty()) return Failed(kSdkRequestFailed);
    YSDKResult code = kSdkRequestFailed;
    const char* text = YSDKGetErrorString(&code);
    return Failed(kSdkRequestFailed, std::string(text ? text : "") + " " + wrapper.lastFailure() + ".");
}

// A redirect is not followed, so that the token goes nowhere else: it is a
// failure that names where the server points.
Outcome Redirected(const KSCurlWrapper& wrapper) {
    const std::string status = std::to_string(wrapper.lastStatus());
    if (wrapper.lastRedirect().empty())
        return Failed(kSdkRequestFailed, "The web server answered the status " + status +
                                             " without a location; redirects are not followed.");
    return Failed(kSdkRequestFailed, "The web server answered the status " + status + " and redirects to " +
                                         MaskedUrl(wrapper.lastRedirect()) + "; redirects are not followed.");
}

Outcome CallCurlWrapper(KSCurlWrapper& wrapper, YEvDebug& log, CurlRequest& request, ResponseFile* file) {
    const std::string url = MaskedUrl(request.url);
    (void)wrapper.KSCurlInit(false);
    ResponseWriter writer{.file = file};
    wrapper.KSSetBodySink([&writer](long status, std::string_view piece) { return writer.write(status, piece); });
    std::string response;  // stays empty: the body goes to the writer
    bool sent = false;
    if (IsOperation(request.operation, "GET")) {
        log.debugLvl(1, "callCURLWrapper(): Invoking KSSimpleHttpGetReqWithHeader with params: URL[%s]", url.c_str());
        sent = wrapper.KSSimpleHttpGetReqWithHeader(request.url, request.header, response);
    } else if (IsOperation(request.operation, "POST")) {
        if (request.requestText.empty() && !request.requestFile.empty()) {
            if (int code = getData(request.requestFile, request.requestText)) {
                log.debugLvl(0, "callCURLWrapper(): Failed to read the input file[%s].", request.requestFile.c_str());
                return Unreadable(request.requestFile, code);
            }
        }
        log.debugLvl(1,
                     "callCURLWrapper(): Invoking KSSimpleHttpPostReqWithHeader with params: URL[%s] "
                     "request length[%zu]",
                     url.c_str(), request.requestText.size());
        sent = wrapper.KSSimpleHttpPostReqWithHeader(request.url, request.header, request.requestText, response);
    } else if (IsOperation(request.operation, "PUT")) {
        if (Outcome refused = CheckPutFile(request.requestFile); refused.code != 0) {
            log.debugLvl(0, "callCURLWrapper(): Failed to read the input file[%s].", request.requestFile.c_str());
            return refused;
        }
        log.debugLvl(1,
                     "callCURLWrapper(): Invoking KSSimpleHttpPutReqWithHeader with params: URL[%s] "
                     "request file[%s]",
                     url.c_str(), request.requestFile.c_str());
        sent = wrapper.KSSimpleHttpPutReqWithHeader(request.url, request.header, request.requestFile, response);
    } else if (IsOperation(request.operation, "DELETE")) {
        log.debugLvl(1, "callCURLWrapper(): Invoking KSSimpleHttpDeleteReqWithHeader with params: URL[%s]",
                     url.c_str());
        sent = wrapper.KSSimpleHttpDeleteReqWithHeader(request.url, request.header, response);
    } else {
        log.debugLvl(1, "callCURLWrapper(): Unknown request.");
        return Failed(kSdkNotSupported);
    }
    if (!sent || !writer.flush()) return RequestFailed(wrapper, writer, request.outputFile);
    if (wrapper.lastStatus() >= 300) return Redirected(wrapper);
    if (file)
        if (int failed = file->Replace()) return ResponseFileFailed("write", request.outputFile, failed);
    log.debugLvl(10, "callCURLWrapper(): Output Response:[%zu bytes]", writer.written);
    return {};
}

Outcome ExecuteCurlCommand(YEvDebug& log, CurlRequest& request, ResponseFile* file) {
    std::unique_ptr<KSCurlWrapper> wrapper(new (std::nothrow) KSCurlWrapper);
    if (!wrapper) {
        log.debugLvl(0, "executeCurlCommand(): Failed to allocate memory");
        return Failed(kErrRequestNotMade);
    }
    log.debugLvl(10, "executeCurlCommand(): URL[%s] Operation[%s]", MaskedUrl(request.url).c_str(),
                 request.operation.c_str());
    return CallCurlWrapper(*wrapper, log, request, file);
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

Stop CheckRequest(CommandFrame& frame, const CurlRequest& request) {
    if (request.url.empty()) {
        frame.out.DisplayError(kErrMissingValue, "Webserver URL not specified. Give it with -url.");
        return StopWith(kFailure);
    }
    return CheckHeaderLines(frame.out, request.header);
}

int SendRequest(CommandFrame& frame, YEvDebug& log) {
    CurlRequest request;
    if (Stop stop = frame.ReadOptions(CurlOptions(request))) return stop.code();
    if (Stop stop = frame.ApplySession()) return stop.code();
    if (Stop stop = CheckRequest(frame, request)) return stop.code();
    std::optional<ResponseFile> file;
    if (!request.outputFile.empty()) file.emplace(request.outputFile);
    Outcome outcome;
    if (file && file->openFailure()) {
        outcome = ResponseFileFailed("open", request.outputFile, file->openFailure());
    } else {
        if (Stop stop = FrameHeader(frame, request)) return stop.code();
        outcome = ExecuteCurlCommand(log, request, file ? &*file : nullptr);
    }
    if (outcome.code != 0) {
        log.debugLvl(0, "Failed with ret code:[%ld]", static_cast<long>(outcome.code));
        if (outcome.text.empty())
            ReportSdkError(frame.out, outcome.code);
        else
            frame.out.DisplayError(outcome.code, "%s", outcome.text.c_str());
        return kFailure;
    }
    log.debugLvl(1, "Succeeded with ret code:[%ld].", 0L);
    if (file) {
        frame.out.SPrintfstring(kResultsWritten, &request.outputFile);
        frame.out.SPrintf("\n");
    }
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
