// ymedia deletecontents: erases the contents of one medium, given by
// barcode, and moves it to a scratch pool of its library. The data is lost
// for good, so the command first warns on the console and asks for a typed
// confirmation, unless -eraseAndReuseMedia says the caller has confirmed.
// The warning, the prompt and the refusal go to standard output in every
// output mode; no answer but the exact confirmation text, read whole, erases.

#include <cstring>
#include <string>

#include "commands/mediacontrol/ControlRequest.h"
#include "commands/mediacontrol/MediaRequest.h"
#include "kslib/Console.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/Messages.h"
#include "services/ValidateParams.h"
#include "ycommand/Commands.h"

namespace {

constexpr const char* kConfirmation = "erase and reuse media";
constexpr const char* kRefusal = "Exiting delete contents:confirm string incorrect";
// Room for the confirmation and more; a longer line is a failed read, which refuses.
constexpr int kAnswerSize = 1024;

// The warning, then (unless the caller has confirmed) the typed confirmation.
// A line that differs in any way, or a failed read, refuses with 1.
Stop Confirmed(bool confirmedByCaller) {
    OutputFormatter::Printf("deleting contents results in the following:\n");
    OutputFormatter::Printf("-You will not be able to recover previously stored data\n");
    OutputFormatter::Printf("-Media will be moved to the specified Scratch or Saved pool\n");
    if (confirmedByCaller) return kGoOn;
    OutputFormatter::Printf("To continue type \"erase and reuse media\" below\n");
    char answer[kAnswerSize] = {};
    YKsConsole console(true);
    if (console.Read(answer, kAnswerSize, nullptr, false) >= 0 && std::strcmp(answer, kConfirmation) == 0) return kGoOn;
    OutputFormatter::Printf("%s\n", kRefusal);
    g_evDebug.debugLvl(1, "%s", kRefusal);
    return StopWith(kUsageError);
}

}  // namespace

int yclDeleteContents(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    CommandFrame frame("deletecontents", args, mode, out, argvMode, argv, argc);
    std::string barcode, scratchPool;
    bool confirmedByCaller = false;
    if (Stop stop = frame.ReadOptions(
            {"Performs Delete contents operation",
             {Option::Hubserver(),
              {"b", barcode, {"barcode", "Barcode"}},
              {"srp", scratchPool, {"scratchpool", "Destination Scratchpool name"}},
              Option::TokenFile(),
              Option::Token(),
              {"eraseAndReuseMedia", confirmedByCaller, Optional({"eraseAndReuseMedia", "Erase and Reuse Media"})},
              Option::Help(kHidden)}}))
        return stop.code();
    if (Stop stop = Confirmed(confirmedByCaller)) return stop.code();
    if (Stop stop = frame.ApplySession()) return stop.code();
    if (barcode.empty()) return NotSpecified(frame.out, frame.help, "Media barcode").code();
    if (scratchPool.empty()) return NotSpecified(frame.out, frame.help, "Destination scratchpool").code();

    if (Stop stop = OpenMediaSession(frame, kUsageError)) return stop.code();
    _YMediaExportParams request = MediaRequest(kMediaEraseContents);
    if (Stop stop = ResolveBarcodes(frame.out, {barcode}, request)) return stop.code();
    if (!validateScratchPoolName(request.libraryId, scratchPool, request.destinationScratchPoolId, frame.out))
        return kFailure;
    return SendMediaRequest(frame, request, {"Deleted contents of the media successfully.", 10}).code();
}
