// The task messages of the message layer: the element form of a task request
// and what it refuses, and which message a request text is (IsSpecialHandlingXML).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xmlmsg/BrowseFields.h"
#include "xmlmsg/GenericEntity.h"
#include "xmlmsg/MessageType.h"
#include "xmlmsg/TaskMessages.h"

namespace task_message_test {

using namespace xmlmsg::task;

const std::string kTaskForm =
    "<TMMsg_CreateTaskReq>\n"
    "  <taskInfo>\n"
    "    <associations clientName=\"linux01\" appName=\"File System\"/>\n"
    "    <associations clientId=\"7\" appType=\"29\" _type_=\"0\"/>\n"
    "    <subTasks><subTask subTaskType=\"3\"/></subTasks>\n"
    "    <subTasks>\n"
    "      <subTask subTaskType=\"4294967299\"/>\n"
    "      <options><userAccess userAccessInfo=\"/home/ann\" applyUserAccess=\"1\"/></options>\n"
    "    </subTasks>\n"
    "  </taskInfo>\n"
    "</TMMsg_CreateTaskReq>";

HNMessageBase* TaskInfoOf(HNMessageBase& request) {
    return request.getObjectAccessor(true, false, kTaskInfo.index, kTaskInfo.field, kRequestClass, kTaskInfo.id,
                                     kTaskInfoType, kTaskInfoSubtype);
}

TEST(TaskMessageTest, TheElementFormMapsToTheTaskFields) {
    TMMsg::CreateTaskReq request;
    ASSERT_EQ(request.unserialize(kTaskForm), 0);
    HNMessageBase* info = TaskInfoOf(request);
    ASSERT_NE(info, nullptr);

    auto* associations = info->getlistobject<KsEntities::GenericEntity>(kAssociations.index, kAssociations.field,
                                                                        kTaskInfoClass, kAssociations.id, false);
    ASSERT_NE(associations, nullptr);
    ASSERT_EQ(associations->size(), 2u);
    const uint32_t entity = KsEntities::kGenericEntityClass;
    EXPECT_EQ(
        (*associations)[0].getstring(KsEntities::kEntityClientName.field, entity, KsEntities::kEntityClientName.id),
        "linux01");
    EXPECT_EQ((*associations)[0].getstring(KsEntities::kEntityAppName.field, entity, KsEntities::kEntityAppName.id),
              "File System");
    EXPECT_EQ((*associations)[1].getint64(KsEntities::kEntityClientId.field, entity, KsEntities::kEntityClientId.id),
              7);
    EXPECT_EQ((*associations)[1].getint64(KsEntities::kEntityAppType.field, entity, KsEntities::kEntityAppType.id), 29);
    EXPECT_TRUE((*associations)[1].isSet(KsEntities::kEntityAppType.index, entity, KsEntities::kEntityAppType.id));

    auto* subTasks =
        info->getlistobject<TMMsg::SubTaskInfo>(kSubTasks.index, kSubTasks.field, kTaskInfoClass, kSubTasks.id, false);
    ASSERT_NE(subTasks, nullptr);
    ASSERT_EQ(subTasks->size(), 2u);
    const int64_t types[] = {3, 4294967299LL};
    for (size_t i = 0; i < 2; ++i) {
        HNMessageBase* subTask = (*subTasks)[i].getObjectAccessor(
            true, false, kSubTask.index, kSubTask.field, kSubTaskInfoClass, kSubTask.id, kSubTaskType, kSubTaskSubtype);
        ASSERT_NE(subTask, nullptr);
        EXPECT_TRUE(subTask->isSet(kSubTaskKind.index, kSubTaskClass, kSubTaskKind.id)) << "presence index 3";
        EXPECT_EQ(subTask->getint64(kSubTaskKind.field, kSubTaskClass, kSubTaskKind.id), types[i]) << "field 6";
    }
    HNMessageBase* options =
        (*subTasks)[1].getObjectAccessor(true, false, kSubTaskOptions.index, kSubTaskOptions.field, kSubTaskInfoClass,
                                         kSubTaskOptions.id, kOptionsType, kOptionsSubtype);
    ASSERT_NE(options, nullptr);
    HNMessageBase* access = options->getObjectAccessor(true, false, kUserAccess.index, kUserAccess.field, kOptionsClass,
                                                       kUserAccess.id, kUserAccessType, kUserAccessSubtype);
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->getstring(kUserAccessInfo.field, kUserAccessClass, kUserAccessInfo.id), "/home/ann");
    EXPECT_EQ(access->getint64(kApplyUserAccess.field, kUserAccessClass, kApplyUserAccess.id), 1);
    EXPECT_EQ((*subTasks)[0].getObjectAccessor(true, false, kSubTaskOptions.index, kSubTaskOptions.field,
                                               kSubTaskInfoClass, kSubTaskOptions.id, kOptionsType, kOptionsSubtype),
              nullptr)
        << "no options written, none made";

    // The generic form written from it reads back to the same form.
    std::string generic;
    request.serialize(generic, false);
    EXPECT_NE(generic.find("<Message type=\"12\" subtype=\"175\">"), std::string::npos) << generic;
    TMMsg::CreateTaskReq again;
    ASSERT_EQ(again.unserialize(generic), 0);
    std::string second;
    again.serialize(second, false);
    EXPECT_EQ(second, generic);
}

TEST(TaskMessageTest, TheElementFormRefusesWhatItDoesNotHave) {
    const auto task = [](const std::string& inside) {
        return "<TMMsg_CreateTaskReq><taskInfo>" + inside + "</taskInfo></TMMsg_CreateTaskReq>";
    };
    struct Case {
        const char* what;
        std::string text;
        int code;
    };
    const Case cases[] = {
        {"an attribute on the root", "<TMMsg_CreateTaskReq id=\"1\"/>", kXmlNotTheMessage},
        {"an attribute on taskInfo", "<TMMsg_CreateTaskReq><taskInfo x=\"1\"/></TMMsg_CreateTaskReq>",
         kXmlNotTheMessage},
        {"two taskInfo", "<TMMsg_CreateTaskReq><taskInfo/><taskInfo/></TMMsg_CreateTaskReq>", kXmlNotTheMessage},
        {"an unknown element", task("<subtasks/>"), kXmlNotTheMessage},
        {"an unknown association attribute", task("<associations client=\"x\"/>"), kXmlNotTheMessage},
        {"an association with content", task("<associations clientName=\"x\">y</associations>"), kXmlNotTheMessage},
        {"a client id that is no number", task("<associations clientId=\"7x\"/>"), kXmlNotTheMessage},
        {"two subTask in an entry", task("<subTasks><subTask/><subTask/></subTasks>"), kXmlNotTheMessage},
        {"a subtask type that is no number", task("<subTasks><subTask subTaskType=\" 3\"/></subTasks>"),
         kXmlNotTheMessage},
        {"an unknown option", task("<subTasks><options><userAccess/><other/></options></subTasks>"), kXmlNotTheMessage},
        {"an unknown access attribute", task("<subTasks><options><userAccess info=\"/\"/></options></subTasks>"),
         kXmlNotTheMessage},
        {"text inside taskInfo", task("x"), kXmlNotTheMessage},
        {"a prefixed root", "<t:TMMsg_CreateTaskReq xmlns:t=\"urn:t\"/>", kXmlNotTheMessage},
        {"another root", "<TMMsg_CreateTaskRequest/>", kXmlNotTheMessage},
        {"a document type", "<!DOCTYPE d><TMMsg_CreateTaskReq/>", kXmlDoctypeRefused},
        {"not well formed", "<TMMsg_CreateTaskReq>", kXmlNotWellFormed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMMsg::CreateTaskReq request;
        EXPECT_EQ(request.unserialize(c.text), c.code);
        std::string text;
        request.serialize(text, true);
        EXPECT_EQ(text, "<Message type=\"12\" subtype=\"175\"/>\n") << "left as it was";
    }
    TMMsg::CreateTaskReq empty;
    EXPECT_EQ(empty.unserialize("<TMMsg_CreateTaskReq> <taskInfo/> </TMMsg_CreateTaskReq>"), 0) << "blanks between";
}

TEST(TaskMessageTest, TheMessageOfATextIsReadFromEitherForm) {
    const std::string browse = "databrowse_BrowseRequest";
    const std::string taskName = "TMMsg_CreateTaskReq";
    struct Case {
        const char* what;
        std::string text;
        int code;
        bool task;  // a task request
        bool browse;  // a browse request
    };
    const Case cases[] = {
        {"the task's element form", kTaskForm, 0, true, false},
        {"the task's generic form", "<Message type=\"12\" subtype=\"175\"/>", 0, true, false},
        {"the task's name with a prefix", "<tm:TMMsg_CreateTaskReq xmlns:tm=\"urn:x\"/>", 0, true, false},
        {"the task's name in another case", "<TMMSG_CreateTaskReq/>", 0, false, false},
        {"the task's name as a prefix", "<TMMsg_CreateTaskReqs/>", 0, false, false},
        {"the task's name inside a value", "<App_Request name=\"TMMsg_CreateTaskReq\"/>", 0, false, false},
        {"the task's name in a child", "<App_Request><TMMsg_CreateTaskReq/></App_Request>", 0, false, false},
        {"other type numbers", "<Message type=\"12\" subtype=\"176\"/>", 0, false, false},
        {"type numbers that are no numbers", "<Message type=\"12x\" subtype=\"175\"/>", 0, false, false},
        {"the browse's element form", "<databrowse_BrowseRequest opType=\"Find\"/>", 0, false, true},
        {"the browse's generic form", "<Message type=\"100\" subtype=\"92\"/>", 0, false, true},
        {"a declaration and comments first", "<?xml version=\"1.0\"?>\n<!-- c -->\n<TMMsg_CreateTaskReq/>", 0, true,
         false},
        {"not well formed", "<TMMsg_CreateTaskReq>", kXmlNotWellFormed, false, false},
        {"a document type", "<!DOCTYPE d><TMMsg_CreateTaskReq/>", kXmlDoctypeRefused, false, false},
        {"text before the root, which the layer reads past", "x<TMMsg_CreateTaskReq/>", 0, true, false},
        {"two roots", "<TMMsg_CreateTaskReq/><TMMsg_CreateTaskReq/>", kXmlNotTheMessage, false, false},
        {"nothing", "", kXmlNotWellFormed, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool isTask = true;
        EXPECT_EQ(IsSpecialHandlingXML(c.text, taskName, kRequestClass, &isTask), c.code);
        EXPECT_EQ(isTask, c.task);
        bool isBrowse = true;
        EXPECT_EQ(IsSpecialHandlingXML(c.text, browse, xmlmsg::browse::kRequestClass, &isBrowse), c.code);
        EXPECT_EQ(isBrowse, c.browse);
    }
}

}  // namespace task_message_test
