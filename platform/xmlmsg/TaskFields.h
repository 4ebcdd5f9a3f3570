#pragma once
// The messages of a task creation, by number: the task request holds the task
// information, whose lists hold the subtasks (each a subtask entry with its
// subtask and its options) and the associations (the entities the task works
// on, KsEntities::GenericEntity). A subtask's options hold the user access
// part that limits what a local user's subtask may reach. Message classes in
// xmlmsg/TaskMessages.h; the element form is described in
// docs/generic-requests.md.

#include <cstdint>

#include "xmlmsg/HNMessageBase.h"

namespace xmlmsg::task {

// The task request.
constexpr int kRequestType = 12;
constexpr int kRequestSubtype = 175;
constexpr uint32_t kRequestClass = 0xce5b41d;
constexpr FieldAddress kTaskInfo{2, 2, 0x88c3d3};

// The task information.
constexpr int kTaskInfoType = 12;
constexpr int kTaskInfoSubtype = 40;
constexpr uint32_t kTaskInfoClass = 0xc6327f3;
constexpr FieldAddress kAssociations{3, 3, 0x52b412};  // a list of KsEntities::GenericEntity
constexpr FieldAddress kSubTasks{5, 5, 0x68b52e};  // a list of subtask entries

// One subtask entry of the list.
constexpr int kSubTaskInfoType = 12;
constexpr int kSubTaskInfoSubtype = 41;
constexpr uint32_t kSubTaskInfoClass = 0xc4c4e13;
constexpr FieldAddress kSubTask{1, 1, 0xa047e5};
constexpr FieldAddress kSubTaskOptions{4, 4, 0x86869e};

// The subtask: its type is tested by presence index 3 and read as field 6.
constexpr int kSubTaskType = 12;
constexpr int kSubTaskSubtype = 10;
constexpr uint32_t kSubTaskClass = 0xcd8dfc5;
constexpr FieldAddress kSubTaskKind{3, 6, 0xe7d0bf};

// The options of a subtask.
constexpr int kOptionsType = 12;
constexpr int kOptionsSubtype = 262;
constexpr uint32_t kOptionsClass = 0xcbcae72;
constexpr FieldAddress kUserAccess{2, 2, 0xcaf030};

// The user access part of the options.
constexpr int kUserAccessType = 12;
constexpr int kUserAccessSubtype = 311;
constexpr uint32_t kUserAccessClass = 0xc08d483;
constexpr FieldAddress kUserAccessInfo{33, 33, 0xe2025d};
constexpr FieldAddress kApplyUserAccess{60, 75, 0x56caf};  // 1: the access information applies

}  // namespace xmlmsg::task
