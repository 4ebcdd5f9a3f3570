#pragma once
// The child process of the quick-run process. The program runs with its words
// as its argument vector, never through a shell. The child only changes to
// the start folder, executes the program and ends with _exit; a failure of
// either step comes back to the parent through a close-on-exec pipe, so the
// start answers once the child runs the program or has failed.

#include <sys/types.h>

#include <string>
#include <vector>

#include "kslib/Files.h"

// The step of a start that failed.
enum class StartStep {
    Started,  // nothing failed: the program runs
    Pipe,  // a pipe could not be made, or not become the child's output
    Fork,  // the child could not be made
    StartFolder,  // the child could not change to the start folder
    Program,  // the child could not execute the program
};

struct StartedChild {
    StartStep failed = StartStep::Started;
    int error = 0;  // the errno of the failed step
    pid_t pid = -1;  // the child once made, also when a later step failed: wait for it
    int output = -1;  // with capture: the read end of the child's standard output, the caller's to close
};

// Starts words[0] with the words as its argument vector. A file that exec
// refuses as no program (a script without a "#!" line) is run by /bin/sh
// with its path and the other words as arguments. With capture the child's
// standard output goes to a pipe whose read end the caller gets.
StartedChild StartChild(const std::vector<std::string>& words, const std::string& startFolder, bool capture);

// What reading a captured child's standard output came to.
struct CapturedOutput {
    bool tooLong = false;  // more than the limit came: the output holds the limit's bytes
    int status = 0;  // the status word the wait reported for the child
};

// Reads the child's standard output, in reads of at most 1024 bytes
// appending exactly the bytes of each read, until its end; until the child
// has ended and a short drain is over (a process the child left behind may
// hold the pipe open for ever); or until more than `limit` bytes came. Then
// closes the pipe (a child still writing ends then) and waits for the child.
CapturedOutput CaptureOutput(kslib::Descriptor& pipe, pid_t pid, size_t limit, std::string& output);

// Waits for the child of that pid, and that child only; answers the status
// word the wait reports (0 when the wait fails).
int WaitChild(pid_t pid);
