// ylist quickmedia: the media that hold a client's protected data, narrowed
// to an agent type, instance, backup set and subclient, to a browse time range
// and to the copies of one precedence, with the columns chosen by letter
// codes. Names are found without regard to case, the last match winning, in
// the order client, agent type, instance, backup set, subclient.

#include <climits>
#include <string>

#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/Lookups.h"
#include "services/Messages.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

namespace {

// The column codes, in the order of the columns, and those shown when -co is not given.
constexpr const char* kColumnCodes = "ebcltposr";
constexpr const char* kDefaultColumns = "bclpos";
// A selective copy precedence is sent raised by this.
constexpr int kSelectivePrecedence = 1000;

struct QuickMediaOptions {
    std::string columns;
    std::string client, agentType, instance, backupSet, subclient;
    std::string browseFrom, browseTo;
    int synchronous = 0;
    int selective = 0;
    bool synchronousGiven = false;
    bool selectiveGiven = false;
};

CommandOptions QuickMediaOptionTable(CommandFrame& frame, QuickMediaOptions& o) {
    // The precedences are read as numbers, each remembering that it was given.
    const auto precedence = [&frame](int& value, bool& given) {
        return [&frame, &value, &given] {
            frame.parser->getArgument(value);
            given = true;
            return kGoOn;
        };
    };
    return {
        "Quicklist of media",
        {Option::Hubserver(),
         {"co", o.columns, Optional({"e|b|c|l|t|p|o|s|r", "Columns to display (e|b|c|l|t|p|o|s|r)"})},
         {"c", o.client, kClientHelp},
         {"a", o.agentType, Optional(kAgentTypeHelp)},
         {"i", o.instance, Optional(kInstanceHelp)},
         {"b", o.backupSet, Optional(kBackupSetHelp)},
         {"s", o.subclient, Optional(kSubclientHelp)},
         {"bf", o.browseFrom, Optional({"browsefrom", "Browse From"})},
         {"bt", o.browseTo, Optional({"browseto", "Browse To"})},
         {"syp", precedence(o.synchronous, o.synchronousGiven),
          Optional({"syncprecedence", "Synchronous copy precedence"})},
         {"sep", precedence(o.selective, o.selectiveGiven), Optional({"selprecedence", "Selective copy precedence"})},
         Option::TokenFile(),
         Option::Token(),
         Option::Help()}};
}

Stop InvalidPrecedence(OutputFormatter& out) {
    out.DisplayError(kErrInvalidArgument, "Invalid copy precedence no, must be greater than 0");
    return StopWith(kUsageError);
}

// The checks made before the session opens; the copy precedence to send.
Stop CheckOptions(CommandFrame& frame, QuickMediaOptions& o, int& agentType, int& copyPrecedence) {
    OutputFormatter& out = frame.out;
    if (Stop stop = CheckColumnCodes(frame, o.columns, kColumnCodes, kDefaultColumns)) return stop;
    if (o.client.empty()) return NotSpecified(out, frame.help, "Client name");
    if (!o.agentType.empty() && !KnownAgentType(out, o.agentType, agentType)) return StopWith(kUsageError);
    if (o.selectiveGiven && o.synchronousGiven) {
        out.DisplayError(kErrInvalidArgument, "Only one out of selective/synchronous copy precedence can be specified");
        return StopWith(kUsageError);
    }
    if ((o.selectiveGiven && o.selective < 1) || (o.synchronousGiven && o.synchronous < 1))
        return InvalidPrecedence(out);
    // A selective precedence that cannot be raised without overflowing names no copy.
    if (o.selectiveGiven && o.selective > INT_MAX - kSelectivePrecedence) return InvalidPrecedence(out);
    copyPrecedence = o.selectiveGiven ? o.selective + kSelectivePrecedence : o.synchronousGiven ? o.synchronous : 0;
    for (const std::string* time : {&o.browseFrom, &o.browseTo}) {
        if (time->empty()) continue;
        if (const int code = VerifyTimeFormat(*time)) {
            ReportSdkError(out, code);
            return StopWith(kUsageError);
        }
    }
    return kGoOn;
}

// The names of the request as typed; a name that does not fit is refused.
bool CopyNames(OutputFormatter& out, const QuickMediaOptions& o, _YQuickGetMediaParameters& request) {
    return CopyField(out, request.clientName, o.client, "Client name") &&
           CopyField(out, request.appName, o.agentType, "Datapod") &&
           CopyField(out, request.instanceName, o.instance, "Instance name") &&
           CopyField(out, request.backupSetName, o.backupSet, "Backupset name") &&
           CopyField(out, request.subclientName, o.subclient, "Subclient name");
}

// In the session: the client, then, as far as they are named, the agent type
// installed on it, the instance, the backup set and the subclient.
Stop Resolve(CommandFrame& frame, const QuickMediaOptions& o, DrillDown& drill, _YQuickGetMediaParameters& request) {
    OutputFormatter& out = frame.out;
    if (Stop stop = ResolveClient(out, drill, false)) return stop;
    if (!o.agentType.empty())
        if (Stop stop = ResolveAgentType(out, drill)) return stop;
    if (o.agentType.empty() && !(o.instance.empty() && o.backupSet.empty() && o.subclient.empty()))
        return NotSpecified(out, frame.help, "Datapod");
    if (!o.instance.empty()) {
        if (Stop stop = FetchInstances(out, drill)) return stop;
        if (Stop stop = FindLastNamed(out, drill.instances, o.instance, "Instance", drill.instanceId)) return stop;
    }
    if (!o.backupSet.empty()) {
        if (Stop stop = FetchBackupSets(out, drill)) return stop;
        if (Stop stop = FindLastNamed(out, drill.backupSets, o.backupSet, "BackupSet", drill.backupSetId)) return stop;
    }
    if (!o.subclient.empty()) {
        if (Stop stop = FetchSubclients(out, drill)) return stop;
        if (Stop stop = FindLastNamed(out, drill.subclients, o.subclient, "SubClient", request.subclientId))
            return stop;
    }
    request.clientId = drill.clientId;
    request.appType = drill.agentType;
    request.instanceId = drill.instanceId;
    request.backupSetId = drill.backupSetId;
    return kGoOn;
}

void PrintMedia(OutputFormatter& out, const std::string& columns, const SdkArray<_YQuickMediaInfo>& media) {
    if (media.size() == 0) {
        out.SPrintf("No media information to display.\n");
        return;
    }
    const auto shown = [&columns](char code) { return columns.find(code) != std::string::npos; };
    out.SetColumn(0, "EXPORTLOCATION", COL_TEXT4, 15, shown('e'));
    out.SetColumn(1, "BARCODE", COL_TEXT, 10, shown('b'));
    out.SetColumn(2, "CONTAINER", COL_TEXT4, 20, shown('c'));
    out.SetColumn(3, "LIBRARY", COL_TEXT4, 10, shown('l'));
    out.SetColumn(4, "MEDIATYPE", COL_TEXT, 10, shown('t'));
    out.SetColumn(5, "STORAGEPOLICY", COL_TEXT4, 20, shown('p'));
    out.SetColumn(6, "COPYNAME", COL_TEXT4, 10, shown('o'));
    out.SetColumn(7, "SUBCLIENT", COL_TEXT4, 10, shown('s'));
    out.SetColumn(8, "COPYPRECEDENCE", COL_INT, 15, shown('r'));
    int row = 0;
    for (const _YQuickMediaInfo& medium : media)
        out.InsertRow(row++, FieldText(medium.exportLocation).c_str(), FieldText(medium.barcode).c_str(),
                      FieldText(medium.container).c_str(), FieldText(medium.library).c_str(),
                      FieldText(medium.mediaType).c_str(), FieldText(medium.storagePolicy).c_str(),
                      FieldText(medium.copyName).c_str(), FieldText(medium.subclient).c_str(), medium.copyPrecedence);
    out.Print();
}

}  // namespace

int yclListQuickMedia(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    CommandFrame frame("quickmedia", args, mode, out, argvMode, argv, argc);
    QuickMediaOptions o;
    if (Stop stop = frame.ReadOptions(QuickMediaOptionTable(frame, o))) return stop.code();
    if (Stop stop = frame.ApplySession()) return stop.code();
    DrillDown drill;
    drill.agentType = 0;  // no agent type unless -a names one
    _YQuickGetMediaParameters request;
    if (Stop stop = CheckOptions(frame, o, drill.agentType, request.copyPrecedence)) return stop.code();
    drill.clientName = o.client;
    drill.agentTypeName = o.agentType;
    drill.instanceName = o.instance;
    drill.backupSetName = o.backupSet;
    if (Stop stop = PrepareRequests(frame.out, drill)) return stop.code();
    if (!CopyNames(frame.out, o, request)) return kUsageError;
    request.browseFrom.dateTime = o.browseFrom;
    request.browseTo.dateTime = o.browseTo;

    if (Stop stop = frame.Open()) return stop.code();
    if (Stop stop = Resolve(frame, o, drill, request)) return stop.code();
    SdkArray<_YQuickMediaInfo> media;
    if (Stop stop = Listed(frame.out, YSDKGetQuickMedia(&request, &media.items, &media.count), media))
        return stop.code();
    if (Stop stop = frame.Close()) return stop.code();
    PrintMedia(frame.out, o.columns, media);
    return kSuccess;
}
