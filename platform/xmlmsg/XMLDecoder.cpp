#include <pugixml.hpp>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <set>

#include "xmlmsg/ElementForm.h"
#include "xmlmsg/HNMessageBase.h"

namespace xmlmsg {

bool isBlank(const char* text) {
    for (; *text; ++text)
        if (!std::strchr(" \t\r\n", *text)) return false;
    return true;
}

bool parseInt64(const char* text, int64_t* value) {
    if (!*text || std::strchr(" \t\r\n+", *text)) return false;
    char* end = nullptr;
    errno = 0;
    long long parsed = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0') return false;
    *value = parsed;
    return true;
}

}  // namespace xmlmsg

namespace {

using xmlmsg::isBlank;
using xmlmsg::parseInt64;

// Deeper nesting than any message of ours is refused rather than followed.
constexpr int kMaxDepth = 64;

// Entities are never expanded: a document type declaration is kept as a node
// (parse_doctype) only so that it can be refused. A text that is only
// blanks is kept when it is the whole content of its element.
constexpr unsigned kParseOptions = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol |
                                   pugi::parse_doctype | pugi::parse_ws_pcdata_single;

bool parseNumber(const pugi::xml_node& element, const char* name, int* value) {
    int64_t parsed = 0;
    if (!parseInt64(element.attribute(name).value(), &parsed) || parsed < 0 || parsed > INT_MAX) return false;
    *value = static_cast<int>(parsed);
    return true;
}

bool parseIdentifier(const pugi::xml_node& element, uint32_t* value) {
    const char* text = element.attribute("id").value();
    if (!*text || std::strchr(" \t\r\n+-", *text)) return false;
    char* end = nullptr;
    errno = 0;
    unsigned long long parsed = std::strtoull(text, &end, 0);
    if (errno != 0 || *end != '\0' || parsed > UINT32_MAX) return false;
    *value = static_cast<uint32_t>(parsed);
    return true;
}

// The text content of a field element: its character data, nothing else.
bool readText(const pugi::xml_node& element, std::string* text) {
    for (pugi::xml_node child : element.children()) {
        if (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata) return false;
        text->append(child.value());
    }
    return true;
}

// Elements only, apart from blanks between them.
bool onlyElements(const pugi::xml_node& element) {
    for (pugi::xml_node child : element.children())
        if (child.type() != pugi::node_element && !(child.type() == pugi::node_pcdata && isBlank(child.value())))
            return false;
    return true;
}

bool readMessage(const pugi::xml_node& element, HNMessageBase& message, int depth);

bool readList(const pugi::xml_node& element, HNMessageBase& owner, const xmlmsg::FieldAddress& address,
              int depth) {
    std::vector<HNMessageBase>* list =
        owner.getlistobject<HNMessageBase>(address.index, address.field, owner.getTagID(), address.id, true);
    if (!list || !onlyElements(element)) return false;
    for (pugi::xml_node child : element.children()) {
        if (child.type() != pugi::node_element) continue;
        int type = 0;
        int subtype = 0;
        if (std::strcmp(child.name(), "Message") != 0 || !parseNumber(child, "type", &type) ||
            !parseNumber(child, "subtype", &subtype))
            return false;
        HNMessageBase item(type, subtype);
        if (!readMessage(child, item, depth + 1)) return false;
        list->push_back(std::move(item));
    }
    return true;
}

// The one message of an object field.
bool readObject(const pugi::xml_node& element, HNMessageBase& owner, const xmlmsg::FieldAddress& address,
                int depth) {
    if (!onlyElements(element)) return false;
    pugi::xml_node only;
    for (pugi::xml_node child : element.children()) {
        if (child.type() != pugi::node_element) continue;
        if (only) return false;
        only = child;
    }
    int type = 0;
    int subtype = 0;
    if (!only || std::strcmp(only.name(), "Message") != 0 || !parseNumber(only, "type", &type) ||
        !parseNumber(only, "subtype", &subtype))
        return false;
    HNMessageBase* object = owner.getObjectAccessor(true, true, address.index, address.field, owner.getTagID(),
                                                    address.id, type, subtype);
    return object && readMessage(only, *object, depth + 1);
}

bool readMessage(const pugi::xml_node& element, HNMessageBase& message, int depth) {
    if (depth > kMaxDepth || !onlyElements(element)) return false;
    std::set<int> seen;
    const uint32_t classId = message.getTagID();
    for (pugi::xml_node child : element.children()) {
        if (child.type() != pugi::node_element) continue;
        xmlmsg::FieldAddress address;
        if (!parseNumber(child, "index", &address.index) || !parseNumber(child, "field", &address.field) ||
            !parseIdentifier(child, &address.id) || !seen.insert(address.field).second)
            return false;
        const char* kind = child.name();
        if (std::strcmp(kind, "Text") == 0) {
            std::string text;
            if (!readText(child, &text) ||
                !message.setstring(address.index, address.field, text, classId, address.id))
                return false;
        } else if (std::strcmp(kind, "Int") == 0) {
            std::string text;
            int64_t value = 0;
            if (!readText(child, &text) || !parseInt64(text.c_str(), &value) ||
                !message.setint64(address.index, address.field, value, classId, address.id))
                return false;
        } else if (std::strcmp(kind, "List") == 0) {
            if (!readList(child, message, address, depth)) return false;
        } else if (std::strcmp(kind, "Object") == 0) {
            if (!readObject(child, message, address, depth)) return false;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

namespace xmlmsg {

int readRoot(const std::string& text, pugi::xml_document& document, pugi::xml_node* root) {
    if (!document.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8)) return kXmlNotWellFormed;
    *root = pugi::xml_node();
    for (pugi::xml_node node : document.children()) {
        if (node.type() == pugi::node_doctype) return kXmlDoctypeRefused;
        if (node.type() == pugi::node_pcdata && !isBlank(node.value())) return kXmlNotTheMessage;
        if (node.type() == pugi::node_element) {
            if (*root) return kXmlNotTheMessage;
            *root = node;
        }
    }
    return *root ? 0 : kXmlNotTheMessage;
}

}  // namespace xmlmsg

int XMLDecoder::unSerialize(HNMessageBase& message, const std::string& text, KsXMLContextInfo*) {
    pugi::xml_document document;
    pugi::xml_node root;
    if (int unread = xmlmsg::readRoot(text, document, &root)) return unread;
    const xmlmsg::ElementForm* form = xmlmsg::elementFormOf(message.getTagID());
    if (form && std::strcmp(root.name(), form->name) == 0) {
        HNMessageBase decoded(message.getType(), message.getSubtype());
        if (!form->read(root, decoded)) return kXmlNotTheMessage;
        static_cast<HNMessageBase&>(message) = std::move(decoded);
        return 0;
    }
    int type = 0;
    int subtype = 0;
    if (std::strcmp(root.name(), "Message") != 0 || !parseNumber(root, "type", &type) ||
        !parseNumber(root, "subtype", &subtype) || type != message.getType() || subtype != message.getSubtype())
        return kXmlNotTheMessage;
    HNMessageBase decoded(type, subtype);
    if (!readMessage(root, decoded, 0)) return kXmlNotTheMessage;
    static_cast<HNMessageBase&>(message) = std::move(decoded);
    return 0;
}
