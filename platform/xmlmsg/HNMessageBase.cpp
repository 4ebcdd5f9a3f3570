#include "xmlmsg/HNMessageBase.h"

#include <cstdio>

#include "xmlmsg/BrowseFields.h"
#include "xmlmsg/GenericEntity.h"
#include "xmlmsg/JobFields.h"
#include "xmlmsg/QuickRunResp.h"
#include "xmlmsg/TaskFields.h"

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
    {KsEntities::kGenericEntityType, KsEntities::kGenericEntitySubtype, KsEntities::kGenericEntityClass},
    {browse::kRequestType, browse::kRequestSubtype, browse::kRequestClass},
    {browse::kRequestOptionsType, browse::kRequestOptionsSubtype, browse::kRequestOptionsClass},
    {browse::kPathType, browse::kPathSubtype, browse::kPathClass},
    {browse::kResponseType, browse::kResponseSubtype, browse::kResponseClass},
    {browse::kResultType, browse::kResultSubtype, browse::kResultClass},
    {browse::kDataType, browse::kDataSubtype, browse::kDataClass},
    {browse::kResponseListType, browse::kResponseListSubtype, browse::kResponseListClass},
    {browse::kProgressType, browse::kProgressSubtype, browse::kProgressClass},
    {browse::kAdvancedOptionsType, browse::kAdvancedOptionsSubtype, browse::kAdvancedOptionsClass},
    {quickrun::kReplyType, quickrun::kReplySubtype, quickrun::kReplyClass},
    {task::kRequestType, task::kRequestSubtype, task::kRequestClass},
    {task::kTaskInfoType, task::kTaskInfoSubtype, task::kTaskInfoClass},
    {task::kSubTaskInfoType, task::kSubTaskInfoSubtype, task::kSubTaskInfoClass},
    {task::kSubTaskType, task::kSubTaskSubtype, task::kSubTaskClass},
    {task::kOptionsType, task::kOptionsSubtype, task::kOptionsClass},
    {task::kUserAccessType, task::kUserAccessSubtype, task::kUserAccessClass},
};

constexpr const char* kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

void indent(std::string& text, int depth) { text.append(2 * static_cast<size_t>(depth), ' '); }

// The opening of a field element: its name and its address.
void openField(std::string& text, int depth, const char* name, int index, int field, uint32_t id) {
    char identifier[16];
    std::snprintf(identifier, sizeof identifier, "0x%x", static_cast<unsigned>(id));
    indent(text, depth);
    text += std::string("<") + name + " index=\"" + std::to_string(index) + "\" field=\"" + std::to_string(field) +
            "\" id=\"" + identifier + "\"";
}

void appendEscaped(std::string& text, const std::string& value) {
    for (unsigned char c : value) {
        switch (c) {
        case '&': text += "&amp;"; break;
        case '<': text += "&lt;"; break;
        case '>': text += "&gt;"; break;
        default:
            if (c < 0x20 && c != '\t' && c != '\n') {
                char reference[8];
                std::snprintf(reference, sizeof reference, "&#%u;", static_cast<unsigned>(c));
                text += reference;
            } else {
                text += static_cast<char>(c);
            }
        }
    }
}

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
      list(other.list ? other.list->clone() : nullptr),
      object(other.object ? std::make_unique<HNMessageBase>(*other.object) : nullptr) {}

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

bool HNMessageBase::set(int field, uint32_t classId, Field stored) {
    if (classId != tag_) return false;
    fields_.insert_or_assign(field, std::move(stored));
    return true;
}

bool HNMessageBase::setstring(int index, int field, const std::string& value, uint32_t classId, uint32_t fieldId) {
    Field stored(Kind::Text, index, fieldId);
    stored.text = value;
    return set(field, classId, std::move(stored));
}

bool HNMessageBase::setint64(int index, int field, int64_t value, uint32_t classId, uint32_t fieldId) {
    Field stored(Kind::Int64, index, fieldId);
    stored.number = value;
    return set(field, classId, std::move(stored));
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
        found = fields_.emplace(field, Field(Kind::List, index, fieldId)).first;
    }
    Field& list = found->second;
    if (list.kind != Kind::List || list.index != index || list.id != fieldId) return nullptr;
    return &list.list;
}

HNMessageBase* HNMessageBase::getObjectAccessor(bool checkType, bool create, int index, int field, uint32_t classId,
                                               uint32_t fieldId, int type, int subtype) {
    if (classId != tag_) return nullptr;
    auto found = fields_.find(field);
    if (found == fields_.end()) {
        if (!create) return nullptr;
        Field stored(Kind::Object, index, fieldId);
        stored.object = std::make_unique<HNMessageBase>(type, subtype);
        found = fields_.emplace(field, std::move(stored)).first;
    }
    Field& object = found->second;
    if (object.kind != Kind::Object || object.index != index || object.id != fieldId || !object.object)
        return nullptr;
    if (checkType && (object.object->type_ != type || object.object->subtype_ != subtype)) return nullptr;
    return object.object.get();
}

void HNMessageBase::appendXml(std::string& text, int depth) const {
    xmlmsg::indent(text, depth);
    text += "<Message type=\"" + std::to_string(type_) + "\" subtype=\"" + std::to_string(subtype_) + "\"";
    if (fields_.empty()) {
        text += "/>\n";
        return;
    }
    text += ">\n";
    for (const auto& [number, field] : fields_) {
        switch (field.kind) {
        case Kind::Text:
            xmlmsg::openField(text, depth + 1, "Text", field.index, number, field.id);
            if (field.text.empty()) {
                text += "/>\n";
                break;
            }
            text += '>';
            xmlmsg::appendEscaped(text, field.text);
            text += "</Text>\n";
            break;
        case Kind::Int64:
            xmlmsg::openField(text, depth + 1, "Int", field.index, number, field.id);
            text += '>';
            text += std::to_string(field.number);
            text += "</Int>\n";
            break;
        case Kind::List:
            xmlmsg::openField(text, depth + 1, "List", field.index, number, field.id);
            if (!field.list || field.list->size() == 0) {
                text += "/>\n";
                break;
            }
            text += ">\n";
            for (size_t i = 0; i < field.list->size(); ++i) field.list->at(i).appendXml(text, depth + 2);
            xmlmsg::indent(text, depth + 1);
            text += "</List>\n";
            break;
        case Kind::Object:
            xmlmsg::openField(text, depth + 1, "Object", field.index, number, field.id);
            text += ">\n";
            field.object->appendXml(text, depth + 2);
            xmlmsg::indent(text, depth + 1);
            text += "</Object>\n";
            break;
        }
    }
    xmlmsg::indent(text, depth);
    text += "</Message>\n";
}

void HNMessageBase::serialize(std::string& text, bool fragment) const {
    text = fragment ? "" : xmlmsg::kXmlDeclaration;
    appendXml(text, 0);
}

int HNMessageBase::unserialize(const std::string& text) {
    XMLDecoder decoder;
    return decoder.unSerialize(*this, text, nullptr);
}

namespace xmlmsg {

namespace {
std::vector<std::string>& subsystems() {
    static std::vector<std::string> names;
    return names;
}
}  // namespace

void registerSubsystem(const std::string& name) {
    for (const std::string& known : subsystems())
        if (known == name) return;
    subsystems().push_back(name);
}

std::vector<std::string> registeredSubsystems() { return subsystems(); }

}  // namespace xmlmsg
