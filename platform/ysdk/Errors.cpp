#include "ysdk/Errors.h"

#include <atomic>

#include "kslib/CodeTexts.h"
#include "kslib/Files.h"
#include "sdk/DriveResultCodes.h"
#include "sdk/YSDK.h"

namespace ysdk {

// The stand-in's codes that the library names too keep the values it acts on.
static_assert(kCode<"SignInRefused"> == kSdkSignInRefused && kCode<"DriveEmpty"> == kSdkDriveEmpty &&
              kCode<"DriveCleaning"> == kSdkDriveCleaning);

namespace {

// The texts of the SDK's own codes that the stand-in answers or that the
// commands show as "the SDK's text" for a code of their own. A text that a
// command fills with values holds "%s" where each goes, and a text that a
// command completes with a sentence of its own has no final period (0x202
// gets ". Try again by providing missing commandline option -hsn").
constexpr kslib::CodeText<YSDKResult> kSdkTexts[] = {
    {0, "The operation completed successfully."},
    {kSdkNoRecords, "The Hubserve returned no records."},
    {kSdkNoResources, "The request cannot be prepared: memory or a resource it needs is not available."},
    {kSdkHubserveUnreachable, "The Hubserve cannot be reached"},
    {kSdkWaitTimedOut, "The wait for the job timed out before the job finished."},
    {kSdkWaitNoSuchJob, "The job to wait for is not known to the job controller."},
    {kSdkWaitJobNotCompleted, "The job finished without completing."},
    {kSdkWaitSessionEnded, "The wait for the job was interrupted: the session has ended."},
    {kSdkRequestFailed, "The web request failed."},
    {kSdkNotSupported, "The operation is not supported."},
    // Completed by the command with the value's name and what it needs.
    {kSdkInvalidValue, "Invalid value for"},
    {kSdkDefaultBackupSet, "The operation is not allowed on the default backup set."},
    // Deconfiguring is one-way: the text says how a client of the name is had again.
    {kSdkClientDeconfigured,
     "The client is deconfigured, which cannot be undone: to use it again, delete it (ydelete client, which "
     "takes its backups off their copies) and register it anew (yoperation register)."},
    {kSdkAgentDeconfigured, "The Datapod is deconfigured on the client."},
    {kSdkOnDemandBackupSet, "The operation is not allowed on an on-demand backup set."},
    // Filled with the file's name and the option word "af".
    {kSdkFileNotOpened, "Unable to open the file [%s] given with the option -%s."},
    {kSdkSourcePathsFile, "The source paths file cannot be read."},
    {kSdkDefaultSubclient, "The operation is not allowed on the default subclient."},
    {kSdkWrongPolicyKind, "The storage policy is not of the kind the operation needs."},
    {kSdkContentIsWholeRoot, "A whole root cannot be given as subclient content."},
    {kSdkPasswordsDiffer, "The password and its confirmation do not match."},
    {kSdkTimeOutOfRange, "The date-time is out of range. Give it as mm/dd/yyyy hh:mm:ss or yyyy/mm/dd hh:mm:ss."},
    {kSdkTimeDoesNotExist, "The date-time does not exist."},
    {kSdkFilterPathsFile, "The filter paths file cannot be read."},
    {kSdkContentForm, "The subclient content is not in the form the Datapod needs."},
    // Filled with the content entry.
    {kSdkContentNotDiscovered, "The subclient content [%s] was not found among the discovered contents."},
    // Filled with the file's name and the option word "af".
    {kSdkBadVolumeFile, "The file [%s] given with the option -%s holds a volume id of 0 or an empty mount path."},
};

constexpr const char* kUnknownText = "The Hubserve answered an error that has no description.";

std::atomic<YSDKResult> lastError{0};
// The refusal of this thread's last call that came with a text of its own.
thread_local YSDKResult refusedCode = 0;
thread_local std::string refusedText;

// The refusal's own text for the code, or null.
const char* refusalText(YSDKResult code) {
    return code != 0 && code == refusedCode ? refusedText.c_str() : nullptr;
}

}  // namespace

const char* errorText(YSDKResult code) {
    for (const StandInCode& standIn : kStandInCodes)
        if (standIn.value == code) return standIn.text;
    return kslib::textOfCode(kSdkTexts, code, kUnknownText);
}

YSDKResult rememberError(YSDKResult code) {
    if (code != 0) lastError = code;
    return code;
}

YSDKResult refuseWithText(YSDKResult code, const std::string& text) {
    explainCode(code, text);
    return rememberError(code);
}

void explainCode(YSDKResult code, const std::string& text) {
    refusedCode = code;
    refusedText = text;
}

YSDKResult refuseForFile(YSDKResult code, const std::string& file, int reason) {
    std::string text = errorText(code);
    if (text.ends_with('.')) text.pop_back();
    return refuseWithText(code, text + " (" + kslib::fileFailureText(file, reason) + ").");
}

void forgetRefusalText() {
    refusedCode = 0;
    refusedText.clear();
}

bool isExplained(YSDKResult code) { return refusalText(code) != nullptr; }

}  // namespace ysdk

const char* YSDKGetErrorString(const YSDKResult* code) {
    if (!code) return ysdk::errorText(-1);
    const char* own = ysdk::refusalText(*code);
    return own ? own : ysdk::errorText(*code);
}

const char* YSDKGetLastErrorString() {
    const char* own = ysdk::refusalText(ysdk::lastError);
    return own ? own : ysdk::errorText(ysdk::lastError);
}
