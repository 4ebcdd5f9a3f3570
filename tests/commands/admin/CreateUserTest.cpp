#include <string>
#include <vector>

#include "UsersFixture.h"
#include "support/CommandTest.h"
#include "ycommand/Commands.h"

namespace create_user_test {

using ytest::Error;
using ytest::Text;

const std::string kUsage =
    "Usage: user [-hs hubserver] -u username [-p password] [-fn fullname] [-desc description] [-e email] "
    "[-en loginEnabled] [-pa agepassword] [-ug usergroups] [-tf tokenfile] [-tk token] [-af argsfile] [-h]\n";
const std::string kCreated = "Created a new user successfully.\n";
const std::string kPrompts = "Password: \nConfirm Password: \n";
const std::vector<std::string> kCreation = {"YSDKInitialize", "YSDKGetOrvantaUsers", "YSDKGetOrvantaUserGroups",
                                            "YSDKSetOrvantaUser", "YSDKDeInitialize"};
const std::string kEmptyPassword =
    "user: Error 0x400000ce: A user's password cannot be empty: give a password of one character or more.\n";
const std::string kAgingRefused =
    "user: Error 0x303: Invalid value for Password Aging. Please enter a value greater than 0.\n";
const std::string kControlCharacters =
    "user: Error 0x303: User name cannot hold a line end or another control character\n";

class CreateUserTest : public ytest::UsersTest {
protected:
    // One run in console mode with the answers on standard input.
    ytest::CommandRun create(const std::string& args, const std::string& input = "") {
        return ytest::runCommandWithInput(yclCreateUser, args, input);
    }
    // A field of the last creation request sent.
    std::string sent(const std::string& field) {
        const std::vector<ysdk::admin::JournalEntry> requests = journal("YSDKSetOrvantaUser");
        return requests.empty() ? "<none sent>" : requests.back().field(field);
    }
    std::string argumentFile(const std::string& name, const std::string& text) {
        const std::string path = root + "/" + name;
        ytest::writeFile(path, text);
        return path;
    }
};

TEST_F(CreateUserTest, HelpAndRefusalsBeforeTheSession) {
    const std::string helpPage = ytest::HelpPage("Creates a new User account", kUsage,
                                                 {{"hs", "Hubserver host name"},
                                                  {"u", "User name"},
                                                  {"p", "Password (in plain text)"},
                                                  {"fn", "Full Name"},
                                                  {"desc", "Description"},
                                                  {"e", "Email ID"},
                                                  {"en", "Login Enable(Y|N)"},
                                                  {"pa", "Password Aging (Number of days)"},
                                                  {"ug", "User Groups"},
                                                  {"tf", "Reads token from a file"},
                                                  {"tk", "Token string"},
                                                  {"af", "Reads arguments from a file"},
                                                  {"h", "Displays help"}});
    const ytest::RunCase cases[] = {
        {"help", " -h", 0, {Text(helpPage)}},
        {"no user name", " -p x -fn Nobody", 1,
         {Error("user: Error 0x302: User name not specified\n"), Text(kUsage + ytest::kUsageHint)}},
        {"a name of 101 characters", " -p x -u " + std::string(101, 'n'), 1,
         {Error("user: Error 0x305: User name cannot be more than 100 characters\n")}},
        {"-tf with -tk", " -u dora -p x -tf t.token -tk abc", 2,
         {Error("user: Error 0x303: Options -t and -tf cannot be used together. Either give the token or the token "
                "file\n")}},
        {"an unsupported option", " -u dora -x -p x", 1,
         {Error("user: Error 0x301: Unsupported option -x\n"), Text(kUsage + ytest::kUsageHint)}},
        // What follows a password's value may be the rest of it: it is not shown.
        {"an unsupported option after the password's value", " -u dora -p x -Part2", 1,
         {Error("user: Error 0x301: Unsupported option after the value of -p. A value holding a blank must be "
                "quoted.\n"),
          Text(kUsage + ytest::kUsageHint)}},
        {"a password of 33 characters", " -u dora -p " + std::string(33, 'p'), 1,
         {Error("user: Error 0x303: Password cannot be more than 32 characters.\n")}},
        {"aging of 0 days", " -u dora -p x -pa 0", 1, {Error(kAgingRefused)}},
        {"aging below 0", " -u dora -p x -pa \"-5\"", 1, {Error(kAgingRefused)}},
        {"aging one day above the largest", " -u dora -p x -pa 2147483648", 1, {Error(kAgingRefused)}},
        {"aging beyond 64 bits", " -u dora -p x -pa 99999999999999999999", 1, {Error(kAgingRefused)}},
        {"aging one day below the smallest int", " -u dora -p x -pa \"-2147483649\"", 1, {Error(kAgingRefused)}},
        {"a login name with a line end", " -p x -u \"dora\nforged\"", 1, {Error(kControlCharacters)}},
        {"a login name with a tab", " -p x -u \"dora\tx\"", 1, {Error(kControlCharacters)}},
        {"a login name with an escape", " -p x -u \"dora\x1b[2J\"", 1, {Error(kControlCharacters)}},
        {"a login name with a DEL", " -p x -u \"dora\x7f\"", 1, {Error(kControlCharacters)}},
        {"a full name with escape sequences", " -u dora -p x -fn \"Dora\x1b]0;title\a\x1b[2J\"", 1,
         {Error("user: Error 0x303: Full name cannot hold a line end or another control character\n")}},
        {"a description line with a line end", " -u dora -p x -desc first -desc \"second\nforged\"", 1,
         {Error("user: Error 0x303: Description cannot hold a line end or another control character\n")}},
        {"a description line with the character below blank", " -u dora -p x -desc \"a\x1f\"", 1,
         {Error("user: Error 0x303: Description cannot hold a line end or another control character\n")}},
        {"a login state that is no yes or no", " -u dora -p x -en maybe", 1,
         {Error("user: Error 0x303: Invalid Login Enable value [maybe]. Please enter Y or N.\n")}},
        {"a login state that nearly says yes", " -u dora -p x -en yess", 1,
         {Error("user: Error 0x303: Invalid Login Enable value [yess]. Please enter Y or N.\n")}},
        {"a login state of a flag's other words", " -u dora -p x -en 0", 1,
         {Error("user: Error 0x303: Invalid Login Enable value [0]. Please enter Y or N.\n")}},
        {"a full name that does not fit", " -u dora -p x -fn " + std::string(256, 'f'), 1,
         {Error("user: Error 0x305: Full name cannot be more than 255 characters\n")}},
        {"an e-mail address that does not fit", " -u dora -p x -e " + std::string(1024, 'e'), 1,
         {Error("user: Error 0x305: Email ID cannot be more than 1023 characters\n")}},
        {"an argument file that cannot be opened", " -u dora -p x -af /nonexistent/user.args", 1,
         {Error("user: Error 0x30a: Unable to open the file [/nonexistent/user.args] given with the option -af.\n")}},
    };
    expectRuns(yclCreateUser, cases, [&](const ytest::RunCase& c) {
        expectNoCallOnUsageError(c);
        EXPECT_TRUE(journal("YSDKSetOrvantaUser").empty()) << c.what;
    });
}

TEST_F(CreateUserTest, ACreatedUserHoldsEveryValueGiven) {
    const ytest::CommandRun run = create(
        " -u dora -p s3cret -fn \"Dora Dean\" -desc first,,second -desc third -e dora@example.com -en n -pa 30"
        " -ug Operators -ug a,b");
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, kCreated);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(calls(), kCreation);
    expectSent("YSDKSetOrvantaUser",
               {"operation", "user.id", "loginName", "fullName", "email", "description", "loginEnabled",
                "passwordAgingDays", "groupIds"},
               {"1", "0", "dora", "Dora Dean", "dora@example.com", "first\nsecond\nthird", "2", "30", "1,5"},
               "every value");
    const ysdk::users::UserDetails dora = user("dora");
    EXPECT_EQ(dora.fullName, "Dora Dean");
    EXPECT_EQ(dora.email, "dora@example.com");
    EXPECT_EQ(dora.description, (std::list<std::string>{"first", "second", "third"}));
    EXPECT_FALSE(dora.loginEnabled);
    EXPECT_EQ(dora.passwordAgingDays, 30);
    EXPECT_EQ(dora.groups, (std::vector<std::string>{"Operators", "a,b"}));
    // A disabled login does not sign in, whatever the password.
    EXPECT_FALSE(signsIn("dora", "s3cret"));
    const std::string log = ytest::readFile(instance + "/Log/ycommand.log");
    EXPECT_NE(log.find("Created a new user[dora] successfully.\n"), std::string::npos);
    // The log shows each line end of a record as \n.
    EXPECT_NE(log.find(R"(Command Line Input:\nHubserv Name: []\nLogin Name: [dora]\nFull Name: [Dora Dean]\n)"
                       R"(Description: [first\nsecond\nthird\n]\nEmail Id: [dora@example.com]\nLoginEnable: [n]\n)"
                       R"(Password Aging Rule(Number of days): [0]\nUser Group Name: [Operators a,b ]\nInput File: [])"
                       "\n"),
              std::string::npos)
        << log;
}

TEST_F(CreateUserTest, LoginStateAgingAndTheLimitsOfNameAndPassword) {
    const std::string longestName(100, 'l');
    const std::string longestPassword(32, 'P');
    struct Case {
        std::string name;
        std::string options;
        std::string loginEnabled;
        std::string aging;
    } cases[] = {
        {"en1", " -p x -en N", "2", "0"},
        {"en2", " -p x -en no", "2", "0"},
        {"en3", " -p x -en Y -pa 1", "1", "1"},
        {"en4", " -p x -en nO", "2", "0"},
        {"en5", " -p x -en n", "2", "0"},
        {"en6", " -p x -en yES", "1", "0"},
        {"en7", " -p x -en y", "1", "0"},
        {"en8", " -p x -en \"\"", "1", "0"},
        {"en9", " -p x -pa 2147483647", "1", "2147483647"},
        {"u\xc3\xa9", " -p x", "1", "0"},
        {longestName, " -p " + longestPassword, "1", "0"},
    };
    for (const Case& c : cases) {
        clearJournal();
        const ytest::CommandRun run = create(" -u " + c.name + c.options);
        EXPECT_EQ(run.code, 0) << c.name << ": " << run.err;
        EXPECT_EQ(run.out, kCreated) << c.name;
        expectSent("YSDKSetOrvantaUser", {"loginName", "loginEnabled", "passwordAgingDays"},
                   {c.name, c.loginEnabled, c.aging}, c.name);
    }
    EXPECT_TRUE(signsIn(longestName, longestPassword));
}

TEST_F(CreateUserTest, APasswordNotGivenIsTypedTwiceWithoutEcho) {
    struct Case {
        const char* what;
        std::string args;
        std::string input;
        int code;
        std::string out;
        std::string err;
        const char* password;  // the user then signs in with it; null: no user was made
    } cases[] = {
        {"typed twice", " -u pat", "Typed#1\nTyped#1\n", 0, kCreated, kPrompts, "Typed#1"},
        // An empty password is sent as given, and the Hubserve refuses it.
        {"two empty answers", " -u pem", "\n\n", 2, "", kPrompts + kEmptyPassword, nullptr},
        {"-p without a value asks nothing", " -u pnv -p", "never\nnever\n", 2, "", kEmptyPassword, nullptr},
        {"-p with an empty quoted value asks nothing", " -u pqv -p \"\"", "never\nnever\n", 2, "", kEmptyPassword,
         nullptr},
        {"answers that differ", " -u pdx", "one\ntwo\n", 1, "",
         kPrompts + "user: Error 0x314: The password and its confirmation do not match.\n", nullptr},
        {"answers that differ in case", " -u pdc", "Secret\nsecret\n", 1, "",
         kPrompts + "user: Error 0x314: The password and its confirmation do not match.\n", nullptr},
        {"input that ends before the confirmation", " -u pend", "only\n", 1, "user: Error: Failed to read password\n",
         kPrompts, nullptr},
        {"no input at all", " -u pnone", "", 1, "user: Error: Failed to read password\n", "Password: \n", nullptr},
        {"a typed password of 33 characters", " -u plong", std::string(33, 't') + "\n" + std::string(33, 't') + "\n",
         1, "", kPrompts + "user: Error 0x303: Password cannot be more than 32 characters.\n", nullptr},
    };
    for (const Case& c : cases) {
        clearJournal();
        const ytest::CommandRun run = create(c.args, c.input);
        EXPECT_EQ(run.code, c.code) << c.what;
        EXPECT_EQ(run.out, c.out) << c.what;
        EXPECT_EQ(run.err, c.err) << c.what;
        const std::string name = c.args.substr(4, c.args.find(' ', 4) - 4);
        if (c.password) {
            EXPECT_TRUE(signsIn(name, c.password)) << c.what;
            continue;
        }
        ysdk::users::UserDetails none;
        EXPECT_FALSE(ysdk::admin::readUser(kHost, name, &none).ok()) << c.what << ": no user was made";
        if (c.code == 1) {
            EXPECT_TRUE(calls().empty()) << c.what << ": the dialogue comes before the session";
        }
    }
    // In API mode the failed reading is part of the output string, and the log says so.
    const ytest::CommandRun api = ytest::runCommandWithInput(yclCreateUser, " -u papi", "", YAPI_API);
    EXPECT_EQ(api.code, 1);
    EXPECT_EQ(api.output, "user: Error: Failed to read password\n");
    EXPECT_EQ(api.out, "");
    EXPECT_NE(ytest::readFile(instance + "/Log/ycommand.log").find("user: Error: Failed to read password\n"),
              std::string::npos);
}

TEST_F(CreateUserTest, AnArgumentFileGivesTheValuesAndThePasswordScrambledOrInClear) {
    const std::string strong = argumentFile(
        "strong.args", "[user]\nfiona\n[passwordstrong]\n" + ytest::scramblePassword("Strong#1") +
                           "\n[fullname]\nFiona Fox\n[description]\nline one, with a comma\nline two\n[email]\n"
                           "fiona@example.com\n[loginenable]\nN\n[passwordAging]\n14\n[groupname]\nAuditors\n"
                           "Operators\n");
    ytest::CommandRun run = create(" -af " + strong, "never\nnever\n");
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "") << "no prompt";
    expectSent("YSDKSetOrvantaUser",
               {"loginName", "fullName", "description", "email", "loginEnabled", "passwordAgingDays", "groupIds"},
               {"fiona", "Fiona Fox", "line one, with a comma\nline two", "fiona@example.com", "2", "14", "2,1"},
               "the file's values");
    // -en after the file enables the login, so that the password can be tried.
    clearJournal();
    const std::string strongEnabled = argumentFile(
        "strong2.args", "[user]\nfred\n[passwordstrong]\n" + ytest::scramblePassword("Strong#2") + "\n");
    run = create(" -af " + strongEnabled + " -en y");
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(signsIn("fred", "Strong#2"));
    EXPECT_FALSE(signsIn("fred", ytest::scramblePassword("Strong#2")));

    // A password key without a value: an empty password, nothing asked, and the Hubserve refuses it.
    for (const char* key : {"password", "passwordstrong"}) {
        const std::string name = std::string("empty") + key;
        const std::string file = argumentFile(name + ".args", "[user]\n" + name + "\n[" + key + "]\n");
        run = create(" -af " + file, "never\nnever\n");
        EXPECT_EQ(run.code, 2) << key;
        EXPECT_EQ(run.err, kEmptyPassword) << key;
        ysdk::users::UserDetails none;
        EXPECT_FALSE(ysdk::admin::readUser(kHost, name, &none).ok()) << key;
    }

    // The older key in clear is still read; the log warns without the value.
    const std::string plain = argumentFile("plain.args", "[user]\nhank\n[password]\nPlain#3\n");
    run = create(" -af " + plain);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(signsIn("hank", "Plain#3"));
    const std::string log = ytest::readFile(instance + "/Log/ycommand.log");
    EXPECT_NE(log.find("The argument file [" + plain + "] holds the password in clear under [password]"),
              std::string::npos);
    EXPECT_EQ(log.find("Plain#3"), std::string::npos);

    // A scrambled value too long to be a password is refused with the reader's text; nothing is made.
    const std::string tooLong = argumentFile("long.args", "[user]\nivan\n[passwordstrong]\n" + std::string(200, 'a') +
                                                              "\n");
    clearJournal();
    run = create(" -af " + tooLong);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err.rfind("user: Error 0x305: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("passwordstrong"), std::string::npos) << run.err;
    EXPECT_TRUE(calls().empty());

    // So is one that holds what no alphabet has: it would turn into no printable password.
    const std::string scrambled = ytest::scramblePassword("Strong#4");
    for (const std::string& stored : {scrambled.substr(0, 4) + " " + scrambled.substr(4), scrambled + "\xc3\xa9"}) {
        const std::string garbled = argumentFile("garbled.args", "[user]\njack\n[passwordstrong]\n" + stored + "\n");
        clearJournal();
        expectRun(yclCreateUser, " -af " + garbled, 1,
                  {Error("user: Error 0x303: The password of the key [passwordstrong] in the argument file [" +
                         garbled + "] is not in the substitution form of the argument files.\n")},
                  stored);
        EXPECT_TRUE(calls().empty());
    }
}

// The argument file's aging period is held to the range of -pa, with its text;
// -pa after the file replaces the file's period before it is checked.
TEST_F(CreateUserTest, TheArgumentFilesAgingTakesTheRangeOfTheOption) {
    struct Case {
        const char* what;
        std::string aging;  // the file's value line
        std::string after;  // options after -af
        int code;
        std::string sent;  // the aging days sent; empty: nothing sent
    } cases[] = {
        {"0 days", "0", "", 1, ""},
        {"a negative period", "-3", "", 1, ""},
        {"no number", "soon", "", 1, ""},
        {"1 day", "1", "", 0, "1"},
        {"the largest period", "2147483647", "", 0, "2147483647"},
        {"one day above the largest", "2147483648", "", 1, ""},
        {"a number beyond 64 bits", "99999999999999999999", "", 1, ""},
        {"one day above the largest, replaced by -pa", "2147483648", " -pa 5", 0, "5"},
        {"a period in range, replaced by -pa above the largest", "5", " -pa 2147483648", 1, ""},
        {"0 days, replaced by -pa", "0", " -pa 5", 0, "5"},
        {"a key without a value", "", "", 0, "0"},
    };
    int made = 0;
    for (const Case& c : cases) {
        const std::string name = "aging" + std::to_string(made++);
        const std::string file =
            argumentFile(name + ".args", "[user]\n" + name + "\n[passwordAging]\n" + c.aging + "\n");
        clearJournal();
        const ytest::CommandRun run = create(" -p x -af " + file + c.after);
        EXPECT_EQ(run.code, c.code) << c.what << ": " << run.err;
        if (c.sent.empty()) {
            EXPECT_EQ(run.err, kAgingRefused) << c.what;
            EXPECT_TRUE(calls().empty()) << c.what;
        } else {
            expectSent("YSDKSetOrvantaUser", {"passwordAgingDays"}, {c.sent}, c.what);
        }
    }
}

TEST_F(CreateUserTest, OptionsAfterTheArgumentFileWinAndTheFileWinsOverOptionsBefore) {
    const std::string file = argumentFile("user.args", "[user]\nfromfile\n[passwordAging]\n7\n[groupname]\nAuditors\n");
    struct Case {
        std::string args;
        std::string loginName;
        std::string aging;
        std::string groups;
    } cases[] = {
        {" -u before -ug Operators -af " + file, "fromfile", "7", "2"},
        {" -af " + file + " -u after -pa 9 -ug Operators", "after", "9", "2,1"},
    };
    for (const Case& c : cases) {
        clearJournal();
        const ytest::CommandRun run = create(c.args + " -p x");
        EXPECT_EQ(run.code, 0) << c.args << ": " << run.err;
        expectSent("YSDKSetOrvantaUser", {"loginName", "passwordAgingDays", "groupIds"},
                   {c.loginName, c.aging, c.groups}, c.args);
    }
}

TEST_F(CreateUserTest, ATakenNameOrAGroupNotFoundMakesNoUser) {
    const ytest::RunCase cases[] = {
        {"a name taken in another case", " -u ALICE -p x", 2,
         {Error("user: Error 0x303: User with the name [ALICE] already exists\n")}},
        {"a name of two taken in other cases", " -u CAROL -p x", 2,
         {Error("user: Error 0x303: User with the name [CAROL] already exists\n")}},
        {"groups are looked up in order; the first missing one is named", " -u dora -p x -ug Operators -ug Nope "
         "-ug Missing", 2, {Error("user: Error 0x303: Invalid User Group Name Nope\n")}},
        {"a prefix of a group's name", " -u dora -p x -ug Operator", 2,
         {Error("user: Error 0x303: Invalid User Group Name Operator\n")}},
        {"one piece of a name with a comma", " -u dora -p x -ug a", 2,
         {Error("user: Error 0x303: Invalid User Group Name a\n")}},
        {"groups that differ only in case, neither spelled so", " -u dora -p x -ug \"BACKUP ADMINS\"", 2,
         {Error("user: Error 0x303: User Group name BACKUP ADMINS is ambiguous: none has exactly this name and "
                "several differ from it only in case\n")}},
    };
    expectRuns(yclCreateUser, cases,
               [&](const ytest::RunCase& c) { EXPECT_TRUE(journal("YSDKSetOrvantaUser").empty()) << c.what; });

    // The exact spelling of a twin, and a name in another case with no twin.
    struct Case {
        std::string args;
        std::string groups;
    } made[] = {
        {" -u dora -p x -ug \"backup admins\" -ug \"Backup Admins\"", "4,3"},
        {" -u eve -p x -ug operators -ug OPERATORS", "1,1"},
    };
    for (const Case& c : made) {
        clearJournal();
        EXPECT_EQ(create(c.args).code, 0) << c.args;
        expectSent("YSDKSetOrvantaUser", {"groupIds"}, {c.groups}, c.args);
    }
    EXPECT_EQ(user("dora").groups, (std::vector<std::string>{"backup admins", "Backup Admins"}));
    EXPECT_EQ(user("eve").groups, (std::vector<std::string>{"Operators"}));
}

TEST_F(CreateUserTest, EverySdkFailureEndsTheCommand) {
    for (const char* call : {"YSDKInitialize", "YSDKGetOrvantaUsers", "YSDKGetOrvantaUserGroups", "YSDKSetOrvantaUser"}) {
        clearFaults();
        failCall(call, 0x202);
        // The group list is asked for even when no group is named.
        expectRun(yclCreateUser, " -u dora -p x", 2, {Error("user: Error 0x202: The Hubserve cannot be reached\n")},
                  call);
    }
    clearFaults();
    ysdk::users::UserDetails none;
    EXPECT_FALSE(ysdk::admin::readUser(kHost, "dora", &none).ok()) << "no user was made";

    // A close that fails after the creation: the success line, then the warning, and 0.
    failCall("YSDKDeInitialize", 0x202);
    const ytest::CommandRun run = create(" -u dora -p x");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, kCreated);
    EXPECT_EQ(run.err, ytest::CloseFailedWarning("user", ytest::kUnreachable));
    clearFaults();
    EXPECT_EQ(user("dora").fullName, "");
}

TEST_F(CreateUserTest, NoPasswordReachesTheOutputTheLogOrTheJournal) {
    const std::string secret = "Zq7#Kept-Secret";
    const std::string file = root + "/secret.args";
    ytest::writeFile(file, "[user]\nsfile\n[password]\n" + secret + "\n");
    struct Case {
        std::string args;
        std::string input;
        YAPI_OutputMode mode;
        int code;
    } cases[] = {
        {" -u scon -p " + secret, "", YAPI_CONSOLE, 0},
        {" -u sapi -p " + secret, "", YAPI_API, 0},
        {" -u styped", secret + "\n" + secret + "\n", YAPI_API, 0},
        {" -u sdiffer", secret + "\n" + secret + "x\n", YAPI_CONSOLE, 1},
        {" -af " + file, "", YAPI_CONSOLE, 0},
        {" -u ALICE -p " + secret, "", YAPI_API, 2},
    };
    for (const Case& c : cases) {
        const ytest::CommandRun run = ytest::runCommandWithInput(yclCreateUser, c.args, c.input, c.mode);
        EXPECT_EQ(run.code, c.code) << c.args << run.err << run.output;
        for (const std::string& text : {run.out, run.err, run.output})
            EXPECT_EQ(text.find(secret), std::string::npos) << c.args << ": " << text;
    }
    const std::string log = ytest::readFile(instance + "/Log/ycommand.log");
    EXPECT_NE(log.find("Login Name: [scon]"), std::string::npos) << "the log holds the records";
    EXPECT_EQ(log.find(secret), std::string::npos);
    for (const ysdk::admin::JournalEntry& entry : journal())
        for (const ysdk::Field& field : entry.fields)
            EXPECT_EQ(field.value.find(secret), std::string::npos) << entry.call << " " << field.name;
}

}  // namespace create_user_test
