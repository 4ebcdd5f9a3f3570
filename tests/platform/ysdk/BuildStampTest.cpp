// The build's name, as BuildStamp.cmake writes it for Build.h from the
// source tree it is given: a checkout's commit, the line git archive fills
// in, or none.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/Harness.h"

namespace build_stamp_test {

class BuildStampTest : public ytest::InstallTest {
protected:
    // A tree holding the line build-stamp.txt holds (as in a tarball).
    std::string tree(const std::string& name, const std::string& stampLine) {
        const std::string dir = root + "/" + name;
        std::filesystem::create_directories(dir + "/platform/ysdk");
        ytest::writeFile(dir + "/platform/ysdk/build-stamp.txt", "# the archive's line\n" + stampLine + "\n");
        return dir;
    }

    // Runs a shell command (paths of the test's own, no input), true when it succeeds.
    static bool shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

    // The header BuildStamp.cmake writes for a tree.
    std::string stampOf(const std::string& dir) {
        const std::string header = root + "/BuildStamp.h";
        std::filesystem::remove(header);
        EXPECT_TRUE(shell(std::string("'") + YCMD_CMAKE_COMMAND + "' -DSOURCE_DIR='" + dir + "' -DSTAMP='" + header +
                          "' -DGIT=git -P '" + ytest::sourcePath("platform/ysdk/BuildStamp.cmake") + "'"));
        return ytest::readFile(header);
    }

    static std::string stamp(const std::string& time, const std::string& commit) {
        return "// Written by platform/ysdk/BuildStamp.cmake: the build's commit time and commit.\n"
               "#define YSDK_BUILD_TIME " +
               time + "\n#define YSDK_BUILD_COMMIT \"" + commit + "\"\n";
    }
};

// A checkout names its commit; a tree git archive made, the commit the
// archive filled in, even inside another checkout; a tree with neither (the
// line left as the project keeps it) names none, time 0.
TEST_F(BuildStampTest, ATreeNamesItsCommitFromGitOrTheArchiveLineElseNone) {
    EXPECT_EQ(stampOf(tree("archived", "1797568092 d6d3bd1")), stamp("1797568092", "d6d3bd1"));
    EXPECT_EQ(stampOf(tree("copied", "$Format:%ct %h$")), stamp("0", "unknown"));

    const std::string checkout = tree("checkout", "$Format:%ct %h$");
    ASSERT_TRUE(shell("cd '" + checkout +
                      "' && git init -q . && git add . && GIT_COMMITTER_DATE='@1797000000 +0000' git -c "
                      "user.name=t -c user.email=t@example.com commit -q -m stamp"));
    const std::string header = stampOf(checkout);
    EXPECT_NE(header.find("#define YSDK_BUILD_TIME 1797000000\n"), std::string::npos) << header;
    EXPECT_EQ(header.find("unknown"), std::string::npos) << header;

    // A tree with no metadata of its own, inside the checkout, is not the checkout's commit.
    const std::string inner = checkout + "/inner";
    std::filesystem::create_directories(inner + "/platform/ysdk");
    ytest::writeFile(inner + "/platform/ysdk/build-stamp.txt", "1797568092 d6d3bd1\n");
    EXPECT_EQ(stampOf(inner), stamp("1797568092", "d6d3bd1"));
}

}  // namespace build_stamp_test
