#pragma once
// The frame every command follows: the option parser of the call, the session
// options -hs, -tf and -tk, help and the unsupported-option answer, bounded
// copies into fixed request fields, and the SDK session and result arrays,
// owned so that every path releases them.

#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "sdk/FieldText.h"
#include "sdk/YSDK.h"
#include "services/CommandLine.h"
#include "services/Help.h"
#include "services/OutputFormatter.h"

// The answer of a frame step that lets the command go on; any other answer is
// the code the command ends with.
constexpr int kGoOn = -1;

// Option words are read from the third word of an argument vector (tool word
// and subcommand word first); tools without subcommands start at the second.
constexpr int kFirstOptionWord = 2;
constexpr int kFirstOptionWordNoSubcommand = 1;

// The parser of one call: string mode over args, or argv mode over argv.
std::unique_ptr<CommandLineW> MakeParser(const std::string& args, bool argvMode, char** argv, int argc,
                                         int firstWord = kFirstOptionWord);

// The next option word without its dash; empty when none is left.
const std::string& NextOption(CommandLineW& parser);

// The session options of one call.
struct SessionOptions {
    std::string host;
    bool tokenFileGiven = false;
    bool tokenGiven = false;
};

// What a command's own option handler made of one option word.
enum class OptionResult {
    Taken,    // the word was one of the command's options
    Unknown,  // not an option of the command: the unsupported-option answer follows
    Stop      // the handler ended the command; its code is in the handler's code argument
};

// The help entries of the session options, as every command's record lists them.
constexpr YCMDHelpEntry kHubserverHelpEntry{"hs", "hubserver", "Hubserver host name", true, true};
constexpr YCMDHelpEntry kTokenFileHelpEntry{"tf", "tokenfile", "Reads token from a file", true, true};
constexpr YCMDHelpEntry kTokenHelpEntry{"tk", "token", "Token string", true, true};
constexpr YCMDHelpEntry kHelpHelpEntry{"h", nullptr, "Displays help", true, true};

// The help entries of the names from a client down to a subclient, required
// in the usage line; Optional() gives the form shown in square brackets.
constexpr YCMDHelpEntry kClientHelpEntry{"c", "client", "Client computer name", true, false};
constexpr YCMDHelpEntry kAgentTypeHelpEntry{"a", "Datapod", "Datapod type installed on client computer", true, false};
constexpr YCMDHelpEntry kInstanceHelpEntry{"i", "instance", "Instance name", true, false};
constexpr YCMDHelpEntry kBackupSetHelpEntry{"b", "backupset", "Backupset name", true, false};
constexpr YCMDHelpEntry kSubclientHelpEntry{"s", "subclient", "Subclient name", true, false};
constexpr YCMDHelpEntry Optional(YCMDHelpEntry entry) {
    entry.optional = true;
    return entry;
}

// A text option whose presence matters: given once its word was met, whatever its value.
struct GivenText {
    std::string value;
    bool given = false;
};

// One word of a command's option table and what it fills: a text, a text
// whose presence matters, a number, or a flag that the word alone sets.
struct OptionWord {
    const char* word;
    std::string* text = nullptr;
    GivenText* givenText = nullptr;
    int* number = nullptr;
    bool* flag = nullptr;

    OptionWord(const char* w, std::string& value) : word(w), text(&value) {}
    OptionWord(const char* w, GivenText& value) : word(w), givenText(&value) {}
    OptionWord(const char* w, int& value) : word(w), number(&value) {}
    OptionWord(const char* w, bool& value) : word(w), flag(&value) {}
};

// Takes the option when its word is one of the table's, compared without
// regard to case: reads its value (a flag reads none) and answers Taken;
// answers Unknown for any other word and reads nothing.
OptionResult TakeOption(CommandLineW& parser, const std::string& word, std::initializer_list<OptionWord> table);

// The option loop: -hs, -tf, -tk and -h are handled here, in that order, and
// every other word goes to the command's handler. Answers -1 when the loop ran
// to the end, else the code the command ends with: 0 after help, 1 after an
// unsupported option (0x301 and the usage line), or the handler's code.
using OptionHandler = std::function<OptionResult(const std::string& word, int& code)>;
int ReadOptions(CommandLineW& parser, OutputFormatter& out, YCMDHelp& help,
                _YInitializeParameters& connection, SessionOptions& session, const OptionHandler& own);
// The same loop for a command whose own options are all in one table.
int ReadOptions(CommandLineW& parser, OutputFormatter& out, YCMDHelp& help,
                _YInitializeParameters& connection, SessionOptions& session, std::initializer_list<OptionWord> own);

// 0x301 "Unsupported option -<word>" and the usage line with its hint; answers 1.
int RejectOption(OutputFormatter& out, const std::string& word, YCMDHelp& help);

// 0x302 with the message and the usage line with its hint; answers 1.
int MissingValue(OutputFormatter& out, const char* message, YCMDHelp& help);

// Copies the -hs value into the connection request and refuses -tf with -tk.
// Answers -1 to go on, 1 for a host that does not fit (0x305), 2 for the conflict (0x303).
int ApplySessionOptions(OutputFormatter& out, const SessionOptions& session,
                        _YInitializeParameters& connection);

// Copies text into a fixed text field of a request. A text that does not fit
// with its terminator is refused with 0x305 "<what> cannot be more than N
// characters" and nothing is copied.
bool CopyField(OutputFormatter& out, char* field, size_t size, const std::string& text, const char* what);
// The check of CopyField alone, for a text that is copied later (after the
// session has opened, or only on some roads): refused the same way.
bool FitsField(OutputFormatter& out, size_t size, const std::string& text, const char* what);
template <size_t N>
bool CopyField(OutputFormatter& out, char (&field)[N], const std::string& text, const char* what) {
    return CopyField(out, field, N, text, what);
}


// The job id of a -j option, when given: a value that reads as no number or
// as 0 is refused with 0x303 "Invalid job Id %S" and answers false.
bool ReadJobId(OutputFormatter& out, const GivenText& option, int64_t& jobId);

// A line of a property list showing a text, which must outlive the printing.
Property TextProperty(const char* name, const char* text, int type = COL_TEXT4);

// Overwrites a secret (a password, a token) before its memory is released
// or reused; the writes are never optimised away. The text is left empty.
void WipeSecret(void* data, size_t size);
void WipeSecret(std::string& text);

// The error code shown for an SDK result: its low 32 bits.
int ShownCode(YSDKResult code);
// Reports an SDK failure: its code and its text, printed as data.
void ReportSdkError(OutputFormatter& out, YSDKResult code);
// Reports an SDK failure and answers 2, the code of a failed SDK call.
int SdkFailed(OutputFormatter& out, YSDKResult code);
// Reports an argument file (-af) that cannot be read: the SDK's text of the
// code, which names the file and the option, filled in and printed as data.
void ReportArgumentFileError(OutputFormatter& out, YSDKResult code, const std::string& file);

// The answer of a retired command: 0x301 "yoperation <word> command is no
// longer supported..." and code 1; it reads no option, not even -h.
int RetiredCommand(const char* word, YAPI_OutputMode mode, std::string* out);

// The SDK session of one call. Close() ends it and reports a failure; a session
// still open when the object goes away is closed without a report.
class SdkSession {
public:
    explicit SdkSession(OutputFormatter& out) : out_(out) {}
    ~SdkSession();
    SdkSession(const SdkSession&) = delete;
    SdkSession& operator=(const SdkSession&) = delete;

    // YSDKInitialize; a failure is reported and answers false.
    bool Open(_YInitializeParameters& connection);
    // YSDKInitialize without a report: for a command that reports some
    // failures of its own (the code is in result()).
    bool OpenUnreported(_YInitializeParameters& connection);
    // YSDKDeInitialize; a failure is reported and answers false.
    bool Close();
    // The result of the last Open or Close.
    YSDKResult result() const { return result_; }

private:
    OutputFormatter& out_;
    bool open_ = false;
    YSDKResult result_ = 0;
};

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

// The job array of a YSDKGetJobs result, released with delete[].
struct SdkJobs {
    _YGetJobsInfo info;

    SdkJobs() = default;
    ~SdkJobs() { delete[] info.jobs; }
    SdkJobs(const SdkJobs&) = delete;
    SdkJobs& operator=(const SdkJobs&) = delete;

    int size() const { return info.jobs && info.count > 0 ? info.count : 0; }
};

// Prints a bare list of names: one column without a name (cell type 4, width
// 20), hence no header line, and one row per record in the order given.
template <typename T>
void PrintNames(OutputFormatter& out, const SdkArray<T>& records) {
    out.SetColumn(0, "", COL_TEXT4, 20, true);
    int row = 0;
    for (const T& record : records) out.InsertRow(row++, FieldText(record.name).c_str());
    out.Print();
}
