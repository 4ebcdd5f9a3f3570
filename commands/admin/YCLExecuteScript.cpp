// yoperation execscript: has the Hubserve run one of its stored scripts with
// plain inputs (-si) and password inputs (-p1, -p2, -p3) in the order given,
// on behalf of a client when -c names one, and prints the script's output or
// writes it into a file (-file). -help and -getparam ask for the script's
// help or its input parameters instead of running it; -usesql runs it from
// its SQL script file.

#include <cstdint>
#include <list>
#include <string>

#include "kslib/Files.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/EntityLookup.h"
#include "services/Messages.h"
#include "services/RecordFields.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

namespace {

// The modes of a script request.
constexpr int kRunScript = 1;
constexpr int kScriptHelp = 2;
constexpr int kScriptParameters = 4;
constexpr int kRunSqlFile = 8;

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

    static const RecordFields<_YCLExecuteScriptArgs>& fields();
    std::string c_str() const { return DumpFields(*this); }
};
using Args = _YCLExecuteScriptArgs;

// Appends the value of -si (with its quotes) or of -p1, -p2, -p3 (without them) as an input of its type.
template <int32_t Type>
Stop TakeInput(CommandFrame& frame, Args& args) {
    _YCLScriptInput input;
    input.type = Type;
    frame.parser->getArgument(input.value, Type == 0);
    args.inputs.push_back(std::move(input));
    return kGoOn;
}

// The plain inputs, each followed by a blank; password inputs are never shown.
std::string PlainInputs(const Args& args) {
    std::string plain;
    for (const _YCLScriptInput& input : args.inputs)
        if (input.type == 0) plain += input.value + " ";
    return plain;
}

// The rows in the order the debug log shows them.
const RecordFields<Args>& Args::fields() {
    static const RecordFields<Args> fields{{
        {.option = "hs", .label = "\nHubserv Name: [", .field = &Args::hsName, .kind = FieldKind::Hubserve},
        {.option = "sn",
         .label = "Script Name:[",
         .field = &Args::scriptName,
         .help = {"scriptname", "Name of the Script to be executed "}},
        {.option = "c",
         .label = "Client Name:[",
         .field = &Args::clientName,
         .help = Optional({"client", "Remote client name"})},
        {.option = "dbn", .label = "Database Name:[", .field = &Args::dbName,
         .help = {"dbName", "Name of the database "}},
        {.option = "format",
         .label = "Output Format:[",
         .field = &Args::outputFormat,
         .help = Optional(
             {"outputFormat", "xml|xls|csv|max|unicode|maxunicode (where xls:tab, csv:comma separated.)"})},
        {.option = "file",
         .label = "Output File Name:[",
         .field = &Args::outputFile,
         .help = Optional({"outFile", "File Name where output is to be written"})},
        {.label = "Plain Inputs To script: [", .field = {}, .ending = "]", .show = PlainInputs},
        {.option = "si", .field = {}, .help = Optional({"scriptparam", "Inputs to the script"}), .take = TakeInput<0>},
        {.option = "p1",
         .field = {},
         .help = Optional({"password", "Password to be encrypted using V1 Encryption"}),
         .take = TakeInput<1>},
        {.option = "p2",
         .field = {},
         .help = Optional({"password", "Password to be encrypted using V2 Encryption"}),
         .take = TakeInput<2>},
        {.option = "p3",
         .field = {},
         .help = Optional({"password", "Password to be encrypted using V3 Encryption"}),
         .take = TakeInput<3>},
        {.option = "help",
         .label = "Help:[",
         .field = &Args::help,
         .help = Optional({nullptr, "Displays help on sql script"}),
         .ending = "]"},
        {.option = "getparam",
         .label = "Param:[",
         .field = &Args::getParam,
         .help = Optional({nullptr, "Displays input parameters of sql script"}),
         .ending = "]"},
        {.option = "usesql",
         .label = "Use Sql:[",
         .field = &Args::useSql,
         .help = Optional({nullptr, "Force yscript execution using sql script file"}),
         .ending = "]"},
    }};
    return fields;
}

// Everything one call works with; the password inputs are overwritten when it ends.
struct ScriptCall {
    Args args;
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

// The help shows thirteen entries; -tf, -tk and -h are taken but not shown.
CommandOptions ExecuteScriptOptions(CommandFrame& frame, Args& args) {
    return RecordOptions(
        frame, args, "Executes the script with the supplied arguments",
        {"hs", "dbn", "sn", "c", "si", "p1", "p2", "p3", "file", "format", "usesql", "help", "getparam"},
        {Option::TokenFile(kHidden), Option::Token(kHidden), Option::Help(kHidden)});
}

int RequestMode(const Args& args) {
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
Stop CheckOptions(CommandFrame& frame, Args& args) {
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
    if (Stop stop = LookUpEntity<Clients>(out, clients, name, {.match = Match::First}, index, name)) return stop;
    if (clients.items[index].inactive == 1) return SdkFailed(out, kSdkClientDeconfigured);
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

// A failed run is reported on standard error alone (ScriptRunFailed).
Stop RunScript(ScriptCall& call) {
    if (YSDKResult result = YSDKExecuteScript(&call.request, &call.info)) return ScriptRunFailed(result);
    return kGoOn;
}

// Writes the output into the file, or prints it; a file that cannot be
// written is named and the output printed instead, and the command fails, so
// that no script takes the file for written.
int ShowOutput(OutputFormatter& out, const Args& args, const ywstring& output) {
    bool unwritten = false;
    if (!args.outputFile.empty()) {
        const int failed = setData(args.outputFile, yConvertywStr2Str(output));
        if (failed == 0) return kSuccess;
        OutputFileNotWritten(out, args.outputFile, failed);
        out.SPrintf(".\n\nOutput:");
        unwritten = true;
    }
    if (Stop stop = PrintScriptOutput(out, args.outputFormat == "xml" ? "%S" : "\n%S\n", output)) return stop.code();
    return unwritten ? kFailure : kSuccess;
}

}  // namespace

int yclExecuteScript(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    CommandFrame frame("execscript", args, mode, out, argvMode, argv, argc);
    ScriptCall call;
    if (Stop stop = frame.ReadOptions(ExecuteScriptOptions(frame, call.args))) return stop.code();
    if (Stop stop = ApplySession(frame, call.args)) return stop.code();
    if (Stop stop = CheckOptions(frame, call.args)) return stop.code();
    if (Stop stop = frame.Open()) return stop.code();
    if (!call.args.clientName.empty())
        if (Stop stop = ResolveScriptClient(frame.out, call.args.clientName, call.request.clientId)) return stop.code();
    FillRequest(call, RequestMode(call.args));
    if (Stop stop = RunScript(call)) return stop.code();
    if (Stop stop = frame.Close()) return stop.code();
    return ShowOutput(frame.out, call.args, call.info.output);
}
