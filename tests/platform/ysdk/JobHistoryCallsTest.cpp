#include <cstdio>
#include <string>

#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "ysdk/Errors.h"
#include "ysdk/Store.h"

namespace {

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

TEST_F(JobHistoryCallsTest, RetentionPinsTheJobWhileAnyCopyKeepsIt) {
    _YJobRetentionParameters request;
    request.operation = kPin;
    request.jobId = 104;
    std::snprintf(request.storagePolicyName, sizeof request.storagePolicyName, "SP_Daily");
    std::snprintf(request.copyName, sizeof request.copyName, "Offsite");
    EXPECT_EQ(YSDKJobRetention(&request), 0);
    EXPECT_TRUE(readJob(104).pinned);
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
    request.jobId = 104;
    request.operation = 0x20;
    EXPECT_EQ(YSDKJobRetention(&request), ysdk::kCode<"BadRequest">) << "kill is no retention";
    request.operation = kUnpin;
    EXPECT_EQ(YSDKJobRetention(&request), 0);
    EXPECT_FALSE(readJob(104).pinned);
}

TEST_F(JobHistoryCallsTest, AReportWithoutADestinationGoesToTheHubservesFolder) {
    _YJobSummaryReportParameters request;
    request.reportKind = 0x1e73;
    request.outputFormat = 1;
    request.startTime.dateTime = "2026/03/27 00:00:00";
    request.endTime.dateTime = "2026/03/27 23:59:59";
    ASSERT_EQ(YSDKGetJobSummaryReport(&request), 0);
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

}  // namespace
