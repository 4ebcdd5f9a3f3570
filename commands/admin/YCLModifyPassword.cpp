// ymodify password: changes the passwords a Datapod uses on a client: the
// account it works under and, for the Oracle Datapods, the database connect
// and catalog connect accounts. The entity is named by client, Datapod and,
// as the Datapod needs, instance, backup set and subclient. The new values
// are never options: they are asked on the console, passwords without echo
// and each typed twice, in every output mode. A successful change prints
// nothing.
//
// Each name picks the record of exactly that name, else the last one listed
// whose name differs only in case; several such twins are refused, so that
// the passwords of an entity nobody named are never changed.

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "kslib/Console.h"
#include "kslib/YEvDebug.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/DrillDownRows.h"
#include "services/Messages.h"
#include "services/RecordFields.h"
#include "services/PasswordDialogue.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

namespace {

// The Datapods whose passwords the command changes.
constexpr std::array kAcceptedTypes = {1,  4,  8,  11, 14, 16, 22, 24, 33, 34, 35, 41, 42, 43, 44, 45, 47, 48, 50, 54,
                                       55, 56, 57, 58, 65, 66, 67, 68, 69, 70, 73, 75, 78, 80, 81, 82, 83, 85, 91};
// The Oracle Datapods, which have connect accounts.
constexpr std::array kOracleTypes = {22, 80};
// The Oracle and SQL Server Datapods, whose passwords need no subclient.
constexpr std::array kNoSubclientTypes = {4, 16, 22, 70, 80, 81};

bool isOneOf(std::span<const int> types, int type) { return std::find(types.begin(), types.end(), type) != types.end(); }

// Typed user and service names are read up to this many bytes, terminator included.
constexpr int kTypedNameBuffer = 256;

// The request; its passwords are wiped when the call ends.
struct PasswordsRequest : _YChangePasswordsParameters {
    PasswordsRequest() = default;
    PasswordsRequest(const PasswordsRequest&) = delete;
    PasswordsRequest& operator=(const PasswordsRequest&) = delete;
    ~PasswordsRequest() {
        WipeSecret(password, sizeof password);
        WipeSecret(catalogConnectPassword, sizeof catalogConnectPassword);
        WipeSecret(connectPassword, sizeof connectPassword);
    }
};

// How the dialogue reports a failed reading: printed as ordinary output and
// logged at level 0, each with the display name.
struct ReadFailure {
    const char* printed;
    const char* logged;
};
constexpr ReadFailure kConnectUserNotRead{"%s: Error: Failed to read SQL connect name\n",
                                          "%s,Failed to read SQL connect name"};
constexpr ReadFailure kServiceNotRead{"%s: Error: Failed to read service name\n", "%s,Failed to read service name"};
constexpr ReadFailure kCatalogUserNotRead{"%s: Error: Failed to read Catalog connect user name\n",
                                          "%s,Failed to read Catalog connect user name"};
constexpr ReadFailure kUserNotRead{"%s: Error: Failed to read user name\n", "%s,Failed to read user name"};
constexpr const char* kName = "password";

// One answer typed into a request field; an empty answer counts only where it may be empty.
Stop ReadAnswer(OutputFormatter& out, YKsConsole& console, char* field, const char* prompt, bool mayBeEmpty,
                const ReadFailure& failure) {
    const int read = console.Read(field, kTypedNameBuffer, prompt, false);
    if (read > 0 || (read == 0 && mayBeEmpty)) return kGoOn;
    out.SPrintf(failure.printed, kName);
    g_evDebug.debugLvl(0, failure.logged, kName);
    return StopWith(kUsageError);
}

template <size_t N>
Stop ReadPassword(OutputFormatter& out, YKsConsole& console, char (&field)[N]) {
    return ReadPasswordTwice(out, console, kName, nullptr, field, N, "%s,Failed to read password");
}

// The account the Datapod works under.
Stop AskAccount(OutputFormatter& out, YKsConsole& console, PasswordsRequest& request) {
    if (Stop stop = ReadAnswer(out, console, request.userName, "User Name", false, kUserNotRead)) return stop;
    return ReadPassword(out, console, request.password);
}

// The Oracle dialogue: the connect account, then as answered the catalog connect account and the user account.
Stop AskOracle(OutputFormatter& out, YKsConsole& console, PasswordsRequest& request) {
    if (Stop stop = ReadAnswer(out, console, request.connectUser, "Connect username", false, kConnectUserNotRead))
        return stop;
    if (Stop stop = ReadPassword(out, console, request.connectPassword)) return stop;
    if (Stop stop = ReadAnswer(out, console, request.connectServiceName, "Service name", true, kServiceNotRead))
        return stop;
    if (console.ReadYesNo("Do you want to use catalog connect ? [n]", YKsConsole::kNo) == YKsConsole::kYes) {
        if (Stop stop = ReadAnswer(out, console, request.catalogConnectUser, "Catalog connect user name", false,
                                   kCatalogUserNotRead))
            return stop;
        if (Stop stop = ReadPassword(out, console, request.catalogConnectPassword)) return stop;
        if (Stop stop = ReadAnswer(out, console, request.catalogServiceName, "Service name", true, kServiceNotRead))
            return stop;
    }
    if (console.ReadYesNo("Do you want to change user account and passwd (only for windows clients) ? [n]",
                          YKsConsole::kNo) == YKsConsole::kYes)
        return AskAccount(out, console, request);
    return kGoOn;
}

// Copies the names as typed into the request; one that does not fit is refused (0x305, 1).
Stop NameEntity(OutputFormatter& out, const DrillDown& drill, const std::string& subclient,
                PasswordsRequest& request) {
    const bool fit = CopyField(out, request.clientName, drill.clientName, "Client name") &&
                     CopyField(out, request.appName, drill.agentTypeName, "Datapod") &&
                     CopyField(out, request.instanceName, drill.instanceName, "Instance name") &&
                     CopyField(out, request.backupSetName, drill.backupSetName, "Backupset name") &&
                     CopyField(out, request.subclientName, subclient, "Subclient name");
    return fit ? kGoOn : StopWith(kUsageError);
}

// The entity's levels, looked up in the session.
Stop ResolveEntity(CommandFrame& frame, DrillDown& drill, const std::string& subclient, int& subclientId) {
    OutputFormatter& out = frame.out;
    if (Stop stop = ResolveClient(out, drill, false)) return stop;
    if (Stop stop = ResolveAgentType(out, drill)) return stop;
    if (!isOneOf(kAcceptedTypes, drill.agentType)) {
        out.DisplayError(kErrInvalidArgument, "The Datapod is not supported by this command");
        return StopWith(kUsageError);
    }
    if (subclient.empty() && !isOneOf(kNoSubclientTypes, drill.agentType))
        return NotSpecified(out, frame.help, "SubClient name");
    if (Stop stop = FetchInstances(out, drill)) return stop;
    if (Stop stop = ChooseInstance(out, drill, false)) return stop;
    if (Stop stop = FetchBackupSets(out, drill)) return stop;
    if (Stop stop = ChooseBackupSet(out, drill, false)) return stop;
    if (subclient.empty()) return kGoOn;
    if (Stop stop = FetchSubclients(out, drill)) return stop;
    return FindLastNamed(out, drill.subclients, subclient, "SubClient", subclientId, Names::ExactFirst);
}

struct EntityArgs {
    DrillDown drill;
    std::string subclient;

    static const RecordFields<EntityArgs>& fields();
};

using NameRows = DrillDownRows<EntityArgs>;
const RecordFields<EntityArgs>& EntityArgs::fields() {
    static const RecordFields<EntityArgs> fields{{
        NameRows::Client(),
        NameRows::AgentType(),
        NameRows::Instance(),
        NameRows::BackupSet(),
        NameRows::Subclient(),
    }};
    return fields;
}

}  // namespace

int yclModifyPassword(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                      int argc) {
    CommandFrame frame("password", args, mode, out, argvMode, argv, argc);
    EntityArgs record;
    DrillDown& drill = record.drill;
    drill.names = Names::ExactFirst;
    const CommandOptions options = RecordOptions(frame, record, "Modifies Agent Passwords",
                                                 {"hs", "c", "a", "i", "b", "s", "tf", "tk"}, {Option::Help(kHidden)});
    if (Stop stop = frame.ReadOptions(options)) return stop.code();

    OutputFormatter& output = frame.out;
    if (Stop stop = ApplySession(frame, record)) return stop.code();
    if (Stop stop = RequireClientAndAgentType(output, frame.help, drill)) return stop.code();
    if (Stop stop = AskCapabilities(output, drill)) return stop.code();
    g_evDebug.debugLvl(6, "%s:SupportInstances[%s],SupportBackupSets[%s]", drill.agentTypeName.c_str(),
                       drill.hasInstances ? "Yes" : "No", drill.hasBackupSets ? "Yes" : "No");
    PasswordsRequest request;
    if (Stop stop = PrepareRequests(output, drill)) return stop.code();
    if (Stop stop = NameEntity(output, drill, record.subclient, request)) return stop.code();

    if (Stop stop = frame.Open()) return stop.code();
    if (Stop stop = ResolveEntity(frame, drill, record.subclient, request.subclientId)) return stop.code();
    YKsConsole console(true);
    const Stop dialogue = isOneOf(kOracleTypes, drill.agentType) ? AskOracle(output, console, request)
                                                              : AskAccount(output, console, request);
    if (dialogue) return dialogue.code();
    request.clientId = drill.clientId;
    request.appType = drill.agentType;
    request.instanceId = drill.instanceId;
    request.backupSetId = drill.backupSetId;
    if (YSDKResult result = YSDKChangePasswords(&request)) return SdkFailed(output, result).code();
    return frame.FinishSession(kSuccess);
}
