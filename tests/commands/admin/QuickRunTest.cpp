#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "commands/admin/QuickRun.h"
#include "commands/admin/QuickRunProcess.h"
#include "support/CommandTest.h"
#include "support/ReplyListener.h"

namespace quick_run_test {

using namespace xmlmsg::quickrun;
using ytest::HeardReply;

// How each word list reads.
TEST(QuickRunWordsTest, EachWordIsReadAsItsGrammarSays) {
    struct Case {
        const char* what;
        std::vector<std::string> words;
        inputParameterForRemoteExecuteProc expected;
    };
    auto with = [](auto change) {
        inputParameterForRemoteExecuteProc request;
        change(request);
        return request;
    };
    const Case cases[] = {
        {"nothing", {"yquickrun"}, {}},
        {"inputs", {"-sib", "a", "b", "-sie"}, with([](auto& r) { r.scriptInputs = {"a", "b"}; })},
        {"a word with a blank stays one input", {"-sib", "a b", "-sie"}, with([](auto& r) { r.scriptInputs = {"a b"}; })},
        {"a second range adds its inputs", {"-sib", "a", "-sie", "-cmdn", "-sib", "b", "-sie"},
         with([](auto& r) {
             r.scriptInputs = {"a", "b"};
             r.capture = true;
         })},
        {"without its end word a range runs to the last word", {"-sib", "a", "-cl", "ksshost:h"},
         with([](auto& r) { r.scriptInputs = {"a", "-cl", "ksshost:h"}; })},
        {"the words of a range are not read as words", {"-sn", "-cmdn", "-sne"},
         with([](auto& r) { r.scriptName = "-cmdn"; })},
        {"a name of two words", {"-sn", "my", "script.sh", "-sne"}, with([](auto& r) { r.scriptName = "my script.sh"; })},
        {"a later name replaces", {"-sn", "a", "-sne", "-sn", "b", "-sne"}, with([](auto& r) { r.scriptName = "b"; })},
        {"a begin word with nothing after it keeps the value", {"-sn", "a", "-sne", "-sn"},
         with([](auto& r) { r.scriptName = "a"; })},
        {"a range of its end word alone empties the value", {"-sn", "a", "-sne", "-sn", "-sne"}, {}},
        {"user, password and start folder", {"-u", "ad", "min", "-ue", "-p", "se cret", "-pe", "-spb", "/tmp", "-spe"},
         with([](auto& r) {
             r.user = "ad min";
             r.authentication = true;
             r.password = "se cret";
             r.startFolder = "/tmp";
         })},
        {"-auth, -cn and the module words", {"-auth", "-cn", "client1", "-ma"},
         with([](auto& r) {
             r.authentication = true;
             r.clientName = "client1";
             r.moduleType = 11;
         })},
        {"the last module word holds", {"-hc", "-cl"}, with([](auto& r) { r.moduleType = 3; })},
        {"-cn as the last word", {"-cn"}, {}},
        {"words are compared exactly", {"-CL", "-Cmdn", "-SIB", "a", "-sie", "KSSHOST:h", "ksshost", "kssport"}, {}},
        {"the endpoint words", {"ksshost:hs1*client1*8400*8401", "kssport:8403", "kssmyplatform:7", "kssremoteplatform:-1"},
         with([](auto& r) {
             r.requestorHost = "hs1";
             r.requestorPort = 8403;
             r.myPlatform = 7;
             r.remotePlatform = -1;
         })},
        {"a port of leading digits", {"kssport:12abc"}, with([](auto& r) { r.requestorPort = 12; })},
        {"a port that is no number", {"kssport:abc"}, {}},
        {"a port beyond any int", {"kssport:99999999999"}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words = c.words;
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        inputParameterForRemoteExecuteProc read;
        ReadQuickRunWords(static_cast<int>(argv.size()), argv.data(), read);
        const inputParameterForRemoteExecuteProc& e = c.expected;
        EXPECT_EQ(read.scriptInputs, e.scriptInputs) << c.what;
        EXPECT_EQ(read.scriptName, e.scriptName) << c.what;
        EXPECT_EQ(read.requestorHost, e.requestorHost) << c.what;
        EXPECT_EQ(read.clientName, e.clientName) << c.what;
        EXPECT_EQ(read.startFolder, e.startFolder) << c.what;
        EXPECT_EQ(read.capture, e.capture) << c.what;
        EXPECT_EQ(read.authentication, e.authentication) << c.what;
        EXPECT_EQ(read.user, e.user) << c.what;
        EXPECT_EQ(read.password, e.password) << c.what;
        EXPECT_EQ(read.requestorPort, e.requestorPort) << c.what;
        EXPECT_EQ(read.myPlatform, e.myPlatform) << c.what;
        EXPECT_EQ(read.remotePlatform, e.remotePlatform) << c.what;
        EXPECT_EQ(read.moduleType, e.moduleType) << c.what;
    }
}

// The password words are overwritten in the argument vector as they are read,
// so that the process table does not show them; no other word is.
TEST(QuickRunWordsTest, ThePasswordWordsAreOverwrittenWhereTheyStand) {
    std::vector<std::string> words = {"yquickrun", "-p", "se", "cret", "-pe", "-sib", "-p", "in", "-pe", "-sie",
                                      "-u", "ad", "-ue", "-p", "again", "-pe", "-p", "last"};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    inputParameterForRemoteExecuteProc read;
    ReadQuickRunWords(static_cast<int>(argv.size()), argv.data(), read);
    EXPECT_EQ(read.password, "last");
    EXPECT_EQ(read.scriptInputs, (std::vector<std::string>{"-p", "in", "-pe"}));
    std::vector<std::string> left;
    for (char* word : argv) left.emplace_back(word);
    EXPECT_EQ(left, (std::vector<std::string>{"yquickrun", "-p", "xx", "xxxx", "-pe", "-sib", "-p", "in", "-pe",
                                              "-sie", "-u", "ad", "-ue", "-p", "xxxxx", "-pe", "-p", "xxxx"}));
}

TEST(QuickRunWordsTest, ScriptNamesWithTwoDotsOrANulAreRefused) {
    const std::vector<std::string> refused = {"",        "..",         "../run.sh",          "/opt/../run.sh",
                                              "run..sh", "scripts/..", std::string("a\0b", 3)};
    for (const std::string& name : refused) EXPECT_FALSE(AcceptableScriptName(name)) << name;
    for (const std::string name : {"run.sh", ".run.sh", "/opt/scripts/run.sh", "a.b.c", "."})
        EXPECT_TRUE(AcceptableScriptName(name)) << name;
}

TEST(QuickRunOutputTest, WhatXmlCannotCarryIsReplaced) {
    const std::string r = "\xEF\xBF\xBD";
    const std::pair<std::string, std::string> cases[] = {
        {"plain text\twith tab\r\nand line ends\n", "plain text\twith tab\r\nand line ends\n"},
        {std::string("nul\0.", 5), "nul" + r + "."},
        {"\x01\x1f \x7f", r + r + " \x7f"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"a lone lead \xC3.", "a lone lead " + r + "."},
        {"a lone continuation \xA9.", "a lone continuation " + r + "."},
        {"overlong \xC0\xAF", "overlong " + r + r},
        {"a surrogate \xED\xA0\x80", "a surrogate " + r + r + r},
        {"no character \xEF\xBF\xBE\xEF\xBF\xBF", "no character " + r + r + r + r + r + r},
        {"beyond Unicode \xF4\x90\x80\x80", "beyond Unicode " + r + r + r + r},
        {"the last of Unicode \xF4\x8F\xBF\xBF", "the last of Unicode \xF4\x8F\xBF\xBF"},
        {"cut short \xE2\x82", "cut short " + r + r},
        {"\xFF\xFE", r + r},
    };
    for (const auto& [output, carried] : cases) EXPECT_EQ(CarriableOutput(output), carried) << output;
}

// A captured child's output is read up to a limit, and no longer than the
// child lives (and a short drain after): a process it left behind holding
// the pipe open is not waited for.
TEST(QuickRunChildTest, CapturingStopsAtTheLimitAndAtTheChildsEnd) {
    struct Case {
        const char* what;
        std::string script;
        size_t limit;
        bool tooLong;
        std::string output;
        int status;  // -1: not looked at
    };
    std::string ys;
    while (ys.size() < 4096) ys += "y\n";
    const Case cases[] = {
        {"exactly the limit", "printf 0123456789", 10, false, "0123456789", 0},
        {"one byte more", "printf 0123456789A", 10, true, "0123456789", -1},
        {"a child that writes on ends once the pipe is closed", "yes", 4096, true, ys, -1},
        {"its exit status", "printf x; exit 3", 10, false, "x", 3 << 8},
    };
    for (const Case& c : cases) {
        const StartedChild child = StartChild({"/bin/sh", "-c", c.script}, "", true);
        ASSERT_EQ(child.failed, StartStep::Started) << c.what;
        kslib::Descriptor pipe(child.output);
        std::string output;
        const CapturedOutput captured = CaptureOutput(pipe, child.pid, c.limit, output);
        EXPECT_EQ(captured.tooLong, c.tooLong) << c.what;
        EXPECT_EQ(output, c.output) << c.what;
        if (c.status >= 0) {
            EXPECT_EQ(captured.status, c.status) << c.what;
        }
        EXPECT_EQ(pipe.get(), -1) << c.what << ": the pipe is closed";
        EXPECT_EQ(waitpid(child.pid, nullptr, WNOHANG), -1) << c.what << ": the child was waited for";
    }

    // A process the child leaves behind keeps the pipe open: the output
    // stops with the child; the leftover is ended here.
    const StartedChild child = StartChild({"/bin/sh", "-c", "sleep 1000 & echo $!; echo done"}, "", true);
    ASSERT_EQ(child.failed, StartStep::Started);
    kslib::Descriptor pipe(child.output);
    std::string output;
    const CapturedOutput captured = CaptureOutput(pipe, child.pid, 1024, output);
    EXPECT_FALSE(captured.tooLong);
    EXPECT_EQ(captured.status, 0);
    const pid_t leftover = static_cast<pid_t>(std::atoi(output.c_str()));
    ASSERT_GT(leftover, 0) << output;
    EXPECT_EQ(output, std::to_string(leftover) + "\ndone\n");
    EXPECT_EQ(kill(leftover, SIGKILL), 0);
}

// Real scripts, written into the test's installation, run for a requestor
// listening on the loopback interface; the test's user is the requestor.
class QuickRunTest : public ytest::HubserveTest {
protected:
    void SetUp() override {
        HubserveTest::SetUp();
        ASSERT_NE(listener.port(), 0);
        scripts = root + "/scripts";
        ASSERT_EQ(mkdir(scripts.c_str(), 0700), 0);
        ran = root + "/ran.out";
    }

    // Writes a script with the mode; answers its path.
    std::string script(const std::string& folder, const std::string& name, const std::string& text,
                       mode_t mode = 0700) {
        const std::string path = folder + "/" + name;
        ytest::writeFile(path, text);
        EXPECT_EQ(chmod(path.c_str(), mode), 0);
        return path;
    }
    // A script that writes each of its arguments in brackets, one a line, into
    // the file `ran`, or prints them with print.
    std::string argumentsScript(const std::string& folder, const std::string& name, bool print = false) {
        return script(folder, name,
                      "#!/bin/sh\n" + std::string(print ? "" : ": > '" + ran + "'\n") +
                          "for a in \"$@\"; do printf '[%s]\\n' \"$a\"" + (print ? "" : " >> '" + ran + "'") +
                          "; done\n");
    }

    // The words that name the requestor and its credentials, then the words given.
    std::vector<std::string> request(const std::vector<std::string>& words, int port = 0) {
        std::vector<std::string> all{"yquickrun", listener.hostWord(),
                                     port ? "kssport:" + std::to_string(port) : listener.portWord(),
                                     "kssmyplatform:7", "kssremoteplatform:9", "-u", kUser, "-ue", "-p", password,
                                     "-pe"};
        all.insert(all.end(), words.begin(), words.end());
        return all;
    }

    int run(std::vector<std::string> words, QuickRunResults& results) {
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        inputParameterForRemoteExecuteProc read;
        ReadQuickRunWords(static_cast<int>(argv.size()), argv.data(), read);
        const int code = QuickRun(read, results);
        EXPECT_EQ(read.password, "") << "the password is wiped";
        return code;
    }
    int run(const std::vector<std::string>& words) {
        QuickRunResults results;
        return run(words, results);
    }

    // Every reply that reached the listener, in order.
    std::vector<HeardReply> replies() {
        std::vector<HeardReply> heard;
        while (auto reply = listener.next()) heard.push_back(std::move(*reply));
        return heard;
    }

    // A reply of an error: its result code, error code and text; nothing else
    // but the exit status.
    void expectErrorReply(const HeardReply& reply, int result, int code, const std::string& text,
                          const std::string& what) {
        EXPECT_EQ(reply.frame.resultCode, result) << what;
        EXPECT_EQ(reply.number(kErrorCode), code) << what;
        EXPECT_EQ(reply.text(kErrorText), text) << what;
        EXPECT_FALSE(reply.has(kProcessId)) << what;
        EXPECT_FALSE(reply.has(kOutput)) << what;
    }

    ytest::ReplyListener listener;
    std::string scripts;
    std::string ran;  // what the scripts of the test write
};

TEST_F(QuickRunTest, TheRunRoadSendsTheProcessIdAndPassesEachInputAsOneArgument) {
    argumentsScript(instance, "args.sh");
    QuickRunResults results;
    EXPECT_EQ(run(request({"-sn", "args.sh", "-sne", "-sib", "a", "b c", "$(touch x)", "-sie", "-sib", "'d'"}), results),
              0);
    EXPECT_EQ(ytest::readFile(ran), "[a]\n[b c]\n[$(touch x)]\n['d']\n");
    EXPECT_EQ(results.scriptPath, instance + "/args.sh");
    const std::vector<HeardReply> heard = replies();
    ASSERT_EQ(heard.size(), 1u);
    const HeardReply& started = heard[0];
    EXPECT_EQ(started.frame.resultCode, 0);
    EXPECT_EQ(started.frame.myPlatform, 7);
    EXPECT_EQ(started.frame.remotePlatform, 9);
    EXPECT_EQ(started.number(kProcessId), results.processId);
    EXPECT_GT(started.number(kProcessId), 0);
    for (const auto& field : {kErrorCode, kErrorText, kExitStatus, kOutput}) EXPECT_FALSE(started.has(field));
}

TEST_F(QuickRunTest, TheCaptureRoadSendsTheOutputAlone) {
    const std::string path = argumentsScript(scripts, "print.sh", true);
    EXPECT_EQ(run(request({"-cmdn", "-sn", path, "-sne", "-sib", "x", "y z", "a;b", "-sie"})), 0);
    const std::vector<HeardReply> heard = replies();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].frame.resultCode, 0);
    EXPECT_EQ(heard[0].text(kOutput), "[x]\n[y z]\n[a;b]\n");
    EXPECT_EQ(heard[0].number(kExitStatus), 0);
    EXPECT_TRUE(heard[0].has(kExitStatus));
    for (const auto& field : {kErrorCode, kErrorText, kProcessId}) EXPECT_FALSE(heard[0].has(field));
}

// Output beyond what a reply carries is not sent: the requestor gets an
// error, and the log holds the limit, never the output.
TEST_F(QuickRunTest, TooMuchOutputIsRefusedAndNeverLogged) {
    const std::string path = script(scripts, "flood.sh", "#!/bin/sh\nyes flood | head -c 100000000\n");
    QuickRunResults results;
    EXPECT_EQ(run(request({"-cmdn", "-sn", path, "-sne"}), results), 1);
    EXPECT_EQ(results.output, "");
    const std::vector<HeardReply> heard = replies();
    ASSERT_EQ(heard.size(), 1u);
    expectErrorReply(heard[0], 1, 1,
                     "The Process generated more than 8388608 bytes of command line output: it is not sent",
                     "too much output");
    const std::string log = ytest::readFile(instance + "/Log/ycommand.log");
    EXPECT_NE(log.find("The Command Line output of [" + path + "] is longer than [8388608] bytes: it is not sent"),
              std::string::npos);
    EXPECT_EQ(log.find("flood\nflood"), std::string::npos);
    EXPECT_LT(log.size(), 100000u);
}

// A program that leaves behind a process writing on into its output: the
// reading stops a short while after the program's end, however long the
// writer goes on, and the output read so far is sent.
TEST_F(QuickRunTest, AWriterLeftBehindDoesNotHoldTheReplyBack) {
    const std::string writer = root + "/writer.pid";
    // The writer ticks far more often than the output may stay quiet, for
    // 500 rounds of at least 20 ms each, then writes its last line.
    const std::string loop = "(i=0; while [ $i -lt 500 ]; do echo tick; sleep 0.02; i=$((i+1)); done; echo last) &\n";
    const std::string path =
        script(scripts, "leaves.sh", "#!/bin/sh\necho start\n" + loop + "echo $! > '" + writer + "'\n");
    EXPECT_EQ(run(request({"-cmdn", "-sn", path, "-sne"})), 0);
    const pid_t left = static_cast<pid_t>(std::atoi(ytest::readFile(writer).c_str()));
    ASSERT_GT(left, 0);
    const bool stillWriting = kill(left, 0) == 0;
    kill(left, SIGKILL);
    EXPECT_TRUE(stillWriting) << "the reply waited for the writer's end";
    const std::vector<HeardReply> heard = replies();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].frame.resultCode, 0);
    const std::string output = heard[0].text(kOutput);
    EXPECT_EQ(output.rfind("start\n", 0), 0u) << output;
    EXPECT_EQ(output.find("last"), std::string::npos) << "the reading went on to the writer's end";
    EXPECT_EQ(heard[0].number(kExitStatus), 0);
}

TEST_F(QuickRunTest, OutputThatXmlCannotCarryIsReplacedInTheReply) {
    const std::string path = script(scripts, "binary.sh", "#!/bin/sh\nprintf 'ok\\377\\001\\n'\n");
    EXPECT_EQ(run(request({"-cmdn", "-sn", path, "-sne"})), 0);
    const std::vector<HeardReply> heard = replies();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].text(kOutput), "ok\xEF\xBF\xBD\xEF\xBF\xBD\n");
}

TEST_F(QuickRunTest, AScriptWithoutAShebangLineRunsThroughTheShellWithItsPath) {
    const std::string path = script(scripts, "plain", "printf '%s|%s\\n' \"$0\" \"$1\"\n");
    EXPECT_EQ(run(request({"-cmdn", "-sn", path, "-sne", "-sib", "one word", "-sie"})), 0);
    const std::vector<HeardReply> heard = replies();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].text(kOutput), path + "|one word\n");
}

TEST_F(QuickRunTest, CapturingNoOutputFails) {
    const std::string path = script(scripts, "silent.sh", "#!/bin/sh\nexit 3\n");
    EXPECT_EQ(run(request({"-cmdn", "-sn", path, "-sne"})), 1);
    const std::vector<HeardReply> heard = replies();
    ASSERT_EQ(heard.size(), 1u);
    expectErrorReply(heard[0], 0, 1, "The Process Failed to generate command line output", "no output");
    // The exit status of a captured run stays 0.
    EXPECT_EQ(heard[0].number(kExitStatus), 0);
}

TEST_F(QuickRunTest, AFailingScriptOnTheRunRoadIsRecordedNotReported) {
    const std::string path = script(scripts, "fail.sh", "#!/bin/sh\nexit 1\n");
    QuickRunResults results;
    EXPECT_EQ(run(request({"-sn", path, "-sne"}), results), 0);
    EXPECT_EQ(results.exitStatus, 256);
    EXPECT_EQ(results.reply.getint64(kExitStatus.field, kReplyClass, kExitStatus.id), 256);
    // Only the process id went out.
    const std::vector<HeardReply> heard = replies();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0].has(kProcessId));
    EXPECT_FALSE(heard[0].has(kExitStatus));
}

// A bare name is looked for in the base folder only; a name with "/" is a path.
TEST_F(QuickRunTest, ABareNameIsLookedForInTheBaseFolderOnly) {
    const std::string inScripts = argumentsScript(scripts, "where.sh");
    struct Case {
        const char* what;
        std::string name;
        int code;
    } cases[] = {
        {"a bare name that is not in the base folder", "where.sh", 2},
        {"the same script by its path", inScripts, 0},
        {"a path that does not exist", scripts + "/none.sh", 2},
        {"a bare name that does not exist", "none.sh", 2},
    };
    for (const Case& c : cases) {
        std::remove(ran.c_str());
        QuickRunResults results;
        EXPECT_EQ(run(request({"-sn", c.name, "-sne"}), results), c.code) << c.what;
        const std::vector<HeardReply> heard = replies();
        ASSERT_EQ(heard.size(), 1u) << c.what;
        if (c.code == 0) {
            EXPECT_NE(ytest::fileMode(ran), -1) << c.what << ": the script ran";
            EXPECT_TRUE(heard[0].has(kProcessId)) << c.what;
            continue;
        }
        EXPECT_EQ(ytest::fileMode(ran), -1) << c.what << ": nothing ran";
        expectErrorReply(heard[0], 2, 2, "The operation failed.", c.what);
        const std::string expected = c.name.find('/') == std::string::npos ? instance + "/" + c.name : c.name;
        EXPECT_EQ(results.scriptPath, expected) << c.what;
    }
}

TEST_F(QuickRunTest, WithoutABaseFolderOnlyAPathRuns) {
    const std::string path = argumentsScript(scripts, "base.sh");
    setSetting("Base", "dBASEHOME", root + "/no-such-folder");
    EXPECT_EQ(run(request({"-sn", "base.sh", "-sne"})), 1);
    std::vector<HeardReply> heard = replies();
    ASSERT_EQ(heard.size(), 1u);
    expectErrorReply(heard[0], 0x134, 1, "The base folder of the installation is not configured.", "no base folder");
    EXPECT_EQ(ytest::fileMode(ran), -1);

    EXPECT_EQ(run(request({"-sn", path, "-sne"})), 0);
    heard = replies();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0].has(kProcessId));
    EXPECT_NE(ytest::fileMode(ran), -1);
}

TEST_F(QuickRunTest, TheChildChangesToTheStartFolderOrFailsAtOnce) {
    const std::string path = script(scripts, "pwd.sh", "#!/bin/sh\npwd > '" + ran + "'\n");
    EXPECT_EQ(run(request({"-spb", scripts, "-spe", "-sn", path, "-sne"})), 0);
    EXPECT_EQ(ytest::readFile(ran), scripts + "\n");
    EXPECT_EQ(replies().size(), 1u);

    std::remove(ran.c_str());
    const std::string missing = root + "/no such folder";
    QuickRunResults results;
    EXPECT_EQ(run(request({"-spb", missing, "-spe", "-sn", path, "-sne"}), results), 2);
    EXPECT_EQ(ytest::fileMode(ran), -1) << "the script did not run";
    // The child's failure status is recorded; the failure is reported alone.
    EXPECT_EQ(results.exitStatus, 127 << 8);
    const std::vector<HeardReply> heard = replies();
    ASSERT_EQ(heard.size(), 1u);
    expectErrorReply(heard[0], 2, 2, "Failed[2] to set the start up path [" + missing + "]", "no start folder");
    EXPECT_EQ(heard[0].number(kExitStatus), 127 << 8);
}

TEST_F(QuickRunTest, AProgramThatCannotBeExecutedIsAFailure) {
    const std::string path = script(scripts, "locked.sh", "#!/bin/sh\ntouch '" + ran + "'\n", 0600);
    for (const bool capture : {false, true}) {
        std::vector<std::string> words{"-sn", path, "-sne"};
        if (capture) words.push_back("-cmdn");
        QuickRunResults results;
        EXPECT_EQ(run(request(words), results), 13) << capture;
        EXPECT_EQ(ytest::fileMode(ran), -1);
        const std::vector<HeardReply> heard = replies();
        ASSERT_EQ(heard.size(), 1u) << capture;
        ASSERT_GT(results.processId, 0);
        expectErrorReply(heard[0], 13, 13,
                         "The Process with ProcessID [" + std::to_string(results.processId) +
                             "] was spawned but failed to execute with error[13]",
                         capture ? "capture" : "run");
    }
}

// Nothing runs for a requestor whose user and password do not sign in, for a
// refused script name or for too many inputs; the refusal goes back.
TEST_F(QuickRunTest, RefusedRequestsRunNothing) {
    const std::string path = script(instance, "touch.sh", "#!/bin/sh\ntouch '" + ran + "'\n");
    script(scripts, "touch.sh", "#!/bin/sh\ntouch '" + ran + "'\n");
    addUser("operator", "op-secret");
    const std::string refused = "The requestor is not accepted: Invalid user name or password.";
    const std::vector<std::string> touch{"-sn", "touch.sh", "-sne"};
    const std::vector<std::string> tooMany(1023, "x");
    struct Case {
        const char* what;
        std::vector<std::string> words;
        std::string text;
    } cases[] = {
        {"no user and password", {"yquickrun", listener.hostWord(), listener.portWord(), "-sn", path, "-sne"},
         refused},
        {"a user without a password",
         {"yquickrun", listener.hostWord(), listener.portWord(), "-u", "operator", "-ue", "-sn", path, "-sne"},
         refused},
        {"a wrong password",
         {"yquickrun", listener.hostWord(), listener.portWord(), "-u", "operator", "-ue", "-p", "op-secreT", "-pe",
          "-sn", path, "-sne"},
         refused},
        {"an unknown user",
         {"yquickrun", listener.hostWord(), listener.portWord(), "-u", "operator2", "-ue", "-p", "op-secret", "-pe",
          "-sn", path, "-sne"},
         refused},
        {"a user who is no administrator",
         {"yquickrun", listener.hostWord(), listener.portWord(), "-u", "operator", "-ue", "-p", "op-secret", "-pe",
          "-sn", path, "-sne"},
         "The requestor is not accepted: Only a user with the administrator right may run programs on this machine."},
        {"a user name that would carry text of the requestor's",
         {"yquickrun", listener.hostWord(), listener.portWord(), "-u", "<injected text>", "-ue", "-p", "x", "-pe",
          "-sn", path, "-sne"},
         refused},
        {"no script name", request({}),
         "The script name [] is not valid: it is empty or holds \"..\" or a NUL character"},
        {"a bare name that climbs", request({"-sn", "../scripts/touch.sh", "-sne"}),
         "The script name [../scripts/touch.sh] is not valid: it is empty or holds \"..\" or a NUL character"},
        {"a path that climbs", request({"-sn", scripts + "/../scripts/touch.sh", "-sne"}),
         "The script name [" + scripts + "/../scripts/touch.sh] is not valid: it is empty or holds \"..\" or a NUL "
         "character"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.words), 1) << c.what;
        EXPECT_EQ(ytest::fileMode(ran), -1) << c.what << ": nothing ran";
        const std::vector<HeardReply> heard = replies();
        ASSERT_EQ(heard.size(), 1u) << c.what;
        expectErrorReply(heard[0], 1, 1, c.text, c.what);
        EXPECT_FALSE(heard[0].has(kExitStatus)) << c.what;
    }

    std::vector<std::string> inputs{"-sib"};
    inputs.insert(inputs.end(), tooMany.begin(), tooMany.end());
    std::vector<std::string> words = touch;
    words.insert(words.end(), inputs.begin(), inputs.end());
    EXPECT_EQ(run(request(words)), 1);
    EXPECT_EQ(ytest::fileMode(ran), -1);
    std::vector<HeardReply> heard = replies();
    ASSERT_EQ(heard.size(), 1u);
    expectErrorReply(heard[0], 1, 1, "The script has more than 1022 inputs", "1023 inputs");
    // 1022 inputs run.
    words.pop_back();
    EXPECT_EQ(run(request(words)), 0);
    EXPECT_NE(ytest::fileMode(ran), -1);
    EXPECT_EQ(replies().size(), 1u);
}

// Replies go only to a host and port the requestor gave; without them nothing runs.
TEST_F(QuickRunTest, ARequestWithoutAValidEndpointRunsAndSendsNothing) {
    const std::string path = script(scripts, "touch.sh", "#!/bin/sh\ntouch '" + ran + "'\n");
    const auto credentials = [this](std::vector<std::string> words) {
        words.insert(words.begin(), {"yquickrun", "-u", kUser, "-ue", "-p", password, "-pe", "-sn"});
        return words;
    };
    struct Case {
        const char* what;
        std::vector<std::string> words;
        bool runs;
    } cases[] = {
        {"no host", credentials({path, "-sne", listener.portWord()}), false},
        {"an empty host", credentials({path, "-sne", "ksshost:", listener.portWord()}), false},
        {"no port", credentials({path, "-sne", listener.hostWord()}), false},
        {"port 0", credentials({path, "-sne", listener.hostWord(), "kssport:0"}), false},
        {"port 65536", credentials({path, "-sne", listener.hostWord(), "kssport:65536"}), false},
        {"a negative port", credentials({path, "-sne", listener.hostWord(), "kssport:-1"}), false},
        // Accepted ports where nobody listens: the script runs, the process id cannot be sent.
        {"port 1", credentials({path, "-sne", listener.hostWord(), "kssport:1"}), true},
        {"port 65535", credentials({path, "-sne", listener.hostWord(), "kssport:65535"}), true},
    };
    for (const Case& c : cases) {
        std::remove(ran.c_str());
        EXPECT_EQ(run(c.words), 1) << c.what;
        EXPECT_EQ(ytest::fileMode(ran) != -1, c.runs) << c.what;
        EXPECT_TRUE(replies().empty()) << c.what;
    }
}

TEST_F(QuickRunTest, AReplyThatCannotBeSentIsAFailure) {
    const int closed = ytest::ClosedPort();
    ASSERT_NE(closed, 0);
    const std::string path = argumentsScript(scripts, "send.sh", true);
    struct Case {
        const char* what;
        std::vector<std::string> words;
        const char* logged;
    } cases[] = {
        {"the process id", {"-sn", path, "-sne"}, "Failed to send the ProcessID ["},
        {"the output", {"-cmdn", "-sn", path, "-sne", "-sib", "out", "-sie"},
         "Failed to send the Command Line output of [6] bytes to the Requestor"},
    };
    for (const Case& c : cases) {
        QuickRunResults results;
        EXPECT_EQ(run(request(c.words, closed), results), 1) << c.what;
        EXPECT_EQ(results.errorText, "The operation failed.") << c.what;
        const std::string log = ytest::readFile(instance + "/Log/ycommand.log");
        EXPECT_NE(log.find(c.logged), std::string::npos) << c.what;
        EXPECT_EQ(log.find("[out]"), std::string::npos) << c.what << ": the output is not logged";
        EXPECT_NE(log.find("Yclrun failed sending data to the requestor"), std::string::npos) << c.what;
    }
}

TEST_F(QuickRunTest, ThePasswordNeverReachesTheLog) {
    const std::string path = argumentsScript(scripts, "log.sh");
    EXPECT_EQ(run(request({"-sn", path, "-sne", "-sib", "a", "-sie"})), 0);
    EXPECT_EQ(run({"yquickrun", listener.hostWord(), listener.portWord(), "-u", kUser, "-ue", "-p", password + "x",
                   "-pe", "-sn", path, "-sne"}),
              1);
    replies();
    const std::string log = ytest::readFile(instance + "/Log/ycommand.log");
    EXPECT_NE(log.find("Created Process with process id:["), std::string::npos);
    EXPECT_NE(log.find("The requestor [" + std::string(kUser) + "] is not accepted"), std::string::npos);
    EXPECT_EQ(log.find(password), std::string::npos);
}

}  // namespace quick_run_test
