// yoperation setpassphrase: creates or changes the encryption pass-phrase of
// one client. The phrases are typed at the console without echo (standard
// input when there is no terminal), checked, sealed with the password
// library and sent sealed; no pass-phrase, clear or sealed, reaches the
// output, the debug log or an error line, and every buffer that held one is
// wiped. Without -hs the platform's Hubserve host is used.
//
// The client is the one of exactly the typed name when there is one, else the
// first one in another case: the pass-phrase of the client the user spelled
// out is the one changed.

#include <strings.h>

#include <cstring>
#include <string>
#include <vector>

#include "commands/admin/PassPhraseCall.h"
#include "kslib/Console.h"
#include "kslib/Password.h"
#include "kslib/YEvDebug.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/EntityLookup.h"
#include "services/Messages.h"
#include "services/RecordFields.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

namespace {

struct _YCLSetPassPhraseArgs {
    std::string hubserve;
    std::string clientName;
    std::string operation;

    static const RecordFields<_YCLSetPassPhraseArgs>& fields();
    std::string c_str() const { return DumpFields(*this); }
};

using Args = _YCLSetPassPhraseArgs;
const RecordFields<Args>& _YCLSetPassPhraseArgs::fields() {
    static const RecordFields<Args> fields{{
        {.option = "hs", .label = "\nHubserve:[", .field = &Args::hubserve, .kind = FieldKind::Hubserve},
        {.option = "c", .label = "Client Name[", .field = &Args::clientName, .help = kClientHelp},
        {.option = "o", .label = "Operation[", .field = &Args::operation,
         .help = {"operation", "operation(create|modify)"}},
    }};
    return fields;
}

enum class Operation { Create, Modify };

// The dialogue's refusals are plain lines of the output, not error lines.
Stop RefusePhrases(OutputFormatter& out, const char* printed, const char* logged) {
    out.SPrintf("%s", printed);
    g_evDebug.debugLvl(0, "%s", logged);
    return StopWith(kUsageError);
}

constexpr const char* kEmptyPrinted = "Error: Pass-phrases should be non empty.\n";
constexpr const char* kEmptyLogged = "Error: Pass-phrases is empty";
constexpr const char* kMismatchPrinted = "Error: Pass-phrases do not match.\n";
constexpr const char* kMismatchLogged = "Error: Pass-phrases do not match.";
constexpr const char* kReadFailedPrinted = "Error: Failed to read passphrase\n";

Stop ReadOperation(CommandFrame& frame, const std::string& word, Operation& operation) {
    if (word.empty()) return NotSpecified(frame.out, frame.help, "Operation");
    if (strcasecmp(word.c_str(), "create") == 0) {
        operation = Operation::Create;
    } else if (strcasecmp(word.c_str(), "modify") == 0) {
        operation = Operation::Modify;
    } else {
        frame.out.DisplayError(kErrInvalidArgument, "Operation should be either create or modify");
        return StopWith(kFailure);
    }
    return kGoOn;
}

Stop ReadNewPassPhrase(OutputFormatter& out, YKsConsole& console, PassPhraseCall& call) {
    if (console.ReadPassword(call.first, "Pass-Phrase") < 0 || console.ReadPassword(call.second, "Again") < 0)
        return RefusePhrases(out, kReadFailedPrinted, "Error: Failed to read passphrase.");
    if (!call.first[0]) return RefusePhrases(out, kEmptyPrinted, kEmptyLogged);
    if (std::strcmp(call.first, call.second) != 0) return RefusePhrases(out, kMismatchPrinted, kMismatchLogged);
    return kGoOn;
}

Stop ReadChangedPassPhrase(OutputFormatter& out, YKsConsole& console, PassPhraseCall& call) {
    constexpr const char* kReadFailedLogged = "Error: Failed to read pass-phrase.";
    if (console.ReadPassword(call.first, "Old Pass-Phrase") < 0)
        return RefusePhrases(out, kReadFailedPrinted, kReadFailedLogged);
    if (console.ReadPassword(call.second, "New Pass-Phrase") < 0)
        return RefusePhrases(out, "Error: Failed to read pass-phrase\n", kReadFailedLogged);
    if (console.ReadPassword(call.third, "New Pass-Phrase Again") < 0)
        return RefusePhrases(out, kReadFailedPrinted, kReadFailedLogged);
    if (!call.first[0] || !call.second[0]) return RefusePhrases(out, kEmptyPrinted, kEmptyLogged);
    if (std::strcmp(call.second, call.third) != 0) return RefusePhrases(out, kMismatchPrinted, kMismatchLogged);
    if (std::strcmp(call.first, call.third) == 0)
        return RefusePhrases(out,
                             "New pass-phrase you entered is same as the old pass-phrase you entered. Please enter new "
                             "pass-phrase that is different from the old one.\n",
                             "Error: New pass-phrase is same as the old pass-phras.");
    return kGoOn;
}

// Seals a pass-phrase into a text of the request, in a buffer of the size the
// sealed form needs; false when the form cannot be made.
bool Seal(const char* clear, std::string& sealed) {
    std::vector<char> buffer(KSPassword::storedSize(std::strlen(clear)), '\0');
    unsigned long size = buffer.size();
    const bool made = KSPassword().encrypt(clear, buffer.data(), &size) == KSPW_OK;
    if (made) sealed.assign(buffer.data(), strnlen(buffer.data(), buffer.size()));
    WipeSecret(buffer.data(), buffer.size());
    return made;
}

}  // namespace

int yclSetPassPhrase(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                     int argc) {
    CommandFrame frame("setpassphrase", args, mode, out, argvMode, argv, argc);
    _YCLSetPassPhraseArgs record;
    if (Stop stop = frame.ReadOptions(RecordOptions(frame, record, "Creates a PassPhrase for the given client",
                                                    {"hs", "c", "o", "tf", "tk", "h"},
                                                    {Option::Help(kNamedHelpHelp)})))
        return stop.code();

    OutputFormatter& output = frame.out;
    AfterOptions(frame, record);
    if (record.clientName.empty()) return NotSpecified(output, frame.help, "Client name").code();
    if (!FitsField(output, sizeof frame.connection.hubserveHost, record.hubserve, "Hubserver host name"))
        return kUsageError;
    frame.UseConfiguredHostUnlessGiven();
    Operation operation = Operation::Create;
    if (Stop stop = ReadOperation(frame, record.operation, operation)) return stop.code();

    PassPhraseCall call;
    YKsConsole console(true);
    if (Stop stop = operation == Operation::Create ? ReadNewPassPhrase(output, console, call)
                                                   : ReadChangedPassPhrase(output, console, call))
        return stop.code();
    // The token options are looked at only once the phrases are typed.
    if (Stop stop = frame.ApplySession(kTokenConflictTk)) return stop.code();

    if (Stop stop = frame.Open()) return stop.code();
    SdkArray<_YClientInfo> clients;
    int index = -1;
    if (Stop stop = LookUpEntity<Clients>(output, clients, record.clientName,
                                          {.match = Match::First, .names = Names::ExactFirst}, index))
        return stop.code();
    call.request.clientId = clients.items[index].id;
    if (!Seal(call.first, call.request.passPhrase) ||
        (operation == Operation::Modify && !Seal(call.third, call.request.newPassPhrase))) {
        ReportSdkError(output, kSdkNoResources);
        return kFailure;
    }
    if (YSDKResult result = YSDKSetPassPhrase(&call.request)) {
        ReportSdkError(output, result, {record.clientName});
        return kFailure;
    }
    const char* done =
        operation == Operation::Create ? "Created Pass-Phrase Successfully" : "Modified Pass-Phrase Successfully";
    output.SPrintf("%s.\n", done);
    g_evDebug.debugLvl(1, "%s", done);
    return frame.FinishSession(kSuccess);
}
