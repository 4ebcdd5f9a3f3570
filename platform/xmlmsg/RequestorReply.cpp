#include "xmlmsg/RequestorReply.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "kslib/Files.h"

namespace {

constexpr int kTimeoutSeconds = 30;

void putNumber(std::string& bytes, uint32_t value) {
    const uint32_t network = htonl(value);
    bytes.append(reinterpret_cast<const char*>(&network), sizeof network);
}

uint32_t takeNumber(const char* bytes) {
    uint32_t network = 0;
    std::memcpy(&network, bytes, sizeof network);
    return ntohl(network);
}

// Connects within the time limit: 0 or the code of the failure.
int connectWithin(int fd, const sockaddr* address, socklen_t length) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) return errno;
    if (connect(fd, address, length) != 0) {
        if (errno != EINPROGRESS) return errno;
        pollfd wait{fd, POLLOUT, 0};
        int ready;
        while ((ready = poll(&wait, 1, kTimeoutSeconds * 1000)) < 0 && errno == EINTR) {}
        if (ready < 0) return errno;
        if (ready == 0) return ETIMEDOUT;
        int failure = 0;
        socklen_t size = sizeof failure;
        if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &size) != 0) return errno;
        if (failure != 0) return failure;
    }
    if (fcntl(fd, F_SETFL, flags) != 0) return errno;
    const timeval limit{kTimeoutSeconds, 0};
    return setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) == 0 ? 0 : errno;
}

// Sends every byte, going on after interrupted and partial sends; a peer that
// has gone answers EPIPE, never a signal.
int sendAll(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK ? ETIMEDOUT : errno;
        sent += static_cast<size_t>(n);
    }
    return 0;
}

// Reads exactly size bytes: 0, EPROTO at an early end, or the read's code.
int readExactly(int fd, char* into, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = read(fd, into + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EPROTO;
        done += static_cast<size_t>(n);
    }
    return 0;
}

// Sends the bytes to one address. connected tells whether any byte may have
// left, after which no other address may be tried.
int sendTo(const addrinfo& address, const std::string& bytes, bool* connected) {
    *connected = false;
    kslib::Descriptor socket(::socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC, address.ai_protocol));
    if (socket.get() < 0) return errno;
    if (int failed = connectWithin(socket.get(), address.ai_addr, address.ai_addrlen)) return failed;
    *connected = true;
    if (int failed = sendAll(socket.get(), bytes)) return failed;
    return socket.close();
}

}  // namespace

namespace xmlmsg {

int readRequestorReply(int socket, RequestorReply* reply) {
    char header[kReplyHeaderBytes];
    if (int failed = readExactly(socket, header, sizeof header)) return failed;
    if (takeNumber(header) != kReplyMark) return EPROTO;
    const uint32_t length = takeNumber(header + 16);
    if (length > kMaxReplyBody) return EPROTO;
    std::string body(length, '\0');
    if (int failed = readExactly(socket, body.data(), length)) return failed;
    reply->myPlatform = static_cast<int>(takeNumber(header + 4));
    reply->remotePlatform = static_cast<int>(takeNumber(header + 8));
    reply->resultCode = static_cast<int>(takeNumber(header + 12));
    reply->body = std::move(body);
    return 0;
}

}  // namespace xmlmsg

int sendResponseToRequestorObject(const std::string& host, int port, int myPlatform, int remotePlatform, int resultCode,
                                  const HNMessageBase& reply) {
    if (host.empty() || port < 1 || port > 65535) return EINVAL;
    std::string body;
    reply.serialize(body, false);
    if (body.size() > xmlmsg::kMaxReplyBody) return EMSGSIZE;
    std::string bytes;
    bytes.reserve(xmlmsg::kReplyHeaderBytes + body.size());
    for (uint32_t number :
         {xmlmsg::kReplyMark, static_cast<uint32_t>(myPlatform), static_cast<uint32_t>(remotePlatform),
          static_cast<uint32_t>(resultCode), static_cast<uint32_t>(body.size())})
        putNumber(bytes, number);
    bytes += body;

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) return EHOSTUNREACH;
    const std::unique_ptr<addrinfo, void (*)(addrinfo*)> addresses(found, freeaddrinfo);
    int failed = EHOSTUNREACH;
    for (const addrinfo* address = found; address; address = address->ai_next) {
        bool connected = false;
        failed = sendTo(*address, bytes, &connected);
        if (connected) return failed;
    }
    return failed;
}
