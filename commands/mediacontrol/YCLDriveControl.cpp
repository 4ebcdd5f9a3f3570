// ydrive unload, reset, clean, stampmedia and verify: one request of drive
// control for a drive of an enabled library. The word chooses the operation
// code, the name of the output sink that heads every error line, and the
// help page. A verification that found no medium to read (the drive is empty
// or being cleaned) has that as its outcome: the Hubserve's text is printed as
// the result, and as nothing was verified the command fails (2), as stampmedia
// of that drive does. Any other failure (a refusal, an ended session, a store
// failure) is an error, as for the other words.

#include <vector>

#include "commands/mediacontrol/ControlRequest.h"
#include "sdk/DriveResultCodes.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/Messages.h"
#include "services/RecordFields.h"
#include "ycommand/Commands.h"

namespace {

constexpr int kVerifyOperation = 0x4a;

struct DriveOperation {
    const char* word;  // also the sink's and the help page's name
    int code;
    const char* logLine;
    const char* description;
    bool needsMediaIdentifier;
};

const DriveOperation kOperations[] = {
    {"unload", 0x2a, "Operation:Unloading a Drive", "Unloads a given drive", false},
    {"reset", 0x0c, "Operation:Resetting a Drive", "Resets  a given drive", false},
    {"clean", 0x26, "Operation:Cleaning a Drive", "Cleans  a given drive", false},
    {"stampmedia", 0x74, "Operation:Stamp Media", "Labels media associated with stand-alone drives", true},
    {"verify", kVerifyOperation, "Operation:Verify Media", "Verify media associated from drive level", false},
};

const DriveOperation* OperationOf(const std::string& word) {
    for (const DriveOperation& operation : kOperations)
        if (word == operation.word) return &operation;
    return nullptr;
}

bool IsVerificationOutcome(YSDKResult result) { return result == kSdkDriveEmpty || result == kSdkDriveCleaning; }

// The answer of a verification. It reads the medium and changes nothing:
// like a listing, it closes its session before it prints what it found, so
// that a failing close is its error (2). Found no medium to read, it prints
// the Hubserve's text as it is on a line of its own, and answers 2: a script
// never takes a drive that held nothing to verify for a verified one.
int VerificationAnswered(CommandFrame& frame, YSDKResult result) {
    if (result != 0 && !IsVerificationOutcome(result)) return SdkFailed(frame.out, result).code();
    if (Stop stop = frame.Close()) return stop.code();
    if (result == 0) {
        ShowSuccess(frame.out);
        return kSuccess;
    }
    const char* text = YSDKGetErrorString(&result);
    const std::string outcome = text ? text : "";
    g_evDebug.debugLvl(1, "%s", outcome.c_str());
    frame.out.SPrintf("%s\n", outcome.c_str());
    return kFailure;
}

}  // namespace

int yclDriveControl(std::string word, std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode,
                    char** argv, int argc) {
    const DriveOperation* operation = OperationOf(word);
    if (!operation) return RefuseOperationWord(word, mode, out);
    g_evDebug.debugLvl(1, "%s", operation->logLine);
    CommandFrame frame(operation->word, args, mode, out, argvMode, argv, argc);
    DriveArgs record;
    const std::vector<const char*> shown = operation->needsMediaIdentifier
                                               ? std::vector<const char*>{"hs", "dr", "l", "b", "tf", "tk", "h"}
                                               : std::vector<const char*>{"hs", "dr", "l", "tf", "tk", "h"};
    if (Stop stop = frame.ReadOptions(RecordOptions(frame, record, operation->description, shown))) return stop.code();
    if (Stop stop = ApplySession(frame, record)) return stop.code();
    if (Stop stop = CheckDriveNames(frame, record)) return stop.code();
    if (operation->needsMediaIdentifier && record.mediaIdentifier.empty())
        return NotSpecified(frame.out, frame.help, "Media Identifier").code();

    if (Stop stop = frame.Open()) return stop.code();
    _YDriveControlParams request;
    if (Stop stop = ResolveDrive(frame, record, false, request)) return stop.code();
    request.operation = operation->code;
    request.mediaIdentifier = record.mediaIdentifier;
    const YSDKResult result = YSDKDriveControl(&request);
    if (operation->code == kVerifyOperation) return VerificationAnswered(frame, result);
    return RequestAnswered(frame, result).code();
}
