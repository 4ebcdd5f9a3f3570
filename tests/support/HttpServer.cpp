#include "support/HttpServer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace ytest {

namespace {

constexpr int kPollMilliseconds = 20;
// How long the server waits for a client that stops sending; only a broken
// test ever waits this long.
constexpr int kReadGiveUpMilliseconds = 10000;

int boundListener(int* port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 8) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(fd);
        return -1;
    }
    *port = ntohs(address.sin_port);
    return fd;
}

// Waits until the descriptor has something to read; false after the time given.
bool readable(int fd, int milliseconds) {
    pollfd waiting{fd, POLLIN, 0};
    return poll(&waiting, 1, milliseconds) > 0;
}

// One accepted connection, read and written in the clear or through TLS.
class Channel {
public:
    Channel(int fd, SSL* tls) : fd_(fd), tls_(tls) {}

    // Waits until there is something to read; false after the time given.
    bool readable(int milliseconds) const {
        return (tls_ && SSL_pending(tls_) > 0) || ytest::readable(fd_, milliseconds);
    }
    // Reads some bytes into the block; 0 at the end of the stream or on a failure.
    size_t receive(char* block, size_t size) {
        const ssize_t n = tls_ ? SSL_read(tls_, block, static_cast<int>(size)) : recv(fd_, block, size, 0);
        return n > 0 ? static_cast<size_t>(n) : 0;
    }
    // Reads more bytes into the text; false at the end of the stream or after a long silence.
    bool readMore(std::string& text) {
        if (!readable(kReadGiveUpMilliseconds)) return false;
        char block[4096];
        const size_t n = receive(block, sizeof block);
        text.append(block, n);
        return n > 0;
    }
    void sendAll(const std::string& text) {
        for (size_t sent = 0; sent < text.size();) {
            const char* data = text.data() + sent;
            const ssize_t n = tls_ ? SSL_write(tls_, data, static_cast<int>(text.size() - sent))
                                   : send(fd_, data, text.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }

private:
    int fd_;
    SSL* tls_;
};

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Reads one request; false when the client sent no whole request.
bool readRequest(Channel& channel, SeenRequest& request) {
    std::string text;
    size_t headEnd;
    while ((headEnd = text.find("\r\n\r\n")) == std::string::npos)
        if (!channel.readMore(text)) return false;
    const std::string head = text.substr(0, headEnd);
    std::string body = text.substr(headEnd + 4);
    size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    const size_t firstBlank = requestLine.find(' ');
    const size_t secondBlank = requestLine.find(' ', firstBlank + 1);
    if (firstBlank == std::string::npos || secondBlank == std::string::npos) return false;
    request.method = requestLine.substr(0, firstBlank);
    request.target = requestLine.substr(firstBlank + 1, secondBlank - firstBlank - 1);
    size_t contentLength = 0;
    while (lineEnd != std::string::npos) {
        const size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        const std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        request.headers.emplace_back(trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)));
        if (strcasecmp(request.headers.back().first.c_str(), "Content-Length") == 0)
            contentLength = std::strtoul(request.headers.back().second.c_str(), nullptr, 10);
    }
    while (body.size() < contentLength)
        if (!channel.readMore(body)) return false;
    request.body = body.substr(0, contentLength);
    return true;
}

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;

bool addExtension(X509* certificate, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    const bool added = extension && X509_add_ext(certificate, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return added;
}

// A certificate of the key for the name (a host name or an IP address),
// valid from an hour ago for a day, signed by the issuer or, without one, by
// the key itself. An authority's certificate may sign others.
Certificate makeCertificate(EVP_PKEY* key, const std::string& name, bool authority, X509* issuer, EVP_PKEY* issuerKey,
                            long serial) {
    Certificate certificate(X509_new(), X509_free);
    X509* x = certificate.get();
    X509_NAME* subject = X509_get_subject_name(x);
    const std::string altName = (name.find_first_not_of("0123456789.") == std::string::npos ? "IP:" : "DNS:") + name;
    const bool made =
        x && X509_set_version(x, 2) == 1 && ASN1_INTEGER_set(X509_get_serialNumber(x), serial) == 1 &&
        X509_gmtime_adj(X509_getm_notBefore(x), -3600) && X509_gmtime_adj(X509_getm_notAfter(x), 86400) &&
        X509_set_pubkey(x, key) == 1 &&
        X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(name.c_str()),
                                   -1, -1, 0) == 1 &&
        X509_set_issuer_name(x, issuer ? X509_get_subject_name(issuer) : subject) == 1 &&
        addExtension(x, issuer ? issuer : x, NID_basic_constraints, authority ? "critical,CA:TRUE" : "CA:FALSE") &&
        addExtension(x, issuer ? issuer : x, NID_key_usage,
                     authority ? "critical,keyCertSign,cRLSign" : "critical,digitalSignature") &&
        (authority || addExtension(x, issuer ? issuer : x, NID_subject_alt_name, altName.c_str())) &&
        X509_sign(x, issuerKey ? issuerKey : key, EVP_sha256()) > 0;
    if (!made) certificate.reset();
    return certificate;
}

bool writeCertificate(const std::string& path, X509* certificate) {
    BIO* file = BIO_new_file(path.c_str(), "w");
    const bool written = file && PEM_write_bio_X509(file, certificate) == 1;
    BIO_free(file);
    return written;
}

bool writeKey(const std::string& path, EVP_PKEY* key) {
    BIO* file = BIO_new_file(path.c_str(), "w");
    const bool written = file && PEM_write_bio_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    BIO_free(file);
    return written;
}

// Makes a key and its certificate for the name and writes both under the
// folder; false when a step fails.
bool makeIdentity(const std::string& folder, const std::string& stem, const std::string& name, X509* issuer,
                  EVP_PKEY* issuerKey, long serial, TlsIdentity& identity) {
    Key key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    if (!key) return false;
    Certificate certificate = makeCertificate(key.get(), name, false, issuer, issuerKey, serial);
    identity = {folder + "/" + stem + ".crt", folder + "/" + stem + ".key"};
    return certificate && writeCertificate(identity.certificate, certificate.get()) &&
           writeKey(identity.key, key.get());
}

}  // namespace

std::string SeenRequest::header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
    return "";
}

bool SeenRequest::hasHeader(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (strcasecmp(key.c_str(), name.c_str()) == 0) return true;
    return false;
}

TestCertificates makeTestCertificates(const std::string& folder) {
    TestCertificates made;
    Key authorityKey(EVP_EC_gen("P-256"), EVP_PKEY_free);
    Certificate authority(nullptr, X509_free);
    if (authorityKey)
        authority = makeCertificate(authorityKey.get(), "ycommand test authority", true, nullptr, nullptr, 1);
    made.authority = folder + "/authority.crt";
    const bool ok =
        authority && writeCertificate(made.authority, authority.get()) &&
        makeIdentity(folder, "loopback", "127.0.0.1", authority.get(), authorityKey.get(), 2, made.signedForLoopback) &&
        makeIdentity(folder, "other-host", "other.example.com", authority.get(), authorityKey.get(), 3,
                     made.signedForOtherHost) &&
        makeIdentity(folder, "self-signed", "127.0.0.1", nullptr, nullptr, 4, made.selfSigned);
    if (!ok) ADD_FAILURE() << "the test certificates cannot be made: " << ERR_error_string(ERR_get_error(), nullptr);
    return made;
}

struct LoopbackHttpServer::TlsContext {
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    ~TlsContext() { SSL_CTX_free(context); }
};

LoopbackHttpServer::LoopbackHttpServer() {
    listener_ = boundListener(&port_);
    if (listener_ >= 0) thread_ = std::thread([this] { serve(); });
}

LoopbackHttpServer::LoopbackHttpServer(const TlsIdentity& identity) : tls_(std::make_unique<TlsContext>()) {
    if (!tls_->context ||
        SSL_CTX_use_certificate_file(tls_->context, identity.certificate.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_use_PrivateKey_file(tls_->context, identity.key.c_str(), SSL_FILETYPE_PEM) != 1) {
        ADD_FAILURE() << "the TLS server cannot use " << identity.certificate;
        return;
    }
    listener_ = boundListener(&port_);
    if (listener_ >= 0) thread_ = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) close(listener_);
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_) + path;
}

void LoopbackHttpServer::answer(const std::string& path, CannedResponse response) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_.emplace_back(path, std::move(response));
}

std::vector<SeenRequest> LoopbackHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void LoopbackHttpServer::serve() {
    // A client that goes away makes a write fail here, not stop the process.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    while (!stopping_) {
        if (!readable(listener_, kPollMilliseconds)) continue;
        const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        handle(connection);
        close(connection);
    }
}

void LoopbackHttpServer::handle(int connection) {
    std::unique_ptr<SSL, decltype(&SSL_free)> tls(nullptr, SSL_free);
    if (tls_) {
        // Only a broken test leaves a handshake waiting this long.
        const timeval giveUp{kReadGiveUpMilliseconds / 1000, 0};
        setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &giveUp, sizeof giveUp);
        tls.reset(SSL_new(tls_->context));
        // A client that refuses the certificate ends here: no request is read.
        if (!tls || SSL_set_fd(tls.get(), connection) != 1 || SSL_accept(tls.get()) != 1) return;
    }
    Channel channel(connection, tls.get());
    SeenRequest request;
    if (!readRequest(channel, request)) return;
    CannedResponse response{404, "Not Found", {}, "no such page", false};
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(request);
        const std::string path = request.target.substr(0, request.target.find('?'));
        for (const auto& [known, canned] : answers_)
            if (known == path) response = canned;
    }
    if (response.stall) {
        // Nothing is answered: the client's timeout ends the wait by closing.
        char block[256];
        while (!stopping_) {
            if (!channel.readable(kPollMilliseconds)) continue;
            if (channel.receive(block, sizeof block) == 0) return;
        }
        return;
    }
    std::string reply = "HTTP/1.1 " + std::to_string(response.status) + " " + response.reason + "\r\n";
    // A length of the canned response's own promises more than it sends: the transfer is cut short.
    bool lengthGiven = false;
    for (const std::string& line : response.headers)
        lengthGiven = lengthGiven || strncasecmp(line.c_str(), "Content-Length:", 15) == 0;
    if (!lengthGiven) reply += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    reply += "Connection: close\r\n";
    for (const std::string& line : response.headers) reply += line + "\r\n";
    channel.sendAll(reply + "\r\n" + response.body);
    if (tls) SSL_shutdown(tls.get());
}

int refusingPort() {
    int port = 0;
    const int fd = boundListener(&port);
    if (fd >= 0) close(fd);
    return port;
}

}  // namespace ytest
