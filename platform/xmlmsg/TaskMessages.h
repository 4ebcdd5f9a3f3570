#pragma once
// The task request and its subtask entries as message classes (fields in
// xmlmsg/TaskFields.h).

#include <utility>

#include "xmlmsg/HNMessageBase.h"
#include "xmlmsg/TaskFields.h"

namespace TMMsg {

class CreateTaskReq : public HNMessageBase {
public:
    CreateTaskReq() : HNMessageBase(xmlmsg::task::kRequestType, xmlmsg::task::kRequestSubtype) {}
};

class SubTaskInfo : public HNMessageBase {
public:
    SubTaskInfo() : HNMessageBase(xmlmsg::task::kSubTaskInfoType, xmlmsg::task::kSubTaskInfoSubtype) {}
    // An element of a subtask list read back from XML.
    explicit SubTaskInfo(HNMessageBase&& message) : HNMessageBase(std::move(message)) {}
};

}  // namespace TMMsg
