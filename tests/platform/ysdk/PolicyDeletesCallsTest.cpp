// The stand-in's deletions of storage policies and copies refuse what the
// Hubserve refuses, whatever a command checked before (a policy in use, a
// policy or copy with an active job), naming what holds them, and take along
// what lay on what they delete.

#include <cstring>
#include <string>
#include <vector>

#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "xmlmsg/GenericEntity.h"
#include "ysdk/Admin.h"
#include "ysdk/Errors.h"
#include "ysdk/JobHistory.h"
#include "ysdk/Protection.h"

namespace policy_deletes_calls_test {

// A completed backup of linux01's subclient home.
const std::string kCompletedJob900 =
    "INSERT INTO jobs(id, category, operation, state, client_id, client_name, backup_set_id, backup_set_name, "
    "subclient_id, subclient_name, storage_policy_name, start_time, end_time) VALUES (900, 2, 'Backup', 'Completed', "
    "1, 'linux01', 1, 'defaultBackupSet', 2, 'home', 'SP_Snap', 1700000000, 1700000600);";

YSDKResult DeletePolicy(int id, const std::string& name) {
    _YDeleteStoragePolicyParameters request;
    request.storagePolicyId = id;
    std::strncpy(request.storagePolicyName, name.c_str(), sizeof request.storagePolicyName - 1);
    return YSDKDeleteStoragePolicy_XML(&request);
}

YSDKResult DeleteCopy(int policyId, const std::string& policyName, int copyId, const std::string& copyName) {
    _YDeleteStoragePolicyCopyParameters request;
    request.storagePolicyId = policyId;
    std::strncpy(request.storagePolicyName, policyName.c_str(), sizeof request.storagePolicyName - 1);
    request.copyId = copyId;
    std::strncpy(request.copyName, copyName.c_str(), sizeof request.copyName - 1);
    return YSDKDeleteStoragePolicyCopy_XML(&request);
}

class PolicyDeletesCallsTest : public ytest::HubserveSessionTest {
protected:
    PolicyDeletesCallsTest() : HubserveSessionTest({"policydeletes.sql"}) {}

    // Each policy as "<id>:<name>", with "+incremental" when it serves another as one.
    std::vector<std::string> policies() {
        _YStoragePolicyInfo* records = nullptr;
        int32_t count = -1;
        EXPECT_EQ(YSDKGetStoragePolicies(&records, &count), 0);
        std::vector<std::string> listed;
        for (int32_t i = 0; i < count; ++i)
            listed.push_back(std::to_string(records[i].id) + ":" + records[i].name +
                             (records[i].isIncremental ? "+incremental" : ""));
        delete[] records;
        return listed;
    }
    std::vector<std::string> copies(int policyId) {
        _YGetStoragePolicycopiesParameters request;
        request.storagePolicyId = policyId;
        _YStoragePolicyCopyInfo* records = nullptr;
        int32_t count = -1;
        EXPECT_EQ(YSDKGetStoragePolicyCopies(&request, &records, &count), 0);
        std::vector<std::string> listed;
        for (int32_t i = 0; i < count; ++i) listed.push_back(std::to_string(records[i].id) + ":" + records[i].name);
        delete[] records;
        return listed;
    }
    std::vector<std::string> jobCopies(int64_t jobId) {
        std::vector<ysdk::copies::JobCopy> held;
        EXPECT_TRUE(ysdk::admin::jobCopies(kHost, jobId, &held).ok());
        std::vector<std::string> listed;
        for (const auto& copy : held) listed.push_back(copy.policyName + "/" + copy.copyName);
        return listed;
    }
    // The archived-data bits the Hubserve answers for a policy (17) or copy (18) of an id.
    uint32_t archivedBits(int64_t type, int64_t id) {
        const uint32_t cls = KsEntities::kGenericEntityClass;
        KsEntities::GenericEntity entity;
        entity.setint64(0, 0, type, cls, 0xb7bb66);
        if (type == 17)
            entity.setint64(39, 105, id, cls, 0xa32588);
        else
            entity.setint64(37, 100, id, cls, 0x40af70);
        uint32_t bits = 0;
        EXPECT_EQ(YSDKArchiveDataExistanceCheck({entity}, &bits), 0);
        return bits;
    }
};

TEST_F(PolicyDeletesCallsTest, RefusalsChangeNothing) {
    const std::vector<std::string> before = policies();
    struct PolicyCase {
        const char* what;
        int id;
        std::string name;
        YSDKResult code;
    } policyCases[] = {
        {"an active incremental policy", 22, "", ysdk::kCode<"IncrementalPolicyInUse">},
        {"the same by its name in another case", 0, "sp_incr", ysdk::kCode<"IncrementalPolicyInUse">},
        // The exact spelling wins over the case twin listed after it, which could be deleted.
        {"SP_Cycle by its exact name, before sp_cycle", 0, "SP_Cycle", ysdk::kCode<"IncrementalPolicyInUse">},
        {"a policy a subclient backs up to", 20, "", ysdk::kCode<"EntityInUse">},
        {"an unknown id", 99, "SP_Snap", ysdk::kCode<"NoSuchStoragePolicy">},
        {"a name with a letter more", 0, "SP_Snaps", ysdk::kCode<"NoSuchStoragePolicy">},
        {"neither id nor name", 0, "", ysdk::kCode<"BadRequest">},
    };
    for (const PolicyCase& c : policyCases) EXPECT_EQ(DeletePolicy(c.id, c.name), c.code) << c.what;
    struct CopyCase {
        const char* what;
        int policyId;
        std::string policyName;
        int copyId;
        std::string copyName;
        YSDKResult code;
    } copyCases[] = {
        {"the primary copy", 20, "", 20, "", ysdk::kCode<"PrimaryCopyRefused">},
        {"the primary copy by its name", 0, "SP_Weekly", 0, "primary", ysdk::kCode<"PrimaryCopyRefused">},
        {"the primary snap copy while a secondary snap copy exists", 20, "", 21, "", ysdk::kCode<"PrimarySnapCopyRefused">},
        {"a copy of another policy", 20, "", 24, "", ysdk::kCode<"NoSuchCopy">},
        {"a copy name with a letter less", 0, "SP_Snap", 0, "Vaul", ysdk::kCode<"NoSuchCopy">},
        {"an unknown policy", 99, "", 23, "", ysdk::kCode<"NoSuchStoragePolicy">},
        {"no copy named", 20, "", 0, "", ysdk::kCode<"BadRequest">},
    };
    for (const CopyCase& c : copyCases)
        EXPECT_EQ(DeleteCopy(c.policyId, c.policyName, c.copyId, c.copyName), c.code) << c.what;
    EXPECT_EQ(policies(), before);
    EXPECT_EQ(copies(20), (std::vector<std::string>{"20:Primary", "21:Primary Snap", "22:Vault Snap", "23:Vault"}));
}

TEST_F(PolicyDeletesCallsTest, ADeletedCopyLeavesNothingThatNamesIt) {
    changeHubcell(kCompletedJob900 +
                  "INSERT INTO job_copies(job_id, copy_id, library_id) VALUES (900, 20, 2), (900, 23, 2);"
                  "INSERT INTO job_retention(job_id, copy_id, retain_until) VALUES (900, 20, 0), (900, 23, 0);"
                  "UPDATE jobs SET pinned = 1 WHERE id = 900;"
                  "INSERT INTO copy_data_paths(copy_id, media_agent_id, library_id, drive_pool_id, scratch_pool_id) "
                  "VALUES (23, 1, 1, 1, 1);"
                  "INSERT INTO dedup_stores(id, copy_id) VALUES (7, 23);");
    ASSERT_TRUE(ysdk::admin::markArchivedData(kHost, "spcopy", 23, 3).ok());
    ASSERT_EQ(archivedBits(18, 23), 3u);

    EXPECT_EQ(DeleteCopy(0, "sp_snap", 0, "VAULT"), 0);
    EXPECT_EQ(copies(20), (std::vector<std::string>{"20:Primary", "21:Primary Snap", "22:Vault Snap"}));
    EXPECT_EQ(jobCopies(900), (std::vector<std::string>{"SP_Snap/Primary"}));
    std::vector<ysdk::history::Retention> retention;
    ASSERT_TRUE(ysdk::admin::readRetention(kHost, 900, &retention).ok());
    ASSERT_EQ(retention.size(), 1u);
    EXPECT_EQ(retention[0].copy, "Primary");
    EXPECT_EQ(archivedBits(18, 23), 0u);
    // No row names the deleted copy, so a copy made again could see none.
    for (const char* table : {"job_copies", "job_retention", "copy_data_paths", "dedup_stores",
                              "storage_policy_copy_settings", "archived_data", "aux_copy_jobs"})
        EXPECT_EQ(hubcellNumber(std::string("SELECT count(*) FROM ") + table + " WHERE copy_id = 23"), 0) << table;
}

// A deletion by name takes the twin a store kept that is spelled as the
// request spells it (ysdk::findNamed's one order): offsite of SP_Copies is
// offsite, not the OFFSITE after it. A name spelled as neither of several
// twins is refused as ambiguous, naming them, as the tools refuse it: SP_CYCLE
// names no policy to delete, though a subclient's SP_CYCLE stands for the
// last of them, sp_cycle, which it then holds.
TEST_F(PolicyDeletesCallsTest, ANameDeletesTheTwinSpelledSoAndRefusesOneSpelledAsNeither) {
    EXPECT_EQ(DeleteCopy(0, "SP_Copies", 0, "offsite"), 0);
    EXPECT_EQ(copies(26), (std::vector<std::string>{"31:Primary", "32:Offsite", "34:OFFSITE"}));
    YSDKResult code = ysdk::kCode<"AmbiguousName">;
    EXPECT_EQ(DeleteCopy(0, "SP_Copies", 0, "OffSite"), code) << "two twins left, neither spelled so";
    EXPECT_EQ(copies(26), (std::vector<std::string>{"31:Primary", "32:Offsite", "34:OFFSITE"}));
    EXPECT_EQ(DeletePolicy(0, "SP_CYCLE"), code);
    EXPECT_STREQ(YSDKGetErrorString(&code), "The storage policy name SP_CYCLE is ambiguous: none is spelled so, and "
                                            "sp_cycle (id 25) and SP_Cycle (id 24) differ from it only in case or "
                                            "spelling. Give the name as one of them spells it.");
    changeHubcell("UPDATE subclients SET storage_policy = 'SP_CYCLE' WHERE id = 40;");
    code = ysdk::kCode<"EntityInUse">;
    EXPECT_EQ(DeletePolicy(0, "sp_cycle"), code);
    EXPECT_STREQ(YSDKGetErrorString(&code), "The storage policy sp_cycle is still used by subclient "
                                            "linux01/DefaultInstanceName/defaultBackupSet/snapdata.");
    changeHubcell("UPDATE subclients SET storage_policy = 'SP_Snap' WHERE id = 40;");
    EXPECT_EQ(DeletePolicy(0, "sp_cycle"), 0);
    EXPECT_EQ(policies(), (std::vector<std::string>{"1:SP_Daily", "2:SP_Weekly", "3:sp_daily", "4:SP_Logs",
                                                    "5:SP_Empty", "20:SP_Snap", "21:SP_LoneSnap",
                                                    "22:SP_Incr+incremental", "23:SP_Full", "24:SP_Cycle+incremental",
                                                    "26:SP_Copies"}));
}

TEST_F(PolicyDeletesCallsTest, ADeletedPolicyTakesItsCopiesAndFreesItsIncrementalPolicy) {
    // Job 900, written to SP_Full, lies on its Primary.
    changeHubcell(kCompletedJob900 + "UPDATE jobs SET storage_policy_name = 'SP_Full' WHERE id = 900;"
                                     "INSERT INTO job_copies(job_id, copy_id, library_id) VALUES (900, 28, 2);");
    ASSERT_TRUE(ysdk::admin::markArchivedData(kHost, "sp", 23, 1).ok());

    EXPECT_EQ(DeletePolicy(23, "sp_full"), 0);
    EXPECT_TRUE(copies(23).empty());
    EXPECT_TRUE(jobCopies(900).empty());
    EXPECT_EQ(archivedBits(17, 23), 0u);
    // SP_Incr served SP_Full alone; SP_Cycle keeps its flag.
    EXPECT_EQ(policies(), (std::vector<std::string>{"1:SP_Daily", "2:SP_Weekly", "3:sp_daily", "4:SP_Logs",
                                                    "5:SP_Empty", "20:SP_Snap", "21:SP_LoneSnap", "22:SP_Incr",
                                                    "24:SP_Cycle+incremental", "25:sp_cycle", "26:SP_Copies"}));
    EXPECT_EQ(DeletePolicy(22, ""), 0);
}

// A copy another copy copies from, and a policy or copy a Tapetrail policy
// names, are not deleted: each would be left naming what is gone. The
// refusal names them; once they name it no more, it goes.
TEST_F(PolicyDeletesCallsTest, ACopyAnotherCopiesFromAndWhatATapetrailPolicyNamesAreNotDeleted) {
    // SP_Copies' offsite (33) copies from its Offsite (32); the Tapetrail
    // policy Vault Run names SP_Copies' OFFSITE (34), and SP_Full.
    changeHubcell("INSERT INTO storage_policy_copy_settings VALUES (33, 0, 32, '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', "
                  "'');"
                  "INSERT INTO tapetrail_rules(id) VALUES (1);"
                  "INSERT INTO tapetrail_policies(id, name, name_key, rule_id) VALUES (1, 'Vault Run', 'vault run', 1);"
                  "INSERT INTO tapetrail_copies(policy_id, position, storage_policy_id, copy_id) VALUES "
                  "(1, 0, 26, 34), (1, 1, 23, 0);");
    const struct {
        const char* what;
        YSDKResult (*remove)();
        const char* refusal;
        const char* frees;
    } cases[] = {
        {"a copy another copies from", [] { return DeleteCopy(26, "", 32, ""); },
         "The copy Offsite of storage policy SP_Copies is still used by copy offsite, which copies from it.",
         "DELETE FROM storage_policy_copy_settings WHERE copy_id = 33;"},
        {"a copy a Tapetrail policy names", [] { return DeleteCopy(26, "", 34, ""); },
         "The copy OFFSITE of storage policy SP_Copies is still used by Tapetrail policy Vault Run.",
         "DELETE FROM tapetrail_copies WHERE position = 0;"},
        {"a policy a Tapetrail policy names", [] { return DeletePolicy(23, ""); },
         "The storage policy SP_Full is still used by Tapetrail policy Vault Run.",
         "DELETE FROM tapetrail_copies WHERE position = 1;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        YSDKResult code = c.remove();
        EXPECT_EQ(code, ysdk::kCode<"EntityInUse">);
        EXPECT_STREQ(YSDKGetErrorString(&code), c.refusal);
        changeHubcell(c.frees);
        EXPECT_EQ(c.remove(), 0);
    }
}

TEST_F(PolicyDeletesCallsTest, UsersAndActiveJobsHoldAPolicyAndACopyAndAreNamed) {
    EXPECT_EQ(DeletePolicy(20, ""), ysdk::kCode<"EntityInUse">);
    YSDKResult code = ysdk::kCode<"EntityInUse">;
    EXPECT_STREQ(YSDKGetErrorString(&code), "The storage policy SP_Snap is still used by subclient "
                                            "linux01/DefaultInstanceName/defaultBackupSet/snapdata.");
    // A backup set and an instance name their policy too; only the first three users are named.
    changeHubcell("UPDATE backup_sets SET storage_policy = 'SP_Snap' WHERE id IN (2, 3);"
                  "UPDATE instances SET log_sp = 'sp_snap' WHERE id = 2;");
    EXPECT_EQ(DeletePolicy(0, "SP_Snap"), ysdk::kCode<"EntityInUse">);
    EXPECT_STREQ(YSDKGetErrorString(&code), "The storage policy SP_Snap is still used by subclient "
                                            "linux01/DefaultInstanceName/defaultBackupSet/snapdata, backup set "
                                            "linux01/DefaultInstanceName/Archive, backup set "
                                            "linux01/DefaultInstanceName/archive and 1 more.");

    // An aux copy of one copy, copying a backup that copy lacks, holds that
    // copy and its policy; another copy goes.
    changeHubcell(
        "INSERT INTO jobs(id, category, operation, state, storage_policy_name, start_time, end_time) VALUES "
        "(910, 1, 'Aux Copy', 'Running', 'SP_LoneSnap', 1700000000, 0),"
        "(911, 1, 'Aux Copy', 'Completed', 'SP_Copies', 1700000000, 1700000600),"
        "(912, 1, 'Backup', 'Completed', 'SP_LoneSnap', 1700000000, 1700000600);"
        "INSERT INTO aux_copy_jobs(job_id, policy_id, copy_id) VALUES (910, 21, 26), (911, 26, 32);"
        "INSERT INTO job_copies(job_id, copy_id, library_id) VALUES (912, 24, 2);"
        "INSERT INTO jobs_read(reader_job_id, job_id) VALUES (910, 912);"
        "INSERT INTO storage_policy_copies(id, policy_id, name, is_primary, is_snap) VALUES "
        "(35, 21, 'Shelf', 0, 0);");
    code = ysdk::kCode<"EntityHasActiveJob">;
    EXPECT_EQ(DeleteCopy(21, "", 26, ""), code);
    // The copy Tape has no medium and no data path: the aux copy is listed waiting, with its reason.
    const std::string writing = " is in use by an active job (910, Aux Copy, Waiting), which writes to the copy Tape "
                                "of the storage policy SP_LoneSnap. Waiting for a medium: the copy Tape of the storage "
                                "policy SP_LoneSnap has no medium that takes data, and it has no data path. Let the job "
                                "finish, or kill it (yoperation jobcontrol -o kill -j 910).";
    EXPECT_EQ(YSDKGetErrorString(&code), "The copy Tape of storage policy SP_LoneSnap" + writing);
    EXPECT_EQ(DeletePolicy(21, ""), code);
    EXPECT_EQ(YSDKGetErrorString(&code), "The storage policy SP_LoneSnap" + writing);
    EXPECT_EQ(DeleteCopy(21, "", 35, ""), 0) << "the aux copy job is of another copy";
    EXPECT_EQ(DeleteCopy(26, "", 32, ""), 0) << "a finished job holds nothing";

    // An aux copy of every secondary copy holds each of them, but not the primary snap copy.
    changeHubcell("UPDATE aux_copy_jobs SET copy_id = NULL WHERE job_id = 910;");
    EXPECT_EQ(DeleteCopy(21, "", 26, ""), code);
    EXPECT_EQ(DeleteCopy(21, "", 25, ""), 0);
    ASSERT_EQ(ysdk::admin::setJobState(kHost, 910, "Killed").code, 0);
    EXPECT_EQ(DeleteCopy(21, "", 26, ""), 0);

    // The DR storage policy setting uses the policy it names.
    ASSERT_TRUE(ysdk::admin::setDrStoragePolicy(kHost, "sp_lonesnap").ok());
    code = ysdk::kCode<"EntityInUse">;
    EXPECT_EQ(DeletePolicy(21, ""), code);
    EXPECT_STREQ(YSDKGetErrorString(&code),
                 "The storage policy SP_LoneSnap is still used by the DR storage policy setting (ysdkadmin drpolicy).");
    ASSERT_TRUE(ysdk::admin::setDrStoragePolicy(kHost, "").ok());
    EXPECT_EQ(DeletePolicy(21, ""), 0);
}

}  // namespace policy_deletes_calls_test
