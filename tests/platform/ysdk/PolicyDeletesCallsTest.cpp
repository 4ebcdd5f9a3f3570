// The stand-in's deletions of storage policies and copies refuse what the
// Hubserve refuses, whatever a command checked before, and take along what
// lay on what they delete.

#include <cstring>
#include <string>
#include <vector>

#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "xmlmsg/GenericEntity.h"
#include "ysdk/Admin.h"
#include "ysdk/Errors.h"
#include "ysdk/Protection.h"

namespace {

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

class PolicyDeletesCallsTest : public ytest::HubserveTest {
protected:
    void SetUp() override {
        HubserveTest::SetUp();
        ASSERT_TRUE(ysdk::admin::loadHubcell(kHost, ytest::fixturePath("policydeletes.sql")).ok());
        _YInitializeParameters request;
        ASSERT_EQ(YSDKInitialize(&request), 0);
    }
    void TearDown() override {
        YSDKDeInitialize();
        HubserveTest::TearDown();
    }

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

TEST_F(PolicyDeletesCallsTest, ADeletedCopyTakesItsDataAndItsMarkAlong) {
    changeHubcell("INSERT INTO job_copies(job_id, copy_id) VALUES (900, 20), (900, 23);");
    ASSERT_TRUE(ysdk::admin::markArchivedData(kHost, "spcopy", 23, 3).ok());
    ASSERT_EQ(archivedBits(18, 23), 3u);

    EXPECT_EQ(DeleteCopy(0, "sp_snap", 0, "VAULT"), 0);
    EXPECT_EQ(copies(20), (std::vector<std::string>{"20:Primary", "21:Primary Snap", "22:Vault Snap"}));
    EXPECT_EQ(jobCopies(900), (std::vector<std::string>{"SP_Snap/Primary"}));
    // A copy made later under the same id starts without the mark.
    EXPECT_EQ(archivedBits(18, 23), 0u);

    // A name picks the copy of exactly that name when there is one.
    EXPECT_EQ(DeleteCopy(0, "SP_Copies", 0, "offsite"), 0);
    EXPECT_EQ(copies(26), (std::vector<std::string>{"31:Primary", "32:Offsite", "34:OFFSITE"}));
}

TEST_F(PolicyDeletesCallsTest, ADeletedPolicyTakesItsCopiesAndFreesItsIncrementalPolicy) {
    changeHubcell("INSERT INTO job_copies(job_id, copy_id) VALUES (901, 28);");
    ASSERT_TRUE(ysdk::admin::markArchivedData(kHost, "sp", 23, 1).ok());

    EXPECT_EQ(DeletePolicy(23, "sp_full"), 0);
    EXPECT_TRUE(copies(23).empty());
    EXPECT_TRUE(jobCopies(901).empty());
    EXPECT_EQ(archivedBits(17, 23), 0u);
    // SP_Incr served SP_Full alone; SP_Cycle keeps its flag.
    EXPECT_EQ(policies(), (std::vector<std::string>{"1:SP_Daily", "2:SP_Weekly", "3:sp_daily", "4:SP_Logs",
                                                    "5:SP_Empty", "20:SP_Snap", "21:SP_LoneSnap", "22:SP_Incr",
                                                    "24:SP_Cycle+incremental", "25:sp_cycle", "26:SP_Copies"}));
    EXPECT_EQ(DeletePolicy(22, ""), 0);
}

}  // namespace
