#pragma once
// The suite's HTTP client wrapper, on libcurl. Each request method sends one
// request and answers true when the transfer completed with an HTTP status
// below 400; the response text then holds the body the server answered. A
// transport failure (no connection, a timeout, a TLS check that fails) or a
// status of 400 or more answers false.
//
// libcurl, with the TLS, compression and other libraries it brings, is loaded
// the first time a request is prepared, so that a process that sends no web
// request never maps it. When it cannot be loaded every request answers false
// and KSCurlLibraryProblem says why.
//
// Every request:
// - verifies the server's TLS certificate and host name, against the
//   certificate authorities of the file the setting "Curl"/"sCAFile" names
//   (PEM) or, without it, the system's;
// - takes only http and https URLs;
// - follows no redirect: a redirect is answered as its own status, so the
//   header (which may carry the session's token) goes nowhere else;
// - gives up after the connect timeout and the total timeout, in seconds, of
//   the settings "Curl"/"nConnectTimeout" (default 30) and "Curl"/"nTimeout"
//   (default 300); a value below 1 or above a day keeps the default.
//
// The header text holds one header a line ("Name: value"); lines are split at
// "\n", a "\r" before it is dropped and empty lines are skipped. A line
// without a name, or with a carriage return or a NUL character inside it,
// fails the request before anything is sent.
//
// The wrapper writes only the outcome of a failed request to the debug log:
// the transport failure's description or the HTTP status, never a URL, a
// header or a body. The same outcome is kept for the caller (lastFailure).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kscurl {
struct Api;
}

class KSCurlWrapper {
public:
    // Receives the body of an answer as it arrives: the answer's HTTP status
    // and the next piece of the body. Answering false stops the transfer,
    // which then fails.
    using BodySink = std::function<bool(long status, std::string_view piece)>;

    KSCurlWrapper();
    ~KSCurlWrapper();
    KSCurlWrapper(const KSCurlWrapper&) = delete;
    KSCurlWrapper& operator=(const KSCurlWrapper&) = delete;

    // Prepares the transfer (loading libcurl when no request of this process
    // has yet); answers whether it is ready. Requests prepare it themselves
    // when it is not. The flag is not used.
    bool KSCurlInit(bool flag);

    bool KSSimpleHttpGetReqWithHeader(const std::string& url, const std::string& header, std::string& response);
    // The body is the request text as given (an empty text sends an empty body).
    bool KSSimpleHttpPostReqWithHeader(const std::string& url, const std::string& header, const std::string& request,
                                       std::string& response);
    // The body is the whole content of the named regular file; a file that
    // cannot be read (an empty name included) fails the request before
    // anything is sent.
    bool KSSimpleHttpPutReqWithHeader(const std::string& url, const std::string& header, const std::string& requestFile,
                                      std::string& response);
    bool KSSimpleHttpDeleteReqWithHeader(const std::string& url, const std::string& header, std::string& response);

    // Hands the body of every later answer to the sink as it arrives instead
    // of collecting it in the response text, which then stays empty; an empty
    // sink collects it again.
    void KSSetBodySink(BodySink sink) { sink_ = std::move(sink); }

    // The HTTP status of the last request; 0 when no response arrived.
    long lastStatus() const { return status_; }
    // Where the last answer redirects to, as an absolute URL; empty when it
    // is no redirect or names no location.
    const std::string& lastRedirect() const { return redirect_; }
    // Why the last request failed, as a sentence without its full stop: the
    // kind of transport failure ("Could not connect", "Could not resolve the
    // host", "The TLS connection failed", "No answer in time") with libcurl's
    // own words in brackets, the HTTP status of a failing answer, or why
    // nothing was sent. Empty after a success.
    const std::string& lastFailure() const { return failure_; }

    // Empty when libcurl is loaded (it is loaded now when it is not yet);
    // otherwise why it cannot be.
    static std::string KSCurlLibraryProblem();
    // The shared object requests load libcurl from: the versioned name of the
    // system's by default. Naming another one (tests name one that does not
    // exist) takes effect with the next request that prepares a transfer.
    static void KSCurlUseLibrary(const std::string& name);
    static constexpr const char* kLibraryName = "libcurl.so.4";

    // The lines of a header text as requests send them: split at "\n", a
    // "\r" before it dropped, empty lines skipped. The views point into the
    // text.
    static std::vector<std::string_view> KSHeaderLines(std::string_view header);

private:
    enum class Method { Get, Post, Put, Delete };
    void fail(std::string failure);
    bool perform(Method method, const std::string& url, const std::string& header, const std::string* body,
                 std::string& response);

    const kscurl::Api* api_ = nullptr;  // the libcurl functions the handle was made by
    void* handle_ = nullptr;  // the libcurl easy handle
    long status_ = 0;
    std::string redirect_;
    std::string failure_;
    BodySink sink_;
};
