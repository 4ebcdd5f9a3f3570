// ymodify clientgroup: adds one client to a client group or removes it. The
// Hubserve's call takes the group's complete member list, so the command
// reads the current members, builds the new list and sends it. A member whose
// id has no client record is kept with its id and an empty name. Group and
// client are the ones of exactly the typed name when there is one.

#include <cstring>
#include <list>
#include <string>

#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/EntityLookup.h"
#include "services/Messages.h"
#include "services/RecordFields.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

namespace {

// The values of options and argument file. Description lines come from the
// argument file only.
struct _YCLModifyClientGroupArgs {
    std::string server;
    std::string operation;
    std::string clientName;
    std::string clientGroupName;
    std::list<std::string> description;
    std::string inputFile;

    static const RecordFields<_YCLModifyClientGroupArgs>& fields();
    std::string c_str() const { return DumpFields(*this); }
};

using Args = _YCLModifyClientGroupArgs;
const RecordFields<Args>& _YCLModifyClientGroupArgs::fields() {
    static const RecordFields<Args> fields{{
        {.option = "hs", .key = "server", .label = "\nHubserv Name: [", .field = &Args::server,
         .kind = FieldKind::Hubserve},
        {.option = "o", .key = "operation", .label = "Operation:[", .field = &Args::operation,
         .help = {"add|delete", "Operation to be performed on the clientgroup"}},
        {.option = "c", .key = "client", .label = "Client Name:[", .field = &Args::clientName, .help = kClientHelp},
        {.option = "cg", .key = "clientgroup", .label = "Client Group Name:[", .field = &Args::clientGroupName,
         .help = {"clientgroup", "Client Group name"}},
        {.key = "description", .label = "Description:[", .field = &Args::description, .dump = FieldDump::Lines},
        {.option = "af", .label = "Input file: [", .field = &Args::inputFile, .kind = FieldKind::ArgumentFile,
         .ending = "]"},
    }};
    return fields;
}

const bool kListed = ListArgumentFile<Args::fields>("ymodify clientgroup");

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
    const CommandOptions options =
        RecordOptions(frame, record, "Modifies the clientgroup", {"hs", "o", "c", "cg", "af", "tf", "tk", "h"});
    if (Stop stop = frame.ReadOptions(options)) return stop.code();
    if (Stop stop = ApplySession(frame, record)) return stop.code();

    OutputFormatter& output = frame.out;
    if (Stop stop = CheckOptions(frame, record)) return stop.code();
    _YClientGroupControlParams request;
    _YClientInfo newMember;
    if (!CopyField(output, request.clientGroupName, record.clientGroupName, "ClientGroup name") ||
        !CopyField(output, newMember.name, record.clientName, "Client name"))
        return kUsageError;
    request.operation = 3;
    request.descriptionLines.assign(record.description.begin(), record.description.end());

    if (Stop stop = frame.Open()) return stop.code();
    EntityList<ClientGroups> groups;
    int groupIndex = -1;
    if (Stop stop = LookUpEntity<ClientGroups>(output, groups, record.clientGroupName,
                                               {.match = Match::First, .names = Names::ExactFirst, .code = kUsageError},
                                               groupIndex))
        return stop.code();
    const _YClientGroupInfo& group = groups.items[groupIndex];
    request.clientGroupId = group.id;

    SdkArray<_YClientInfo> clients;
    int clientIndex = -1;
    if (Stop stop =
            LookUpEntity<Clients>(output, clients, record.clientName, {.names = Names::ExactFirst}, clientIndex))
        return stop.code();
    const int clientId = clients.items[clientIndex].id;
    newMember.id = clientId;

    if (record.operation == "add") {
        for (const _YClientGroupAssoc& member : group.members) {
            if (member.clientId == clientId)
                return MembershipRefused(output, "Client <%s> is already part of ClientGroup <%s>", record).code();
            request.members.push_back(MemberEntry(clients, member.clientId));
        }
        request.members.push_back(newMember);
    } else {
        for (const _YClientGroupAssoc& member : group.members)
            if (member.clientId != clientId) request.members.push_back(MemberEntry(clients, member.clientId));
        if (request.members.size() == group.members.size())
            return MembershipRefused(output, "Client <%s> is not part of ClientGroup <%s>", record).code();
    }

    if (YSDKResult code = YSDKClientGroupControl(&request)) return SdkFailed(output, code).code();
    output.SPrintf("ymodify clientgroup <%s> operation successful.\n", record.operation.c_str());
    g_evDebug.debugLvl(1, "ymodify clientgroup <%s> operation successful.", record.operation.c_str());
    return frame.FinishSession(kSuccess);
}
