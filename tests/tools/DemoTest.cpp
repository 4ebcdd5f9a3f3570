// The demo of `./build.sh demo` against the test build: every command line it
// prints can be pasted as it stands, and it leaves a session that goes on by
// hand, with the password in a file only its owner may read.

#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "support/Harness.h"

namespace ytest {
namespace demo_test {

// The rest of the first line of the text that starts with the prefix; empty for none.
std::string lineAfter(const std::string& text, const std::string& prefix) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
    return "";
}

TEST(DemoTest, PrintsCommandsThatPasteAndLeavesASessionToGoOnWith) {
    const std::string script = sourcePath("tools/demo.sh");
    // The demo's folder goes under TMPDIR.
    char temporary[] = "/tmp/ycommand-demo-test-XXXXXX";
    ASSERT_NE(mkdtemp(temporary), nullptr);
    const ProcessRun demo = runTool("/bin/bash", {script, binFolder() + "/.."}, "", {{"TMPDIR", temporary}});
    const std::string folder = lineAfter(demo.out, "Demo installation: ");
    ASSERT_EQ(folder.rfind(std::string(temporary) + "/ycommand-demo-", 0), 0u) << demo.out;
    EXPECT_EQ(demo.status, 0) << demo.out << demo.err;

    // A printed line reads back as the words that ran, names with blanks whole.
    const std::string copy = lineAfter(demo.out, "$ ycreate spcopy ");
    const ProcessRun words = runTool("/bin/bash", {"-c", "printf '[%s]' " + copy});
    EXPECT_EQ(words.out, "[-sp][Weekly][-n][Vault][-m][backup01][-l][Office Tape Library][-d][Tape Drive Pool]"
                         "[-srp][Scratch]")
        << copy;

    // The password file, named where the password goes in, is the owner's alone.
    const std::string passwordFile = folder + "/password.txt";
    EXPECT_NE(demo.out.find("$ ylogin -u demo < " + passwordFile + "\n"), std::string::npos) << demo.out;
    EXPECT_EQ(fileMode(passwordFile), 0600);

    // The closing line goes on by hand in the session the demo left signed in.
    const std::string byHand = lineAfter(demo.out, "To go on by hand: ");
    const ProcessRun listed = runTool("/bin/bash", {"-c", byHand + " && ylist client"});
    EXPECT_EQ(listed.status, 0) << byHand << "\n" << listed.err;
    EXPECT_NE(listed.out.find("web01"), std::string::npos) << listed.out;

    std::filesystem::remove_all(temporary);
}

}  // namespace demo_test
}  // namespace ytest
