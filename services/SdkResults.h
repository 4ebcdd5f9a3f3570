#pragma once
// The results of SDK calls: failures reported with the SDK's code and text,
// and the arrays of listing calls owned so that every road releases them.

#include <cstdint>
#include <initializer_list>
#include <string>

#include "sdk/FieldText.h"
#include "sdk/YSDK.h"
#include "services/OutputFormatter.h"
#include "services/Stop.h"

// The error code shown for an SDK result: its low 32 bits.
int ShownCode(YSDKResult code);
// Reports an SDK failure: its code and its text, printed as data.
void ReportSdkError(OutputFormatter& out, YSDKResult code);
// Reports an SDK failure and stops with 2, the code of a failed SDK call.
Stop SdkFailed(OutputFormatter& out, YSDKResult code);
// The failure of a server script's run (YSDKExecuteScript): "execscript:
// Error 0x<code>: <text>" and a line end on standard error alone, whatever
// the output mode; neither logged nor handed to the caller. Stops with 2.
Stop ScriptRunFailed(YSDKResult code);
// Prints a server script's output with the format (one text of any length);
// an empty output is the error 0x201 "Failed to populate output." and stops with 2.
Stop PrintScriptOutput(OutputFormatter& out, const char* format, const std::string& output);
// Reports an SDK failure whose text the values fill (a client name, a file
// name), printed as data.
void ReportSdkError(OutputFormatter& out, YSDKResult code, std::initializer_list<std::string> values);
// Reports an argument file (-af) that cannot be read: the SDK's text of the
// code, which names the file and the option, filled in and printed as data.
void ReportArgumentFileError(OutputFormatter& out, YSDKResult code, const std::string& file);

// A result array of an SDK listing call, released with delete[].
template <typename T>
struct SdkArray {
    T* items = nullptr;
    int32_t count = -1;

    SdkArray() = default;
    ~SdkArray() { delete[] items; }
    SdkArray(const SdkArray&) = delete;
    SdkArray& operator=(const SdkArray&) = delete;

    T* begin() const { return items; }
    T* end() const { return items && count > 0 ? items + count : items; }
    int32_t size() const { return items && count > 0 ? count : 0; }
};

// What a listing call that answered a null array with a count of entries is
// reported as: 0x304 and this text.
extern const char kListWithoutEntries[];
// Whether a listing call answered a null array that claims entries (a null
// array of no entries is an empty list).
template <typename T>
bool WithoutEntries(const SdkArray<T>& list) {
    return !list.items && list.count != 0;
}
// Reports a listing call that answered a null array with a count of entries; stops with 2.
Stop ListWithoutEntries(OutputFormatter& out);

// The answer of a listing call: a failure is reported and stops with 2, and so
// does a null array that claims entries; a null array of no entries is an
// empty list.
template <typename T>
Stop Listed(OutputFormatter& out, YSDKResult result, const SdkArray<T>& list) {
    if (result != 0) return SdkFailed(out, result);
    if (WithoutEntries(list)) return ListWithoutEntries(out);
    return kGoOn;
}

// The job array of a YSDKGetJobs result, released with delete[].
struct SdkJobs {
    _YGetJobsInfo info;

    SdkJobs() = default;
    ~SdkJobs() { delete[] info.jobs; }
    SdkJobs(const SdkJobs&) = delete;
    SdkJobs& operator=(const SdkJobs&) = delete;

    int size() const { return info.jobs && info.count > 0 ? info.count : 0; }
};

// Prints a bare list of names: one column without a name (cell type 4, the
// declared width 20 unless told), hence no header line, and one row per record
// in the order given (an SdkArray or any other range of records).
template <typename Records>
void PrintNames(OutputFormatter& out, const Records& records, int width = 20) {
    out.SetColumn(0, "", COL_TEXT4, width, true);
    int row = 0;
    for (const auto& record : records) out.InsertRow(row++, FieldText(record.name).c_str());
    out.Print();
}
