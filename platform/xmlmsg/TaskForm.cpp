// The element form of a task request, as people write it:
//
//   <TMMsg_CreateTaskReq>
//     <taskInfo>
//       <associations clientName="linux01" appName="File System"/>
//       <subTasks>
//         <subTask subTaskType="3"/>
//         <options>
//           <userAccess userAccessInfo="/home/ann" applyUserAccess="1"/>
//         </options>
//       </subTasks>
//     </taskInfo>
//   </TMMsg_CreateTaskReq>
//
// Every attribute maps to one field (docs/generic-requests.md). Only
// "associations" and "subTasks" may repeat, each adding one element to its
// list in the order written; an element, attribute or value the form does not
// have, or text inside an element, is refused, so that nothing written is
// lost when the request is serialised again.

#include <cstring>
#include <functional>
#include <set>
#include <string>

#include "xmlmsg/ElementForm.h"
#include "xmlmsg/GenericEntity.h"
#include "xmlmsg/TaskFields.h"

namespace xmlmsg {

namespace {

using namespace task;

// One child element an element may have, and how it is read.
struct Child {
    const char* name;
    bool repeats;
    std::function<bool(const pugi::xml_node&)> read;
};

// Reads an element that has no attributes of its own: each child by its
// reader, a child that does not repeat at most once, only blanks between them.
bool readChildren(const pugi::xml_node& element, HNMessageBase& message, const std::vector<Child>& children) {
    if (!readAttributes(element, {}, message)) return false;
    std::set<std::string> seen;
    for (pugi::xml_node node : element.children()) {
        if (node.type() == pugi::node_pcdata && isBlank(node.value())) continue;
        if (node.type() != pugi::node_element) return false;
        const Child* found = nullptr;
        for (const Child& child : children)
            if (std::strcmp(child.name, node.name()) == 0) found = &child;
        if (!found || (!found->repeats && !seen.insert(found->name).second) || !found->read(node)) return false;
    }
    return true;
}

// An element whose attributes are all there is to it.
bool readLeaf(const pugi::xml_node& element, HNMessageBase* message, const std::vector<Attribute>& attributes) {
    return message && hasNoContent(element) && readAttributes(element, attributes, *message);
}

HNMessageBase* objectOf(HNMessageBase& owner, const FieldAddress& at, int type, int subtype) {
    return owner.getObjectAccessor(true, true, at.index, at.field, owner.getTagID(), at.id, type, subtype);
}

HNMessageBase* appendTo(HNMessageBase& owner, const FieldAddress& at, int type, int subtype) {
    std::vector<HNMessageBase>* list =
        owner.getlistobject<HNMessageBase>(at.index, at.field, owner.getTagID(), at.id, true);
    return list ? &list->emplace_back(type, subtype) : nullptr;
}

const std::vector<Attribute>& associationAttributes() {
    static const std::vector<Attribute> attributes = [] {
        std::vector<Attribute> all = entityAttributes();
        all.push_back({"clientId", KsEntities::kEntityClientId, parseInt64});
        all.push_back({"appType", KsEntities::kEntityAppType, parseInt64});
        return all;
    }();
    return attributes;
}

bool readOptions(const pugi::xml_node& element, HNMessageBase* options) {
    return options && readChildren(element, *options,
                                   {{"userAccess", false, [options](const pugi::xml_node& node) {
                                         return readLeaf(
                                             node, objectOf(*options, kUserAccess, kUserAccessType, kUserAccessSubtype),
                                             {{"userAccessInfo", kUserAccessInfo},
                                              {"applyUserAccess", kApplyUserAccess, parseInt64}});
                                     }}});
}

bool readSubTaskEntry(const pugi::xml_node& element, HNMessageBase* entry) {
    return entry && readChildren(element, *entry,
                                 {{"subTask", false,
                                   [entry](const pugi::xml_node& node) {
                                       return readLeaf(node, objectOf(*entry, kSubTask, kSubTaskType, kSubTaskSubtype),
                                                       {{"subTaskType", kSubTaskKind, parseInt64}});
                                   }},
                                  {"options", false, [entry](const pugi::xml_node& node) {
                                       return readOptions(
                                           node, objectOf(*entry, kSubTaskOptions, kOptionsType, kOptionsSubtype));
                                   }}});
}

bool readTaskInfo(const pugi::xml_node& element, HNMessageBase* info) {
    return info && readChildren(element, *info,
                                {{"associations", true,
                                  [info](const pugi::xml_node& node) {
                                      return readLeaf(node,
                                                      appendTo(*info, kAssociations, KsEntities::kGenericEntityType,
                                                               KsEntities::kGenericEntitySubtype),
                                                      associationAttributes());
                                  }},
                                 {"subTasks", true, [info](const pugi::xml_node& node) {
                                      return readSubTaskEntry(
                                          node, appendTo(*info, kSubTasks, kSubTaskInfoType, kSubTaskInfoSubtype));
                                  }}});
}

}  // namespace

bool readTaskForm(const pugi::xml_node& root, HNMessageBase& request) {
    return readChildren(root, request, {{"taskInfo", false, [&request](const pugi::xml_node& node) {
                                             return readTaskInfo(
                                                 node, objectOf(request, kTaskInfo, kTaskInfoType, kTaskInfoSubtype));
                                         }}});
}

}  // namespace xmlmsg
