#pragma once
// The frame every command follows: one table declares each option once (its
// word, what it fills and its help entry), the help page and usage line are
// printed from that table, the session options -hs, -tf and -tk fill the
// connection request, and the SDK session is owned so that every path closes
// it. A step that may end the command answers a Stop (services/Stop.h). This
// header also brings the SDK results (services/SdkResults.h) and the field
// helpers (services/FieldHelpers.h), which every command uses.

#include <cstdint>
#include <cstring>
#include <functional>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "sdk/YSDK.h"
#include "services/Codes.h"
#include "services/CommandLine.h"
#include "services/FieldHelpers.h"
#include "services/Help.h"
#include "services/OutputFormatter.h"
#include "services/SdkResults.h"
#include "services/Stop.h"

// Option words are read from the third word of an argument vector (tool word
// and subcommand word first); tools without subcommands start at the second.
constexpr int kFirstOptionWord = 2;
constexpr int kFirstOptionWordNoSubcommand = 1;

// The parser of one call: string mode over args, or argv mode over argv.
std::unique_ptr<CommandLineW> MakeParser(const std::string& args, bool argvMode, char** argv, int argc,
                                         int firstWord = kFirstOptionWord);
// The next option word without its dash; empty when none is left.
const std::string& NextOption(CommandLineW& parser);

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
// The help entry of the commands whose help page names -h's argument: "[-h help]".
constexpr OptionHelp kNamedHelpHelp{"help", "Displays help", Shown::Optional};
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
    // Once taken, the word ends the option loop: the words after it are passed
    // over unread, so they neither take effect nor draw an error.
    bool endsOptions = false;
    // The word is matched with its case: typed in another case it is an unsupported option.
    bool exactWord = false;
    // The value is a number the command stores, read whole (a StoredNumber row).
    bool storedNumber = false;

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
//
// A command whose valid option sets form alternatives shows a grouped help:
// `groups` lists the words of each group in the order the help shows them (a
// word may stand in several groups, with the one help entry of its option).
// The usage then has one line per group and the help page lists every group's
// entries; options in no group are taken but not shown.
struct CommandOptions {
    const char* description;
    std::vector<Option> options;
    int helpCount = -1;
    int unsupportedOptionCode = kUsageError;
    std::vector<std::vector<const char*>> groups{};
    // Takes a word the table lacks (the command then refuses nothing); null: 0x301 and the usage.
    std::function<Stop(const std::string& word)> otherWord{};
    // Only words that begin with a dash are options: the other words of an
    // argument vector (the values of words otherWord passed over) are skipped.
    bool dashedWordsOnly = false;
    // What the help page says after its options, where its help record leaves
    // out what a road needs (PrintHelpNotes); null for nothing.
    const char* notes = nullptr;
};

// The notes of a help page after the page, a blank line before them.
void PrintHelpNotes(OutputFormatter& out, const char* notes);

// The table of `options` in the order of `shown`: each word is the first
// option of that word, or, when none has it, the frame's own -hs, -tf, -tk or
// -h. Options whose words are not listed follow, taken but not shown.
CommandOptions OrderedOptions(const char* description, const std::vector<const char*>& shown,
                              std::vector<Option> options);
// The table of a grouped help: `groups` as CommandOptions describes them; the
// words are found as OrderedOptions finds them. -h, in no group, prints the
// grouped help.
CommandOptions GroupedOptions(const char* description, std::vector<std::vector<const char*>> groups,
                              std::vector<Option> options);

// The help record of a command, printed from its table.
YCMDHelp MakeHelp(const char* name, const CommandOptions& options);
// The grouped help record of a command whose table has groups.
std::unique_ptr<YCMDDetailHelp> MakeDetailHelp(const char* name, const CommandOptions& options);

// The refusal of -tf with -tk: most commands name the token option -t in it, a few -tk.
constexpr const char* kTokenConflict =
    "Options -t and -tf cannot be used together. Either give the token or the token file";
constexpr const char* kTokenConflictTk =
    "Options -tk and -tf cannot be used together. Either give the token or the token file";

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
    // YSDKDeInitialize without a report (the code is in result()).
    bool CloseUnreported();
    // What a command's work did, as the warning of a failing close after it
    // says: a change made, or a request carried out (a generic request, which
    // may only read).
    enum class Done { Change, Request };
    // YSDKDeInitialize once the command's work is done; answers the work's
    // code. A failing close cannot undo what the work did: after work that
    // succeeded it is a warning that the work was done and only the closing
    // of the session failed, and the code stays 0; after work that failed,
    // the close's error line follows the work's own.
    int Finish(int code, Done done = Done::Change);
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
    // unsupported option (0x301 and the usage line), or where an action stops.
    Stop ReadOptions(const CommandOptions& options);
    // Copies the -hs value into the connection request and refuses -tf with
    // -tk: 1 for a host that does not fit (0x305), 2 for the conflict (0x303
    // with the text given).
    Stop ApplySession(const char* tokenConflict = kTokenConflict);
    // Refuses -tf with -tk (0x303 with the text given), stopping with code.
    Stop RefuseTokenConflict(const char* tokenConflict, int code);
    // Without -hs, the Hubserve host configured on the platform goes into the
    // connection request (logged at level 1); -hs, when given, wins later.
    void UseConfiguredHostUnlessGiven();
    // ApplySession unless the command did it already, then the SDK session
    // (2 when it cannot be opened).
    Stop Open();
    // Ends the SDK session (2 when that fails).
    Stop Close();
    // Ends the SDK session once the command's work is done (SdkSession::Finish)
    // and answers the work's code.
    int FinishSession(int code, SdkSession::Done done = SdkSession::Done::Change) { return sdk.Finish(code, done); }
    // The usage line with its hint (one line per group of a grouped help), as
    // the command's output mode says.
    void Usage();
    // Whether ReadOptions took a word of the option (its word as the table writes it).
    bool Given(const char* word) const { return given_.count(word) > 0; }

    OutputFormatter out;
    std::unique_ptr<CommandLineW> parser;
    SessionOptions session;
    _YInitializeParameters connection;
    SdkSession sdk;
    YCMDHelp help;
    std::unique_ptr<YCMDDetailHelp> detailHelp;  // set when the table read last has groups

private:
    bool sessionApplied_ = false;
    std::set<std::string> given_;
};

// For a command that takes the platform's Hubserve when -hs is absent: sets
// the installation focus (a failure is reported and stops with 2), then
// UseConfiguredHostUnlessGiven.
Stop UseConfiguredHubserve(CommandFrame& frame);

// The words of an option table as the parser takes them and as the help shows
// them, for the check that the two agree.
struct OptionWords {
    std::vector<std::string> taken;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
    std::vector<std::string> storedNumbers;  // the words whose value is a stored number
};
#ifdef YCMD_TEST_SEAMS
// Test builds only: called with the words of every table a command reads.
void SetOptionTableObserver(std::function<void(const std::string& command, const OptionWords& words)> observer);
#endif

// 0x301 "Unsupported option -<word>". A word right after the value of a
// password or token is not shown, since it may be the rest of that secret
// split off at a blank: the error names the secret's option and says that a
// value holding a blank must be quoted. A word typed without a dash (argv
// mode) is named as it was typed, with the option whose value it followed.
void ShowUnsupportedOption(OutputFormatter& out, const CommandLineW& parser, const std::string& word);
// ShowUnsupportedOption and the usage line with its hint; stops with 1.
Stop RejectOption(CommandFrame& frame, const std::string& word);

// The answer of a retired command: 0x301 "yoperation <word> command is no
// longer supported..." and code 1; it reads no option, not even -h.
int RetiredCommand(const char* word, YAPI_OutputMode mode, std::string* out);

