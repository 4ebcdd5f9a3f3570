#pragma once
// The frame every command follows: one table declares each option once (its
// word, what it fills and its help entry), the help page and usage line are
// printed from that table, the session options -hs, -tf and -tk fill the
// connection request, and the SDK session and result arrays are owned so that
// every path releases them. A step that may end the command answers a Stop.

#include <cstdint>
#include <cstring>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "sdk/FieldText.h"
#include "sdk/YSDK.h"
#include "services/Codes.h"
#include "services/CommandLine.h"
#include "services/Help.h"
#include "services/OutputFormatter.h"

// The answer of a step that may end the command: go on, or stop with a code.
class [[nodiscard]] Stop {
public:
    constexpr Stop() = default;
    static constexpr Stop With(int code) {
        Stop stop;
        stop.stopped_ = true;
        stop.code_ = code;
        return stop;
    }
    // True when the command ends here.
    constexpr explicit operator bool() const { return stopped_; }
    // The code the command ends with.
    constexpr int operator*() const { return code_; }

private:
    bool stopped_ = false;
    int code_ = kSuccess;
};
inline constexpr Stop kGoOn{};
constexpr Stop StopWith(int code) { return Stop::With(code); }

// Option words are read from the third word of an argument vector (tool word
// and subcommand word first); tools without subcommands start at the second.
constexpr int kFirstOptionWord = 2;
constexpr int kFirstOptionWordNoSubcommand = 1;

// The parser of one call: string mode over args, or argv mode over argv.
std::unique_ptr<CommandLineW> MakeParser(const std::string& args, bool argvMode, char** argv, int argc,
                                         int firstWord = kFirstOptionWord);
// The next option word without its dash; empty when none is left.
const std::string& NextOption(CommandLineW& parser);

// A text option whose presence matters: given once its word was met, whatever its value.
struct GivenText {
    std::string value;
    bool given = false;
};

// How the help shows an option.
enum class Shown {
    Required,  // in the usage line as is
    Optional,  // in square brackets
    Hidden,    // not at all; the parser still takes it
};

// The help entry of an option: the placeholder of its value and its description.
struct OptionHelp {
    const char* argumentName = nullptr;
    const char* description = nullptr;
    Shown shown = Shown::Required;
};
constexpr OptionHelp Optional(OptionHelp help) {
    help.shown = Shown::Optional;
    return help;
}
constexpr OptionHelp kHidden{nullptr, nullptr, Shown::Hidden};

// The help entries that many commands share.
constexpr OptionHelp kHubserverHelp{"hubserver", "Hubserver host name", Shown::Optional};
constexpr OptionHelp kTokenFileHelp{"tokenfile", "Reads token from a file", Shown::Optional};
constexpr OptionHelp kTokenHelp{"token", "Token string", Shown::Optional};
constexpr OptionHelp kHelpHelp{nullptr, "Displays help", Shown::Optional};
constexpr OptionHelp kClientHelp{"client", "Client computer name"};
constexpr OptionHelp kAgentTypeHelp{"Datapod", "Datapod type installed on client computer"};
constexpr OptionHelp kInstanceHelp{"instance", "Instance name"};
constexpr OptionHelp kBackupSetHelp{"backupset", "Backupset name"};
constexpr OptionHelp kSubclientHelp{"subclient", "Subclient name"};

// One option of a command's table: its word, what it fills and its help entry.
// The word is matched without regard to case.
struct Option {
    enum class Session { None, Hubserver, TokenFile, Token, Help };
    // What the word fills: a text, a text whose presence matters, a number, a
    // flag that the word alone sets, a list of texts, or an action that reads
    // the value itself; or nothing (an entry the help shows and the parser does
    // not take).
    using Target = std::variant<std::monostate, std::string*, GivenText*, int*, bool*, std::list<std::string>*,
                                std::function<Stop()>>;

    const char* word;
    Target target;
    OptionHelp help;
    Session session = Session::None;

    Option(const char* w, std::string& value, OptionHelp h) : word(w), target(&value), help(h) {}
    Option(const char* w, GivenText& value, OptionHelp h) : word(w), target(&value), help(h) {}
    Option(const char* w, int& value, OptionHelp h) : word(w), target(&value), help(h) {}
    Option(const char* w, bool& value, OptionHelp h) : word(w), target(&value), help(h) {}
    Option(const char* w, std::list<std::string>& values, OptionHelp h) : word(w), target(&values), help(h) {}
    Option(const char* w, std::function<Stop()> action, OptionHelp h) : word(w), target(std::move(action)), help(h) {}

    // An entry the help shows that the command does not take.
    static Option ShownOnly(const char* word, OptionHelp help);
    // The session options and help, which the frame itself fills.
    static Option Hubserver(OptionHelp help = kHubserverHelp);
    static Option TokenFile(OptionHelp help = kTokenFileHelp);
    static Option Token(OptionHelp help = kTokenHelp);
    static Option Help(OptionHelp help = kHelpHelp);

    bool taken() const { return session != Session::None || target.index() != 0; }

private:
    Option(const char* w, Session s, OptionHelp h) : word(w), help(h), session(s) {}
};

// The options of one command: the help page's description and the table, in
// the order the help shows them. A help record whose count is larger than its
// entries (it then prints that many lines) gives that count here, and a
// command that ends an unsupported option with a code of its own gives it too.
struct CommandOptions {
    const char* description;
    std::vector<Option> options;
    int helpCount = -1;
    int unsupportedOptionCode = kUsageError;
    // Takes a word the table does not have, in place of refusing it: set by a
    // command that passes unknown words on. The word comes without its dash.
    std::function<Stop(const std::string& word)> otherOption = nullptr;
};

// The help record of a command, printed from its table.
YCMDHelp MakeHelp(const char* name, const CommandOptions& options);

// The session options of one call.
struct SessionOptions {
    std::string host;
    bool tokenFileGiven = false;
    bool tokenGiven = false;
};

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
    // Leaves a session that is still open open when the object goes away, for
    // a command whose failure roads end without closing it.
    void LeaveOpen() { open_ = false; }

private:
    OutputFormatter& out_;
    bool open_ = false;
    YSDKResult result_ = 0;
};

// Everything one call of a command works with: its output, its parser, its
// session options and connection request, its SDK session and its help.
class CommandFrame {
public:
    CommandFrame(const char* name, const std::string& args, YAPI_OutputMode mode, std::string* output,
                 bool argvMode, char** argv, int argc, int firstWord = kFirstOptionWord);

    // Reads every option word: the session options and help here, the rest as
    // the table says. Stops with 0 after -h (the help page), with 1 after an
    // unsupported option (0x301 and the usage line) unless the table takes
    // other words, or where an action stops.
    Stop ReadOptions(const CommandOptions& options);
    // Copies the -hs value into the connection request and refuses -tf with
    // -tk: 1 for a host that does not fit (0x305), 2 for the conflict (0x303).
    Stop ApplySession();
    // ApplySession unless the command did it already, then the SDK session
    // (2 when it cannot be opened).
    Stop Open();
    // Ends the SDK session (2 when that fails).
    Stop Close();
    // The usage line with its hint, as the command's output mode says.
    void Usage();

    OutputFormatter out;
    std::unique_ptr<CommandLineW> parser;
    SessionOptions session;
    _YInitializeParameters connection;
    SdkSession sdk;
    YCMDHelp help;

private:
    bool sessionApplied_ = false;
};

// The words of an option table as the parser takes them and as the help shows
// them, for the check that the two agree.
struct OptionWords {
    std::vector<std::string> taken;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
};
#ifdef YCMD_TEST_SEAMS
// Test builds only: called with the words of every table a command reads.
void SetOptionTableObserver(std::function<void(const std::string& command, const OptionWords& words)> observer);
#endif

// 0x301 "Unsupported option -<word>" and the usage line with its hint; stops with 1.
Stop RejectOption(OutputFormatter& out, const std::string& word, YCMDHelp& help);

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
// Reports an SDK failure and stops with 2, the code of a failed SDK call.
Stop SdkFailed(OutputFormatter& out, YSDKResult code);
// Reports an argument file (-af) that cannot be read: the SDK's text of the
// code, which names the file and the option, filled in and printed as data.
void ReportArgumentFileError(OutputFormatter& out, YSDKResult code, const std::string& file);

// The answer of a retired command: 0x301 "yoperation <word> command is no
// longer supported..." and code 1; it reads no option, not even -h.
int RetiredCommand(const char* word, YAPI_OutputMode mode, std::string* out);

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

// Reports a listing call that answered a null array with a count of entries; stops with 2.
Stop ListWithoutEntries(OutputFormatter& out);

// The answer of a listing call: a failure is reported and stops with 2, and so
// does a null array that claims entries; a null array of no entries is an
// empty list.
template <typename T>
Stop Listed(OutputFormatter& out, YSDKResult result, const SdkArray<T>& list) {
    if (result != 0) return SdkFailed(out, result);
    if (!list.items && list.count != 0) return ListWithoutEntries(out);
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

// Prints a bare list of names: one column without a name (cell type 4, width
// 20), hence no header line, and one row per record in the order given.
template <typename T>
void PrintNames(OutputFormatter& out, const SdkArray<T>& records) {
    out.SetColumn(0, "", COL_TEXT4, 20, true);
    int row = 0;
    for (const T& record : records) out.InsertRow(row++, FieldText(record.name).c_str());
    out.Print();
}
