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
        {"entity", Target::Entity, entityAttributes()},
        {"paging",
         Target::Request,
         {{"pageSize", kRequestPageSize, parseInt64}, {"skipNode", kRequestSkipNode, parseInt64}}},
        {"mode", Target::Request, {{"mode", kRequestMode, parseInt64}}},
        {"paths", Target::Path, {{"path", kPathText}}},
        {"timeRange",
         Target::Request,
         {{"fromTime", kRequestFromTime, parseInt64}, {"toTime", kRequestToTime, parseInt64}}},
        {"options",
         Target::Options,
         {{"recurse", kRecurse, parseInt64}, {"pathsArePatterns", kPathsArePatterns, parseInt64}}},
    };
    return elements;
}

bool readKind(const char* text, int64_t* kind) {
    if (std::strcmp(text, "Browse") == 0) *kind = kBrowseKind;
    else if (std::strcmp(text, "Find") == 0) *kind = kFindKind;
    else return false;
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

bool readBrowseForm(const pugi::xml_node& root, HNMessageBase& request) {
    if (!readAttributes(root, {{"opType", kRequestKind, readKind}}, request)) return false;
    std::set<std::string> seen;
    for (pugi::xml_node child : root.children()) {
        if (child.type() == pugi::node_pcdata && isBlank(child.value())) continue;
        if (child.type() != pugi::node_element || !hasNoContent(child)) return false;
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
