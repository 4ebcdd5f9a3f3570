#include <cstdio>
#include <string>

#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "ysdk/Errors.h"
#include "ysdk/Store.h"

namespace job_history_calls_test {

constexpr int kPin = 0x67;
constexpr int kUnpin = 0x68;

class JobHistoryCallsTest : public ytest::HubserveSessionTest {
protected:
    JobHistoryCallsTest() : HubserveSessionTest({"jobhistory.sql"}) {}
    // The answer of the history call and how many entries it handed over.
    YSDKResult history(const _YGetJobHistoryParameters& request, int32_t* count) {
        _YJobHistoryInfo* records = nullptr;
        *count = -1;
        YSDKResult code = YSDKGetJobHistory(&request, &records, count);
        if (code == 0 && !records) *count = -2;
        delete[] records;
        return code;
    }
    ytest::PinnedZone zone{"UTC0"};
};

TEST_F(JobHistoryCallsTest, TheHistoryRefusesWhatItCannotSelect) {
    _YGetJobHistoryParameters request;
    request.statusMask = 0x100;
    int32_t count = 0;
    EXPECT_EQ(history(request, &count), 0);
    EXPECT_EQ(count, 5) << "the finished backups";
    request.jobType = 4;
    EXPECT_EQ(history(request, &count), ysdk::kCode<"BadRequest">) << "no job type 4";
    request.jobType = 1;
    request.startTime.dateTime = "03/29/2026 00:00:00";
    EXPECT_EQ(history(request, &count), ysdk::kCode<"BadRequest">) << "a range needs both ends";
    request.endTime.dateTime = "03/28/2026 00:00:00";
    EXPECT_EQ(history(request, &count), ysdk::kCode<"StartAfterEnd">) << "a range that ends before it starts";
    EXPECT_STREQ(YSDKGetLastErrorString(),
                 "The start time 03/29/2026 00:00:00 is after the end time 03/28/2026 00:00:00: give a start at or "
                 "before the end.");
    request.endTime.dateTime = "03/29/2026 23:59";
    EXPECT_EQ(history(request, &count), 0);
    EXPECT_EQ(count, 2);
    request.statusMask = 0x200;  // completed only
    request.clientId = 1;
    EXPECT_EQ(history(request, &count), 0);
    EXPECT_EQ(count, 1);
    answerNullArray("YSDKGetJobHistory", 1);
    EXPECT_EQ(history(request, &count), 0);
    EXPECT_EQ(count, -2) << "a null array";
}

// A range may be one second long: a start equal to its end selects the jobs
// that started in that second, in the history and in the report alike.
TEST_F(JobHistoryCallsTest, ARangeIsReadWithBothEndsIncluded) {
    _YGetJobHistoryParameters listing;
    listing.statusMask = 0x100;
    _YJobSummaryReportParameters report;
    report.reportKind = 0x1e23;  // backups
    report.outputFormat = 1;
    const std::string written = ysdk::storeFolder() + "/reports/jobsummary.txt";
    struct Case {
        const char* start;
        const char* end;
        YSDKResult code;
        int32_t jobs;  // finished backups started in the range
    } cases[] = {
        {"03/27/2026 08:00:00", "2026/03/27 08:00:00", 0, 1},  // job 101 started then
        {"03/27/2026 08:00:01", "03/27/2026 08:00:01", 0, 0},
        {"03/27/2026 07:59:59", "03/27/2026 08:00:00", 0, 1},
        {"03/27/2026 08:00:01", "03/27/2026 08:00:00", ysdk::kCode<"StartAfterEnd">, -1},
        // The second before the epoch, which is -1 in seconds, reads as any other.
        {"12/31/1969 23:59:59", "03/29/2026 23:59:59", 0, 4},
        {"12/31/1969 23:59:59", "12/31/1969 23:59:59", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " to " + c.end);
        listing.startTime.dateTime = report.startTime.dateTime = c.start;
        listing.endTime.dateTime = report.endTime.dateTime = c.end;
        int32_t count = 0;
        EXPECT_EQ(history(listing, &count), c.code);
        ASSERT_EQ(YSDKGetJobSummaryReport(&report), c.code);
        if (c.code != 0) continue;
        EXPECT_EQ(count, c.jobs);
        const std::string text = ytest::readFile(written);
        EXPECT_NE(text.find("Jobs: " + std::to_string(c.jobs) + "\n"), std::string::npos) << text;
    }
}

TEST_F(JobHistoryCallsTest, RetentionPinsTheJobWhileAnyCopyKeepsIt) {
    _YJobRetentionParameters request;
    request.operation = kPin;
    request.jobId = 101;
    std::snprintf(request.storagePolicyName, sizeof request.storagePolicyName, "SP_Daily");
    std::snprintf(request.copyName, sizeof request.copyName, "Offsite");
    EXPECT_EQ(YSDKJobRetention(&request), 0);
    EXPECT_TRUE(readJob(101).pinned);
    request.retainForever = 0;
    EXPECT_EQ(YSDKJobRetention(&request), ysdk::kCode<"BadRequest">) << "a date is needed";
    request.retainUntil.dateTime = "2/30/2031 10:00";
    EXPECT_EQ(YSDKJobRetention(&request), ysdk::kCode<"BadRequest">) << "a date that does not exist";
    // Numbers that do not fit an int are refused, never read as what they wrap to (2000, 10).
    for (const char* date : {"4294969296/1/1 10:00", "1/1/2031 4294967306:00", "1/1/2031 10:00:4294967306"}) {
        request.retainUntil.dateTime = date;
        EXPECT_EQ(YSDKJobRetention(&request), ysdk::kCode<"BadRequest">) << date;
    }
    request.jobId = 999;
    request.retainForever = -1;
    EXPECT_EQ(YSDKJobRetention(&request), ysdk::kCode<"NoSuchJob">);
    request.jobId = 101;
    request.operation = 0x20;
    EXPECT_EQ(YSDKJobRetention(&request), ysdk::kCode<"BadRequest">) << "kill is no retention";
    request.operation = kUnpin;
    EXPECT_EQ(YSDKJobRetention(&request), 0);
    EXPECT_FALSE(readJob(101).pinned);
}

// A retention names its policy and copy by name: the policy spelled so (SP_Daily,
// before its twin sp_daily), else the last twin (sp_daily, which has no
// Offsite); within it the last of the copy's twins, which need not hold the job.
TEST_F(JobHistoryCallsTest, RetentionNamesThePolicyAndTheCopySpelledSoElseTheLastTwin) {
    _YJobRetentionParameters request;
    request.operation = kPin;
    request.jobId = 101;
    std::snprintf(request.copyName, sizeof request.copyName, "Offsite");
    const struct {
        const char* policy;
        YSDKResult code;
    } policies[] = {
        {"SP_Daily", 0},
        {"sp_daily", ysdk::kCode<"NoSuchCopy">},
        {"SP_DAILY", ysdk::kCode<"NoSuchCopy">},
    };
    for (const auto& c : policies) {
        std::snprintf(request.storagePolicyName, sizeof request.storagePolicyName, "%s", c.policy);
        EXPECT_EQ(YSDKJobRetention(&request), c.code) << c.policy;
    }
    std::snprintf(request.storagePolicyName, sizeof request.storagePolicyName, "SP_Daily");
    changeHubcellUnchecked("INSERT INTO storage_policy_copies(id, policy_id, name, name_key, kept_twin, is_primary, "
                           "is_snap) VALUES (60, 1, 'OFFSITE', 'offsite', 1, 0, 0);");
    EXPECT_EQ(YSDKJobRetention(&request), 0) << "Offsite, the twin spelled so, holds the job";
    std::snprintf(request.copyName, sizeof request.copyName, "OFFSITE");
    EXPECT_EQ(YSDKJobRetention(&request), ysdk::kCode<"JobNotOnCopy">) << "OFFSITE, spelled so, lacks the job";
    std::snprintf(request.copyName, sizeof request.copyName, "offsite");
    EXPECT_EQ(YSDKJobRetention(&request), ysdk::kCode<"JobNotOnCopy">) << "OFFSITE, the last twin, lacks the job";
}

TEST_F(JobHistoryCallsTest, AReportWithoutADestinationGoesToTheHubservesFolder) {
    _YJobSummaryReportParameters request;
    request.reportKind = 0x1e73;
    request.outputFormat = 1;
    request.startTime.dateTime = "2026/03/27 00:00:00";
    request.endTime.dateTime = "2026/03/27 23:59:59";
    ASSERT_EQ(YSDKGetJobSummaryReport(&request), 0);
    EXPECT_EQ(request.destinationPath, ysdk::storeFolder() + "/reports/jobsummary.txt") << "the path it chose";
    const std::string report = ytest::readFile(ysdk::storeFolder() + "/reports/jobsummary.txt");
    EXPECT_NE(report.find("\n101\tBackup\tlinux01\t"), std::string::npos) << report;
    EXPECT_NE(report.find("\n303\tAuxiliary Copy\t\t"), std::string::npos) << report;
    EXPECT_NE(report.find("Jobs: 2\n"), std::string::npos) << report;
    request.reportKind = 0x1e24;
    EXPECT_EQ(YSDKGetJobSummaryReport(&request), ysdk::kCode<"BadRequest">) << "an unknown report kind";
    request.reportKind = 0x1e73;
    request.lastHours = 0;
    EXPECT_EQ(YSDKGetJobSummaryReport(&request), ysdk::kCode<"BadRequest">) << "no last hours";
}

}  // namespace job_history_calls_test
