// The tools against what a careful attacker hands them: FIFOs and other files
// that are no regular files where a file is read or written (a find's result
// file among them), control
// characters that would forge lines of the debug log, and secrets given on the
// command line.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/Hubserve.h"

namespace hardening_test {

using ytest::ProcessRun;
using ytest::runTool;

enum class Parsing { New, Old };

class HardeningTest : public ytest::HubserveTest, public ::testing::WithParamInterface<Parsing> {
protected:
    void SetUp() override {
        HubserveTest::SetUp();
        setSetting("EventManager", "nCmdOldParsing", GetParam() == Parsing::Old ? "1" : "0");
        fifo = root + "/fifo";
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    }

    // Whether the FIFO is still there and still a FIFO.
    bool fifoUntouched() const {
        struct stat st {};
        return lstat(fifo.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
    }

    // A run as it would answer for a missing file in place of the FIFO; a
    // refusal that gives the reason gives the FIFO's.
    ProcessRun runWithMissing(const std::string& tool, std::vector<std::string> args) {
        for (std::string& word : args)
            if (word == fifo) word = root + "/missing";
        ProcessRun run = runTool(tool, args);
        const std::string missingReason = "(No such file or directory)";
        for (std::string* text : {&run.out, &run.err}) {
            for (size_t at; (at = text->find(root + "/missing")) != std::string::npos;)
                text->replace(at, root.size() + 8, fifo);
            for (size_t at; (at = text->find(missingReason)) != std::string::npos;)
                text->replace(at, missingReason.size(), "(not a regular file)");
        }
        return run;
    }

    std::string fifo;
};

// A FIFO without a writer held a blocking open for ever. Now it is refused at
// once, with the error of a file that cannot be read.
TEST_P(HardeningTest, AFifoGivenToReadIsRefusedAsAnUnreadableFile) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> runs = {
        {"ylist", {"client", "-tf", fifo}},
        {"ylist", {"client", "-af", fifo}},
        {"ylogin", {"-af", fifo}},
        {"ylogin", {"-samlLoginFile", fifo}},
        {"ylogout", {"-tf", fifo}},
    };
    for (const auto& [tool, args] : runs) {
        SCOPED_TRACE(tool + " " + args[0] + " " + args[1]);
        ProcessRun run = runTool(tool, args);
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.err, "");
        ProcessRun missing = runWithMissing(tool, args);
        EXPECT_EQ(run.status, missing.status);
        EXPECT_EQ(run.out, missing.out);
        EXPECT_EQ(run.err, missing.err);
        EXPECT_TRUE(fifoUntouched());
    }
}

// A FIFO named as a find's result file held the search for ever. Now it is
// refused at once with an error that names it, and nothing is searched.
TEST_P(HardeningTest, AFifoAsTheResultFileOfAFindEndsItAtOnce) {
    traceCalls();
    const std::string args = root + "/find.txt";
    ytest::writeFile(args, "[sourceclient]\nlinux01\n[dataagent]\nY_LINUX_FS\n[options]\nYR_BROWSE\n"
                           "[sourcepaths]\n/etc\n");
    clearJournal();
    ProcessRun run = runTool("yoperation", {"find", "-af", args, "-rf", fifo});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "find: Error 0x70c: Failed to open result file '" + fifo + "': not a regular file\n");
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(journal("YSDKSearch").empty());
    EXPECT_TRUE(fifoUntouched());
}

// The private files a sign-in writes (the -oli file, a token file, the SAML
// token file) replace only a regular file of their own.
TEST_P(HardeningTest, APrivateFileNeverReplacesWhatIsNoRegularFileOfItsOwn) {
    const std::string linked = root + "/linked";
    ytest::writeFile(linked, "linked text");
    const std::string hardLink = root + "/hard-link";
    ASSERT_EQ(link(linked.c_str(), hardLink.c_str()), 0);
    const std::string symbolicLink = root + "/symbolic-link";
    ASSERT_EQ(symlink(linked.c_str(), symbolicLink.c_str()), 0);
    auto linksUntouched = [&] {
        struct stat st {};
        return lstat(hardLink.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 2 &&
               lstat(symbolicLink.c_str(), &st) == 0 && S_ISLNK(st.st_mode) &&
               ytest::readFile(linked) == "linked text";
    };

    const struct {
        std::string target;
        const char* reason;
    } targets[] = {{fifo, "not a regular file"}, {hardLink, "Too many links"}, {symbolicLink, "not a regular file"}};
    for (const auto& [target, reason] : targets) {
        const std::string named = target + ": " + reason;
        for (const char* option : {"-oli", "-f"}) {
            SCOPED_TRACE(std::string(option) + " " + target);
            ProcessRun run = runTool("ylogin", {"-u", kUser, "-clp", password, option, target});
            if (std::string(option) == "-oli") {
                // The sign-in file is written after the sign-in has succeeded.
                EXPECT_EQ(run.status, 2);
                EXPECT_EQ(run.err, "ylogin: Error 0x70c: Unable to write the file. " + named + "\n");
            } else {
                EXPECT_NE(run.status, 0);
                EXPECT_NE(run.err.find("The token file cannot be written (" + named + ")."), std::string::npos)
                    << run.err;
                EXPECT_EQ(run.out, "");
            }
            EXPECT_TRUE(fifoUntouched());
            EXPECT_TRUE(linksUntouched());
        }
        ProcessRun saml = runTool("ylogin", {"-u", kUser, "-clp", password, "-getSamlToken", "-f", target});
        EXPECT_EQ(saml.status, 2) << target;
        EXPECT_EQ(saml.err, "ylogin: Error 0x70c: Unable to write the file. " + named + "\n") << target;
        EXPECT_TRUE(fifoUntouched());
        EXPECT_TRUE(linksUntouched());
    }
}

// A name with a line end and a forged time stamp stays inside its own line.
TEST_P(HardeningTest, ANameCannotForgeALineOfTheLog) {
    setSetting("Log", "level", "10");
    const std::string log = instance + "/Log/ycommand.log";
    const std::string forged = "2026-01-01 00:00:00 1 1 forged";
    ProcessRun run = runTool("ylist", {"dataagent", "-c", "x\n" + forged});
    EXPECT_NE(run.status, 0);
    const std::string text = ytest::readFile(log);
    EXPECT_NE(text.find("x\\n" + forged), std::string::npos) << text;
    EXPECT_EQ(text.find("\n" + forged), std::string::npos) << text;
    EXPECT_EQ(text.rfind(forged, 0), std::string::npos) << text;
}

// The tool overwrites its own secret words; the command works on its copy.
TEST_P(HardeningTest, ASignInWithSecretsOnTheCommandLineStillWorks) {
    ASSERT_TRUE(ysdk::admin::revokeSessions(kHost, kUser).ok());
    ProcessRun in = runTool("ylogin", {"-u", kUser, "-clp", password});
    EXPECT_EQ(in.status, 0) << in.err;
    EXPECT_EQ(in.out, "User logged in successfully.\n");
    EXPECT_EQ(defaultTokenUser(), kUser);

    const std::string token = defaultToken();
    ProcessRun listed = runTool("ylist", {"client", "-tk", token});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(listed.out.find("linux01"), std::string::npos) << listed.out;
}

// A password or token with a blank, given unquoted, is split into words. The
// word after the blank is never shown or logged: the tool refuses it, naming
// the secret's option and saying that a value holding a blank must be quoted.
// With the old parsing the value runs on over the blank up to a word with a
// dash, which is refused the same way.
TEST_P(HardeningTest, ASecretSplitAtABlankIsNeverShown) {
    setSetting("Log", "level", "10");
    const std::string log = instance + "/Log/ycommand.log";
    const struct {
        const char* tool;
        std::vector<std::string> args;
        const char* word;  // the command's word in its error lines
        const char* option;
    } runs[] = {
        {"ylogin", {"-u", kUser, "-clp", "Secret", "Part2"}, "ylogin", "clp"},
        {"ylogin", {"-u", kUser, "-p", "Secret", "Part2", "-hs", kHost}, "ylogin", "p"},
        {"ycreate", {"user", "-u", "split", "-p", "Secret", "Part2"}, "user", "p"},
        {"ymodify", {"orvantapassword", "-u", kUser, "-p", "Secret", "Part2"}, "orvantapassword", "p"},
        {"ylist", {"client", "-tk", "Secret", "Part2"}, "client", "tk"},
        {"ymodify", {"password", "-c", "linux01", "-a", "Y_ORACLE", "-tk", "Secret", "-Part2"}, "password", "tk"},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(std::string(r.tool) + " -" + r.option);
        const ProcessRun run = runTool(r.tool, r.args, "Typed#1\nTyped#1\n");
        for (const std::string& text : {run.out, run.err, ytest::readFile(log)})
            EXPECT_EQ(text.find("Part2"), std::string::npos) << text;
        const std::string message = std::string("Unsupported option after the value of -") + r.option +
                                    ". A value holding a blank must be quoted.";
        const std::string refusal = std::string(r.word) + ": Error 0x301: " + message + "\n";
        const bool dashed = std::find(r.args.begin(), r.args.end(), "-Part2") != r.args.end();
        if (GetParam() == Parsing::Old && !dashed) {
            EXPECT_EQ(run.err.find(refusal), std::string::npos) << run.err;
            continue;
        }
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err.rfind(refusal, 0), 0u) << run.err;
        EXPECT_NE(ytest::readFile(log).find("Error string [" + message), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Parsing, HardeningTest, ::testing::Values(Parsing::New, Parsing::Old),
                         [](const auto& info) { return info.param == Parsing::New ? "New" : "Old"; });

}  // namespace hardening_test
