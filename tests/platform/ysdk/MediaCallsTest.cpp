#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "ysdk/Errors.h"

namespace media_calls_test {

using Barcodes = std::vector<std::string>;

// A media request: its selector and the fields the case fills.
struct MediaRequest {
    int selector = 0;
    int64_t jobId = 0;
    int storagePolicyId = 0;
    const char* storagePolicyName = "";
    int copyId = 0;
    const char* copyName = "";
    int libraryId = 0;
    const char* libraryName = "";
    int scratchPoolId = 0;
    const char* scratchPoolName = "";
    int locationId = 0;
    const char* barcode = "";

    _YGetMediaParameters record() const {
        _YGetMediaParameters request;
        request.selector = selector;
        request.jobId = jobId;
        request.storagePolicyId = storagePolicyId;
        std::strcpy(request.storagePolicyName, storagePolicyName);
        request.copyId = copyId;
        std::strcpy(request.copyName, copyName);
        request.libraryId = libraryId;
        std::strcpy(request.libraryName, libraryName);
        request.scratchPoolId = scratchPoolId;
        std::strcpy(request.scratchPoolName, scratchPoolName);
        request.exportLocationId = locationId;
        std::strcpy(request.barcode, barcode);
        return request;
    }
};

class MediaCallsTest : public ytest::HubserveSessionTest {
protected:
    MediaCallsTest() : HubserveSessionTest({"media.sql"}) {}

    // Robot Library gets a drive: a copy writes to a library's media only through one.
    void SetUp() override {
        HubserveSessionTest::SetUp();
        if (HasFatalFailure()) return;
        changeHubcell("INSERT INTO master_drive_pools(id, library_id, name) VALUES (40, 41, 'Robot Drives'); "
                      "INSERT INTO drives(id, master_pool_id, name, value) VALUES (40, 40, 'Robot Drive', 400);");
    }

    // The media a request answers, as barcode and location; the call's code in `code`.
    Barcodes media(const MediaRequest& request, YSDKResult* code = nullptr) {
        const _YGetMediaParameters record = request.record();
        _YMediaInfo* media = nullptr;
        int32_t count = -1;
        const YSDKResult result = YSDKGetMedia(&record, &media, &count);
        if (code) *code = result;
        Barcodes barcodes;
        for (int32_t i = 0; result == 0 && i < count; ++i)
            barcodes.push_back(std::string(media[i].barcode) + "@" + media[i].location);
        delete[] media;
        return barcodes;
    }

    // Starts a job of an operation on a storage policy and completes it.
    int64_t completedJob(const std::string& operation, const std::string& policy) {
        ysdk::jobs::NewJob job;
        job.operation = operation;
        job.storagePolicyName = policy;
        const int64_t id = startJob(job);
        EXPECT_TRUE(ysdk::admin::setJobState(kHost, id, "Completed").ok());
        return id;
    }
};

TEST_F(MediaCallsTest, EachSelectorAnswersItsMediaInIdOrder) {
    struct Case {
        const char* what;
        MediaRequest request;
        Barcodes media;
    } cases[] = {
        {"a library by id", {.selector = 2, .libraryId = 1},
         {"BC0001@Slot 1", "BC0002@Slot 2", "MD0001@Slot 3", "MD0002@Offsite Vault"}},
        {"a library by name, any case", {.selector = 2, .libraryName = "robot library"},
         {"VT0001@Courier Van", "VT0002@offsite vault", "vt0001@Slot 3", "VT0009@Slot 9"}},
        {"a library without media", {.selector = 2, .libraryId = 42}, {}},
        {"a scratch pool of a library", {.selector = 3, .libraryId = 41, .scratchPoolId = 40}, {"VT0009@Slot 9"}},
        {"a scratch pool by name", {.selector = 3, .libraryId = 1, .scratchPoolName = "DEFAULT SCRATCH"},
         {"BC0002@Slot 2"}},
        {"a copy holding two", {.selector = 5, .storagePolicyId = 40, .copyId = 40},
         {"MD0001@Slot 3", "MD0002@Offsite Vault"}},
        {"a copy holding none", {.selector = 5, .storagePolicyId = 40, .copyId = 41}, {}},
        {"a copy holding three, by names", {.selector = 5, .storagePolicyName = "sp_media", .copyName = "VAULT"},
         {"VT0001@Courier Van", "VT0002@offsite vault", "vt0001@Slot 3"}},
        {"the copy of the Hubcell's own medium", {.selector = 5, .storagePolicyId = 1, .copyId = 1},
         {"BC0001@Slot 1"}},
        {"the media of a job", {.selector = 1, .jobId = 12},
         {"MD0001@Slot 3", "MD0002@Offsite Vault", "VT0001@Courier Van"}},
        {"the media of a job on one copy", {.selector = 1, .jobId = 12, .copyId = 42}, {"VT0001@Courier Van"}},
        {"the media of a job on a policy's copy by names",
         {.selector = 1, .jobId = 12, .storagePolicyName = "SP_Media", .copyName = "primary"},
         {"MD0001@Slot 3", "MD0002@Offsite Vault"}},
        {"a job on no medium", {.selector = 1, .jobId = 13}, {}},
        {"an export location", {.selector = 7, .locationId = 1}, {"MD0002@Offsite Vault"}},
        {"a transit location", {.selector = 7, .locationId = 2}, {"VT0001@Courier Van"}},
        {"every exported medium", {.selector = 8, .locationId = 2},
         {"MD0002@Offsite Vault", "VT0001@Courier Van", "VT0002@offsite vault"}},
        {"a barcode in any case", {.selector = 9, .barcode = "vt0001"}, {"VT0001@Courier Van", "vt0001@Slot 3"}},
        {"a barcode with blanks around it", {.selector = 9, .barcode = " md0001 "}, {"MD0001@Slot 3"}},
        {"a barcode that nearly matches", {.selector = 9, .barcode = "MD000"}, {}},
        {"no barcode", {.selector = 9}, {}},
    };
    for (const Case& c : cases) {
        YSDKResult code = -1;
        EXPECT_EQ(media(c.request, &code), c.media) << c.what;
        EXPECT_EQ(code, 0) << c.what;
    }
}

TEST_F(MediaCallsTest, AnObjectNotNamedOrNotFoundIsRefused) {
    struct Case {
        const char* what;
        MediaRequest request;
        YSDKResult code;
    } cases[] = {
        {"no library", {.selector = 2}, ysdk::kCode<"NoSuchLibrary">},
        {"a library id the Hubcell lacks", {.selector = 2, .libraryId = 99}, ysdk::kCode<"NoSuchLibrary">},
        {"a library name the Hubcell lacks", {.selector = 2, .libraryName = "Robot"}, ysdk::kCode<"NoSuchLibrary">},
        {"a scratch pool of another library", {.selector = 3, .libraryId = 1, .scratchPoolId = 40},
         ysdk::kCode<"NoSuchScratchPool">},
        {"no scratch pool", {.selector = 3, .libraryId = 1}, ysdk::kCode<"NoSuchScratchPool">},
        {"no library for the scratch pool", {.selector = 3, .scratchPoolId = 1}, ysdk::kCode<"NoSuchLibrary">},
        {"a copy of another policy", {.selector = 5, .storagePolicyId = 1, .copyId = 40}, ysdk::kCode<"NoSuchCopy">},
        {"a copy id the Hubcell lacks", {.selector = 5, .copyId = 99}, ysdk::kCode<"NoSuchCopy">},
        {"no copy", {.selector = 5, .storagePolicyId = 40}, ysdk::kCode<"NoSuchCopy">},
        {"a location the Hubcell lacks", {.selector = 7, .locationId = 9}, ysdk::kCode<"NoSuchLocation">},
        {"a job the Hubcell lacks", {.selector = 1, .jobId = 999}, ysdk::kCode<"NoSuchJob">},
        {"no job", {.selector = 1}, ysdk::kCode<"NoSuchJob">},
        {"selector 0", {.selector = 0}, ysdk::kCode<"BadRequest">},
        {"selector 4", {.selector = 4, .libraryId = 1}, ysdk::kCode<"BadRequest">},
        {"selector 6", {.selector = 6, .storagePolicyId = 40}, ysdk::kCode<"BadRequest">},
    };
    for (const Case& c : cases) {
        YSDKResult code = 0;
        EXPECT_EQ(media(c.request, &code), Barcodes{}) << c.what;
        EXPECT_EQ(code, c.code) << c.what;
    }
}

TEST_F(MediaCallsTest, AMediumRecordCarriesItsCopyLibraryPoolAndTexts) {
    const _YGetMediaParameters request = MediaRequest{.selector = 2, .libraryId = 41}.record();
    _YMediaInfo* media = nullptr;
    int32_t count = -1;
    ASSERT_EQ(YSDKGetMedia(&request, &media, &count), 0);
    ASSERT_EQ(count, 4);
    const _YMediaInfo& exported = media[0];
    EXPECT_EQ(exported.id, 42);
    EXPECT_STREQ(exported.storagePolicy, "SP_Media");
    EXPECT_STREQ(exported.copy, "Vault");
    EXPECT_STREQ(exported.location, "Courier Van") << "an exported medium lies at its export location";
    EXPECT_STREQ(exported.library, "Robot Library");
    EXPECT_STREQ(exported.status, "Full");
    EXPECT_EQ(exported.mediaValue, 1);
    EXPECT_EQ(exported.barcodeCheckValue, 411);
    EXPECT_STREQ(exported.description, "Vault copy");
    EXPECT_STREQ(exported.retainUntilDate, "12/31/2026 00:00:00");
    EXPECT_EQ(exported.libraryId, 41);
    EXPECT_STREQ(exported.lastExportTime, "03/30/2026 07:00:00");
    EXPECT_STREQ(exported.creationTime, "02/01/2026 08:00:00");
    EXPECT_STREQ(exported.scratchPool, "");
    EXPECT_STREQ(exported.mediaType, "LTO-6");
    EXPECT_STREQ(exported.totalDataGB, "2400.00");
    EXPECT_STREQ(exported.lastBackupTime, "03/29/2026 04:00:00");
    EXPECT_STREQ(exported.lastRestoreTime, "");
    const _YMediaInfo& spare = media[3];
    EXPECT_STREQ(spare.barcode, "VT0009");
    EXPECT_STREQ(spare.storagePolicy, "") << "a spare medium belongs to no copy";
    EXPECT_STREQ(spare.copy, "");
    EXPECT_STREQ(spare.scratchPool, "Robot Scratch");
    delete[] media;
}

TEST_F(MediaCallsTest, ACompletedBackupLiesOnTheFirstMediumItsCopyWritesTo) {
    // MD0001 (Active) takes more data; MD0002 is full and exported.
    const int64_t job = completedJob("Backup", "sp_media");
    EXPECT_EQ(media({.selector = 1, .jobId = job}), Barcodes{"MD0001@Slot 3"});
    const int64_t daily = completedJob("Backup", "SP_Daily");
    EXPECT_EQ(media({.selector = 1, .jobId = daily}), Barcodes{"BC0001@Slot 1"});
    // A running job lies on no medium yet.
    ysdk::jobs::NewJob running;
    running.storagePolicyName = "SP_Media";
    EXPECT_EQ(media({.selector = 1, .jobId = startJob(running)}), Barcodes{});
}

TEST_F(MediaCallsTest, ACopyWithoutAWritableMediumTakesASpareOfItsDataPath) {
    changeHubcell("UPDATE media SET status = 'Full' WHERE barcode = 'MD0001';");
    // Without a data path the copy has nowhere to write: the job waits.
    ysdk::jobs::NewJob waiting;
    waiting.storagePolicyName = "SP_Media";
    const int64_t first = startJob(waiting);
    EXPECT_EQ(ysdk::admin::setJobState(kHost, first, "Completed").code, ysdk::kCode<"NoMediumToWrite">);
    // The policy's data path has the scratch pool of VT0009 (another pool's spare BC0002 stays).
    changeHubcell(
        "INSERT INTO storage_policy_settings VALUES (40, 2, 41, 0, 40, 1, 0, '', 0, 0, 0, 0, 0, '');");
    EXPECT_TRUE(ysdk::admin::setJobState(kHost, first, "Completed").ok());
    EXPECT_EQ(media({.selector = 1, .jobId = first}), Barcodes{"VT0009@Slot 9"});
    const int64_t second = completedJob("Backup", "SP_Media");
    EXPECT_EQ(media({.selector = 1, .jobId = second}), Barcodes{"VT0009@Slot 9"});
    EXPECT_EQ(media({.selector = 5, .storagePolicyId = 40, .copyId = 40}),
              (Barcodes{"MD0001@Slot 3", "MD0002@Offsite Vault", "VT0009@Slot 9"}))
        << "the spare joined the copy";
    EXPECT_EQ(media({.selector = 3, .libraryId = 41, .scratchPoolId = 40}), Barcodes{"VT0009@Slot 9"})
        << "it stays in its scratch pool";
    const int64_t third = completedJob("Backup", "SP_Media");
    EXPECT_EQ(media({.selector = 1, .jobId = third}), Barcodes{"VT0009@Slot 9"}) << "and takes the next job";
}

TEST_F(MediaCallsTest, AnAuxCopyPutsTheJobsOnTheTargetCopysMedia) {
    changeHubcell("INSERT INTO copy_data_paths VALUES (41, 2, 41, 0, 40);");
    _YAuxCopyParameters request;
    request.storagePolicyId = 40;
    request.copyId = 41;
    int64_t auxJob = 0;
    ASSERT_EQ(YSDKAuxCopy(&request, &auxJob), 0);
    ASSERT_TRUE(ysdk::admin::setJobState(kHost, auxJob, "Completed").ok());
    EXPECT_EQ(media({.selector = 1, .jobId = 12}),
              (Barcodes{"MD0001@Slot 3", "MD0002@Offsite Vault", "VT0001@Courier Van", "VT0009@Slot 9"}));
    EXPECT_EQ(media({.selector = 5, .storagePolicyId = 40, .copyId = 41}), Barcodes{"VT0009@Slot 9"});
}

TEST_F(MediaCallsTest, APrunedJobLeavesTheCopysMediaAndADeletedCopysMediaAreSpare) {
    _YPruneDataByJobIdParameters prune;
    prune.storagePolicyId = 40;
    prune.copyId = 42;
    prune.jobIds = {12};
    std::string outcome;
    ASSERT_EQ(YSDKPruneDataByJobId(&prune, &outcome), 0) << outcome;
    EXPECT_EQ(media({.selector = 1, .jobId = 12}), (Barcodes{"MD0001@Slot 3", "MD0002@Offsite Vault"}));

    _YDeleteStoragePolicyCopyParameters copy;
    copy.storagePolicyId = 40;
    copy.copyId = 40;
    ASSERT_EQ(YSDKDeleteStoragePolicyCopy_XML(&copy), ysdk::kCode<"PrimaryCopyRefused">);
    copy.copyId = 42;
    ASSERT_EQ(YSDKDeleteStoragePolicyCopy_XML(&copy), 0);
    const _YGetMediaParameters request = MediaRequest{.selector = 9, .barcode = "VT0002"}.record();
    _YMediaInfo* media = nullptr;
    int32_t count = -1;
    ASSERT_EQ(YSDKGetMedia(&request, &media, &count), 0);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(media[0].copy, "");
    EXPECT_STREQ(media[0].status, "Spare");
    delete[] media;
}

// Where SP_Media's primary copy (40) writes a job that completes, and why a
// backup that has nowhere to write waits instead. The copy holds MD0001
// (Active) and MD0002 (Full, exported); each case changes the Hubcell first.
struct Placement {
    const char* what;
    std::string sql;
    const char* operation;
    std::string waiting;  // the reason the listing gives and completing is refused with; empty: it completes
    Barcodes media;  // the media the job then lies on
    int64_t library;  // the magnetic library the copy holds it in, 0 for none
    const char* plantsBroken = nullptr;  // the invariant `sql` breaks on purpose, to show what no road makes
    const char* why = nullptr;           // what it plants, which no command writes
};

constexpr const char* kMD0001Full = "UPDATE media SET status = 'Full' WHERE barcode = 'MD0001';";
// The policy's data path: Robot Library (41) with the spares of Robot Scratch (40), VT0009 among them.
constexpr const char* kRobotPath =
    "INSERT INTO storage_policy_settings VALUES (40, 2, 41, 0, 40, 1, 0, '', 0, 0, 0, 0, 0, '');";
// VT0009 taken by the Vault, which wrote job 11 to it and filled it.
constexpr const char* kVT0009Taken =
    "UPDATE media SET status = 'Full', copy_id = 42 WHERE barcode = 'VT0009';"
    "INSERT OR IGNORE INTO media_jobs(media_id, job_id) VALUES (45, 11);";
// A data path of the copy itself to Disk Library (2), magnetic, which needs no pools.
constexpr const char* kDiskPath = "INSERT INTO copy_data_paths VALUES (40, 2, 2, 0, 0);";
const std::string kWaiting =
    "Waiting for a medium: the copy Primary of the storage policy SP_Media has no medium that takes data, and ";

void PrintTo(const Placement& placement, std::ostream* out) { *out << placement.what; }

class PlacementTest : public MediaCallsTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(PlacementTest, ACopyWritesToAMediumThenASpareThenAMagneticLibraryElseTheBackupWaits) {
    const Placement& c = GetParam();
    if (c.plantsBroken) leaveInvariantUnchecked(c.plantsBroken, std::string("the case plants ") + c.why);
    changeHubcell(c.sql);
    ysdk::jobs::NewJob started;
    started.operation = c.operation;
    started.storagePolicyName = "sp_media";
    const int64_t id = startJob(started);

    _YGetJobsParameters request;
    request.jobId = id;
    _YGetJobsInfo listing;
    ASSERT_EQ(YSDKGetJobs(&request, &listing, nullptr), 0);
    ASSERT_EQ(listing.count, 1);
    EXPECT_STREQ(listing.jobs[0].status, c.waiting.empty() ? "Running" : "Waiting");
    EXPECT_EQ(listing.waiting, c.waiting.empty() ? 0 : 1);
    if (c.waiting.empty()) {
        EXPECT_TRUE(listing.jobs[0].reasons.empty());
    } else {
        ASSERT_EQ(listing.jobs[0].reasons.size(), 1u);
        EXPECT_EQ(listing.jobs[0].reasons[0].code, ysdk::kCode<"NoMediumToWrite">);
        EXPECT_EQ(listing.jobs[0].reasons[0].text, c.waiting);
    }
    delete[] listing.jobs;

    const ysdk::admin::Status completed = ysdk::admin::setJobState(kHost, id, "Completed");
    if (c.waiting.empty()) {
        EXPECT_TRUE(completed.ok()) << completed.message;
        EXPECT_EQ(readJob(id).state, "Completed");
    } else {
        EXPECT_EQ(completed.code, ysdk::kCode<"NoMediumToWrite">);
        EXPECT_EQ(completed.message, c.waiting + " (job " + std::to_string(id) + ", state Completed)");
        EXPECT_EQ(readJob(id).state, "Running") << "a refused completion changes nothing";
        EXPECT_EQ(readJob(id).reasons.size(), 0u) << "the reason is not stored";
    }
    EXPECT_EQ(media({.selector = 1, .jobId = id}), c.media);
    EXPECT_EQ(hubcellNumber("SELECT COALESCE(max(library_id), 0) FROM job_copies WHERE job_id = " + std::to_string(id)),
              c.library);
}

const Placement kPlacements[] = {
    {"a medium that takes data", "", "Backup", "", {"MD0001@Slot 3"}, 0},
    {"its medium before a magnetic library", kDiskPath, "Backup", "", {"MD0001@Slot 3"}, 0},
    {"a spare of its data path before a magnetic library", std::string(kMD0001Full) + kRobotPath + kDiskPath,
     "Backup", "", {"VT0009@Slot 9"}, 0},
    {"a magnetic library of its own data path", std::string(kMD0001Full) + kDiskPath, "Backup", "", {}, 2},
    {"a magnetic library of its policy's data path",
     std::string(kMD0001Full) +
         "INSERT INTO storage_policy_settings VALUES (40, 2, 2, 0, 0, 1, 0, '', 0, 0, 0, 0, 0, '');",
     "Backup", "", {}, 2},
    {"no data path", kMD0001Full, "Backup", kWaiting + "it has no data path.", {}, 0},
    {"no spare in its data path's pool", std::string(kMD0001Full) + kRobotPath + kVT0009Taken, "Backup",
     kWaiting + "its scratch pool Robot Scratch has no spare medium.", {}, 0},
    {"an archive waits as a backup does", std::string(kMD0001Full) + kRobotPath + kVT0009Taken, "Archive",
     kWaiting + "its scratch pool Robot Scratch has no spare medium.", {}, 0},
    {"a restore of the policy writes nothing", std::string(kMD0001Full) + kRobotPath + kVT0009Taken, "Restore", "",
     {}, 0},
    {"no spare in the pools of two data paths",
     std::string(kMD0001Full) + kRobotPath + kVT0009Taken + "INSERT INTO copy_data_paths VALUES (40, 1, 1, 0, 2);",
     "Backup", kWaiting + "its scratch pools Cleaning Media and Robot Scratch have no spare medium.", {}, 0},
    {"a spare of a pool of another library is not taken",
     std::string(kMD0001Full) + kRobotPath + kVT0009Taken +
         "UPDATE media SET scratch_pool_id = 40 WHERE barcode = 'BC0002';",
     "Backup", kWaiting + "its scratch pool Robot Scratch has no spare medium.", {}, 0,
     "medium_pool_of_its_library", "a medium of one library in another library's pool, to see that no backup takes it"},
    {"a data path whose pool is gone",
     std::string(kMD0001Full) + "INSERT INTO copy_data_paths VALUES (40, 2, 41, 0, 99);", "Backup",
     kWaiting + "its data path names no scratch pool.", {}, 0, "data_path_exists",
     "a data path whose pool is gone, as a store of an older build may hold, to see the backup wait saying so"},
};

INSTANTIATE_TEST_SUITE_P(Copies, PlacementTest, ::testing::ValuesIn(kPlacements), ytest::CaseName<Placement>);

// Only a backup that would be writing is listed as waiting for a medium: a
// running one, or one waiting already; a suspended or pending one is listed
// as it is, and the counts follow the states listed.
TEST_F(MediaCallsTest, OnlyABackupThatWouldWriteIsListedAsWaitingForAMedium) {
    changeHubcell(std::string(kMD0001Full) + kRobotPath + kVT0009Taken +
                  "UPDATE jobs SET state = 'Killed', end_time = start_time WHERE id = 13;");
    std::vector<int64_t> ids;
    for (const char* state : {"Running", "Waiting", "Suspended", "Pending"}) {
        ysdk::jobs::NewJob job;
        job.state = state;
        job.storagePolicyName = "SP_Media";
        job.reasons = {{5, "stored reason"}};
        ids.push_back(startJob(job));
    }
    _YGetJobsParameters request;
    _YGetJobsInfo listing;
    std::string xml;
    ASSERT_EQ(YSDKGetJobs(&request, &listing, &xml), 0);
    ASSERT_EQ(listing.count, 4);
    const char* const listed[] = {"Waiting", "Waiting", "Suspended", "Pending"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(listing.jobs[i].id, ids[static_cast<size_t>(i)]);
        EXPECT_STREQ(listing.jobs[i].status, listed[i]) << i;
        const bool waiting = i < 2;
        ASSERT_EQ(listing.jobs[i].reasons.size(), waiting ? 2u : 1u) << i;
        EXPECT_EQ(listing.jobs[i].reasons[0].text, "stored reason") << "the stored reasons come first";
        if (waiting) {
            EXPECT_EQ(listing.jobs[i].reasons[1].code, ysdk::kCode<"NoMediumToWrite">);
        }
    }
    EXPECT_EQ(listing.running, 0);
    EXPECT_EQ(listing.waiting, 2);
    EXPECT_EQ(listing.suspended, 1);
    EXPECT_EQ(listing.pending, 1);
    delete[] listing.jobs;
    size_t waitingInXml = 0;
    for (size_t at = xml.find(">Waiting<"); at != std::string::npos; at = xml.find(">Waiting<", at + 1)) ++waitingInXml;
    EXPECT_EQ(waitingInXml, 2u) << xml;
}

// A backup waiting for a medium goes on as soon as one can be had, whichever
// media call made it so: a medium of the copy marked appendable, a spare
// discovered into the pool of the copy's data path, or a medium erased into it.
TEST_F(MediaCallsTest, AWaitingBackupGoesOnOnceAMediumCanBeHad) {
    struct Case {
        const char* what;
        std::function<YSDKResult()> call;
        Barcodes media;
    };
    const Case cases[] = {
        {"MD0001 marked appendable",
         [] {
             _YMediaExportParams request;
             request.libraryId = 1;
             request.mediaIds = {40};
             request.operation = 0x5b;
             return YSDKMediaExport(&request);
         },
         {"MD0001@Slot 3"}},
        {"a spare discovered into Robot Scratch",
         [] {
             _YDiscoverMediaParameters request;
             request.operation = 0x23;
             request.libraryId = 41;
             request.scratchPoolId = 40;
             std::strcpy(request.mediaType, "LTO-6");
             request.barcodes = {"VT0010"};
             return YSDKDiscoverMedia(&request);
         },
         {"VT0010@Slot 1"}},
        {"VT0009 erased into Robot Scratch",
         [] {
             _YMediaExportParams request;
             request.libraryId = 41;
             request.mediaIds = {45};
             request.operation = 0x12;
             request.destinationScratchPoolId = 40;
             return YSDKMediaExport(&request);
         },
         {"VT0009@Slot 9"}},
    };
    // The job's state as listed, and the number of its reasons.
    const auto listed = [](int64_t id) {
        _YGetJobsParameters request;
        request.jobId = id;
        _YGetJobsInfo listing;
        std::string state = "not listed";
        size_t reasons = 0;
        if (YSDKGetJobs(&request, &listing, nullptr) == 0 && listing.count == 1) {
            state = listing.jobs[0].status;
            reasons = listing.jobs[0].reasons.size();
        }
        delete[] listing.jobs;
        return std::make_pair(state, reasons);
    };
    changeHubcell(kRobotPath);
    for (const Case& c : cases) {
        // Each case starts from nothing to write to.
        changeHubcell(std::string(kMD0001Full) + kVT0009Taken +
                      "UPDATE media SET status = 'Full' WHERE barcode = 'VT0010';");
        ysdk::jobs::NewJob started;
        started.storagePolicyName = "SP_Media";
        const int64_t id = startJob(started);
        EXPECT_EQ(listed(id), std::make_pair(std::string("Waiting"), size_t{1})) << c.what;
        ASSERT_EQ(c.call(), 0) << c.what;
        EXPECT_EQ(listed(id), std::make_pair(std::string("Running"), size_t{0})) << c.what;
        EXPECT_TRUE(ysdk::admin::setJobState(kHost, id, "Completed").ok()) << c.what;
        EXPECT_EQ(media({.selector = 1, .jobId = id}), c.media) << c.what;
    }
}

}  // namespace media_calls_test
