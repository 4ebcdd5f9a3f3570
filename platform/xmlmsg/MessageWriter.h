#pragma once
// The XML form of a message, written. Header-only, so that a library that
// only writes messages (the stand-in Hubserve's replies) writes exactly the
// form that HNMessageBase::serialize writes and XMLDecoder reads:
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <Message type="6" subtype="151">
//     <Int index="1" field="1" id="0x2f71a4">2</Int>
//     <List index="3" field="3" id="0x31dc56">
//       <Message type="6" subtype="150">
//         <Text index="3" field="6" id="0x4dd60f">Running</Text>
//       </Message>
//     </List>
//   </Message>
//
// A message lists its fields in ascending field number. Each field element
// carries the field's presence index, its number and its field identifier; a
// text or a list without content is one empty element ("<Text .../>"). Two
// blanks indent each level. Text is escaped so that it reads back byte for
// byte: '&', '<' and '>' as entities, a carriage return and the other control
// characters but tab and line feed as character references.

#include <cstdint>
#include <cstdio>
#include <string>

namespace xmlmsg {

// Where a field lives in its message: presence index, field number, field identifier.
struct FieldAddress {
    int index = 0;
    int field = 0;
    uint32_t id = 0;
};

constexpr const char* kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Appends the XML form of messages to a text. Calls must nest properly:
// openMessage/closeMessage around the fields of a message, openList/closeList
// around the messages of a list field.
class MessageWriter {
public:
    explicit MessageWriter(std::string& text) : text_(text) {}

    void openMessage(int type, int subtype) {
        beginChild();
        text_ += "<Message type=\"" + std::to_string(type) + "\" subtype=\"" + std::to_string(subtype) + "\"";
        open();
    }
    void closeMessage() { close("Message"); }

    void text(const FieldAddress& address, const std::string& value) {
        beginChild();
        text_ += "<Text" + attributes(address);
        if (value.empty()) {
            text_ += "/>\n";
            return;
        }
        text_ += '>';
        appendEscaped(value);
        text_ += "</Text>\n";
    }

    void int64(const FieldAddress& address, int64_t value) {
        beginChild();
        text_ += "<Int" + attributes(address) + ">" + std::to_string(value) + "</Int>\n";
    }

    void openList(const FieldAddress& address) {
        beginChild();
        text_ += "<List" + attributes(address);
        open();
    }
    void closeList() { close("List"); }

private:
    static std::string attributes(const FieldAddress& address) {
        char id[16];
        std::snprintf(id, sizeof id, "0x%x", static_cast<unsigned>(address.id));
        return " index=\"" + std::to_string(address.index) + "\" field=\"" + std::to_string(address.field) +
               "\" id=\"" + id + "\"";
    }

    void indent() { text_.append(2 * static_cast<size_t>(depth_), ' '); }

    // An element is left open ("<List ...") until its first child or its end
    // shows whether it is empty.
    void beginChild() {
        if (pending_) {
            text_ += ">\n";
            pending_ = false;
        }
        indent();
    }
    void open() {
        pending_ = true;
        ++depth_;
    }
    void close(const char* name) {
        --depth_;
        if (pending_) {
            text_ += "/>\n";
            pending_ = false;
            return;
        }
        indent();
        text_ += "</";
        text_ += name;
        text_ += ">\n";
    }

    void appendEscaped(const std::string& value) {
        for (unsigned char c : value) {
            switch (c) {
            case '&': text_ += "&amp;"; break;
            case '<': text_ += "&lt;"; break;
            case '>': text_ += "&gt;"; break;
            default:
                if (c < 0x20 && c != '\t' && c != '\n') {
                    char reference[8];
                    std::snprintf(reference, sizeof reference, "&#%u;", static_cast<unsigned>(c));
                    text_ += reference;
                } else {
                    text_ += static_cast<char>(c);
                }
            }
        }
    }

    std::string& text_;
    int depth_ = 0;
    bool pending_ = false;
};

}  // namespace xmlmsg
