#include "commands/admin/QuickRunProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>

namespace {

constexpr size_t kReadSize = 1024;
// The status a child ends with when it could not run the program.
constexpr int kChildFailed = 127;
// While the child runs, how often its end is looked for when its output is quiet.
constexpr int kPollMs = 50;
// After the child's end, the drain stops once its output is quiet this long,
// and in any case after the longest drain.
constexpr int kQuietDrainMs = 200;
constexpr int64_t kLongestDrainMs = 2000;

int64_t NowMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// What a failed child writes into the report pipe.
struct ChildReport {
    StartStep failed;
    int error;
};

// In the child: reports the failed step and ends. Async-signal-safe only.
[[noreturn]] void ChildFails(int report, StartStep failed) {
    const ChildReport message{failed, errno};
    ssize_t written;
    do {
        written = write(report, &message, sizeof message);
    } while (written < 0 && errno == EINTR);
    _exit(kChildFailed);
}

void CloseIfOpen(int fd) {
    if (fd >= 0) close(fd);
}

}  // namespace

StartedChild StartChild(const std::vector<std::string>& words, const std::string& startFolder, bool capture) {
    StartedChild started;
    // The child allocates nothing: both argument vectors are made here.
    std::vector<char*> program;
    for (const std::string& word : words) program.push_back(const_cast<char*>(word.c_str()));
    program.push_back(nullptr);
    std::vector<char*> shell{const_cast<char*>("/bin/sh")};
    shell.insert(shell.end(), program.begin(), program.end());
    const char* folder = startFolder.empty() ? nullptr : startFolder.c_str();

    int report[2] = {-1, -1};
    int output[2] = {-1, -1};
    if (pipe2(report, O_CLOEXEC) != 0 || (capture && pipe2(output, O_CLOEXEC) != 0)) {
        started.failed = StartStep::Pipe;
        started.error = errno;
        for (int fd : {report[0], report[1], output[0], output[1]}) CloseIfOpen(fd);
        return started;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        if (capture && dup2(output[1], STDOUT_FILENO) < 0) ChildFails(report[1], StartStep::Pipe);
        if (folder && chdir(folder) != 0) ChildFails(report[1], StartStep::StartFolder);
        execv(program[0], program.data());
        if (errno == ENOEXEC) execv(shell[0], shell.data());
        ChildFails(report[1], StartStep::Program);
    }
    const int forkError = errno;
    close(report[1]);
    CloseIfOpen(output[1]);
    if (pid < 0) {
        close(report[0]);
        CloseIfOpen(output[0]);
        started.failed = StartStep::Fork;
        started.error = forkError;
        return started;
    }
    started.pid = pid;
    // The report pipe ends without a byte once the program runs.
    ChildReport message{StartStep::Started, 0};
    ssize_t got;
    do {
        got = read(report[0], &message, sizeof message);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    if (got == static_cast<ssize_t>(sizeof message)) {
        started.failed = message.failed;
        started.error = message.error;
        CloseIfOpen(output[0]);
        return started;
    }
    started.output = output[0];
    return started;
}

CapturedOutput CaptureOutput(kslib::Descriptor& pipe, pid_t pid, size_t limit, std::string& output) {
    CapturedOutput captured;
    bool ended = false;
    int64_t drainEnds = 0;
    char block[kReadSize];
    for (;;) {
        if (!ended && waitpid(pid, &captured.status, WNOHANG) == pid) {
            ended = true;
            drainEnds = NowMilliseconds() + kLongestDrainMs;
        }
        pollfd ready{pipe.get(), POLLIN, 0};
        const int polled = poll(&ready, 1, ended ? kQuietDrainMs : kPollMs);
        if (polled < 0 && errno == EINTR) continue;
        if (polled < 0) break;
        if (polled == 0) {
            if (ended) break;
            continue;
        }
        const ssize_t got = read(pipe.get(), block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        const size_t room = limit - output.size();
        if (static_cast<size_t>(got) > room) {
            output.append(block, room);
            captured.tooLong = true;
            break;
        }
        output.append(block, static_cast<size_t>(got));
        if (ended && NowMilliseconds() >= drainEnds) break;
    }
    pipe.close();
    if (!ended) captured.status = WaitChild(pid);
    return captured;
}

int WaitChild(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return 0;
    }
    return status;
}
