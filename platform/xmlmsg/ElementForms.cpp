// The element forms the layer reads, and what they share.

#include <cstring>

#include "xmlmsg/BrowseFields.h"
#include "xmlmsg/ElementForm.h"
#include "xmlmsg/GenericEntity.h"
#include "xmlmsg/TaskFields.h"

namespace xmlmsg {

namespace {

constexpr ElementForm kForms[] = {
    {"databrowse_BrowseRequest", browse::kRequestClass, readBrowseForm},
    {"TMMsg_CreateTaskReq", task::kRequestClass, readTaskForm},
};

}  // namespace

const ElementForm* elementFormOf(uint32_t classId) {
    for (const ElementForm& form : kForms)
        if (form.classId == classId) return &form;
    return nullptr;
}

bool readAttributes(const pugi::xml_node& element, const std::vector<Attribute>& known, HNMessageBase& message) {
    for (pugi::xml_attribute attribute : element.attributes()) {
        const Attribute* found = nullptr;
        for (const Attribute& candidate : known)
            if (std::strcmp(candidate.name, attribute.name()) == 0) found = &candidate;
        if (!found) return false;
        const FieldAddress& at = found->address;
        if (!found->number) {
            if (!message.setstring(at.index, at.field, attribute.value(), message.getTagID(), at.id)) return false;
            continue;
        }
        int64_t number = 0;
        if (!found->number(attribute.value(), &number) ||
            !message.setint64(at.index, at.field, number, message.getTagID(), at.id))
            return false;
    }
    return true;
}

bool hasNoContent(const pugi::xml_node& element) {
    for (pugi::xml_node child : element.children())
        if (!(child.type() == pugi::node_pcdata && isBlank(child.value()))) return false;
    return true;
}

const std::vector<Attribute>& entityAttributes() {
    static const std::vector<Attribute> attributes = {
        {"_type_", KsEntities::kEntityType, parseInt64},
        {"clientName", KsEntities::kEntityClientName},
        {"appName", KsEntities::kEntityAppName},
        {"instanceName", KsEntities::kEntityInstanceName},
        {"backupsetName", KsEntities::kEntityBackupSetName},
        {"subclientName", KsEntities::kEntitySubclientName},
    };
    return attributes;
}

}  // namespace xmlmsg
