#pragma once
// Inside the message layer: the element form of the messages that have one (a
// browse request written as databrowse_BrowseRequest), read by XMLDecoder.

#include <pugixml.hpp>

#include "xmlmsg/HNMessageBase.h"

namespace xmlmsg {

// Whether root is the element form of the message's class.
bool hasElementForm(const pugi::xml_node& root, const HNMessageBase& message);
// Reads the element form into an empty message of the right class; false for
// an element, attribute or value the form does not have.
bool readElementForm(const pugi::xml_node& root, HNMessageBase& message);

// Strict readers shared with the generic form.
bool parseInt64(const char* text, int64_t* value);
bool isBlank(const char* text);

}  // namespace xmlmsg
