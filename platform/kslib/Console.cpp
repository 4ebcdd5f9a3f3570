#include "kslib/Console.h"

#include <sodium.h>
#include <strings.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <string>

#include "kslib/Files.h"

namespace {

constexpr int kInput = STDIN_FILENO;

// Answers whether a prompt was shown.
bool showPrompt(const char* prompt) {
    if (!prompt || !*prompt) return false;
    std::string text = prompt;
    // A prompt that ends in a blank is shown as written; others get ": ".
    if (text.back() != ' ') text += ": ";
    writeAll(STDERR_FILENO, text.data(), text.size());
    return true;
}

// A terminal echoes the answer's line end after the prompt; an answer read
// from a pipe or a file leaves the prompt's line open, so the next text
// written would run on from it.
void endPromptLine() {
    if (!isatty(kInput)) writeAll(STDERR_FILENO, "\n", 1);
}

// Switches echo off on a terminal and restores its settings when it goes.
class HiddenInput {
public:
    explicit HiddenInput(int fd) : fd_(fd) {
        if (tcgetattr(fd_, &saved_) != 0) return;
        termios quiet = saved_;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        quiet.c_lflag |= ECHONL;  // the operator still sees the line end
        // Type-ahead is discarded: it was typed while echo was still on.
        active_ = tcsetattr(fd_, TCSAFLUSH, &quiet) == 0;
    }
    ~HiddenInput() {
        if (active_) tcsetattr(fd_, TCSANOW, &saved_);
    }
    HiddenInput(const HiddenInput&) = delete;
    HiddenInput& operator=(const HiddenInput&) = delete;
    bool active() const { return active_; }

private:
    int fd_;
    termios saved_{};
    bool active_ = false;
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
    std::optional<HiddenInput> quiet;
    if (hidden && interactive_ && isatty(kInput)) {
        quiet.emplace(kInput);
        // Never read a hidden answer from a terminal that would echo it.
        if (!quiet->active()) return -1;
    }
    const bool prompted = showPrompt(prompt);
    const int read = readLine(buffer, static_cast<size_t>(size));
    if (prompted) endPromptLine();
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
