#pragma once
// A small HTTP server on the loopback interface for the tests of the web
// request tool: a thread with a listening socket on 127.0.0.1 and a port the
// system chooses, taking one connection at a time. It answers each request
// with the canned response set for its path (404 for any other), records
// every request it read, and can answer a redirect, an error status or
// nothing at all (a stall, until the client gives up).
//
// In its TLS mode it speaks HTTPS with a certificate and key the test made
// (makeTestCertificates): a client that refuses the certificate ends the
// handshake, and the server then records no request.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/Harness.h"

namespace ytest {

// A request as the server read it.
struct SeenRequest {
    std::string method;
    std::string target;  // the path with its query
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The value of the first header of that name (any case); empty when none.
    std::string header(const std::string& name) const;
    bool hasHeader(const std::string& name) const;
};

struct CannedResponse {
    int status = 200;
    std::string reason = "OK";
    std::vector<std::string> headers;  // extra header lines, "Name: value"; a Content-Length replaces the body's
    std::string body;
    bool stall = false;  // read the request and answer nothing until the client closes
};

// The PEM files of a certificate and its private key.
struct TlsIdentity {
    std::string certificate;
    std::string key;
};

// Certificates made for one test, in a folder of its own: an authority and,
// for a server on 127.0.0.1, a certificate that authority signed, one it
// signed for another host name (other.example.com) and a self-signed one.
struct TestCertificates {
    std::string authority;  // the authority's certificate (PEM), for a client to trust
    TlsIdentity signedForLoopback;
    TlsIdentity signedForOtherHost;
    TlsIdentity selfSigned;
};
// Makes them under the folder (which must exist); fails the test when it cannot.
TestCertificates makeTestCertificates(const std::string& folder);

class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    // A server that speaks TLS with the certificate and key of the identity.
    explicit LoopbackHttpServer(const TlsIdentity& identity);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" (https in the TLS mode) followed by the path.
    std::string url(const std::string& path) const;
    // Answers requests for the path (without its query) with the response.
    void answer(const std::string& path, CannedResponse response);
    // The requests read so far, oldest first.
    std::vector<SeenRequest> requests() const;

private:
    void serve();
    void handle(int connection);

    struct TlsContext;
    std::unique_ptr<TlsContext> tls_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, CannedResponse>> answers_;
    std::vector<SeenRequest> requests_;
    std::thread thread_;
};

// A loopback port with no listener: connections to it are refused.
int refusingPort();

// Makes requests to 127.0.0.1 go there directly, never through a proxy the
// environment names, while it lives.
class DirectLoopback : public EnvironmentValue {
public:
    DirectLoopback() : EnvironmentValue("no_proxy", "127.0.0.1") {}
};

}  // namespace ytest
