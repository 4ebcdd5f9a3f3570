// ylogin: signs a user in to the Hubserve. The SDK keeps the session token
// (in the instance's default token file, or the -f file), hands it back for
// printing (-gt), or issues a SAML token that the command saves (-getSamlToken).
// With -oli the command also writes an argument file for later sign-ins.

#include "entry/YCLLogin.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "kslib/Console.h"
#include "kslib/ErrorStrings.h"
#include "kslib/Files.h"
#include "kslib/Password.h"
#include "kslib/Platform.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/InputFileParser.h"
#include "services/RecordDump.h"
#include "ycommand/Commands.h"

namespace {

constexpr int kPasswordKeyWithoutValue = 0x31d;
constexpr int kNotDocked = 0x202;
constexpr YSDKResult kShownWithoutHeader = 0x14a;
constexpr int kFileNotWritten = 0x70c;
constexpr int kSamlInputMissing = 0x7b;
constexpr const char* kHsnHint = ". Try again by providing missing commandline option -hsn";
constexpr const char* kLocalAdminName = "-localadmin";
constexpr const char* kLocalUserName = "-localuser";
constexpr int kSingleSignOn = 1;
constexpr int kDomainUser = 2;

YCMDHelp yloginMainInfo = {
    .name = "ylogin",
    .description = "Logs into the given Hubserver by accepting the username and password",
    .hasOptions = true,
    .count = 16,
    .entries = {
        kHubserverHelpEntry,
        {"u", "username", "User name", true, true},
        {"p", "password", "Password (Password in old scripts)", true, true},
        {"ps", "passwordstrong", "Strong Password (use save as script from GUI to get an encrypted version)", true,
         true},
        {"clp", "plainpasswordtext", "Plain text password ", true, true},
        {"af", "argsfile", "Reads arguments from a file", true, true},
        {"f", "logintokenfile", "Saves token to a file", true, true},
        {"gt", "giveYSDKToken", "Returns the token after login", true, true},
        {"getSamlToken", "giveSamlToken", "Get Multihubcell token", true, true},
        {"samlLoginFile", "SamlTokenFile", "Login using samlToken Provided through file", true, true},
        {"samlLoginToken", "SamlToken", "Login using samlToken on console", true, true},
        {"hsn", "hsClientName", "Hubserver Client Name", true, true},
        {"sso", "sso", "sso login from the user login credentials", true, true},
        {"localadmin", "localadmin",
         "Login without any credentials. You must be logged in as administrator of this machine.", true, true},
        {"ValidForMins", "duration",
         "Validity period (IN MINUTES) for the login token recieved :: Applicable to Saml token", true, true},
        kHelpHelpEntry,
    }};

// Everything one sign-in holds; every secret is wiped when it goes.
struct LoginCall {
    _YCLLoginArgs args;
    GivenText clearPassword;  // -clp
    GivenText tokenFile;      // -f
    std::string oliFile;
    std::string samlLoginFile;
    std::string samlLoginToken;
    GivenText ysdkToken;
    bool passwordGiven = false;
    bool clientNameKnown = false;
    bool serverGiven = false;
    bool samlSignIn = false;
    bool localAdmin = false;
    bool singleSignOn = false;
    bool giveToken = false;
    bool getSamlToken = false;
    bool accountsRequest = false;
    int loginFlag = 1;
    int featureType = 0;
    _YInitializeParameters connection;
    _YLoginParameters request;
    _YLoginResp response;
    _YSDKTokenFileContents tokenContents;

    LoginCall() = default;
    LoginCall(const LoginCall&) = delete;
    LoginCall& operator=(const LoginCall&) = delete;
    ~LoginCall() {
        WipeSecret(clearPassword.value);
        WipeSecret(samlLoginToken);
        WipeSecret(ysdkToken.value);
        WipeSecret(connection.token);
        WipeSecret(request.password, sizeof request.password);
        WipeSecret(request.credential);
        WipeSecret(response.token);
        WipeSecret(tokenContents.credential, sizeof tokenContents.credential);
    }
};

// Copies a clear password into the request; one that does not fit is refused
// with 0x305 and nothing is copied.
bool CopyPassword(OutputFormatter& out, char (&field)[128], const char* clear) {
    size_t length = std::strlen(clear);
    if (length >= sizeof field) {
        out.DisplayError(0x305, "Password cannot be more than %d characters", static_cast<int>(sizeof field - 1));
        return false;
    }
    std::memcpy(field, clear, length + 1);
    return true;
}

// Turns the password as the option or the file holds it into clear text.
bool UnscramblePassword(OutputFormatter& out, LoginCall& call) {
    const std::string& stored = call.args.password;
    // A stored form is longer than its clear text, so this buffer always suffices.
    std::vector<char> clear(stored.size() + 1, '\0');
    if (call.args.strongPassword) {
        unsigned long size = clear.size();
        KSPassword().decrypt(stored.c_str(), clear.data(), &size);
    } else {
        YKsAsciiCrypt().Decrypt(stored.c_str(), clear.data(), stored.size());
    }
    clear.back() = '\0';
    bool copied = CopyPassword(out, call.request.password, clear.data());
    WipeSecret(clear.data(), clear.size());
    return copied;
}

// The option loop; answers -1 to go on, else the code the command ends with.
int ReadLoginOptions(CommandLineW& parser, OutputFormatter& out, LoginCall& call) {
    for (;;) {
        const std::string word = NextOption(parser);
        if (word.empty()) return -1;
        if (TakeOption(parser, word,
                       {{"hs", call.args.server}, {"u", call.args.user}, {"hsn", call.args.hubcellClientName},
                        {"gt", call.giveToken}, {"oli", call.oliFile}, {"localadmin", call.localAdmin},
                        {"sso", call.singleSignOn}, {"getSamlToken", call.getSamlToken},
                        {"ValidForMins", call.request.validForMinutes}, {"KsAccountsReq", call.accountsRequest},
                        {"featureType", call.featureType}, {"f", call.tokenFile}, {"clp", call.clearPassword},
                        {"ysdktoken", call.ysdkToken}}) == OptionResult::Taken)
            continue;
        const char* w = word.c_str();
        if (!strcasecmp(w, "p")) {
            parser.getArgument(call.args.password, false);
            call.passwordGiven = true;
        } else if (!strcasecmp(w, "ps")) {
            parser.getArgument(call.args.password, false);
            call.passwordGiven = true;
            call.args.strongPassword = true;
        } else if (!strcasecmp(w, "af")) {
            parser.getArgument(call.args.argumentFile, false);
            int code = ProcessInputFile(call.args);
            if (code != 0 && code != kPasswordKeyWithoutValue) {
                ReportArgumentFileError(out, code, call.args.argumentFile);
                return 1;
            }
            if (code == kPasswordKeyWithoutValue) call.passwordGiven = true;
            g_evDebug.debugLvl(1, "Input from File[%s]:%s", call.args.argumentFile.c_str(), call.args.c_str().c_str());
        } else if (!strcasecmp(w, "samlLoginFile")) {
            parser.getArgument(call.samlLoginFile, false);
            call.samlSignIn = true;
        } else if (!strcasecmp(w, "samlLoginToken")) {
            parser.getArgument(call.samlLoginToken, false);
            call.samlSignIn = true;
        } else if (!strcasecmp(w, "h")) {
            YHelp(yloginMainInfo, out.mode(), out.output());
            return 0;
        } else {
            return RejectOption(out, word, yloginMainInfo);
        }
    }
}

// Options that cannot go together; -1 to go on, else 2.
int CheckConflicts(OutputFormatter& out, const LoginCall& call) {
    if (call.tokenFile.given && call.giveToken) {
        out.DisplayError(0x303,
                         "Options -gt and -tf cannot be used together. Token can either be put on console or in a file");
        return 2;
    }
    if (call.ysdkToken.given && (!call.getSamlToken || call.samlSignIn || call.singleSignOn || call.localAdmin)) {
        out.DisplayError(0x303, "-ysdktoken option can only be used in combination with -getSamlToken");
        return 2;
    }
    return -1;
}

// The credential of an existing SDK token replaces user and password.
int UseSdkToken(OutputFormatter& out, LoginCall& call) {
    if (getYSDKTokenInfoWS(call.ysdkToken.value, &call.tokenContents) != 0) {
        out.DisplayError(0x303, "YSDK Token string is not valid");
        return 2;
    }
    call.args.user.clear();
    WipeSecret(call.args.password);
    call.args.server = FieldText(call.tokenContents.hubserveHost);
    const _YSDKTokenFileContents& token = call.tokenContents;
    call.args.hubcellClientName = std::string(token.hubserveClientName, strnlen(token.hubserveClientName, 255));
    call.request.credential = FieldText(call.tokenContents.credential);
    call.clientNameKnown = true;
    return -1;
}

// Host and client name of the session request; -1 to go on, else 1.
int FillHost(OutputFormatter& out, LoginCall& call) {
    char clientName[256] = {};
    if (!call.args.server.empty()) {
        if (!CopyField(out, call.connection.hubserveHost, call.args.server, "Hubserver host name")) return 1;
        call.serverGiven = true;
        if (!call.args.hubcellClientName.empty()) {
            if (!CopyField(out, clientName, call.args.hubcellClientName, "Hubserver client name")) return 1;
            call.connection.hubserveClientName = clientName;
            call.clientNameKnown = true;
        }
    } else {
        call.serverGiven = false;
        call.clientNameKnown = false;
        KSPlatformInfo::findHubServerHostName(call.connection.hubserveHost, sizeof call.connection.hubserveHost);
        g_evDebug.debugLvl(1, "HubServer Host Name:[%s]", call.connection.hubserveHost);
    }
    if (!call.clientNameKnown) {
        KSPlatformInfo::findHubServerClientName(clientName, sizeof clientName);
        call.connection.hubserveClientName = clientName;
        g_evDebug.debugLvl(1, "HubServer client Name:[%s]", clientName);
    }
    return -1;
}

// User name and clear password of the request; -1 to go on, else 1.
int FillCredentials(OutputFormatter& out, LoginCall& call, YKsConsole& console) {
    if (call.singleSignOn) {
        call.request.loginKind = kSingleSignOn;
        return -1;
    }
    if (call.samlSignIn || call.ysdkToken.given) return -1;

    if (!call.args.user.empty()) {
        if (!CopyField(out, call.request.userName, call.args.user, "User name")) return 1;
    } else {
        if (console.Read(call.request.userName, sizeof call.request.userName, "Enter User Name", false) <= 0) {
            out.SPrintf("Error: Failed to read user name\n");
            g_evDebug.debugLvl(0, "Error: Failed to read user name\n");
            return 1;
        }
        g_evDebug.debugLvl(1, "User Name:[%s]", call.request.userName);
    }
    if (std::strchr(call.request.userName, '\\')) call.request.loginKind = kDomainUser;

    if (call.clearPassword.given)
        return CopyPassword(out, call.request.password, call.clearPassword.value.c_str()) ? -1 : 1;
    if (call.args.password.empty() && !call.passwordGiven) {
        if (console.ReadPassword(call.request.password, nullptr, sizeof call.request.password) < 0) {
            out.SPrintf("Error: Failed to read password\n");
            g_evDebug.debugLvl(0, "Error: Failed to read password.");
            return 1;
        }
        return -1;
    }
    return UnscramblePassword(out, call) ? -1 : 1;
}

// Whether this machine is docked on a Hubserve named without its client name.
int CheckDocked(OutputFormatter& out, const LoginCall& call) {
    if (!(KSPlatformInfo::getKSPlatformType() & 1) || !call.serverGiven || call.clientNameKnown) return -1;
    bool docked = false;
    YSDKResult code = isDockedOnHs(call.connection.hubserveHost, &docked);
    if (code != 0) {
        g_evDebug.debugLvl(0, "Invalid Server name passed from command line");
        return SdkFailed(out, code);
    }
    if (!docked) {
        YSDKResult notDocked = kNotDocked;
        const char* text = YSDKGetErrorString(&notDocked);
        out.DisplayError(kNotDocked, "%s%s", text ? text : "", kHsnHint);
        return 2;
    }
    return -1;
}

// Saves a SAML token; the -f file, else SamlToken.token in the base folder.
int SaveSamlToken(OutputFormatter& out, LoginCall& call) {
    std::string path = call.tokenFile.value;
    if (!call.tokenFile.given) {
        KSPlatformInfo::setFocus(KSPI_Focus::getFocus());
        std::string folder;
        // Without the Base setting the base folder is the instance's folder.
        KSPI_Base::getHomeDirectory(folder);
        path = folder + "/SamlToken.token";
    }
    if (kslib::writePrivateFile(path, call.response.token) != kslib::PrivateWrite::Written) {
        out.DisplayError(kFileNotWritten, "%s", GetErrorString(kFileNotWritten));
        return 2;
    }
    out.SPrintf("SamlToken Saved to [%s] file successfully.\n", path.c_str());
    return -1;
}

// The argument file for later sign-ins: server, user and the strong form of
// the password.
int WriteSignInFile(OutputFormatter& out, LoginCall& call) {
    KSPassword passwords;
    std::vector<char> stored(KSPassword::storedSize(sizeof call.request.password), '\0');
    unsigned long size = stored.size();
    if (passwords.encryptStrong(call.request.password, stored.data(), &size, nullptr) != KSPW_OK) {
        out.DisplayError(kFileNotWritten, "%s", GetErrorString(kFileNotWritten));
        return 2;
    }
    std::string text = "[server]\n" + FieldText(call.connection.hubserveHost) + "\n[user]\n" +
                       FieldText(call.request.userName) + "\n[passwordstrong]\nyes\n[password]\n" + stored.data() +
                       "\n";
    kslib::PrivateWrite written = kslib::writePrivateFile(call.oliFile, text);
    WipeSecret(text);
    WipeSecret(stored.data(), stored.size());
    if (written == kslib::PrivateWrite::NotCreated) {
        out.DisplayError(0x303, "Failed to create file %s", call.oliFile.c_str());
        return 1;
    }
    if (written == kslib::PrivateWrite::NotWritten) {
        out.DisplayError(kFileNotWritten, "%s", GetErrorString(kFileNotWritten));
        return 2;
    }
    return -1;
}

// Everything between the option loop and the end; answers the result.
int SignIn(CommandLineW& parser, OutputFormatter& out, LoginCall& call) {
    YKsConsole console(true);
    int code = ReadLoginOptions(parser, out, call);
    if (code >= 0) return code;
    g_evDebug.debugLvl(10, "Command Line Input:%s", call.args.c_str().c_str());

    if ((code = CheckConflicts(out, call)) >= 0) return code;
    if (call.ysdkToken.given && (code = UseSdkToken(out, call)) >= 0) return code;
    if ((code = FillHost(out, call)) >= 0) return code;
    if (call.localAdmin) {
        call.args.user = IsCurrentUserAdmin() ? kLocalAdminName : kLocalUserName;
        call.clearPassword.value.assign(1, ' ');
        call.clearPassword.given = true;
        call.loginFlag = 0;
    }
    if ((code = FillCredentials(out, call, console)) >= 0) return code;
    if ((code = CheckDocked(out, call)) >= 0) return code;

    if (call.samlSignIn && call.samlLoginFile.empty() && call.samlLoginToken.empty()) {
        g_evDebug.debugLvl(0, "SamlToken:: Token File location is empty");
        out.DisplayError(kSamlInputMissing, "Invalid Arguments. SamlTokenFile location/tokenString is Empty.");
        return 2;
    }

    call.connection.token = call.samlLoginToken;
    call.connection.tokenFile = call.samlLoginFile;
    YSDKResult result = YSDKInitializeWithLoginFlag(&call.connection, 1, call.loginFlag, 0);
    if (result != 0) {
        const char* text = YSDKGetErrorString(&result);
        std::string message = text ? text : "";
        if (result == kNotDocked && call.serverGiven && !call.clientNameKnown) message += kHsnHint;
        out.DisplayError(ShownCode(result), "%s", message.c_str());
        return 2;
    }

    if (call.tokenFile.given) call.request.tokenFile = call.tokenFile.value;
    call.request.featureType = call.accountsRequest ? 1 : call.featureType;
    call.request.samlLogin = call.samlSignIn;
    call.request.getSamlToken = call.getSamlToken;
    call.request.tokenFileGiven = call.tokenFile.given;
    call.request.getToken = call.giveToken;

    result = YSDKLoginApi(&call.request, &call.response);
    if (result == kShownWithoutHeader) {
        const char* text = YSDKGetErrorString(&result);
        OutputFormatter::Printf("%s", text ? text : "");
        return 2;
    }
    if (result != 0) return SdkFailed(out, result);

    if (call.giveToken) {
        out.SPrintfstring("%s", &call.response.token);
    } else if (call.getSamlToken) {
        if ((code = SaveSamlToken(out, call)) >= 0) return code;
    } else {
        out.SPrintf("User logged in successfully.\n");
    }
    g_evDebug.debugLvl(1, "GUID:[%s]\tUserId = [%d]", call.response.guid.c_str(), call.response.userId);

    result = YSDKDeInitialize();
    if (result != 0) return SdkFailed(out, result);
    if (!call.oliFile.empty() && (code = WriteSignInFile(out, call)) >= 0) return code;
    return 0;
}

}  // namespace

_YCLLoginArgs::~_YCLLoginArgs() { WipeSecret(password); }

std::string _YCLLoginArgs::c_str() const {
    // The password is left out altogether.
    return DumpLine("\nHubserve:[", server) + DumpLine("\nHubserveClientName:[", hubcellClientName) +
           DumpLine("User:[", user) + DumpLine("InputFile:[", argumentFile, "]") +
           DumpLine("Strong Password:[", strongPassword ? 1 : 0, "]");
}

int ProcessInputFile(_YCLLoginArgs& args) {
    InputFileParser reader;
    if (int code = reader.Parse(args.argumentFile.c_str())) return code;
    // A key that is missing or has no value leaves its field as it was.
    reader.GetValue("server", args.server);
    reader.GetValue("user", args.user);
    reader.GetValue("password", args.password);
    reader.GetValue("passwordstrong", args.strongPassword);
    reader.GetValue("hubcellName", args.hubcellClientName);
    if (args.password.empty() && reader.IsOptionSupplied("password")) return kPasswordKeyWithoutValue;
    return 0;
}

bool IsCurrentUserAdmin() { return getuid() == 0; }

int yclLogin(std::string args, YAPI_OutputMode mode, std::string* output, bool argvMode, char** argv, int argc) {
    OutputFormatter out("ylogin", mode, output);
    int result = 0;
    {
        LoginCall call;
        std::unique_ptr<CommandLineW> parser =
            MakeParser(args, argvMode, argv, argc, kFirstOptionWordNoSubcommand);
        result = SignIn(*parser, out, call);
    }
    // The option text may hold a password.
    WipeSecret(args);
    g_evDebug.debugLvl(1, "%s returned with error code:%d", "ylogin", result);
    // Whatever happened, no session of this call is left open.
    YSDKDeInitialize();
    return result;
}
