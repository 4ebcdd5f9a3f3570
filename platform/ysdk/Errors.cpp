#include "ysdk/Errors.h"

#include <atomic>

#include "kslib/CodeTexts.h"
#include "sdk/YSDK.h"

namespace ysdk {

namespace {

// The texts of the SDK's own codes that the stand-in answers or that the
// commands show as "the SDK's text" for a code of their own. A text that a
// command fills with values holds "%s" where each goes, and a text that a
// command completes with a sentence of its own has no final period (0x202
// gets ". Try again by providing missing commandline option -hsn").
constexpr kslib::CodeText<YSDKResult> kSdkTexts[] = {
    {0, "The operation completed successfully."},
    {12, "The Hubserve returned no records."},
    {0x202, "The Hubserve cannot be reached"},
    {0x204, "The wait for the job timed out before the job finished."},
    {0x205, "The job to wait for is not known to the job controller."},
    {0x206, "The job finished without completing."},
    {0x207, "The wait for the job was interrupted: the session has ended."},
    {0x281, "The web request failed."},
    {0x301, "The operation is not supported."},
    {0x306, "The operation is not allowed on the default backup set."},
    {0x307, "The client is deconfigured."},
    {0x308, "The Datapod is deconfigured on the client."},
    {0x309, "The operation is not allowed on an on-demand backup set."},
    // Filled with the file's name and the option word "af".
    {0x30a, "Unable to open the file [%s] given with the option -%s."},
    {0x30b, "The source paths file cannot be read."},
    {0x30c, "The operation is not allowed on the default subclient."},
    {0x30f, "The storage policy is not of the kind the operation needs."},
    {0x311, "A whole root cannot be given as subclient content."},
    {0x315, "The date-time is out of range."},
    {0x316, "The date-time does not exist."},
    {0x318, "The filter paths file cannot be read."},
    {0x320, "The subclient content is not in the form the Datapod needs."},
    // Filled with the content entry.
    {0x321, "The subclient content [%s] was not found among the discovered contents."},
    // Filled with the file's name and the option word "af".
    {0x401, "The file [%s] given with the option -%s holds a volume id of 0 or an empty mount path."},
};

constexpr const char* kUnknownText = "The Hubserve answered an error that has no description.";

std::atomic<YSDKResult> lastError{0};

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

}  // namespace ysdk

const char* YSDKGetErrorString(const YSDKResult* code) {
    return code ? ysdk::errorText(*code) : ysdk::errorText(-1);
}

const char* YSDKGetLastErrorString() { return ysdk::errorText(ysdk::lastError); }
