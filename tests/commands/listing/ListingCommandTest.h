#pragma once
// Running a listing command against the test Hubcell and comparing what it
// printed, in console and API mode, with the exact expected text; changing the
// Hubcell for one test; the calls the command made, from the journal.

#include <string>
#include <utility>
#include <vector>

#include "support/Hubserve.h"

namespace ytest {

// One piece of what a command prints: table or help text, or an error line.
struct Printed {
    bool error = false;
    std::string text;
};
inline Printed Text(std::string text) { return {false, std::move(text)}; }
inline Printed Error(std::string text) { return {true, std::move(text)}; }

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

// One option line of a help page: the word after its dash padded to the
// longest word of the record plus 3, then the description.
inline std::string HelpLine(const std::string& option, size_t longestOption, const std::string& description) {
    return " -" + Cell(option, longestOption + 3) + description + "\n";
}

inline const std::string kUsageHint =
    "(Use -h option to get more information about this command and its supported options)\n";

class ListingCommandTest : public HubserveTest {
protected:
    void SetUp() override {
        HubserveTest::SetUp();
        clearJournal();
    }

    // Runs SQL against the test Hubcell, for a case that needs data the shared
    // fixture does not hold (an empty table, an unusual row).
    void changeHubcell(const std::string& sql) {
        const std::string path = root + "/change.sql";
        writeFile(path, sql);
        ysdk::admin::Status status = ysdk::admin::loadHubcell(kHost, path);
        ASSERT_TRUE(status.ok()) << status.message;
    }

    // The names of the calls made since the journal was last cleared, in order.
    std::vector<std::string> calls() {
        std::vector<std::string> names;
        for (const auto& entry : journal()) names.push_back(entry.call);
        return names;
    }

    // The first journal entry of a call; fails the test when there is none.
    ysdk::admin::JournalEntry firstCall(const std::string& call) {
        std::vector<ysdk::admin::JournalEntry> entries = journal(call);
        EXPECT_FALSE(entries.empty()) << call << " was not called";
        return entries.empty() ? ysdk::admin::JournalEntry{} : entries.front();
    }

    // Runs the command in console mode and in API mode and checks its code
    // and everything it printed. Console mode: text on standard output, errors
    // on standard error and in the output string. API mode: everything in the
    // output string, in order, and nothing on the console.
    void expectRun(CommandFunction command, const std::string& args, int code, const std::vector<Printed>& printed,
                   const std::string& what = "") {
        std::string text, errors, all;
        for (const Printed& piece : printed) {
            (piece.error ? errors : text) += piece.text;
            all += piece.text;
        }
        CommandRun console = runCommand(command, args, YAPI_CONSOLE);
        EXPECT_EQ(console.code, code) << what << " (console)";
        EXPECT_EQ(console.out, text) << what << " (console)";
        EXPECT_EQ(console.err, errors) << what << " (console)";
        EXPECT_EQ(console.output, errors) << what << " (console)";
        CommandRun api = runCommand(command, args, YAPI_API);
        EXPECT_EQ(api.code, code) << what << " (API)";
        EXPECT_EQ(api.output, all) << what << " (API)";
        EXPECT_EQ(api.out + api.err, "") << what << " (API)";
    }

    // The failure paths of a listing that closes its session before it prints.
    // `sequence` holds the calls of a successful run, session open and close
    // included. Each call in turn answers 0x202: the command prints only the
    // error line and answers 2 (a failing close answers closeFailure), and a
    // session that was opened is closed on the way out.
    void expectFailuresPrintNothing(CommandFunction command, const std::string& word, const std::string& args,
                                    const std::vector<std::string>& sequence, int closeFailure = 2) {
        const std::string error = word + ": Error 0x202: The Hubserve cannot be reached.\n";
        for (size_t failing = 0; failing < sequence.size(); ++failing) {
            const std::string& call = sequence[failing];
            clearFaults();
            failCall(call, 0x202);
            const bool closing = failing + 1 == sequence.size();
            expectRun(command, args, closing ? closeFailure : 2, {Error(error)}, call + " fails");
            clearJournal();
            runCommand(command, args);
            std::vector<std::string> made(sequence.begin(), sequence.begin() + static_cast<long>(failing) + 1);
            if (failing > 0 && !closing) made.push_back(sequence.back());
            EXPECT_EQ(calls(), made) << call << " fails";
        }
        clearFaults();
    }
};

}  // namespace ytest
