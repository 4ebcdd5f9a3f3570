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
#include "services/Resolution.h"
#include "ycommand/Commands.h"

int yclAddUserToGroup(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                      int argc) {
    CommandFrame frame("adduser", args, mode, out, argvMode, argv, argc);
    std::string userName;
    std::string groupName;
    if (Stop stop = frame.ReadOptions({"Adds a User to a User Group",
                                       {Option::Hubserver(),
                                        {"u", userName, {"user", "User name"}},
                                        {"ug", groupName, {"group", "Group name"}},
                                        Option::TokenFile(),
                                        Option::Token(),
                                        Option::Help()}}))
        return stop.code();

    OutputFormatter& output = frame.out;
    g_evDebug.debugLvl(10, "Command Line Input:Login Name:[%s] Group Name:[%s] HS Name:[%s]", userName.c_str(),
                       groupName.c_str(), frame.session.host.c_str());
    if (Stop stop = frame.ApplySession()) return stop.code();
    if (userName.empty()) return NotSpecified(output, frame.help, "User name").code();
    if (groupName.empty()) return NotSpecified(output, frame.help, "Group name").code();
    if (!FitsField(output, sizeof UserRequest::loginName, userName, "User name")) return kUsageError;

    if (Stop stop = frame.Open()) return stop.code();
    SdkArray<_YOrvantaUserInfo> users;
    const _YOrvantaUserInfo* user = nullptr;
    if (Stop stop = FindUser(output, userName, Match::First, users, user)) return stop.code();
    const _YGetOrvantaUserGroupsParameters everyGroup;
    SdkArray<_YOrvantaUserGroupInfo> groups;
    if (Stop stop = Listed(output, YSDKGetOrvantaUserGroups(&everyGroup, &groups.items, &groups.count), groups))
        return stop.code();
    const int group = FindNamed(groups, groupName, Match::First, Names::ExactFirst);
    if (group < 0) return NameNotFound(output, group, "Group", groupName).code();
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
    if (Stop stop = NameUser(output, *user, userName, request)) return stop.code();
    if (YSDKResult result = YSDKSetOrvantaUser(&request)) return SdkFailed(output, result).code();
    output.SPrintf("Added user[%s] to the group[%s] successfully.\n", userName.c_str(), groupName.c_str());
    g_evDebug.debugLvl(1, "Added user[%s] to the group[%s] successfully.", userName.c_str(), groupName.c_str());
    if (Stop stop = frame.Close()) return stop.code();
    return kSuccess;
}
