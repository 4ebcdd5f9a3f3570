#pragma once
// The quick-run process: a separate executable hands yclQuickRun its argument
// vector, which names a script or program to run on this machine for a
// remote requestor and where the requestor listens for the replies.
//
// The requestor's user and password must sign in at the Hubserve this
// machine is configured with, and the user must be an administrator there,
// before anything runs. The password words of the argument vector are
// overwritten as soon as they are read, so that the process table does not
// show them. The program runs as a
// child process with its words as its argument vector, never through a
// shell; a script without "#!" line is run by /bin/sh.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "xmlmsg/QuickRunResp.h"

// Module types the words -cl, -ma and -hc select.
constexpr int kQuickRunClientModule = 3;
constexpr int kQuickRunMediaAgentModule = 11;
constexpr int kQuickRunHubserveModule = 1;

// What the argument words ask for.
struct inputParameterForRemoteExecuteProc {
    std::vector<std::string> scriptInputs;  // one entry per input word
    std::string scriptName;
    std::string requestorHost;
    std::string clientName;
    std::string startFolder;  // the child changes to it before it runs the script
    bool capture = false;  // the script's standard output is read and sent back
    bool authentication = false;
    std::string user;
    std::string password;  // wiped once checked
    bool unused = false;
    int requestorPort = 0;
    int myPlatform = 0;  // given with "kssmyplatform:"
    int remotePlatform = 0;  // given with "kssremoteplatform:"
    int moduleType = 0;
};

// What one run kept, the reply it sends last included.
struct QuickRunResults {
    std::string scriptPath;
    pid_t processId = 0;
    std::string output;
    std::string errorText;
    int64_t exitStatus = 0;  // the status word the wait reported
    int runResult = 0;
    App::QuickRunResp reply;
};

// Reads the argument words, from index 0 to the last, into the request.
void ReadQuickRunWords(int argc, char** argv, inputParameterForRemoteExecuteProc& request);

// Whether a script name may be run: not empty, no "..", no NUL.
bool AcceptableScriptName(const std::string& name);

// The output as the reply's XML can carry it: each byte that begins no UTF-8
// character, and each character XML does not carry (a control character but
// tab, line feed and carriage return; U+FFFE, U+FFFF), replaced by U+FFFD.
std::string CarriableOutput(const std::string& output);

// Checks the requestor, finds and runs the script and replies; answers the
// call's code: 0, 1 for a failure of its own, or the error number of a
// failed start. The password is wiped before anything runs.
int QuickRun(inputParameterForRemoteExecuteProc& request, QuickRunResults& results);
