#include "support/HttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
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

// Reads more bytes into the text; false at the end of the stream or after a long silence.
bool readMore(int fd, std::string& text) {
    if (!readable(fd, kReadGiveUpMilliseconds)) return false;
    char block[4096];
    const ssize_t n = recv(fd, block, sizeof block, 0);
    if (n <= 0) return false;
    text.append(block, static_cast<size_t>(n));
    return true;
}

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Reads one request; false when the client sent no whole request.
bool readRequest(int fd, SeenRequest& request) {
    std::string text;
    size_t headEnd;
    while ((headEnd = text.find("\r\n\r\n")) == std::string::npos)
        if (!readMore(fd, text)) return false;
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
        if (!readMore(fd, body)) return false;
    request.body = body.substr(0, contentLength);
    return true;
}

void sendAll(int fd, const std::string& text) {
    for (size_t sent = 0; sent < text.size();) {
        const ssize_t n = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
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

LoopbackHttpServer::LoopbackHttpServer() {
    listener_ = boundListener(&port_);
    if (listener_ >= 0) thread_ = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) close(listener_);
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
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
    while (!stopping_) {
        if (!readable(listener_, kPollMilliseconds)) continue;
        const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        handle(connection);
        close(connection);
    }
}

void LoopbackHttpServer::handle(int connection) {
    SeenRequest request;
    if (!readRequest(connection, request)) return;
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
            if (!readable(connection, kPollMilliseconds)) continue;
            if (recv(connection, block, sizeof block, 0) <= 0) return;
        }
        return;
    }
    std::string reply = "HTTP/1.1 " + std::to_string(response.status) + " " + response.reason + "\r\n";
    reply += "Content-Length: " + std::to_string(response.body.size()) + "\r\nConnection: close\r\n";
    for (const std::string& line : response.headers) reply += line + "\r\n";
    sendAll(connection, reply + "\r\n" + response.body);
}

int refusingPort() {
    int port = 0;
    const int fd = boundListener(&port);
    if (fd >= 0) close(fd);
    return port;
}

}  // namespace ytest
