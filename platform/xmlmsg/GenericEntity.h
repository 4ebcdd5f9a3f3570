#pragma once
// The entity message: one entity of the Hubcell (client, agent, backup set,
// storage policy, copy ...) described by numbered fields.

#include <cstdint>
#include <utility>

#include "xmlmsg/HNMessageBase.h"

namespace KsEntities {

constexpr int kGenericEntityType = 18;
constexpr int kGenericEntitySubtype = 46;
constexpr uint32_t kGenericEntityClass = 0x128c0c7a;

// The fields of an entity that name it in a browse request or a task's
// associations, its client id and its agent type.
constexpr xmlmsg::FieldAddress kEntityType{0, 0, 0xb7bb66};
constexpr xmlmsg::FieldAddress kEntityInstanceName{6, 17, 0x3d9a41};
constexpr xmlmsg::FieldAddress kEntityBackupSetName{9, 21, 0xb3960b};
constexpr xmlmsg::FieldAddress kEntityAppType{14, 38, 0xb7fa8b};
constexpr xmlmsg::FieldAddress kEntityAppName{15, 39, 0xaa704c};
constexpr xmlmsg::FieldAddress kEntityClientId{17, 47, 0x253646};
constexpr xmlmsg::FieldAddress kEntityClientName{18, 48, 0xb304f6};
constexpr xmlmsg::FieldAddress kEntitySubclientName{20, 52, 0x5c2e7d};

class GenericEntity : public HNMessageBase {
public:
    GenericEntity() : HNMessageBase(kGenericEntityType, kGenericEntitySubtype) {}
    explicit GenericEntity(HNMessageBase&& message) : HNMessageBase(std::move(message)) {}
};

}  // namespace KsEntities
