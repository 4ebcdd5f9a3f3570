// yoperation adduser: adds an existing user to an existing user group. The
// user's groups are sent whole, the new group last. The user and the group
// are those of exactly the names given, else the one whose name differs only
// in case: several such twins are refused, so that nobody joins a group, and
// no group gains a user, that was not named.

#include <string>

#include "commands/admin/UserAccounts.h"
#include "kslib/YEvDebug.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/Messages.h"
#include "services/RecordFields.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

namespace {

struct AddUserArgs {
    std::string userName;
    std::string groupName;
    std::string hubserve;

    static const RecordFields<AddUserArgs>& fields();
};

const RecordFields<AddUserArgs>& AddUserArgs::fields() {
    static const RecordFields<AddUserArgs> fields{{
        {.option = "u", .label = "Login Name:[", .field = &AddUserArgs::userName, .help = {"user", "User name"},
         .ending = "] "},
        {.option = "ug", .label = "Group Name:[", .field = &AddUserArgs::groupName, .help = {"group", "Group name"},
         .ending = "] "},
        {.option = "hs", .label = "HS Name:[", .field = &AddUserArgs::hubserve, .kind = FieldKind::Hubserve,
         .ending = "]"},
    }};
    return fields;
}

}  // namespace

int yclAddUserToGroup(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                      int argc) {
    CommandFrame frame("adduser", args, mode, out, argvMode, argv, argc);
    AddUserArgs record;
    const CommandOptions options =
        RecordOptions(frame, record, "Adds a User to a User Group", {"hs", "u", "ug", "tf", "tk", "h"});
    if (Stop stop = frame.ReadOptions(options)) return stop.code();

    OutputFormatter& output = frame.out;
    if (Stop stop = ApplySession(frame, record)) return stop.code();
    if (record.userName.empty()) return NotSpecified(output, frame.help, "User name").code();
    if (record.groupName.empty()) return NotSpecified(output, frame.help, "Group name").code();
    if (!FitsField(output, sizeof UserRequest::loginName, record.userName, "User name")) return kUsageError;

    if (Stop stop = frame.Open()) return stop.code();
    SdkArray<_YOrvantaUserInfo> users;
    const _YOrvantaUserInfo* user = nullptr;
    if (Stop stop = FindUser(output, record.userName, Match::First, users, user)) return stop.code();
    const _YGetOrvantaUserGroupsParameters everyGroup;
    SdkArray<_YOrvantaUserGroupInfo> groups;
    if (Stop stop = Listed(output, YSDKGetOrvantaUserGroups(&everyGroup, &groups.items, &groups.count), groups))
        return stop.code();
    const int group = FindNamed(groups, record.groupName, Match::First, Names::ExactFirst);
    if (group < 0) return NameNotFound(output, group, "Group", record.groupName).code();
    const int groupId = groups.items[group].id;

    SdkArray<_YOrvantaUserGroupInfo> userGroups;
    if (Stop stop = FetchUserGroups(output, user->id, userGroups)) return stop.code();
    UserRequest request;
    for (const _YOrvantaUserGroupInfo& member : userGroups) {
        if (member.id == groupId) {
            output.DisplayError(kErrInvalidArgument, "User is already part of the group");
            return kFailure;
        }
        request.groupIds.push_back(member.id);
    }
    request.groupIds.push_back(groupId);
    request.operation = kChangeGroupsOperation;
    if (Stop stop = NameUser(output, *user, record.userName, request)) return stop.code();
    if (YSDKResult result = YSDKSetOrvantaUser(&request)) return SdkFailed(output, result).code();
    output.SPrintf("Added user[%s] to the group[%s] successfully.\n", record.userName.c_str(),
                   record.groupName.c_str());
    g_evDebug.debugLvl(1, "Added user[%s] to the group[%s] successfully.", record.userName.c_str(),
                       record.groupName.c_str());
    return frame.FinishSession(kSuccess);
}
