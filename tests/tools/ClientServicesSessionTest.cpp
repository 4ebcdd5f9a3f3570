// Client services across processes: a client registered by one tool process
// is partly ready in the next until a third confirms it, unless it was
// deconfigured; an update running from one process refuses the next; logs
// collected never go through a link; and the quick-run executable runs a
// script for an administrator listening on the loopback interface, its
// password never shown in the process table.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "support/ReplyListener.h"

namespace client_services_session_test {

using ytest::ProcessRun;
using ytest::runTool;

class ClientServicesSessionTest : public ytest::HubserveTest {};

TEST_F(ClientServicesSessionTest, ARegisteredClientIsReadyOnceItsRegistrationIsConfirmed) {
    ProcessRun registered = runTool("yoperation", {"register", "-hn", "web09.example.com", "-ocn", "web09"});
    EXPECT_EQ(registered.status, 0) << registered.err;
    EXPECT_EQ(registered.out, "Client registered successfully.\n");
    ProcessRun waiting = runTool("yoperation", {"checkready", "-c", "web09"});
    EXPECT_EQ(waiting.status, 3) << waiting.err;
    EXPECT_EQ(waiting.out, "Summary:Client web09 is partly ready: its registration is not confirmed.\n");
    ProcessRun docked = runTool("yoperation", {"dock", "-c", "web09", "-roaming", "yes"});
    EXPECT_EQ(docked.status, 0) << docked.err;
    EXPECT_EQ(docked.out, "Confirmed client registration successfully.\n");
    ProcessRun ready = runTool("yoperation", {"checkready", "-c", "WEB09", "-dt"});
    EXPECT_EQ(ready.status, 0) << ready.err;
    EXPECT_EQ(ready.out, "Detailed Report:Client web09\n  Release: 13\n  Registration: confirmed\n  Datapods: none\n");
    ProcessRun both = runTool("yoperation", {"checkready", "-c", "web09", "-sm", "-dt"});
    EXPECT_EQ(both.status, 0) << both.err;
    EXPECT_EQ(both.out,
              "Summary:Client web09 is ready.\nDetailed Report:Client web09\n  Release: 13\n  Registration: confirmed\n"
              "  Datapods: none\n")
        << "the summary ends its line";
}

TEST_F(ClientServicesSessionTest, ADeconfiguredClientIsNotDocked) {
    ProcessRun registered = runTool("yoperation", {"register", "-hn", "web10.example.com", "-ocn", "web10"});
    ASSERT_EQ(registered.status, 0) << registered.err;
    changeHubcell("UPDATE clients SET inactive = 1 WHERE name = 'web10';");
    ProcessRun docked = runTool("yoperation", {"dock", "-c", "web10"});
    EXPECT_EQ(docked.status, 2);
    EXPECT_EQ(docked.out, "");
    EXPECT_EQ(docked.err, "dock: " + ytest::kClientDeconfigured + "\n");
    ProcessRun ready = runTool("yoperation", {"checkready", "-c", "web10"});
    EXPECT_NE(ready.status, 0);
}

TEST_F(ClientServicesSessionTest, ASecondUpdateWhileTheFirstRunsIsRefusedNamingIt) {
    ProcessRun first = runTool("yoperation", {"automaticupdate", "-c", "linux01"});
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string job = first.out.substr(0, first.out.find(' '));
    ProcessRun second = runTool("yoperation", {"automaticupdate", "-c", "linux01", "-upgrade"});
    EXPECT_EQ(second.status, 2);
    EXPECT_EQ(second.out, "");
    EXPECT_EQ(second.err, "automaticupdate: Error 0x4000008a: The Automatic Update job " + job +
                              " of linux01 is running already: wait for it to end, or kill it.\n");
}

TEST_F(ClientServicesSessionTest, CollectedLogsNeverGoThroughALink) {
    ysdk::jobs::NewJob started;
    started.target.clientName = "linux01";
    const std::string job = std::to_string(startJob(started));
    const std::string folder = root + "/logs";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string target = root + "/target";
    ytest::writeFile(target, "keep");
    const std::string file = folder + "/Job" + job + "_logs.txt";
    ASSERT_EQ(symlink(target.c_str(), file.c_str()), 0);
    ProcessRun linked = runTool("yoperation", {"sendlogs", "-j", job, "-dpath", folder});
    EXPECT_EQ(linked.status, 2);
    EXPECT_EQ(linked.err, "sendlogs: Error 0x400000d6: The logs of the job cannot be written at the destination path (" +
                              file + ": Too many levels of symbolic links).\n");
    EXPECT_EQ(ytest::readFile(target), "keep");
    ASSERT_EQ(unlink(file.c_str()), 0);
    ProcessRun saved = runTool("yoperation", {"sendlogs", "-j", job, "-dpath", folder});
    EXPECT_EQ(saved.status, 0) << saved.err;
    EXPECT_EQ(ytest::readFile(file).rfind("Job " + job + "\n", 0), 0u);
}

TEST_F(ClientServicesSessionTest, TheQuickRunExecutableRunsAScriptForTheRequestor) {
    ytest::ReplyListener listener;
    ASSERT_NE(listener.port(), 0);
    const std::string ran = root + "/ran.out";
    const std::string seen = root + "/cmdline";
    const std::string script = instance + "/record.sh";
    // The script also records what the process table shows of the quick-run process.
    ytest::writeFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" + ran +
                                 "'\ntr '\\000' ' ' < /proc/$PPID/cmdline > '" + seen + "'\n");
    ASSERT_EQ(chmod(script.c_str(), 0700), 0);
    ProcessRun run = runTool("yquickrun", {listener.hostWord(), listener.portWord(), "-u", kUser, "-ue", "-p", password,
                                           "-pe", "-sn", "record.sh", "-sne", "-sib", "one", "two words", "-sie"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");
    EXPECT_EQ(ytest::readFile(ran), "[one]\n[two words]\n");
    // The password words were overwritten as soon as they were read.
    const std::string cmdline = ytest::readFile(seen);
    EXPECT_EQ(cmdline.find(password), std::string::npos) << cmdline;
    EXPECT_NE(cmdline.find(" -p " + std::string(password.size(), 'x') + " -pe "), std::string::npos) << cmdline;
    EXPECT_NE(cmdline.find(" -u " + std::string(kUser) + " -ue "), std::string::npos) << cmdline;
    std::optional<ytest::HeardReply> started = listener.next();
    ASSERT_TRUE(started);
    EXPECT_GT(started->number(xmlmsg::quickrun::kProcessId), 0);
    EXPECT_FALSE(started->has(xmlmsg::quickrun::kErrorCode));
    EXPECT_FALSE(listener.next());

    // A requestor whose password does not sign in gets the refusal, and nothing runs.
    std::remove(ran.c_str());
    ProcessRun refused = runTool("yquickrun", {listener.hostWord(), listener.portWord(), "-u", kUser, "-ue", "-p",
                                               "wrong", "-pe", "-sn", "record.sh", "-sne"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(ytest::fileMode(ran), -1);
    std::optional<ytest::HeardReply> refusal = listener.next();
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->number(xmlmsg::quickrun::kErrorCode), 1);

    // A user who signs in but is no administrator runs nothing either.
    addUser("operator", "op-secret");
    ProcessRun plain = runTool("yquickrun", {listener.hostWord(), listener.portWord(), "-u", "operator", "-ue", "-p",
                                             "op-secret", "-pe", "-sn", "record.sh", "-sne"});
    EXPECT_EQ(plain.status, 1);
    EXPECT_EQ(ytest::fileMode(ran), -1);
    std::optional<ytest::HeardReply> notAdministrator = listener.next();
    ASSERT_TRUE(notAdministrator);
    EXPECT_EQ(notAdministrator->text(xmlmsg::quickrun::kErrorText),
              "The requestor is not accepted: Only a user with the administrator right may run programs on this "
              "machine.");
}

}  // namespace client_services_session_test
