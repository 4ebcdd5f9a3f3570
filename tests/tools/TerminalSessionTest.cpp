// The terminal a tool leaves behind: a tool ended or stopped at a password or
// pass-phrase prompt, with echo off, puts its terminal back as it found it and
// ends or stops as the signal would have it; continued, it is at its prompt
// again with echo off, and finishes as it would have.

#include <sys/wait.h>
#include <termios.h>

#include <csignal>
#include <string>
#include <vector>

#include "support/CommandTest.h"

namespace terminal_session_test {

using ytest::ToolAtTerminal;

class TerminalSessionTest : public ytest::HubserveTest {};

TEST_F(TerminalSessionTest, ASignalAtAHiddenPromptLeavesTheTerminalAsFound) {
    struct Prompt {
        std::string shown;
        std::string answer;
    };
    struct Command {
        const char* what;
        std::string tool;
        std::vector<std::string> args;
        std::vector<Prompt> prompts;  // in order; the first is where the signal comes
        std::string done;             // what the terminal shows last once the answers are taken
    };
    const std::string phrase = "Phrase#" + std::string(12, 'p');
    const Command commands[] = {
        {"ylogin", "ylogin", {"-u", kUser}, {{"Password: ", password}}, "User logged in successfully.\r\n"},
        {"ymodify orvantapassword", "ymodify", {"orvantapassword", "-u", kUser},
         {{"New Password for user tester: ", password}, {"Confirm Password: ", password}},
         "Changed user password successfully.\r\n"},
        {"ycreate user", "ycreate", {"user", "-u", "nell"},
         {{"Password: ", "Nell#Secret1"}, {"Confirm Password: ", "Nell#Secret1"}},
         "Created a new user successfully.\r\n"},
        {"yoperation setpassphrase", "yoperation", {"setpassphrase", "-c", "linux01", "-o", "create"},
         {{"Pass-Phrase: ", phrase}, {"Again: ", phrase}}, "Created Pass-Phrase Successfully.\r\n"},
    };
    const struct {
        int number;
        const char* name;
    } signals[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGQUIT, "SIGQUIT"},
                   {SIGTSTP, "SIGTSTP"}};
    for (const Command& command : commands) {
        for (const auto& [number, name] : signals) {
            SCOPED_TRACE(std::string(command.what) + ", " + name);
            ToolAtTerminal tool(command.tool, command.args);
            const unsigned found = tool.modesFound();
            ASSERT_NE(found & ECHO, 0u);
            const Prompt& first = command.prompts.front();
            ASSERT_TRUE(tool.showsNext(first.shown)) << tool.shown();
            ASSERT_EQ(tool.localModes() & ECHO, 0u) << "echo is off at the prompt";
            tool.signal(number);
            const int status = tool.waitStatus();
            EXPECT_EQ(tool.localModes(), found) << "the terminal is as found";
            if (number != SIGTSTP) {
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == number) << "wait status " << status;
                continue;
            }
            ASSERT_TRUE(WIFSTOPPED(status) && WSTOPSIG(status) == SIGTSTP) << "wait status " << status;
            tool.signal(SIGCONT);
            ASSERT_TRUE(tool.showsNext(first.shown)) << "the prompt again: " << tool.shown();
            EXPECT_EQ(tool.localModes() & ECHO, 0u) << "echo is off again at the prompt";
            for (size_t i = 0; i < command.prompts.size(); ++i) {
                tool.type(command.prompts[i].answer + "\n");
                const bool last = i + 1 == command.prompts.size();
                ASSERT_TRUE(tool.showsNext(last ? command.done : command.prompts[i + 1].shown)) << tool.shown();
                EXPECT_EQ(tool.shown().rfind("\r\n", 0), 0u) << "the line end alone is echoed: " << tool.shown();
                EXPECT_EQ(tool.shown().find(command.prompts[i].answer), std::string::npos) << tool.shown();
            }
            const int finished = tool.waitStatus();
            EXPECT_TRUE(WIFEXITED(finished) && WEXITSTATUS(finished) == 0) << "wait status " << finished;
            EXPECT_EQ(tool.localModes(), found) << "the terminal is as found at the end";
        }
    }
}

}  // namespace terminal_session_test
