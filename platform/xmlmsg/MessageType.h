#pragma once
// Which message a request text is, as the message layer reads it: the generic
// form names the message by its type numbers (<Message type="100"
// subtype="92">), the element form by its root element's name
// (<databrowse_BrowseRequest>). A namespace prefix on the root's name is not
// part of the name, so <x:TMMsg_CreateTaskReq> names the task request too,
// although only the unprefixed element form decodes.

#include <cstdint>
#include <string>

// Sets isSpecial when the text is a message of the class classId in either
// form, the element form named messageName. Answers 0 when the text is XML
// with one root element, else the decoder's code (xmlmsg/HNMessageBase.h),
// with isSpecial false.
int IsSpecialHandlingXML(std::string text, const std::string& messageName, uint32_t classId, bool* isSpecial);
