// Where a job's data lives, through the stand-in's calls in this process: one
// table of every kind of job that writes against every place its copy may or
// may not have, and one of every road that reads a job's data against every
// way that data can lie, be out of reach or be taken away. The rows are made
// from the model's enumerations (the kinds of job of the rights table, what
// each one writes, what a copy can lack, where data can lie): a kind, or a
// value of those enumerations, without a row fails here.

#include <cctype>
#include <cstdio>
#include <cstring>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "idxbrowse/IdxBrowseClient.h"
#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "xmlmsg/BrowseMessages.h"
#include "ysdk/Errors.h"
#include "ysdk/JobData.h"
#include "ysdk/Rights.h"

namespace {

using ysdk::kCode;
using ysdk::data::Lack;
using ysdk::data::Reach;
using ysdk::data::Writes;

// SP_Place's copies, and the job of job_data.sql its Primary holds.
constexpr int64_t kPrimary = 70;
constexpr int64_t kSecond = 71;
constexpr int64_t kHeldJob = 70;

// The text with every "KEY" replaced by the value.
std::string replaced(std::string text, const std::string& key, const std::string& value) {
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    return text;
}

struct Reason {
    YSDKResult code = 0;
    std::string text;
    bool operator==(const Reason&) const = default;
};
void PrintTo(const Reason& reason, std::ostream* out) { *out << std::hex << reason.code << " " << reason.text; }

class JobDataTest : public ytest::HubserveSessionTest {
protected:
    JobDataTest() : HubserveSessionTest({"job_data.sql"}) {}

    // How the job listing shows a job: its status and its reasons.
    std::pair<std::string, std::vector<Reason>> listed(int64_t job) {
        _YGetJobsParameters request;
        request.jobId = job;
        _YGetJobsInfo listing;
        EXPECT_EQ(YSDKGetJobs(&request, &listing, nullptr), 0);
        std::pair<std::string, std::vector<Reason>> shown;
        if (listing.count == 1) {
            shown.first = listing.jobs[0].status;
            for (const auto& reason : listing.jobs[0].reasons) shown.second.push_back({reason.code, reason.text});
        }
        delete[] listing.jobs;
        return shown;
    }

    // Where a copy holds a job: the barcodes of its media, or the magnetic library's name; empty for nowhere.
    std::string placeOf(int64_t job, int64_t copy) {
        const std::string j = std::to_string(job), c = std::to_string(copy);
        return hubcellText("SELECT COALESCE((SELECT group_concat(m.barcode, ' ') FROM media_jobs p JOIN media m "
                           "ON m.id = p.media_id WHERE p.job_id = " + j + " AND m.copy_id = " + c +
                           "), (SELECT l.name FROM job_copies h JOIN libraries l ON l.id = h.library_id "
                           "WHERE h.job_id = " + j + " AND h.copy_id = " + c + "), '')");
    }

    YSDKResult controlLibrary(int library, int operation) {
        _YLibraryControlParams request;
        request.libraryId = library;
        request.operation = operation;
        return YSDKLibraryControl(&request);
    }

    // Completes a job that does not wait; answers how the refusal read when it does.
    ysdk::admin::Status complete(int64_t job) { return ysdk::admin::setJobState(kHost, job, "Completed"); }
};

// ---------------------------------------------------------------------------
// Writing: every kind of job that writes, against every place a copy may have

// Starts a job of a kind through the call that starts such jobs, writing to
// SP_Place: a backup of linux01's subclient placed, the Hubserve's DR backup
// (its DR storage policy is SP_Place), an aux copy to Second.
struct Starter {
    std::string_view call;
    int64_t (*start)();
};
const Starter kStarters[] = {
    {"YSDKBackup",
     [] {
         _YBackupParameters request;
         request.levelAndOptions = 1;
         request.clientId = 1;
         std::strcpy(request.clientName, "linux01");
         request.appType = 29;
         request.instanceId = 1;
         request.backupSetId = 1;
         request.subclientId = 70;
         YBackupInfo info;
         EXPECT_EQ(YSDKBackup(&request, &info), 0);
         return info.jobId;
     }},
    {"YSDKERBackup",
     [] {
         _YERBackupParameters request;
         request.backupType = 1;
         _YERBackupInfo info;
         EXPECT_EQ(YSDKERBackup(&request, &info), 0);
         return info.jobId;
     }},
    {"YSDKAuxCopy",
     [] {
         _YAuxCopyParameters request;
         request.storagePolicyId = 70;
         request.copyId = static_cast<int>(kSecond);
         int64_t job = 0;
         EXPECT_EQ(YSDKAuxCopy(&request, &job), 0);
         return job;
     }},
};

const Starter* starterOf(std::string_view call) {
    for (const Starter& starter : kStarters)
        if (starter.call == call) return &starter;
    return nullptr;
}

// The copy of SP_Place a kind of job writes to here, and the job whose data it writes there.
int64_t copyWritten(Writes writes) {
    switch (writes) {
    case Writes::Nothing: break;
    case Writes::PrimaryCopy: return kPrimary;
    case Writes::AuxCopyTargets: return kSecond;
    }
    return 0;
}
int64_t jobWritten(Writes writes, int64_t started) { return writes == Writes::AuxCopyTargets ? kHeldJob : started; }

// What makes a place that a copy lacks be had.
enum class Fix { None, DiscoverSpare, EnablePlaceLibrary, EnableDrive, AddDrive, EnablePlaceDisk };

// What a job waiting for what a copy lacks waits for, as its reason begins.
const char* waitingFor(Lack lack) {
    switch (lack) {
    case Lack::MediumOrSpare: return "Waiting for a medium: ";
    case Lack::LibraryDisabled: return "Waiting for a library: ";
    case Lack::NoDrive:
    case Lack::NoDriveEnabled: return "Waiting for a drive: ";
    }
    return "";
}

// One place a copy may have ("COPY" stands for its id in the SQL, for its
// name in the reason).
struct WriteSituation {
    const char* what;
    std::string sql;
    std::optional<Lack> lack;
    YSDKResult code;     // what the job waiting answers
    std::string reason;  // why it waits
    Fix fix;
    std::string place;  // where the data lies once written
};

const std::string kPL0001 =
    "INSERT INTO media(id, library_id, barcode, copy_id, location, status, media_type) "
    "VALUES (70, 70, 'PL0001', COPY, 'Slot 1', 'Active', 'LTO-8');";
const std::string kPlacePath = "INSERT INTO copy_data_paths VALUES (COPY, 1, 70, 0, 70);";
const std::string kDiskPath = "INSERT INTO copy_data_paths VALUES (COPY, 1, 72, 0, 0);";
const std::string kTheCopy = "the copy COPY of the storage policy SP_Place ";

const WriteSituation kWriteSituations[] = {
    {"a medium that takes data", kPL0001, std::nullopt, 0, "", Fix::None, "PL0001"},
    {"a spare of its scratch pool",
     kPlacePath + "INSERT INTO media(id, library_id, scratch_pool_id, barcode, location, status, media_type) "
                  "VALUES (71, 70, 70, 'PL0002', 'Slot 2', 'Spare', 'LTO-8');",
     std::nullopt, 0, "", Fix::None, "PL0002"},
    {"no spare", kPlacePath, Lack::MediumOrSpare, kCode<"NoMediumToWrite">,
     "Waiting for a medium: " + kTheCopy + "has no medium that takes data, and its scratch pool Place Scratch has no "
                                           "spare medium.",
     Fix::DiscoverSpare, "PL0009"},
    {"its library disabled", kPL0001 + "UPDATE libraries SET enabled = 0 WHERE id = 70;", Lack::LibraryDisabled,
     kCode<"WriteLibraryDisabled">,
     "Waiting for a library: " + kTheCopy + "writes to the library Place Library, which is disabled.",
     Fix::EnablePlaceLibrary, "PL0001"},
    {"its drives disabled", kPL0001 + "UPDATE drives SET enabled = 0 WHERE master_pool_id = 70;",
     Lack::NoDriveEnabled, kCode<"NoDriveToWrite">,
     "Waiting for a drive: " + kTheCopy + "writes to the library Place Library, which has no drive enabled.",
     Fix::EnableDrive, "PL0001"},
    {"no drive",
     "INSERT INTO media(id, library_id, barcode, copy_id, location, status, media_type) "
     "VALUES (72, 71, 'PL0003', COPY, 'Slot 1', 'Active', 'LTO-8');",
     Lack::NoDrive, kCode<"NoDriveToWrite">,
     "Waiting for a drive: " + kTheCopy + "writes to the library Driveless Library, which has no drive.",
     Fix::AddDrive, "PL0003"},
    {"a magnetic library", kDiskPath, std::nullopt, 0, "", Fix::None, "Place Disk"},
    {"its magnetic library disabled", kDiskPath + "UPDATE libraries SET enabled = 0 WHERE id = 72;",
     Lack::LibraryDisabled, kCode<"WriteLibraryDisabled">,
     "Waiting for a library: " + kTheCopy + "writes to the magnetic library Place Disk, which is disabled.",
     Fix::EnablePlaceDisk, "Place Disk"},
};

struct WriteCase {
    std::string kind;
    std::string_view startedBy;
    std::optional<Writes> writes;
    const WriteSituation* situation;
};

void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.kind << ", " << c.situation->what; }

// Every kind of job of the rights table that writes, or that the model does not know, in every situation.
std::vector<WriteCase> writeCases() {
    std::vector<WriteCase> cases;
    for (const ysdk::JobKind& kind : ysdk::jobKinds()) {
        const std::optional<Writes> writes = ysdk::data::writesOf(kind.operation);
        if (writes == Writes::Nothing) continue;
        for (const WriteSituation& situation : kWriteSituations)
            cases.push_back({std::string(kind.operation), kind.startedBy, writes, &situation});
    }
    return cases;
}

class WritingTest : public JobDataTest, public ::testing::WithParamInterface<WriteCase> {
protected:
    void makePlace(Fix fix) {
        switch (fix) {
        case Fix::None: return;
        case Fix::DiscoverSpare: {
            _YDiscoverMediaParameters request;
            request.operation = 0x23;
            request.libraryId = 70;
            request.scratchPoolId = 70;
            std::strcpy(request.mediaType, "LTO-8");
            request.barcodes = {"PL0009"};
            EXPECT_EQ(YSDKDiscoverMedia(&request), 0);
            return;
        }
        case Fix::EnablePlaceLibrary: EXPECT_EQ(controlLibrary(70, 60000), 0); return;
        case Fix::EnableDrive: {
            _YDriveControlParams request;
            request.libraryId = 70;
            request.driveId = 70;
            request.operation = 60000;
            EXPECT_EQ(YSDKDriveControl(&request), 0);
            return;
        }
        case Fix::AddDrive:
            // Cabling a drive is no call: the Hubcell simply has one now.
            changeHubcell("INSERT INTO master_drive_pools(id, library_id, name) VALUES (71, 71, 'New Drives'); "
                          "INSERT INTO drives(id, master_pool_id, name, value) VALUES (72, 71, 'New Drive', 702);");
            return;
        case Fix::EnablePlaceDisk: EXPECT_EQ(controlLibrary(72, 60000), 0); return;
        }
    }
};

TEST_P(WritingTest, AJobWritesWhereItsCopyHasAPlaceElseWaitsSayingWhatIsMissingAndGoesOnOnceItHasOne) {
    const WriteCase& c = GetParam();
    ASSERT_TRUE(c.writes) << c.kind << " has no row in the model's table of what each kind of job writes";
    const Starter* starter = starterOf(c.startedBy);
    ASSERT_NE(starter, nullptr) << "this table cannot start a job of " << c.kind << " (" << c.startedBy << ")";
    const int64_t copy = copyWritten(*c.writes);
    const WriteSituation& s = *c.situation;
    changeHubcell(replaced(s.sql, "COPY", std::to_string(copy)));

    const int64_t job = starter->start();
    ASSERT_GT(job, 0);
    const int64_t written = jobWritten(*c.writes, job);
    const auto [status, reasons] = listed(job);
    const ysdk::admin::Status completed = complete(job);
    if (s.lack) {
        const std::string reason = replaced(s.reason, "COPY", copy == kPrimary ? "Primary" : "Second");
        EXPECT_TRUE(reason.starts_with(waitingFor(*s.lack))) << reason;
        EXPECT_EQ(status, "Waiting");
        EXPECT_EQ(reasons, std::vector<Reason>{(Reason{s.code, reason})});
        EXPECT_EQ(completed.code, s.code);
        EXPECT_EQ(completed.message, reason + " (job " + std::to_string(job) + ", state Completed)");
        EXPECT_EQ(readJob(job).state, "Running") << "a refused completion changes nothing";
        EXPECT_EQ(placeOf(written, copy), "");

        makePlace(s.fix);
        EXPECT_EQ(listed(job), (std::pair<std::string, std::vector<Reason>>{"Running", {}}))
            << "the job goes on once a place can be had";
        const ysdk::admin::Status again = complete(job);
        EXPECT_TRUE(again.ok()) << again.message;
    } else {
        EXPECT_EQ(status, "Running");
        EXPECT_EQ(reasons, std::vector<Reason>{});
        EXPECT_TRUE(completed.ok()) << completed.message;
    }
    EXPECT_EQ(readJob(job).state, "Completed");
    EXPECT_EQ(placeOf(written, copy), s.place);
}

INSTANTIATE_TEST_SUITE_P(Kinds, WritingTest, ::testing::ValuesIn(writeCases()),
                         [](const ::testing::TestParamInfo<WriteCase>& info) {
                             std::string name = info.param.kind + "_" + info.param.situation->what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name + "_" + std::to_string(info.index);
                         });

// What each kind of job writes, as the job kinds are: backups, the DR backup
// and aux copies write to copies, every other kind writes nothing; a kind
// without a row in the model fails.
TEST(JobKindsTest, EveryKindOfJobSaysWhatItWrites) {
    const std::pair<std::string_view, Writes> writers[] = {
        {"Backup", Writes::PrimaryCopy}, {"DR Backup", Writes::PrimaryCopy}, {"Aux Copy", Writes::AuxCopyTargets}};
    for (const ysdk::JobKind& kind : ysdk::jobKinds()) {
        Writes expected = Writes::Nothing;
        for (const auto& [operation, writes] : writers)
            if (operation == kind.operation) expected = writes;
        EXPECT_EQ(ysdk::data::writesOf(kind.operation), expected) << kind.operation;
    }
    EXPECT_EQ(ysdk::data::writesOf("aux COPY"), Writes::AuxCopyTargets) << "operations compare in any case";
    EXPECT_EQ(ysdk::data::writesOf("Backups"), std::nullopt);
}

// Every way a copy can lack a place is shown by a situation of the table.
TEST(JobKindsTest, EveryLackHasASituation) {
    std::set<Lack> shown;
    for (const WriteSituation& situation : kWriteSituations)
        if (situation.lack) shown.insert(*situation.lack);
    for (Lack lack : ysdk::data::kLacks) EXPECT_TRUE(shown.count(lack)) << waitingFor(lack);
}

// ---------------------------------------------------------------------------
// Reading: every road that reads a job's data, against every way it can lie

enum class Road { RestoreByPath, RestoreByJob, Find, IndexBrowse, BackupFiles };
constexpr Road kRoads[] = {Road::RestoreByPath, Road::RestoreByJob, Road::Find, Road::IndexBrowse,
                           Road::BackupFiles};

const char* roadName(Road road) {
    switch (road) {
    case Road::RestoreByPath: return "restore by path";
    case Road::RestoreByJob: return "restore by job";
    case Road::Find: return "find";
    case Road::IndexBrowse: return "index browse";
    case Road::BackupFiles: return "ylist backupfiles";
    }
    return "";
}

// What happens to a backup of placed once it completed.
enum class Then {
    Nothing,
    Erase,
    PruneByJob,
    PruneByStore,
    DeletePolicy,
    DeleteCopy,
    DeleteClient,
    Export,
    PutInContainer,
    PutOnShelf,
    DisableLibrary,
};

struct ReadSituation {
    const char* what;
    bool magnetic;  // the backup lies in Place Disk, else on PL0001 in Place Library
    Then then;
    std::optional<Reach> reach;  // where a restore finds the data; none: the data is not offered
    std::string waiting;         // why a restore waits ("JOB" for the backup's id)
};

const ReadSituation kReadSituations[] = {
    {"held on a medium", false, Then::Nothing, Reach::InLibrary, ""},
    {"in a magnetic library", true, Then::Nothing, Reach::InLibrary, ""},
    {"erased", false, Then::Erase, std::nullopt, ""},
    {"aged by job id", false, Then::PruneByJob, std::nullopt, ""},
    {"aged by deduplication store", false, Then::PruneByStore, std::nullopt, ""},
    {"its storage policy deleted", false, Then::DeletePolicy, std::nullopt, ""},
    {"its copy deleted", true, Then::DeleteCopy, std::nullopt, ""},
    {"its client deleted", false, Then::DeleteClient, std::nullopt, ""},
    {"exported", false, Then::Export, Reach::Exported,
     "Waiting for a medium: the data of job JOB lies on the medium PL0001, which is at the export location Offsite "
     "Vault."},
    {"in a container", false, Then::PutInContainer, Reach::InContainer,
     "Waiting for a medium: the data of job JOB lies on the medium PL0001, which is in the container Place Box."},
    {"on a media shelf", false, Then::PutOnShelf, Reach::OnShelf,
     "Waiting for a medium: the data of job JOB lies on the medium PL0001, which is on the media shelf Place Shelf."},
    {"its library disabled", false, Then::DisableLibrary, Reach::LibraryDisabled,
     "Waiting for a medium: the data of job JOB lies on the medium PL0001 in the library Place Library, which is "
     "disabled."},
    {"its magnetic library disabled", true, Then::DisableLibrary, Reach::LibraryDisabled,
     "Waiting for a library: the data of job JOB lies in the magnetic library Place Disk, which is disabled."},
};

void PrintTo(const ReadSituation& situation, std::ostream* out) { *out << situation.what; }

// What one road answered: whether it offered the backup's data, and for a
// restore its code, the text of a refusal and the job it started.
struct Reading {
    bool offered = false;
    YSDKResult code = 0;
    std::string refusal;
    int64_t restoreJob = 0;
};

class RoadsTest : public JobDataTest {
protected:
    // A completed backup of placed, on PL0001 in Place Library or in Place Disk; answers its id.
    int64_t completedBackup(bool magnetic) {
        changeHubcell(replaced(magnetic ? kDiskPath : kPL0001, "COPY", std::to_string(kPrimary)));
        const int64_t job = starterOf("YSDKBackup")->start();
        const ysdk::admin::Status completed = complete(job);
        EXPECT_TRUE(completed.ok()) << completed.message;
        return job;
    }

    // An operation on a medium of Place Library (PL0001 unless named), erasing into Place Scratch.
    YSDKResult mediaOperation(int operation, int medium = 70, const std::string& location = "") {
        _YMediaExportParams request;
        request.libraryId = 70;
        request.mediaIds = {medium};
        request.operation = operation;
        request.exportLocation = location;
        request.destinationScratchPoolId = 70;
        return YSDKMediaExport(&request);
    }

    // Gives the backup to Second alone: on PL0001 by an aux copy, off Primary by pruning.
    void keepOnSecondOnly(int64_t job) {
        changeHubcell(replaced(kPL0001, "COPY", std::to_string(kSecond)));
        ASSERT_TRUE(complete(starterOf("YSDKAuxCopy")->start()).ok());
        takeAway(Then::PruneByJob, job);
        EXPECT_EQ(placeOf(job, kSecond), "PL0001");
        EXPECT_EQ(placeOf(job, kPrimary), "");
    }

    // Deconfigures, then deletes, linux01's Datapod of a type, or (0) linux01 itself.
    void retire(int appType) {
        std::vector<_YConfigureClientParameters> requests(2);
        for (_YConfigureClientParameters& request : requests) {
            request.clientId = 1;
            request.appType = appType;
        }
        requests[0].operation = 4;
        requests[1].operation = 2;
        EXPECT_EQ(YSDKConfigureClients(&requests), 0);
    }

    void takeAway(Then then, int64_t job, bool magnetic = false) {
        switch (then) {
        case Then::Nothing: return;
        case Then::Erase: EXPECT_EQ(mediaOperation(0x12), 0); return;
        case Then::PruneByJob: {
            _YPruneDataByJobIdParameters request;
            request.storagePolicyId = 70;
            request.copyId = static_cast<int>(kPrimary);
            request.jobIds = {job};
            std::string outcome;
            EXPECT_EQ(YSDKPruneDataByJobId(&request, &outcome), 0);
            return;
        }
        case Then::PruneByStore: {
            changeHubcell("INSERT INTO dedup_stores(id, copy_id) VALUES (70, 70);");
            _YPruneDataBySIDBStoreIdParameters request;
            request.storeIds = {70};
            std::string outcome;
            EXPECT_EQ(YSDKPruneDataByStoreId(&request, &outcome), 0);
            return;
        }
        case Then::DeletePolicy: {
            changeHubcell("UPDATE subclients SET storage_policy = 'SP_Daily' WHERE id = 70;");
            _YDeleteStoragePolicyParameters request;
            request.storagePolicyId = 70;
            EXPECT_EQ(YSDKDeleteStoragePolicy_XML(&request), 0);
            return;
        }
        case Then::DeleteCopy: {
            _YDeleteStoragePolicyCopyParameters request;
            request.storagePolicyId = 70;
            request.copyId = static_cast<int>(kSecond);
            EXPECT_EQ(YSDKDeleteStoragePolicyCopy_XML(&request), 0);
            return;
        }
        case Then::DeleteClient: return retire(0);
        case Then::Export: EXPECT_EQ(mediaOperation(5, 70, "Offsite Vault"), 0); return;
        case Then::PutInContainer:
            takeAway(Then::Export, job);
            changeHubcell("UPDATE media SET container_id = 70 WHERE id = 70;");
            return;
        case Then::PutOnShelf:
            changeHubcell("UPDATE media SET library_id = 73, location = 'Shelf 1' WHERE id = 70;");
            return;
        case Then::DisableLibrary: EXPECT_EQ(controlLibrary(magnetic ? 72 : 70, 60001), 0); return;
        }
    }

};

class ReadingTest : public RoadsTest, public ::testing::WithParamInterface<ReadSituation> {
protected:
    // Brings data out of reach back: a medium back through the import/export
    // port, a library enabled.
    void bringBack(Reach reach, bool magnetic) {
        switch (reach) {
        case Reach::InLibrary: return;
        case Reach::Exported:
        case Reach::InContainer:
        case Reach::OnShelf:
            changeHubcell("INSERT INTO port_media(library_id, barcode, media_type) VALUES (70, 'PL0001', 'LTO-8');");
            EXPECT_EQ(controlLibrary(70, 0x28), 0);
            return;
        case Reach::LibraryDisabled: EXPECT_EQ(controlLibrary(magnetic ? 72 : 70, 60000), 0); return;
        }
    }

    _YRestoreParameters restoreRequest(const std::string& source) {
        _YRestoreParameters request;
        request.sourceClientId = 1;
        std::strcpy(request.sourceClientName, "linux01");
        request.appType = 29;
        request.instanceId = 1;
        request.backupSetId = 1;
        request.sourcePaths = {source};
        std::strcpy(request.destinationPath, "/restored");
        return request;
    }

    Reading read(Road road, int64_t job) {
        Reading reading;
        const std::string browseRequest =
            "<databrowse_BrowseRequest opType=\"Find\"><entity clientName=\"linux01\" subclientName=\"placed\"/>"
            "</databrowse_BrowseRequest>";
        switch (road) {
        case Road::RestoreByPath:
        case Road::RestoreByJob: {
            const _YRestoreParameters request =
                restoreRequest(road == Road::RestoreByPath ? "/srv/placed" : "2:" + std::to_string(job));
            YRestoreInfo info;
            reading.code = YSDKRestore(&request, &info);
            reading.offered = reading.code == 0;
            reading.restoreJob = reading.offered ? info.jobId : 0;
            if (!reading.offered) reading.refusal = YSDKGetErrorString(&reading.code);
            return reading;
        }
        case Road::Find: {
            const _YRestoreParameters request = restoreRequest("/srv");
            const std::string found = root + "/found.txt";
            std::FILE* file = std::fopen(found.c_str(), "w");
            YRestoreInfo info;
            EXPECT_EQ(YSDKSearch(&request, &info, file), 0);
            std::fclose(file);
            const std::string lines = ytest::readFile(found);
            reading.offered = lines.starts_with("/srv/placed\t0\t1\t") && lines.ends_with("\t" + std::to_string(job) + "\n");
            EXPECT_TRUE(reading.offered || lines.empty()) << lines;
            return reading;
        }
        case Road::IndexBrowse: {
            databrowse::BrowseRequest browse;
            EXPECT_EQ(browse.unserialize(browseRequest), 0);
            browse.setstring(xmlmsg::browse::kRequestToken.index, xmlmsg::browse::kRequestToken.field,
                             defaultToken(), xmlmsg::browse::kRequestClass, xmlmsg::browse::kRequestToken.id);
            _YExecuteParams params;
            browse.serialize(params.requestText, false);
            params.outputFile = root + "/browse.out";
            _YExecuteInfo info;
            EXPECT_EQ(YSDKQExecute(&params, &info), 0);
            reading.offered = ytest::readFile(params.outputFile).find("/srv/placed") != std::string::npos;
            return reading;
        }
        case Road::BackupFiles: {
            databrowse::BrowseRequest browse;
            EXPECT_EQ(browse.unserialize(browseRequest), 0);
            IdxBrowseClient client;
            EXPECT_EQ(client.Initialize(browse, nullptr, 1000, nullptr, nullptr), 0);
            databrowse::BrowseResponseList responses;
            EXPECT_EQ(client.Browse(nullptr, &responses), 0);
            std::string text;
            responses.serialize(text, false);
            reading.offered = text.find("/srv/placed") != std::string::npos;
            return reading;
        }
        }
        return reading;
    }
};

TEST_P(ReadingTest, EveryRoadOffersTheDataWhileACopyHoldsItAndARestoreWaitsForWhatIsOutOfReach) {
    const ReadSituation& s = GetParam();
    const int64_t job = completedBackup(s.magnetic);
    if (s.then == Then::DeleteCopy) {
        ASSERT_NO_FATAL_FAILURE(keepOnSecondOnly(job));
    }
    takeAway(s.then, job, s.magnetic);

    std::vector<int64_t> restores;
    for (Road road : kRoads) {
        SCOPED_TRACE(roadName(road));
        const Reading reading = read(road, job);
        EXPECT_EQ(reading.offered, s.reach.has_value());
        if (road != Road::RestoreByPath && road != Road::RestoreByJob) continue;
        if (!s.reach) {
            EXPECT_EQ(reading.code, kCode<"NoProtectedFiles">);
            EXPECT_EQ(reading.refusal,
                      "None of the paths to restore was found among the protected files, the first being " +
                          std::string(road == Road::RestoreByPath ? "/srv/placed"
                                                                  : "the data of job " + std::to_string(job)) +
                          ".");
            continue;
        }
        ASSERT_GT(reading.restoreJob, 0);
        restores.push_back(reading.restoreJob);
        const auto [status, reasons] = listed(reading.restoreJob);
        const ysdk::admin::Status completed = complete(reading.restoreJob);
        if (*s.reach == Reach::InLibrary) {
            EXPECT_EQ(status, "Running");
            EXPECT_TRUE(completed.ok()) << completed.message;
            continue;
        }
        const std::string reason = replaced(s.waiting, "JOB", std::to_string(job));
        EXPECT_EQ(status, "Waiting");
        EXPECT_EQ(reasons, std::vector<Reason>{(Reason{kCode<"DataOutOfLibrary">, reason})});
        EXPECT_EQ(completed.code, kCode<"DataOutOfLibrary">);
        EXPECT_EQ(completed.message,
                  reason + " (job " + std::to_string(reading.restoreJob) + ", state Completed)");
    }
    if (!s.reach || *s.reach == Reach::InLibrary) return;

    bringBack(*s.reach, s.magnetic);
    for (int64_t restore : restores) {
        EXPECT_EQ(listed(restore), (std::pair<std::string, std::vector<Reason>>{"Running", {}}))
            << "the restore goes on once its data is back";
        const ysdk::admin::Status completed = complete(restore);
        EXPECT_TRUE(completed.ok()) << completed.message;
    }
}

INSTANTIATE_TEST_SUITE_P(Situations, ReadingTest, ::testing::ValuesIn(kReadSituations), ytest::CaseName<ReadSituation>);

// Every place data can lie is a situation of the reading table.
TEST(JobKindsTest, EveryReachHasASituation) {
    std::set<Reach> shown;
    for (const ReadSituation& situation : kReadSituations)
        if (situation.reach) shown.insert(*situation.reach);
    for (Reach reach : ysdk::data::kReaches) EXPECT_TRUE(shown.count(reach)) << static_cast<int>(reach);
}

// ---------------------------------------------------------------------------
// Removing: what becomes of a medium whose data goes

// Every road that takes a job's data off a copy.
enum class Removal {
    PruneByJob,
    PruneByStore,
    PolicyDeletion,
    CopyDeletion,
    ClientDeletion,
    AgentDeletion,
    BackupSetDeletion,
    SubclientDeletion,
    MediumErase,
};
constexpr Removal kRemovals[] = {Removal::PruneByJob,     Removal::PruneByStore,      Removal::PolicyDeletion,
                                 Removal::CopyDeletion,   Removal::ClientDeletion,    Removal::AgentDeletion,
                                 Removal::BackupSetDeletion, Removal::SubclientDeletion, Removal::MediumErase};

const char* removalName(Removal removal) {
    switch (removal) {
    case Removal::PruneByJob: return "pruned by job";
    case Removal::PruneByStore: return "pruned by store";
    case Removal::PolicyDeletion: return "its policy deleted";
    case Removal::CopyDeletion: return "its copy deleted";
    case Removal::ClientDeletion: return "its client deleted";
    case Removal::AgentDeletion: return "its Datapod deleted";
    case Removal::BackupSetDeletion: return "its backup set deleted";
    case Removal::SubclientDeletion: return "its subclient deleted";
    case Removal::MediumErase: return "its medium erased";
    }
    return "";
}

// Whether a road takes every job of the medium's copy (or of the medium),
// another client's job too, or only the backup's.
bool takesEveryJob(Removal removal) {
    switch (removal) {
    case Removal::PruneByStore:
    case Removal::PolicyDeletion:
    case Removal::CopyDeletion:
    case Removal::MediumErase: return true;
    case Removal::PruneByJob:
    case Removal::ClientDeletion:
    case Removal::AgentDeletion:
    case Removal::BackupSetDeletion:
    case Removal::SubclientDeletion: return false;
    }
    return false;
}

// Whether a road leaves the subclient, and Primary writing to Place Scratch, so that a next backup can run.
bool leavesTheBackupsRoad(Removal removal) {
    return removal == Removal::PruneByJob || removal == Removal::PruneByStore || removal == Removal::MediumErase;
}

// What the medium the backup lies on is when its data goes: as it joined the
// copy (Active), marked by an administrator, or holding another client's job too.
enum class Held { Active, Full, Appendable, Bad, WithAnotherJob };
constexpr Held kHelds[] = {Held::Active, Held::Full, Held::Appendable, Held::Bad, Held::WithAnotherJob};

struct Marking {
    const char* what;
    const char* status;
    int operation;  // the media operation that marks it; 0 for none
};
Marking markingOf(Held held) {
    switch (held) {
    case Held::Active: return {"active", "Active", 0};
    case Held::Full: return {"marked full", "Full", 0x2b};
    case Held::Appendable: return {"marked appendable", "Appendable", 0x5b};
    case Held::Bad: return {"marked bad", "Bad", 0x42};
    case Held::WithAnotherJob: return {"holding another job", "Active", 0};
    }
    return {};
}

struct Release {
    Removal removal;
    Held held;
};
void PrintTo(const Release& release, std::ostream* out) {
    *out << removalName(release.removal) << ", " << markingOf(release.held).what;
}

// Every road against every state of the medium.
std::vector<Release> releases() {
    std::vector<Release> cases;
    for (Removal removal : kRemovals)
        for (Held held : kHelds) cases.push_back({removal, held});
    return cases;
}

// A completed backup of winsrv01 that the copy COPY holds on PL0002 beside the backup of placed.
constexpr int64_t kAnotherJob = 90;
const std::string kAnotherJobOnPL0002 =
    "INSERT INTO jobs(id, category, operation, state, client_id, client_name, app_type, app_name, instance_id, "
    "instance_name, backup_set_id, backup_set_name, subclient_id, subclient_name, storage_policy_name, "
    "backup_level, percent_complete, start_time, end_time) VALUES (90, 2, 'Backup', 'Completed', 2, 'winsrv01', "
    "33, 'Y_WINDOWS_FS', 4, 'DefaultInstanceName', 5, 'defaultBackupSet', 7, 'default', 'SP_Place', 'Full', 100, "
    "1700000000, 1700000600); "
    "INSERT INTO job_copies(job_id, copy_id) VALUES (90, COPY); "
    "INSERT INTO media_jobs(media_id, job_id) VALUES (71, 90);";

class ReleaseTest : public RoadsTest, public ::testing::WithParamInterface<Release> {
protected:
    // PL0002's status, scratch pool and copy.
    std::vector<std::string> pl0002() {
        _YGetMediaParameters request;
        request.selector = 9;
        std::strcpy(request.barcode, "PL0002");
        _YMediaInfo* media = nullptr;
        int32_t count = 0;
        EXPECT_EQ(YSDKGetMedia(&request, &media, &count), 0);
        std::vector<std::string> found;
        if (count == 1) found = {media[0].status, media[0].scratchPool, media[0].copy};
        delete[] media;
        return found;
    }

    // A request naming linux01's backup set archive, where placed lies here.
    template <typename Request>
    static Request inArchive() {
        Request request;
        request.clientId = 1;
        request.appType = 29;
        request.instanceId = 1;
        request.backupSetId = 3;
        return request;
    }

    void remove(Removal removal, int64_t job) {
        switch (removal) {
        case Removal::PruneByJob: return takeAway(Then::PruneByJob, job);
        case Removal::PruneByStore: return takeAway(Then::PruneByStore, job);
        case Removal::PolicyDeletion: return takeAway(Then::DeletePolicy, job);
        case Removal::CopyDeletion: return takeAway(Then::DeleteCopy, job);
        case Removal::ClientDeletion: return retire(0);
        case Removal::AgentDeletion: return retire(29);
        case Removal::BackupSetDeletion: {
            const auto request = inArchive<_YDeleteBackupSetParameters>();
            EXPECT_EQ(YSDKDeleteBackupSet(&request), 0);
            return;
        }
        case Removal::SubclientDeletion: {
            auto request = inArchive<_YDeleteSubclientParameters>();
            request.subclientId = 70;
            EXPECT_EQ(YSDKDeleteSubclient(&request), 0);
            return;
        }
        case Removal::MediumErase: EXPECT_EQ(mediaOperation(0x12, 71), 0); return;
        }
    }
};

// The spare PL0002 of Place Scratch joins the copy that takes a backup of
// placed (moved to linux01's backup set archive, which can be deleted; for the
// copy's deletion an aux copy to Second takes it). Whichever road its data
// goes by, a medium left without any job's data leaves its copy and is a
// spare of Place Scratch again, whatever it was marked, unless an
// administrator marked it bad: then it stays bad, in no scratch pool, handed
// to no job. A medium that still holds another client's job stays as it was.
TEST_P(ReleaseTest, AMediumLeftWithoutDataIsASpareOfItsPoolAgainUnlessMarkedBad) {
    const Release& c = GetParam();
    const Marking marking = markingOf(c.held);
    const bool onSecond = c.removal == Removal::CopyDeletion;
    const int64_t copy = onSecond ? kSecond : kPrimary;
    const std::string copyName = onSecond ? "Second" : "Primary";
    changeHubcell(
        "INSERT INTO media(id, library_id, scratch_pool_id, barcode, location, status, media_type) "
        "VALUES (71, 70, 70, 'PL0002', 'Slot 2', 'Spare', 'LTO-8'); "
        "UPDATE subclients SET backup_set_id = 3 WHERE id = 70;" +
        replaced(kPlacePath, "COPY", std::to_string(copy)) +
        (onSecond ? replaced(kDiskPath, "COPY", std::to_string(kPrimary)) : ""));
    const int64_t job = starterOf("YSDKBackup")->start();
    ASSERT_TRUE(complete(job).ok());
    if (onSecond) {
        ASSERT_TRUE(complete(starterOf("YSDKAuxCopy")->start()).ok());
    }
    if (c.held == Held::WithAnotherJob) changeHubcell(replaced(kAnotherJobOnPL0002, "COPY", std::to_string(copy)));
    if (marking.operation != 0) {
        _YMediaExportParams request;
        request.operation = marking.operation;
        request.libraryId = 70;
        request.mediaIds = {71};
        ASSERT_EQ(YSDKMediaExport(&request), 0);
    }
    EXPECT_EQ(placeOf(job, copy), "PL0002");
    EXPECT_EQ(pl0002(), (std::vector<std::string>{marking.status, "Place Scratch", copyName}));

    remove(c.removal, job);
    EXPECT_EQ(placeOf(job, copy), "");
    if (c.held == Held::WithAnotherJob && !takesEveryJob(c.removal)) {
        EXPECT_EQ(pl0002(), (std::vector<std::string>{"Active", "Place Scratch", copyName}));
        EXPECT_EQ(placeOf(kAnotherJob, copy), "PL0002");
        return;
    }
    EXPECT_EQ(hubcellNumber("SELECT count(*) FROM media_jobs WHERE media_id = 71"), 0);
    EXPECT_EQ(pl0002(), (c.held == Held::Bad ? std::vector<std::string>{"Bad", "", ""}
                                             : std::vector<std::string>{"Spare", "Place Scratch", ""}));
    if (!leavesTheBackupsRoad(c.removal)) return;
    // The next backup takes PL0002 again, unless it is bad: then it waits.
    const int64_t next = starterOf("YSDKBackup")->start();
    EXPECT_EQ(complete(next).code, c.held == Held::Bad ? kCode<"NoMediumToWrite"> : 0);
    if (c.held != Held::Bad) {
        EXPECT_EQ(placeOf(next, kPrimary), "PL0002");
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, ReleaseTest, ::testing::ValuesIn(releases()),
                         [](const ::testing::TestParamInfo<Release>& info) {
                             std::string name = std::string(removalName(info.param.removal)) + " " +
                                                markingOf(info.param.held).what;
                             std::erase_if(name, [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); });
                             return name;
                         });

// ---------------------------------------------------------------------------
// Retaining: only on a copy that holds the job

constexpr int kPin = 0x67;
constexpr int kUnpin = 0x68;

// The refusal of a retention on a copy that does not hold job 70.
std::string notHeld(const std::string& copy, const std::string& policy) {
    return "Job 70 has no data on the copy " + copy + " of the storage policy " + policy +
           ": a job is retained only on a copy that holds it.";
}

// A retention or release of job 70, which SP_Place's Primary holds; SP_Place
// has a copy Second and a copy Primary2 besides, neither holding it, and
// SP_Daily a copy Primary too.
struct Retaining {
    const char* what;
    bool retainedFirst;  // job 70 is retained on Primary before
    int operation;
    const char* policy;
    const char* copy;
    YSDKResult code;
    std::string refusal;   // what a refusal of a copy that does not hold the job says
    std::string retained;  // the copies the job is retained on afterwards (RetentionTest::retained)
};
void PrintTo(const Retaining& retaining, std::ostream* out) { *out << retaining.what; }

const Retaining kRetainings[] = {
    {"pin on the copy that holds it", false, kPin, "SP_Place", "Primary", 0, "", "SP_Place/Primary"},
    {"pin on another copy of its policy", false, kPin, "SP_Place", "Second", kCode<"JobNotOnCopy">,
     notHeld("Second", "SP_Place"), ""},
    {"pin on a copy of another policy", false, kPin, "SP_Daily", "Primary", kCode<"JobNotOnCopy">,
     notHeld("Primary", "SP_Daily"), ""},
    {"pin on a copy whose name nearly matches", false, kPin, "SP_Place", "Primary2", kCode<"JobNotOnCopy">,
     notHeld("Primary2", "SP_Place"), ""},
    {"pin on a name no copy has", false, kPin, "SP_Place", "Primar", kCode<"NoSuchCopy">, "", ""},
    {"pin on another copy while retained where held", true, kPin, "SP_Place", "Second", kCode<"JobNotOnCopy">,
     notHeld("Second", "SP_Place"), "SP_Place/Primary"},
    {"pin again on the copy that holds it", true, kPin, "SP_Place", "Primary", 0, "", "SP_Place/Primary"},
    {"unpin on the copy that holds it", true, kUnpin, "SP_Place", "Primary", 0, "", ""},
    {"unpin on a copy that does not hold it", true, kUnpin, "SP_Place", "Second", 0, "", "SP_Place/Primary"},
    {"unpin where nothing is kept", false, kUnpin, "SP_Place", "Second", 0, "", ""},
};

class RetentionTest : public JobDataTest, public ::testing::WithParamInterface<Retaining> {
protected:
    YSDKResult retention(int operation, const char* policy, const char* copy) {
        _YJobRetentionParameters request;
        request.operation = operation;
        request.jobId = kHeldJob;
        request.retainForever = operation == kPin ? -1 : 0;
        std::snprintf(request.storagePolicyName, sizeof request.storagePolicyName, "%s", policy);
        std::snprintf(request.copyName, sizeof request.copyName, "%s", copy);
        return YSDKJobRetention(&request);
    }
    // The copies job 70 is retained on, as "policy/copy" in copy order.
    std::string retained() {
        return hubcellText(
            "SELECT COALESCE(group_concat(p.name || '/' || c.name, ' '), '') FROM (SELECT * FROM job_retention "
            "WHERE job_id = 70 ORDER BY copy_id) r JOIN storage_policy_copies c ON c.id = r.copy_id "
            "JOIN storage_policies p ON p.id = c.policy_id");
    }
};

// A job is retained only on a copy that holds it; on any other the retention
// is refused, naming the job and the copy, and changes nothing. A release
// where nothing is kept changes nothing and succeeds.
TEST_P(RetentionTest, AJobIsRetainedOnlyOnACopyThatHoldsIt) {
    const Retaining& c = GetParam();
    changeHubcell("INSERT INTO storage_policy_copies(id, policy_id, name, is_primary, is_snap) "
                  "VALUES (72, 70, 'Primary2', 0, 0);");
    if (c.retainedFirst) {
        ASSERT_EQ(retention(kPin, "SP_Place", "Primary"), 0);
    }
    YSDKResult code = retention(c.operation, c.policy, c.copy);
    EXPECT_EQ(code, c.code);
    if (c.code == kCode<"JobNotOnCopy">) {
        EXPECT_EQ(YSDKGetErrorString(&code), c.refusal);
    }
    EXPECT_EQ(retained(), c.retained);
    EXPECT_EQ(readJob(kHeldJob).pinned, !c.retained.empty());
}

INSTANTIATE_TEST_SUITE_P(Copies, RetentionTest, ::testing::ValuesIn(kRetainings), ytest::CaseName<Retaining>);

}  // namespace
