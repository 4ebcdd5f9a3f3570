// The quick-run process: runs a script or program on this machine for a
// remote requestor and replies to the requestor's host and port. Without the
// capture word the program runs as a child process and its process id goes
// back at once; with it, the program's standard output is read and sent back.
// A failed run replies with its error code and text. Nothing is printed.
//
// Before anything runs, the requestor's user and password must sign in at the
// Hubserve this machine is configured with, and the user must hold the
// administrator right there; the password is wiped as soon as it is checked
// and never logged. Replies go only to the requestor's host and port, which
// must be given. A script name holding ".." is refused. Captured output is
// read up to what a reply carries, and what XML cannot carry is replaced.

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "commands/admin/QuickRun.h"
#include "commands/admin/QuickRunProcess.h"
#include "kslib/ErrorStrings.h"
#include "kslib/Files.h"
#include "kslib/Platform.h"
#include "kslib/YEvDebug.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "xmlmsg/RequestorReply.h"
#include "ycommand/Commands.h"

namespace {

using namespace xmlmsg::quickrun;

// The call's code for a failure of its own.
constexpr int kRunFailed = 1;
// The error of a bare script name when the installation has no base folder.
constexpr int kNoBaseFolder = 0x134;
// The result of a script path that does not exist.
constexpr int kNoScript = 2;
// The argument vector holds the path, the inputs and a closing null entry.
constexpr size_t kMostInputs = 1022;
// The most output a reply carries: what the reply's body holds once its XML
// form has escaped or replaced every byte (at most five bytes for one).
constexpr size_t kMostOutputBytes = xmlmsg::kMaxReplyBody / 8;

// Checks the requestor's user and password and wipes the password.
YSDKResult VerifyRequestor(inputParameterForRemoteExecuteProc& request) {
    const YSDKResult verified = YSDKVerifyUser(request.user, request.password);
    WipeSecret(request.password);
    return verified;
}

bool EndpointGiven(const inputParameterForRemoteExecuteProc& request) {
    return !request.requestorHost.empty() && request.requestorPort >= 1 && request.requestorPort <= 65535;
}

int Send(const inputParameterForRemoteExecuteProc& request, int resultCode, const HNMessageBase& reply) {
    return sendResponseToRequestorObject(request.requestorHost, request.requestorPort, request.myPlatform,
                                         request.remotePlatform, resultCode, reply);
}

std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

std::string Formatted(const char* format, int number, const std::string& text) {
    char line[2048];
    std::snprintf(line, sizeof line, format, number, text.c_str());
    return line;
}

// The script's path: a name holding "/" as it is, a bare name in the base
// folder; false when there is no base folder.
bool LocateScript(const std::string& name, std::string& path) {
    if (name.find('/') != std::string::npos) {
        path = name;
        return true;
    }
    std::string base;
    if (!KSPI_Base::getHomeDirectory(base)) {
        g_evDebug.debugLvl(0, "Failed to fetch the home directory from Registry.Insufficient Privellages.");
        return false;
    }
    g_evDebug.debugLvl(1, "Retrived Home Directory :%s", base.c_str());
    g_evDebug.debugLvl(1, "Searching for the script file [%s] in the scripts directory:[%s]", name.c_str(),
                       base.c_str());
    path = base + "/" + name;
    return true;
}

// A child that could not run the program: reaped, and its failure is the run's.
int ChildFailed(const StartedChild& child, const std::string& startFolder, QuickRunResults& results) {
    if (child.failed == StartStep::StartFolder) {
        results.errorText = Formatted("Failed[%d] to set the start up path [%s]", child.error, startFolder);
    } else {
        char line[256];
        std::snprintf(line, sizeof line,
                      "The Process with ProcessID [%d] was spawned but failed to execute with error[%d]",
                      static_cast<int>(child.pid), child.error);
        results.errorText = line;
    }
    g_evDebug.debugLvl(0, "%s", results.errorText.c_str());
    results.exitStatus = WaitChild(child.pid);
    return child.error != 0 ? child.error : kRunFailed;
}

// Runs the script: 0, or the run's failure.
int RunScript(const inputParameterForRemoteExecuteProc& request, QuickRunResults& results) {
    struct stat st {};
    if (stat(results.scriptPath.c_str(), &st) != 0 && errno == ENOENT) {
        g_evDebug.debugLvl(0, "The Path [%s] is invalid", results.scriptPath.c_str());
        results.errorText = GetErrorString(1);
        return kNoScript;
    }
    std::vector<std::string> words{results.scriptPath};
    words.insert(words.end(), request.scriptInputs.begin(), request.scriptInputs.end());
    const StartedChild child = StartChild(words, request.startFolder, request.capture);
    kslib::Descriptor output(child.output);
    if (child.pid > 0) results.processId = child.pid;
    if (child.failed == StartStep::Pipe || child.failed == StartStep::Fork) {
        g_evDebug.debugLvl(0, "CreateProcess to spawn [%s] failed [%d].", Joined(words).c_str(), child.error);
        results.errorText = GetErrorString(1);
        if (child.pid > 0) WaitChild(child.pid);
        return request.capture && child.error != 0 ? child.error : kRunFailed;
    }
    if (child.failed != StartStep::Started) return ChildFailed(child, request.startFolder, results);

    if (request.capture) {
        // The exit status of a captured run stays 0: its output is the answer.
        if (!CaptureOutput(output, child.pid, kMostOutputBytes, results.output).tooLong) return 0;
        g_evDebug.debugLvl(0, "The Command Line output of [%s] is longer than [%zu] bytes: it is not sent",
                           results.scriptPath.c_str(), kMostOutputBytes);
        results.output.clear();
        results.errorText = "The Process generated more than " + std::to_string(kMostOutputBytes) +
                            " bytes of command line output: it is not sent";
        return kRunFailed;
    }
    g_evDebug.debugLvl(1, "Created Process with process id:[%d] to spawn [%s]", static_cast<int>(child.pid),
                       results.scriptPath.c_str());
    int result = 0;
    App::QuickRunResp started;
    started.setint64(kProcessId.index, kProcessId.field, child.pid, kReplyClass, kProcessId.id);
    if (Send(request, 0, started) != 0) {
        g_evDebug.debugLvl(0, "Failed to send the ProcessID [%d] to the Requestor", static_cast<int>(child.pid));
        results.errorText = GetErrorString(1);
        result = kRunFailed;
    }
    results.exitStatus = WaitChild(child.pid);
    return result;
}

// Finds and runs the script, and sends its output; answers the call's code.
int RunAndSendOutput(const inputParameterForRemoteExecuteProc& request, QuickRunResults& results) {
    if (!LocateScript(request.scriptName, results.scriptPath)) {
        results.runResult = kNoBaseFolder;
        results.errorText = GetErrorString(kNoBaseFolder);
        return kRunFailed;
    }
    results.runResult = RunScript(request, results);
    int code = results.runResult;
    App::QuickRunResp& reply = results.reply;
    reply.setint64(kExitStatus.index, kExitStatus.field, results.exitStatus, kReplyClass, kExitStatus.id);
    if (results.output.empty()) {
        if (request.capture && code == 0) {
            results.errorText = "The Process Failed to generate command line output";
            code = kRunFailed;
        }
        return code;
    }
    reply.setstring(kOutput.index, kOutput.field, CarriableOutput(results.output), kReplyClass, kOutput.id);
    if (Send(request, results.runResult, reply) != 0) {
        // Only its length: the output may be long, and may hold what the log must not.
        g_evDebug.debugLvl(0, "Failed to send the Command Line output of [%zu] bytes to the Requestor",
                           results.output.size());
        results.errorText = GetErrorString(1);
        code = kRunFailed;
    }
    return code;
}

// A request the process refuses before anything runs: its reason is the
// error text, and the call fails.
int Refused(QuickRunResults& results, const std::string& reason) {
    g_evDebug.debugLvl(0, "%s", reason.c_str());
    results.errorText = reason;
    results.runResult = kRunFailed;
    return kRunFailed;
}

}  // namespace

int QuickRun(inputParameterForRemoteExecuteProc& request, QuickRunResults& results) {
    if (!EndpointGiven(request)) {
        WipeSecret(request.password);
        g_evDebug.debugLvl(0, "The requestor's host [%s] or port [%d] is not valid: nothing is run or sent",
                           request.requestorHost.c_str(), request.requestorPort);
        return kRunFailed;
    }
    const YSDKResult verified = VerifyRequestor(request);
    int code;
    if (verified != 0) {
        // The reply carries no text the requestor chose: it may not even have a user.
        const char* text = YSDKGetErrorString(&verified);
        g_evDebug.debugLvl(0, "The requestor [%s] is not accepted", request.user.c_str());
        code = Refused(results, std::string("The requestor is not accepted: ") + (text ? text : ""));
    } else if (!AcceptableScriptName(request.scriptName)) {
        code = Refused(results, "The script name [" + request.scriptName +
                                    "] is not valid: it is empty or holds \"..\" or a NUL character");
    } else if (request.scriptInputs.size() > kMostInputs) {
        code = Refused(results, "The script has more than " + std::to_string(kMostInputs) + " inputs");
    } else {
        code = RunAndSendOutput(request, results);
    }
    if (code == 0) return 0;

    App::QuickRunResp& reply = results.reply;
    if (results.errorText.empty()) results.errorText = GetErrorString(code);
    reply.setint64(kErrorCode.index, kErrorCode.field, code, kReplyClass, kErrorCode.id);
    reply.setstring(kErrorText.index, kErrorText.field, results.errorText, kReplyClass, kErrorText.id);
    if (Send(request, results.runResult, reply) != 0)
        g_evDebug.debugLvl(0, "Yclrun failed sending data to the requestor");
    return code;
}

std::string CarriableOutput(const std::string& output) {
    static constexpr char kReplacement[] = "\xEF\xBF\xBD";
    // The least value of a character of each length: a smaller one is an overlong form.
    static constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    std::string carried;
    carried.reserve(output.size());
    for (size_t i = 0; i < output.size();) {
        const auto lead = static_cast<unsigned char>(output[i]);
        const size_t length = lead < 0x80             ? 1
                              : (lead & 0xE0) == 0xC0 ? 2
                              : (lead & 0xF0) == 0xE0 ? 3
                              : (lead & 0xF8) == 0xF0 ? 4
                                                      : 0;
        uint32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
        bool valid = length != 0 && i + length <= output.size();
        for (size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(output[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        valid = valid && code >= kLeast[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF) &&
                code != 0xFFFE && code != 0xFFFF && (code >= 0x20 || code == '\t' || code == '\n' || code == '\r');
        if (valid) {
            carried.append(output, i, length);
            i += length;
        } else {
            carried += kReplacement;
            ++i;
        }
    }
    return carried;
}

int yclQuickRun(int argc, char** argv, YAPI_OutputMode, std::string*) {
    inputParameterForRemoteExecuteProc request;
    ReadQuickRunWords(argc, argv, request);
    QuickRunResults results;
    return QuickRun(request, results);
}
