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

class GenericEntity : public HNMessageBase {
public:
    GenericEntity() : HNMessageBase(kGenericEntityType, kGenericEntitySubtype) {}
    explicit GenericEntity(HNMessageBase&& message) : HNMessageBase(std::move(message)) {}
};

}  // namespace KsEntities
