#include <string>
#include <vector>

#include "sdk/ResultCodes.h"
#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "ysdk/Errors.h"
#include "ysdk/Protection.h"

namespace protection_calls_test {

class ProtectionCallsTest : public ytest::HubserveSessionTest {
protected:
    ProtectionCallsTest() : HubserveSessionTest({"protection.sql"}) {}

    std::vector<int> copyIdsOf(int64_t jobId) {
        std::vector<ysdk::copies::JobCopy> copies;
        EXPECT_TRUE(ysdk::admin::jobCopies(kHost, jobId, &copies).ok());
        std::vector<int> ids;
        for (const auto& copy : copies) ids.push_back(copy.copyId);
        return ids;
    }
};

// The Hubserve runs one DR backup and one data aging job at a time, whatever
// case a store keeps the running one's operation in (a load, an older
// build): a second is refused, naming it, and starts no job.
TEST_F(ProtectionCallsTest, ASecondDrBackupOrDataAgingIsRefusedWhateverCaseTheFirstIsStoredIn) {
    changeHubcell("INSERT INTO jobs(id, category, operation, state, start_time) VALUES "
                  "(90, 1, 'data aging', 'Running', 1), (91, 1, 'DR BACKUP', 'Suspended', 1);");
    const int64_t jobs = hubcellNumber("SELECT count(*) FROM jobs");
    _YAgeDataParameters aging;
    _YAgeDataInfo agingInfo;
    EXPECT_EQ(YSDKAgeData(&aging, &agingInfo), ysdk::kCode<"JobAlreadyRunning">);
    EXPECT_STREQ(YSDKGetLastErrorString(), "A data aging job (90) is already running.");
    _YERBackupParameters dr;
    dr.backupType = 1;
    _YERBackupInfo drInfo;
    EXPECT_EQ(YSDKERBackup(&dr, &drInfo), ysdk::kCode<"JobAlreadyRunning">);
    EXPECT_STREQ(YSDKGetLastErrorString(), "A DR backup job (91) is already running.");
    EXPECT_EQ(hubcellNumber("SELECT count(*) FROM jobs"), jobs);
}

// An aux copy writes to one secondary copy of its policy, or to all of them;
// never to the primary copy it copies from. A refusal starts no job.
TEST_F(ProtectionCallsTest, AnAuxCopyNeedsThePolicyAndOneOfItsSecondaryCopies) {
    const auto source = [](const std::string& copy, const std::string& policy) {
        return "The copy " + copy + " of the storage policy " + policy +
               " is the copy its aux copies copy from: an aux copy writes only to a secondary copy.";
    };
    struct Case {
        int policy;
        int copy;
        YSDKResult code;
        std::string refusal;
    } cases[] = {
        {1, 0, 0, ""},
        {1, 2, 0, ""},
        {3, 5, 0, ""},
        {9, 0, ysdk::kCode<"NoSuchStoragePolicy">, ""},
        {2, 2, ysdk::kCode<"NoSuchStoragePolicy">, ""},
        {1, 1, ysdk::kCode<"AuxCopyToItsSource">, source("Primary", "SP_Daily")},
        {3, 4, ysdk::kCode<"AuxCopyToItsSource">, source("Primary", "sp_daily")},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.policy) + "/" + std::to_string(c.copy);
        const int64_t jobsBefore = hubcellNumber("SELECT count(*) FROM jobs");
        _YAuxCopyParameters request;
        request.storagePolicyId = c.policy;
        request.copyId = c.copy;
        int64_t jobId = 0;
        YSDKResult code = YSDKAuxCopy(&request, &jobId);
        EXPECT_EQ(code, c.code) << what;
        EXPECT_EQ(jobId > 0, c.code == 0) << what;
        EXPECT_EQ(hubcellNumber("SELECT count(*) FROM jobs"), jobsBefore + (c.code == 0 ? 1 : 0)) << what;
        if (!c.refusal.empty()) {
            EXPECT_STREQ(YSDKGetErrorString(&code), c.refusal.c_str()) << what;
        }
    }
}

TEST_F(ProtectionCallsTest, ACompletedAuxCopyOfAllCopiesFillsEverySecondaryCopy) {
    changeHubcell("DELETE FROM job_copies WHERE job_id = 9003 AND copy_id = 5;");
    EXPECT_EQ(copyIdsOf(9003), std::vector<int>{4});
    _YAuxCopyParameters request;
    request.storagePolicyId = 3;
    int64_t jobId = 0;
    ASSERT_EQ(YSDKAuxCopy(&request, &jobId), 0);
    ASSERT_TRUE(ysdk::admin::setJobState(kHost, jobId, "Completed").ok());
    EXPECT_EQ(copyIdsOf(9003), (std::vector<int>{4, 5}));
    EXPECT_EQ(copyIdsOf(9001), (std::vector<int>{1, 2})) << "jobs of other policies stay where they are";
}

TEST_F(ProtectionCallsTest, PruningByJobIdSelectsCopies) {
    struct Case {
        const char* what;
        int policy;
        int copy;
        YSDKResult code;
        std::string refusal;    // the text of a refusal that names the job
        std::vector<int> left;  // the copies of job 9001 afterwards
    } cases[] = {
        {"a copy of another policy", 2, 2, ysdk::kCode<"NoSuchStoragePolicy">, "", {1, 2}},
        {"every policy with one copy", -1, 2, ysdk::kCode<"BadRequest">, "", {1, 2}},
        {"one copy", 1, 2, 0, "", {1}},
        {"the same copy again", 1, 2, ysdk::kCode<"NoDataToPrune">, "Job 9001 has no data on copy Offsite.", {1}},
        {"every copy of another policy", 3, -1, ysdk::kCode<"NoDataToPrune">,
         "Job 9001 has no data on any copy of sp_daily.", {1}},
        {"every copy", -1, -1, 0, "", {}},
    };
    for (const Case& c : cases) {
        _YPruneDataByJobIdParameters request;
        request.storagePolicyId = c.policy;
        request.copyId = c.copy;
        request.jobIds = {9001};
        std::string outcome = "unchanged";
        YSDKResult code = YSDKPruneDataByJobId(&request, &outcome);
        EXPECT_EQ(code, c.code) << c.what;
        EXPECT_EQ(outcome, c.code == 0 ? "" : "unchanged") << c.what;
        if (!c.refusal.empty()) {
            EXPECT_STREQ(YSDKGetErrorString(&code), c.refusal.c_str()) << c.what;
        }
        EXPECT_EQ(copyIdsOf(9001), c.left) << c.what;
    }
    // A job without data refuses the whole request: the jobs before it keep theirs.
    _YPruneDataByJobIdParameters both;
    both.storagePolicyId = 3;
    both.copyId = -1;
    both.jobIds = {9003, 9001};
    std::string outcome;
    EXPECT_EQ(YSDKPruneDataByJobId(&both, &outcome), ysdk::kCode<"NoDataToPrune">);
    EXPECT_EQ(copyIdsOf(9003), (std::vector<int>{4, 5}));
}

TEST_F(ProtectionCallsTest, ASnapRequestIsCarriedOutWholeOrNotAtAll) {
    _YCLSnapParams request;
    request.operation = "unmount";
    request.volumeIds = {502, 501};
    EXPECT_EQ(YSDKSnap(&request), ysdk::kCode<"SnapshotNotMounted">);
    std::vector<ysdk::copies::SnapshotMount> mounts;
    ASSERT_TRUE(ysdk::admin::snapshotMounts(kHost, &mounts).ok());
    ASSERT_EQ(mounts.size(), 3u);
    EXPECT_TRUE(mounts[1].mounted) << "volume 502 stays mounted";

    _YCLSnapParams mount;
    mount.operation = "mount";
    mount.volumeIds = {501};
    mount.mountPaths = {"/a", "/b"};
    mount.destinationClient = "linux01";
    EXPECT_EQ(YSDKSnap(&mount), ysdk::kCode<"BadRequest">) << "a path for each volume";
    mount.operation = "attach";
    mount.mountPaths = {"/a"};
    EXPECT_EQ(YSDKSnap(&mount), ysdk::kCode<"BadRequest">);
    mount.hubcellId = 5;
    mount.operation = "mount";
    EXPECT_EQ(YSDKSnap(&mount), ysdk::kCode<"NoSuchSnapshot">) << "volumes are looked up in their Hubcell";
}

// A volume mounts only on a client the Hubcell holds, configured, named as
// every look-up names a client; it keeps the client as the client spells its
// name, and as the client is deconfigured or deleted the volume is
// unmounted, and stays, to be mounted on another client.
TEST_F(ProtectionCallsTest, AVolumeMountsOnAConfiguredClientAndIsUnmountedAsTheClientIsRetired) {
    const auto mountOn = [](const std::string& client) {
        _YCLSnapParams mount;
        mount.operation = "mount";
        mount.volumeIds = {501};
        mount.mountPaths = {"/mnt/501"};
        mount.destinationClient = client;
        return YSDKSnap(&mount);
    };
    const auto mountOf501 = [] {
        std::vector<ysdk::copies::SnapshotMount> mounts;
        EXPECT_TRUE(ysdk::admin::snapshotMounts(kHost, &mounts).ok());
        for (const auto& mount : mounts)
            if (mount.volumeId == 501)
                return std::string(mount.mounted ? "mounted on " : "unmounted ") + mount.host + " " + mount.path;
        return std::string("none");
    };
    const struct {
        const char* client;
        YSDKResult code;
        std::string refusal;  // empty for the code's own text
    } refused[] = {
        {"nosuch77", ysdk::kCode<"NoSuchEntity">, "The Hubcell holds no client named nosuch77."},
        {"linux0", ysdk::kCode<"NoSuchEntity">, "The Hubcell holds no client named linux0."},
        {"oldhost", kSdkClientDeconfigured, ""},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.client);
        YSDKResult code = mountOn(c.client);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(YSDKGetErrorString(&code), c.refusal.empty() ? ysdk::errorText(code) : c.refusal);
        EXPECT_EQ(mountOf501(), "unmounted  ");
    }
    ASSERT_EQ(mountOn("Oldhost"), 0) << "case twins, neither spelled so: the later";
    EXPECT_EQ(mountOf501(), "mounted on OLDHOST /mnt/501");

    _YConfigureClientParameters deleteTwin;
    deleteTwin.clientId = 5;
    deleteTwin.operation = 2;
    ASSERT_EQ(YSDKConfigureClient(&deleteTwin), 0);
    EXPECT_EQ(mountOf501(), "mounted on OLDHOST /mnt/501") << "its twin's deletion leaves the volume mounted";
    _YConfigureClientParameters deconfigure;
    deconfigure.clientId = 6;
    deconfigure.operation = 4;
    ASSERT_EQ(YSDKConfigureClient(&deconfigure), 0);
    EXPECT_EQ(mountOf501(), "unmounted  ");
    EXPECT_EQ(mountOn("linux01"), 0) << "the volume mounts on another client";
}

}  // namespace protection_calls_test
