#pragma once
// The XML message layer: a message is made from two type numbers and holds
// fields addressed by number. Each field has a presence index, a field number
// (unique within its message) and a field identifier; it holds a text, a
// 64-bit integer or a list of messages. Every access names the class
// identifier of the message it expects (getTagID, known from the message's type
// numbers) and the field identifier: an access whose class identifier is not
// the message's changes nothing and reads as an unset field, and a read whose
// field identifier or kind differs from the stored field's reads as unset.
// A field may also hold one sub-message (an object field).
//
// serialize writes the XML form below; XMLDecoder reads it back. Decoding,
// dropping list elements and serialising again writes every kept element
// exactly as it was read.
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <Message type="6" subtype="151">
//     <Int index="1" field="1" id="0x2f71a4">2</Int>
//     <List index="3" field="3" id="0x31dc56">
//       <Message type="6" subtype="150">
//         <Text index="3" field="6" id="0x4dd60f">Running</Text>
//       </Message>
//     </List>
//     <Object index="7" field="7" id="0x86869e">
//       <Message type="100" subtype="4"/>
//     </Object>
//   </Message>
//
// A message lists its fields in ascending field number. Each field element
// carries the field's presence index, its number and its field identifier; a
// message, a text or a list without content is one empty element
// ("<Text .../>"). Two blanks indent each level. Text is escaped so that it
// reads back byte for byte: '&', '<' and '>' as entities, a carriage return
// and the other control characters but tab and line feed as character
// references.

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

class HNMessageBase;

namespace xmlmsg {

// Where a field lives in its message: presence index, field number, field identifier.
struct FieldAddress {
    int index = 0;
    int field = 0;
    uint32_t id = 0;
};

// The messages of one list field. A list read back from XML holds plain
// messages until getlistobject first asks for it as a vector of one message
// class; from then on it holds that class.
class MessageList {
public:
    virtual ~MessageList() = default;
    virtual size_t size() const = 0;
    virtual const HNMessageBase& at(size_t position) const = 0;
    virtual std::unique_ptr<MessageList> clone() const = 0;
    // Moves every element out as a plain message; the list is left empty.
    virtual std::vector<HNMessageBase> release() = 0;
    // The element class (typeid name), compared as text so that it holds
    // across shared libraries.
    virtual const char* elementType() const = 0;
};

template <typename T>
class TypedList final : public MessageList {
public:
    size_t size() const override { return items.size(); }
    const HNMessageBase& at(size_t position) const override { return items[position]; }
    std::unique_ptr<MessageList> clone() const override { return std::make_unique<TypedList<T>>(*this); }
    std::vector<HNMessageBase> release() override;
    const char* elementType() const override { return typeid(T).name(); }

    std::vector<T> items;
};

// The class identifier of a message class; 0 for type numbers the layer does not know.
uint32_t classIdentifier(int type, int subtype);

}  // namespace xmlmsg

class HNMessageBase {
public:
    HNMessageBase(int type, int subtype);
    virtual ~HNMessageBase();
    HNMessageBase(const HNMessageBase& other);
    HNMessageBase(HNMessageBase&& other) noexcept;
    HNMessageBase& operator=(const HNMessageBase& other);
    HNMessageBase& operator=(HNMessageBase&& other) noexcept;

    int getType() const { return type_; }
    int getSubtype() const { return subtype_; }
    // The class identifier of the message.
    uint32_t getTagID() const { return tag_; }

    // Set a field, replacing what the field number held; false when classId is
    // not the message's.
    bool setstring(int index, int field, const std::string& value, uint32_t classId, uint32_t fieldId);
    bool setint64(int index, int field, int64_t value, uint32_t classId, uint32_t fieldId);

    // A text field by number; empty when unset.
    std::string getstring(int field, uint32_t classId, uint32_t fieldId) const;
    // A text field by presence index and number; a reference to an empty text
    // when unset. Valid until the field changes.
    const std::string& getstringByRef(int index, int field, uint32_t classId, uint32_t fieldId) const;
    // An integer field by number; 0 when unset.
    int64_t getint64(int field, uint32_t classId, uint32_t fieldId) const;
    // Whether the field of that presence index is set.
    bool isSet(int index, uint32_t classId, uint32_t fieldId) const;

    // The sub-message of an object field. With create, an unset field is made
    // an empty message of the given type numbers. With checkType, a stored
    // sub-message of other type numbers answers null. Null when the field is
    // unset (and create is false) or holds no sub-message. Valid until the
    // field changes.
    HNMessageBase* getObjectAccessor(bool checkType, bool create, int index, int field, uint32_t classId,
                                     uint32_t fieldId, int type, int subtype);

    // The list field as a vector of one message class T (HNMessageBase or a
    // class built on it that is constructible from HNMessageBase&&). With
    // create, an unset list field is made empty. Null when the field is unset
    // (and create is false), or holds something other than a list.
    template <typename T>
    std::vector<T>* getlistobject(int index, int field, uint32_t classId, uint32_t fieldId, bool create);

    // Replaces text with the message's XML form; fragment leaves out the XML declaration.
    void serialize(std::string& text, bool fragment) const;
    // Reads the message from its XML form (XMLDecoder::unSerialize); 0 on success.
    int unserialize(const std::string& text);

private:
    enum class Kind { Text, Int64, List, Object };
    struct Field {
        Kind kind = Kind::Text;
        int index = 0;
        uint32_t id = 0;
        std::string text;
        int64_t number = 0;
        std::unique_ptr<xmlmsg::MessageList> list;
        std::unique_ptr<HNMessageBase> object;

        Field() = default;
        Field(Kind fieldKind, int fieldIndex, uint32_t fieldId) : kind(fieldKind), index(fieldIndex), id(fieldId) {}
        Field(const Field& other);
        Field(Field&&) noexcept = default;
        Field& operator=(const Field& other);
        Field& operator=(Field&&) noexcept = default;
    };

    bool set(int field, uint32_t classId, Field stored);
    const Field* find(int field, uint32_t classId, uint32_t fieldId, Kind kind) const;
    // The list slot of a list field; with create, an unset field becomes an
    // empty list. Null when there is no such list.
    std::unique_ptr<xmlmsg::MessageList>* listSlot(int index, int field, uint32_t classId, uint32_t fieldId,
                                                   bool create);
    // Appends the message's element, indented to its depth.
    void appendXml(std::string& text, int depth) const;

    int type_ = 0;
    int subtype_ = 0;
    uint32_t tag_ = 0;
    std::map<int, Field> fields_;  // by field number
};

template <typename T>
std::vector<HNMessageBase> xmlmsg::TypedList<T>::release() {
    std::vector<HNMessageBase> plain;
    plain.reserve(items.size());
    for (T& item : items) plain.push_back(std::move(static_cast<HNMessageBase&>(item)));
    items.clear();
    return plain;
}

template <typename T>
std::vector<T>* HNMessageBase::getlistobject(int index, int field, uint32_t classId, uint32_t fieldId,
                                             bool create) {
    static_assert(std::is_base_of_v<HNMessageBase, T>, "list elements are messages");
    std::unique_ptr<xmlmsg::MessageList>* slot = listSlot(index, field, classId, fieldId, create);
    if (!slot) return nullptr;
    if (*slot && std::strcmp((*slot)->elementType(), typeid(T).name()) == 0)
        return &static_cast<xmlmsg::TypedList<T>&>(**slot).items;
    auto typed = std::make_unique<xmlmsg::TypedList<T>>();
    if (*slot)
        for (HNMessageBase& element : (*slot)->release()) typed->items.emplace_back(std::move(element));
    std::vector<T>* items = &typed->items;
    *slot = std::move(typed);
    return items;
}

namespace xmlmsg {
// Records that a subsystem made its message types known; the layer knows
// every type it has from the start, so registering twice changes nothing.
void registerSubsystem(const std::string& name);
// The subsystems registered in this process, in the order of their first registration.
std::vector<std::string> registeredSubsystems();
}  // namespace xmlmsg

// Context of a decoding; the layer needs none, callers pass null.
class KsXMLContextInfo;

// Decodes the XML form into a message. Refused: text that is not well formed,
// any document type declaration (nothing is ever expanded), a root that is not
// a message of the target's type numbers, and anything that is not the form
// that HNMessageBase::serialize writes. A browse request is also read from its
// element form (databrowse_BrowseRequest, xmlmsg/BrowseFields.h).
class XMLDecoder {
public:
    // 0, or one of the codes below; on failure the message is left unchanged.
    int unSerialize(HNMessageBase& message, const std::string& text, KsXMLContextInfo* context);
};

constexpr int kXmlNotWellFormed = 1;
constexpr int kXmlDoctypeRefused = 2;
constexpr int kXmlNotTheMessage = 3;  // another root, or a form the layer does not write
