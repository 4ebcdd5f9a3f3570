#include "support/CommandTest.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <utility>

#include "services/RecordFields.h"
#include "ycommand/Commands.h"
#include "ycommand/Subcommands.h"

namespace ytest {

const std::vector<Subcommand>& listedSubcommands() {
    static const std::vector<Subcommand> kListed = {
#define YCMD_SUBCOMMAND(tool, number, word, wrapper, kind, function) {#tool, word},
#include "ycommand/CommandList.h"
    };
    return kListed;
}

std::string subcommandName(const std::string& tool, const char* word) { return word ? tool + " " + word : tool; }

namespace {

// ycurl as its tool runs it.
int Curl(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    return yclCurl(std::move(args), mode, out, argvMode, argv, argc, nullptr, 0);
}

}  // namespace

CommandFunction toolCommand(const std::string& tool, const char* word) {
    if (!word) {
        static const std::map<std::string, CommandFunction> kSingle = {
            {"ylogin", yclLogin}, {"ylogout", yclLogout}, {"ycurl", Curl}};
        const auto single = kSingle.find(tool);
        return single == kSingle.end() ? nullptr : single->second;
    }
    const YSubcommand* subcommand = FindSubcommand(tool.c_str(), word);
    return subcommand ? subcommand->command : nullptr;
}

std::string HelpPage(const std::string& description, const std::string& usage, const std::vector<HelpOption>& options) {
    size_t longest = 0;
    for (const HelpOption& entry : options) longest = std::max(longest, entry.option.size());
    std::string page = description + "\n\n" + usage + "\nOptions:\n";
    for (const HelpOption& entry : options) page += HelpLine(entry.option, longest, entry.description);
    return page;
}

std::string SessionHelpPage(const std::string& description, const std::string& usage,
                            const std::vector<HelpOption>& ownOptions) {
    std::vector<HelpOption> options{{"hs", "Hubserver host name"}};
    options.insert(options.end(), ownOptions.begin(), ownOptions.end());
    options.insert(options.end(),
                   {{"tf", "Reads token from a file"}, {"tk", "Token string"}, {"h", "Displays help"}});
    return HelpPage(description, usage, options);
}

std::string Properties(const std::vector<std::pair<std::string, std::string>>& properties) {
    size_t longest = 0;
    for (const auto& [name, value] : properties) longest = std::max(longest, name.size());
    std::string lines;
    for (const auto& [name, value] : properties) lines += Cell(name, longest) + "\t:\t" + value + "\n";
    return lines;
}

std::vector<std::string> CommandTest::calls() {
    std::vector<std::string> names;
    for (const auto& entry : journal()) names.push_back(entry.call);
    return names;
}

ysdk::admin::JournalEntry CommandTest::firstCall(const std::string& call) {
    std::vector<ysdk::admin::JournalEntry> entries = journal(call);
    EXPECT_FALSE(entries.empty()) << call << " was not called";
    return entries.empty() ? ysdk::admin::JournalEntry{} : entries.front();
}

void CommandTest::expectRun(CommandFunction command, const std::string& args, int code,
                            const std::vector<Printed>& printed, const std::string& what) {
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

void CommandTest::expectDialogue(CommandFunction command, const std::string& args, const std::string& input,
                                 const std::string& prompts, int code, const std::vector<Printed>& printed,
                                 const std::string& what) {
    std::string text, errors, all;
    for (const Printed& piece : printed) {
        (piece.error ? errors : text) += piece.text;
        all += piece.text;
    }
    CommandRun console = runCommandWithInput(command, args, input, YAPI_CONSOLE);
    EXPECT_EQ(console.code, code) << what << " (console)";
    EXPECT_EQ(console.out, text) << what << " (console)";
    EXPECT_EQ(console.err, prompts + errors) << what << " (console)";
    EXPECT_EQ(console.output, errors) << what << " (console)";
    CommandRun api = runCommandWithInput(command, args, input, YAPI_API);
    EXPECT_EQ(api.code, code) << what << " (API)";
    EXPECT_EQ(api.output, all) << what << " (API)";
    EXPECT_EQ(api.out, "") << what << " (API)";
    EXPECT_EQ(api.err, prompts) << what << " (API)";
}

void CommandTest::expectSent(const std::string& call, const std::vector<std::string>& fields,
                             const std::vector<std::string>& values, const std::string& what) {
    std::vector<ysdk::admin::JournalEntry> sent = journal(call);
    ASSERT_EQ(sent.empty(), values.empty()) << what << ": " << call;
    if (values.empty()) return;
    ASSERT_EQ(fields.size(), values.size()) << what << ": the case gives a value for each field";
    for (const auto& request : sent) {
        for (size_t i = 0; i < fields.size(); ++i)
            EXPECT_EQ(request.field(fields[i]), values[i]) << what << ": " << fields[i];
    }
}

void CommandTest::expectNoCallOnUsageError(const RunCase& c) {
    if (c.code == 1) {
        EXPECT_TRUE(calls().empty()) << c.what << ": no SDK call";
    }
}

bool CommandTest::expectCallsOfASuccess(CommandFunction command, const RunCase& c,
                                        const std::vector<std::string>& sequence) {
    if (c.code != 0 || c.args == " -h") return false;
    clearJournal();
    runCommand(command, c.args);
    EXPECT_EQ(calls(), sequence) << c.what;
    return true;
}

void CommandTest::expectFailuresPrintNothing(CommandFunction command, const std::string& word,
                                             const std::string& args, const std::vector<std::string>& sequence,
                                             int closeFailure) {
    const std::string error = word + ": Error 0x202: The Hubserve cannot be reached\n";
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

void CommandTest::expectFailuresBeforeTheJob(CommandFunction command, const std::string& word,
                                             const std::string& args, const std::vector<std::string>& sequence) {
    const std::string error = word + ": Error 0x202: The Hubserve cannot be reached\n";
    for (size_t failing = 0; failing + 1 < sequence.size(); ++failing) {
        const std::string& call = sequence[failing];
        clearFaults();
        failCall(call, 0x202);
        expectRun(command, args, 2, {Error(error)}, call + " fails");
        clearJournal();
        runCommand(command, args);
        std::vector<std::string> made(sequence.begin(), sequence.begin() + static_cast<long>(failing) + 1);
        if (failing > 0) made.push_back(sequence.back());
        EXPECT_EQ(calls(), made) << call << " fails";
    }
    clearFaults();
    failCall(sequence.back(), 0x202);
    clearJournal();
    const CommandRun closing = runCommand(command, args);
    clearFaults();
    EXPECT_EQ(closing.code, 0) << closing.err;
    EXPECT_EQ(closing.err, CloseFailedWarning(word, kUnreachable));
    EXPECT_EQ(calls(), sequence);
    // The job id line.
    EXPECT_NE(closing.out.find_first_of("0123456789"), std::string::npos) << closing.out;
    EXPECT_EQ(closing.out.back(), '\n') << closing.out;
}

void CommandTest::expectCloseFailureWarns(CommandFunction command, const std::string& word, const std::string& args,
                                          std::vector<Printed> printed) {
    failCall("YSDKDeInitialize", 0x202);
    printed.push_back(Error(CloseFailedWarning(word, kUnreachable)));
    expectRun(command, args, 0, printed, "the close fails after the change");
    clearFaults();
}

std::vector<OptionWords> optionTablesOf(CommandFunction command, CommandRun* help) {
    std::vector<OptionWords> tables;
    SetOptionTableObserver([&](const std::string&, const OptionWords& words) { tables.push_back(words); });
    CommandRun run = runCommand(command, " -h", YAPI_API);
    SetOptionTableObserver(nullptr);
    if (help) *help = std::move(run);
    return tables;
}

std::vector<ArgumentFileRow> argumentFileRows() {
    std::vector<ArgumentFileRow> rows;
    std::istringstream document(ArgumentFilesDocument());
    std::vector<std::string> commands;
    for (std::string line; std::getline(document, line);) {
        if (line.starts_with("## ")) {
            commands.clear();
            std::istringstream names(line.substr(3));
            for (std::string name; std::getline(names, name, ',');)
                commands.push_back(name.substr(name.find_first_not_of(' ')));
        }
        if (line.starts_with("| `"))
            for (const std::string& command : commands) rows.push_back({command, line});
    }
    return rows;
}

}  // namespace ytest
