#include "services/CommandFrame.h"

#include <string.h>  // explicit_bzero
#include <strings.h>

#include <cstdio>
#include <cstdlib>

#include "kslib/Placeholders.h"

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

YCMDHelp MakeHelp(const char* name, const CommandOptions& options) {
    YCMDHelp help;
    help.name = name;
    help.description = options.description;
    help.hasOptions = true;
    int shown = 0;
    for (const Option& option : options.options) {
        if (option.help.shown == Shown::Hidden || shown == kHelpEntries) continue;
        help.entries[shown++] = {option.word, option.help.argumentName, option.help.description, true,
                                 option.help.shown == Shown::Optional};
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
#ifdef YCMD_TEST_SEAMS
    Observe(help.name, options);
#endif
    for (;;) {
        const std::string word = NextOption(*parser);
        if (word.empty()) return kGoOn;
        const Option* found = nullptr;
        for (const Option& option : options.options) {
            if (option.taken() && strcasecmp(word.c_str(), option.word) == 0) {
                found = &option;
                break;
            }
        }
        if (!found && options.otherOption) {
            if (Stop stop = options.otherOption(word)) return stop;
            continue;
        }
        if (!found) {
            (void)RejectOption(out, word, help);
            return StopWith(options.unsupportedOptionCode);
        }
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
            YHelp(help, out.mode(), out.output());
            return StopWith(kSuccess);
        case Option::Session::None:
            if (Stop stop = Take(*parser, found->target)) return stop;
            break;
        }
    }
}

Stop CommandFrame::ApplySession() {
    sessionApplied_ = true;
    if (!session.host.empty() && !CopyField(out, connection.hubserveHost, session.host, "Hubserver host name"))
        return StopWith(kUsageError);
    if (session.tokenFileGiven && session.tokenGiven) {
        out.DisplayError(kErrInvalidArgument,
                         "Options -t and -tf cannot be used together. Either give the token or the token file");
        return StopWith(kFailure);
    }
    return kGoOn;
}

Stop CommandFrame::Open() {
    if (!sessionApplied_)
        if (Stop stop = ApplySession()) return stop;
    return sdk.Open(connection) ? kGoOn : StopWith(kFailure);
}

Stop CommandFrame::Close() { return sdk.Close() ? kGoOn : StopWith(kFailure); }

void CommandFrame::Usage() { YUsage(help, true, out.mode(), out.output()); }

Stop RejectOption(OutputFormatter& out, const std::string& word, YCMDHelp& help) {
    out.DisplayError(kErrUnsupportedOption, "Unsupported option -%S", word.c_str());
    YUsage(help, true, out.mode(), out.output());
    return StopWith(kUsageError);
}

bool FitsField(OutputFormatter& out, size_t size, const std::string& text, const char* what) {
    if (text.size() < size) return true;
    out.DisplayError(kErrTooLong, "%s cannot be more than %d characters", what, static_cast<int>(size - 1));
    return false;
}

bool CopyField(OutputFormatter& out, char* field, size_t size, const std::string& text, const char* what) {
    if (!FitsField(out, size, text, what)) return false;
    std::memcpy(field, text.c_str(), text.size() + 1);
    return true;
}

bool ReadJobId(OutputFormatter& out, const GivenText& option, int64_t& jobId) {
    if (!option.given || (jobId = std::strtoll(option.value.c_str(), nullptr, 10)) != 0) return true;
    out.DisplayError(kErrInvalidArgument, "Invalid job Id %S", option.value.c_str());
    return false;
}

Property TextProperty(const char* name, const char* text, int type) {
    Property property;
    std::snprintf(property.name, sizeof property.name, "%s", name);
    property.type = type;
    property.value = text;
    return property;
}

void WipeSecret(void* data, size_t size) {
    if (data) explicit_bzero(data, size);
}

void WipeSecret(std::string& text) {
    WipeSecret(text.data(), text.size());
    text.clear();
}

int ShownCode(YSDKResult code) { return static_cast<int>(static_cast<uint32_t>(code)); }

void ReportSdkError(OutputFormatter& out, YSDKResult code) {
    const char* text = YSDKGetErrorString(&code);
    out.DisplayError(ShownCode(code), "%s", text ? text : "");
}

Stop SdkFailed(OutputFormatter& out, YSDKResult code) {
    ReportSdkError(out, code);
    return StopWith(kFailure);
}

Stop ListWithoutEntries(OutputFormatter& out) {
    out.DisplayError(kErrRefused, "The Hubserve answered a list without its entries.");
    return StopWith(kFailure);
}

void ReportArgumentFileError(OutputFormatter& out, YSDKResult code, const std::string& file) {
    const char* text = YSDKGetErrorString(&code);
    out.DisplayError(ShownCode(code), "%s", FillPlaceholders(text ? text : "", {file, "af"}).c_str());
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
    open_ = false;
    result_ = YSDKDeInitialize();
    if (result_ != 0) {
        ReportSdkError(out_, result_);
        return false;
    }
    return true;
}
