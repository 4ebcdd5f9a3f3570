// ydelete spcopy: which policy and copy the names pick, the refusals of the
// primary copy and of the primary snap copy, the archived-data confirmation,
// which cannot be skipped, and the failures of the Hubserve. The policies are
// those of tests/fixtures/policydeletes.sql on top of the test Hubcell.

#include <string>
#include <vector>

#include "commands/policies/PolicyDeletesFixture.h"

namespace delete_sp_copy_test {

using ytest::Error;
using ytest::kArchiverPrompt;
using ytest::kInvalidAnswer;
using ytest::kReadFailed;
using ytest::kReferenceCopyPrompt;
using ytest::Text;

const std::string kUsage =
    "Usage: spcopy [-hs hubserver] -sp storagepolicy -spc copy [-tf tokenfile] [-tk token] [-h]\n";
const std::string kDeleted = "Deleted storage policy copy successfully.\n";
const std::string kPrimary = "spcopy: Error 0x303: Primary copy cannot be deleted\n";
const std::string kPrimarySnap =
    "spcopy: Error 0x303: Primary snap copy cannot be deleted when secondary snap copy eixsts\n";
const std::vector<std::string> kCalls{"YSDKInitialize",
                                      "YSDKGetStoragePolicies",
                                      "YSDKGetStoragePolicyCopies",
                                      "YSDKArchiveDataExistanceCheck",
                                      "YSDKDeleteStoragePolicyCopy_XML",
                                      "YSDKDeInitialize"};

class DeleteSPCopyTest : public ytest::PolicyDeletesTest {
protected:
    // A copy Scratch (id 50) of SP_Copies, marked with archived-data bits.
    void addScratchCopy(int bits) {
        changeHubcell("DELETE FROM storage_policy_copies WHERE id = 50; "
                      "INSERT INTO storage_policy_copies(id, policy_id, name) VALUES (50, 26, 'Scratch');");
        ASSERT_TRUE(ysdk::admin::markArchivedData(kHost, "spcopy", 50, bits).ok());
    }
};

TEST_F(DeleteSPCopyTest, RefusalsDeleteNothing) {
    const std::string helpPage = ytest::SessionHelpPage(
        "Deletes a Storage policy copy", kUsage,
        {{"sp", "Storage policy name"}, {"spc", "Name of the Storage policy copy to be deleted"}});
    const std::string usage = kUsage + ytest::kUsageHint;
    const std::string longest(1023, 'n');
    const ytest::RunCase cases[] = {
        {"no -sp", " -spc Vault", 1, {Error("spcopy: Error 0x302: Storage Policy name not specified\n"), Text(usage)}},
        {"no -spc", " -sp SP_Snap", 1,
         {Error("spcopy: Error 0x302: Storage Policy copy name not specified\n"), Text(usage)}},
        {"the token conflict comes first", " -tf /tmp/token -tk abc", 2,
         {Error("spcopy: Error 0x303: Options -t and -tf cannot be used together. Either give the token or the "
                "token file\n")}},
        // The confirmation is always asked for.
        {"-skc is no option of this command", " -sp SP_Snap -spc Vault -skc", 1,
         {Error("spcopy: Error 0x301: Unsupported option -skc\n"), Text(usage)}},
        {"a policy name longer than its field", " -sp " + longest + "n -spc Vault", 1,
         {Error("spcopy: Error 0x305: Storage Policy name cannot be more than 1023 characters\n")}},
        {"a copy name longer than its field", " -sp SP_Snap -spc " + longest + "n", 1,
         {Error("spcopy: Error 0x305: Storage Policy copy name cannot be more than 1023 characters\n")}},
        {"the longest policy name that fits is looked up", " -sp " + longest + " -spc Vault", 2,
         {Error("spcopy: Error 0x303: Invalid Storage Policy name " + longest + "\n")}},
        {"the longest copy name that fits is looked up", " -sp SP_Snap -spc " + longest, 2,
         {Error("spcopy: Error 0x303: Invalid Storage Policy Copy name " + longest + "\n")}},
        {"no such policy", " -sp SP_Snaps -spc Vault", 2,
         {Error("spcopy: Error 0x303: Invalid Storage Policy name SP_Snaps\n")}},
        {"a copy with a letter less", " -sp SP_Snap -spc Vaul", 2,
         {Error("spcopy: Error 0x303: Invalid Storage Policy Copy name Vaul\n")}},
        {"a copy with a letter more", " -sp SP_Snap -spc Vaults", 2,
         {Error("spcopy: Error 0x303: Invalid Storage Policy Copy name Vaults\n")}},
        {"a copy of another policy", " -sp SP_Weekly -spc Offsite", 2,
         {Error("spcopy: Error 0x303: Invalid Storage Policy Copy name Offsite\n")}},
        {"the primary copy", " -sp SP_Snap -spc Primary", 2, {Error(kPrimary)}},
        {"the primary copy named in another case", " -sp sp_weekly -spc PRIMARY", 2, {Error(kPrimary)}},
        {"the primary snap copy while a secondary snap copy exists", " -sp SP_Snap -spc \"Primary Snap\"", 2,
         {Error(kPrimarySnap)}},
        {"named in another case", " -sp sp_snap -spc \"PRIMARY snap\"", 2, {Error(kPrimarySnap)}},
        {"help", " -h", 0, {Text(helpPage)}},
    };
    expectRuns(yclDeleteSPCopy, cases, [&](const ytest::RunCase& c) {
        expectNoCallOnUsageError(c);
        EXPECT_TRUE(journal("YSDKArchiveDataExistanceCheck").empty()) << c.what;
        EXPECT_TRUE(journal("YSDKDeleteStoragePolicyCopy_XML").empty()) << c.what;
    });
    EXPECT_EQ(copies("SP_Snap"), (std::vector<std::string>{"Primary", "Primary Snap", "Vault Snap", "Vault"}));
}

// An exact name picks its policy and its copy; otherwise the last of the name
// in any case. The check and the requests carry the names as typed.
TEST_F(DeleteSPCopyTest, DeletesTheCopyTheNamesPick) {
    struct Case {
        const char* what;
        std::string args;
        std::vector<std::string> sent;  // policy id and name, copy id and name
        std::string named = "";         // the line naming the copy deleted among its twins
    } cases[] = {
        {"a secondary copy, names in another case", " -sp sp_snap -spc vault", {"20", "sp_snap", "23", "vault"}},
        {"the secondary snap copy", " -sp SP_Snap -spc \"Vault Snap\"", {"20", "SP_Snap", "22", "Vault Snap"}},
        {"the primary snap copy of a policy without another snap copy", " -sp SP_LoneSnap -spc \"primary snap\"",
         {"21", "SP_LoneSnap", "25", "primary snap"}},
        {"an exact copy name among three that differ in case", " -sp SP_Copies -spc Offsite",
         {"26", "SP_Copies", "32", "Offsite"},
         "The storage policy copy deleted is Offsite (id 32); its twins offsite (id 33), OFFSITE (id 34) stay.\n"},
        // The last policy in any case, sp_daily, has no copy of that name.
        {"the policy of the exact name", " -sp SP_Daily -spc offsite", {"1", "SP_Daily", "2", "offsite"}},
    };
    for (const Case& c : cases) {
        clearJournal();
        ytest::CommandRun run = ytest::runCommand(yclDeleteSPCopy, c.args);
        EXPECT_EQ(run.code, 0) << c.what << ": " << run.err;
        EXPECT_EQ(run.out, kDeleted + c.named) << c.what;
        EXPECT_EQ(calls(), kCalls) << c.what;
        expectSent("YSDKGetStoragePolicyCopies", {"storagePolicy.id", "storagePolicy.name"}, {c.sent[0], c.sent[1]},
                   c.what);
        EXPECT_EQ(firstCall("YSDKArchiveDataExistanceCheck").field("entity0"),
                  "type=18 storagePolicy=" + c.sent[0] + ":" + c.sent[1] + " copy=" + c.sent[2] + ":" + c.sent[3])
            << c.what;
        expectSent("YSDKDeleteStoragePolicyCopy_XML",
                   {"storagePolicy.id", "storagePolicy.name", "copy.id", "copy.name"}, c.sent, c.what);
    }
    EXPECT_EQ(copies("SP_Snap"), (std::vector<std::string>{"Primary", "Primary Snap"}));
    EXPECT_EQ(copies("SP_LoneSnap"), (std::vector<std::string>{"Primary", "Tape"}));
    EXPECT_EQ(copies("SP_Copies"), (std::vector<std::string>{"Primary", "offsite", "OFFSITE"}));
    // The listing takes the last policy in any case, sp_daily; SP_Daily's copy is gone too.
    EXPECT_EQ(ytest::runCommand(yclDeleteSPCopy, " -sp SP_Daily -spc offsite").err,
              "spcopy: Error 0x303: Invalid Storage Policy Copy name offsite\n");
    EXPECT_EQ(copies("sp_daily"), (std::vector<std::string>{"Primary", "Secondary"}));
}

// Without a copy of exactly the typed name, two or more in other cases leave
// unsaid which was meant, as when a retried deletion finds its copy gone: the
// deletion is refused. A single one in another case is deleted.
TEST_F(DeleteSPCopyTest, ANameThatSeveralCopiesHaveInOtherCasesIsRefused) {
    const std::string ambiguous = "spcopy: Error 0x303: Storage Policy Copy name OFFSITE is ambiguous: none has "
                                  "exactly this name and several differ from it only in case\n";
    struct Step {
        const char* what;
        std::string copy;
        int code;
        std::string err;
        std::vector<std::string> left;
        std::string named;  // the line naming the copy deleted among its twins
    } steps[] = {
        {"the exact name", "OFFSITE", 0, "", {"Primary", "Offsite", "offsite"},
         "The storage policy copy deleted is OFFSITE (id 34); its twins Offsite (id 32), offsite (id 33) stay.\n"},
        {"retried with two in another case left", "OFFSITE", 2, ambiguous, {"Primary", "Offsite", "offsite"}, ""},
        {"one of them by its exact name", "offsite", 0, "", {"Primary", "Offsite"},
         "The storage policy copy deleted is offsite (id 33); its twin Offsite (id 32) stays.\n"},
        {"the one left in another case", "OFFSITE", 0, "", {"Primary"}, ""},
    };
    for (const Step& step : steps) {
        clearJournal();
        ytest::CommandRun run = ytest::runCommand(yclDeleteSPCopy, " -sp SP_Copies -spc " + step.copy);
        EXPECT_EQ(run.code, step.code) << step.what;
        EXPECT_EQ(run.err, step.err) << step.what;
        EXPECT_EQ(run.out, step.code == 0 ? kDeleted + step.named : "") << step.what;
        EXPECT_EQ(journal("YSDKDeleteStoragePolicyCopy_XML").size(), step.code == 0 ? 1u : 0u) << step.what;
        EXPECT_EQ(copies("SP_Copies"), step.left) << step.what;
    }
}

TEST_F(DeleteSPCopyTest, ThePrimarySnapCopyGoesOnceNoOtherSnapCopyIsLeft) {
    const std::string primarySnap = " -sp SP_Snap -spc \"Primary Snap\"";
    EXPECT_EQ(ytest::runCommand(yclDeleteSPCopy, primarySnap).err, kPrimarySnap);
    // A secondary copy that is no snap copy does not hold it back.
    EXPECT_EQ(ytest::runCommand(yclDeleteSPCopy, " -sp SP_Snap -spc \"Vault Snap\"").code, 0);
    ytest::CommandRun run = ytest::runCommand(yclDeleteSPCopy, primarySnap);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, kDeleted);
    EXPECT_EQ(ytest::runCommand(yclDeleteSPCopy, " -sp SP_Snap -spc Primary").err, kPrimary);
    EXPECT_EQ(copies("SP_Snap"), (std::vector<std::string>{"Primary", "Vault"}));
}

// A secondary snap copy whose name differs from the primary snap copy's only
// in case still holds the primary snap copy back, whichever of the two the
// typed name picks.
TEST_F(DeleteSPCopyTest, ASecondarySnapCopyNamedLikeThePrimaryInAnotherCaseHoldsItBack) {
    changeHubcell("INSERT INTO storage_policy_copies(id, policy_id, name, is_primary, is_snap) VALUES "
                  "(51, 26, 'SNAP', 0, 1), (52, 26, 'Snap', 1, 1);");
    EXPECT_EQ(ytest::runCommand(yclDeleteSPCopy, " -sp SP_Copies -spc Snap").err, kPrimarySnap);
    // Named in a third spelling, neither copy is picked: the name is ambiguous.
    EXPECT_EQ(ytest::runCommand(yclDeleteSPCopy, " -sp SP_Copies -spc snap").err,
              "spcopy: Error 0x303: Storage Policy Copy name snap is ambiguous: none has exactly this name and "
              "several differ from it only in case\n");
    EXPECT_TRUE(holds(copies("SP_Copies"), "Snap"));
    EXPECT_EQ(ytest::runCommand(yclDeleteSPCopy, " -sp SP_Copies -spc SNAP").code, 0);
    EXPECT_FALSE(holds(copies("SP_Copies"), "SNAP"));
}

// What the Hubserve answers about the copy, what the operator types, and what
// the command prints, answers and does. The check is made in every case.
TEST_F(DeleteSPCopyTest, ConfirmsArchivedDataDeletionAsTheOperatorAnswers) {
    struct Case {
        const char* what;
        int bits;           // archived-data bits of the copy
        std::string input;  // what the operator types
        YAPI_OutputMode mode;
        int code;
        std::string prompts;  // what reaches standard error
        std::string printed;  // standard output (console) or the output string (API)
        bool deleted;
    } cases[] = {
        {"nothing archived: no question", 0, "", YAPI_CONSOLE, 0, "", kDeleted, true},
        {"archiver jobs: yes", 1, "yes\n", YAPI_CONSOLE, 0, kArchiverPrompt, kDeleted, true},
        {"archiver jobs: no declines with 3", 1, "no\n", YAPI_CONSOLE, 3, kArchiverPrompt, "", false},
        {"both: yes to each", 3, "YES\nyes\n", YAPI_CONSOLE, 0, kArchiverPrompt + kReferenceCopyPrompt, kDeleted,
         true},
        {"both: no to the second", 3, "yes\nno\n", YAPI_CONSOLE, 3, kArchiverPrompt + kReferenceCopyPrompt, "",
         false},
        {"both: no to the first asks nothing more", 3, "No\n", YAPI_CONSOLE, 3, kArchiverPrompt, "", false},
        {"reference copy jobs only: no", 2, "no\n", YAPI_CONSOLE, 3, kReferenceCopyPrompt, "", false},
        {"end of input fails and deletes nothing", 2, "", YAPI_CONSOLE, 2, kReferenceCopyPrompt, kReadFailed, false},
        {"API mode: n is asked again, then no", 1, "n\nno\n", YAPI_API, 3, kArchiverPrompt + kArchiverPrompt,
         kInvalidAnswer, false},
        {"API mode: yes", 1, "yes\n", YAPI_API, 0, kArchiverPrompt, kDeleted, true},
    };
    for (const Case& c : cases) {
        addScratchCopy(c.bits);
        clearJournal();
        ytest::CommandRun run =
            ytest::runCommandWithInput(yclDeleteSPCopy, " -sp SP_Copies -spc Scratch", c.input, c.mode);
        EXPECT_EQ(run.code, c.code) << c.what;
        EXPECT_EQ(run.err, c.prompts) << c.what;
        EXPECT_EQ(c.mode == YAPI_API ? run.output : run.out, c.printed) << c.what;
        EXPECT_EQ(c.mode == YAPI_API ? run.out : run.output, "") << c.what;
        EXPECT_EQ(journal("YSDKArchiveDataExistanceCheck").size(), 1u) << c.what;
        EXPECT_EQ(journal("YSDKDeleteStoragePolicyCopy_XML").size(), c.deleted ? 1u : 0u) << c.what;
        EXPECT_EQ(holds(copies("SP_Copies"), "Scratch"), !c.deleted) << c.what;
    }
}

TEST_F(DeleteSPCopyTest, FailuresOfTheHubserveDeleteNothing) {
    const char* const failing[] = {"YSDKGetStoragePolicies", "YSDKGetStoragePolicyCopies",
                                   "YSDKArchiveDataExistanceCheck", "YSDKDeleteStoragePolicyCopy_XML"};
    for (const char* call : failing) {
        addScratchCopy(0);
        failCall(call, 0x202);
        ytest::CommandRun run = ytest::runCommandWithInput(yclDeleteSPCopy, " -sp SP_Copies -spc Scratch", "yes\n");
        EXPECT_EQ(run.code, 2) << call;
        EXPECT_EQ(run.err, "spcopy: Error 0x202: The Hubserve cannot be reached\n") << call;
        EXPECT_EQ(run.out, "") << call;
        clearFaults();
        EXPECT_TRUE(holds(copies("SP_Copies"), "Scratch")) << call;
    }
    // A failing close after the deletion: the success text, then the warning, and 0.
    failCall("YSDKDeInitialize", 0x202);
    ytest::CommandRun run = ytest::runCommand(yclDeleteSPCopy, " -sp SP_Copies -spc Scratch");
    clearFaults();
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, kDeleted);
    EXPECT_EQ(run.err, ytest::CloseFailedWarning("spcopy", ytest::kUnreachable));
    EXPECT_FALSE(holds(copies("SP_Copies"), "Scratch"));
}

}  // namespace delete_sp_copy_test
