#pragma once
// Replies to a requestor. A process that works for a remote requestor (the
// quick-run process) sends each reply on a TCP connection of its own to the
// host and port the requestor named. A reply is a header of five 32-bit
// numbers in network byte order, then the body:
//
//   mark            0x4b535250 ("KSRP")
//   my platform     the platform numbers the requestor gave with
//   remote platform   "kssmyplatform:" and "kssremoteplatform:", returned as given
//   result code     the sender's result
//   body length     bytes of the body, at most kMaxReplyBody
//   body            the reply message's XML form, declaration included
//
// The sender closes the connection after the body; nothing comes back.

#include <cstddef>
#include <cstdint>
#include <string>

#include "xmlmsg/HNMessageBase.h"

namespace xmlmsg {

constexpr uint32_t kReplyMark = 0x4b535250;
constexpr size_t kReplyHeaderBytes = 20;
constexpr uint32_t kMaxReplyBody = 64u << 20;

// One reply as it arrived.
struct RequestorReply {
    int myPlatform = 0;
    int remotePlatform = 0;
    int resultCode = 0;
    std::string body;  // the message's XML form
};

// Reads one reply from a connected stream socket: 0; EPROTO for bytes that
// are not a whole reply (another mark, a body too long, an end before the
// body's last byte); else the code of the failed read.
int readRequestorReply(int socket, RequestorReply* reply);

}  // namespace xmlmsg

// Sends the reply to the requestor at host and port: 0 once the whole reply
// was handed over; EINVAL for an empty host or a port outside 1 to 65535,
// EMSGSIZE for a body too long, EHOSTUNREACH for a host that does not
// resolve, ETIMEDOUT when neither connecting nor sending ends within 30
// seconds, else the code of the failed step.
int sendResponseToRequestorObject(const std::string& host, int port, int myPlatform, int remotePlatform, int resultCode,
                                  const HNMessageBase& reply);
