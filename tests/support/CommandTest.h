#pragma once
// Running a command against the test Hubcell and comparing what it printed, in
// console and API mode, with the exact expected text, one run or a table of
// runs; the help pages, table lines and property lines the commands print;
// the calls the command made and what they sent, from the journal.

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "services/CommandFrame.h"
#include "support/Hubserve.h"

namespace ytest {

// One piece of what a command prints: table or help text, or an error line.
struct Printed {
    bool error = false;
    std::string text;
};
inline Printed Text(std::string text) { return {false, std::move(text)}; }
inline Printed Error(std::string text) { return {true, std::move(text)}; }

// The warning of a command whose change was made and whose session close then
// failed with `error` ("Error 0x202: The Hubserve cannot be reached").
inline std::string CloseFailedWarning(const std::string& command, const std::string& error) {
    return command + ": Warning: The change was made; only the closing of the session failed (" + error + ")\n";
}
// The same for a generic request, which may only read: the request was carried out.
inline std::string RequestCloseFailedWarning(const std::string& command, const std::string& error) {
    return command + ": Warning: The request was carried out; only the closing of the session failed (" + error +
           ")\n";
}
inline const std::string kUnreachable = "Error 0x202: The Hubserve cannot be reached";
// The SDK's text of 0x307, which refuses a deconfigured client.
inline const std::string kClientDeconfigured =
    "Error 0x307: The client is deconfigured, which cannot be undone: to use it again, delete it (ydelete client, "
    "which takes its backups off their copies) and register it anew (yoperation register).";

// A value left-aligned and padded with blanks to a column's width.
inline std::string Cell(const std::string& text, size_t width) {
    return text.size() < width ? text + std::string(width - text.size(), ' ') : text;
}
// One printed table line from cells and their column widths.
inline std::string Line(const std::vector<std::pair<std::string, size_t>>& cells) {
    std::string line;
    for (const auto& [text, width] : cells) line += Cell(text, width);
    return line + "\n";
}

// A whole printed table: a header line of the titles, their underlines, then
// the rows; every column as wide as its longest title or cell plus 4.
inline std::string Table(const std::vector<std::string>& titles, const std::vector<std::vector<std::string>>& rows) {
    std::vector<size_t> widths;
    for (size_t c = 0; c < titles.size(); ++c) {
        size_t widest = titles[c].size();
        for (const auto& row : rows) widest = std::max(widest, row[c].size());
        widths.push_back(widest + 4);
    }
    std::vector<std::pair<std::string, size_t>> heads, underlines;
    for (size_t c = 0; c < titles.size(); ++c) {
        heads.push_back({titles[c], widths[c]});
        underlines.push_back({std::string(titles[c].size(), '-'), widths[c]});
    }
    std::string table = Line(heads) + Line(underlines);
    for (const auto& row : rows) {
        std::vector<std::pair<std::string, size_t>> cells;
        for (size_t c = 0; c < titles.size(); ++c) cells.push_back({row[c], widths[c]});
        table += Line(cells);
    }
    return table;
}

// A list of names without a header, as the name listings print it: one name a
// line, padded to the longest name plus 4.
inline std::string NameColumn(const std::vector<std::string>& names) {
    size_t widest = 0;
    for (const std::string& name : names) widest = std::max(widest, name.size());
    std::string list;
    for (const std::string& name : names) list += Cell(name, widest + 4) + "\n";
    return list;
}

// One option line of a help page: the word after its dash padded to the
// longest word of the record plus 3, then the description.
inline std::string HelpLine(const std::string& option, size_t longestOption, const std::string& description) {
    return " -" + Cell(option, longestOption + 3) + description + "\n";
}

struct HelpOption {
    std::string option;  // the word after the dash
    std::string description;
};
// A help page: the description, a blank line, the usage line, "Options:" and
// one line per option, in order, padded to the longest of them.
std::string HelpPage(const std::string& description, const std::string& usage, const std::vector<HelpOption>& options);
// The help page of a command with the usual session options: -hs before the
// command's own options; -tf, -tk and -h after them.
std::string SessionHelpPage(const std::string& description, const std::string& usage,
                            const std::vector<HelpOption>& ownOptions);

inline const std::string kUsageHint =
    "(Use -h option to get more information about this command and its supported options)\n";

// The property lines of an info command: each name padded to the longest name
// of the list, a tab, a colon, a tab and the value.
std::string Properties(const std::vector<std::pair<std::string, std::string>>& properties);

// The description of 3071 characters that the mixed13 records of the test
// Hubcell carry.
inline const std::string kLongDescription =
    "Long description begins here. " + std::string(3028, '-') + " It ends here";

// A subcommand of the command list (ycommand/CommandList.h): its tool and its
// word, null for a tool of one command or a number no word reaches.
struct Subcommand {
    std::string tool;
    const char* word;
};
// Every subcommand of the command list, in its order.
const std::vector<Subcommand>& listedSubcommands();
// "<tool> <word>", or the tool alone for a subcommand without a word.
std::string subcommandName(const std::string& tool, const char* word);
// The command function a tool runs for a subcommand word, or (word null) the
// one command of ylogin, ylogout or ycurl; null for none.
CommandFunction toolCommand(const std::string& tool, const char* word);

// One run of a table of cases: the options, the code the command answers and
// everything it prints. A table that checks more per case derives from it.
struct RunCase {
    const char* what;
    std::string args;
    int code;
    std::vector<Printed> printed;
};

class CommandTest : public HubserveTest {
protected:
    // The names of the calls made since the journal was last cleared, in order.
    std::vector<std::string> calls();

    // The first journal entry of a call; fails the test when there is none.
    ysdk::admin::JournalEntry firstCall(const std::string& call);

    // Runs the command in console mode and in API mode and checks its code
    // and everything it printed. Console mode: text on standard output, errors
    // on standard error and in the output string. API mode: everything in the
    // output string, in order, and nothing on the console.
    void expectRun(CommandFunction command, const std::string& args, int code, const std::vector<Printed>& printed,
                   const std::string& what = "");

    // As expectRun, with the answers to the command's prompts on standard
    // input (its end is the end of input) in each mode. The prompts reach
    // standard error in both modes, before any error line.
    void expectDialogue(CommandFunction command, const std::string& args, const std::string& input,
                        const std::string& prompts, int code, const std::vector<Printed>& printed,
                        const std::string& what = "");

    // Runs every case with expectRun; then `check`, given the case, sees
    // what the case's two runs left: the journal of them alone while tracing
    // is on (it is cleared before each case).
    template <typename Cases, typename Check>
    void expectRuns(CommandFunction command, const Cases& cases, Check check) {
        const bool traced = tracing();
        for (const auto& c : cases) {
            const RunCase& run = c;
            if (traced) clearJournal();
            expectRun(command, run.args, run.code, run.printed, run.what);
            check(c);
        }
    }
    template <typename Cases>
    void expectRuns(CommandFunction command, const Cases& cases) {
        for (const RunCase& run : cases) expectRun(command, run.args, run.code, run.printed, run.what);
    }

    // Every request of `call` since the journal was cleared sent `values` in
    // `fields`, field by field; no such request was made when `values` is empty.
    void expectSent(const std::string& call, const std::vector<std::string>& fields,
                    const std::vector<std::string>& values, const std::string& what);

    // A case refused for its options (code 1) made no SDK call.
    void expectNoCallOnUsageError(const RunCase& c);

    // A case that succeeded, help pages aside, is run once more alone and
    // makes exactly the calls of `sequence`. Answers whether it was run again;
    // the journal then holds that run.
    bool expectCallsOfASuccess(CommandFunction command, const RunCase& c, const std::vector<std::string>& sequence);

    // The failure paths of a command that closes its session before it prints.
    // `sequence` holds the calls of a successful run, session open and close
    // included. Each call in turn answers 0x202: the command prints only the
    // error line and answers 2 (a failing close answers closeFailure), and a
    // session that was opened is closed on the way out.
    void expectFailuresPrintNothing(CommandFunction command, const std::string& word, const std::string& args,
                                    const std::vector<std::string>& sequence, int closeFailure = 2);

    // A command whose change was made and whose session close then fails
    // (0x202), in console and API mode: its own text (`printed`), then the
    // warning that only the closing of the session failed, and 0.
    void expectCloseFailureWarns(CommandFunction command, const std::string& word, const std::string& args,
                                 std::vector<Printed> printed);

    // The failure paths of a command that starts a job: each call of
    // `sequence` (the calls of a successful run, session open and close
    // included) but the close in turn answers 0x202, and the command prints
    // only the error line and answers 2, closing a session it opened; a
    // failing close comes after the job started: the job id, the warning
    // that only the closing of the session failed, and 0.
    void expectFailuresBeforeTheJob(CommandFunction command, const std::string& word, const std::string& args,
                                    const std::vector<std::string>& sequence);
};

// The option tables a command reads as it builds its help page (-h, in API
// mode), in the order it reads them; none for a command that reads its
// options without a table. `help`, when given, takes the run.
std::vector<OptionWords> optionTablesOf(CommandFunction command, CommandRun* help = nullptr);

// Each key row of the argument files' document ("| `key` | ... |"), once for
// every command whose section holds it.
struct ArgumentFileRow {
    std::string command;
    std::string line;
};
std::vector<ArgumentFileRow> argumentFileRows();

}  // namespace ytest
