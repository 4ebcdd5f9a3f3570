// ydelete sp: which policy a name picks, the refusals before anything is
// deleted, the archived-data confirmation and -skc, and the failures of the
// Hubserve. The policies are those of tests/fixtures/policydeletes.sql on top
// of the test Hubcell.

#include <string>
#include <vector>

#include "commands/policies/PolicyDeletesFixture.h"

namespace delete_sp_test {

using ytest::Error;
using ytest::kArchiverPrompt;
using ytest::kInvalidAnswer;
using ytest::kReadFailed;
using ytest::kReferenceCopyPrompt;
using ytest::Text;

const std::string kUsage =
    "Usage: sp [-hs hubserver] -sp storagepolicy [-tf tokenfile] [-tk token] [-skc skip confirmation] [-h]\n";
const std::string kDeleted = "Deleted storage policy successfully.\n";
const std::string kMissing = "sp: Error 0x302: Storage Policy name not specified\n";

std::string Incremental(const std::string& name) {
    return "sp: Error 0x10c: Cannot delete   " + name +
           ". This Storage Policy is an active Incremental Storage Policy for another Storage Policy\n";
}

class DeleteSPTest : public ytest::PolicyDeletesTest {
protected:
    bool isListed(const std::string& name) { return holds(policies(), name); }

    // A policy Scratch (id 50) with its primary copy, marked with archived-data bits.
    void addScratchPolicy(int bits) {
        changeHubcell("DELETE FROM storage_policies WHERE id = 50; DELETE FROM storage_policy_copies WHERE id = 50; "
                      "INSERT INTO storage_policies(id, name) VALUES (50, 'Scratch'); "
                      "INSERT INTO storage_policy_copies(id, policy_id, name, is_primary) "
                      "VALUES (50, 50, 'Primary', 1);");
        ASSERT_TRUE(ysdk::admin::markArchivedData(kHost, "sp", 50, bits).ok());
    }
};

const std::vector<std::string> kAllPolicies = {"SP_Daily", "SP_Weekly", "sp_daily",  "SP_Logs",
                                               "SP_Empty", "SP_Snap",   "SP_LoneSnap", "SP_Incr",
                                               "SP_Full",  "SP_Cycle",  "sp_cycle",  "SP_Copies"};

TEST_F(DeleteSPTest, RefusalsDeleteNothing) {
    const std::string helpPage = ytest::HelpPage("Deletes a Storage policy", kUsage,
                                                 {{"hs", "Hubserver host name"},
                                                  {"sp", "Name of the Storage policy to be deleted"},
                                                  {"tf", "Reads token from a file"},
                                                  {"tk", "Token string"},
                                                  {"skc", "skips confirmation"},
                                                  {"h", "Displays help"}}) +
                                 "\nThe command asks for a typed yes or no only when the Hubserve reports that "
                                 "deleting the policy would\nprune the data of archiver jobs or of reference copy "
                                 "jobs (once for each); otherwise it deletes without\na question. -skc deletes "
                                 "without asking the Hubserve and without the question.\n";
    const std::string usage = kUsage + ytest::kUsageHint;
    const ytest::RunCase cases[] = {
        {"no -sp", "", 1, {Error(kMissing), Text(usage)}},
        {"-sp without a value", " -sp -skc", 1, {Error(kMissing), Text(usage)}},
        {"the token conflict comes before the missing -sp", " -tf /tmp/token -tk abc", 2,
         {Error("sp: Error 0x303: Options -t and -tf cannot be used together. Either give the token or the token "
                "file\n")}},
        {"a name longer than its field", " -sp " + std::string(1024, 'p'), 1,
         {Error("sp: Error 0x305: Storage Policy name cannot be more than 1023 characters\n")}},
        {"the longest name that fits is looked up", " -sp " + std::string(1023, 'p'), 2,
         {Error("sp: Error 0x303: Invalid Storage Policy name " + std::string(1023, 'p') + "\n")}},
        {"no such policy", " -sp SP_Nothing", 2, {Error("sp: Error 0x303: Invalid Storage Policy name SP_Nothing\n")}},
        {"a name with a letter more", " -sp SP_Dailyx", 2,
         {Error("sp: Error 0x303: Invalid Storage Policy name SP_Dailyx\n")}},
        {"a name with a letter less", " -sp SP_Dail", 2,
         {Error("sp: Error 0x303: Invalid Storage Policy name SP_Dail\n")}},
        {"the incremental storage policy of another policy", " -sp SP_Incr", 2, {Error(Incremental("SP_Incr"))}},
        {"named in another case: the name as typed", " -sp sp_INCR", 2, {Error(Incremental("sp_INCR"))}},
        // With no exact name, either of two names that differ in case refuses.
        {"no exact name and two in another case", " -sp SP_CYCLE", 2,
         {Error("sp: Error 0x303: Storage Policy name SP_CYCLE is ambiguous: none has exactly this name and several "
                "differ from it only in case\n")}},
        {"the exact name of the incremental one", " -sp SP_Cycle", 2, {Error(Incremental("SP_Cycle"))}},
        {"-skc does not pass the refusal", " -sp SP_Incr -skc", 2, {Error(Incremental("SP_Incr"))}},
        {"an unsupported option", " -sp SP_Logs -force", 1,
         {Error("sp: Error 0x301: Unsupported option -force\n"), Text(usage)}},
        {"help", " -h", 0, {Text(helpPage)}},
    };
    expectRuns(yclDeleteSP, cases, [&](const ytest::RunCase& c) {
        expectNoCallOnUsageError(c);
        EXPECT_TRUE(journal("YSDKArchiveDataExistanceCheck").empty()) << c.what;
        EXPECT_TRUE(journal("YSDKDeleteStoragePolicy_XML").empty()) << c.what;
    });
    EXPECT_EQ(policies(), kAllPolicies);
}

// An exact name picks its policy; otherwise the last policy of the name in any
// case. The check and the request carry the name as typed.
TEST_F(DeleteSPTest, DeletesThePolicyTheNamePicks) {
    struct Case {
        const char* what;
        std::string args;
        std::string id;    // of the policy deleted
        std::string name;   // as sent
        std::string named;  // the line naming the policy deleted among its twins
    } cases[] = {
        {"an exact name among two that differ in case", " -sp SP_Daily", "1", "SP_Daily",
         "The storage policy deleted is SP_Daily (id 1); its twin sp_daily (id 3) stays.\n"},
        {"no exact name: the later of two", " -sp SP_DAILY", "3", "SP_DAILY", ""},
        {"the exact name that is not the incremental one", " -sp sp_cycle", "25", "sp_cycle",
         "The storage policy deleted is sp_cycle (id 25); its twin SP_Cycle (id 24) stays.\n"},
        {"a name in capitals of a policy in mixed case", " -sp SP_EMPTY", "5", "SP_EMPTY", ""},
    };
    // Nothing backs up to SP_Daily any more, so that it may go.
    changeHubcell("UPDATE subclients SET storage_policy = 'SP_Weekly' WHERE storage_policy = 'SP_Daily';"
                  "UPDATE instances SET commandline_sp = '' WHERE commandline_sp = 'SP_Daily';");
    for (const Case& c : cases) {
        clearJournal();
        ytest::CommandRun run = ytest::runCommand(yclDeleteSP, c.args);
        EXPECT_EQ(run.code, 0) << c.what;
        EXPECT_EQ(run.out, kDeleted + c.named) << c.what;
        EXPECT_EQ(run.err, "") << c.what;
        EXPECT_EQ(firstCall("YSDKArchiveDataExistanceCheck").field("entity0"),
                  "type=17 storagePolicy=" + c.id + ":" + c.name)
            << c.what;
        expectSent("YSDKDeleteStoragePolicy_XML", {"storagePolicy.id", "storagePolicy.name"}, {c.id, c.name}, c.what);
        EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKGetStoragePolicies",
                                                     "YSDKArchiveDataExistanceCheck", "YSDKDeleteStoragePolicy_XML",
                                                     "YSDKDeInitialize"}))
            << c.what;
    }
    EXPECT_EQ(policies(), (std::vector<std::string>{"SP_Weekly", "SP_Logs", "SP_Snap", "SP_LoneSnap", "SP_Incr",
                                                  "SP_Full", "SP_Cycle", "SP_Copies"}));
}

TEST_F(DeleteSPTest, AnIncrementalPolicyIsDeletedOnceThePolicyUsingItIsGone) {
    EXPECT_EQ(ytest::runCommand(yclDeleteSP, " -sp SP_Incr").code, 2);
    ytest::CommandRun full = ytest::runCommand(yclDeleteSP, " -sp SP_Full");
    EXPECT_EQ(full.code, 0) << full.err;
    ytest::CommandRun incremental = ytest::runCommand(yclDeleteSP, " -sp SP_Incr");
    EXPECT_EQ(incremental.code, 0) << incremental.err;
    EXPECT_EQ(incremental.out, kDeleted);
    EXPECT_FALSE(isListed("SP_Incr"));
    EXPECT_FALSE(isListed("SP_Full"));
    // A flag that no deleted policy's settings set stays.
    EXPECT_EQ(ytest::runCommand(yclDeleteSP, " -sp SP_Cycle").code, 2);
}

// What the Hubserve answers about the policy, what the operator types, and
// what the command prints, answers and does.
TEST_F(DeleteSPTest, ConfirmsArchivedDataDeletionAsTheOperatorAnswers) {
    struct Case {
        const char* what;
        int bits;           // archived-data bits of the policy
        std::string args;   // after -sp Scratch
        std::string input;  // what the operator types
        YAPI_OutputMode mode;
        int code;
        std::string prompts;  // what reaches standard error
        std::string printed;  // standard output (console) or the output string (API)
        bool checked;         // the Hubserve was asked about archived data
        bool deleted;
    } cases[] = {
        {"nothing archived: no question", 0, "", "", YAPI_CONSOLE, 0, "", kDeleted, true, true},
        {"archiver jobs: YES in capitals confirms", 1, "", "YES\n", YAPI_CONSOLE, 0, kArchiverPrompt, kDeleted, true,
         true},
        {"archiver jobs: no declines with 3", 1, "", "no\n", YAPI_CONSOLE, 3, kArchiverPrompt, "", true, false},
        {"both: yes, then the reference copy question", 3, "", "yes\nYes\n", YAPI_CONSOLE, 0,
         kArchiverPrompt + kReferenceCopyPrompt, kDeleted, true, true},
        {"both: no to the first asks nothing more", 3, "", "no\nyes\n", YAPI_CONSOLE, 3, kArchiverPrompt, "", true,
         false},
        {"both: yes, then no", 3, "", "yes\nNO\n", YAPI_CONSOLE, 3, kArchiverPrompt + kReferenceCopyPrompt, "", true,
         false},
        {"reference copy jobs only: only their question", 2, "", "yes\n", YAPI_CONSOLE, 0, kReferenceCopyPrompt,
         kDeleted, true, true},
        {"y is asked again", 1, "", "y\nno\n", YAPI_CONSOLE, 3, kArchiverPrompt + kArchiverPrompt, kInvalidAnswer, true,
         false},
        {"end of input fails and deletes nothing", 1, "", "", YAPI_CONSOLE, 2, kArchiverPrompt, kReadFailed, true,
         false},
        {"-skc: neither the check nor a question", 3, " -skc", "", YAPI_CONSOLE, 0, "", kDeleted, false, true},
        {"API mode: a declined deletion prints nothing", 1, "", "no\n", YAPI_API, 3, kArchiverPrompt, "", true,
         false},
        {"API mode: the texts go to the output string", 2, "", "yes please\nyes\n", YAPI_API, 0,
         kReferenceCopyPrompt + kReferenceCopyPrompt, kInvalidAnswer + kDeleted, true, true},
    };
    for (const Case& c : cases) {
        addScratchPolicy(c.bits);
        clearJournal();
        ytest::CommandRun run = ytest::runCommandWithInput(yclDeleteSP, " -sp Scratch" + c.args, c.input, c.mode);
        EXPECT_EQ(run.code, c.code) << c.what;
        EXPECT_EQ(run.err, c.prompts) << c.what;
        EXPECT_EQ(c.mode == YAPI_API ? run.output : run.out, c.printed) << c.what;
        EXPECT_EQ(c.mode == YAPI_API ? run.out : run.output, "") << c.what;
        EXPECT_EQ(journal("YSDKArchiveDataExistanceCheck").size(), c.checked ? 1u : 0u) << c.what;
        EXPECT_EQ(journal("YSDKDeleteStoragePolicy_XML").size(), c.deleted ? 1u : 0u) << c.what;
        EXPECT_EQ(isListed("Scratch"), !c.deleted) << c.what;
    }
}

TEST_F(DeleteSPTest, FailuresOfTheHubserveDeleteNothing) {
    struct Case {
        const char* call;
        YSDKResult code;
        std::string error;
    } cases[] = {
        {"YSDKGetStoragePolicies", 0x202, "sp: Error 0x202: The Hubserve cannot be reached\n"},
        {"YSDKArchiveDataExistanceCheck", 0x202, "sp: Error 0x202: The Hubserve cannot be reached\n"},
        {"YSDKDeleteStoragePolicy_XML", 0x202, "sp: Error 0x202: The Hubserve cannot be reached\n"},
        // The Hubserve's text is printed as it is, never as a format.
        {"YSDKDeleteStoragePolicy_XML", 0x30a,
         "sp: Error 0x30a: Unable to open the file [%s] given with the option -%s.\n"},
    };
    for (const Case& c : cases) {
        addScratchPolicy(0);
        failCall(c.call, c.code);
        ytest::CommandRun run = ytest::runCommandWithInput(yclDeleteSP, " -sp Scratch", "yes\n");
        EXPECT_EQ(run.code, 2) << c.call;
        EXPECT_EQ(run.err, c.error) << c.call;
        EXPECT_EQ(run.out, "") << c.call;
        clearFaults();
        EXPECT_TRUE(isListed("Scratch")) << c.call;
    }
}

TEST_F(DeleteSPTest, AFailingCloseAfterTheDeletionOnlyWarns) {
    addScratchPolicy(0);
    failCall("YSDKDeInitialize", 0x202);
    ytest::CommandRun run = ytest::runCommand(yclDeleteSP, " -sp Scratch");
    clearFaults();
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, kDeleted);
    EXPECT_EQ(run.err, ytest::CloseFailedWarning("sp", ytest::kUnreachable));
    EXPECT_FALSE(isListed("Scratch"));
}

}  // namespace delete_sp_test
