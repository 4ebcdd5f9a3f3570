#pragma once
// The suite's HTTP client wrapper, on libcurl. Each request method sends one
// request and answers true when the transfer completed with an HTTP status
// below 400; the response text then holds the body the server answered. A
// transport failure (no connection, a timeout, a TLS check that fails) or a
// status of 400 or more answers false.
//
// Every request:
// - verifies the server's TLS certificate and host name;
// - takes only http and https URLs;
// - follows no redirect: a redirect is answered as its own status, so the
//   header (which may carry the session's token) goes nowhere else;
// - gives up after the connect timeout and the total timeout, in seconds, of
//   the settings "Curl"/"nConnectTimeout" (default 30) and "Curl"/"nTimeout"
//   (default 300); a value below 1 or above a day keeps the default.
//
// The header text holds one header a line ("Name: value"); lines are split at
// "\n", a "\r" before it is dropped and empty lines are skipped. A line
// without a colon fails the request before anything is sent.
//
// The wrapper writes only the outcome of a failed request to the debug log:
// the transport failure's description or the HTTP status, never a URL, a
// header or a body.

#include <string>

class KSCurlWrapper {
public:
    KSCurlWrapper();
    ~KSCurlWrapper();
    KSCurlWrapper(const KSCurlWrapper&) = delete;
    KSCurlWrapper& operator=(const KSCurlWrapper&) = delete;

    // Prepares the transfer; answers whether it is ready. Requests prepare it
    // themselves when it is not. The flag is not used.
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

    // The HTTP status of the last request; 0 when no response arrived.
    long lastStatus() const { return status_; }

private:
    enum class Method { Get, Post, Put, Delete };
    bool perform(Method method, const std::string& url, const std::string& header, const std::string* body,
                 std::string& response);

    void* handle_ = nullptr;  // the libcurl easy handle
    long status_ = 0;
};
