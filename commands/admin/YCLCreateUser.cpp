// ycreate user: creates a user account of the Hubcell with its login name and
// password, and as given its full name, description lines, e-mail address,
// login state, password aging period and the user groups it joins. A password
// that is not given is typed twice without echo.
//
// An argument file holds the password in the argument files' scrambled form
// under "passwordstrong"; older files hold it in clear under "password",
// which is still read, with a warning in the debug log. A password key
// without a value gives an empty password, as -p without a value does.
//
// A login name taken in any letter case, in any alphabet, is refused. A login
// name, full name or description line holding a line end or another control
// character is refused before anything is sent. Each group is the group of
// exactly the name given, else the one group whose name differs only in case:
// several such twins are refused, so that a new user never joins a group
// nobody named.
//
// The login state is Y or yes, N or no, in any case (none given: enabled);
// any other word is refused before anything is sent, so that a mistyped word
// never makes a login its user did not ask for. A description line holds at
// most 1023 characters and the whole description 4095, its line ends
// included. The aging period, from -pa or from the argument file, is a whole
// number of days from 1 to 2147483647: a larger number is refused with the
// text 0 gets, never cut down to a period nobody gave.

#include <strings.h>

#include <cstdint>
#include <list>
#include <string>

#include "commands/admin/UserAccounts.h"
#include "kslib/Console.h"
#include "kslib/PlainText.h"
#include "kslib/YEvDebug.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/Messages.h"
#include "services/PasswordDialogue.h"
#include "services/RecordFields.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

namespace {

constexpr size_t kLongestLoginName = 100;
constexpr size_t kLongestPassword = 32;
constexpr int kLoginDisabled = 2;
// The description's sizes with a terminator, as FitsField takes them.
constexpr size_t kDescriptionLineBytes = 1024;
constexpr size_t kDescriptionBytes = 4096;

struct _YCLCreateUserArgs {
    std::string server;
    std::string loginName;
    std::string password;
    std::string fullName;
    std::list<std::string> description;
    std::string email;
    std::string loginEnable;
    int64_t passwordAging = 0;
    std::list<std::string> groupNames;
    std::string inputFile;
    // -p was given, or an argument file's password key without a value: no prompt, whatever the password.
    bool passwordGiven = false;
    // The argument file gave the aging period.
    bool agingInFile = false;

    _YCLCreateUserArgs() = default;
    _YCLCreateUserArgs(const _YCLCreateUserArgs&) = delete;
    _YCLCreateUserArgs& operator=(const _YCLCreateUserArgs&) = delete;
    ~_YCLCreateUserArgs() { WipeSecret(password); }

    static const RecordFields<_YCLCreateUserArgs>& fields();
    std::string c_str() const { return DumpFields(*this); }
};

// -p counts as given before its value is read: without a value the password is empty.
Stop TakePassword(CommandFrame& frame, _YCLCreateUserArgs& args) {
    args.passwordGiven = true;
    frame.parser->getArgument(args.password, false);
    return kGoOn;
}

// One group name per -ug, commas included.
Stop TakeGroup(CommandFrame& frame, _YCLCreateUserArgs& args) {
    std::string name;
    frame.parser->getArgument(name, false);
    if (!name.empty()) args.groupNames.push_back(name);
    return kGoOn;
}

// The password in clear, as older argument files hold it; the log says so without the value.
int ReadPlainPassword(InputFileParser& file, const char* key, _YCLCreateUserArgs& args, std::string&) {
    if (file.GetValue(key, args.password) == 0)
        g_evDebug.debugLvl(0, "The argument file [%s] holds the password in clear under [%s]: keep it scrambled "
                              "under [passwordstrong] instead",
                           args.inputFile.c_str(), key);
    return 0;
}

// A password key without a value stands for an empty password given; an
// aging period the file gives is checked as -pa is.
int NoteGivenValues(InputFileParser& file, _YCLCreateUserArgs& args, std::string&) {
    if (args.password.empty() && (file.IsOptionSupplied("password") || file.IsOptionSupplied("passwordstrong")))
        args.passwordGiven = true;
    int aging = 0;
    if (file.GetValue("passwordAging", aging) == 0) args.agingInFile = true;
    return 0;
}

using Args = _YCLCreateUserArgs;
const RecordFields<Args>& _YCLCreateUserArgs::fields() {
    static const RecordFields<Args> fields{
        .rows =
            {
                {.option = "hs", .key = "server", .label = "\nHubserv Name: [", .field = &Args::server,
                 .kind = FieldKind::Hubserve},
                {.option = "u", .key = "user", .label = "Login Name: [", .field = &Args::loginName,
                 .help = {"username", "User name"}},
                {.option = "p", .key = "password", .field = &Args::password,
                 .help = Optional({"password", "Password (in plain text)"}), .take = TakePassword,
                 .read = ReadPlainPassword,
                 .about =
                     "the password in clear, as older files hold it; keep it scrambled under passwordstrong instead"},
                {.key = "passwordstrong", .field = &Args::password, .kind = FieldKind::Password,
                 .about = "the password; read after \"password\""},
                {.option = "fn", .key = "fullname", .label = "Full Name: [", .field = &Args::fullName,
                 .help = Optional({"fullname", "Full Name"})},
                {.option = "desc", .key = "description", .label = "Description: [", .field = &Args::description,
                 .help = Optional({"description", "Description"}), .dump = FieldDump::Lines},
                {.option = "e", .key = "email", .label = "Email Id: [", .field = &Args::email,
                 .help = Optional({"email", "Email ID"})},
                {.option = "en", .key = "loginenable", .label = "LoginEnable: [", .field = &Args::loginEnable,
                 .help = Optional({"loginEnabled", "Login Enable(Y|N)"})},
                {.key = "passwordAging", .label = "Password Aging Rule(Number of days): [",
                 .field = &Args::passwordAging,
                 .about = "the password aging period in days, 1 or more, which -pa replaces"},
                {.option = "ug", .key = "groupname", .label = "User Group Name: [", .field = &Args::groupNames,
                 .help = Optional({"usergroups", "User Groups"}), .take = TakeGroup},
                {.option = "af", .label = "Input File: [", .field = &Args::inputFile, .kind = FieldKind::ArgumentFile,
                 .ending = "]"},
            },
        .after = NoteGivenValues,
        .passwords = Passwords::Strict,
    };
    return fields;
}

const bool kListed = ListArgumentFile<Args::fields>("ycreate user");

// The password typed twice when none was given.
Stop AskPassword(OutputFormatter& out, Args& args) {
    if (!args.password.empty() || args.passwordGiven) return kGoOn;
    YKsConsole console(true);
    char typed[YKsConsole::kPasswordBuffer] = {};
    if (Stop stop = ReadPasswordTwice(out, console, "user", nullptr, typed, sizeof typed,
                                      "%s: Error: Failed to read password"))
        return stop;
    args.password = typed;
    WipeSecret(typed, sizeof typed);
    return kGoOn;
}

// The login state the text asks for: Y or yes, N or no, in any case; no text enables.
bool ReadLoginEnable(OutputFormatter& out, const std::string& text, int& state) {
    for (const char* word : {"", "y", "yes"})
        if (strcasecmp(text.c_str(), word) == 0) return true;
    if (strcasecmp(text.c_str(), "n") == 0 || strcasecmp(text.c_str(), "no") == 0) {
        state = kLoginDisabled;
        return true;
    }
    out.DisplayError(kErrInvalidArgument, "Invalid Login Enable value [%S]. Please enter Y or N.", text.c_str());
    return false;
}

// Whether the text holds no line end and no other control character.
bool PlainText(OutputFormatter& out, const std::string& text, const char* what) {
    if (!kslib::holdsControlCharacter(text)) return true;
    out.DisplayError(kErrInvalidArgument, "%s cannot hold a line end or another control character", what);
    return false;
}

bool PlainTexts(OutputFormatter& out, const Args& args) {
    if (!FitsNewName(out, kLongestLoginName + 1, args.loginName, "User name") ||
        !PlainText(out, args.fullName, "Full name"))
        return false;
    for (const std::string& line : args.description)
        if (!PlainText(out, line, "Description")) return false;
    return true;
}

// Each description line, and the lines with their line ends, within their sizes.
bool DescriptionFits(OutputFormatter& out, const std::list<std::string>& lines) {
    std::string whole;
    for (const std::string& line : lines) {
        if (!FitsField(out, kDescriptionLineBytes, line, "Description line")) return false;
        if (&line != &lines.front()) whole += '\n';
        whole += line;
    }
    return FitsField(out, kDescriptionBytes, whole, "Description");
}

bool ValidatePasswordString(const std::string& password, std::string& error) {
    if (password.size() <= kLongestPassword) return true;
    error = "Password cannot be more than 32 characters.";
    return false;
}

// The groups' ids, in the order named; a name given twice joins twice.
Stop FindGroups(OutputFormatter& out, const std::list<std::string>& names, std::vector<int>& ids) {
    const _YGetOrvantaUserGroupsParameters everyGroup;
    SdkArray<_YOrvantaUserGroupInfo> groups;
    if (Stop stop = Listed(out, YSDKGetOrvantaUserGroups(&everyGroup, &groups.items, &groups.count), groups))
        return stop;
    for (const std::string& name : names) {
        const int index = FindNamed(groups, name, Match::First, Names::ExactFirst);
        if (index == kAmbiguousName) return AmbiguousName(out, "User Group", name);
        if (index < 0) {
            out.DisplayError(kErrInvalidArgument, "Invalid User Group Name %S", name.c_str());
            return StopWith(kFailure);
        }
        ids.push_back(groups.items[index].id);
    }
    return kGoOn;
}

int CreateUser(CommandFrame& frame, Args& args) {
    bool agingGiven = false;
    int64_t aging = 0;
    const CommandOptions options = RecordOptions(
        frame, args, "Creates a new User account",
        {"hs", "u", "p", "fn", "desc", "e", "en", "pa", "ug", "tf", "tk", "af", "h"},
        {{"pa",
          [&] {
              agingGiven = true;
              frame.parser->getArgument(aging);
              return kGoOn;
          },
          Optional({"agepassword", "Password Aging (Number of days)"})}});
    if (Stop stop = frame.ReadOptions(options)) return stop.code();
    OutputFormatter& out = frame.out;
    if (Stop stop = ApplySession(frame, args)) return stop.code();
    if (args.loginName.empty()) return NotSpecified(out, frame.help, "User name").code();
    if (args.loginName.size() > kLongestLoginName) {
        out.DisplayError(kErrTooLong, "User name cannot be more than %d characters",
                         static_cast<int>(kLongestLoginName));
        return kUsageError;
    }
    UserRequest request;
    if (!PlainTexts(out, args) || !ReadLoginEnable(out, args.loginEnable, request.loginEnabled) ||
        !DescriptionFits(out, args.description))
        return kUsageError;
    if (Stop stop = AskPassword(out, args)) return stop.code();
    std::string error;
    if (!ValidatePasswordString(args.password, error)) {
        out.DisplayError(kErrInvalidArgument, "%s", error.c_str());
        return kUsageError;
    }
    // -pa replaces the file's period; either is held to the same range.
    if (agingGiven) args.passwordAging = aging;
    if ((agingGiven || args.agingInFile) && (args.passwordAging < 1 || args.passwordAging > INT32_MAX)) {
        YSDKResult invalid = kSdkInvalidValue;
        const char* text = YSDKGetErrorString(&invalid);
        out.DisplayError(kErrInvalidArgument, "%s Password Aging. Please enter a value greater than 0.",
                         text ? text : "");
        return kUsageError;
    }
    if (!CopyField(out, request.loginName, args.loginName, "User name") ||
        !CopyField(out, request.password, args.password, "Password") ||
        !CopyField(out, request.fullName, args.fullName, "Full name") ||
        !CopyField(out, request.email, args.email, "Email ID"))
        return kUsageError;

    if (Stop stop = frame.Open()) return stop.code();
    SdkArray<_YOrvantaUserInfo> users;
    if (Stop stop = Listed(out, YSDKGetOrvantaUsers(&users.items, &users.count), users)) return stop.code();
    if (FindNamed(users, args.loginName, Match::First) >= 0) {
        out.DisplayError(kErrInvalidArgument, "User with the name [%S] already exists", args.loginName.c_str());
        return kFailure;
    }
    request.operation = kCreateUserOperation;
    request.descriptionLines.assign(args.description.begin(), args.description.end());
    request.passwordAgingDays = static_cast<int>(args.passwordAging);
    if (Stop stop = FindGroups(out, args.groupNames, request.groupIds)) return stop.code();
    if (YSDKResult result = YSDKSetOrvantaUser(&request)) return SdkFailed(out, result).code();
    out.SPrintf("Created a new user successfully.\n");
    g_evDebug.debugLvl(1, "Created a new user[%s] successfully.", args.loginName.c_str());
    return frame.FinishSession(kSuccess);
}

}  // namespace

int yclCreateUser(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    int result = kSuccess;
    {
        CommandFrame frame("user", args, mode, out, argvMode, argv, argc);
        Args record;
        result = CreateUser(frame, record);
    }
    // The option text may hold the password.
    WipeSecret(args);
    return result;
}
