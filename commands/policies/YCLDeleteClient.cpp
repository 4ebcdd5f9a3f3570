// ydelete client: deconfigures one or more clients, then deletes them with
// their Datapods. The operator confirms on the console first (unless -y), and
// again, once they are deconfigured, before data that archiver jobs rely on
// is pruned: a "no" there leaves them deconfigured, and the command says so
// and ends with 3. With -deconfigure the clients are only deconfigured. The
// Hubserve refuses to deconfigure a client that it would refuse to delete (a
// job in flight uses it, another client's replication set replicates to it),
// so such a refusal changes nothing.

#include <list>
#include <string>
#include <vector>

#include "kslib/YEvDebug.h"
#include "sdk/YSDK.h"
#include "services/ArchiveConfirmation.h"
#include "services/CommandFrame.h"
#include "services/EntityLookup.h"
#include "services/InputFileParser.h"
#include "services/Messages.h"
#include "services/RecordFields.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

namespace {

constexpr int kDeconfigure = 4;
constexpr int kDelete = 2;
constexpr const char* kSeparator = " ,";

// Sorts the names in byte order and drops repeats of the same spelling.
void removeDuplicates(std::list<std::string>& names) {
    names.sort();
    names.unique();
}

std::string Joined(const std::list<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += name + kSeparator;
    return text;
}

struct DeleteClientArgs {
    std::string hubserve;
    std::list<std::string> names;
    bool deconfigureOnly = false;
    bool withoutQuestion = false;
    std::string inputFile;

    static const RecordFields<DeleteClientArgs>& fields();
};

using Args = DeleteClientArgs;

// Each -c adds one name.
Stop AddName(CommandFrame& frame, Args& args) {
    std::string name;
    frame.parser->getArgument(name, false);
    args.names.push_back(name);
    return kGoOn;
}

// The file's names replace those before; a file without the key is refused.
int ReadNames(InputFileParser& file, const char* key, Args& args, std::string& error) {
    const int code = file.GetValues(key, args.names);
    if (code) file.GetLastError(error);
    return code;
}

// -af: a file that cannot be read stops with 1 and the reader's code and text.
Stop TakeClientFile(CommandFrame& frame, Args& args) {
    frame.parser->getArgument(args.inputFile, false);
    std::string error;
    if (int code = ReadArgumentFile(frame.out, args, error)) {
        frame.out.DisplayError(code, "%s", error.c_str());
        return StopWith(kUsageError);
    }
    g_evDebug.debugLvl(1, "Input from File Name[%s]", args.inputFile.c_str());
    return kGoOn;
}

std::string NamesShown(const Args& args) { return Joined(args.names); }
std::string OperationShown(const Args& args) {
    return args.deconfigureOnly ? "Deconfigure Only" : "Deconfigure and Delete";
}

const RecordFields<Args>& DeleteClientArgs::fields() {
    static const RecordFields<Args> fields{{
        {.option = "hs", .label = "HS Name:[", .field = &Args::hubserve, .kind = FieldKind::Hubserve, .ending = "],"},
        {.option = "c", .key = "client", .label = "Client Names:[", .field = &Args::names, .help = kClientHelp,
         .ending = "],", .take = AddName, .read = ReadNames, .show = NamesShown,
         .about = "the client names; they replace the names of the -c options before -af (one value a line)"},
        {.option = "deconfigure", .label = "Operation :[", .field = &Args::deconfigureOnly,
         .help = Optional({nullptr, "Only deconfigures a Client"}), .ending = "]", .show = OperationShown},
        {.option = "y", .field = &Args::withoutQuestion, .help = Optional({nullptr, "Delete without confirmation"})},
        {.option = "af", .field = &Args::inputFile, .kind = FieldKind::ArgumentFile,
         .help = Optional({"clientfile", "Read clients Name from a file"}), .take = TakeClientFile},
    }};
    return fields;
}

const bool kListed = ListArgumentFile<Args::fields>("ydelete client");

// One configure request per client named, in the order of the names, and
// the index of each client among `clients`. Each name takes the client of
// its spelling, else the one that differs only in case (several are
// ambiguous); a client that two names reach is asked for once. An unknown
// name stops the command before anything is changed.
Stop Resolve(OutputFormatter& out, const std::list<std::string>& names, ArchiveConfirmation& confirmation,
             EntityList<Clients>& clients, std::vector<int>& indexes,
             std::vector<_YConfigureClientParameters>& requests) {
    if (Stop stop = FetchEntities<Clients>(out, clients)) return stop;
    std::string unknown;
    for (const std::string& name : names) {
        const int index = FindNamed(clients, name, Match::First, Names::ExactFirst);
        if (index == kAmbiguousName) return AmbiguousName(out, "Client", name);
        if (index < 0) {
            unknown += name + kSeparator;
            continue;
        }
        const int id = clients.items[index].id;
        bool seen = false;
        for (const _YConfigureClientParameters& request : requests) seen = seen || request.clientId == id;
        if (seen) {
            g_evDebug.debugLvl(1, "Client[%s] is named twice; it is deleted once", name.c_str());
            continue;
        }
        _YConfigureClientParameters request;
        request.clientId = id;
        requests.push_back(request);
        indexes.push_back(index);
        SetEntityField(confirmation.entity, EntityField::Type, kClientEntity);
        SetEntityField(confirmation.entity, EntityField::ClientId, id);
        SetEntityField(confirmation.entity, EntityField::ClientName, name);
        confirmation.AddEntity();
    }
    if (unknown.empty()) return kGoOn;
    out.DisplayError(kErrInvalidArgument, "Invalid Client names %s", unknown.c_str());
    return StopWith(kFailure);
}

// Sends the requests as one step: the single call for one client, the sequence call for more.
Stop Configure(OutputFormatter& out, std::vector<_YConfigureClientParameters>& requests, int operation,
               int stepFlag) {
    for (_YConfigureClientParameters& request : requests) {
        request.appType = 0;
        request.operation = operation;
        request.reserved = 0;
        request.stepFlag = stepFlag;
    }
    const YSDKResult result =
        requests.size() == 1 ? YSDKConfigureClient(&requests.front()) : YSDKConfigureClients(&requests);
    return result ? SdkFailed(out, result) : kGoOn;
}

constexpr const char* kDeconfiguredFirst =
    "The client is deconfigured first, which cannot be undone: a no to the question about archived data that may "
    "follow leaves it deconfigured, not deleted.";

// What the help record leaves unsaid: deconfiguring is one-way.
constexpr const char* kDeconfigureNotes =
    "Deconfiguring cannot be undone: no command configures a deconfigured client again, and registering\n"
    "its name answers that it is registered already. Its backups can still be restored to another client\n"
    "(yoperation restore -dc); to back it up again, delete it (which takes its backups off their copies)\n"
    "and register it anew (yoperation register). A deletion deconfigures first: a no to its question\n"
    "about archived data leaves the client deconfigured.\n";

}  // namespace

int yclDeleteClient(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                    int argc) {
    CommandFrame frame("client", args, mode, out, argvMode, argv, argc);
    ArchiveConfirmation confirmation;
    Args record;
    CommandOptions options =
        RecordOptions(frame, record, "Deconfigures and Deletes a client, along with the Datapods in it",
                      {"hs", "c", "deconfigure", "y", "tf", "tk", "af", "h"});
    options.notes = kDeconfigureNotes;
    if (Stop stop = frame.ReadOptions(options)) return stop.code();

    OutputFormatter& output = frame.out;
    removeDuplicates(record.names);
    AfterOptions(frame, record);
    if (!record.withoutQuestion) {
        // Before the first yes, a deletion says what a later no to the
        // archived-data question leaves behind, since deconfiguring comes first.
        const std::string question =
            record.deconfigureOnly
                ? "This command deconfigures the client, do you want to continue (y/n) ? [n]"
                : std::string(kDeconfiguredFirst) +
                      "\nThis command deconfigures and deletes the client, do you want to continue (y/n) ? [n]";
        // A console that cannot be read answers no.
        if (confirmation.console.ReadYesNo(question.c_str(), YKsConsole::kNo) == YKsConsole::kNo) {
            output.SPrintf("Operation aborted.\n");
            return kSuccess;
        }
        g_evDebug.debugLvl(10, "Operation on Client[%s] Confirmed.", Joined(record.names).c_str());
    }
    if (Stop stop = frame.ApplySession()) return stop.code();
    if (record.names.empty()) return NotSpecified(output, frame.help, "Client name").code();

    if (Stop stop = frame.Open()) return stop.code();
    std::vector<_YConfigureClientParameters> requests;
    EntityList<Clients> clients;
    std::vector<int> indexes;
    if (Stop stop = Resolve(output, record.names, confirmation, clients, indexes, requests)) return stop.code();
    if (Stop stop = Configure(output, requests, kDeconfigure, 1)) return stop.code();
    if (record.deconfigureOnly) {
        output.SPrintf("Deconfigured the client successfully.\n");
        g_evDebug.debugLvl(1, "Deconfigured the client successfully.\n");
        return frame.FinishSession(kSuccess);
    }

    // Only archiver jobs are asked about, once the clients are deconfigured.
    // What refuses the deletion of a client refuses its deconfiguring too, so
    // a failure here is one no check ahead could see, and a "no" is a
    // deletion declined: each says that the clients stay deconfigured.
    switch (ConfirmArchivedDataDeletion(output, confirmation, kArchiverJobs)) {
    case Confirmation::Failed: return LeftDeconfigured(output, "client", StopWith(kFailure)).code();
    case Confirmation::Declined:
        return frame.FinishSession(LeftDeconfigured(output, "client", StopWith(kDeclined)).code());
    case Confirmation::Confirmed: break;
    }
    if (Stop stop = Configure(output, requests, kDelete, 0)) return LeftDeconfigured(output, "client", stop).code();
    output.SPrintf("Deleted the client successfully.\n");
    for (int index : indexes) NameDeletedTwin(output, clients, index, "The client deleted is");
    g_evDebug.debugLvl(10, "Deleted the client successfully.\n");
    return frame.FinishSession(kSuccess);
}
