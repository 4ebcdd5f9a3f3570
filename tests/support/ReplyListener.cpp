#include "support/ReplyListener.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ytest {

namespace {

using xmlmsg::quickrun::kReplyClass;

// A socket of 127.0.0.1 bound to a port of its own; answers its port, or 0.
int BindLoopback(int fd) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return 0;
    return ntohs(address.sin_port);
}

}  // namespace

bool HeardReply::has(const xmlmsg::FieldAddress& field) const {
    return message.isSet(field.index, kReplyClass, field.id);
}

int64_t HeardReply::number(const xmlmsg::FieldAddress& field) const {
    return message.getint64(field.field, kReplyClass, field.id);
}

std::string HeardReply::text(const xmlmsg::FieldAddress& field) const {
    return message.getstring(field.field, kReplyClass, field.id);
}

ReplyListener::ReplyListener() {
    socket_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket_ < 0) return;
    port_ = BindLoopback(socket_);
    if (port_ != 0 && listen(socket_, 16) != 0) port_ = 0;
}

ReplyListener::~ReplyListener() {
    if (socket_ >= 0) close(socket_);
}

std::optional<HeardReply> ReplyListener::next() {
    pollfd waiting{socket_, POLLIN, 0};
    if (poll(&waiting, 1, 0) != 1) return std::nullopt;
    const int connection = accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) {
        ADD_FAILURE() << "accept failed";
        return std::nullopt;
    }
    // The sender has written the whole reply and closed before it returned.
    const timeval limit{10, 0};
    setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    HeardReply heard;
    const int read = xmlmsg::readRequestorReply(connection, &heard.frame);
    close(connection);
    EXPECT_EQ(read, 0) << "the reply could not be read";
    EXPECT_EQ(XMLDecoder().unSerialize(heard.message, heard.frame.body, nullptr), 0) << heard.frame.body;
    return heard;
}

int ClosedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int port = fd >= 0 ? BindLoopback(fd) : 0;
    if (fd >= 0) close(fd);
    return port;
}

}  // namespace ytest
