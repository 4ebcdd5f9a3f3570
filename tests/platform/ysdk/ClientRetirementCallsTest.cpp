// The stand-in's configure-client and move calls refuse what the Hubserve
// refuses, whatever a command checked before; a sequence of requests changes
// all or nothing, and what a deletion removes no listing shows any more.

#include <cstring>
#include <string>
#include <vector>

#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "ysdk/Admin.h"
#include "ysdk/Errors.h"
#include "ysdk/Users.h"

namespace client_retirement_calls_test {

_YConfigureClientParameters Request(int id, int operation, int appType, int stepFlag, bool force = false) {
    _YConfigureClientParameters request;
    request.clientId = id;
    request.operation = operation;
    request.appType = appType;
    request.stepFlag = stepFlag;
    request.forceDelete = force;
    return request;
}

class ClientRetirementCallsTest : public ytest::HubserveSessionTest {
protected:
    ClientRetirementCallsTest() : HubserveSessionTest({"client_retirement.sql"}) {}

    // The client's inactive flag; -1 when it is not listed.
    int clientFlag(int id) {
        _YClientInfo* clients = nullptr;
        int32_t count = -1;
        EXPECT_EQ(YSDKGetClients(&clients, &count, "", 0), 0);
        int flag = -1;
        for (int i = 0; i < count; ++i)
            if (clients[i].id == id) flag = clients[i].inactive;
        delete[] clients;
        return flag;
    }
    // The agent types listed on a client, each with its inactive flag.
    std::vector<std::pair<int, int>> agents(int clientId) {
        _YGetApplicationTypesParameters request;
        request.clientId = clientId;
        _YAppTypeInfo* records = nullptr;
        int32_t count = -1;
        EXPECT_EQ(YSDKGetApplicationTypes(&request, &records, &count), 0);
        std::vector<std::pair<int, int>> listed;
        for (int i = 0; i < count; ++i) listed.push_back({records[i].id, records[i].inactive});
        delete[] records;
        return listed;
    }
    std::vector<std::string> members(const std::string& group) {
        _YClientInfo* clients = nullptr;
        int32_t count = -1;
        EXPECT_EQ(YSDKGetClients(&clients, &count, group, 1), 0);
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) names.push_back(clients[i].name);
        delete[] clients;
        return names;
    }
};

TEST_F(ClientRetirementCallsTest, AClientIsDeletedOnlyOnceDeconfigured) {
    _YConfigureClientParameters remove = Request(401, 2, 0, 0);
    EXPECT_EQ(YSDKConfigureClient(&remove), ysdk::kCode<"ClientNotDeconfigured">);
    EXPECT_EQ(clientFlag(401), 0);

    _YConfigureClientParameters deconfigure = Request(401, 4, 0, 1);
    EXPECT_EQ(YSDKConfigureClient(&deconfigure), 0);
    EXPECT_EQ(clientFlag(401), 1);
    EXPECT_EQ(agents(401), (std::vector<std::pair<int, int>>{{29, 1}, {22, 1}}));
    // Deconfiguring it again changes nothing.
    EXPECT_EQ(YSDKConfigureClient(&deconfigure), 0);

    EXPECT_EQ(YSDKConfigureClient(&remove), 0);
    EXPECT_EQ(clientFlag(401), -1);
    EXPECT_EQ(members("Linux Servers"), (std::vector<std::string>{"linux01", "mixed13", "mixed12"}));
    EXPECT_EQ(YSDKConfigureClient(&remove), ysdk::kCode<"NoSuchEntity">);
}

// A deleted client leaves nothing that names it: no group membership, schedule
// policy association, archived-data mark, job or protected file.
TEST_F(ClientRetirementCallsTest, ADeletedClientLeavesNothingThatNamesIt) {
    changeHubcell(
        "INSERT INTO schedule_policy_targets(policy_id, client_id) VALUES (1, 401);"
        "INSERT INTO jobs(id, category, operation, state, client_id, client_name, app_type, instance_id, "
        "instance_name, backup_set_id, backup_set_name, subclient_id, subclient_name, start_time, end_time) VALUES "
        "(950, 2, 'Backup', 'Completed', 401, 'dept01', 29, 401, 'DefaultInstanceName', 401, 'defaultBackupSet', 401, "
        "'default', 1700000000, 1700000600);"
        "INSERT INTO job_copies(job_id, copy_id, library_id) VALUES (950, 1, 2);"
        "INSERT INTO protected_files(client_id, backup_set_id, subclient_id, job_id, path, backup_time) "
        "VALUES (401, 401, 401, 950, '/srv', 1700000600);");
    std::vector<_YConfigureClientParameters> retire = {Request(401, 4, 0, 1), Request(401, 2, 0, 0)};
    ASSERT_EQ(YSDKConfigureClients(&retire), 0);
    const struct {
        const char* table;
        const char* column;
    } naming[] = {
        {"client_group_members", "client_id"}, {"schedule_policy_targets", "client_id"},
        {"archived_data", "client_id"},        {"agents", "client_id"},
        {"instances", "client_id"},            {"backup_sets", "id"},
        {"subclients", "id"},                  {"subclient_content", "subclient_id"},
        {"jobs", "client_id"},                 {"protected_files", "client_id"},
    };
    for (const auto& row : naming)
        EXPECT_EQ(hubcellNumber(std::string("SELECT count(*) FROM ") + row.table + " WHERE " + row.column + " = 401"),
                  0)
            << row.table;
}

TEST_F(ClientRetirementCallsTest, ASequenceChangesAllOrNothing) {
    // The second request deletes a client that is not deconfigured: the first is undone.
    std::vector<_YConfigureClientParameters> mixed = {Request(401, 4, 0, 1), Request(402, 2, 0, 0)};
    EXPECT_EQ(YSDKConfigureClients(&mixed), ysdk::kCode<"ClientNotDeconfigured">);
    EXPECT_EQ(clientFlag(401), 0);

    std::vector<_YConfigureClientParameters> both = {Request(401, 4, 0, 1), Request(402, 4, 0, 1)};
    EXPECT_EQ(YSDKConfigureClients(&both), 0);
    EXPECT_EQ(clientFlag(401), 1);
    EXPECT_EQ(clientFlag(402), 1);

    const std::vector<_YConfigureClientParameters> none;
    EXPECT_EQ(YSDKConfigureClients(&none), ysdk::kCode<"BadRequest">);
    _YConfigureClientParameters unknownOperation = Request(401, 3, 0, 0);
    EXPECT_EQ(YSDKConfigureClient(&unknownOperation), ysdk::kCode<"BadRequest">);
}

TEST_F(ClientRetirementCallsTest, AnAgentIsDeletedOnlyOnceDeconfigured) {
    _YConfigureClientParameters remove = Request(401, 2, 29, 0);
    EXPECT_EQ(YSDKConfigureClient(&remove), ysdk::kCode<"AgentNotDeconfigured">);
    _YConfigureClientParameters deconfigure = Request(401, 4, 29, 1);
    EXPECT_EQ(YSDKConfigureClient(&deconfigure), 0);
    EXPECT_EQ(agents(401), (std::vector<std::pair<int, int>>{{29, 1}, {22, 1}}));
    // The client itself stays configured.
    EXPECT_EQ(clientFlag(401), 0);
    EXPECT_EQ(YSDKConfigureClient(&remove), 0);
    EXPECT_EQ(agents(401), (std::vector<std::pair<int, int>>{{22, 1}}));

    _YConfigureClientParameters missing = Request(401, 4, 81, 1);
    EXPECT_EQ(YSDKConfigureClient(&missing), ysdk::kCode<"AgentNotInstalled">);
    _YConfigureClientParameters noClient = Request(999, 4, 29, 1);
    EXPECT_EQ(YSDKConfigureClient(&noClient), ysdk::kCode<"NoSuchEntity">);
}

// What is a Datapod's goes with it: its replication sets, the passwords of
// its agent and the schedule associations of its agent type, the client's
// other Datapods' staying.
TEST_F(ClientRetirementCallsTest, ADeletedDatapodTakesItsReplicationSetsPasswordsAndAssociations) {
    changeHubcell("INSERT INTO agents(id, client_id, type_id, name, inactive) VALUES (406, 401, 84, 'Replication', 1);"
                  "INSERT INTO replication_sets(id, client_id, app_type, name) VALUES (401, 401, 84, 'Docs');"
                  "INSERT INTO agent_passwords(entity, client_id, app_type) VALUES ('401/22/0/0/0', 401, 22), "
                  "('401/29/0/0/0', 401, 29);"
                  "INSERT INTO schedule_policy_targets(policy_id, client_id, type_id) VALUES (1, 401, 22), "
                  "(1, 401, 29);");
    const auto left = [this] {
        return hubcellText("SELECT (SELECT count(*) FROM replication_sets WHERE client_id = 401) || ' ' || "
                           "(SELECT group_concat(app_type) FROM agent_passwords WHERE client_id = 401) || ' ' || "
                           "(SELECT group_concat(type_id) FROM schedule_policy_targets WHERE client_id = 401)");
    };
    ASSERT_EQ(left(), "1 22,29 22,29");
    _YConfigureClientParameters oracle = Request(401, 2, 22, 0);
    ASSERT_EQ(YSDKConfigureClient(&oracle), 0);
    EXPECT_EQ(left(), "1 29 29");
    _YConfigureClientParameters replication = Request(401, 2, 84, 0);
    ASSERT_EQ(YSDKConfigureClient(&replication), 0);
    EXPECT_EQ(left(), "0 29 29");
}

TEST_F(ClientRetirementCallsTest, AMediaAgentServingLibrariesIsDeletedOnlyWhenForced) {
    const struct {
        int id;
        bool force;
        YSDKResult answer;
    } cases[] = {
        {1, false, ysdk::kCode<"MediaAgentInUse">},  // ma01 serves two libraries
        {1, true, 0},
        {1, true, ysdk::kCode<"NoSuchMediaAgent">},  // gone
        {401, false, 0},                      // ma03 serves none
    };
    for (const auto& c : cases) {
        _YConfigureClientParameters request = Request(c.id, 2, 0, 1, c.force);
        EXPECT_EQ(YSDKConfigureClient(&request), c.answer) << c.id << (c.force ? " forced" : "");
    }
    _YMediaAgentInfo* listed = nullptr;
    int32_t count = -1;
    ASSERT_EQ(YSDKGetMediaAgents(&listed, &count), 0);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(listed[i].name);
    delete[] listed;
    EXPECT_EQ(names, (std::vector<std::string>{"ma02", "MA01"}));
}

// A moved instance takes along what is its: its jobs, whose data stays
// offered on the new client, their index entries, the passwords of its
// Datapod (sealed anew for the new client) and its schedule policies'
// associations; so deleting the old client leaves its backups where they lie.
TEST_F(ClientRetirementCallsTest, AMovedInstanceTakesItsJobsIndexEntriesPasswordsAndSchedulesAlong) {
    // linux01's ORCL (2) has a completed backup 60 of its default backup set
    // (4), which SP_Daily's Primary holds in the Disk Library, and an index
    // entry of it; the schedule policy Oracle Logs names ORCL.
    changeHubcell("INSERT INTO jobs(id, category, operation, state, client_id, client_name, app_type, app_name, "
                  "instance_id, instance_name, backup_set_id, backup_set_name, subclient_id, subclient_name, "
                  "storage_policy_name, start_time, end_time) VALUES (60, 2, 'Backup', 'Completed', 1, 'linux01', 22, "
                  "'Y_ORACLE', 2, 'ORCL', 4, 'default', 4, 'default', 'SP_Daily', 1700000000, 1700000600);"
                  "INSERT INTO job_copies(job_id, copy_id, library_id) VALUES (60, 1, 2);"
                  "INSERT INTO protected_files(client_id, backup_set_id, subclient_id, job_id, path, backup_time) "
                  "VALUES (1, 4, 4, 60, 'ORCL', 1700000000);");
    _YChangePasswordsParameters passwords;
    passwords.clientId = 1;
    passwords.appType = 22;
    passwords.instanceId = 2;
    passwords.backupSetId = 4;
    std::strcpy(passwords.userName, "oracle");
    std::strcpy(passwords.password, "Sealed#1");
    ASSERT_EQ(YSDKChangePasswords(&passwords), 0);

    _YMoveEntityParameters move;
    move.sourceClients = {"linux01"};
    move.appType = 22;
    move.instanceId = 2;
    move.destinationClientId = 3;
    ASSERT_EQ(YSDKMoveEntity(&move), 0);
    EXPECT_EQ(hubcellText("SELECT client_id || ' ' || client_name FROM jobs WHERE id = 60"), "3 mixed13");
    EXPECT_EQ(hubcellNumber("SELECT client_id FROM protected_files WHERE job_id = 60"), 3);
    EXPECT_EQ(hubcellNumber("SELECT client_id FROM schedule_policy_targets WHERE instance_id = 2"), 3);
    ysdk::users::AgentAccount account;
    ASSERT_TRUE(ysdk::admin::readAgentAccount(kHost, {3, 22, 2, 4, 0}, &account).ok());
    EXPECT_EQ(account.userName, "oracle");
    EXPECT_EQ(account.password, "Sealed#1");
    ysdk::users::AgentAccount old;
    EXPECT_FALSE(ysdk::admin::readAgentAccount(kHost, {1, 22, 2, 4, 0}, &old).ok());

    // linux01 goes, and ORCL's backup stays with ORCL.
    std::vector<_YConfigureClientParameters> retire = {Request(1, 4, 0, 1), Request(1, 2, 0, 0)};
    ASSERT_EQ(YSDKConfigureClients(&retire), 0);
    EXPECT_EQ(hubcellNumber("SELECT count(*) FROM job_copies WHERE job_id = 60"), 1);
    EXPECT_EQ(hubcellNumber("SELECT count(*) FROM protected_files WHERE job_id = 60"), 1);
}

// A client that another client's replication set replicates to is not
// deleted: the set would replicate to no client. The refusal names the set,
// and the client stays as it was: deconfiguring it, the first step of the
// deletion and one that cannot be undone, is refused alike, whether asked in
// a sequence with the deletion or on its own (as ydelete client asks it).
TEST_F(ClientRetirementCallsTest, AClientAReplicationSetReplicatesToIsNotDeleted) {
    changeHubcell("INSERT INTO agents(client_id, type_id, name) VALUES (2, 84, 'File Replication');"
                  "INSERT INTO replication_sets(id, client_id, app_type, name, destination_client_id) "
                  "VALUES (1, 2, 84, 'Shares', 402);");
    const struct {
        const char* what;
        std::vector<_YConfigureClientParameters> requests;
    } refused[] = {
        {"deconfigured and deleted in one sequence", {Request(402, 4, 0, 1), Request(402, 2, 0, 0)}},
        {"deconfigured on its own", {Request(402, 4, 0, 1)}},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        std::vector<_YConfigureClientParameters> requests = c.requests;
        YSDKResult code = YSDKConfigureClients(&requests);
        EXPECT_EQ(code, ysdk::kCode<"EntityInUse">);
        EXPECT_STREQ(YSDKGetErrorString(&code),
                     "The client dept02 is still used by replication set Shares of client winsrv01.");
        EXPECT_EQ(clientFlag(402), 0) << "left configured";
    }
    std::vector<_YConfigureClientParameters> retire = {Request(402, 4, 0, 1), Request(402, 2, 0, 0)};
    changeHubcell("DELETE FROM replication_sets WHERE id = 1;");
    EXPECT_EQ(YSDKConfigureClients(&retire), 0);
    EXPECT_EQ(clientFlag(402), -1);
}

TEST_F(ClientRetirementCallsTest, AMoveNeedsTheInstanceOnASourceAndADestinationThatCanTakeIt) {
    struct Case {
        const char* what;
        std::vector<std::string> sources;
        int instanceId;
        int destinationId;
        YSDKResult answer;
    } cases[] = {
        {"an instance of another type", {"linux01"}, 1, 4, ysdk::kCode<"NoSuchEntity">},
        {"no source holds it", {"mixed13", "mixed12"}, 2, 4, ysdk::kCode<"InstanceNotOnSources">},
        {"onto its own client", {"LINUX01"}, 2, 1, ysdk::kCode<"MoveToSameClient">},
        {"a destination without the Datapod", {"linux01"}, 2, 2, ysdk::kCode<"AgentNotInstalled">},
        {"a destination whose Datapod is deconfigured", {"linux01"}, 2, 401, 0x308},
        {"a destination holding the name", {"linux01"}, 2, 4, ysdk::kCode<"EntityExists">},
        {"an unknown destination", {"linux01"}, 2, 999, ysdk::kCode<"NoSuchEntity">},
        {"a move", {"mixed12", "linux01"}, 2, 3, 0},
        {"the same move again", {"linux01"}, 2, 3, ysdk::kCode<"InstanceNotOnSources">},
    };
    for (const Case& c : cases) {
        _YMoveEntityParameters request;
        request.sourceClients = c.sources;
        request.appType = 22;
        request.instanceId = c.instanceId;
        request.destinationClientId = c.destinationId;
        EXPECT_EQ(YSDKMoveEntity(&request), c.answer) << c.what;
    }
    // The move took the instance with its backup set.
    _YGetBackupSetsParameters sets;
    sets.clientId = 3;
    sets.appType = 22;
    sets.instanceId = 2;
    _YBackupSetInfo* records = nullptr;
    int32_t count = -1;
    ASSERT_EQ(YSDKGetBackupSets(&sets, &records, &count), 0);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(records[0].name, "default");
    delete[] records;
}

}  // namespace client_retirement_calls_test
