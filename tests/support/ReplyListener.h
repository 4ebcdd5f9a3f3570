#pragma once
// A requestor listening on the loopback interface for the replies of the
// quick-run process (xmlmsg/RequestorReply.h): it listens on 127.0.0.1 at a
// port of its own and hands back the replies sent to it, one per connection,
// in the order they were sent. The process sends before it returns, so every
// reply it sent is waiting by then; nothing waits for more.

#include <cstdint>
#include <optional>
#include <string>

#include "xmlmsg/QuickRunResp.h"
#include "xmlmsg/RequestorReply.h"

namespace ytest {

// One reply as the listener read it: the frame and its message decoded.
struct HeardReply {
    xmlmsg::RequestorReply frame;
    App::QuickRunResp message;

    bool has(const xmlmsg::FieldAddress& field) const;
    int64_t number(const xmlmsg::FieldAddress& field) const;
    std::string text(const xmlmsg::FieldAddress& field) const;
};

class ReplyListener {
public:
    ReplyListener();
    ~ReplyListener();
    ReplyListener(const ReplyListener&) = delete;
    ReplyListener& operator=(const ReplyListener&) = delete;

    // 0 when the listener could not be opened.
    int port() const { return port_; }
    // The words that name this listener to the quick-run process.
    std::string hostWord() const { return "ksshost:127.0.0.1"; }
    std::string portWord() const { return "kssport:" + std::to_string(port_); }
    // The next reply waiting; none when no connection waits. A reply that
    // cannot be read or decoded fails the test.
    std::optional<HeardReply> next();

private:
    int socket_ = -1;
    int port_ = 0;
};

// A port of 127.0.0.1 where nothing listens (taken and given back at once).
int ClosedPort();

}  // namespace ytest
