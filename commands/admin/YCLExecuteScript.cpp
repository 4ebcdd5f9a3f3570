// yoperation execscript: has the Hubserve run one of its stored scripts with
// plain inputs (-si) and password inputs (-p1, -p2, -p3) in the order given,
// on behalf of a client when -c names one, and prints the script's output or
// writes it into a file (-file). -help and -getparam ask for the script's
// help or its input parameters instead of running it; -usesql runs it from
// its SQL script file.

#include <cstdio>
#include <cstdint>
#include <list>
#include <string>

#include "kslib/Files.h"
#include "sdk/YSDK.h"
#include "services/ArgumentFile.h"
#include "services/CommandFrame.h"
#include "services/Messages.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

namespace {

// The modes of a script request.
constexpr int kRunScript = 1;
constexpr int kScriptHelp = 2;
constexpr int kScriptParameters = 4;
constexpr int kRunSqlFile = 8;
// The options the help page shows: -tf, -tk and -h are taken but not shown.
constexpr int kShownOptions = 13;
constexpr YSDKResult kClientDeconfigured = 0x307;
constexpr int kEmptyOutput = 0x201;

constexpr const char* kOutputFormats[] = {"xml", "csv", "max", "unicode", "maxunicode", "xls"};
constexpr const char* kDefaultFormat = "xls";

// One input of the script: type 0 a plain input, 1 to 3 a password for the
// first to third encryption form.
struct _YCLScriptInput {
    int32_t type = 0;
    std::string value;
    bool flag = false;  // copied with the entry; nothing sets or reads it
};

struct _YCLExecuteScriptArgs {
    std::string hsName;
    std::string dbName;
    std::string scriptName;
    std::string clientName;
    std::list<_YCLScriptInput> inputs;
    std::string outputFormat;
    std::string outputFile;
    bool help = false;
    bool getParam = false;
    bool useSql = false;

    // The record as the debug log shows it; password inputs are never shown.
    std::string c_str() const {
        std::string plain;
        for (const _YCLScriptInput& input : inputs)
            if (input.type == 0) plain += input.value + " ";
        return "\nHubserv Name: [" + hsName + "]\nScript Name:[" + scriptName + "]\nClient Name:[" + clientName +
               "]\nDatabase Name:[" + dbName + "]\nOutput Format:[" + outputFormat + "]\nOutput File Name:[" +
               outputFile + "]\nPlain Inputs To script: [" + plain + "]Help:[" + (help ? "1" : "0") + "]Param:[" +
               (getParam ? "1" : "0") + "]Use Sql:[" + (useSql ? "1" : "0") + "]";
    }
};

// Everything one call works with; the password inputs are overwritten when it ends.
struct ScriptCall {
    _YCLExecuteScriptArgs args;
    _YExecuteScriptParams request;
    _YExecuteScriptInfo info;

    ScriptCall() = default;
    ScriptCall(const ScriptCall&) = delete;
    ScriptCall& operator=(const ScriptCall&) = delete;
    ~ScriptCall() {
        for (_YCLScriptInput& input : args.inputs)
            if (input.type != 0) WipeSecret(input.value);
        for (_YScriptInputParam& input : request.inputs)
            if (input.type != 0) WipeSecret(input.value);
    }
};

CommandOptions ExecuteScriptOptions(CommandFrame& frame, _YCLExecuteScriptArgs& args) {
    // -si keeps the quotes of its value; the passwords lose theirs.
    const auto input = [&frame, &args](int32_t type, bool keepQuotes) {
        return [&frame, &args, type, keepQuotes] {
            _YCLScriptInput entry;
            entry.type = type;
            frame.parser->getArgument(entry.value, keepQuotes);
            args.inputs.push_back(std::move(entry));
            return kGoOn;
        };
    };
    return {"Executes the script with the supplied arguments",
            {Option::Hubserver(),
             {"dbn", args.dbName, {"dbName", "Name of the database "}},
             {"sn", args.scriptName, {"scriptname", "Name of the Script to be executed "}},
             {"c", args.clientName, Optional({"client", "Remote client name"})},
             {"si", input(0, true), Optional({"scriptparam", "Inputs to the script"})},
             {"p1", input(1, false), Optional({"password", "Password to be encrypted using V1 Encryption"})},
             {"p2", input(2, false), Optional({"password", "Password to be encrypted using V2 Encryption"})},
             {"p3", input(3, false), Optional({"password", "Password to be encrypted using V3 Encryption"})},
             {"file", args.outputFile, Optional({"outFile", "File Name where output is to be written"})},
             {"format", args.outputFormat,
              Optional({"outputFormat", "xml|xls|csv|max|unicode|maxunicode (where xls:tab, csv:comma separated.)"})},
             {"usesql", args.useSql, Optional({nullptr, "Force yscript execution using sql script file"})},
             {"help", args.help, Optional({nullptr, "Displays help on sql script"})},
             {"getparam", args.getParam, Optional({nullptr, "Displays input parameters of sql script"})},
             Option::TokenFile(),
             Option::Token(),
             Option::Help()},
            kShownOptions};
}

int RequestMode(const _YCLExecuteScriptArgs& args) {
    if (args.help) return kScriptHelp;
    if (args.getParam) return kScriptParameters;
    if (args.useSql) return kRunSqlFile;
    return kRunScript;
}

bool KnownFormat(const std::string& format) {
    for (const char* known : kOutputFormats)
        if (format == known) return true;
    return false;
}

// A refused format: the error, then the usage line on standard output whatever the mode.
Stop RefuseFormat(CommandFrame& frame, const char* message) {
    frame.out.DisplayError(kErrInvalidArgument, "%s", message);
    YUsage(frame.help, true, YAPI_CONSOLE, nullptr);
    return StopWith(kUsageError);
}

// The checks made before the session opens.
Stop CheckOptions(CommandFrame& frame, _YCLExecuteScriptArgs& args) {
    if (args.scriptName.empty()) {
        frame.out.DisplayError(kErrMissingValue, "Script Name not specified.");
        frame.Usage();
        return StopWith(kUsageError);
    }
    if (args.outputFormat.empty()) args.outputFormat = kDefaultFormat;
    if (!KnownFormat(args.outputFormat)) return RefuseFormat(frame, "Incorrect output format specified.");
    if ((args.outputFormat == "unicode" || args.outputFormat == "maxunicode") && args.outputFile.empty())
        return RefuseFormat(frame, "Please provide output file for unicode output format.");
    return kGoOn;
}

// The client the script runs for: the first of the typed name in any case,
// refused when it is deconfigured.
Stop ResolveScriptClient(OutputFormatter& out, const std::string& name, int& clientId) {
    g_evDebug.debugLvl(6, "Validating client:%s", name.c_str());
    SdkArray<_YClientInfo> clients;
    int index = -1;
    if (Stop stop = FindClient(out, name, true, clients, index, Names::NoCase, Match::First)) return stop;
    if (clients.items[index].inactive == 1) return SdkFailed(out, kClientDeconfigured);
    clientId = clients.items[index].id;
    return kGoOn;
}

void FillRequest(ScriptCall& call, int mode) {
    call.request.databaseName = call.args.dbName;
    call.request.scriptName = call.args.scriptName;
    call.request.mode = mode;
    for (const _YCLScriptInput& input : call.args.inputs) call.request.inputs.push_back({input.type, input.value});
    call.request.outputFormat = call.args.outputFormat;
}

// A failed run is reported on standard error alone, without a line end, and
// neither logged nor handed to the caller's output.
Stop RunScript(ScriptCall& call) {
    YSDKResult result = YSDKExecuteScript(&call.request, &call.info);
    if (result == 0) return kGoOn;
    const char* text = YSDKGetErrorString(&result);
    std::fprintf(stderr, "%s: Error 0x%lx: %s", "execscript", static_cast<unsigned long>(static_cast<uint32_t>(result)),
                 text ? text : "");
    std::fflush(stderr);
    return StopWith(kFailure);
}

// Writes the output into the file, or prints it; a file that cannot be
// written is named and the output printed instead.
int ShowOutput(OutputFormatter& out, const _YCLExecuteScriptArgs& args, const ywstring& output) {
    if (!args.outputFile.empty()) {
        if (setData(args.outputFile, yConvertywStr2Str(output)) == 0) return kSuccess;
        out.SPrintf("\nPlease check the path of the file[%s].Failed to write the output to the file.\n\nOutput:",
                    args.outputFile.c_str());
    }
    if (out.SPrintfYwstring(args.outputFormat == "xml" ? "%S" : "\n%S\n", &output)) return kSuccess;
    out.DisplayError(kEmptyOutput, "Failed to populate output.");
    return kFailure;
}

}  // namespace

int yclExecuteScript(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    CommandFrame frame("execscript", args, mode, out, argvMode, argv, argc);
    ScriptCall call;
    if (Stop stop = frame.ReadOptions(ExecuteScriptOptions(frame, call.args))) return *stop;
    if (Stop stop = ApplySession(frame, call.args)) return *stop;
    if (Stop stop = CheckOptions(frame, call.args)) return *stop;
    if (Stop stop = frame.Open()) return *stop;
    if (!call.args.clientName.empty())
        if (Stop stop = ResolveScriptClient(frame.out, call.args.clientName, call.request.clientId)) return *stop;
    FillRequest(call, RequestMode(call.args));
    if (Stop stop = RunScript(call)) return *stop;
    if (Stop stop = frame.Close()) return *stop;
    return ShowOutput(frame.out, call.args, call.info.output);
}
