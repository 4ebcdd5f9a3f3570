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

OptionResult TakeOption(CommandLineW& parser, const std::string& word, std::initializer_list<OptionWord> table) {
    for (const OptionWord& option : table) {
        if (strcasecmp(word.c_str(), option.word) != 0) continue;
        if (option.text) {
            parser.getArgument(*option.text, false);
        } else if (option.givenText) {
            parser.getArgument(option.givenText->value, false);
            option.givenText->given = true;
        } else if (option.number) {
            parser.getArgument(*option.number);
        } else {
            *option.flag = true;
        }
        return OptionResult::Taken;
    }
    return OptionResult::Unknown;
}

int ReadOptions(CommandLineW& parser, OutputFormatter& out, YCMDHelp& help,
                _YInitializeParameters& connection, SessionOptions& session, std::initializer_list<OptionWord> own) {
    return ReadOptions(parser, out, help, connection, session,
                       [&](const std::string& word, int&) { return TakeOption(parser, word, own); });
}

int ReadOptions(CommandLineW& parser, OutputFormatter& out, YCMDHelp& help,
                _YInitializeParameters& connection, SessionOptions& session, const OptionHandler& own) {
    for (;;) {
        const std::string word = NextOption(parser);
        if (word.empty()) return -1;
        const char* w = word.c_str();
        if (!strcasecmp(w, "hs")) {
            parser.getArgument(session.host, false);
        } else if (!strcasecmp(w, "tf")) {
            parser.getArgument(connection.tokenFile, false);
            session.tokenFileGiven = true;
        } else if (!strcasecmp(w, "tk")) {
            parser.getArgument(connection.token, false);
            session.tokenGiven = true;
        } else if (!strcasecmp(w, "h")) {
            YHelp(help, out.mode(), out.output());
            return 0;
        } else {
            int code = 0;
            switch (own ? own(word, code) : OptionResult::Unknown) {
            case OptionResult::Taken: break;
            case OptionResult::Stop: return code;
            case OptionResult::Unknown: return RejectOption(out, word, help);
            }
        }
    }
}

int RejectOption(OutputFormatter& out, const std::string& word, YCMDHelp& help) {
    out.DisplayError(0x301, "Unsupported option -%S", word.c_str());
    YUsage(help, true, out.mode(), out.output());
    return 1;
}

int MissingValue(OutputFormatter& out, const char* message, YCMDHelp& help) {
    out.DisplayError(0x302, "%s", message);
    YUsage(help, true, out.mode(), out.output());
    return 1;
}

int ApplySessionOptions(OutputFormatter& out, const SessionOptions& session,
                        _YInitializeParameters& connection) {
    if (!session.host.empty() &&
        !CopyField(out, connection.hubserveHost, session.host, "Hubserver host name"))
        return 1;
    if (session.tokenFileGiven && session.tokenGiven) {
        out.DisplayError(0x303, "Options -t and -tf cannot be used together. Either give the token or the token file");
        return 2;
    }
    return -1;
}

bool FitsField(OutputFormatter& out, size_t size, const std::string& text, const char* what) {
    if (text.size() < size) return true;
    out.DisplayError(0x305, "%s cannot be more than %d characters", what, static_cast<int>(size - 1));
    return false;
}

bool CopyField(OutputFormatter& out, char* field, size_t size, const std::string& text, const char* what) {
    if (!FitsField(out, size, text, what)) return false;
    std::memcpy(field, text.c_str(), text.size() + 1);
    return true;
}

bool ReadJobId(OutputFormatter& out, const GivenText& option, int64_t& jobId) {
    if (!option.given || (jobId = std::strtoll(option.value.c_str(), nullptr, 10)) != 0) return true;
    out.DisplayError(0x303, "Invalid job Id %S", option.value.c_str());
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

int SdkFailed(OutputFormatter& out, YSDKResult code) {
    ReportSdkError(out, code);
    return 2;
}

void ReportArgumentFileError(OutputFormatter& out, YSDKResult code, const std::string& file) {
    const char* text = YSDKGetErrorString(&code);
    out.DisplayError(ShownCode(code), "%s", FillPlaceholders(text ? text : "", {file, "af"}).c_str());
}

int RetiredCommand(const char* word, YAPI_OutputMode mode, std::string* out) {
    OutputFormatter formatter(word, mode, out);
    formatter.DisplayError(0x301,
                           "yoperation %s command is no longer supported. This feature is available using "
                           "'Save As Script'",
                           word);
    return 1;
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
