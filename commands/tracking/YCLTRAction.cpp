// yoperation traction: sends one command (reach, pick, return, abort,
// container, rollback, delete, suspend, resume) to a Tapetrail action,
// naming the media concerned by barcode and a container when given. A word
// outside the table is sent as command 0, for the Hubserve to answer.

#include <strings.h>

#include <algorithm>
#include <string>

#include "commands/tracking/TrackingShapes.h"
#include "services/ValidateParams.h"
#include "ycommand/Commands.h"

namespace {

struct ActionArgs {
    int actionId = 0;
    std::string command;
    std::list<std::string> barcodes;
    std::string container;
};

// Each -b adds one barcode, commas and all.
Stop TakeBarcode(CommandFrame& frame, ActionArgs& args) {
    std::string barcode;
    frame.parser->getArgument(barcode, false);
    args.barcodes.push_back(barcode);
    return kGoOn;
}

const RecordFields<ActionArgs>& Fields() {
    static const RecordFields<ActionArgs> fields{{
        {.option = "tra", .label = "TR Action ID:[", .field = &ActionArgs::actionId,
         .help = {"traction", "Tapetrail action ID"}},
        {.option = "cmd", .label = "Command:[", .field = &ActionArgs::command, .help = {"actioncmd", "Action Command"},
         .ending = "]"},
        {.option = "b", .field = &ActionArgs::barcodes, .help = Optional({"mediabarcode", "Media Barcode"}),
         .take = TakeBarcode},
        {.option = "container", .field = &ActionArgs::container, .help = Optional({"sourcename", "Container Name"})},
    }};
    return fields;
}

struct ActionCommand {
    const char* word;
    int code;
    const char* does;  // what the help page says it does
};
// Compared without regard to case, in this order.
constexpr ActionCommand kCommands[] = {
    {"reach", kTRActionReach, "brings the media to the policy's destination"},
    {"pick", kTRActionPick, "takes the media out, to the policy's transit location when it has one"},
    {"return", kTRActionReturn, "puts media that reached the destination back where they lay"},
    {"abort", kTRActionAbort, "puts the media of a pending or picked action back and ends it"},
    {"container", kTRActionContainer,
     "puts the media (those of -b, else all) in the -container, or without one out of their containers"},
    {"rollback", kTRActionRollback, "puts picked or reached media back; the action is pending again"},
    {"delete", kTRActionDelete, "deletes the action, leaving its media where they are"},
    {"suspend", kTRActionSuspend, "holds the action until it is resumed"},
    {"resume", kTRActionResume, "lets a suspended action go on"},
};

int CommandCode(const std::string& word) {
    for (const ActionCommand& command : kCommands)
        if (strcasecmp(word.c_str(), command.word) == 0) return command.code;
    return 0;
}

// What the help record leaves unsaid: the words of -cmd, from the one table.
const char* CommandNotes() {
    static const std::string notes = [] {
        std::string text = "-cmd takes one of these words, in any case:\n";
        for (const ActionCommand& command : kCommands) {
            std::string word = command.word;
            word.resize(std::max<size_t>(word.size(), 11), ' ');
            text += " " + word + command.does + "\n";
        }
        return text + "Another word is sent as it is, for the Hubserve to answer.\n";
    }();
    return notes.c_str();
}

// The first action of the id; none is 0x303 "Invalid action ID <id>" and 2.
Stop FindAction(OutputFormatter& out, int actionId) {
    SdkArray<_YTRActionInfo> actions;
    if (Stop stop = Listed(out, YSDKGetTRActions(&actions.items, &actions.count), actions)) return stop;
    for (const _YTRActionInfo& action : actions)
        if (action.id == actionId) return kGoOn;
    out.DisplayError(kErrInvalidArgument, "Invalid action ID %d", actionId);
    return StopWith(kFailure);
}

// The ids of the media of the barcodes, all in one library; a refusal follows
// validateBarcodes' own error with 0x303 "Invalid input barcodes" and 2.
Stop MediaOfBarcodes(OutputFormatter& out, const std::list<std::string>& barcodes, std::vector<int>& mediaIds) {
    int libraryId = 0;
    int verifyRestriction = 0;
    if (validateBarcodes(libraryId, barcodes, mediaIds, out, verifyRestriction) && !mediaIds.empty()) return kGoOn;
    out.DisplayError(kErrInvalidArgument, "Invalid input barcodes");
    return StopWith(kFailure);
}

}  // namespace

int yclTRAction(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    CommandFrame frame("traction", args, mode, out, argvMode, argv, argc);
    ActionArgs action;
    CommandOptions options = RecordOptions(frame, action, "Execute command on a Tapetrail action",
                                           {"hs", "tra", "cmd", "b", "container", "tf", "tk", "h"}, {}, Fields());
    options.notes = CommandNotes();
    if (Stop stop = frame.ReadOptions(options)) return stop.code();
    LogCommandLineInput(DumpFields(action, Fields()));
    OutputFormatter& output = frame.out;
    if (action.actionId == 0) return NotSpecified(output, frame.help, "Tapetrail Action ID").code();
    if (action.command.empty()) return NotSpecified(output, frame.help, "Tapetrail Action Command").code();
    if (Stop stop = frame.ApplySession()) return stop.code();

    if (Stop stop = frame.Open()) return stop.code();
    if (Stop stop = FindAction(output, action.actionId)) return stop.code();
    _YSetTRActionParameters request;
    request.actionId = action.actionId;
    if (!action.barcodes.empty())
        if (Stop stop = MediaOfBarcodes(output, action.barcodes, request.mediaIds)) return stop.code();
    if (!action.container.empty())
        if (Stop stop = FindContainer(output, action.container, request.containerId)) return stop.code();
    request.operation = CommandCode(action.command);
    _YSetTRActionInfo info;
    if (YSDKResult code = YSDKSetTRAction(&request, &info)) return SdkFailed(output, code).code();
    return RanSuccessfully(frame, "Tapetrail action command was run successfully.\n").code();
}
