// yoperation tapetrail: runs a Tapetrail policy, or with -cmd clone clones it
// under the name of -newname, which has the creation's limit.

#include <strings.h>

#include "commands/tracking/TapetrailPolicy.h"
#include "ycommand/Commands.h"

namespace {

struct RunArgs {
    std::string name;
    std::string newName;
    bool newNameGiven = false;
    std::string command;
};

const RecordFields<RunArgs>& Fields() {
    static const RecordFields<RunArgs> fields{{
        {.option = "trp", .label = "TR Policy Name:[", .field = &RunArgs::name,
         .help = {"tapetrailpolicy", "Tapetrail policy name"}, .ending = "]"},
        {.option = "newname", .field = &RunArgs::newName, .help = Optional({"newname", "New TR Policy name"}),
         .take = TakeNewName<RunArgs>},
        {.option = "cmd", .field = &RunArgs::command, .help = Optional({"policycmd", "Policy Command"})},
    }};
    return fields;
}

// What the help record leaves unsaid: the words of -cmd.
constexpr const char* kCommandNotes =
    "-cmd clone (in any case) clones the policy, under the name -newname gives; any other word, or none, runs\n"
    "the policy.\n";

}  // namespace

int yclTapetrail(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    CommandFrame frame("tapetrail", args, mode, out, argvMode, argv, argc);
    RunArgs run;
    CommandOptions options = RecordOptions(frame, run, "Runs a Tapetrail policy",
                                           {"hs", "trp", "newname", "cmd", "tf", "tk", "h"}, {}, Fields());
    options.notes = kCommandNotes;
    if (Stop stop = frame.ReadOptions(options)) return stop.code();
    LogCommandLineInput(DumpFields(run, Fields()));
    OutputFormatter& output = frame.out;
    // A missing name is reported before the session options are looked at.
    if (run.name.empty()) return NotSpecified(output, frame.help, "Tapetrail Policy name").code();
    if (Stop stop = frame.ApplySession()) return stop.code();
    _YTapetrailParameters request;
    if (!CopyField(output, request.policyName, run.name, "Tapetrail Policy name")) return kUsageError;
    if (run.newNameGiven) {
        if (Stop stop = NameTooLong(output, run.newName, kPolicyNameLimit, kPolicyNameWhat)) return stop.code();
        if (!FitsNewName(output, kPolicyNameLimit + 1, run.newName, kPolicyNameWhat)) return kUsageError;
    }

    if (Stop stop = frame.Open()) return stop.code();
    SdkArray<_YTapetrailPolicyInfo> policies;
    if (Stop stop = FetchEntities<TapetrailPolicies>(output, policies)) return stop.code();
    const _YTapetrailPolicyInfo* policy = nullptr;
    if (Stop stop = PickElement(output, policies, run.name, Match::First, Names::NoCase,
                                "Invalid TapetrailPolicy name %S", policy))
        return stop.code();
    request.policyId = policy->id;
    if (run.newNameGiven) {
        if (NameTaken(policies, run.newName))
            return NamedError(output, "New TapetrailPolicy name is in use: %S", run.newName).code();
        CopyField(output, request.policyName, run.newName, "New TR Policy name");
    }
    // Clone for the word "clone" in any case, run for anything else.
    request.operation = strcasecmp(run.command.c_str(), "clone") == 0 ? kTapetrailClone : kTapetrailRun;
    if (YSDKResult code = YSDKTapetrail(&request)) return SdkFailed(output, code).code();
    return RanSuccessfully(frame, "Tapetrail policy command was run successfully.\n").code();
}
