// Replies to a requestor: the frame that carries a message to the requestor's
// host and port, read back as it was sent.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "support/ReplyListener.h"
#include "xmlmsg/QuickRunResp.h"
#include "xmlmsg/RequestorReply.h"

namespace requestor_reply_test {

using namespace xmlmsg::quickrun;

App::QuickRunResp FullReply() {
    App::QuickRunResp reply;
    reply.setint64(kErrorCode.index, kErrorCode.field, 2, kReplyClass, kErrorCode.id);
    reply.setstring(kErrorText.index, kErrorText.field, "a <text> & more\r\n", kReplyClass, kErrorText.id);
    reply.setint64(kExitStatus.index, kExitStatus.field, 256, kReplyClass, kExitStatus.id);
    reply.setstring(kOutput.index, kOutput.field, "out\x01put\ttab\n", kReplyClass, kOutput.id);
    return reply;
}

TEST(RequestorReplyTest, AReplyArrivesWithItsFrameAndMessage) {
    ytest::ReplyListener listener;
    ASSERT_NE(listener.port(), 0);
    const App::QuickRunResp reply = FullReply();
    EXPECT_EQ(sendResponseToRequestorObject("127.0.0.1", listener.port(), -7, 65536, 0x134, reply), 0);
    std::optional<ytest::HeardReply> heard = listener.next();
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->frame.myPlatform, -7);
    EXPECT_EQ(heard->frame.remotePlatform, 65536);
    EXPECT_EQ(heard->frame.resultCode, 0x134);
    std::string sent;
    reply.serialize(sent, false);
    EXPECT_EQ(heard->frame.body, sent);
    EXPECT_EQ(heard->number(kErrorCode), 2);
    EXPECT_EQ(heard->text(kErrorText), "a <text> & more\r\n");
    EXPECT_EQ(heard->number(kExitStatus), 256);
    EXPECT_EQ(heard->text(kOutput), "out\x01put\ttab\n");
    EXPECT_FALSE(heard->has(kProcessId));
    EXPECT_FALSE(listener.next());
}

TEST(RequestorReplyTest, ARequestorThatCannotBeReachedIsAFailure) {
    const App::QuickRunResp reply;
    const int closed = ytest::ClosedPort();
    ASSERT_NE(closed, 0);
    EXPECT_EQ(sendResponseToRequestorObject("127.0.0.1", closed, 0, 0, 0, reply), ECONNREFUSED);
    for (int port : {0, -1, 65536})
        EXPECT_EQ(sendResponseToRequestorObject("127.0.0.1", port, 0, 0, 0, reply), EINVAL) << port;
    EXPECT_EQ(sendResponseToRequestorObject("", closed, 0, 0, 0, reply), EINVAL);
}

// Bytes written to one end of a socket pair, read as a reply from the other.
int ReadFrom(const std::string& bytes, xmlmsg::RequestorReply* reply) {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return -1;
    const bool written = write(ends[0], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    close(ends[0]);
    const int read = written ? xmlmsg::readRequestorReply(ends[1], reply) : -1;
    close(ends[1]);
    return read;
}

std::string Header(uint32_t mark, uint32_t length) {
    std::string bytes;
    for (uint32_t number : {mark, 1u, 2u, 3u, length}) {
        const uint32_t network = htonl(number);
        bytes.append(reinterpret_cast<const char*>(&network), sizeof network);
    }
    return bytes;
}

TEST(RequestorReplyTest, OnlyAWholeReplyIsRead) {
    struct Case {
        const char* what;
        std::string bytes;
        int answer;
        std::string body;
    } cases[] = {
        {"a reply", Header(xmlmsg::kReplyMark, 4) + "body", 0, "body"},
        {"an empty body", Header(xmlmsg::kReplyMark, 0), 0, ""},
        {"another mark", Header(0x4b535251, 4) + "body", EPROTO, ""},
        {"a body cut short", Header(xmlmsg::kReplyMark, 5) + "body", EPROTO, ""},
        {"a header cut short", Header(xmlmsg::kReplyMark, 4).substr(0, 19), EPROTO, ""},
        {"the longest body announced, cut short", Header(xmlmsg::kReplyMark, xmlmsg::kMaxReplyBody), EPROTO, ""},
        {"a body too long", Header(xmlmsg::kReplyMark, xmlmsg::kMaxReplyBody + 1) + "body", EPROTO, ""},
    };
    for (const Case& c : cases) {
        xmlmsg::RequestorReply reply;
        EXPECT_EQ(ReadFrom(c.bytes, &reply), c.answer) << c.what;
        EXPECT_EQ(reply.body, c.body) << c.what;
        if (c.answer == 0) {
            EXPECT_EQ(reply.myPlatform, 1) << c.what;
            EXPECT_EQ(reply.remotePlatform, 2) << c.what;
            EXPECT_EQ(reply.resultCode, 3) << c.what;
        }
    }
}

}  // namespace requestor_reply_test
