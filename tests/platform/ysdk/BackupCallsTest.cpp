#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "ysdk/Errors.h"
#include "ysdk/Jobs.h"

namespace backup_calls_test {

class BackupCallsTest : public ytest::HubserveSessionTest {};

// A backup whose storage policy names no policy (a request may name any)
// writes to no copy: once it completes no copy holds it, and its index
// entries, which only a holding copy offers, are not recorded.
TEST_F(BackupCallsTest, ABackupThatWroteToNoCopyRecordsNoIndexEntries) {
    // A backup of linux01's home through a storage policy, completed: the
    // copies that hold it, then its index entries.
    const auto completed = [this](const char* policy) {
        ysdk::jobs::NewJob home;
        home.operation = "Backup";
        home.storagePolicyName = policy;
        home.target = {1, "linux01", 29, "Y_LINUX_FS", 1, "DefaultInstanceName", 1, "defaultBackupSet", 2, "home"};
        const std::string job = std::to_string(startJob(home));
        EXPECT_TRUE(ysdk::admin::setJobState(kHost, std::stoll(job), "Completed").ok()) << policy;
        return std::make_pair(hubcellNumber("SELECT count(*) FROM job_copies WHERE job_id = " + job),
                              hubcellNumber("SELECT count(*) FROM protected_files WHERE job_id = " + job));
    };
    for (const char* policy : {"", "SP_Nowhere"})
        EXPECT_EQ(completed(policy), std::make_pair(int64_t{0}, int64_t{0})) << policy;
    // SP_Daily's Primary writes to Disk Library: it holds the backup, whose home folder is recorded.
    changeHubcell(
        "INSERT INTO copy_data_paths(copy_id, media_agent_id, library_id, drive_pool_id, scratch_pool_id) "
        "VALUES (1, 2, 2, 0, 0);");
    EXPECT_EQ(completed("SP_Daily"), std::make_pair(int64_t{1}, int64_t{1}));
}

// A backup protects its subclient's content as it stood when the job started:
// content changed while it runs (added, taken off, replaced) is no part of
// it, and a backup started after the change protects the new content.
TEST_F(BackupCallsTest, ABackupIndexesTheContentItsSubclientHeldAsItStarted) {
    changeHubcell(
        "INSERT INTO copy_data_paths(copy_id, media_agent_id, library_id, drive_pool_id, scratch_pool_id) "
        "VALUES (1, 2, 2, 0, 0);");
    // Sets the content of linux01's home through the subclient call.
    const auto setHome = [](std::vector<std::string> content) {
        _YSetSubclientParameters request;
        request.operation = 3;
        request.subclientId = 2;
        request.storagePolicyId = -1;
        request.content = std::move(content);
        _YSetSubclientInfo info;
        EXPECT_EQ(YSDKSetSubclients(&request, &info), 0);
    };
    // A backup of home through the backup call.
    const auto startHome = [] {
        _YBackupParameters request;
        request.clientId = 1;
        request.subclientId = 2;
        request.levelAndOptions = 0x1;
        YBackupInfo info;
        EXPECT_EQ(YSDKBackup(&request, &info), 0);
        return info.jobId;
    };
    const auto indexed = [this](int64_t job) {
        std::vector<std::string> paths;
        for (int64_t row = 0;; ++row) {
            const std::string path =
                hubcellText("SELECT path FROM protected_files WHERE job_id = " + std::to_string(job) +
                            " ORDER BY id LIMIT 1 OFFSET " + std::to_string(row));
            if (path.empty()) return paths;
            paths.push_back(path);
        }
    };
    const struct {
        const char* what;
        std::vector<std::string> before, during;
    } cases[] = {
        {"a path added while it runs", {"/home"}, {"/home", "/srv"}},
        {"a path taken off while it runs", {"/home", "/srv"}, {"/srv"}},
        {"the content replaced while it runs", {"/home"}, {"/opt"}},
        {"the content emptied while it runs", {"/home", "/srv"}, {}},
    };
    for (const auto& c : cases) {
        setHome(c.before);
        const int64_t running = startHome();
        // An empty request keeps the content: emptying it is the one change no call makes.
        if (c.during.empty())
            changeHubcell("DELETE FROM subclient_content WHERE subclient_id = 2;");
        else
            setHome(c.during);
        const int64_t later = startHome();
        ASSERT_TRUE(ysdk::admin::setJobState(kHost, running, "Completed").ok()) << c.what;
        ASSERT_TRUE(ysdk::admin::setJobState(kHost, later, "Completed").ok()) << c.what;
        EXPECT_EQ(indexed(running), c.before) << c.what;
        EXPECT_EQ(indexed(later), c.during) << c.what;
    }
}

TEST_F(BackupCallsTest, LocationsAreListedInTheHubservesOrder) {
    _YLocationInfo* records = nullptr;
    int32_t count = -1;
    ASSERT_EQ(YSDKGetLocations(&records, &count), 0);
    std::vector<std::string> listed;
    for (int32_t i = 0; i < count; ++i)
        listed.push_back(std::to_string(records[i].id) + " " + records[i].name + " " + std::to_string(records[i].type));
    delete[] records;
    EXPECT_EQ(listed, (std::vector<std::string>{"1 Offsite Vault 6", "2 Courier Van 10", "3 offsite vault 6"}));
}

TEST_F(BackupCallsTest, AnApplicationIdIsASubclientsId) {
    struct Case {
        int64_t id;
        YSDKResult code;
        std::vector<int64_t> ids;  // client, agent type, instance, backup set, subclient
    } cases[] = {
        {2, 0, {1, 29, 1, 1, 2}},
        {6, 0, {1, 22, 2, 4, 6}},
        {999, ysdk::kCode<"NoSuchEntity">, {0, 0, 0, 0, 0}},
        {-5, ysdk::kCode<"NoSuchEntity">, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        _YApplicationIDInfo info;
        EXPECT_EQ(YSDKProcessApplicationID(c.id, &info), c.code) << c.id;
        EXPECT_EQ((std::vector<int64_t>{info.clientId, info.appType, info.instanceId, info.backupSetId,
                                        info.subclientId}),
                  c.ids)
            << c.id;
    }
}

TEST_F(BackupCallsTest, AnInstancesEntityInfoCarriesItsOnDemandFlag) {
    changeHubcell("UPDATE instances SET on_demand = 1 WHERE id = 3;");
    struct Case {
        int id;
        int kind;
        YSDKResult code;
        std::string name;
        int flags;
    } cases[] = {
        {2, 3, 0, "ORCL", 0},
        {3, 3, 0, "orcltest", 0x4},
        {99, 3, ysdk::kCode<"NoSuchEntity">, "", 0},
        {2, 1, ysdk::kCode<"BadRequest">, "", 0},
    };
    for (const Case& c : cases) {
        _YEntityInfo info;
        EXPECT_EQ(YSDKGetEntityInfo(c.id, c.kind, &info), c.code) << c.id << " " << c.kind;
        EXPECT_EQ(std::string(info.name), c.name) << c.id;
        EXPECT_EQ(info.flags, c.flags) << c.id;
    }
}

TEST_F(BackupCallsTest, ADataPathTurnsNamesIntoIds) {
    _YGetDataPathParameters request;
    request.mediaAgents = {"MA01", "ma02"};
    request.libraries = {"disk library"};
    request.drivePools = {"MDP_Old"};
    request.scratchPools = {"Cleaning Media", "Old Scratch"};
    _YDataPathInfo ids;
    ASSERT_EQ(YSDKGetDataPath(&request, &ids), 0);
    EXPECT_EQ(ids.mediaAgentIds, (std::vector<int>{3, 2})) << "the twin spelled so, else the last";
    EXPECT_EQ(ids.libraryIds, std::vector<int>{2});
    EXPECT_EQ(ids.drivePoolIds, std::vector<int>{2});
    EXPECT_EQ(ids.scratchPoolIds, (std::vector<int>{2, 3}));

    request.scratchPools.push_back("No Pool");
    _YDataPathInfo unchanged;
    unchanged.libraryIds = {42};
    EXPECT_EQ(YSDKGetDataPath(&request, &unchanged), ysdk::kCode<"NoSuchDataPath">);
    EXPECT_EQ(unchanged.libraryIds, std::vector<int>{42});
    EXPECT_TRUE(unchanged.mediaAgentIds.empty());
}

TEST_F(BackupCallsTest, ValidationRefusesClientsThatCannotBeBackedUp) {
    changeHubcell("UPDATE clients SET backup_disabled = 1 WHERE id = 2;");
    struct Case {
        int id;
        std::string name;
        YSDKResult code;
    } cases[] = {
        {0, "linux01", 0},
        {0, "OLDHOST", 0},        // the twin spelled so: the active OLDHOST
        {0, "oldhost", 0x307},    // the twin spelled so: the deconfigured oldhost
        {0, "OldHost", 0},        // spelled as neither: the last, OLDHOST
        {5, "", 0x307},      // by id: the deconfigured oldhost
        {0, "winsrv01", ysdk::kCode<"BackupDisabled">},
        {0, "nohost", ysdk::kCode<"NoSuchEntity">},
    };
    for (const Case& c : cases) {
        _YBackupParameters request;
        request.clientId = c.id;
        std::snprintf(request.clientName, sizeof request.clientName, "%s", c.name.c_str());
        EXPECT_EQ(YSDKValidateBackup(&request), c.code) << c.id << " " << c.name;
    }
}

TEST_F(BackupCallsTest, ABackupStartsARunningJobOfItsSubclient) {
    changeHubcell("UPDATE clients SET backup_disabled = 1 WHERE id = 4;");
    struct Case {
        const char* what;
        int clientId;
        int backupSetId;
        int subclientId;
        YSDKResult code;
        std::string subclient;  // of the job; "-1" when no job starts
    } cases[] = {
        {"a subclient", 1, 1, 3, 0, "etc"},
        {"a backup set's default subclient", 1, 1, 0, 0, "default"},
        {"neither", 1, 0, 0, 0, ""},
        {"a subclient of another client", 2, 0, 3, ysdk::kCode<"NoSuchEntity">, ""},
        {"a subclient that does not exist", 1, 0, 99, ysdk::kCode<"NoSuchEntity">, ""},
        {"a deconfigured client", 5, 0, 0, 0x307, ""},
        {"backups disabled", 4, 0, 0, 0, "-1"},
    };
    for (const Case& c : cases) {
        _YBackupParameters request;
        request.clientId = c.clientId;
        request.backupSetId = c.backupSetId;
        request.subclientId = c.subclientId;
        request.levelAndOptions = 0x2;
        YBackupInfo info;
        EXPECT_EQ(YSDKBackup(&request, &info), c.code) << c.what;
        if (c.code != 0) continue;
        if (c.subclient == "-1") {
            EXPECT_EQ(info.jobId, -1) << c.what;
            continue;
        }
        ysdk::jobs::JobRecord job;
        ASSERT_TRUE(ysdk::admin::readJob(kHost, info.jobId, &job).ok()) << c.what;
        EXPECT_EQ(job.state, "Running") << c.what;
        EXPECT_EQ(job.backupLevel, "Incremental") << c.what;
        EXPECT_EQ(job.target.clientId, c.clientId) << c.what;
        EXPECT_EQ(job.target.subclientName, c.subclient) << c.what;
        EXPECT_TRUE(info.xml.empty()) << c.what;
    }
}

// A backup writes to the primary copy of the storage policy it names, the
// request's or else its subclient's: a name no policy has, or a policy
// without a primary copy, is refused, naming it, and starts no job.
TEST_F(BackupCallsTest, ABackupNeedsThePrimaryCopyOfTheStoragePolicyItNames) {
    // SP_Empty loses its primary copy, as a store of an older build may hold a policy without copies.
    leaveInvariantUnchecked("policy_has_one_primary_copy", "SP_Empty is planted without copies, to back up to it");
    changeHubcell("DELETE FROM storage_policy_copies WHERE policy_id = 5;");
    struct Case {
        const char* what;
        const char* policy;  // the request's
        std::string written;  // the job's storage policy; empty when refused
    } cases[] = {
        {"the subclient's", "", "SP_Daily"},
        {"a policy by its name", "SP_Weekly", "SP_Weekly"},
        {"in another case", "sp_weekly", "sp_weekly"},
        {"a name one letter short", "SP_Weekl", ""},
        {"a name one letter longer", "SP_Weekly2", ""},
        {"a policy without a copy", "SP_Empty", ""},
    };
    for (const Case& c : cases) {
        _YBackupParameters request;
        request.clientId = 1;
        request.subclientId = 2;
        request.levelAndOptions = 0x2;
        std::snprintf(request.storagePolicyName, sizeof request.storagePolicyName, "%s", c.policy);
        const int64_t jobsBefore = hubcellNumber("SELECT count(*) FROM jobs");
        YBackupInfo info;
        YSDKResult code = YSDKBackup(&request, &info);
        if (c.written.empty()) {
            EXPECT_EQ(code, ysdk::kCode<"NoSuchStoragePolicy">) << c.what;
            EXPECT_EQ(YSDKGetErrorString(&code), std::string("The Hubcell holds no storage policy named ") + c.policy +
                                                     " with a primary copy for the backup to write to.")
                << c.what;
            EXPECT_EQ(hubcellNumber("SELECT count(*) FROM jobs"), jobsBefore) << c.what;
            continue;
        }
        ASSERT_EQ(code, 0) << c.what;
        ysdk::jobs::JobRecord job;
        ASSERT_TRUE(ysdk::admin::readJob(kHost, info.jobId, &job).ok()) << c.what;
        EXPECT_EQ(job.storagePolicyName, c.written) << c.what;
    }
}

TEST_F(BackupCallsTest, TheXmlFlagAsksForTheRequestInsteadOfAJob) {
    _YBackupParameters request;
    request.clientId = 1;
    request.subclientId = 2;
    request.xmlRequest = 1;
    std::snprintf(request.description, sizeof request.description, "%s", "a <b> & \"c\"");
    std::snprintf(request.connectString, sizeof request.connectString, "%s", "sys/secret@db");
    YBackupInfo info;
    ASSERT_EQ(YSDKBackup(&request, &info), 0);
    EXPECT_EQ(info.jobId, 0);
    EXPECT_NE(info.xml.find("<option name=\"subclient.id\" value=\"2\"/>"), std::string::npos) << info.xml;
    EXPECT_NE(info.xml.find("value=\"a &lt;b&gt; &amp; &quot;c&quot;\""), std::string::npos) << info.xml;
    EXPECT_EQ(info.xml.find("secret"), std::string::npos) << "the connect string is never handed out";
    ysdk::jobs::JobRecord job;
    EXPECT_FALSE(ysdk::admin::readJob(kHost, 1, &job).ok()) << "no job was started";
}

}  // namespace backup_calls_test
