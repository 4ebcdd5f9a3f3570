#include "commands/admin/UserAccounts.h"

Stop FindUser(OutputFormatter& out, const std::string& name, Match match, SdkArray<_YOrvantaUserInfo>& users,
              const _YOrvantaUserInfo*& user) {
    if (Stop stop = Listed(out, YSDKGetOrvantaUsers(&users.items, &users.count), users)) return stop;
    const int index = FindNamed(users, name, match, Names::ExactFirst);
    if (index < 0) return NameNotFound(out, index, "User", name);
    user = &users.items[index];
    return kGoOn;
}

#ifdef YCMD_TEST_SEAMS
namespace {

std::function<void()>& UserGroupsReadObserver() {
    static std::function<void()> observer;
    return observer;
}

}  // namespace

void SetUserGroupsReadObserver(std::function<void()> observer) { UserGroupsReadObserver() = std::move(observer); }
#endif

Stop FetchUserGroups(OutputFormatter& out, int userId, SdkArray<_YOrvantaUserGroupInfo>& groups) {
    _YGetOrvantaUserGroupsParameters request;
    request.userId = userId;
    if (Stop stop = Listed(out, YSDKGetOrvantaUserGroups(&request, &groups.items, &groups.count), groups)) return stop;
    if (!groups.items) return ListWithoutEntries(out);
#ifdef YCMD_TEST_SEAMS
    if (UserGroupsReadObserver()) UserGroupsReadObserver()();
#endif
    return kGoOn;
}

Stop NameUser(OutputFormatter& out, const _YOrvantaUserInfo& user, const std::string& loginName,
              _YSetOrvantaUserParameters& request) {
    request.userId = user.id;
    if (!CopyField(out, request.loginName, loginName, "User name") ||
        !CopyField(out, request.fullName, FieldText(user.fullName), "Full name"))
        return StopWith(kUsageError);
    return kGoOn;
}
