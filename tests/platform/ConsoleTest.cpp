#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "kslib/Console.h"

namespace console_test {

// Runs body with descriptor fd replaced by target, and restores it afterwards.
void withDescriptor(int fd, int target, const std::function<void()>& body) {
    int saved = dup(fd);
    ASSERT_GE(saved, 0);
    dup2(target, fd);
    body();
    dup2(saved, fd);
    close(saved);
}

// Runs body with standard input reading a pipe that holds text, then its end.
void withInput(const std::string& text, const std::function<void()>& body) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(ends[1]);
    int devNull = open("/dev/null", O_WRONLY);
    // Prompts go to standard error; keep them out of the test's output.
    withDescriptor(STDERR_FILENO, devNull, [&] { withDescriptor(STDIN_FILENO, ends[0], body); });
    close(devNull);
    close(ends[0]);
}

// Runs body with standard input reading a pipe that holds text, then its end;
// answers what body wrote on standard error.
std::string promptsWith(const std::string& text, const std::function<void()>& body) {
    int ends[2];
    if (pipe(ends) != 0) return "no pipe";
    EXPECT_EQ(write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(ends[1]);
    FILE* errors = std::tmpfile();
    if (!errors) return "no temporary file";
    withDescriptor(STDERR_FILENO, fileno(errors), [&] { withDescriptor(STDIN_FILENO, ends[0], body); });
    close(ends[0]);
    std::string shown;
    std::rewind(errors);
    for (int c; (c = std::fgetc(errors)) != EOF;) shown.push_back(static_cast<char>(c));
    std::fclose(errors);
    return shown;
}

// An answer read from a pipe is not echoed, so the prompt's line is ended
// after it, whatever the read gives; a read without a prompt writes nothing.
TEST(ConsoleTest, APromptAnsweredFromAPipeEndsItsLine) {
    char buffer[64];
    struct Case {
        const char* what;
        std::string input;
        std::function<void()> ask;
        std::string shown;
    } cases[] = {
        {"a password", "s3cret\n", [&] { YKsConsole(true).ReadPassword(buffer, nullptr, sizeof buffer); },
         "Password: \n"},
        {"a prompt ending in a blank", "bob\n", [&] { YKsConsole(true).Read(buffer, sizeof buffer, "Name? ", false); },
         "Name? \n"},
        {"a last line without a line end", "bob", [&] { YKsConsole(false).Read(buffer, sizeof buffer, "Name", false); },
         "Name: \n"},
        {"no answer at all", "", [&] { YKsConsole(true).ReadPassword(buffer, "Confirm Password", sizeof buffer); },
         "Confirm Password: \n"},
        {"a question asked twice", "maybe\ny\n", [&] { YKsConsole(true).ReadYesNo("Continue", YKsConsole::kNo); },
         "Continue: \nContinue: \n"},
        {"no prompt", "bob\n", [&] { YKsConsole(true).Read(buffer, sizeof buffer, nullptr, false); }, ""},
        {"an empty prompt", "bob\n", [&] { YKsConsole(true).Read(buffer, sizeof buffer, "", false); }, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(promptsWith(c.input, c.ask), c.shown) << c.what;
}

TEST(ConsoleTest, ReadTakesOneLineFromStandardInput) {
    struct Case {
        const char* input;
        int size;
        int answer;
        const char* text;
        const char* next;  // what a second Read gives, or null for a failure
    } cases[] = {
        {"alice\nbob\n", 256, 5, "alice", "bob"},
        {"alice\r\n", 256, 5, "alice", nullptr},
        {"\nbob\n", 256, 0, "", "bob"},
        {"bob", 256, 3, "bob", nullptr},
        {"", 256, -1, "", nullptr},
        // A line longer than the buffer fails at once; the rest of it is left unread.
        {"12345678\nnext\n", 8, -1, "", ""},
        {"1234567\n", 8, 7, "1234567", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        withInput(c.input, [&] {
            YKsConsole console(true);
            char buffer[256] = "left over";
            EXPECT_EQ(console.Read(buffer, c.size, "Enter User Name", false), c.answer);
            EXPECT_STREQ(buffer, c.text);
            char second[256] = {};
            if (c.next) {
                EXPECT_GE(console.Read(second, sizeof second, nullptr, false), 0);
                EXPECT_STREQ(second, c.next);
            } else {
                EXPECT_EQ(console.Read(second, sizeof second, nullptr, false), -1);
            }
        });
    }
}

// A line that holds a NUL byte is no answer: "y\0x" would read as "y".
// Input without a line end is read only as far as the buffer goes, so that
// endless input (standard input from /dev/zero, or a stream of one letter)
// ends the read at once instead of holding it for ever.
TEST(ConsoleTest, ANulByteOrAnOverlongLineFailsTheReadAtOnce) {
    const std::string nul("y\0x\n", 4);
    withInput(nul + "y\n", [&] {
        YKsConsole console(true);
        EXPECT_EQ(console.ReadYesNo("Continue (y/n) ? [n]", YKsConsole::kNo), YKsConsole::kNo);
    });
    withInput(std::string("ab\0c\nnext\n", 11), [&] {
        char buffer[64] = "left over";
        EXPECT_EQ(YKsConsole(true).Read(buffer, sizeof buffer, nullptr, false), -1);
        EXPECT_STREQ(buffer, "");
    });
    withInput(std::string(60000, 'y').append("\ny\n"), [&] {
        EXPECT_EQ(YKsConsole(true).ReadYesNo("Continue (y/n) ? [n]", YKsConsole::kNo), YKsConsole::kNo);
        std::string rest(70000, '\0');
        const ssize_t left = read(STDIN_FILENO, rest.data(), rest.size());
        EXPECT_GT(left, 59900) << "the read stopped where the buffer ended";
    });
    const int zeros = open("/dev/zero", O_RDONLY);
    ASSERT_GE(zeros, 0);
    const int devNull = open("/dev/null", O_WRONLY);
    withDescriptor(STDERR_FILENO, devNull, [&] {
        withDescriptor(STDIN_FILENO, zeros, [&] {
            char buffer[32];
            EXPECT_EQ(YKsConsole(true).Read(buffer, sizeof buffer, nullptr, false), -1);
            EXPECT_EQ(YKsConsole(true).ReadYesNo("Continue (y/n) ? [n]", YKsConsole::kYes), YKsConsole::kNo);
            EXPECT_EQ(YKsConsole(true).ReadPassword(buffer, nullptr, sizeof buffer), -1);
        });
    });
    close(devNull);
    close(zeros);
}

TEST(ConsoleTest, ReadPasswordTakesALineFromAPipeAndKeepsWithinItsBuffer) {
    struct Case {
        std::string input;
        int answer;
        std::string text;
    } cases[] = {
        {"s3cret pass\n", 11, "s3cret pass"},
        {"\n", 0, ""},
        {std::string(127, 'x').append("\n"), 127, std::string(127, 'x')},
        {std::string(128, 'x').append("\n"), -1, ""},
        {"", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.size());
        withInput(c.input, [&] {
            char buffer[YKsConsole::kPasswordBuffer];
            std::memset(buffer, 'z', sizeof buffer);
            EXPECT_EQ(YKsConsole(true).ReadPassword(buffer, nullptr), c.answer);
            EXPECT_EQ(std::string(buffer, strnlen(buffer, sizeof buffer)), c.text);
        });
    }
}

// A hidden answer is a secret: from its read on, the process writes no core
// file and cannot be attached to, for the rest of its run. A plain read
// changes neither. In a child process, so that the test's own process keeps
// its settings.
TEST(ConsoleTest, AHiddenReadSwitchesCoreDumpsOffForTheRestOfTheRun) {
    enum Fault { kPlainUndumpable = 1, kPlainNoCore = 2, kHiddenDumpable = 4, kHiddenCore = 8, kLaterDumpable = 16 };
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int faults = 0;
        // A hidden read earlier in the test's process may have left it undumpable.
        prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);
        rlimit limit{};
        getrlimit(RLIMIT_CORE, &limit);
        // Core files as far as the hard limit lets the child have them.
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_CORE, &limit);
        const bool coresAllowed = limit.rlim_max != 0;
        const auto coreLimit = [] {
            rlimit now{};
            getrlimit(RLIMIT_CORE, &now);
            return now;
        };
        withInput("plain\nsecret\nplain again\n", [&] {
            YKsConsole console(true);
            char buffer[YKsConsole::kPasswordBuffer];
            console.Read(buffer, sizeof buffer, "User", false);
            if (prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) != 1) faults |= kPlainUndumpable;
            if (coresAllowed && coreLimit().rlim_cur == 0) faults |= kPlainNoCore;
            console.ReadPassword(buffer, nullptr);
            if (prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) != 0) faults |= kHiddenDumpable;
            if (coreLimit().rlim_cur != 0 || coreLimit().rlim_max != 0) faults |= kHiddenCore;
            console.Read(buffer, sizeof buffer, "User", false);
            if (prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) != 0) faults |= kLaterDumpable;
        });
        _exit(faults);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "faults (see Fault): " << WEXITSTATUS(status);
}

TEST(ConsoleTest, ReadYesNoAsksAgainUntilAnswerAndNeverConfirmsAtEndOfInput) {
    struct Case {
        const char* input;
        int defaultAnswer;
        int answer;
    } cases[] = {
        {"y\n", YKsConsole::kNo, YKsConsole::kYes},
        {"YES\n", YKsConsole::kNo, YKsConsole::kYes},
        {"n\n", YKsConsole::kYes, YKsConsole::kNo},
        {"No\n", YKsConsole::kYes, YKsConsole::kNo},
        {"\n", YKsConsole::kYes, YKsConsole::kYes},
        {"\n", YKsConsole::kNo, YKsConsole::kNo},
        {"maybe\nsure\ny\n", YKsConsole::kNo, YKsConsole::kYes},
        {"", YKsConsole::kYes, YKsConsole::kNo},
        {"maybe\n", YKsConsole::kYes, YKsConsole::kNo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        withInput(c.input, [&] {
            EXPECT_EQ(YKsConsole(true).ReadYesNo("Continue (y/n) ? [n]", c.defaultAnswer), c.answer);
        });
    }
}

// Reads what the terminal wrote back until the text appears, the terminal
// closes, or nothing comes for ten seconds.
std::string readUntil(int master, const std::string& wanted) {
    std::string seen;
    char block[256];
    while (seen.find(wanted) == std::string::npos) {
        pollfd ready{master, POLLIN, 0};
        int waited = poll(&ready, 1, 10000);
        if (waited < 0 && errno == EINTR) continue;
        if (waited <= 0) break;
        ssize_t n = read(master, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        seen.append(block, static_cast<size_t>(n));
    }
    return seen;
}

// Whatever the terminal has written back and not yet been read.
std::string drain(int master) {
    int flags = fcntl(master, F_GETFL);
    fcntl(master, F_SETFL, flags | O_NONBLOCK);
    std::string seen;
    char block[256];
    for (ssize_t n; (n = read(master, block, sizeof block)) > 0;) seen.append(block, static_cast<size_t>(n));
    fcntl(master, F_SETFL, flags);
    return seen;
}

void programsOwnHandler(int) {}

// What a signal does now: SIG_DFL, SIG_IGN or the handler that catches it.
sighandler_t actionOf(int signal) {
    struct sigaction now {};
    sigaction(signal, nullptr, &now);
    return now.sa_handler;
}

// While a hidden answer is read, the terminal signals that are at their
// default action put echo back before they act; a signal that the program
// handles itself or ignores is left to it, then and afterwards.
TEST(ConsoleTest, OnATerminalHiddenAnswersAreNotEchoedAndEchoIsRestored) {
    struct Case {
        bool hidden;
        bool echoed;
    } cases[] = {{true, false}, {false, true}};
    struct sigaction handled {}, ignored {}, byDefault {}, before[3] {};
    handled.sa_handler = programsOwnHandler;
    ignored.sa_handler = SIG_IGN;
    byDefault.sa_handler = SIG_DFL;
    ASSERT_EQ(sigaction(SIGTERM, &handled, &before[0]), 0);
    ASSERT_EQ(sigaction(SIGQUIT, &ignored, &before[1]), 0);
    ASSERT_EQ(sigaction(SIGINT, &byDefault, &before[2]), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hidden ? "hidden" : "shown");
        int master = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(grantpt(master), 0);
        ASSERT_EQ(unlockpt(master), 0);
        int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
        ASSERT_GE(terminal, 0);

        int answer = 0;
        char buffer[128] = {};
        std::string echo;
        withDescriptor(STDERR_FILENO, terminal, [&] {
            withDescriptor(STDIN_FILENO, terminal, [&] {
                std::thread reader([&] { answer = YKsConsole(true).Read(buffer, sizeof buffer, "Secret", c.hidden); });
                // The prompt is shown once the terminal is set up for the answer.
                EXPECT_NE(readUntil(master, "Secret: ").find("Secret: "), std::string::npos);
                EXPECT_EQ(actionOf(SIGINT) != SIG_DFL, c.hidden) << "an interrupt puts echo back first";
                EXPECT_EQ(actionOf(SIGTERM), &programsOwnHandler);
                EXPECT_EQ(actionOf(SIGQUIT), SIG_IGN);
                EXPECT_EQ(write(master, "hunter2\n", 8), 8);
                reader.join();
                echo = drain(master);
            });
        });
        EXPECT_EQ(actionOf(SIGINT), SIG_DFL);
        EXPECT_EQ(actionOf(SIGTERM), &programsOwnHandler);
        EXPECT_EQ(actionOf(SIGQUIT), SIG_IGN);
        EXPECT_EQ(answer, 7);
        EXPECT_STREQ(buffer, "hunter2");
        EXPECT_EQ(echo.find("hunter2") != std::string::npos, c.echoed) << echo;
        EXPECT_EQ(std::count(echo.begin(), echo.end(), '\n'), 1) << "the terminal alone ends the line: " << echo;
        termios after {};
        ASSERT_EQ(tcgetattr(terminal, &after), 0);
        EXPECT_NE(after.c_lflag & ECHO, 0u) << "echo is on again after the answer";
        close(terminal);
        close(master);
    }
    sigaction(SIGTERM, &before[0], nullptr);
    sigaction(SIGQUIT, &before[1], nullptr);
    sigaction(SIGINT, &before[2], nullptr);
}

}  // namespace console_test
