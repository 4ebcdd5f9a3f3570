#pragma once
// A generic request as the Hubserve carries it out: the request text, or,
// when there is none, an empty element named by the request's tag, with the
// name and value pairs put in. Each pair sets every attribute of its name, in
// the order given; with the insert flag, or for a request built from its tag,
// a pair that names no attribute is added to the root element. The SDK
// composes a request so before it runs it, and a command that must see a
// request as it will run composes it the same way.

#include <string>
#include <vector>

namespace xmlmsg {

struct RequestPair {
    std::string name;
    std::string value;
};

// The composed request: 0, or the reader's code (xmlmsg/HNMessageBase.h) for
// a text, or a tag, that is no XML of one root element. Without pairs the
// text is answered as it stands.
int composeRequest(const std::string& text, const std::string& tag, const std::vector<RequestPair>& pairs, bool insert,
                   std::string* composed);

}  // namespace xmlmsg
