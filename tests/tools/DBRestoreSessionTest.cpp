// An Oracle restore started by yoperation in one process is listed by ylist
// job in another; a database type the restore does not take is refused, and a
// find on the database road starts no job.

#include <string>

#include "support/Hubserve.h"

namespace {

using ytest::ProcessRun;
using ytest::runTool;

class DBRestoreSessionTest : public ytest::HubserveTest {};

TEST_F(DBRestoreSessionTest, AnOracleRestoreIsListedAsAJob) {
    ProcessRun restored = runTool("yoperation", {"restore", "-sc", "linux01", "-a", "Y_ORACLE", "-i", "orcl"});
    ASSERT_EQ(restored.status, 0) << restored.err;
    const std::string id = restored.out.substr(0, restored.out.find(' '));
    ASSERT_FALSE(id.empty()) << restored.out;
    EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos) << restored.out;
    EXPECT_EQ(restored.out, id + "    \n");

    ProcessRun listed = runTool("ylist", {"job"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    const size_t line = listed.out.find("\n" + id + " ");
    ASSERT_NE(line, std::string::npos) << listed.out;
    const std::string row = listed.out.substr(line + 1, listed.out.find('\n', line + 1) - line - 1);
    EXPECT_NE(row.find(" Restore "), std::string::npos) << row;
    const ysdk::jobs::JobRecord job = readJob(std::stoll(id));
    EXPECT_EQ(job.target.clientName, "linux01");
    EXPECT_EQ(job.target.appType, 22);
    EXPECT_EQ(job.target.instanceName, "orcl");

    ProcessRun refused = runTool("yoperation", {"restore", "-sc", "linux01", "-a", "Y_DB2", "-sc", "h"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "restore: Error 0x303: Y_DB2 Datapod is not supported by this command\n");
    EXPECT_EQ(refused.out, "");
}

// A find only ever searches: on the Oracle road it is refused before the
// session opens, and no job appears.
TEST_F(DBRestoreSessionTest, AnOracleFindStartsNoJob) {
    traceCalls();
    const ProcessRun before = runTool("ylist", {"job"});
    ASSERT_EQ(before.status, 0) << before.err;
    clearJournal();
    ProcessRun found = runTool("yoperation", {"find", "-sc", "linux01", "-a", "Y_ORACLE", "-i", "orcl"});
    EXPECT_EQ(found.status, 1);
    EXPECT_EQ(found.err, "restore: Error 0x303: Find is not supported for Y_ORACLE Datapod\n");
    EXPECT_EQ(found.out, "");
    EXPECT_TRUE(journal("YSDKInitialize").empty()) << "no session was opened";
    const ProcessRun after = runTool("ylist", {"job"});
    ASSERT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(after.out, before.out);
}

}  // namespace
