// yoperation tapetrail, ylist trp and ydelete trp: running and cloning a
// policy by name, the names listed, and which policy a deletion picks.

#include <string>
#include <vector>

#include "commands/tracking/TrackingFixture.h"

namespace tapetrail_run_test {

using ytest::Error;
using ytest::Text;

const std::string kRunUsage =
    "Usage: tapetrail [-hs hubserver] -trp tapetrailpolicy [-newname newname] [-cmd policycmd] [-tf tokenfile] "
    "[-tk token] [-h]\n";
const std::string kDeleteUsage = "Usage: trp [-hs hubserver] -trp TapetrailPolicy [-tf tokenfile] [-tk token] [-h]\n";
const std::string kRan = "Tapetrail policy command was run successfully.\n";
const std::string kDeleted = "Deleted TapetrailPolicy successfully.\n";
const std::string kConflict =
    "Error 0x303: Options -t and -tf cannot be used together. Either give the token or the token file\n";

class TapetrailRunTest : public ytest::TrackingTest {};

TEST_F(TapetrailRunTest, RunRefusals) {
    const std::string usage = kRunUsage + ytest::kUsageHint;
    const ytest::RunCase cases[] = {
        {"help", " -h", 0,
         {Text(ytest::SessionHelpPage("Runs a Tapetrail policy", kRunUsage,
                                      {{"trp", "Tapetrail policy name"},
                                       {"newname", "New TR Policy name"},
                                       {"cmd", "Policy Command"}}) +
               "\n-cmd clone (in any case) clones the policy, under the name -newname gives; any other word, or none, "
               "runs\nthe policy.\n")}},
        {"a missing name wins over the token conflict", " -tf /tmp/token -tk abc", 1,
         {Error("tapetrail: Error 0x302: Tapetrail Policy name not specified\n"), Text(usage)}},
        {"the token conflict", " -trp Weekly -tf /tmp/token -tk abc", 2, {Error("tapetrail: " + kConflict)}},
        {"a name that does not fit", " -trp " + std::string(1024, 'n'), 1,
         {Error("tapetrail: Error 0x305: Tapetrail Policy name cannot be more than 1023 characters\n")}},
        {"a new name of 129 characters", " -trp Weekly -cmd clone -newname " + std::string(129, 'n'), 1,
         {Error("tapetrail: Error 0x305: TapetrailPolicy name cannot be more than 128 characters\n")}},
        {"no such policy", " -trp Monthly", 2,
         {Error("tapetrail: Error 0x303: Invalid TapetrailPolicy name Monthly\n")}},
        {"a name that extends a policy's", " -trp \"Nightly Vault 2\"", 2,
         {Error("tapetrail: Error 0x303: Invalid TapetrailPolicy name Nightly Vault 2\n")}},
        {"a new name that is the policy's own in another case", " -trp Weekly -newname weekly -cmd clone", 2,
         {Error("tapetrail: Error 0x303: New TapetrailPolicy name is in use: weekly\n")}},
        {"a clone under the policy's own name, refused by the Hubserve", " -trp Weekly -cmd clone", 2,
         {Error("tapetrail: Error 0x400000b0: A Tapetrail policy of that name already exists.\n")}},
        {"an unsupported option", " -trp Weekly -o run", 1,
         {Error("tapetrail: Error 0x301: Unsupported option -o\n"), Text(usage)}},
    };
    expectRuns(yclTapetrail, cases, [&](const ytest::RunCase& c) { expectNoCallOnUsageError(c); });
    EXPECT_EQ(listed(yclListTRPs), (std::vector<std::string>{"Nightly Vault", "Weekly", "WEEKLY"}));
}

TEST_F(TapetrailRunTest, RunsOrClonesAsTheCommandWordSays) {
    struct Case {
        const char* what;
        std::string args;
        std::string id;
        std::string name;  // sent
        std::string operation;
    } cases[] = {
        {"no -cmd runs", " -trp \"nightly vault\"", "1", "nightly vault", "0x62"},
        {"-cmd run runs", " -trp Weekly -cmd run", "2", "Weekly", "0x62"},
        {"-cmd stop runs", " -trp Weekly -cmd stop", "2", "Weekly", "0x62"},
        {"-cmd CLONE clones under the new name; the twin spelled so", " -trp WEEKLY -cmd CLONE -newname \"Weekly Copy\"",
         "3", "Weekly Copy", "0x73"},
        {"a run sends a new name found free; of twins none spelled so, the later", " -trp weekly -newname Spare", "3",
         "Spare", "0x62"},
    };
    for (const Case& c : cases) {
        clearJournal();
        runOnce(yclTapetrail, {c.what, c.args, 0, {Text(kRan)}});
        EXPECT_EQ(lastSent("YSDKTapetrail", "policy.id"), c.id) << c.what;
        EXPECT_EQ(lastSent("YSDKTapetrail", "policy.name"), c.name) << c.what;
        EXPECT_EQ(lastSent("YSDKTapetrail", "operation"), c.operation) << c.what;
        EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKGetTapetrailPolicies", "YSDKTapetrail",
                                                     "YSDKDeInitialize"}))
            << c.what;
    }
    EXPECT_EQ(listed(yclListTRPs), (std::vector<std::string>{"Nightly Vault", "Weekly", "WEEKLY", "Weekly Copy"}));
    // The run of Nightly Vault made an action of BC0001, SP_Daily's medium in Tape Library 1.
    EXPECT_EQ(ytest::runCommand(yclListTRActions, "").out,
              ytest::Table({"ACTIONID", "POLICYNAME"}, {{"1", "Nightly Vault"}}));
}

TEST_F(TapetrailRunTest, ListsThePolicyNamesInTheHubservesOrder) {
    const ytest::RunCase cases[] = {
        {"the names, one a line", "", 0, {Text("Nightly Vault    \nWeekly           \nWEEKLY           \n")}},
        {"help", " -h", 0,
         {Text(ytest::SessionHelpPage("Lists down all tapetrail policies configured in the hubcell",
                                      "Usage: trp [-hs hubserver] [-tf tokenfile] [-tk token] [-h]\n", {}))}},
        {"an option of another command", " -trp Weekly", 1,
         {Error("trp: Error 0x301: Unsupported option -trp\n"),
          Text("Usage: trp [-hs hubserver] [-tf tokenfile] [-tk token] [-h]\n" + ytest::kUsageHint)}},
    };
    expectRuns(yclListTRPs, cases);
    expectFailuresPrintNothing(yclListTRPs, "trp", "",
                               {"YSDKInitialize", "YSDKGetTapetrailPolicies", "YSDKDeInitialize"});
    changeHubcell("DELETE FROM tapetrail_policies;");
    expectRun(yclListTRPs, "", 0, {}, "no policy prints nothing");
}

TEST_F(TapetrailRunTest, DeletionRefusals) {
    const std::string usage = kDeleteUsage + ytest::kUsageHint;
    const ytest::RunCase cases[] = {
        {"help", " -h", 0,
         {Text(ytest::SessionHelpPage("Deletes a Tapetrail Policy", kDeleteUsage,
                                      {{"trp", "Name of the Tapetrail Policy to be deleted"}}))}},
        {"the token conflict wins over a missing name", " -tf /tmp/token -tk abc", 2, {Error("trp: " + kConflict)}},
        {"no name", "", 1, {Error("trp: Error 0x302: TapetrailPolicy name not specified\n"), Text(usage)}},
        {"a name that does not fit", " -trp " + std::string(1024, 'n'), 1,
         {Error("trp: Error 0x305: TapetrailPolicy name cannot be more than 1023 characters\n")}},
        {"no such policy", " -trp Week", 2, {Error("trp: Error 0x303: Invalid TapetrailPolicy name Week\n")}},
    };
    expectRuns(yclDeleteTapetrailPolicy, cases, [&](const ytest::RunCase& c) {
        expectNoCallOnUsageError(c);
        EXPECT_TRUE(journal("YSDKDeleteTapetrailPolicy").empty()) << c.what;
    });
}

// A policy of exactly the typed name is deleted; otherwise the one of the
// name in another case. The request carries the name as typed.
TEST_F(TapetrailRunTest, DeletesThePolicyTheNamePicks) {
    struct Case {
        const char* what;
        std::string args;
        std::string id;
        std::string name;
        std::vector<std::string> left;
        std::string named;  // the line naming the policy deleted among its twins
    } cases[] = {
        {"the exact name of the earlier of two", " -trp Weekly", "2", "Weekly", {"Nightly Vault", "WEEKLY"},
         "The TapetrailPolicy deleted is Weekly (id 2); its twin WEEKLY (id 3) stays.\n"},
        {"a name in another case", " -trp \"NIGHTLY VAULT\"", "1", "NIGHTLY VAULT", {"WEEKLY"}, ""},
        {"the last one", " -trp weekly", "3", "weekly", {}, ""},
    };
    for (const Case& c : cases) {
        clearJournal();
        runOnce(yclDeleteTapetrailPolicy, {c.what, c.args, 0, {Text(kDeleted + c.named)}});
        EXPECT_EQ(lastSent("YSDKDeleteTapetrailPolicy", "policy.id"), c.id) << c.what;
        EXPECT_EQ(lastSent("YSDKDeleteTapetrailPolicy", "policy.name"), c.name) << c.what;
        EXPECT_EQ(listed(yclListTRPs), c.left) << c.what;
    }
}

// A policy whose action may still put its media back (pending, picked or
// reached) is kept with the action; once the action has ended, a deletion
// takes the policy and its actions.
TEST_F(TapetrailRunTest, ADeletedPolicyTakesItsEndedActions) {
    ASSERT_EQ(ytest::runCommand(yclTapetrail, " -trp \"Nightly Vault\"").code, 0);
    const std::string actions = ytest::runCommand(yclListTRActions, "").out;
    ASSERT_EQ(actions, ytest::Table({"ACTIONID", "POLICYNAME"}, {{"1", "Nightly Vault"}}));
    const std::string open =
        "trp: Error 0x40000089: The Tapetrail policy Nightly Vault has the open action 1 (Picked): reach or abort it "
        "first (yoperation traction -tra 1 -cmd reach, or -cmd abort).\n";
    for (const char* command : {"pick", "suspend"}) {
        ASSERT_EQ(ytest::runCommand(yclTRAction, std::string(" -tra 1 -cmd ") + command).code, 0) << command;
        runOnce(yclDeleteTapetrailPolicy, {command, " -trp \"Nightly Vault\"", 2, {Error(open)}});
        EXPECT_EQ(ytest::runCommand(yclListTRActions, "").out, actions) << command;
    }
    ASSERT_EQ(ytest::runCommand(yclTRAction, " -tra 1 -cmd resume").code, 0);
    ASSERT_EQ(ytest::runCommand(yclTRAction, " -tra 1 -cmd reach").code, 0);
    runOnce(yclDeleteTapetrailPolicy,
            {"reached", " -trp \"Nightly Vault\"", 2,
             {Error("trp: Error 0x40000089: The Tapetrail policy Nightly Vault has the action 1, whose media reached "
                    "its destination: return them (yoperation traction -tra 1 -cmd return), or delete the action to "
                    "leave them there (-cmd delete), first.\n")}});
    EXPECT_EQ(ytest::runCommand(yclListTRActions, "").out, actions);
    ASSERT_EQ(ytest::runCommand(yclTRAction, " -tra 1 -cmd return").code, 0);
    runOnce(yclDeleteTapetrailPolicy, {"a policy whose action has ended", " -trp \"Nightly Vault\"", 0, {Text(kDeleted)}});
    EXPECT_EQ(ytest::runCommand(yclListTRActions, "").out, "");
    failCall("YSDKDeleteTapetrailPolicy", 0x202, 1);
    runOnce(yclDeleteTapetrailPolicy,
            {"a failing deletion", " -trp Weekly", 2, {Error("trp: Error 0x202: The Hubserve cannot be reached\n")}});
    EXPECT_EQ(listed(yclListTRPs), (std::vector<std::string>{"Weekly", "WEEKLY"}));
}

}  // namespace tapetrail_run_test
