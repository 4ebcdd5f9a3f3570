#include "services/ArchiveConfirmation.h"

#include <unistd.h>

#include <string>

#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "ysdk/Admin.h"

namespace archive_confirmation_test {

const std::string kArchiver =
    "Deleting this entity will result in pruning archiver jobs. \nTo confirm this action ,type yes or no: \n";
const std::string kReferenceCopy =
    "Deleting this entity will result in pruning Reference Copy jobs. New reference copy jobs may not run on "
    "associated reference copy subclients. \nTo confirm this action ,type yes or no: \n";
const std::string kInvalid = "Invalid input please enter yes or no\n";
const std::string kReadFailed = "Error: Failed to read user option\n";

class ArchiveConfirmationTest : public ytest::HubserveTest {
protected:
    // Runs the whole step for storage policy 1 with standard input reading `input`.
    Confirmation confirm(uint32_t asked, const std::string& input, ytest::Captured& io) {
        int ends[2];
        EXPECT_EQ(pipe(ends), 0);
        EXPECT_EQ(write(ends[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
        close(ends[1]);
        const int saved = dup(STDIN_FILENO);
        dup2(ends[0], STDIN_FILENO);
        close(ends[0]);
        Confirmation answer = Confirmation::Failed;
        io = ytest::capture([&] {
            OutputFormatter out("sp", YAPI_CONSOLE, nullptr);
            ArchiveConfirmation step;
            SetEntityField(step.entity, EntityField::Type, kStoragePolicyEntity);
            SetEntityField(step.entity, EntityField::StoragePolicyId, 1);
            SetEntityField(step.entity, EntityField::StoragePolicyName, "SP_DAILY");
            step.AddEntity();
            answer = ConfirmArchivedDataDeletion(out, step, asked);
        });
        dup2(saved, STDIN_FILENO);
        close(saved);
        return answer;
    }
};

// The step as the storage policy commands use it (both bits asked about) and
// as the client and backup set commands do (archiver jobs only).
TEST_F(ArchiveConfirmationTest, AsksForEachBitAskedAboutThatTheHubserveAnswers) {
    traceCalls();
    struct Case {
        const char* what;
        uint32_t asked;
        int bits;  // what the Hubserve holds for the policy
        std::string input;
        Confirmation answer;
        std::string prompts;
        std::string printed;
    } cases[] = {
        {"nothing archived", kArchiverJobs | kReferenceCopyJobs, 0, "", Confirmation::Confirmed, "", ""},
        {"both, yes to each", kArchiverJobs | kReferenceCopyJobs, 3, "yes\nYES\n", Confirmation::Confirmed,
         kArchiver + kReferenceCopy, ""},
        {"both, no to the first", kArchiverJobs | kReferenceCopyJobs, 3, "no\nyes\n", Confirmation::Declined,
         kArchiver, ""},
        {"both, no to the second", kArchiverJobs | kReferenceCopyJobs, 3, "Yes\nNO\n", Confirmation::Declined,
         kArchiver + kReferenceCopy, ""},
        {"reference copy only", kArchiverJobs | kReferenceCopyJobs, 2, "yes\n", Confirmation::Confirmed,
         kReferenceCopy, ""},
        {"y is asked again", kArchiverJobs | kReferenceCopyJobs, 1, "y\n yes\nyes\n", Confirmation::Confirmed,
         kArchiver + kArchiver + kArchiver, kInvalid + kInvalid},
        {"end of input at the second question", kArchiverJobs | kReferenceCopyJobs, 3, "yes\n", Confirmation::Failed,
         kArchiver + kReferenceCopy, kReadFailed},
        {"an empty line is a failed read", kArchiverJobs | kReferenceCopyJobs, 1, "\nyes\n", Confirmation::Failed,
         kArchiver, kReadFailed},
        {"an empty line after an invalid one", kArchiverJobs, 1, "maybe\n\n", Confirmation::Failed,
         kArchiver + kArchiver, kInvalid + kReadFailed},
        {"a NUL byte after yes is a failed read", kArchiverJobs, 1, std::string("yes\0x\nyes\n", 10),
         Confirmation::Failed, kArchiver, kReadFailed},
        {"archiver only: the reference copy bit is not asked", kArchiverJobs, 2, "", Confirmation::Confirmed, "", ""},
        {"archiver only: both bits", kArchiverJobs, 3, "yes\n", Confirmation::Confirmed, kArchiver, ""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(ysdk::admin::markArchivedData(kHost, "sp", 1, c.bits).ok());
        _YInitializeParameters connection;
        ASSERT_EQ(YSDKInitialize(&connection), 0);
        clearJournal();
        ytest::Captured io;
        EXPECT_EQ(confirm(c.asked, c.input, io), c.answer) << c.what;
        EXPECT_EQ(io.err, c.prompts) << c.what;
        EXPECT_EQ(io.out, c.printed) << c.what;
        EXPECT_EQ(YSDKDeInitialize(), 0);
        const auto checks = journal("YSDKArchiveDataExistanceCheck");
        ASSERT_EQ(checks.size(), 1u) << c.what;
        EXPECT_EQ(checks[0].field("entity0"), "type=17 storagePolicy=1:SP_DAILY") << c.what;
    }
}

TEST_F(ArchiveConfirmationTest, AFailedCheckIsReportedAndAsksNothing) {
    _YInitializeParameters connection;
    ASSERT_EQ(YSDKInitialize(&connection), 0);
    ASSERT_TRUE(ysdk::admin::markArchivedData(kHost, "sp", 1, 3).ok());
    failCall("YSDKArchiveDataExistanceCheck", 0x202);
    ytest::Captured io;
    EXPECT_EQ(confirm(kArchiverJobs, "yes\n", io), Confirmation::Failed);
    EXPECT_EQ(io.err, "sp: Error 0x202: The Hubserve cannot be reached\n");
    EXPECT_EQ(io.out, "");
    EXPECT_EQ(YSDKDeInitialize(), 0);
}

}  // namespace archive_confirmation_test
