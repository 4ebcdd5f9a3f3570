// ycreate sp: the data path resolved from the names (media agent, library,
// drive pool under the master pools, scratch pool, the silo path), the checks
// before the session, the duplicate test and what the request carries.

#include <algorithm>
#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ycommand/Commands.h"

namespace create_sp_test {

using ytest::Error;
using ytest::Line;
using ytest::ProcessRun;
using ytest::Text;

const std::string kUsage =
    "Usage: sp [-hs hubserver] -sp storagepolicy -m mediaagent -l library -d drivepool -srp scratchpool "
    "[-isp incstoragepolicy] [-tf tokenfile] [-tk token] [-ddpath deduppath] [-siloBackup siloBackup] "
    "[-siloDPLib siloDPLib] [-siloDPMediaAgent siloDPMediaAgent] [-siloDPDrivePool siloDPDrivePool] "
    "[-siloDPScratchPool siloDPScratchPool] [-dfmServerName dfmServerName] [-h]\n" +
    ytest::kUsageHint;
const std::string kCreated = "Created storage policy successfully.\n";

// ma01 (1) and MA01 (3) differ only in case: MA01, the later, holds these
// libraries. "DP Shared" is under both master pools of Lib A; "Dup Lib" is
// listed enabled then disabled, "Rev Lib" disabled then enabled.
const char* const kDataPaths =
    "INSERT INTO libraries(id, name, media_agent_id, type, verify_restriction, enabled) VALUES "
    "(10, 'Lib A', 3, 1, 0, 1), (11, 'Dup Lib', 3, 1, 0, 1), (12, 'dup lib', 3, 1, 0, 0), "
    "(13, 'Disk B', 3, 3, 0, 1), (14, 'Rev Lib', 3, 1, 0, 0), (15, 'rev lib', 3, 1, 0, 1); "
    "INSERT INTO master_drive_pools(id, library_id, name) VALUES (10, 10, 'MDP One'), (11, 10, 'MDP Two'); "
    "INSERT INTO drive_pools(id, master_pool_id, name) VALUES "
    "(10, 10, 'DP Shared'), (11, 11, 'dp shared'), (12, 11, 'DP Only Two'); "
    "INSERT INTO scratch_pools(id, library_id, name) VALUES (10, 10, 'Scratch A'), (11, 10, 'scratch a'); "
    // ma02 also holds Lib C, whose "DP C" is under both of its master pools.
    "INSERT INTO libraries(id, name, media_agent_id, type, verify_restriction, enabled) VALUES "
    "(16, 'Lib C', 2, 1, 0, 1); "
    "INSERT INTO master_drive_pools(id, library_id, name) VALUES (12, 16, 'M1'), (13, 16, 'M2'); "
    "INSERT INTO drive_pools(id, master_pool_id, name) VALUES (13, 12, 'DP C'), (14, 13, 'dp c'); "
    "INSERT INTO scratch_pools(id, library_id, name) VALUES (12, 16, 'S C');";

const std::vector<std::string> kIdFields = {"mediaAgent.id",  "library.id",       "drivePool.id",
                                            "scratchPool.id", "siloMediaAgent.id", "siloLibrary.id",
                                            "siloDrivePool.id", "siloScratchPool.id"};

struct DataPathCase : ytest::RunCase {
    std::vector<std::string> ids;  // kIdFields as sent; none sent when empty
};

class CreateSPTest : public ytest::CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        changeHubcell(kDataPaths);
    }

    // Runs a case once in console mode (a second run would meet the policy
    // the first created) and checks its code and what it printed.
    void runCase(const ytest::RunCase& c) {
        clearJournal();
        ytest::CommandRun run = ytest::runCommand(yclCreateSP, c.args);
        std::string out, err;
        for (const ytest::Printed& printed : c.printed) (printed.error ? err : out) += printed.text;
        EXPECT_EQ(run.code, c.code) << c.what;
        EXPECT_EQ(run.out, out) << c.what;
        EXPECT_EQ(run.err, err) << c.what;
    }
};

TEST_F(CreateSPTest, DataPathResolution) {
    traceCalls();
    const std::string lib = " -m ma01 -l \"lib a\"";
    int n = 0;
    auto name = [&n] { return " -sp New" + std::to_string(++n); };
    const DataPathCase cases[] = {
        {{"the drive pool of the first master pool wins; last media agent, last scratch pool",
          name() + lib + " -d \"dp shared\" -srp \"SCRATCH A\"", 0, {Text(kCreated)}},
         {"3", "10", "10", "11", "0", "0", "-1", "-1"}},
        {{"a drive pool under the second master pool only", name() + lib + " -d \"DP Only Two\" -srp \"SCRATCH A\"",
          0, {Text(kCreated)}},
         {"3", "10", "12", "11", "0", "0", "-1", "-1"}},
        {{"the silo drive pool: last match over every master pool",
          name() + " -m ma02 -l \"Disk Library\" -siloBackup y -siloDPMediaAgent MA02 -siloDPLib \"lib c\" "
                   "-siloDPDrivePool \"DP C\" -siloDPScratchPool \"s c\"",
          0, {Text(kCreated)}},
         {"2", "2", "0", "0", "2", "16", "14", "12"}},
        {{"with the silo option the scan stops at ma01, which matches both names",
          name() + " -m MA01 -l \"Lib A\" -d \"DP Shared\" -srp \"Scratch A\" -siloBackup Y -siloDPMediaAgent ma01",
          2, {Error("sp: Error 0x303: Invalid Media Library name Lib A\n")}},
         {}},
        {{"a magnetic library without -d and -srp", name() + " -m ma01 -l \"disk b\"", 0, {Text(kCreated)}},
         {"3", "13", "0", "0", "0", "0", "-1", "-1"}},
        {{"an unknown media agent", name() + " -m ma0 -l \"Lib A\" -d x -srp y", 2,
          {Error("sp: Error 0x303: Invalid Media Agent name ma0\n")}},
         {}},
        {{"an unknown silo media agent", name() + lib + " -d x -srp y -siloBackup y -siloDPMediaAgent ma03", 2,
          {Error("sp: Error 0x303: Invalid Silo Media Agent name ma03\n")}},
         {}},
        {{"enabled then disabled library", name() + " -m ma01 -l \"DUP LIB\" -d x -srp y", 2,
          {Error("sp: Error 0x31c: The library DUP LIB is disabled\n")}},
         {}},
        {{"disabled then enabled library", name() + " -m ma01 -l \"Rev Lib\" -d x -srp y", 2,
          {Error("sp: Error 0x31c: The library Rev Lib is disabled\n")}},
         {}},
        {{"a library of another media agent", name() + " -m ma02 -l \"Lib A\" -d x -srp y", 2,
          {Error("sp: Error 0x303: Invalid Media Library name Lib A\n")}},
         {}},
        {{"-d missing for a tape library", name() + lib + " -srp \"Scratch A\"", 1,
          {Error("sp: Error 0x302: Drive Pool name not specified\n"), Text(kUsage)}},
         {}},
        {{"-srp missing for a tape library", name() + lib + " -d \"DP Shared\"", 1,
          {Error("sp: Error 0x302: Scratch Pool name not specified\n"), Text(kUsage)}},
         {}},
        {{"a drive pool in no master pool", name() + lib + " -d \"DP Shared2\" -srp \"Scratch A\"", 2,
          {Error("sp: Error 0x303: Invalid Drive Pool name DP Shared2\n")}},
         {}},
        {{"an unknown scratch pool", name() + lib + " -d \"DP Shared\" -srp \"Scratch\"", 2,
          {Error("sp: Error 0x303: Invalid Scratch Pool name Scratch\n")}},
         {}},
        {{"the silo library spelled exactly like -l",
          name() + " -m ma02 -l \"Disk Library\" -siloBackup y -siloDPMediaAgent ma02 -siloDPLib \"Disk Library\"",
          2, {Error("sp: Error 0x303: Invalid Silo Media Library name Disk Library\n")}},
         {}},
        {{"the silo drive pool missing",
          name() + " -m ma02 -l \"Disk Library\" -siloBackup y -siloDPMediaAgent ma02 -siloDPLib \"Lib C\"", 1,
          {Error("sp: Error 0x302: Silo Drive Pool name not specified\n"), Text(kUsage)}},
         {}},
    };
    for (const DataPathCase& c : cases) {
        runCase(c);
        if (c.ids.empty()) {
            EXPECT_TRUE(journal("YSDKSetStoragePolicy_XML").empty()) << c.what;
            continue;
        }
        std::vector<std::string> fields, values;
        for (size_t i = 0; i < kIdFields.size(); ++i)
            if (!c.ids[i].empty()) fields.push_back(kIdFields[i]), values.push_back(c.ids[i]);
        expectSent("YSDKSetStoragePolicy_XML", fields, values, c.what);
    }
}

TEST_F(CreateSPTest, TheListingOfDrivePoolsFailingOnTheSecondMasterPool) {
    traceCalls();
    failCall("YSDKGetDrivePools", 0x202, 1, 2);
    ytest::CommandRun run = ytest::runCommand(yclCreateSP, " -sp X -m ma01 -l \"Lib A\" -d \"DP Only Two\" -srp y");
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("sp: Error 0x202: "), std::string::npos) << run.err;
    EXPECT_TRUE(journal("YSDKSetStoragePolicy_XML").empty());
}

TEST_F(CreateSPTest, PolicyNamesIncrementalPolicyAndStreams) {
    traceCalls();
    const std::string path = " -m ma01 -l \"Disk B\"";
    const std::string longest(100, 'p');
    const std::string tooLong(101, 'q');
    struct Case : ytest::RunCase {
        std::vector<std::string> fields;
        std::vector<std::string> values;
    };
    const Case cases[] = {
        {{"an existing policy in another case", " -sp sp_WEEKLY" + path, 2,
          {Error("sp: Error 0x303: Duplicate Storage Policy name sp_WEEKLY\n")}},
         {}, {}},
        {{"100 characters", " -sp " + longest + path, 0, {Text(kCreated)}},
         {"storagePolicy.name", "streams"}, {longest, "1"}},
        {{"101 characters", " -sp " + tooLong + path, 1,
          {Error("sp: Error 0x305: Storage policy name cannot be more than 100 characters\n")}},
         {}, {}},
        {{"-isp takes the last match in any case", " -sp Inc1" + path + " -isp SP_DAILY", 0, {Text(kCreated)}},
         {"incrementalStoragePolicy.id", "incrementalStoragePolicy.name"}, {"3", "SP_DAILY"}},
        {{"an empty -isp is not looked up", " -sp Inc2" + path + " -isp", 0, {Text(kCreated)}},
         {"incrementalStoragePolicy.id"}, {"0"}},
        {{"an unknown -isp", " -sp Inc3" + path + " -isp SP_Dail", 2,
          {Error("sp: Error 0x303: Invalid Incremental Storage Policy name SP_Dail\n")}},
         {}, {}},
        {{"-nstr as given", " -sp Streams1" + path + " -nstr 4", 0, {Text(kCreated)}}, {"streams"}, {"4"}},
        {{"-nstr without a value", " -sp Streams2" + path + " -nstr", 0, {Text(kCreated)}}, {"streams"}, {"0"}},
        {{"no -sp", path, 1, {Error("sp: Error 0x302: Storage Policy name not specified\n"), Text(kUsage)}},
         {}, {}},
        {{"no -m", " -sp A -l x", 1, {Error("sp: Error 0x302: Media Agent name not specified\n"), Text(kUsage)}},
         {}, {}},
        {{"no -l", " -sp A -m x", 1, {Error("sp: Error 0x302: Library name not specified\n"), Text(kUsage)}},
         {}, {}},
        {{"a drive pool name longer than its field", " -sp A" + path + " -d " + std::string(1024, 'd'), 1,
          {Error("sp: Error 0x305: Drive Pool name cannot be more than 1023 characters\n")}},
         {}, {}},
    };
    for (const Case& c : cases) {
        runCase(c);
        if (c.code == 1) expectNoCallOnUsageError(c);
        if (c.fields.empty())
            EXPECT_TRUE(journal("YSDKSetStoragePolicy_XML").empty()) << c.what;
        else
            expectSent("YSDKSetStoragePolicy_XML", c.fields, c.values, c.what);
    }
}

TEST_F(CreateSPTest, AnSdkTextIsPrintedAsData) {
    ytest::CommandRun run = ytest::runCommand(yclCreateSP, " -sp %s%n -m %s -l x -d y -srp z");
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, "sp: Error 0x303: Invalid Media Agent name %s\n");
}

TEST_F(CreateSPTest, ACreatedPolicyIsListedByAnotherProcess) {
    ProcessRun created = ytest::runTool("ycreate", {"sp", "-sp", "SP_Tools", "-m", "ma01", "-l", "Lib A", "-d",
                                                     "DP Shared", "-srp", "Scratch A"});
    ASSERT_EQ(created.status, 0) << created.err;
    EXPECT_EQ(created.out, kCreated);
    ProcessRun listed = ytest::runTool("ylist", {"sp"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    const std::vector<std::string> names = {"SP_Daily", "SP_Weekly", "sp_daily", "SP_Logs", "SP_Empty", "SP_Tools"};
    std::string expected;
    for (const std::string& policy : names) expected += Line({{policy, 13}});
    EXPECT_EQ(listed.out, expected);
}

}  // namespace create_sp_test
