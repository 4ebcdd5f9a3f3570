#pragma once
// The jobs reply of the job controller as message classes: the reply with
// its job list, and one job of that list (fields in xmlmsg/JobFields.h).

#include <utility>

#include "xmlmsg/HNMessageBase.h"
#include "xmlmsg/JobFields.h"

namespace OrvantaUtilities {

class YGetJobsRespMsg : public HNMessageBase {
public:
    YGetJobsRespMsg() : HNMessageBase(xmlmsg::jobs::kReplyType, xmlmsg::jobs::kReplySubtype) {}
};

class YJob : public HNMessageBase {
public:
    YJob() : HNMessageBase(xmlmsg::jobs::kJobType, xmlmsg::jobs::kJobSubtype) {}
    // An element of a job list read back from XML.
    explicit YJob(HNMessageBase&& message) : HNMessageBase(std::move(message)) {}
};

}  // namespace OrvantaUtilities
