// Client services across processes: a client registered by one tool process
// is partly ready in the next until a third confirms it; and the quick-run
// executable runs a script for a requestor listening on the loopback
// interface.

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "support/ReplyListener.h"

namespace {

using ytest::ProcessRun;
using ytest::runTool;

class ClientServicesSessionTest : public ytest::HubserveTest {};

TEST_F(ClientServicesSessionTest, ARegisteredClientIsReadyOnceItsRegistrationIsConfirmed) {
    ProcessRun registered = runTool("yoperation", {"register", "-hn", "web09.example.com", "-ocn", "web09"});
    EXPECT_EQ(registered.status, 0) << registered.err;
    EXPECT_EQ(registered.out, "Client registered successfully.\n");
    ProcessRun waiting = runTool("yoperation", {"checkready", "-c", "web09"});
    EXPECT_EQ(waiting.status, 3) << waiting.err;
    EXPECT_EQ(waiting.out, "Summary:Client web09 is partly ready: its registration is not confirmed.");
    ProcessRun docked = runTool("yoperation", {"dock", "-c", "web09", "-roaming", "yes"});
    EXPECT_EQ(docked.status, 0) << docked.err;
    EXPECT_EQ(docked.out, "Confirmed client registration successfully.\n");
    ProcessRun ready = runTool("yoperation", {"checkready", "-c", "WEB09", "-dt"});
    EXPECT_EQ(ready.status, 0) << ready.err;
    EXPECT_EQ(ready.out, "Detailed Report:Client web09\n  Release: 13\n  Registration: confirmed\n  Datapods: none\n");
}

TEST_F(ClientServicesSessionTest, TheQuickRunExecutableRunsAScriptForTheRequestor) {
    ytest::ReplyListener listener;
    ASSERT_NE(listener.port(), 0);
    const std::string ran = root + "/ran.out";
    const std::string script = instance + "/record.sh";
    ytest::writeFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" + ran + "'\n");
    ASSERT_EQ(chmod(script.c_str(), 0700), 0);
    ProcessRun run = runTool("yquickrun", {listener.hostWord(), listener.portWord(), "-u", kUser, "-ue", "-p", password,
                                           "-pe", "-sn", "record.sh", "-sne", "-sib", "one", "two words", "-sie"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");
    EXPECT_EQ(ytest::readFile(ran), "[one]\n[two words]\n");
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
}

}  // namespace
