#include "xmlmsg/MessageType.h"

#include <climits>
#include <cstring>

#include "xmlmsg/ElementForm.h"

namespace {

bool typeNumber(const pugi::xml_node& root, const char* name, int* value) {
    int64_t number = 0;
    if (!xmlmsg::parseInt64(root.attribute(name).value(), &number) || number < 0 || number > INT_MAX) return false;
    *value = static_cast<int>(number);
    return true;
}

// The element's name without a namespace prefix.
const char* localName(const pugi::xml_node& element) {
    const char* colon = std::strrchr(element.name(), ':');
    return colon ? colon + 1 : element.name();
}

}  // namespace

int IsSpecialHandlingXML(std::string text, const std::string& messageName, uint32_t classId, bool* isSpecial) {
    *isSpecial = false;
    pugi::xml_document document;
    pugi::xml_node root;
    if (int unread = xmlmsg::readRoot(text, document, &root)) return unread;
    int type = 0;
    int subtype = 0;
    if (std::strcmp(root.name(), "Message") == 0)
        *isSpecial = typeNumber(root, "type", &type) && typeNumber(root, "subtype", &subtype) &&
                     xmlmsg::classIdentifier(type, subtype) == classId;
    else
        *isSpecial = messageName == localName(root);
    return 0;
}
