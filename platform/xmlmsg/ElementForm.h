#pragma once
// Inside the message layer: the element forms of the messages that have one,
// the forms people write (a browse request as databrowse_BrowseRequest, a task
// request as TMMsg_CreateTaskReq), read by XMLDecoder; the helpers the forms
// share; and the reading of a text's root element that the decoder and the
// message-type test (xmlmsg/MessageType.h) share.

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "xmlmsg/HNMessageBase.h"

namespace xmlmsg {

// Reads the text into the document and finds its one root element: 0, or
// kXmlNotWellFormed, kXmlDoctypeRefused (nothing is ever expanded) or
// kXmlNotTheMessage (no root element, or text or a second element beside it).
int readRoot(const std::string& text, pugi::xml_document& document, pugi::xml_node* root);

// The element form of a message class: the name of its root element, and its
// reader, which fills an empty message of the class and answers false for an
// element, attribute or value the form does not have.
struct ElementForm {
    const char* name;
    uint32_t classId;
    bool (*read)(const pugi::xml_node& root, HNMessageBase& message);
};
// The element form of a class; null for a class that has none.
const ElementForm* elementFormOf(uint32_t classId);

bool readBrowseForm(const pugi::xml_node& root, HNMessageBase& request);
bool readTaskForm(const pugi::xml_node& root, HNMessageBase& request);

// One attribute of an element form and the field it sets.
struct Attribute {
    const char* name;
    FieldAddress address;
    // Reads a number attribute; null for a text attribute, which is set as written.
    bool (*number)(const char* text, int64_t* value) = nullptr;
};
// Sets every attribute of the element on the message; false for one it does
// not know, or a number that does not read.
bool readAttributes(const pugi::xml_node& element, const std::vector<Attribute>& known, HNMessageBase& message);
// Nothing inside an element but blanks.
bool hasNoContent(const pugi::xml_node& element);
// The attributes that name an entity (KsEntities::GenericEntity) in a browse
// request and in a task's associations.
const std::vector<Attribute>& entityAttributes();

// Strict readers shared with the generic form.
bool parseInt64(const char* text, int64_t* value);
bool isBlank(const char* text);

}  // namespace xmlmsg
