#include <cstring>
#include <string>
#include <vector>

#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "xmlmsg/GenericEntity.h"
#include "ysdk/Admin.h"
#include "ysdk/Errors.h"

namespace agent_calls_test {

template <size_t N>
void put(char (&field)[N], const std::string& text) {
    std::strncpy(field, text.c_str(), N - 1);
}

class AgentCallsTest : public ytest::HubserveSessionTest {
protected:
    // The names of the instances of one agent of a client, in the Hubserve's order.
    std::vector<std::string> instances(int clientId, int appType) {
        _YGetInstancesParameters request;
        request.clientId = clientId;
        request.appType = appType;
        _YInstanceInfo* records = nullptr;
        int32_t count = -1;
        EXPECT_EQ(YSDKGetInstances(&request, &records, &count), 0);
        std::vector<std::string> names;
        for (int32_t i = 0; i < count; ++i) names.push_back(records[i].name);
        delete[] records;
        return names;
    }

    // The backup sets of an instance: "<name> <default> <on demand>".
    std::vector<std::string> backupSets(int clientId, int appType, int instanceId) {
        _YGetBackupSetsParameters request;
        request.clientId = clientId;
        request.appType = appType;
        request.instanceId = instanceId;
        _YBackupSetInfo* records = nullptr;
        int32_t count = -1;
        EXPECT_EQ(YSDKGetBackupSets(&request, &records, &count), 0);
        std::vector<std::string> sets;
        for (int32_t i = 0; i < count; ++i)
            sets.push_back(std::string(records[i].name) + " " + std::to_string(records[i].isDefault) + " " +
                           std::to_string(records[i].onDemand));
        delete[] records;
        return sets;
    }
};

TEST_F(AgentCallsTest, InstancesAreCreatedOnceAndRefusedWhereTheHubcellDoesNotAllowThem) {
    traceCalls();
    struct Case {
        const char* what;
        int clientId;
        int appType;
        std::string name;
        int defaultPolicy;
        YSDKResult code;
    } cases[] = {
        {"a new instance", 1, 22, "PROD", 1, 0},
        {"the same name in another case", 1, 22, "prod", 1, ysdk::kCode<"EntityExists">},
        {"an unknown client", 99, 22, "X", 1, ysdk::kCode<"NoSuchEntity">},
        {"an agent the client lacks", 1, 81, "X", 1, ysdk::kCode<"AgentNotInstalled">},
        {"an unknown storage policy", 1, 22, "X", 99, ysdk::kCode<"NoSuchEntity">},
        {"no name", 1, 22, "", 1, ysdk::kCode<"BadRequest">},
    };
    for (const Case& c : cases) {
        _YSetInstanceParameters request;
        request.operation = 1;
        request.clientId = c.clientId;
        request.appType = c.appType;
        request.instanceId = -1;
        put(request.instanceName, c.name);
        request.defaultStoragePolicyId = c.defaultPolicy;
        request.logStoragePolicyId = 4;
        put(request.oracle.connectPassword, "never-journalled");
        _YSetInstanceInfo info;
        EXPECT_EQ(YSDKSetInstances(&request, &info), c.code) << c.what;
        if (c.code == 0) {
            EXPECT_GT(info.instanceId, 0) << c.what;
        }
    }
    EXPECT_EQ(instances(1, 22), (std::vector<std::string>{"ORCL", "orcltest", "PROD"}));
    for (const auto& entry : journal("YSDKSetInstances")) {
        EXPECT_EQ(entry.field("oracle.connectPasswordGiven"), "yes");
        for (const auto& field : entry.fields) EXPECT_EQ(field.value.find("never-journalled"), std::string::npos);
    }
}

TEST_F(AgentCallsTest, ModifyingAnInstanceChangesOnlyThePoliciesGiven) {
    _YSetInstanceParameters request;
    request.operation = 3;
    request.clientId = 1;
    request.appType = 22;
    request.instanceId = 2;
    request.logStoragePolicyId = 2;
    _YSetInstanceInfo info;
    ASSERT_EQ(YSDKSetInstances(&request, &info), 0);
    _YGetInstancesParameters listing;
    listing.clientId = 1;
    listing.appType = 22;
    _YInstanceInfo* records = nullptr;
    int32_t count = -1;
    ASSERT_EQ(YSDKGetInstances(&listing, &records, &count), 0);
    ASSERT_GE(count, 1);
    EXPECT_STREQ(records[0].commandLineStoragePolicy, "SP_Daily");
    EXPECT_STREQ(records[0].logStoragePolicy, "SP_Weekly");
    delete[] records;
    request.instanceId = 99;
    EXPECT_EQ(YSDKSetInstances(&request, &info), ysdk::kCode<"NoSuchEntity">);
    request.operation = 2;
    EXPECT_EQ(YSDKSetInstances(&request, &info), ysdk::kCode<"BadRequest">);
}

TEST_F(AgentCallsTest, BackupSetsAreCreatedMadeDefaultOrOnDemandAndDeleted) {
    // mixed13's Windows file system (33) has no instance yet: the call makes one.
    _YSetBackupSetParameters set;
    set.operation = 1;
    set.clientId = 3;
    set.appType = 33;
    put(set.backupSetName, "Users");
    _YSetBackupSetInfo created;
    ASSERT_EQ(YSDKSetBackupSets(&set, &created), 0);
    EXPECT_EQ(instances(3, 33), (std::vector<std::string>{"DefaultInstanceName"}));
    put(set.backupSetName, "USERS");
    _YSetBackupSetInfo duplicate;
    EXPECT_EQ(YSDKSetBackupSets(&set, &duplicate), ysdk::kCode<"EntityExists">);
    put(set.backupSetName, "Other");
    set.storagePolicyId = 99;
    EXPECT_EQ(YSDKSetBackupSets(&set, &duplicate), ysdk::kCode<"NoSuchEntity">);

    // linux01's sets: making Archive (2) the default takes the flag from defaultBackupSet.
    _YModifyBackupSetParameters modify;
    modify.clientId = 1;
    modify.backupSetId = 3;
    modify.makeDefault = 1;
    modify.onDemand = 1;
    ASSERT_EQ(YSDKModifyBackupSets(&modify), 0);
    EXPECT_EQ(backupSets(1, 29, 1), (std::vector<std::string>{"defaultBackupSet 0 0", "Archive 0 1", "archive 1 1"}));
    modify.clientId = 2;
    EXPECT_EQ(YSDKModifyBackupSets(&modify), ysdk::kCode<"NoSuchEntity">) << "a backup set of another client";

    _YDeleteBackupSetParameters remove;
    remove.clientId = 1;
    remove.backupSetId = 3;
    EXPECT_EQ(YSDKDeleteBackupSet(&remove), 0x306) << "the default backup set";
    remove.backupSetId = 2;
    ASSERT_EQ(YSDKDeleteBackupSet(&remove), 0);
    EXPECT_EQ(backupSets(1, 29, 1), (std::vector<std::string>{"defaultBackupSet 0 0", "archive 1 1"}));
    EXPECT_EQ(YSDKDeleteBackupSet(&remove), ysdk::kCode<"NoSuchEntity">) << "deleted already";
    // Its subclient went with it.
    _YGetSubclientsParameters subclients;
    subclients.clientId = 1;
    subclients.appType = 29;
    subclients.instanceId = 1;
    subclients.backupSetId = 2;
    _YSubclientInfo* records = nullptr;
    int32_t count = -1;
    ASSERT_EQ(YSDKGetSubclients(&subclients, &records, &count), 0);
    EXPECT_EQ(count, 0);
    delete[] records;

    // The id of a deleted set, the last made, is not given to the next one.
    set.clientId = 1;
    set.appType = 29;
    set.storagePolicyId = 0;
    put(set.backupSetName, "Later");
    _YSetBackupSetInfo later;
    ASSERT_EQ(YSDKSetBackupSets(&set, &later), 0);
    remove.backupSetId = later.backupSetId;
    ASSERT_EQ(YSDKDeleteBackupSet(&remove), 0);
    _YSetBackupSetInfo again;
    ASSERT_EQ(YSDKSetBackupSets(&set, &again), 0);
    EXPECT_EQ(again.backupSetId, later.backupSetId + 1);
}

// A backup set request's instance is looked up within the client's agent;
// among instances whose names are twins (a store kept from before) the one
// spelled as asked is taken, though the first, else the last.
TEST_F(AgentCallsTest, ABackupSetGoesToTheInstanceSpelledSoElseTheLastOfItsName) {
    changeHubcellUnchecked("INSERT INTO instances(id, client_id, type_id, name, name_key, kept_twin, commandline_sp, "
                           "log_sp, on_demand, description) VALUES (60, 1, 29, 'defaultinstancename', "
                           "'defaultinstancename', 1, '', '', 0, '');");
    _YSetBackupSetParameters set;
    set.operation = 1;
    set.clientId = 1;
    set.appType = 29;
    put(set.instanceName, "DefaultInstanceName");
    // The instance of a backup set made under the name given; -1 when refused.
    const auto instanceOfNew = [&](const std::string& name) {
        put(set.backupSetName, name);
        _YSetBackupSetInfo created;
        if (YSDKSetBackupSets(&set, &created) != 0) return int64_t{-1};
        return hubcellNumber("SELECT instance_id FROM backup_sets WHERE id = " + std::to_string(created.backupSetId));
    };
    EXPECT_EQ(instanceOfNew("Twinned"), 1);
    put(set.instanceName, "defaultinstancename");
    EXPECT_EQ(instanceOfNew("Twinned2"), 60);
    put(set.instanceName, "DEFAULTINSTANCENAME");
    EXPECT_EQ(instanceOfNew("Twinned3"), 60);
    // By id, the first; the id of another agent's instance is none of this agent's.
    set.instanceId = 1;
    EXPECT_EQ(instanceOfNew("ByItsId"), 1);
    set.instanceId = 2;
    EXPECT_EQ(instanceOfNew("Elsewhere"), -1);
}

// The entity message of the archived-data check: a type and the id field of that type.
KsEntities::GenericEntity entity(int64_t type, int field, uint32_t fieldId, int index, int64_t id) {
    const uint32_t cls = KsEntities::kGenericEntityClass;
    KsEntities::GenericEntity message;
    message.setint64(0, 0, type, cls, 0xb7bb66);
    message.setint64(index, field, id, cls, fieldId);
    return message;
}
KsEntities::GenericEntity policyEntity(int64_t id) { return entity(17, 105, 0xa32588, 39, id); }
KsEntities::GenericEntity copyEntity(int64_t id) { return entity(18, 100, 0x40af70, 37, id); }
KsEntities::GenericEntity clientEntity(int64_t id) { return entity(3, 47, 0x253646, 17, id); }
KsEntities::GenericEntity backupSetEntity(int64_t id) { return entity(6, 20, 0xd1089b, 8, id); }

uint32_t archivedBits(const KsEntities::GenericEntity& entity) {
    uint32_t bits = 0xff;
    EXPECT_EQ(YSDKArchiveDataExistanceCheck({entity}, &bits), 0);
    return bits;
}

TEST_F(AgentCallsTest, TheArchivedDataCheckAnswersTheMarksOfEveryEntity) {
    ASSERT_TRUE(ysdk::admin::markArchivedData(kHost, "sp", 1, 1).ok());
    ASSERT_TRUE(ysdk::admin::markArchivedData(kHost, "spcopy", 2, 2).ok());
    ASSERT_TRUE(ysdk::admin::markArchivedData(kHost, "client", 1, 2).ok());
    EXPECT_FALSE(ysdk::admin::markArchivedData(kHost, "instance", 1, 1).ok());
    EXPECT_FALSE(ysdk::admin::markArchivedData(kHost, "sp", 1, 4).ok());
    EXPECT_EQ(ysdk::admin::markArchivedData(kHost, "client", 99, 1).code, ysdk::kCode<"NoSuchEntity">);
    const KsEntities::GenericEntity policy = policyEntity(1);
    const KsEntities::GenericEntity copy = copyEntity(2);
    const KsEntities::GenericEntity client = clientEntity(1);
    const KsEntities::GenericEntity set = backupSetEntity(3);
    struct Case {
        const char* what;
        std::vector<KsEntities::GenericEntity> entities;
        YSDKResult code;
        uint32_t bits;
    } cases[] = {
        {"a policy", {policy}, 0, 1},
        {"a copy", {copy}, 0, 2},
        {"a policy and a client together", {policy, client}, 0, 3},
        {"an unmarked backup set", {set}, 0, 0},
        {"no entity", {}, 0, 0},
        {"an entity of an unknown type", {entity(9, 47, 0x253646, 17, 1)}, ysdk::kCode<"BadRequest">, 0},
    };
    for (const Case& c : cases) {
        uint32_t bits = 0xff;
        EXPECT_EQ(YSDKArchiveDataExistanceCheck(c.entities, &bits), c.code) << c.what;
        if (c.code == 0) {
            EXPECT_EQ(bits, c.bits) << c.what;
        }
    }
    EXPECT_EQ(YSDKArchiveDataExistanceCheck({policy}, nullptr), ysdk::kCode<"BadRequest">);
    failCall("YSDKArchiveDataExistanceCheck", 0x202, 1);
    uint32_t bits = 0;
    EXPECT_EQ(YSDKArchiveDataExistanceCheck({policy}, &bits), 0x202);
}

// A completed archive job's data is archived data of the client and backup
// set it ran on and of the policy and copy it lies on; nothing else is.
TEST_F(AgentCallsTest, TheArchivedDataCheckAnswersCompletedArchiveJobs) {
    changeHubcell("INSERT INTO copy_data_paths VALUES (3, 2, 2, 0, 0);");  // SP_Weekly's Primary writes to Disk Library
    ysdk::jobs::NewJob archive;
    archive.operation = "Archive";
    archive.target = {1, "linux01", 29, "Y_LINUX_FS", 1, "DefaultInstanceName", 2, "Archive", 8, "projects"};
    archive.storagePolicyName = "SP_Weekly";
    const int64_t job = startJob(archive);
    ysdk::jobs::NewJob backup = archive;
    backup.operation = "Backup";
    backup.target = {1, "linux01", 29, "Y_LINUX_FS", 1, "DefaultInstanceName", 3, "archive", 0, ""};
    backup.storagePolicyName = "SP_Daily";
    ASSERT_TRUE(ysdk::admin::setJobState(kHost, startJob(backup), "Completed").ok());
    const struct {
        const char* what;
        KsEntities::GenericEntity entity;
        uint32_t bits;  // once the archive job has completed
    } cases[] = {
        {"its client", clientEntity(1), 1},
        {"its backup set", backupSetEntity(2), 1},
        {"its policy", policyEntity(2), 1},
        {"its policy's primary copy", copyEntity(3), 1},
        {"a backup set with a completed backup", backupSetEntity(3), 0},
        {"the policy of that backup", policyEntity(1), 0},
        {"another client", clientEntity(2), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(archivedBits(c.entity), 0u) << c.what << ", while the job runs";
    ASSERT_TRUE(ysdk::admin::setJobState(kHost, job, "Completed").ok());
    for (const auto& c : cases) EXPECT_EQ(archivedBits(c.entity), c.bits) << c.what;
    // A mark adds its bits; removing the mark leaves the job's.
    ASSERT_TRUE(ysdk::admin::markArchivedData(kHost, "backupset", 2, 2).ok());
    EXPECT_EQ(archivedBits(backupSetEntity(2)), 3u);
    ASSERT_TRUE(ysdk::admin::markArchivedData(kHost, "backupset", 2, 0).ok());
    EXPECT_EQ(archivedBits(backupSetEntity(2)), 1u);
}

TEST_F(AgentCallsTest, TheAdminToolMarksArchivedData) {
    struct Case {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"archived", kHost, "backupset", "3", "1"}, 0},
        {{"archived", kHost, "backupset", "3", "4"}, 1},
        {{"archived", kHost, "backupset", "0", "1"}, 1},
        {{"archived", kHost, "subclient", "3", "1"}, 2},
        {{"archived", kHost, "backupset", "3"}, 1},
    };
    for (const Case& c : cases) {
        ytest::ProcessRun run = ytest::runTool("ysdkadmin", c.args);
        EXPECT_EQ(run.status, c.status) << c.args[2] << " " << c.args[3] << ": " << run.err;
    }
    KsEntities::GenericEntity set;
    set.setint64(0, 0, 6, KsEntities::kGenericEntityClass, 0xb7bb66);
    set.setint64(8, 20, 3, KsEntities::kGenericEntityClass, 0xd1089b);
    uint32_t bits = 0;
    ASSERT_EQ(YSDKArchiveDataExistanceCheck({set}, &bits), 0);
    EXPECT_EQ(bits, 1u);
}

}  // namespace agent_calls_test
