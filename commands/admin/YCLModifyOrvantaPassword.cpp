// ymodify orvantapassword: sets a new password for a user account. The
// password is the -p value; without one the caller's session token must be
// confirmed first, then the password is typed twice without echo. Without
// -hs the platform's Hubserve is used. The user is the one of exactly the
// name given, else the last one listed whose name differs only in case;
// several such twins are refused, so that a password is never changed on an
// account nobody named. The user's groups are sent as they are.

#include <string>

#include "commands/admin/UserAccounts.h"
#include "kslib/Console.h"
#include "kslib/YEvDebug.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/Messages.h"
#include "services/RecordFields.h"
#include "services/PasswordDialogue.h"
#include "ycommand/Commands.h"

namespace {

// The password has no dump label: the debug log never shows it.
struct PasswordArgs {
    std::string userName;
    std::string password;

    static const RecordFields<PasswordArgs>& fields();
};

const RecordFields<PasswordArgs>& PasswordArgs::fields() {
    static const RecordFields<PasswordArgs> fields{{
        {.option = "u", .label = "Login Name:[", .field = &PasswordArgs::userName, .help = {"username", "User name"},
         .ending = "]"},
        {.option = "p", .field = &PasswordArgs::password, .help = Optional({"password", "New Password"})},
    }};
    return fields;
}

// The new password: the -p value, else typed twice once the session token is confirmed.
Stop TakePassword(CommandFrame& frame, const std::string& given, const std::string& userName,
                  UserRequest& request) {
    OutputFormatter& out = frame.out;
    if (!given.empty()) return CopyField(out, request.password, given, "Password") ? kGoOn : StopWith(kUsageError);
    _YSDKTokenFileContents token;
    bool valid = false;
    YSDKResult result = getYSDKTokenInfoWrapper(&token, frame.connection.hubserveHost, frame.connection.tokenFile,
                                                frame.connection.token, &valid);
    WipeSecret(token.credential, sizeof token.credential);
    if (result != 0 || !valid) {
        ReportSdkError(out, result);
        return StopWith(kUsageError);
    }
    YKsConsole console(true);
    const std::string prompt = "New Password for user " + userName;
    return ReadPasswordTwice(out, console, "orvantapassword", prompt.c_str(), request.password,
                             sizeof request.password, kPasswordNotRead);
}

int ChangePassword(CommandFrame& frame, PasswordArgs& record) {
    const CommandOptions options =
        RecordOptions(frame, record, "Modifies User Passwords", {"hs", "u", "p", "tf", "tk", "h"});
    if (Stop stop = frame.ReadOptions(options)) return stop.code();

    OutputFormatter& out = frame.out;
    AfterOptions(frame, record);
    if (frame.session.host.empty())
        if (Stop stop = UseConfiguredHubserve(frame)) return stop.code();
    if (Stop stop = frame.ApplySession()) return stop.code();
    if (record.userName.empty()) return NotSpecified(out, frame.help, "User name").code();
    if (!FitsField(out, sizeof UserRequest::loginName, record.userName, "User name") ||
        !FitsField(out, sizeof UserRequest::password, record.password, "Password"))
        return kUsageError;

    if (Stop stop = frame.Open()) return stop.code();
    UserRequest request;
    if (Stop stop = TakePassword(frame, record.password, record.userName, request)) return stop.code();
    SdkArray<_YOrvantaUserInfo> users;
    const _YOrvantaUserInfo* user = nullptr;
    if (Stop stop = FindUser(out, record.userName, Match::Last, users, user)) return stop.code();
    SdkArray<_YOrvantaUserGroupInfo> groups;
    if (Stop stop = FetchUserGroups(out, user->id, groups)) return stop.code();
    for (const _YOrvantaUserGroupInfo& group : groups) request.groupIds.push_back(group.id);
    request.operation = kChangePasswordOperation;
    if (Stop stop = NameUser(out, *user, record.userName, request)) return stop.code();
    if (YSDKResult result = YSDKSetOrvantaUser(&request)) return SdkFailed(out, result).code();
    out.SPrintf("Changed user password successfully.\n");
    g_evDebug.debugLvl(1, "Changed user password successfully.");
    return frame.FinishSession(kSuccess);
}

}  // namespace

int yclModifyOrvantaPassword(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                             int argc) {
    int result = kSuccess;
    PasswordArgs record;
    {
        CommandFrame frame("orvantapassword", args, mode, out, argvMode, argv, argc);
        result = ChangePassword(frame, record);
    }
    // The option text and the option's value hold the password.
    WipeSecret(record.password);
    WipeSecret(args);
    return result;
}
