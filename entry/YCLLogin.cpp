// ylogin: signs a user in to the Hubserve. The SDK keeps the session token
// (in the instance's default token file, or the -f file), hands it back for
// printing (-gt), or issues a SAML token that the command saves (-getSamlToken).
// With -oli the command also writes an argument file for later sign-ins.

#include "entry/YCLLogin.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
#include "ycommand/Commands.h"

namespace {

constexpr const char* kHsnHint = ". Try again by providing missing commandline option -hsn";
// Added to a refused sign-in whose password opened as no stored form: most
// often a clear text given where the scrambled form is taken.
constexpr const char* kClearTextHint =
    " The password given is not in the form its option takes: -p takes the scrambled form, -ps the strong form, "
    "-clp a clear-text password.";
constexpr const char* kLocalAdminName = "-localadmin";
constexpr const char* kLocalUserName = "-localuser";
constexpr int kSingleSignOn = 1;
constexpr int kDomainUser = 2;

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
    bool passwordNotScrambled = false;  // the -p, -ps or file password is in none of the stored forms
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
        out.DisplayError(kErrTooLong, "Password cannot be more than %d characters", static_cast<int>(sizeof field - 1));
        return false;
    }
    std::memcpy(field, clear, length + 1);
    return true;
}

// Turns the password as the option or the file holds it into clear text;
// stops with 1 for one too long, and with 2, naming the key file and what is
// wrong with it, when the installation's key cannot open a stored form (no
// password is sent that would be refused as a wrong one).
Stop UnscramblePassword(OutputFormatter& out, LoginCall& call) {
    const std::string& stored = call.args.password;
    // A stored form is longer than its clear text, so this buffer always suffices.
    std::vector<char> clear(stored.size() + 1, '\0');
    int opened = KSPW_OK;
    if (call.args.strongPassword) {
        unsigned long size = clear.size();
        opened = KSPassword().decrypt(stored.c_str(), clear.data(), &size);
    } else {
        opened = YKsAsciiCrypt().Decrypt(stored.c_str(), clear.data(), stored.size());
    }
    if (opened == KSPW_NO_KEY) {
        const std::string fault = kslib::passwordKeyFault();
        out.DisplayError(kErrRefused, "The stored password cannot be opened: %s.",
                         fault.empty() ? "the password key cannot be read" : fault.c_str());
        return StopWith(kFailure);
    }
    call.passwordNotScrambled = opened == KSPW_BAD_FORM;
    clear.back() = '\0';
    bool copied = CopyPassword(out, call.request.password, clear.data());
    WipeSecret(clear.data(), clear.size());
    return copied ? kGoOn : StopWith(kUsageError);
}

// What the help record leaves unsaid: the option that writes a sign-in file.
constexpr const char* kSignInFileNotes =
    "-oli <file> writes, after the sign-in, an argument file (mode 0600) with the host, the user and the strong\n"
    "form of the password, from which ylogin -af <file> signs in on this installation.\n";

// The options of the command, in the order its help shows them.
CommandOptions LoginOptionTable(CommandFrame& frame, LoginCall& call) {
    const auto password = [&frame, &call](bool strong) {
        frame.parser->getArgument(call.args.password, false);
        call.passwordGiven = true;
        if (strong) call.args.strongPassword = true;
        return kGoOn;
    };
    const auto readArgumentFile = [&frame, &call] {
        frame.parser->getArgument(call.args.argumentFile, false);
        int code = ProcessInputFile(call.args, frame.out);
        if (code != 0 && code != kErrEmptyPassword) {
            ReportArgumentFileError(frame.out, code, call.args.argumentFile);
            return StopWith(kUsageError);
        }
        if (code == kErrEmptyPassword) call.passwordGiven = true;
        LogArgumentFileRead(call.args.argumentFile, call.args.c_str());
        return kGoOn;
    };
    const auto samlInput = [&frame, &call](std::string& value) {
        frame.parser->getArgument(value, false);
        call.samlSignIn = true;
        return kGoOn;
    };
    CommandOptions options = RecordOptions(
        frame, call.args, "Logs into the given Hubserver by accepting the username and password",
        {"hs", "u", "p", "ps", "clp", "af", "f", "gt", "getSamlToken", "samlLoginFile", "samlLoginToken", "hsn", "sso",
         "localadmin", "ValidForMins", "h"},
        {{"p", [password] { return password(false); }, Optional({"password", "Password (Password in old scripts)"})},
         {"ps", [password] { return password(true); },
          Optional({"passwordstrong", "Strong Password (use save as script from GUI to get an encrypted version)"})},
         {"clp", call.clearPassword, Optional({"plainpasswordtext", "Plain text password "})},
         {"af", readArgumentFile, Optional({"argsfile", "Reads arguments from a file"})},
         {"f", call.tokenFile, Optional({"logintokenfile", "Saves token to a file"})},
         {"gt", call.giveToken, Optional({"giveYSDKToken", "Returns the token after login"})},
         {"getSamlToken", call.getSamlToken, Optional({"giveSamlToken", "Get Multihubcell token"})},
         {"samlLoginFile", [samlInput, &call] { return samlInput(call.samlLoginFile); },
          Optional({"SamlTokenFile", "Login using samlToken Provided through file"})},
         {"samlLoginToken", [samlInput, &call] { return samlInput(call.samlLoginToken); },
          Optional({"SamlToken", "Login using samlToken on console"})},
         {"sso", call.singleSignOn, Optional({"sso", "sso login from the user login credentials"})},
         {"localadmin", call.localAdmin,
          Optional({"localadmin",
                    "Login without any credentials. You must be logged in as administrator of this machine."})},
         {"ValidForMins", call.request.validForMinutes,
          Optional({"duration",
                    "Validity period (IN MINUTES) for the login token recieved :: Applicable to Saml token"})},
         {"oli", call.oliFile, kHidden},
         {"KsAccountsReq", call.accountsRequest, kHidden},
         {"featureType", call.featureType, kHidden},
         {"ysdktoken", call.ysdkToken, kHidden}});
    options.notes = kSignInFileNotes;
    return options;
}

// Options that cannot go together stop with 2.
Stop CheckConflicts(OutputFormatter& out, const LoginCall& call) {
    if (call.tokenFile.given && call.giveToken) {
        out.DisplayError(kErrInvalidArgument,
                         "Options -gt and -tf cannot be used together. Token can either be put on console or in a file");
        return StopWith(kFailure);
    }
    if (call.ysdkToken.given && (!call.getSamlToken || call.samlSignIn || call.singleSignOn || call.localAdmin)) {
        out.DisplayError(kErrInvalidArgument, "-ysdktoken option can only be used in combination with -getSamlToken");
        return StopWith(kFailure);
    }
    return kGoOn;
}

// -clp without a value, or with an empty one, names no password: refused with
// 1 before anything reaches the Hubserve.
Stop CheckClearPassword(OutputFormatter& out, const LoginCall& call) {
    if (!call.clearPassword.given || !call.clearPassword.value.empty()) return kGoOn;
    out.DisplayError(kErrMissingValue, "The password is missing: -clp takes the clear-text password as its value.");
    return StopWith(kUsageError);
}

// The credential of an existing SDK token replaces user and password.
Stop UseSdkToken(OutputFormatter& out, LoginCall& call) {
    if (getYSDKTokenInfoWS(call.ysdkToken.value, &call.tokenContents) != 0) {
        out.DisplayError(kErrInvalidArgument, "YSDK Token string is not valid");
        return StopWith(kFailure);
    }
    call.args.user.clear();
    WipeSecret(call.args.password);
    call.args.server = FieldText(call.tokenContents.hubserveHost);
    const _YSDKTokenFileContents& token = call.tokenContents;
    call.args.hubcellClientName = std::string(token.hubserveClientName, strnlen(token.hubserveClientName, 255));
    call.request.credential = FieldText(call.tokenContents.credential);
    call.clientNameKnown = true;
    return kGoOn;
}

// Host and client name of the session request; stops with 1.
Stop FillHost(OutputFormatter& out, LoginCall& call) {
    char clientName[256] = {};
    if (!call.args.server.empty()) {
        if (!CopyField(out, call.connection.hubserveHost, call.args.server, "Hubserver host name"))
            return StopWith(kUsageError);
        call.serverGiven = true;
        if (!call.args.hubcellClientName.empty()) {
            if (!CopyField(out, clientName, call.args.hubcellClientName, "Hubserver client name"))
                return StopWith(kUsageError);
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
    return kGoOn;
}

// Whether the sign-in sends a user name and password (not a single sign-on,
// a SAML sign-in or the credential of an SDK token).
bool SendsCredentials(const LoginCall& call) { return !call.singleSignOn && !call.samlSignIn && !call.ysdkToken.given; }

// Whether the password is typed at the prompt.
bool AsksPassword(const LoginCall& call) {
    return !call.clearPassword.given && call.args.password.empty() && !call.passwordGiven;
}

void NoteDomainUser(LoginCall& call) {
    if (std::strchr(call.request.userName, '\\')) call.request.loginKind = kDomainUser;
}

// The user name and password given with options or the argument file, into
// the request; stops with 1. Nothing is asked for yet.
Stop TakeGivenCredentials(OutputFormatter& out, LoginCall& call) {
    if (call.singleSignOn) call.request.loginKind = kSingleSignOn;
    if (!SendsCredentials(call)) return kGoOn;
    if (!call.args.user.empty()) {
        if (!CopyField(out, call.request.userName, call.args.user, "User name")) return StopWith(kUsageError);
        NoteDomainUser(call);
    }
    if (call.clearPassword.given)
        return CopyPassword(out, call.request.password, call.clearPassword.value.c_str()) ? kGoOn
                                                                                          : StopWith(kUsageError);
    if (AsksPassword(call)) return kGoOn;
    return UnscramblePassword(out, call);
}

// The user name and password that were not given, asked for on the console;
// stops with 1.
Stop AskCredentials(OutputFormatter& out, LoginCall& call, YKsConsole& console) {
    if (!SendsCredentials(call)) return kGoOn;
    if (call.args.user.empty()) {
        if (console.Read(call.request.userName, sizeof call.request.userName, "Enter User Name", false) <= 0) {
            out.SPrintf("Error: Failed to read user name\n");
            g_evDebug.debugLvl(0, "Error: Failed to read user name\n");
            return StopWith(kUsageError);
        }
        g_evDebug.debugLvl(1, "User Name:[%s]", call.request.userName);
        NoteDomainUser(call);
    }
    if (AsksPassword(call) &&
        console.ReadPassword(call.request.password, nullptr, sizeof call.request.password) < 0) {
        out.SPrintf("Error: Failed to read password\n");
        g_evDebug.debugLvl(0, "Error: Failed to read password.");
        return StopWith(kUsageError);
    }
    return kGoOn;
}

// Whether this machine is docked on a Hubserve named without its client name.
Stop CheckDocked(OutputFormatter& out, const LoginCall& call) {
    if (!(KSPlatformInfo::getKSPlatformType() & 1) || !call.serverGiven || call.clientNameKnown) return kGoOn;
    bool docked = false;
    YSDKResult code = isDockedOnHs(call.connection.hubserveHost, &docked);
    if (code != 0) {
        g_evDebug.debugLvl(0, "Invalid Server name passed from command line");
        return SdkFailed(out, code);
    }
    if (!docked) {
        YSDKResult notDocked = kSdkHubserveUnreachable;
        const char* text = YSDKGetErrorString(&notDocked);
        out.DisplayError(kSdkHubserveUnreachable, "%s%s", text ? text : "", kHsnHint);
        return StopWith(kFailure);
    }
    return kGoOn;
}

// A file written whole that could not be: 0x70c with the utility library's
// text, the file and the reason; stops with 2.
Stop FileNotWritten(OutputFormatter& out, const std::string& path, int reason) {
    const std::string failure =
        std::string(GetErrorString(kErrWriteFailed)) + " " + kslib::fileFailureText(path, reason);
    out.DisplayError(kErrWriteFailed, "%s", failure.c_str());
    return StopWith(kFailure);
}

// Saves a SAML token; the -f file, else SamlToken.token in the base folder.
Stop SaveSamlToken(OutputFormatter& out, LoginCall& call) {
    std::string path = call.tokenFile.value;
    if (!call.tokenFile.given) {
        KSPlatformInfo::setFocus(KSPI_Focus::getFocus());
        std::string folder;
        // Without the Base setting the base folder is the instance's folder.
        KSPI_Base::getHomeDirectory(folder);
        path = folder + "/SamlToken.token";
    }
    if (kslib::writePrivateFile(path, call.response.token) != kslib::PrivateWrite::Written)
        return FileNotWritten(out, path, errno);
    out.SPrintf("SamlToken Saved to [%s] file successfully.\n", path.c_str());
    return kGoOn;
}

// The argument file for later sign-ins: server, user and the strong form of
// the password.
Stop WriteSignInFile(OutputFormatter& out, LoginCall& call) {
    KSPassword passwords;
    std::vector<char> stored(KSPassword::storedSize(sizeof call.request.password), '\0');
    unsigned long size = stored.size();
    std::string keyFault;
    if (passwords.encryptStrong(call.request.password, stored.data(), &size, &keyFault) != KSPW_OK) {
        const std::string failure =
            std::string(GetErrorString(kErrWriteFailed)) + " " + call.oliFile + ": " + keyFault + ".";
        out.DisplayError(kErrWriteFailed, "%s", failure.c_str());
        return StopWith(kFailure);
    }
    std::string text = "[server]\n" + FieldText(call.connection.hubserveHost) + "\n[user]\n" +
                       FieldText(call.request.userName) + "\n[passwordstrong]\nyes\n[password]\n" + stored.data() +
                       "\n";
    const kslib::PrivateWrite written = kslib::writePrivateFile(call.oliFile, text);
    const int reason = errno;
    WipeSecret(text);
    WipeSecret(stored.data(), stored.size());
    if (written == kslib::PrivateWrite::NotCreated) {
        const std::string failure = kslib::fileFailureText("Failed to create file " + call.oliFile, reason);
        out.DisplayError(kErrInvalidArgument, "%s", failure.c_str());
        return StopWith(kUsageError);
    }
    if (written == kslib::PrivateWrite::NotWritten) return FileNotWritten(out, call.oliFile, reason);
    return kGoOn;
}

// Everything between the option loop and the end; answers the result.
int SignIn(CommandFrame& frame, LoginCall& call) {
    OutputFormatter& out = frame.out;
    YKsConsole console(true);
    if (Stop stop = frame.ReadOptions(LoginOptionTable(frame, call))) return stop.code();
    g_evDebug.debugLvl(10, "Command Line Input:%s", call.args.c_str().c_str());

    if (Stop stop = CheckConflicts(out, call)) return stop.code();
    if (Stop stop = CheckClearPassword(out, call)) return stop.code();
    if (call.ysdkToken.given)
        if (Stop stop = UseSdkToken(out, call)) return stop.code();
    if (Stop stop = FillHost(out, call)) return stop.code();
    if (call.localAdmin) {
        call.args.user = IsCurrentUserAdmin() ? kLocalAdminName : kLocalUserName;
        call.clearPassword.value.assign(1, ' ');
        call.clearPassword.given = true;
        call.loginFlag = 0;
    }
    if (Stop stop = TakeGivenCredentials(out, call)) return stop.code();
    if (Stop stop = CheckDocked(out, call)) return stop.code();

    if (call.samlSignIn && call.samlLoginFile.empty() && call.samlLoginToken.empty()) {
        g_evDebug.debugLvl(0, "SamlToken:: Token File location is empty");
        out.DisplayError(kErrEmptySaml, "Invalid Arguments. SamlTokenFile location/tokenString is Empty.");
        return kFailure;
    }

    call.connection.token = call.samlLoginToken;
    call.connection.tokenFile = call.samlLoginFile;
    YSDKResult result = YSDKInitializeWithLoginFlag(&call.connection, 1, call.loginFlag, 0);
    if (result != 0) {
        const char* text = YSDKGetErrorString(&result);
        std::string message = text ? text : "";
        if (result == kSdkHubserveUnreachable && call.serverGiven && !call.clientNameKnown) message += kHsnHint;
        out.DisplayError(ShownCode(result), "%s", message.c_str());
        return kFailure;
    }
    // Asked for only once the session is open, so that nobody types a
    // password for a Hubserve that is not there.
    if (Stop stop = AskCredentials(out, call, console)) return stop.code();

    if (call.tokenFile.given) call.request.tokenFile = call.tokenFile.value;
    call.request.featureType = call.accountsRequest ? 1 : call.featureType;
    call.request.samlLogin = call.samlSignIn;
    call.request.getSamlToken = call.getSamlToken;
    call.request.tokenFileGiven = call.tokenFile.given;
    call.request.getToken = call.giveToken;

    result = YSDKLoginApi(&call.request, &call.response);
    if (result == kSdkSignInNotice) {
        const char* text = YSDKGetErrorString(&result);
        OutputFormatter::Printf("%s", text ? text : "");
        return kFailure;
    }
    if (result == kSdkSignInRefused && call.passwordNotScrambled) {
        const char* text = YSDKGetErrorString(&result);
        out.DisplayError(ShownCode(result), "%s%s", text ? text : "", kClearTextHint);
        return kFailure;
    }
    if (result != 0) return SdkFailed(out, result).code();

    if (call.giveToken) {
        out.SPrintfstring("%s", &call.response.token);
    } else if (call.getSamlToken) {
        if (Stop stop = SaveSamlToken(out, call)) return stop.code();
    } else {
        out.SPrintf("User logged in successfully.\n");
    }
    g_evDebug.debugLvl(1, "GUID:[%s]\tUserId = [%d]", call.response.guid.c_str(), call.response.userId);

    (void)frame.FinishSession(kSuccess);
    if (!call.oliFile.empty())
        if (Stop stop = WriteSignInFile(out, call)) return stop.code();
    return kSuccess;
}

}  // namespace

_YCLLoginArgs::~_YCLLoginArgs() { WipeSecret(password); }

namespace {

// A key "password" without a value counts as an empty password given.
int NoteEmptyPassword(InputFileParser& file, _YCLLoginArgs& args, std::string&) {
    return args.password.empty() && file.IsOptionSupplied("password") ? kErrEmptyPassword : 0;
}

// A "passwordstrong" value that is no flag word leaves the flag as it was.
int ReadStrongFlag(InputFileParser& file, const char* key, _YCLLoginArgs& args, std::string&) {
    file.GetValue(key, args.strongPassword);
    return 0;
}

}  // namespace

// The password is left out of the dump altogether.
using LoginArgs = _YCLLoginArgs;
const RecordFields<LoginArgs>& _YCLLoginArgs::fields() {
    static const RecordFields<LoginArgs> fields{
        .rows = {
            {.option = "hs", .key = "server", .label = "\nHubserve:[", .field = &LoginArgs::server,
             .help = kHubserverHelp, .about = "the Hubserve host name"},
            {.option = "hsn", .key = "hubcellName", .label = "\nHubserveClientName:[",
             .field = &LoginArgs::hubcellClientName,
             .help = Optional({"hsClientName", "Hubserver Client Name"})},
            {.option = "u", .key = "user", .label = "User:[", .field = &LoginArgs::user,
             .help = Optional({"username", "User name"})},
            {.label = "InputFile:[", .field = &LoginArgs::argumentFile, .kind = FieldKind::ArgumentFile, .ending = "]"},
            {.key = "password", .field = &LoginArgs::password,
             .about = "the password as a script holds it, or its strong form with [passwordstrong] yes, as ylogin -oli "
                      "writes it"},
            {.key = "passwordstrong", .label = "Strong Password:[", .field = &LoginArgs::strongPassword, .ending = "]",
             .read = ReadStrongFlag, .about = "the password is in its strong form (y, yes or 1; n, no or 0)"},
        },
        .after = NoteEmptyPassword,
    };
    return fields;
}

namespace {

const bool kListed = ListArgumentFile<LoginArgs::fields>("ylogin");

}  // namespace

std::string _YCLLoginArgs::c_str() const { return DumpFields(*this); }

int ProcessInputFile(_YCLLoginArgs& args, OutputFormatter& out) {
    std::string error;
    return ReadArgumentFile(out, args, error);
}

bool IsCurrentUserAdmin() { return getuid() == 0; }

int yclLogin(std::string args, YAPI_OutputMode mode, std::string* output, bool argvMode, char** argv, int argc) {
    int result = kSuccess;
    {
        CommandFrame frame("ylogin", args, mode, output, argvMode, argv, argc, kFirstOptionWordNoSubcommand);
        LoginCall call;
        result = SignIn(frame, call);
    }
    // The option text may hold a password.
    WipeSecret(args);
    g_evDebug.debugLvl(1, "%s returned with error code:%d", "ylogin", result);
    // Whatever happened, no session of this call is left open.
    YSDKDeInitialize();
    return result;
}
