#include "xmlmsg/HNMessageBase.h"

#include "xmlmsg/GenericEntity.h"
#include "xmlmsg/JobFields.h"

namespace xmlmsg {

namespace {

struct MessageClass {
    int type;
    int subtype;
    uint32_t id;
};

// The message classes the layer knows.
constexpr MessageClass kClasses[] = {
    {jobs::kReplyType, jobs::kReplySubtype, jobs::kReplyClass},
    {jobs::kJobType, jobs::kJobSubtype, jobs::kJobClass},
    {jobs::kReasonType, jobs::kReasonSubtype, jobs::kReasonClass},
    {18, 46, KsEntities::kGenericEntityClass},
};

}  // namespace

uint32_t classIdentifier(int type, int subtype) {
    for (const MessageClass& known : kClasses)
        if (known.type == type && known.subtype == subtype) return known.id;
    return 0;
}

}  // namespace xmlmsg

HNMessageBase::Field::Field(const Field& other)
    : kind(other.kind),
      index(other.index),
      id(other.id),
      text(other.text),
      number(other.number),
      list(other.list ? other.list->clone() : nullptr) {}

HNMessageBase::Field& HNMessageBase::Field::operator=(const Field& other) {
    if (this != &other) *this = Field(other);
    return *this;
}

HNMessageBase::HNMessageBase(int type, int subtype)
    : type_(type), subtype_(subtype), tag_(xmlmsg::classIdentifier(type, subtype)) {}

HNMessageBase::~HNMessageBase() = default;
HNMessageBase::HNMessageBase(const HNMessageBase& other) = default;
HNMessageBase::HNMessageBase(HNMessageBase&& other) noexcept = default;
HNMessageBase& HNMessageBase::operator=(const HNMessageBase& other) = default;
HNMessageBase& HNMessageBase::operator=(HNMessageBase&& other) noexcept = default;

bool HNMessageBase::setstring(int index, int field, const std::string& value, uint32_t classId, uint32_t fieldId) {
    if (classId != tag_) return false;
    Field stored;
    stored.kind = Kind::Text;
    stored.index = index;
    stored.id = fieldId;
    stored.text = value;
    fields_.insert_or_assign(field, std::move(stored));
    return true;
}

bool HNMessageBase::setint64(int index, int field, int64_t value, uint32_t classId, uint32_t fieldId) {
    if (classId != tag_) return false;
    Field stored;
    stored.kind = Kind::Int64;
    stored.index = index;
    stored.id = fieldId;
    stored.number = value;
    fields_.insert_or_assign(field, std::move(stored));
    return true;
}

const HNMessageBase::Field* HNMessageBase::find(int field, uint32_t classId, uint32_t fieldId, Kind kind) const {
    if (classId != tag_) return nullptr;
    auto found = fields_.find(field);
    if (found == fields_.end() || found->second.kind != kind || found->second.id != fieldId) return nullptr;
    return &found->second;
}

std::string HNMessageBase::getstring(int field, uint32_t classId, uint32_t fieldId) const {
    const Field* found = find(field, classId, fieldId, Kind::Text);
    return found ? found->text : std::string();
}

const std::string& HNMessageBase::getstringByRef(int index, int field, uint32_t classId, uint32_t fieldId) const {
    static const std::string kUnset;
    const Field* found = find(field, classId, fieldId, Kind::Text);
    return found && found->index == index ? found->text : kUnset;
}

int64_t HNMessageBase::getint64(int field, uint32_t classId, uint32_t fieldId) const {
    const Field* found = find(field, classId, fieldId, Kind::Int64);
    return found ? found->number : 0;
}

bool HNMessageBase::isSet(int index, uint32_t classId, uint32_t fieldId) const {
    if (classId != tag_) return false;
    for (const auto& [number, field] : fields_)
        if (field.index == index && field.id == fieldId) return true;
    return false;
}

std::unique_ptr<xmlmsg::MessageList>* HNMessageBase::listSlot(int index, int field, uint32_t classId,
                                                              uint32_t fieldId, bool create) {
    if (classId != tag_) return nullptr;
    auto found = fields_.find(field);
    if (found == fields_.end()) {
        if (!create) return nullptr;
        Field stored;
        stored.kind = Kind::List;
        stored.index = index;
        stored.id = fieldId;
        found = fields_.emplace(field, std::move(stored)).first;
    }
    Field& list = found->second;
    if (list.kind != Kind::List || list.index != index || list.id != fieldId) return nullptr;
    return &list.list;
}

void HNMessageBase::write(xmlmsg::MessageWriter& writer) const {
    writer.openMessage(type_, subtype_);
    for (const auto& [number, field] : fields_) {
        const xmlmsg::FieldAddress address{field.index, number, field.id};
        switch (field.kind) {
        case Kind::Text: writer.text(address, field.text); break;
        case Kind::Int64: writer.int64(address, field.number); break;
        case Kind::List:
            writer.openList(address);
            if (field.list)
                for (size_t i = 0; i < field.list->size(); ++i) field.list->at(i).write(writer);
            writer.closeList();
            break;
        }
    }
    writer.closeMessage();
}

void HNMessageBase::serialize(std::string& text, bool fragment) const {
    text = fragment ? "" : xmlmsg::kXmlDeclaration;
    xmlmsg::MessageWriter writer(text);
    write(writer);
}

int HNMessageBase::unserialize(const std::string& text) {
    XMLDecoder decoder;
    return decoder.unSerialize(*this, text, nullptr);
}
