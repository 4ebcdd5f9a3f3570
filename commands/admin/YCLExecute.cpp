// yoperation execute: sends any request of the Hubserve, written as XML,
// through the SDK's generic call and prints the response or writes it to a
// file. The request comes from a file (-af), from a request tag (-req) or
// moniker (-op) from which the SDK builds it, or from a calling program; every
// option word the command does not know becomes a name and value pair that
// the SDK substitutes into the request or builds it with. -help and -morehelp
// print the options the SDK knows for the request instead of sending it.
// Browse and task requests are prepared first (RequestSpecialHandling.h). On
// success the command answers the request's exit value.

#include <strings.h>

#include <string>

#include "commands/admin/RequestSpecialHandling.h"
#include "commands/admin/ResponseFile.h"
#include "kslib/Files.h"
#include "kslib/Platform.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/IndexRequest.h"
#include "services/Messages.h"
#include "ycommand/Commands.h"

namespace {

constexpr const char* kBinary = "bin";
constexpr int kHelpKind = 2;
constexpr int kMoreHelpKind = 3;
constexpr const char* kXmlHelpDescription =
    "\nShows Options to replace(in input XML)/create(XML Blob).\nUsage:[-option value]";
constexpr mode_t kOutputMode = 0666;  // less the umask

struct ExecuteOptions {
    std::string requestFile;  // -af
    std::string tag;  // -req
    std::string moniker;  // -op
    std::string outputFile;
    std::string requestFormat;  // -inFormat
    std::string responseFormat;  // -outFormat
    bool help = false;
    bool moreHelp = false;
    bool insert = false;
};

struct ExecuteCall {
    CommandFrame& frame;
    ExecuteOptions options;
    _YExecuteParams request;
    bool browse = false;
};

bool SameNoCase(const std::string& text, const char* word) { return strcasecmp(text.c_str(), word) == 0; }

// The options; a word the table does not have becomes a name and value pair.
Stop ReadExecuteOptions(ExecuteCall& call) {
    CommandLineW& parser = *call.frame.parser;
    ExecuteOptions& o = call.options;
    const auto logged = [&parser](std::string& value, const char* what) -> std::function<Stop()> {
        return [&parser, &value, what] {
            parser.getArgument(value, false);
            g_evDebug.debugLvl(1, "%s[%s]", what, value.c_str());
            return kGoOn;
        };
    };
    CommandOptions options{
        "Generic ycommand to execute any operation.",
        {Option::Hubserver(),
         {"af", logged(o.requestFile, "Input File"), Optional({"argsfile", "Reads arguments from a file"})},
         {"req", logged(o.tag, "Input File"), Optional({"Request", "XML Request(Tag of the xml.)"})},
         {"insert", o.insert, Optional({nullptr, "Insert the fields into XML"})},
         Option::TokenFile(),
         Option::Token(),
         {"file", o.outputFile, Optional({"outFile", "File Name where output is to be written"})},
         Option::Help(),
         // The help record has these two rows, and never prints them.
         {"inFormat", o.requestFormat, {"request format", "bin | xml", Shown::Hidden}},
         {"outFormat",
          o.responseFormat,
          {"response format", "bin (binary) | exml (element based) | axml (attrbutebased)", Shown::Hidden}},
         {"help", o.help, kHidden},
         {"morehelp", o.moreHelp, kHidden},
         {"op", logged(o.moniker, "Moniker"), kHidden}}};
    options.otherWord = [&call, &parser](const std::string& word) {
        _optVal pair;
        pair.name = yConvertywStr2Str(word);
        parser.getArgument(pair.value, false);
        call.request.options.push_back(std::move(pair));
        return kGoOn;
    };
    return call.frame.ReadOptions(options);
}

// The checks of the options, before the session.
Stop CheckOptions(ExecuteCall& call) {
    CommandFrame& frame = call.frame;
    const ExecuteOptions& o = call.options;
    if (Stop stop = frame.ApplySession()) return stop;
    const bool badRequestFormat =
        !o.requestFormat.empty() && !SameNoCase(o.requestFormat, kBinary) && !SameNoCase(o.requestFormat, "xml");
    const bool badResponseFormat = !o.responseFormat.empty() && !SameNoCase(o.responseFormat, kBinary) &&
                                   !SameNoCase(o.responseFormat, "exml") && !SameNoCase(o.responseFormat, "axml");
    if (badRequestFormat || badResponseFormat)
        return RefuseWithUsage(frame, kErrInvalidArgument, "Invalid req or response format. Please check the usage. ");
    if (call.request.requestText.empty() && o.requestFile.empty() && o.tag.empty() && o.moniker.empty())
        return RefuseWithUsage(frame, kErrMissingValue, "Insufficient Arguments.XML File / XML Tag is expected.");
    if (SameNoCase(o.responseFormat, kBinary) && o.outputFile.empty())
        return RefuseWithUsage(frame, kErrInvalidArgument, "Please provide out file name in binary output mode.");
    return kGoOn;
}

// The request's source and the words of the request record.
Stop FillRequest(ExecuteCall& call) {
    const ExecuteOptions& o = call.options;
    _YExecuteParams& request = call.request;
    if (SameNoCase(o.requestFormat, kBinary)) {
        request.binaryRequestFile = o.requestFile;
    } else if (!o.requestFile.empty() && getData(o.requestFile, request.requestText) != 0) {
        call.frame.out.DisplayError(kErrRefused, "Failed to read the input file[%s].", o.requestFile.c_str());
        return StopWith(kUsageError);
    }
    request.moniker = o.moniker;
    request.requestFormat = o.requestFormat;
    request.responseFormat = o.responseFormat;
    return kGoOn;
}

// The options the SDK knows for the request, on standard output in every mode.
int ShowRequestHelp(ExecuteCall& call) {
    _YHelpParams params;
    params.kind = call.options.help ? kHelpKind : kMoreHelpKind;
    params.requestText = call.request.requestText;
    if (!call.options.tag.empty()) {
        params.requestTag = call.options.tag;
        g_evDebug.debugLvl(1, "XML Tag: [%s]", call.options.tag.c_str());
    }
    _YHelpInfo info;
    if (YSDKResult failed = YSDKGetHelp(&params, &info)) return SdkFailed(call.frame.out, failed).code();
    YCMDXMLHelp help;
    help.description = kXmlHelpDescription;
    for (const _YHelpOptions& option : info.options)
        help.options.push_back({FieldText(option.name), option.description, ""});
    YHelp(help);
    return kSuccess;
}

// The code of a request's exit value: its low 32 bits, read as signed; a
// value whose low 32 bits are 0 is a failure all the same.
int ExitCode(int64_t exitValue) {
    const int32_t code = LowSigned32(exitValue);
    return code == 0 && exitValue != 0 ? kFailure : code;
}

void PrintText(OutputFormatter& out, const std::string& text) {
    out.SPrintfstring(out.mode() == YAPI_CONSOLE ? "\n%s\n" : "%s", &text);
}

// Prints the response or writes it into the -file file, saying whether the
// Hubserve carried the request out; answers false when the file could not be
// written (the response is printed then).
bool PrintResponse(ExecuteCall& call, const std::string& response, bool carriedOut) {
    OutputFormatter& out = call.frame.out;
    const std::string& file = call.options.outputFile;
    const char* outcome = carriedOut ? "Operation Successful." : "Operation Failed.";
    // The SDK has written a binary response into the file itself.
    if (call.options.responseFormat == kBinary) {
        out.SPrintf("%s", outcome);
        out.SPrintfstring(kResultsWritten, &file);
    } else if (file.empty()) {
        PrintText(out, response);
    } else if (call.browse) {
        // The browse results went to the file named in the request.
    } else if (int failed = writeToFile(file, response, kOutputMode)) {
        out.SPrintf("%s", carriedOut ? "Operation Successful.But Failed to write the results to out file."
                                     : "Operation Failed.Failed to write the results to out file.");
        OutputFileNotWritten(out, file, failed);
        out.SPrintf(".\n\nOutput:");
        PrintText(out, response);
        return false;
    } else {
        out.SPrintf("%s", outcome);
        out.SPrintfstring(kResultsWritten, &file);
    }
    return true;
}

// The help road, or the request sent and its response; the session is open.
int Execute(ExecuteCall& call) {
    if (call.options.help || call.options.moreHelp) return ShowRequestHelp(call);
    _YExecuteParams& request = call.request;
    request.requestTag = call.options.tag;
    request.insert = call.options.insert;
    request.outputFile = call.options.outputFile;
    if (Stop stop = PrepareSpecialRequest(call.frame, request, call.browse)) return stop.code();
    _YExecuteInfo info;
    if (YSDKResult failed = YSDKQExecute(&request, &info)) return SdkFailed(call.frame.out, failed).code();
    g_evDebug.debugLvl(10, "Exit val :[%d] ", LowSigned32(info.exitValue));
    const int code = ExitCode(info.exitValue);
    // A response file that cannot be written fails the command, so that no
    // script takes it for written; a failed request keeps its own code.
    if (!PrintResponse(call, info.response, code == kSuccess) && code == kSuccess) return kFailure;
    return code;
}

}  // namespace

int yclExecute(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc,
               const char* requestText, int flags) {
    CommandFrame frame("execute", args, mode, out, argvMode, argv, argc);
    char instance[1024] = {};
    if (YSDKResult failed = YSDKGetVMName(instance, sizeof instance)) {
        const char* text = YSDKGetErrorString(&failed);
        OutputFormatter::Printf("yExecute: Error 0x%x:%s ", static_cast<unsigned>(ShownCode(failed)), text ? text : "");
        return kFailure;
    }
    KSPI_Focus::setFocus(instance);
    g_evDebug.initialize("ycommand", 0);
    ExecuteCall call{frame, {}, {}, false};
    if ((flags & 1) != 0) {
        call.request.flags = flags;
        if (requestText) call.request.requestText = requestText;
    }
    if (Stop stop = ReadExecuteOptions(call)) return stop.code();
    if (Stop stop = CheckOptions(call)) return stop.code();
    if (Stop stop = FillRequest(call)) return stop.code();
    if (Stop stop = frame.Open()) return stop.code();
    // The request may change something or only read: the Hubserve carried it out.
    const int code = frame.FinishSession(Execute(call), SdkSession::Done::Request);
    // A browse request carries the session's token from here on.
    if (call.browse) WipeSecret(call.request.requestText);
    return code;
}
