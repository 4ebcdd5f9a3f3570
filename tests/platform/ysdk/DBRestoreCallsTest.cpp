#include <cstring>
#include <string>

#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "ysdk/Errors.h"

namespace db_restore_calls_test {

class DBRestoreCallsTest : public ytest::HubserveSessionTest {
protected:
    // Completed backups of linux01's Oracle instance ORCL (its subclients
    // default and archivelogs) and of winsrv01's SQL Server instance (its
    // default subclient, 9), which SP_Daily's primary copy holds in Disk
    // Library but for the newest of ORCL's default, which no copy holds.
    // winsrv01's SQL Server Datapod is configured, to restore to.
    void SetUp() override {
        HubserveSessionTest::SetUp();
        changeHubcell(
            "UPDATE agents SET inactive = 0 WHERE id = 4;"
            "INSERT INTO subclients(id, backup_set_id, name, is_default, storage_policy, description) VALUES "
            "(9, 6, 'default', 1, 'SP_Daily', '');"
            "INSERT INTO jobs(id, category, operation, state, client_id, client_name, app_type, instance_id, "
            "instance_name, backup_set_id, backup_set_name, subclient_id, subclient_name, storage_policy_name, "
            "start_time, end_time) VALUES "
            "(9100, 2, 'Backup', 'Completed', 1, 'linux01', 22, 2, 'ORCL', 4, 'default', 4, 'default', 'SP_Daily', "
            "1700000000, 1700000600), "
            "(9101, 2, 'Backup', 'Completed', 1, 'linux01', 22, 2, 'ORCL', 4, 'default', 4, 'default', 'SP_Daily', "
            "1700100000, 1700100600), "
            "(9102, 2, 'Backup', 'Completed', 1, 'linux01', 22, 2, 'ORCL', 4, 'default', 4, 'default', 'SP_Daily', "
            "1700200000, 1700200600), "
            "(9103, 2, 'Backup', 'Completed', 1, 'linux01', 22, 2, 'ORCL', 4, 'default', 6, 'archivelogs', "
            "'SP_Logs', 1700150000, 1700150600), "
            "(9104, 2, 'Backup', 'Completed', 2, 'winsrv01', 81, 5, 'MSSQLSERVER', 6, 'default', 9, 'default', "
            "'SP_Daily', 1700000000, 1700000600); "
            "INSERT INTO job_copies(job_id, copy_id, library_id) VALUES "
            "(9100, 1, 2), (9101, 1, 2), (9103, 6, 2), (9104, 1, 2);");
    }

    // A restore of an agent of linux01 (1) or winsrv01 (2).
    static void name(_YDBRestoreParameters& request, int clientId, const char* client, int appType) {
        request.sourceClientId = clientId;
        std::strcpy(request.sourceClientName, client);
        request.destinationClientId = clientId;
        std::strcpy(request.destinationClientName, client);
        request.appType = appType;
    }
};

TEST_F(DBRestoreCallsTest, ARestoreOfAnInstalledAgentStartsAJob) {
    struct Case {
        const char* what;
        int clientId;
        const char* client;
        int appType;
        YSDKResult code;
    } cases[] = {
        {"linux01's Oracle agent", 1, "linux01", 22, 0},
        {"an agent linux01 lacks", 1, "linux01", 80, ysdk::kCode<"AgentNotInstalled">},
        {"winsrv01's SQL Server agent", 2, "winsrv01", 81, 0},
        {"a client refused by a store rule", 4, "MIXED12", 22, 0x308},
        {"an agent no copy holds a backup of", 3, "mixed13", 22, ysdk::kCode<"NoProtectedFiles">},
    };
    changeHubcell("INSERT INTO restore_refusals(id, client_name, code) VALUES (1, 'mixed12', 776);");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        _YDBRestoreParameters request;
        name(request, c.clientId, c.client, c.appType);
        request.startSuspended = 1;
        YRestoreInfo info;
        YSDKResult code = YSDKDBRestore(&request, &info);
        ASSERT_EQ(code, c.code);
        // The refusal names the client, until the next call starts.
        if (code == ysdk::kCode<"AgentNotInstalled">) {
            EXPECT_STREQ(YSDKGetErrorString(&code), "The Datapod is not installed on the client linux01.");
            EXPECT_STREQ(YSDKGetLastErrorString(), "The Datapod is not installed on the client linux01.");
            _YDBRestoreParameters installed;
            name(installed, 2, "winsrv01", 81);
            ASSERT_EQ(YSDKDBRestore(&installed, &info), 0);
            EXPECT_STREQ(YSDKGetErrorString(&code), "The Datapod is not installed on the client.");
        }
        if (code == ysdk::kCode<"NoProtectedFiles">) {
            EXPECT_STREQ(YSDKGetErrorString(&code),
                         "No copy holds a backup of the database on the client mixed13: there is nothing to restore.");
        }
        if (c.code != 0) continue;
        const ysdk::jobs::JobRecord job = readJob(info.jobId);
        EXPECT_EQ(job.category, ysdk::jobs::kRestoreJobs);
        EXPECT_EQ(job.state, "Suspended");
        EXPECT_EQ(job.target.clientName, c.client);
        EXPECT_EQ(job.target.appType, c.appType);
    }
}

// A database restore reads, of each subclient of the database it names, the
// newest backup a copy holds, and records it; a database no copy holds a
// backup of is refused, naming it, and starts no job.
TEST_F(DBRestoreCallsTest, ARestoreReadsTheNewestBackupOfEachSubclientThatACopyHolds) {
    struct Case {
        const char* what;
        int instance;
        const char* instanceName;
        int backupSet;
        int subclient;
        const char* subclientName;
        std::string read;  // the jobs it reads; empty: refused with the text
        std::string refusal;
    } cases[] = {
        {"the whole instance", 2, "ORCL", 0, 0, "", "9101,9103", ""},
        {"no instance named", 0, "", 0, 0, "", "9101,9103", ""},
        {"one subclient", 2, "ORCL", 4, 6, "archivelogs", "9103", ""},
        {"the subclient whose newest backup no copy holds", 2, "ORCL", 4, 4, "default", "9101", ""},
        {"an instance without a backup", 3, "orcltest", 0, 0, "", "",
         "No copy holds a backup of the instance orcltest of Y_ORACLE on the client linux01: there is nothing to "
         "restore."},
        {"a subclient without a backup", 2, "ORCL", 4, 5, "(command line)", "",
         "No copy holds a backup of the subclient (command line) of the instance ORCL of Y_ORACLE on the client "
         "linux01: there is nothing to restore."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        _YDBRestoreParameters request;
        name(request, 1, "linux01", 22);
        std::strcpy(request.appName, "Y_ORACLE");
        request.instanceId = c.instance;
        std::strcpy(request.instanceName, c.instanceName);
        request.backupSetId = c.backupSet;
        request.subclientId = c.subclient;
        std::strcpy(request.subclientName, c.subclientName);
        const int64_t jobsBefore = hubcellNumber("SELECT count(*) FROM jobs");
        YRestoreInfo info;
        YSDKResult code = YSDKDBRestore(&request, &info);
        if (c.read.empty()) {
            EXPECT_EQ(code, ysdk::kCode<"NoProtectedFiles">);
            EXPECT_EQ(YSDKGetErrorString(&code), c.refusal);
            EXPECT_EQ(hubcellNumber("SELECT count(*) FROM jobs"), jobsBefore) << "a refusal starts no job";
            continue;
        }
        ASSERT_EQ(code, 0);
        EXPECT_EQ(hubcellText("SELECT group_concat(job_id) FROM (SELECT job_id FROM jobs_read WHERE reader_job_id = " +
                              std::to_string(info.jobId) + " ORDER BY job_id)"),
                  c.read);
    }
}

TEST_F(DBRestoreCallsTest, TheXmlFlagHandsTheRequestBackAndStartsNothing) {
    traceCalls();
    _YDBRestoreParameters request;
    name(request, 1, "linux01", 22);
    request.inic = 1;
    std::strcpy(request.oracle.connectString, "sys/s3cret@orcl");
    std::strcpy(request.oracle.restoreTag, "TAG7");
    YRestoreInfo info;
    ASSERT_EQ(YSDKDBRestore(&request, &info), 0);
    EXPECT_EQ(info.jobId, 0);
    EXPECT_NE(info.xml.find("<DBRestoreRequest>"), std::string::npos) << info.xml;
    EXPECT_NE(info.xml.find("name=\"oracle.restoreTag\" value=\"TAG7\""), std::string::npos) << info.xml;
    EXPECT_EQ(info.xml.find("s3cret"), std::string::npos) << "a connect string is shown only as given";
    EXPECT_EQ(journal("YSDKDBRestore").back().field("oracle.connectStringGiven"), "yes");

    EXPECT_EQ(YSDKDBRestore(nullptr, &info), ysdk::kCode<"BadRequest">);
    EXPECT_EQ(YSDKDBRestore(&request, nullptr), ysdk::kCode<"BadRequest">);
}

}  // namespace db_restore_calls_test
