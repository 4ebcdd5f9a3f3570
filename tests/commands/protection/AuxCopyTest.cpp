#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ycommand/Commands.h"

namespace aux_copy_test {

using ytest::Error;
using ytest::Text;

const std::string kUsage =
    "Usage: auxcopy [-hs hubserver] -sp storagepolicy [-spc copy] [-af argsfile] [-tf tokenfile] [-tk token] [-h]\n";
const std::string kUsageWithHint = kUsage + ytest::kUsageHint;

class AuxCopyTest : public ytest::CommandTest {
protected:
    std::string argsFile(const std::string& text) {
        const std::string path = root + "/auxcopy.args";
        ytest::writeFile(path, text);
        return path;
    }

    std::string sent(const std::string& field) {
        std::vector<ysdk::admin::JournalEntry> entries = journal("YSDKAuxCopy");
        EXPECT_FALSE(entries.empty()) << "YSDKAuxCopy was not called";
        return entries.empty() ? "" : entries.back().field(field);
    }

    // Runs the command with an argument file of `file`; answers its run.
    ytest::CommandRun runWithFile(const std::string& before, const std::string& file, const std::string& after = "") {
        clearJournal();
        return ytest::runCommand(yclAuxCopy, before + " -af " + argsFile(file) + after);
    }
};

TEST_F(AuxCopyTest, HelpAndRefusalsBeforeTheSession) {
    traceCalls();
    const std::string helpPage = ytest::HelpPage(
        "Performs an immediate auxiliary copy operation on the selected storage policy", kUsage,
        {{"hs", "Hubserver host name"}, {"sp", "Storage policy name"}, {"spc", "Secondary copy name"},
         {"af", "Reads arguments from a file"}, {"tf", "Reads token from a file"}, {"tk", "Token string"},
         {"h", "Displays help"}});
    const std::string tooLong(1024, 'p');
    const ytest::RunCase cases[] = {
        {"help", " -h", 0, {Text(helpPage)}},
        {"help ends the reading", " -h -zz", 0, {Text(helpPage)}},
        {"an unsupported option", " -sp SP_Daily -spcopy C", 1,
         {Error("auxcopy: Error 0x301: Unsupported option -spcopy\n"), Text(kUsageWithHint)}},
        {"no policy, before the token conflict", " -tf /x -tk y", 1,
         {Error("auxcopy: Error 0x302: Storage Policy name not specified\n"), Text(kUsageWithHint)}},
        {"token file and token", " -sp SP_Daily -tf /x -tk y", 2,
         {Error("auxcopy: Error 0x303: Options -t and -tf cannot be used together. Either give the token or the "
                "token file\n")}},
        {"a policy name that does not fit", " -sp " + tooLong, 1,
         {Error("auxcopy: Error 0x305: Storage Policy name cannot be more than 1023 characters\n")}},
        {"a copy name that does not fit", " -sp SP_Daily -spc " + tooLong, 1,
         {Error("auxcopy: Error 0x305: Secondary copy name cannot be more than 1023 characters\n")}},
    };
    expectRuns(yclAuxCopy, cases, [&](const ytest::RunCase& c) {
        EXPECT_EQ(calls(), std::vector<std::string>{}) << c.what;
    });
}

TEST_F(AuxCopyTest, TheArgumentFileChecksComeBeforeTheSession) {
    traceCalls();
    struct Case {
        const char* what;
        std::string file;
        int code;
        std::string error;
    } cases[] = {
        {"a media status in lower case", "[mediastatus]\nY_FULL\ny_bad\n", 1,
         "auxcopy: Error 0x303: Invalid Media Status y_bad\n"},
        {"a priority of 1000", "[priority]\n1000\n", 1,
         "auxcopy: Error 0x303: Invalid priority value (valid range 0-999)\n"},
        {"a priority of -1", "[priority]\n-1\n", 1, "auxcopy: Error 0x303: Invalid priority value (valid range 0-999)\n"},
        {"an unknown option name", "[options]\nYB_WAIT_INLINE_COPY_RES\nYB_WAIT_INLINE_COPY\n", 1,
         "auxcopy: Error 0x303: Invalid Auxcopy option YB_WAIT_INLINE_COPY\n"},
        {"an option name in lower case", "[options]\nyb_wait_inline_copy_res\n", 1,
         "auxcopy: Error 0x303: Invalid Auxcopy option yb_wait_inline_copy_res\n"},
    };
    for (const Case& c : cases) {
        ytest::CommandRun run = runWithFile(" -sp SP_Daily", c.file);
        EXPECT_EQ(run.code, c.code) << c.what;
        EXPECT_EQ(run.err, c.error) << c.what;
        EXPECT_EQ(calls(), std::vector<std::string>{}) << c.what;
    }
}

TEST_F(AuxCopyTest, WhatTheRequestCarries) {
    traceCalls();
    struct Case {
        const char* what;
        std::string before;
        std::string file;
        std::string after;
        std::vector<std::pair<std::string, std::string>> fields;
    } cases[] = {
        {"the defaults", " -sp SP_Weekly", "", "",
         {{"storagePolicy.id", "2"}, {"storagePolicy.name", "SP_Weekly"}, {"copy.id", "0"}, {"copy.name", ""},
          {"priority", "266"}, {"streams", "1"}, {"mediaStatus", "0"}, {"options", "0"}, {"retryHours", "-1"},
          {"retryCount", "-1"}, {"alert.id", "0"}, {"exportLocation.id", "0"}, {"transitLocation.id", "0"}}},
        {"priorities 0 and 999 pass", " -sp SP_Weekly", "[priority]\n0\n", "", {{"priority", "0"}}},
        {"priority 999", " -sp SP_Weekly", "[priority]\n999\n", "", {{"priority", "999"}}},
        {"media statuses full and bad", " -sp SP_Weekly", "[mediastatus]\nY_FULL\nY_BAD\n", "",
         {{"mediaStatus", "258"}}},
        {"every media status", " -sp SP_Weekly", "[mediastatus]\nY_ACTIVE\nY_READONLY\nY_FULL\nY_BAD\n", "",
         {{"mediaStatus", "387"}}},
        {"the one option", " -sp SP_Weekly", "[options]\nYB_WAIT_INLINE_COPY_RES\n", "", {{"options", "1"}}},
        {"the last policy of a name in any case", " -sp SP_DAILY", "", "",
         {{"storagePolicy.id", "3"}, {"storagePolicy.name", "SP_DAILY"}}},
        {"the copy of the last policy", " -sp sp_daily -spc secondary", "", "",
         {{"storagePolicy.id", "3"}, {"copy.id", "5"}, {"copy.name", "secondary"}}},
        {"the last location of a name", " -sp SP_Weekly", "[exportlocation]\nOFFSITE VAULT\n[transitlocation]\nCourier Van\n",
         "", {{"exportLocation.id", "3"}, {"transitLocation.id", "2"}}},
        {"the file's policy replaces -sp before it", " -sp SP_Weekly", "[sp]\nSP_Logs\n", "",
         {{"storagePolicy.id", "4"}}},
        {"-sp after -af replaces the file's", "", "[sp]\nSP_Logs\n", " -sp SP_Weekly", {{"storagePolicy.id", "2"}}},
        {"an alert id wins over a name", " -sp SP_Weekly", "[alertid]\n7\n[alert]\nNo Such Alert\n", "",
         {{"alert.id", "7"}}},
        {"the file's other values", " -sp SP_Weekly",
         "[usevms]\n1\n[streamcount]\n4\n[startnewmedia]\n1\n[markmediafull]\n1\n[startsuspended]\n1\n"
         "[retrytime]\n2\n[retryno]\n3\n[selrecentfull]\n1\n[jobdescription]\none\ntwo\n",
         "",
         {{"useVms", "1"}, {"streams", "4"}, {"startNewMedia", "1"}, {"markMediaFull", "1"}, {"startSuspended", "1"},
          {"retryHours", "2"}, {"retryCount", "3"}, {"selectMostRecentFull", "1"}, {"jobDescription", "one,two"}}},
    };
    for (const Case& c : cases) {
        ytest::CommandRun run = runWithFile(c.before, c.file, c.after);
        EXPECT_EQ(run.code, 0) << c.what << ": " << run.err;
        for (const auto& [field, value] : c.fields) EXPECT_EQ(sent(field), value) << c.what << ": " << field;
    }
}

TEST_F(AuxCopyTest, LookupsAreMadeOnlyForWhatIsNamed) {
    traceCalls();
    struct Case {
        const char* what;
        std::string file;
        std::string options;
        std::vector<std::string> calls;
    } cases[] = {
        {"policy only", "", " -sp SP_Weekly",
         {"YSDKInitialize", "YSDKGetStoragePolicies", "YSDKAuxCopy", "YSDKDeInitialize"}},
        {"a copy", "", " -sp sp_daily -spc Secondary",
         {"YSDKInitialize", "YSDKGetStoragePolicies", "YSDKGetStoragePolicyCopies", "YSDKAuxCopy",
          "YSDKDeInitialize"}},
        {"both locations from one listing", "[exportlocation]\nOffsite Vault\n[transitlocation]\nCourier Van\n",
         " -sp SP_Weekly",
         {"YSDKInitialize", "YSDKGetStoragePolicies", "YSDKGetLocations", "YSDKAuxCopy", "YSDKDeInitialize"}},
        {"an alert name", "[alert]\nDISK SPACE LOW\n", " -sp SP_Weekly",
         {"YSDKInitialize", "YSDKGetStoragePolicies", "YSDKGetAlerts", "YSDKAuxCopy", "YSDKDeInitialize"}},
    };
    for (const Case& c : cases) {
        ytest::CommandRun run = runWithFile(c.options, c.file);
        EXPECT_EQ(run.code, 0) << c.what << ": " << run.err;
        EXPECT_EQ(calls(), c.calls) << c.what;
    }
}

TEST_F(AuxCopyTest, NamesNotFound) {
    traceCalls();
    struct Case {
        std::string options;
        std::string file;
        std::string error;
    } cases[] = {
        {" -sp SP_Dail", "", "auxcopy: Error 0x303: Invalid Storage Policy name SP_Dail\n"},
        {" -sp SP_Weekly -spc Offsite", "", "auxcopy: Error 0x303: Invalid Storage Policy Copy name Offsite\n"},
        // SP_Daily and sp_daily, neither spelled so: the later, which has no copy Offsite.
        {" -sp SP_DAILY -spc Offsite", "", "auxcopy: Error 0x303: Invalid Storage Policy Copy name Offsite\n"},
        {" -sp SP_Weekly", "[exportlocation]\nOffsite\n", "auxcopy: Error 0x303: Invalid export location name Offsite\n"},
        {" -sp SP_Weekly", "[transitlocation]\nCourier Vans\n",
         "auxcopy: Error 0x303: Invalid transit location name Courier Vans\n"},
        {" -sp SP_Weekly", "[alert]\nBackup\n", "auxcopy: Error 0x303: Invalid Alert name Backup\n"},
    };
    for (const auto& c : cases) {
        ytest::CommandRun run = runWithFile(c.options, c.file);
        EXPECT_EQ(run.code, 2) << c.error;
        EXPECT_EQ(run.err, c.error);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(journal("YSDKAuxCopy").empty()) << c.error;
    }
}

TEST_F(AuxCopyTest, AStartedJobIsPrintedAndListed) {
    ytest::CommandRun run = ytest::runCommand(yclAuxCopy, " -sp sp_daily -spc Secondary");
    ASSERT_EQ(run.code, 0) << run.err;
    const int64_t id = std::stoll(run.out);
    EXPECT_EQ(run.out, ytest::Cell(std::to_string(id), std::to_string(id).size() + 4) + "\n");
    ysdk::jobs::JobRecord job = readJob(id);
    EXPECT_EQ(job.operation, "Aux Copy");
    EXPECT_EQ(job.storagePolicyName, "sp_daily");
    EXPECT_EQ(job.priority, 266);

    for (const char* call : {"YSDKInitialize", "YSDKGetStoragePolicies", "YSDKGetStoragePolicyCopies", "YSDKAuxCopy"}) {
        clearFaults();
        failCall(call, 0x202);
        ytest::CommandRun failed = ytest::runCommand(yclAuxCopy, " -sp sp_daily -spc Secondary");
        EXPECT_EQ(failed.code, 2) << call;
        EXPECT_EQ(failed.out, "") << call;
        EXPECT_EQ(failed.err, "auxcopy: Error 0x202: The Hubserve cannot be reached\n") << call;
    }
    // A close that fails once the job started: the job id, the warning, and 0.
    clearFaults();
    failCall("YSDKDeInitialize", 0x202);
    ytest::CommandRun closing = ytest::runCommand(yclAuxCopy, " -sp sp_daily -spc Secondary");
    clearFaults();
    EXPECT_EQ(closing.code, 0);
    EXPECT_EQ(closing.err, ytest::CloseFailedWarning("auxcopy", ytest::kUnreachable));
    EXPECT_NE(closing.out.find_first_of("0123456789"), std::string::npos) << closing.out;
}

}  // namespace aux_copy_test
