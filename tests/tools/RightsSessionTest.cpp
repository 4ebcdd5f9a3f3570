// Who may do what, as the tools show it, each run its own process: a user
// without the administrator right (made as `ysdkadmin adduser` makes one)
// lists, starts jobs, steers the kinds of job they may start and changes
// their own password, and is refused
// every change of the Hubcell and every secret, with nothing changed; the
// administrator then does what the user could not. The secrets around it: the
// hardware encryption keys in hex on a terminal, and the Hubserve's sealing
// key, refused when others may read it and never made anew over the
// passwords sealed under the one that was lost.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ysdk/Admin.h"

namespace rights_session_test {

using ytest::ProcessRun;
using ytest::runTool;

const std::string kRefused =
    "Error 0x400000c8: Only an administrator of the Hubserve can do this. Without the administrator right a user "
    "lists and shows, starts and steers backups, restores and finds, and changes their own password.\n";

class RightsSessionTest : public ytest::HubserveTest {
protected:
    void SetUp() override {
        HubserveTest::SetUp();
        changeHubcell(ytest::readFile(ytest::fixturePath("media.sql")));
        // The key of job 12's chunk on MD0001: "k1", NUL, line end, "z".
        changeHubcell("UPDATE media_chunks SET key = X'6B31000A7A' WHERE media_id = 40 AND job_id = 12;");
        addUser("bob", "bob-secret");
    }

    void signInAs(const std::string& user) {
        const ysdk::admin::Status status = ysdk::admin::signIn(kHost, user);
        ASSERT_TRUE(status.ok()) << status.message;
    }
};

TEST_F(RightsSessionTest, AUserWithoutTheRightListsRunsJobsAndChangesOnlyTheirOwnPassword) {
    ysdk::jobs::NewJob running;
    running.target = {1, "linux01", 29, "Y_LINUX_FS", 1, "DefaultInstanceName", 1, "defaultBackupSet", 3, "etc"};
    const std::string job = std::to_string(startJob(running));
    struct Case {
        const char* what;
        std::string tool;
        std::vector<std::string> args;
        std::string input;
        std::string state;  // what the command changes in the store; empty for a listing
        std::string shown;  // what the command prints when it is allowed
        bool everyone;      // a user without the right may do it
    } cases[] = {
        {"a listing", "ylist", {"client"}, "", "", "linux01", true},
        {"the jobs on a medium", "ylist", {"mediacontents", "-b", "MD0001"}, "", "", "Data_12", true},
        {"a backup", "yoperation",
         {"backup", "-c", "linux01", "-a", "Y_LINUX_FS", "-b", "defaultBackupSet", "-s", "home", "-t", "Y_FULL"}, "",
         "SELECT COUNT(*) FROM jobs", "", true},
        {"job control", "yoperation", {"jobcontrol", "-o", "suspend", "-j", job}, "",
         "SELECT state FROM jobs WHERE id = " + job, "", true},
        {"their own password", "ymodify", {"orvantapassword", "-u", "bob", "-p", "Bob#New1"}, "",
         "SELECT password_hash FROM users WHERE name = 'bob'", "", true},
        {"the keys on a medium", "ylist", {"mediacontents", "-b", "MD0001", "-o", "getJobsAndEncKeys"}, "", "",
         "HwEncKey", false},
        {"another user's password", "ymodify", {"orvantapassword", "-u", kUser, "-p", "Taken#1"}, "",
         "SELECT password_hash FROM users WHERE name = 'tester'", "", false},
        {"deleting a client", "ydelete", {"client", "-c", "mixed12"}, "yes\nyes\n",
         "SELECT COUNT(*) FROM clients WHERE name = 'mixed12'", "", false},
        {"erasing a medium", "ymedia", {"deletecontents", "-b", "BC0001", "-srp", "Default Scratch"},
         "erase and reuse media\n",
         "SELECT COALESCE(scratch_pool_id, 0) || ' ' || (SELECT COUNT(*) FROM media_jobs WHERE media_id = 1) "
         "FROM media WHERE barcode = 'BC0001'",
         "", false},
        {"marking a medium bad", "ymedia", {"markbad", "-b", "BC0002"}, "",
         "SELECT status FROM media WHERE barcode = 'BC0002'", "", false},
        {"creating a storage policy", "ycreate", {"sp", "-sp", "SP_Scratch", "-m", "ma02", "-l", "Disk Library"}, "",
         "SELECT COUNT(*) FROM storage_policies WHERE name = 'SP_Scratch'", "", false},
        {"deleting a storage policy", "ydelete", {"sp", "-sp", "SP_Empty", "-skc"}, "",
         "SELECT COUNT(*) FROM storage_policies WHERE name = 'SP_Empty'", "", false},
        {"client encryption", "yoperation", {"setencryptionprops", "-c", "linux01", "-encryptdata", "n"}, "",
         "SELECT COALESCE((SELECT encrypt_data FROM client_encryption WHERE client_id = 1), 'none')", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = c.state.empty() ? "" : hubcellText(c.state);
        signInAs("bob");
        const ProcessRun asBob = runTool(c.tool, c.args, c.input);
        if (c.everyone) {
            EXPECT_EQ(asBob.status, 0) << asBob.err;
            if (!c.state.empty()) {
                EXPECT_NE(hubcellText(c.state), before);
            }
            EXPECT_NE(asBob.out.find(c.shown), std::string::npos) << asBob.out;
            continue;
        }
        EXPECT_EQ(asBob.status, 2) << asBob.out << asBob.err;
        const size_t refusal = asBob.err.find(kRefused);
        EXPECT_NE(refusal, std::string::npos) << asBob.err;
        EXPECT_EQ(asBob.err.size(), refusal + kRefused.size()) << "the refusal is the last line";
        if (!c.state.empty()) {
            EXPECT_EQ(hubcellText(c.state), before) << "nothing changed";
        }
        EXPECT_EQ(asBob.out.find("HwEncKey"), std::string::npos) << "no key shown";

        signInAs(kUser);
        const ProcessRun asAdministrator = runTool(c.tool, c.args, c.input);
        EXPECT_EQ(asAdministrator.status, 0) << asAdministrator.err;
        if (!c.state.empty()) {
            EXPECT_NE(hubcellText(c.state), before) << "what the administrator may do";
        }
        EXPECT_NE(asAdministrator.out.find(c.shown), std::string::npos) << asAdministrator.out;
    }
}

// Job control by the kind of job across processes (each kind and operation is
// a row of the in-process table in tests/commands/jobs/JobControlTest.cpp): a
// user without the right is refused a job they may not steer, named by its
// id; with -all their request moves only the jobs they may steer, exits 0 and
// names each job it left on standard error.
TEST_F(RightsSessionTest, JobControlSteersOnlyTheKindsOfJobTheUserMayStart) {
    const auto newJob = [&](const char* operation, int category) {
        ysdk::jobs::NewJob job;
        job.category = category;
        job.operation = operation;
        job.state = "Running";
        return std::to_string(startJob(job));
    };
    const auto stateOf = [&](const std::string& job) { return hubcellText("SELECT state FROM jobs WHERE id = " + job); };
    signInAs("bob");
    const std::string backup = newJob("Backup", 2), auxCopy = newJob("Aux Copy", 1);
    const ProcessRun named = runTool("yoperation", {"jobcontrol", "-o", "suspend", "-j", auxCopy});
    EXPECT_EQ(named.status, 2);
    EXPECT_EQ(named.err, "jobcontrol: " + kRefused);
    EXPECT_EQ(stateOf(auxCopy), "Running");

    const ProcessRun all = runTool("yoperation", {"jobcontrol", "-o", "suspend", "-all"});
    EXPECT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(all.out, "");
    EXPECT_EQ(all.err, "jobcontrol: Warning: Job " + auxCopy +
                           " (Aux Copy) was left as it was: only an administrator can steer a job of this kind\n");
    EXPECT_EQ(stateOf(backup), "Suspended");
    EXPECT_EQ(stateOf(auxCopy), "Running");

    signInAs(kUser);
    const ProcessRun administrator = runTool("yoperation", {"jobcontrol", "-o", "suspend", "-all"});
    EXPECT_EQ(administrator.status, 0) << administrator.err;
    EXPECT_EQ(administrator.err, "");
    EXPECT_EQ(stateOf(auxCopy), "Suspended");
}

// A user's own password change and an administrator's reset of it, run at
// once a few times over with the cost of hashing users get: the
// administrator's password is the one in force after every round, whichever
// process came first; bob's command either changed it before the reset or
// says that his session has ended. The same for bob's change and the end of
// his sessions (ysdkadmin revoke): his command reports success only when his
// password changed, and a refusal leaves it as it was. Each order of the two
// is held, without a race, in RightsTest (a call held before its write).
TEST_F(RightsSessionTest, AnAdministratorsResetHoldsAgainstAChangeInFlight) {
    const std::string notSignedIn =
        "Error 0x40000001: Not signed in to the Hubserve, or the session has ended. Sign in with ylogin.\n";
    changeHubcell("DELETE FROM settings WHERE key = 'password_cost';");
    const std::string token = root + "/bob.token";
    const auto signsIn = [&](const std::string& secret) {
        std::unique_ptr<ysdk::Store> store;
        ysdk::UserRecord record;
        return ysdk::Store::open(kHost, &store) == 0 && ysdk::checkPassword(*store, "bob", secret, &record) == 0;
    };
    const auto endsRefused = [&](const ProcessRun& run) {
        return run.status == 2 && run.err.size() >= notSignedIn.size() &&
               run.err.compare(run.err.size() - notSignedIn.size(), notSignedIn.size(), notSignedIn) == 0;
    };
    std::string current = "bob-secret";
    constexpr int kRounds = 4;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("reset, round " + std::to_string(round));
        const ProcessRun in = runTool("ylogin", {"-u", "bob", "-clp", current, "-f", token});
        ASSERT_EQ(in.status, 0) << in.err;
        const std::string own = "Bob-own" + std::to_string(round), reset = "Admin-set" + std::to_string(round);
        const std::vector<ProcessRun> runs = ytest::runToolsAtOnce({
            {"ymodify", {"orvantapassword", "-u", "bob", "-p", own, "-tf", token}},
            {"ymodify", {"orvantapassword", "-u", "bob", "-p", reset}},
        });
        EXPECT_TRUE(runs[0].status == 0 || endsRefused(runs[0])) << runs[0].status << runs[0].err;
        EXPECT_EQ(runs[1].status, 0) << runs[1].err;
        const bool held = signsIn(reset);
        EXPECT_TRUE(held) << "the administrator's password holds";
        EXPECT_FALSE(signsIn(own));
        current = held ? reset : own;
    }
    constexpr int kRevokeRounds = 2;
    for (int round = 0; round < kRevokeRounds; ++round) {
        SCOPED_TRACE("revoke, round " + std::to_string(round));
        const ProcessRun in = runTool("ylogin", {"-u", "bob", "-clp", current, "-f", token});
        ASSERT_EQ(in.status, 0) << in.err;
        const std::string own = "Bob-later" + std::to_string(round);
        const std::vector<ProcessRun> runs = ytest::runToolsAtOnce({
            {"ymodify", {"orvantapassword", "-u", "bob", "-p", own, "-tf", token}},
            {"ysdkadmin", {"revoke", kHost, "bob"}},
        });
        EXPECT_EQ(runs[1].status, 0) << runs[1].err;
        if (runs[0].status == 0) {
            EXPECT_TRUE(signsIn(own));
            current = own;
        } else {
            EXPECT_TRUE(endsRefused(runs[0])) << runs[0].status << runs[0].err;
            EXPECT_TRUE(signsIn(current)) << "the refused change left the password as it was";
        }
        EXPECT_NE(runTool("ylist", {"usergroup", "-tf", token}).status, 0) << "bob's session has ended";
    }
}

TEST_F(RightsSessionTest, KeysReachATerminalInHexAndAPipeAsTheyAre) {
    const std::vector<std::string> keys = {"mediacontents", "-b", "MD0001", "-o", "getJobsAndEncKeys"};
    const ProcessRun terminal = ytest::runToolOnTerminal("ylist", keys);
    EXPECT_EQ(terminal.status, 0) << terminal.err;
    EXPECT_NE(terminal.out.find("\n1, 1, 6b31000a7a\n\n"), std::string::npos) << terminal.out;
    EXPECT_EQ(terminal.out.find(std::string("k1\0", 3)), std::string::npos) << "no raw key on the terminal";
    EXPECT_NE(terminal.out.find("Data_12"), std::string::npos) << "the tables as ever";

    const ProcessRun piped = runTool("ylist", keys);
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_NE(piped.out.find(std::string("\n1, 1, k1\0\nz\n\n", 13)), std::string::npos) << piped.out;
    EXPECT_EQ(piped.out.find("6b31000a7a"), std::string::npos);
}

// The Oracle connect password of linux01, typed in a tool process: sealed
// under the Hubserve's key, made on first use; a key others may read is
// refused, and a lost key is told, never replaced.
TEST_F(RightsSessionTest, TheSealingKeyIsTheOwnersAloneAndALostKeyIsTold) {
    const std::vector<std::string> oracle = {"password", "-c", "linux01", "-a", "Y_ORACLE", "-i", "ORCL"};
    const std::string answers = "scott\nTiger#7\nTiger#7\nORCLSVC\nn\nn\n";
    const std::string key = root + "/hubserve/" + kHost + ".key";
    const ProcessRun first = runTool("ymodify", oracle, answers);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(ytest::fileMode(key), 0600);

    ASSERT_EQ(chmod(key.c_str(), 0644), 0);
    const ProcessRun readable = runTool("ymodify", oracle, answers);
    EXPECT_EQ(readable.status, 2);
    EXPECT_NE(readable.err.find("password: Error 0x400000cb: The password key file " + key +
                                " (mode 0644) may be read or written by others than its owner: it is not used."),
              std::string::npos)
        << readable.err;
    EXPECT_EQ(ytest::fileMode(key), 0644) << "left as it was, for its owner to judge";

    ASSERT_EQ(unlink(key.c_str()), 0);
    const ProcessRun lost = runTool("ymodify", oracle, answers);
    EXPECT_EQ(lost.status, 2);
    EXPECT_NE(lost.err.find("password: Error 0x400000cb: The sealing key " + key +
                            " is missing, and the Hubserve keeps passwords sealed under it: the key is lost."),
              std::string::npos)
        << lost.err;
    EXPECT_EQ(ytest::fileMode(key), -1) << "no new key over the sealed passwords";

    // Once no password is kept sealed any more, a key is made anew.
    changeHubcell("DELETE FROM agent_passwords;");
    const ProcessRun fresh = runTool("ymodify", oracle, answers);
    EXPECT_EQ(fresh.status, 0) << fresh.err;
    EXPECT_EQ(ytest::fileMode(key), 0600);
}

}  // namespace rights_session_test
