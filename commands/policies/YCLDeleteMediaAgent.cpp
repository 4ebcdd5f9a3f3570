// ydelete mediaagent: deconfigures and deletes a media agent in one request,
// forced with -forceDelete. The operator confirms on the console first,
// unless -y is given.

#include <string>

#include "kslib/Console.h"
#include "kslib/YEvDebug.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/EntityLookup.h"
#include "services/Messages.h"
#include "services/RecordFields.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

namespace {

struct DeleteMediaAgentArgs {
    std::string name;
    bool force = false;
    bool withoutQuestion = false;

    static const RecordFields<DeleteMediaAgentArgs>& fields();
};

using Args = DeleteMediaAgentArgs;
const RecordFields<Args>& DeleteMediaAgentArgs::fields() {
    static const RecordFields<Args> fields{{
        {.option = "m", .label = "[", .field = &Args::name, .help = {"mediaagent", "MediaAgent name"}, .ending = "]"},
        {.option = "forceDelete", .field = &Args::force},
        {.option = "y", .field = &Args::withoutQuestion, .help = Optional({"", "Delete without confirmation"})},
    }};
    return fields;
}

// What the help record leaves unsaid: the option that forces the deletion.
constexpr const char* kForceNotes =
    "A MediaAgent that still serves libraries is deleted only with -forceDelete; its libraries stay, without a\n"
    "MediaAgent.\n";

}  // namespace

int yclDeleteMediaAgent(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                        int argc) {
    CommandFrame frame("mediaagent", args, mode, out, argvMode, argv, argc);
    Args record;
    CommandOptions options =
        RecordOptions(frame, record, "Deconfigures and Deletes a MediaAgent", {"hs", "m", "y", "tf", "tk", "h"});
    options.notes = kForceNotes;
    if (Stop stop = frame.ReadOptions(options)) return stop.code();

    OutputFormatter& output = frame.out;
    AfterOptions(frame, record);
    if (!record.withoutQuestion) {
        YKsConsole console(true);
        // A console that cannot be read answers no.
        if (console.ReadYesNo("This command deconfigures and deletes a MediaAgent, do you want to continue (y/n) ? [n]",
                              YKsConsole::kNo) == YKsConsole::kNo) {
            output.SPrintf("Operation aborted.\n");
            g_evDebug.debugLvl(1, "Operation aborted.");
            return kSuccess;
        }
        g_evDebug.debugLvl(1, "Deletion of MediaAgent[%s] Confirmed.", record.name.c_str());
    }
    if (Stop stop = frame.ApplySession()) return stop.code();
    if (record.name.empty()) return NotSpecified(output, frame.help, "MediaAgent name").code();

    if (Stop stop = frame.Open()) return stop.code();
    EntityList<MediaAgents> mediaAgents;
    int index = -1;
    // The last media agent of the name in any case, unless one is spelled exactly so.
    if (Stop stop = LookUpEntity<MediaAgents>(output, mediaAgents, record.name,
                                              {.names = Names::ExactFirst, .word = "MediaAgent"}, index))
        return stop.code();

    _YConfigureClientParameters request;
    request.clientId = mediaAgents.items[index].id;
    request.operation = 2;
    request.appType = 0;
    request.stepFlag = 1;
    request.forceDelete = record.force;
    if (YSDKResult result = YSDKConfigureClient(&request)) return SdkFailed(output, result).code();
    output.SPrintf("Deleted the MediaAgent successfully.\n");
    NameDeletedTwin(output, mediaAgents, index, "The MediaAgent deleted is");
    g_evDebug.debugLvl(1, "Deleted the MediaAgent[%s] successfully.", record.name.c_str());
    return frame.FinishSession(kSuccess);
}
