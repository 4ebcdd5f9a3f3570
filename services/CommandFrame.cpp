#include "services/CommandFrame.h"

#include <string.h>  // explicit_bzero
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "kslib/Placeholders.h"
#include "kslib/Platform.h"
#include "kslib/YEvDebug.h"

std::unique_ptr<CommandLineW> MakeParser(const std::string& args, bool argvMode, char** argv, int argc,
                                         int firstWord) {
    if (argvMode) return std::make_unique<CommandLineW>(argc, firstWord, argv);
    return std::make_unique<CommandLineW>(args);
}

const std::string& NextOption(CommandLineW& parser) {
    return parser.isArgvMode() ? parser.getNextOption() : parser.wordOption();
}

Option Option::ShownOnly(const char* word, OptionHelp help) { return Option(word, Session::None, help); }
Option Option::Hubserver(OptionHelp help) { return Option("hs", Session::Hubserver, help); }
Option Option::TokenFile(OptionHelp help) { return Option("tf", Session::TokenFile, help); }
Option Option::Token(OptionHelp help) { return Option("tk", Session::Token, help); }
Option Option::Help(OptionHelp help) { return Option("h", Session::Help, help); }

namespace {

// The help entry of an option.
YCMDHelpEntry EntryOf(const Option& option) {
    return {option.word, option.help.argumentName, option.help.description, true,
            option.help.shown == Shown::Optional};
}

// The option of the word in the table, moved out; else the frame's own option
// of that word. A word that is neither is a fault of the command's table.
Option TakeWord(std::vector<std::optional<Option>>& options, const char* word) {
    for (std::optional<Option>& option : options) {
        if (option && std::strcmp(option->word, word) == 0) {
            Option found = std::move(*option);
            option.reset();
            return found;
        }
    }
    if (std::strcmp(word, "hs") == 0) return Option::Hubserver();
    if (std::strcmp(word, "tf") == 0) return Option::TokenFile();
    if (std::strcmp(word, "tk") == 0) return Option::Token();
    if (std::strcmp(word, "h") == 0) return Option::Help();
    std::fprintf(stderr, "option table: no option -%s\n", word);
    std::abort();
}

// The words in order, each once, then the options of no listed word, hidden.
std::vector<Option> InOrder(const std::vector<const char*>& words, std::vector<Option> options) {
    std::vector<std::optional<Option>> left(std::make_move_iterator(options.begin()),
                                            std::make_move_iterator(options.end()));
    std::vector<Option> ordered;
    for (const char* word : words) {
        bool listed = false;
        for (const Option& option : ordered) listed = listed || std::strcmp(option.word, word) == 0;
        if (!listed) ordered.push_back(TakeWord(left, word));
    }
    for (std::optional<Option>& option : left) {
        if (!option) continue;
        option->help = kHidden;
        ordered.push_back(std::move(*option));
    }
    return ordered;
}

}  // namespace

CommandOptions OrderedOptions(const char* description, const std::vector<const char*>& shown,
                              std::vector<Option> options) {
    return {description, InOrder(shown, std::move(options))};
}

CommandOptions GroupedOptions(const char* description, std::vector<std::vector<const char*>> groups,
                              std::vector<Option> options) {
    std::vector<const char*> words;
    for (const auto& group : groups) words.insert(words.end(), group.begin(), group.end());
    // A grouped help shows no row for -h, which prints it all the same.
    words.push_back("h");
    CommandOptions table{description, InOrder(words, std::move(options))};
    for (Option& option : table.options)
        if (std::strcmp(option.word, "h") == 0) option.help = kHidden;
    table.groups = std::move(groups);
    return table;
}

std::unique_ptr<YCMDDetailHelp> MakeDetailHelp(const char* name, const CommandOptions& options) {
    auto help = std::make_unique<YCMDDetailHelp>();
    help->name = name;
    help->description = options.description;
    help->hasOptions = true;
    for (const auto& words : options.groups) {
        if (help->groupCount == kHelpGroups) break;
        YCMDHelpGroup& group = help->groups[help->groupCount++];
        for (const char* word : words) {
            for (const Option& option : options.options) {
                if (group.count < kHelpEntries && std::strcmp(option.word, word) == 0) {
                    group.entries[group.count++] = EntryOf(option);
                    break;
                }
            }
        }
    }
    return help;
}

YCMDHelp MakeHelp(const char* name, const CommandOptions& options) {
    YCMDHelp help;
    help.name = name;
    help.description = options.description;
    help.hasOptions = true;
    int shown = 0;
    for (const Option& option : options.options) {
        if (option.help.shown == Shown::Hidden || shown == kHelpEntries) continue;
        help.entries[shown++] = EntryOf(option);
    }
    help.count = options.helpCount >= 0 ? options.helpCount : shown;
    return help;
}

namespace {

#ifdef YCMD_TEST_SEAMS
std::function<void(const std::string&, const OptionWords&)>& Observer() {
    static std::function<void(const std::string&, const OptionWords&)> observer;
    return observer;
}

void Observe(const std::string& command, const CommandOptions& options) {
    if (!Observer()) return;
    OptionWords words;
    for (const Option& option : options.options) {
        if (option.taken()) words.taken.emplace_back(option.word);
        (option.help.shown == Shown::Hidden ? words.hidden : words.shown).emplace_back(option.word);
        if (option.storedNumber) words.storedNumbers.emplace_back(option.word);
    }
    Observer()(command, words);
}
#endif

// Fills what the option's word fills; an action reads its value itself.
Stop Take(CommandLineW& parser, const Option::Target& target) {
    struct Filler {
        CommandLineW& parser;
        Stop operator()(std::monostate) const { return kGoOn; }
        Stop operator()(std::string* text) const {
            parser.getArgument(*text, false);
            return kGoOn;
        }
        Stop operator()(GivenText* text) const {
            parser.getArgument(text->value, false);
            text->given = true;
            return kGoOn;
        }
        Stop operator()(int* number) const {
            parser.getArgument(*number);
            return kGoOn;
        }
        Stop operator()(bool* flag) const {
            *flag = true;
            return kGoOn;
        }
        Stop operator()(std::list<std::string>* values) const {
            parser.getArgument(*values);
            return kGoOn;
        }
        Stop operator()(const std::function<Stop()>& action) const { return action(); }
    };
    return std::visit(Filler{parser}, target);
}

}  // namespace

#ifdef YCMD_TEST_SEAMS
void SetOptionTableObserver(std::function<void(const std::string&, const OptionWords&)> observer) {
    Observer() = std::move(observer);
}
#endif

CommandFrame::CommandFrame(const char* name, const std::string& args, YAPI_OutputMode mode, std::string* output,
                           bool argvMode, char** argv, int argc, int firstWord)
    : out(name, mode, output), parser(MakeParser(args, argvMode, argv, argc, firstWord)), sdk(out) {
    help.name = name;
}

Stop CommandFrame::ReadOptions(const CommandOptions& options) {
    help = MakeHelp(help.name, options);
    detailHelp = options.groups.empty() ? nullptr : MakeDetailHelp(help.name, options);
#ifdef YCMD_TEST_SEAMS
    Observe(help.name, options);
#endif
    for (;;) {
        const std::string word = NextOption(*parser);
        if (word.empty()) return kGoOn;
        if (options.dashedWordsOnly && !parser->wordHadDash()) continue;
        const Option* found = nullptr;
        for (const Option& option : options.options) {
            const bool same = option.exactWord ? std::strcmp(word.c_str(), option.word) == 0
                                               : strcasecmp(word.c_str(), option.word) == 0;
            if (option.taken() && same) {
                found = &option;
                break;
            }
        }
        if (!found && options.otherWord) {
            if (Stop stop = options.otherWord(word)) return stop;
            continue;
        }
        if (!found) {
            ShowUnsupportedOption(out, *parser, word);
            Usage();
            return StopWith(options.unsupportedOptionCode);
        }
        given_.insert(found->word);
        switch (found->session) {
        case Option::Session::Hubserver:
            parser->getArgument(session.host, false);
            break;
        case Option::Session::TokenFile:
            parser->getArgument(connection.tokenFile, false);
            session.tokenFileGiven = true;
            break;
        case Option::Session::Token:
            parser->getArgument(connection.token, false);
            session.tokenGiven = true;
            break;
        case Option::Session::Help:
            if (detailHelp)
                YDetailHelp(*detailHelp, out.mode(), out.output());
            else
                YHelp(help, out.mode(), out.output());
            if (options.notes) PrintHelpNotes(out, options.notes);
            return StopWith(kSuccess);
        case Option::Session::None:
            if (Stop stop = Take(*parser, found->target)) return stop;
            break;
        }
        if (found->endsOptions) {
            while (!NextOption(*parser).empty()) {
            }
            return kGoOn;
        }
    }
}

void PrintHelpNotes(OutputFormatter& out, const char* notes) {
    const std::string text = std::string("\n") + notes;
    out.SPrintfstring("%s", &text);
}

Stop CommandFrame::ApplySession(const char* tokenConflict) {
    sessionApplied_ = true;
    if (!session.host.empty() && !CopyField(out, connection.hubserveHost, session.host, "Hubserver host name"))
        return StopWith(kUsageError);
    return RefuseTokenConflict(tokenConflict, kFailure);
}

Stop CommandFrame::RefuseTokenConflict(const char* tokenConflict, int code) {
    if (!session.tokenFileGiven || !session.tokenGiven) return kGoOn;
    out.DisplayError(kErrInvalidArgument, "%s", tokenConflict);
    return StopWith(code);
}

void CommandFrame::UseConfiguredHostUnlessGiven() {
    if (!session.host.empty()) return;
    KSPlatformInfo::findHubServerHostName(connection.hubserveHost, sizeof connection.hubserveHost);
    g_evDebug.debugLvl(1, "HubServer Host Name:[%s]", connection.hubserveHost);
}

Stop CommandFrame::Open() {
    if (!sessionApplied_)
        if (Stop stop = ApplySession()) return stop;
    return sdk.Open(connection) ? kGoOn : StopWith(kFailure);
}

Stop CommandFrame::Close() { return sdk.Close() ? kGoOn : StopWith(kFailure); }

Stop UseConfiguredHubserve(CommandFrame& frame) {
    if (YSDKResult result = YSDKAPISetFocus()) return SdkFailed(frame.out, result);
    frame.UseConfiguredHostUnlessGiven();
    return kGoOn;
}

void CommandFrame::Usage() {
    if (detailHelp)
        YDetailUsage(*detailHelp, true, out.mode(), out.output());
    else
        YUsage(help, true, out.mode(), out.output());
}

void ShowUnsupportedOption(OutputFormatter& out, const CommandLineW& parser, const std::string& word) {
    if (!parser.secretBefore().empty()) {
        out.DisplayError(kErrUnsupportedOption,
                         "Unsupported option after the value of -%S. A value holding a blank must be quoted.",
                         parser.secretBefore().c_str());
    } else if (parser.wordHadDash()) {
        out.DisplayError(kErrUnsupportedOption, "Unsupported option -%S", word.c_str());
    } else if (!parser.valueBefore().empty()) {
        // A word without a dash is no option: it is named as it was typed.
        out.DisplayError(kErrUnsupportedOption,
                         "Unsupported word %S after the value of -%S. A value holding a blank must be quoted.",
                         word.c_str(), parser.valueBefore().c_str());
    } else {
        out.DisplayError(kErrUnsupportedOption, "Unsupported word %S. An option begins with a dash.", word.c_str());
    }
}

Stop RejectOption(CommandFrame& frame, const std::string& word) {
    ShowUnsupportedOption(frame.out, *frame.parser, word);
    YUsage(frame.help, true, frame.out.mode(), frame.out.output());
    return StopWith(kUsageError);
}

int RetiredCommand(const char* word, YAPI_OutputMode mode, std::string* out) {
    OutputFormatter formatter(word, mode, out);
    formatter.DisplayError(kErrUnsupportedOption,
                           "yoperation %s command is no longer supported. This feature is available using "
                           "'Save As Script'",
                           word);
    return kUsageError;
}

SdkSession::~SdkSession() {
    if (open_) YSDKDeInitialize();
}

bool SdkSession::Open(_YInitializeParameters& connection) {
    if (OpenUnreported(connection)) return true;
    ReportSdkError(out_, result_);
    return false;
}

bool SdkSession::OpenUnreported(_YInitializeParameters& connection) {
    result_ = YSDKInitialize(&connection);
    open_ = result_ == 0;
    return open_;
}

bool SdkSession::Close() {
    if (CloseUnreported()) return true;
    ReportSdkError(out_, result_);
    return false;
}

bool SdkSession::CloseUnreported() {
    open_ = false;
    result_ = YSDKDeInitialize();
    return result_ == 0;
}

int SdkSession::Finish(int code, Done done) {
    if (code != kSuccess) {
        (void)Close();
        return code;
    }
    if (CloseUnreported()) return code;
    YSDKResult failed = result_;
    const char* text = YSDKGetErrorString(&failed);
    char shown[32];
    std::snprintf(shown, sizeof shown, "Error 0x%x: ", static_cast<unsigned>(ShownCode(failed)));
    const char* const what = done == Done::Change ? "The change was made" : "The request was carried out";
    out_.DisplayWarning(std::string(what) + "; only the closing of the session failed (" + shown + (text ? text : "") +
                        ")");
    return code;
}
