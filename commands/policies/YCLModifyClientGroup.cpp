// ymodify clientgroup: adds one client to a client group or removes it. The
// Hubserve's call takes the group's complete member list, so the command
// reads the current members, builds the new list and sends it. A member whose
// id has no client record is kept with its id and an empty name. Group and
// client are the ones of exactly the typed name when there is one.

#include <cstring>
#include <list>
#include <string>

#include "sdk/YSDK.h"
#include "services/ArgumentFile.h"
#include "services/CommandFrame.h"
#include "services/InputFileParser.h"
#include "services/Messages.h"
#include "services/RecordDump.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

namespace {

// The values of options and argument file. Description lines come from the
// argument file only.
struct _YCLModifyClientGroupArgs {
    std::string server;           // -hs, "server"
    std::string operation;        // -o, "operation"
    std::string clientName;       // -c, "client"
    std::string clientGroupName;  // -cg, "clientgroup"
    std::list<std::string> description;  // "description"
    std::string inputFile;        // -af

    std::string c_str() const {
        std::string lines;
        for (const std::string& line : description) lines += line + "\n";
        return DumpLine("\nHubserv Name: [", server) + DumpLine("Operation:[", operation) +
               DumpLine("Client Name:[", clientName) + DumpLine("Client Group Name:[", clientGroupName) +
               DumpLine("Description:[", lines) + DumpLine("Input file: [", inputFile, "]");
    }
};

int ProcessInputFile(_YCLModifyClientGroupArgs& args) {
    InputFileParser file;
    if (int code = file.Parse(args.inputFile.c_str())) return code;
    // An absent key leaves its field as it was.
    file.GetValue("server", args.server);
    file.GetValue("client", args.clientName);
    file.GetValue("clientgroup", args.clientGroupName);
    file.GetValue("operation", args.operation);
    file.GetValues("description", args.description);
    return 0;
}

Stop CheckOptions(CommandFrame& frame, const _YCLModifyClientGroupArgs& record) {
    OutputFormatter& out = frame.out;
    if (record.clientName.empty()) return NotSpecified(out, frame.help, "Client name");
    if (record.clientGroupName.empty()) return NotSpecified(out, frame.help, "ClientGroup name");
    if (record.operation.empty()) return NotSpecified(out, frame.help, "Operation");
    if (record.operation != "add" && record.operation != "delete") {
        out.DisplayError(kErrUnsupportedOption, "%s", "Unsupported operation");
        frame.Usage();
        return StopWith(kUsageError);
    }
    return kGoOn;
}

// The entry of an existing member: the id and name of its client record, or
// its id and an empty name when no record has the id.
_YClientInfo MemberEntry(const SdkArray<_YClientInfo>& clients, int64_t memberId) {
    _YClientInfo entry;
    entry.id = static_cast<int>(memberId);
    for (const _YClientInfo& client : clients) {
        if (client.id != memberId) continue;
        std::memcpy(entry.name, client.name, sizeof(entry.name));
        entry.name[sizeof(entry.name) - 1] = '\0';
        return entry;
    }
    g_evDebug.debugLvl(1, "Client group member [%lld] has no client record; kept without a name",
                       static_cast<long long>(memberId));
    return entry;
}

Stop MembershipRefused(OutputFormatter& out, const char* format, const _YCLModifyClientGroupArgs& record) {
    out.DisplayError(kErrInvalidArgument, format, record.clientName.c_str(), record.clientGroupName.c_str());
    return StopWith(kUsageError);
}

}  // namespace

int yclModifyClientGroup(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                         int argc) {
    CommandFrame frame("clientgroup", args, mode, out, argvMode, argv, argc);
    _YCLModifyClientGroupArgs record;
    if (Stop stop = frame.ReadOptions(
            {"Modifies the clientgroup",
             {Option::Hubserver(),
              {"o", record.operation, {"add|delete", "Operation to be performed on the clientgroup"}},
              {"c", record.clientName, kClientHelp},
              {"cg", record.clientGroupName, {"clientgroup", "Client Group name"}},
              ArgumentFileOption(frame, record),
              Option::TokenFile(),
              Option::Token(),
              Option::Help()}}))
        return *stop;
    if (Stop stop = ApplySession(frame, record)) return *stop;

    OutputFormatter& output = frame.out;
    if (Stop stop = CheckOptions(frame, record)) return *stop;
    _YClientGroupControlParams request;
    _YClientInfo newMember;
    if (!CopyField(output, request.clientGroupName, record.clientGroupName, "ClientGroup name") ||
        !CopyField(output, newMember.name, record.clientName, "Client name"))
        return kUsageError;
    request.operation = 3;
    request.descriptionLines.assign(record.description.begin(), record.description.end());

    if (Stop stop = frame.Open()) return *stop;
    SdkArray<_YClientGroupInfo> groups;
    if (Stop stop = Listed(output, YSDKGetClientGroups(&groups.items, &groups.count), groups)) return *stop;
    const int groupIndex = FindNamed(groups, record.clientGroupName, Match::First, Names::ExactFirst);
    if (groupIndex < 0) return *NameNotFound(output, groupIndex, "ClientGroup", record.clientGroupName, kUsageError);
    const _YClientGroupInfo& group = groups.items[groupIndex];
    request.clientGroupId = group.id;

    SdkArray<_YClientInfo> clients;
    int clientIndex = -1;
    if (Stop stop = FindClient(output, record.clientName, false, clients, clientIndex, Names::ExactFirst))
        return *stop;
    const int clientId = clients.items[clientIndex].id;
    newMember.id = clientId;

    if (record.operation == "add") {
        for (const _YClientGroupAssoc& member : group.members) {
            if (member.clientId == clientId)
                return *MembershipRefused(output, "Client <%s> is already part of ClientGroup <%s>", record);
            request.members.push_back(MemberEntry(clients, member.clientId));
        }
        request.members.push_back(newMember);
    } else {
        for (const _YClientGroupAssoc& member : group.members)
            if (member.clientId != clientId) request.members.push_back(MemberEntry(clients, member.clientId));
        if (request.members.size() == group.members.size())
            return *MembershipRefused(output, "Client <%s> is not part of ClientGroup <%s>", record);
    }

    if (YSDKResult code = YSDKClientGroupControl(&request)) return *SdkFailed(output, code);
    output.SPrintf("ymodify clientgroup <%s> operation successful.\n", record.operation.c_str());
    g_evDebug.debugLvl(1, "ymodify clientgroup <%s> operation successful.", record.operation.c_str());
    if (Stop stop = frame.Close()) return *stop;
    return kSuccess;
}
