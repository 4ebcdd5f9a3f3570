// The element form of a browse request, as people write it:
//
//   <databrowse_BrowseRequest opType="Find">
//     <entity _type_="0" appName="Linux File System" backupsetName="defaultBackupSet" clientName="linux01"/>
//     <paging pageSize="4294967295" skipNode="0"/>
//     <mode mode="2"/>
//     <paths path="/home/*"/>
//     <timeRange fromTime="0" toTime="1331280338"/>
//   </databrowse_BrowseRequest>
//
// Every attribute maps to one field (docs/index-browse.md); an element or
// attribute the form does not have, or a number that does not read as one, is
// refused. Only "paths" may repeat.

#include <cstring>
#include <set>
#include <string>

#include "xmlmsg/BrowseMessages.h"
#include "xmlmsg/ElementForm.h"
#include "xmlmsg/GenericEntity.h"

namespace xmlmsg {

namespace {

using namespace browse;

constexpr const char* kRequestElement = "databrowse_BrowseRequest";

enum class Value { Text, Number, Kind };

struct Attribute {
    const char* name;
    FieldAddress address;
    Value value;
};

// Where the attributes of a child element go: the request itself, its entity,
// its options, or a new path of its list.
enum class Target { Request, Entity, Options, Path };

struct Element {
    const char* name;
    Target target;
    std::vector<Attribute> attributes;
};

const std::vector<Element>& Elements() {
    static const std::vector<Element> elements = {
        {"entity",
         Target::Entity,
         {{"_type_", KsEntities::kEntityType, Value::Number},
          {"clientName", KsEntities::kEntityClientName, Value::Text},
          {"appName", KsEntities::kEntityAppName, Value::Text},
          {"instanceName", KsEntities::kEntityInstanceName, Value::Text},
          {"backupsetName", KsEntities::kEntityBackupSetName, Value::Text},
          {"subclientName", KsEntities::kEntitySubclientName, Value::Text}}},
        {"paging",
         Target::Request,
         {{"pageSize", kRequestPageSize, Value::Number}, {"skipNode", kRequestSkipNode, Value::Number}}},
        {"mode", Target::Request, {{"mode", kRequestMode, Value::Number}}},
        {"paths", Target::Path, {{"path", kPathText, Value::Text}}},
        {"timeRange",
         Target::Request,
         {{"fromTime", kRequestFromTime, Value::Number}, {"toTime", kRequestToTime, Value::Number}}},
        {"options",
         Target::Options,
         {{"recurse", kRecurse, Value::Number}, {"pathsArePatterns", kPathsArePatterns, Value::Number}}},
    };
    return elements;
}

const Attribute kOpType{"opType", kRequestKind, Value::Kind};

bool readKind(const char* text, int64_t* kind) {
    if (std::strcmp(text, "Browse") == 0) *kind = kBrowseKind;
    else if (std::strcmp(text, "Find") == 0) *kind = kFindKind;
    else return false;
    return true;
}

bool setAttribute(HNMessageBase& message, const Attribute& attribute, const char* text) {
    const FieldAddress& at = attribute.address;
    if (attribute.value == Value::Text) return message.setstring(at.index, at.field, text, message.getTagID(), at.id);
    int64_t number = 0;
    if (!(attribute.value == Value::Kind ? readKind(text, &number) : parseInt64(text, &number))) return false;
    return message.setint64(at.index, at.field, number, message.getTagID(), at.id);
}

// Sets every attribute of the element on the message; false for one it does not know.
bool readAttributes(const pugi::xml_node& element, const std::vector<Attribute>& known, HNMessageBase& message) {
    for (pugi::xml_attribute attribute : element.attributes()) {
        const Attribute* found = nullptr;
        for (const Attribute& candidate : known)
            if (std::strcmp(candidate.name, attribute.name()) == 0) found = &candidate;
        if (!found || !setAttribute(message, *found, attribute.value())) return false;
    }
    return true;
}

// Nothing inside an element but blanks (children of the root's children are refused).
bool empty(const pugi::xml_node& element) {
    for (pugi::xml_node child : element.children())
        if (!(child.type() == pugi::node_pcdata && isBlank(child.value()))) return false;
    return true;
}

HNMessageBase* targetOf(HNMessageBase& request, Target target) {
    switch (target) {
    case Target::Request: return &request;
    case Target::Entity:
        return request.getObjectAccessor(true, true, kRequestEntity.index, kRequestEntity.field, kRequestClass,
                                         kRequestEntity.id, KsEntities::kGenericEntityType,
                                         KsEntities::kGenericEntitySubtype);
    case Target::Options:
        return request.getObjectAccessor(true, true, kRequestOptions.index, kRequestOptions.field, kRequestClass,
                                         kRequestOptions.id, kRequestOptionsType, kRequestOptionsSubtype);
    case Target::Path: {
        std::vector<HNMessageBase>* paths = request.getlistobject<HNMessageBase>(
            kRequestPaths.index, kRequestPaths.field, kRequestClass, kRequestPaths.id, true);
        if (!paths) return nullptr;
        paths->emplace_back(kPathType, kPathSubtype);
        return &paths->back();
    }
    }
    return nullptr;
}

}  // namespace

bool hasElementForm(const pugi::xml_node& root, const HNMessageBase& message) {
    return message.getTagID() == kRequestClass && std::strcmp(root.name(), kRequestElement) == 0;
}

bool readElementForm(const pugi::xml_node& root, HNMessageBase& request) {
    if (!readAttributes(root, {kOpType}, request)) return false;
    std::set<std::string> seen;
    for (pugi::xml_node child : root.children()) {
        if (child.type() == pugi::node_pcdata && isBlank(child.value())) continue;
        if (child.type() != pugi::node_element || !empty(child)) return false;
        const Element* element = nullptr;
        for (const Element& candidate : Elements())
            if (std::strcmp(candidate.name, child.name()) == 0) element = &candidate;
        if (!element || (element->target != Target::Path && !seen.insert(element->name).second)) return false;
        HNMessageBase* target = targetOf(request, element->target);
        if (!target || !readAttributes(child, element->attributes, *target)) return false;
    }
    return true;
}

}  // namespace xmlmsg

namespace databrowse {
void RegisterSubsystem() { xmlmsg::registerSubsystem("databrowse"); }
}  // namespace databrowse

namespace EVGui {
void RegisterSubsystem() { xmlmsg::registerSubsystem("EVGui"); }
}  // namespace EVGui

namespace Indexing {
void RegisterSubsystem() { xmlmsg::registerSubsystem("Indexing"); }
}  // namespace Indexing
