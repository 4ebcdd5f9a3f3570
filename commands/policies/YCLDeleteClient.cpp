// ydelete client: deconfigures one or more clients, then deletes them with
// their Datapods. The operator confirms on the console first (unless -y), and
// again before data that archiver jobs rely on is pruned. With -deconfigure
// the clients are only deconfigured.

#include <list>
#include <string>
#include <vector>

#include "kslib/YEvDebug.h"
#include "sdk/YSDK.h"
#include "services/ArchiveConfirmation.h"
#include "services/CommandFrame.h"
#include "services/InputFileParser.h"
#include "services/Messages.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

namespace {

constexpr int kDeconfigure = 4;
constexpr int kDelete = 2;
constexpr const char* kSeparator = " ,";

// Replaces the names with the "client" values of the argument file; on a
// failure answers the reader's code and fills in its error text.
int ProcessInputFile(const std::string& fileName, std::list<std::string>& names, std::string& error) {
    InputFileParser file;
    if (int code = file.Parse(fileName.c_str())) {
        file.GetLastError(error);
        return code;
    }
    const int code = file.GetValues("client", names);
    if (code) file.GetLastError(error);
    return code;
}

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

// One configure request per client named, in the order of the names. Each
// name takes the first client of its spelling, else the first that differs
// only in case; a client that two names reach is asked for once. An unknown
// name stops the command before anything is changed.
Stop Resolve(OutputFormatter& out, const std::list<std::string>& names, ArchiveConfirmation& confirmation,
             std::vector<_YConfigureClientParameters>& requests) {
    SdkArray<_YClientInfo> clients;
    if (Stop stop = Listed(out, YSDKGetClients(&clients.items, &clients.count, "", 0), clients)) return stop;
    std::string unknown;
    for (const std::string& name : names) {
        const int index = FindNamed(clients, name, Match::First, Names::ExactFirst);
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

}  // namespace

int yclDeleteClient(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                    int argc) {
    CommandFrame frame("client", args, mode, out, argvMode, argv, argc);
    ArchiveConfirmation confirmation;
    std::list<std::string> names;
    bool withoutQuestion = false;
    bool deconfigureOnly = false;
    const auto addName = [&frame, &names] {
        std::string name;
        frame.parser->getArgument(name, false);
        names.push_back(name);
        return kGoOn;
    };
    const auto readArgumentFile = [&frame, &names] {
        std::string fileName;
        frame.parser->getArgument(fileName, false);
        std::string error;
        if (int code = ProcessInputFile(fileName, names, error)) {
            frame.out.DisplayError(code, "%s", error.c_str());
            return StopWith(kUsageError);
        }
        g_evDebug.debugLvl(1, "Input from File Name[%s]", fileName.c_str());
        return kGoOn;
    };
    if (Stop stop = frame.ReadOptions(
            {"Deconfigures and Deletes a client, along with the Datapods in it",
             {Option::Hubserver(),
              {"c", addName, kClientHelp},
              {"deconfigure", deconfigureOnly, Optional({nullptr, "Only deconfigures a Client"})},
              {"y", withoutQuestion, Optional({nullptr, "Delete without confirmation"})},
              Option::TokenFile(),
              Option::Token(),
              {"af", readArgumentFile, Optional({"clientfile", "Read clients Name from a file"})},
              Option::Help()}}))
        return stop.code();

    OutputFormatter& output = frame.out;
    removeDuplicates(names);
    const std::string joined = Joined(names);
    g_evDebug.debugLvl(10, "Command Line Input:HS Name:[%s],Client Names:[%s],Operation :[%s]",
                       frame.session.host.c_str(), joined.c_str(),
                       deconfigureOnly ? "Deconfigure Only" : "Deconfigure and Delete");
    if (!withoutQuestion) {
        const char* question =
            deconfigureOnly ? "This command deconfigures the client, do you want to continue (y/n) ? [n]"
                            : "This command deconfigures and deletes the client, do you want to continue (y/n) ? [n]";
        // A console that cannot be read answers no.
        if (confirmation.console.ReadYesNo(question, YKsConsole::kNo) == YKsConsole::kNo) {
            output.SPrintf("Operation aborted.\n");
            return kSuccess;
        }
        g_evDebug.debugLvl(10, "Operation on Client[%s] Confirmed.", joined.c_str());
    }
    if (Stop stop = frame.ApplySession()) return stop.code();
    if (names.empty()) return NotSpecified(output, frame.help, "Client name").code();

    if (Stop stop = frame.Open()) return stop.code();
    std::vector<_YConfigureClientParameters> requests;
    if (Stop stop = Resolve(output, names, confirmation, requests)) return stop.code();
    if (Stop stop = Configure(output, requests, kDeconfigure, 1)) return stop.code();
    if (deconfigureOnly) {
        output.SPrintf("Deconfigured the client successfully.\n");
        g_evDebug.debugLvl(1, "Deconfigured the client successfully.\n");
        if (Stop stop = frame.Close()) return stop.code();
        return kSuccess;
    }

    // Only archiver jobs are asked about; a "no" leaves the clients deconfigured.
    const Confirmation answer = ConfirmArchivedDataDeletion(output, confirmation, kArchiverJobs);
    if (answer == Confirmation::Failed) return kFailure;
    if (answer == Confirmation::Confirmed) {
        if (Stop stop = Configure(output, requests, kDelete, 0)) return stop.code();
        output.SPrintf("Deleted the client successfully.\n");
        g_evDebug.debugLvl(10, "Deleted the client successfully.\n");
    }
    if (Stop stop = frame.Close()) return stop.code();
    return kSuccess;
}
