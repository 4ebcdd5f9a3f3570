#include "kslib/Console.h"

#include <sodium.h>
#include <strings.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <climits>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>

#include "kslib/Files.h"

namespace {

constexpr int kInput = STDIN_FILENO;

// The prompt as shown: one that ends in a blank as written, others with ": ";
// empty for no prompt.
std::string promptText(const char* prompt) {
    if (!prompt || !*prompt) return "";
    std::string text = prompt;
    if (text.back() != ' ') text += ": ";
    return text;
}

// A terminal echoes the answer's line end after the prompt; an answer read
// from a pipe or a file leaves the prompt's line open, so the next text
// written would run on from it.
void endPromptLine() {
    if (!isatty(kInput)) writeAll(STDERR_FILENO, "\n", 1);
}

// The signals by which the operator or the system ends or stops a tool at its
// prompt. While echo is off, each of them puts the terminal back first, so a
// tool that ends or stops there never leaves the shell without echo.
constexpr int kTerminalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};

// What the handler needs, set before its signals are handled and left alone
// while they are: a signal handler may only read fixed memory. One hidden
// read at a time.
struct HiddenTerminal {
    int fd = -1;
    termios saved{};  // as found
    termios quiet{};  // echo off
    const char* prompt = nullptr;
    size_t promptLength = 0;
};
HiddenTerminal g_hidden;

sigset_t terminalSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kTerminalSignals) sigaddset(&set, signal);
    return set;
}

// Puts the terminal back as it was found, then lets the signal do what it
// would have done without this handler: end the process, or stop it. A
// process that is continued is at its prompt again: echo goes off again and
// the prompt is shown anew, since the screen has moved on meanwhile.
// Async-signal-safe: only tcsetattr, sigaction, sigprocmask, raise and write.
void restoreTerminalAndYield(int signal) {
    const int savedErrno = errno;
    tcsetattr(g_hidden.fd, TCSANOW, &g_hidden.saved);
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    struct sigaction own {};
    sigaction(signal, &fallback, &own);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    // Only a stop comes back here, once the process is continued.
    sigprocmask(SIG_BLOCK, &only, nullptr);
    sigaction(signal, &own, nullptr);
    // Type-ahead is discarded: it was typed while echo was on.
    tcsetattr(g_hidden.fd, TCSAFLUSH, &g_hidden.quiet);
    if (g_hidden.promptLength > 0) writeAll(STDERR_FILENO, g_hidden.prompt, g_hidden.promptLength);
    errno = savedErrno;
}

// Switches echo off on a terminal and restores its settings when it goes. The
// terminal signals are caught meanwhile, each one whose action is the default
// (a signal the program ignores or handles itself is left to it); their
// earlier actions are restored afterwards. They are blocked while the
// terminal and the handlers change, so that none finds the two apart.
class HiddenInput {
public:
    HiddenInput(int fd, const std::string& prompt) : fd_(fd) {
        if (tcgetattr(fd_, &saved_) != 0) return;
        termios quiet = saved_;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        quiet.c_lflag |= ECHONL;  // the operator still sees the line end
        const sigset_t blocked = terminalSignals();
        sigset_t before;
        sigprocmask(SIG_BLOCK, &blocked, &before);
        g_hidden = HiddenTerminal{fd_, saved_, quiet, prompt.data(), prompt.size()};
        struct sigaction catching {};
        catching.sa_handler = restoreTerminalAndYield;
        catching.sa_mask = blocked;
        for (size_t i = 0; i < kSignalCount; ++i) {
            caught_[i] = sigaction(kTerminalSignals[i], nullptr, &previous_[i]) == 0 &&
                         previous_[i].sa_handler == SIG_DFL &&
                         sigaction(kTerminalSignals[i], &catching, nullptr) == 0;
        }
        // Type-ahead is discarded: it was typed while echo was still on.
        active_ = tcsetattr(fd_, TCSAFLUSH, &quiet) == 0;
        if (!active_) restoreHandlers();
        sigprocmask(SIG_SETMASK, &before, nullptr);
    }
    ~HiddenInput() {
        if (!active_) return;
        const sigset_t blocked = terminalSignals();
        sigset_t before;
        sigprocmask(SIG_BLOCK, &blocked, &before);
        tcsetattr(fd_, TCSANOW, &saved_);
        restoreHandlers();
        // A signal that came meanwhile now takes its earlier action.
        sigprocmask(SIG_SETMASK, &before, nullptr);
    }
    HiddenInput(const HiddenInput&) = delete;
    HiddenInput& operator=(const HiddenInput&) = delete;
    bool active() const { return active_; }

private:
    static constexpr size_t kSignalCount = std::size(kTerminalSignals);

    void restoreHandlers() {
        for (size_t i = 0; i < kSignalCount; ++i)
            if (caught_[i]) sigaction(kTerminalSignals[i], &previous_[i], nullptr);
    }

    int fd_;
    termios saved_{};
    bool active_ = false;
    struct sigaction previous_[kSignalCount] {};
    bool caught_[kSignalCount] = {};
};

// A secret read into memory must reach no core file and no other process of
// the same user: from the first such read on, the process writes no core file
// and cannot be attached to, for the rest of its run, since copies of the
// secret outlive the read.
void keepSecretsOutOfDumps() {
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

enum class ByteRead { Byte, End, Failed };

ByteRead readByte(char* c) {
    for (;;) {
        ssize_t n = read(kInput, c, 1);
        if (n == 1) return ByteRead::Byte;
        if (n == 0) return ByteRead::End;
        if (errno != EINTR) return ByteRead::Failed;
    }
}

// Reads one line into buffer (size bytes); -1 on a failure, else its length.
// A NUL byte or a line that does not fit ends the read at once as a failure:
// a NUL would cut the answer short, and reading on to the line end would never
// end on endless input without one.
int readLine(char* buffer, size_t size) {
    size_t length = 0;
    bool fits = true;
    bool any = false;
    char c = 0;
    for (;;) {
        ByteRead got = readByte(&c);
        if (got == ByteRead::Failed) {
            fits = false;
            break;
        }
        if (got == ByteRead::End) {
            if (!any) fits = false;
            break;
        }
        any = true;
        if (c == '\n') break;
        if (c == '\0' || length + 1 >= size) {
            fits = false;
            break;
        }
        buffer[length++] = c;
    }
    sodium_memzero(&c, sizeof c);
    if (fits && length > 0 && buffer[length - 1] == '\r') --length;
    if (!fits) {
        sodium_memzero(buffer, size);
        return -1;
    }
    buffer[length] = '\0';
    return static_cast<int>(length);
}

}  // namespace

YKsConsole::YKsConsole(bool interactive) : interactive_(interactive) {}

int YKsConsole::Read(char* buffer, int size, const char* prompt, bool hidden) {
    if (!buffer || size <= 0) return -1;
    buffer[0] = '\0';
    if (hidden) keepSecretsOutOfDumps();
    const std::string shown = promptText(prompt);
    std::optional<HiddenInput> quiet;
    if (hidden && interactive_ && isatty(kInput)) {
        quiet.emplace(kInput, shown);
        // Never read a hidden answer from a terminal that would echo it.
        if (!quiet->active()) return -1;
    }
    writeAll(STDERR_FILENO, shown.data(), shown.size());
    const int read = readLine(buffer, static_cast<size_t>(size));
    if (!shown.empty()) endPromptLine();
    return read;
}

int YKsConsole::ReadPassword(char* buffer, const char* prompt, size_t size) {
    if (size > static_cast<size_t>(INT_MAX)) return -1;
    return Read(buffer, static_cast<int>(size), prompt ? prompt : "Password", true);
}

int YKsConsole::ReadYesNo(const char* prompt, int defaultAnswer) {
    char answer[16];
    for (;;) {
        // A failure, or a line too long to be an answer, never confirms.
        if (Read(answer, sizeof answer, prompt, false) < 0) return kNo;
        if (answer[0] == '\0') return defaultAnswer == kYes ? kYes : kNo;
        if (!strcasecmp(answer, "y") || !strcasecmp(answer, "yes")) return kYes;
        if (!strcasecmp(answer, "n") || !strcasecmp(answer, "no")) return kNo;
    }
}
