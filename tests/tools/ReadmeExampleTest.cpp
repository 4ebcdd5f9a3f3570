// The README's examples work as they stand: its shell examples run in the
// order given on a fresh installation, its example settings configure a
// sign-in, an example it does not run is a template, and its table of exit
// codes lists every code.

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "services/Codes.h"
#include "support/Harness.h"
#include "support/Hubserve.h"
#include "ysdk/Admin.h"

namespace ytest {
namespace readme_example_test {

class ReadmeExampleTest : public StoreCheckTest {};

// The blocks fenced as sh, each run by bash as one script in a folder that
// stands for the top of the source tree, on an installation with no settings
// and no Hubserve, with the build's tools on the path. A script stops at its
// first failing line and names it. What the examples ask for on standard
// input (a pass-phrase, twice) is the same answer every time.
TEST_F(ReadmeExampleTest, TheShellExamplesRunInOrderOnAFreshInstallation) {
    std::filesystem::remove(instance + "/settings.ini");
    const std::string top = root + "/source";
    std::filesystem::create_directories(top + "/tests");
    std::filesystem::create_directory_symlink(sourcePath("tests/fixtures"), top + "/tests/fixtures");

    const std::string script = "set -e\ntrap 'echo \"failed: $BASH_COMMAND\" >&2' ERR\ncd \"$1\"\n";
    const std::map<std::string, std::string> env{{"PATH", binFolder() + ":" + std::getenv("PATH")}};
    std::string printed;
    int blocks = 0;
    for (const CodeBlock& block : readmeCodeBlocks()) {
        if (block.language != "sh") continue;
        ++blocks;
        const ProcessRun run =
            runTool("/bin/bash", {"-c", script + block.body, "readme", top}, "Phrase-1\nPhrase-1\n", env);
        ASSERT_EQ(run.status, 0) << block.body << "\n" << run.out << run.err;
        printed += run.out;
    }
    ASSERT_GT(blocks, 1);

    // What the text around the examples says of them.
    EXPECT_NE(printed.find("User logged in successfully.\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("\n4    \n"), std::string::npos) << "the backup prints job id 4\n" << printed;
    EXPECT_NE(printed.find("Retain Operation Successful.\nNightly\tPrimary\tinfinite\n"), std::string::npos)
        << "job 4 is retained on the copy that holds it\n" << printed;
    EXPECT_NE(printed.find("ylist drive answered 2\n"), std::string::npos)
        << "ylist drive takes the library's name only as it is stored\n" << printed;
    EXPECT_EQ(fileMode(top + "/password.txt"), 0600);
    EXPECT_EQ(fileMode(top + "/admin.args"), 0600);
    EXPECT_EQ(readFile(top + "/results.txt").rfind("/var/www\t", 0), 0u) << readFile(top + "/results.txt");
}

// An example the test above does not run is a template: each of its lines
// that runs a tool holds a placeholder in angle brackets.
TEST(ReadmeTemplatesTest, EveryToolLineOutsideTheShellExamplesHoldsAPlaceholder) {
    const std::regex placeholder("<[A-Za-z][^>]*>");
    for (const CodeBlock& block : readmeCodeBlocks()) {
        if (block.language == "sh") continue;
        std::istringstream lines(block.body);
        for (std::string line; std::getline(lines, line);) {
            const std::string word = line.substr(0, line.find(' '));
            if (word.empty() || fileMode(toolPath(word)) < 0) continue;
            EXPECT_TRUE(std::regex_search(line, placeholder)) << line;
        }
    }
}

// The example settings name the Hubserve that a sign-in without -hs reaches,
// with comments after the values.
TEST_F(ReadmeExampleTest, SignInReachesTheHubserveOfTheExampleSettings) {
    const std::string settings = readmeCodeBlock("[Hubserve]");
    ASSERT_NE(settings.find("host = hubserve.example.com "), std::string::npos) << settings;
    ASSERT_NE(settings.find('#'), std::string::npos) << "the example has comments after its values";
    writeFile(instance + "/settings.ini", settings);

    const std::string host = "hubserve.example.com";
    const std::string secret = "Readme-Example-1";
    ASSERT_TRUE(ysdk::admin::createStore(host).ok());
    ASSERT_TRUE(ysdk::admin::addUser(host, "admin", secret, true).ok());

    ProcessRun in = runTool("ylogin", {"-u", "admin"}, secret + "\n");
    EXPECT_EQ(in.status, 0) << in.err;
    EXPECT_EQ(in.out, "User logged in successfully.\n");

    ProcessRun listed = runTool("ylist", {"client"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(listed.err, "");
}

// The README's table of exit codes lists every code a command ends with, and
// says how a code beyond one byte leaves a tool.
TEST(ReadmeExitCodesTest, TheTableListsEveryCodeOfTheCommands) {
    const std::string readme = readmeText();
    for (int code : {kSuccess, kUsageError, kFailure, kDeclined})
        EXPECT_NE(readme.find("\n| " + std::to_string(code) + " | "), std::string::npos) << code;
    EXPECT_EQ(readme.find("\n| 4 | "), std::string::npos);
    EXPECT_NE(readme.find("A code above 255 (or below 0) leaves a tool as 255"), std::string::npos);
}

}  // namespace readme_example_test
}  // namespace ytest
