// Where a job's data lives, through the stand-in's calls in this process: one
// table of every kind of job that writes against every place its copy may or
// may not have, and one of every road that reads a job's data (every kind of
// job that reads among them) against every way that data can lie, be out of
// reach or be taken away. The rows are made from the model's enumerations
// (the kinds of job of the table of job kinds, what each writes and reads, what
// a copy can lack, where data can lie): a kind, or a value of those
// enumerations, without a row fails here.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "idxbrowse/IdxBrowseClient.h"
#include "platform/ysdk/JobStarters.h"
#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "xmlmsg/BrowseMessages.h"
#include "ysdk/Errors.h"
#include "ysdk/JobData.h"
#include "ysdk/JobKinds.h"

namespace job_data_test {

using ysdk::kCode;
using ysdk::data::Lack;
using ysdk::data::kRemovals;
using ysdk::data::Reach;
using ysdk::data::Reads;
using ysdk::data::Removal;
using ysdk::data::Writes;

using jobdata::kHeldJob;
using jobdata::kPrimary;
using jobdata::kSecond;
using jobdata::restoreRequest;
using jobdata::Starter;
using jobdata::starterOf;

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

    // Discovers a new tape of a barcode in Place Library, a spare of Place Scratch.
    YSDKResult discoverSpare(const char* barcode) {
        _YDiscoverMediaParameters request;
        request.operation = 0x23;
        request.libraryId = 70;
        request.scratchPoolId = 70;
        std::strcpy(request.mediaType, "LTO-8");
        request.barcodes = {barcode};
        return YSDKDiscoverMedia(&request);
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
enum class Fix { None, DiscoverSpare, ImportFromShelf, EnablePlaceLibrary, EnableDrive, AddDrive, EnablePlaceDisk };

// What a job waiting for what a copy lacks waits for, as its reason begins.
const char* waitingFor(Lack lack) {
    switch (lack) {
    case Lack::MediumOrSpare:
    case Lack::MediumOnShelf: return "Waiting for a medium: ";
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

// A completed backup of winsrv01 that the copy COPY holds: the copy's own
// medium holds it (a medium is in a copy only while it holds a job).
const std::string kHeldByTheCopy =
    "INSERT INTO jobs(id, category, operation, state, client_id, client_name, app_type, app_name, instance_id, "
    "instance_name, backup_set_id, backup_set_name, subclient_id, subclient_name, storage_policy_name, "
    "backup_level, percent_complete, start_time, end_time) VALUES (69, 2, 'Backup', 'Completed', 2, 'winsrv01', "
    "33, 'Y_WINDOWS_FS', 4, 'DefaultInstanceName', 5, 'defaultBackupSet', 7, 'default', 'SP_Place', 'Full', 100, "
    "1690000000, 1690000600); "
    "INSERT INTO job_copies(job_id, copy_id) VALUES (69, COPY);";
const std::string kPL0001 =
    "INSERT INTO media(id, library_id, barcode, copy_id, location, status, media_type) "
    "VALUES (70, 70, 'PL0001', COPY, 'Slot 1', 'Active', 'LTO-8');" +
    kHeldByTheCopy + "INSERT INTO media_jobs(media_id, job_id) VALUES (70, 69);";
const std::string kPlacePath = "INSERT INTO copy_data_paths VALUES (COPY, 1, 70, 0, 70);";
const std::string kDiskPath = "INSERT INTO copy_data_paths VALUES (COPY, 1, 72, 0, 0);";
// PL0001, a spare of Place Scratch, where the copy COPY takes its tapes: the first job it writes takes it.
const std::string kSparePL0001 =
    kPlacePath +
    "INSERT INTO media(id, library_id, scratch_pool_id, barcode, location, status, media_type) "
    "VALUES (70, 70, 70, 'PL0001', 'Slot 1', 'Spare', 'LTO-8');";
const std::string kTheCopy = "the copy COPY of the storage policy SP_Place ";
// Why a job waits when the copy's own media are out of the library, or it has none, and its pool no spare.
const std::string kNoSpare = "Waiting for a medium: " + kTheCopy +
                             "has no medium that takes data, and its scratch pool Place Scratch has no spare medium.";

const WriteSituation kWriteSituations[] = {
    {"a medium that takes data", kPL0001, std::nullopt, 0, "", Fix::None, "PL0001"},
    {"a spare of its scratch pool",
     kPlacePath + "INSERT INTO media(id, library_id, scratch_pool_id, barcode, location, status, media_type) "
                  "VALUES (71, 70, 70, 'PL0002', 'Slot 2', 'Spare', 'LTO-8');",
     std::nullopt, 0, "", Fix::None, "PL0002"},
    {"no spare", kPlacePath, Lack::MediumOrSpare, kCode<"NoMediumToWrite">, kNoSpare, Fix::DiscoverSpare, "PL0009"},
    {"its own medium exported",
     kPL0001 + kPlacePath + "UPDATE media SET exported = 1, export_location_id = 1 WHERE id = 70;",
     Lack::MediumOrSpare, kCode<"NoMediumToWrite">, kNoSpare, Fix::DiscoverSpare, "PL0009"},
    {"its own medium in a container",
     kPL0001 + kPlacePath + "UPDATE media SET container_id = 70 WHERE id = 70;", Lack::MediumOrSpare,
     kCode<"NoMediumToWrite">, kNoSpare, Fix::DiscoverSpare, "PL0009"},
    {"its medium on a media shelf", kPL0001 + "UPDATE media SET library_id = 73, location = 'Shelf 1' WHERE id = 70;",
     Lack::MediumOnShelf, kCode<"WriteMediumOnShelf">,
     "Waiting for a medium: " + kTheCopy + "writes to the medium PL0001, which is on the media shelf Place Shelf.",
     Fix::ImportFromShelf, "PL0001"},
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
     "VALUES (72, 71, 'PL0003', COPY, 'Slot 1', 'Active', 'LTO-8');" +
         kHeldByTheCopy + "INSERT INTO media_jobs(media_id, job_id) VALUES (72, 69);",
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

// Every kind of job of the table of job kinds that writes, or that the model does not know, in every situation.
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
        case Fix::DiscoverSpare: EXPECT_EQ(discoverSpare("PL0009"), 0); return;
        case Fix::ImportFromShelf:
            changeHubcell("INSERT INTO port_media(library_id, barcode, media_type) VALUES (70, 'PL0001', 'LTO-8');");
            EXPECT_EQ(controlLibrary(70, 0x28), 0);
            return;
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

// What each kind of job writes, as the job kinds are: backups, the DR backup,
// archive jobs and aux copies write to copies, every other kind writes nothing; a kind
// without a row in the model fails.
TEST(JobKindsTest, EveryKindOfJobSaysWhatItWrites) {
    const std::pair<std::string_view, Writes> writers[] = {{"Backup", Writes::PrimaryCopy},
                                                           {"DR Backup", Writes::PrimaryCopy},
                                                           {"Aux Copy", Writes::AuxCopyTargets},
                                                           {"Archive", Writes::PrimaryCopy}};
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

// A copy with several places, each lacking something: the reason of a job
// that waits for it names the first of them, in the order the copy takes
// them (its own media by id, then the spares of its scratch pools by id, then
// its magnetic libraries), never a later one.
struct PlacesInOrder {
    const char* what;
    std::string sql;  // Primary's places, every one lacking something
    YSDKResult code;  // what the first place lacks, and the reason naming it
    std::string reason;
};

// Primary's own medium MEDIUM (its id ID) holds job 69, a backup of winsrv01, in the library LIBRARY.
std::string primaryMedium(const std::string& id, const std::string& medium, const std::string& library) {
    return "INSERT INTO media(id, library_id, barcode, copy_id, location, status, media_type) VALUES (" + id + ", " +
           library + ", '" + medium + "', 70, 'Slot 1', 'Active', 'LTO-8');"
           "INSERT INTO media_jobs(media_id, job_id) VALUES (" + id + ", 69);";
}
const std::string kPrimaryHolds69 = replaced(kHeldByTheCopy, "COPY", std::to_string(kPrimary));
// A spare of a scratch pool that Primary's data paths name: PL0002 (71) of
// Driveless Scratch, PL0004 (74) of Place Scratch.
const std::string kDrivelessSpare =
    "INSERT INTO copy_data_paths VALUES (70, 1, 71, 0, 71);"
    "INSERT INTO media(id, library_id, scratch_pool_id, barcode, location, status, media_type) "
    "VALUES (71, 71, 71, 'PL0002', 'Slot 2', 'Spare', 'LTO-8');";
const std::string kPlaceSpare =
    "INSERT INTO copy_data_paths VALUES (70, 1, 70, 0, 70);"
    "INSERT INTO media(id, library_id, scratch_pool_id, barcode, location, status, media_type) "
    "VALUES (74, 70, 70, 'PL0004', 'Slot 4', 'Spare', 'LTO-8');";
const std::string kOnShelf =
    "Waiting for a medium: the copy Primary of the storage policy SP_Place writes to the medium ";
const std::string kDriveless = "Waiting for a drive: the copy Primary of the storage policy SP_Place writes to the "
                               "library Driveless Library, which has no drive.";

const PlacesInOrder kPlacesInOrder[] = {
    {"two own media, the lower id on a shelf",
     kPrimaryHolds69 + primaryMedium("70", "PL0001", "73") + primaryMedium("72", "PL0003", "71"),
     kCode<"WriteMediumOnShelf">, kOnShelf + "PL0001, which is on the media shelf Place Shelf."},
    {"two own media, the higher id on a shelf",
     kPrimaryHolds69 + primaryMedium("70", "PL0001", "71") + primaryMedium("72", "PL0003", "73"),
     kCode<"NoDriveToWrite">, kDriveless},
    {"an own medium on a shelf before a spare of a lower id",
     kPrimaryHolds69 + primaryMedium("72", "PL0003", "73") + kDrivelessSpare, kCode<"WriteMediumOnShelf">,
     kOnShelf + "PL0003, which is on the media shelf Place Shelf."},
    {"a spare of a lower id before a spare of a higher one",
     kDrivelessSpare + kPlaceSpare + "UPDATE drives SET enabled = 0 WHERE master_pool_id = 70;",
     kCode<"NoDriveToWrite">, kDriveless},
    {"a spare before a magnetic library",
     kDrivelessSpare + replaced(kDiskPath, "COPY", std::to_string(kPrimary)) +
         "UPDATE libraries SET enabled = 0 WHERE id = 72;",
     kCode<"NoDriveToWrite">, kDriveless},
};

void PrintTo(const PlacesInOrder& c, std::ostream* out) { *out << c.what; }

class PlaceOrderTest : public JobDataTest, public ::testing::WithParamInterface<PlacesInOrder> {};

TEST_P(PlaceOrderTest, AWaitingJobsReasonNamesTheFirstPlaceItsCopyWouldTake) {
    const PlacesInOrder& c = GetParam();
    changeHubcell(c.sql);
    const int64_t job = starterOf("YSDKBackup")->start();
    ASSERT_GT(job, 0);
    EXPECT_EQ(listed(job), (std::pair<std::string, std::vector<Reason>>{"Waiting", {{c.code, c.reason}}}));
}

INSTANTIATE_TEST_SUITE_P(Places, PlaceOrderTest, ::testing::ValuesIn(kPlacesInOrder), ytest::CaseName<PlacesInOrder>);

// ---------------------------------------------------------------------------
// Reading: every road that reads a job's data, against every way it can lie

// The roads that read: the jobs that read a copy (the restores, the aux
// copy, which comes last since it adds to Second what it copies) and the
// roads that only offer what a copy holds.
enum class Road { RestoreByPath, RestoreByJob, DatabaseRestore, Find, IndexBrowse, BackupFiles, AuxCopy };
constexpr Road kRoads[] = {Road::RestoreByPath, Road::RestoreByJob, Road::DatabaseRestore, Road::Find,
                           Road::IndexBrowse,   Road::BackupFiles,  Road::AuxCopy};

const char* roadName(Road road) {
    switch (road) {
    case Road::RestoreByPath: return "restore by path";
    case Road::RestoreByJob: return "restore by job";
    case Road::DatabaseRestore: return "database restore";
    case Road::Find: return "find";
    case Road::IndexBrowse: return "index browse";
    case Road::BackupFiles: return "ylist backupfiles";
    case Road::AuxCopy: return "aux copy";
    }
    return "";
}

// The kind of job a road starts; none for a road that starts no job.
std::optional<std::string_view> operationOf(Road road) {
    switch (road) {
    case Road::RestoreByPath:
    case Road::RestoreByJob:
    case Road::DatabaseRestore: return "Restore";
    case Road::AuxCopy: return "Aux Copy";
    case Road::Find:
    case Road::IndexBrowse:
    case Road::BackupFiles: return std::nullopt;
    }
    return std::nullopt;
}

// What happens to the backups of placed and placed db once they completed.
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
    MoveMediumToAnotherCopy,
    SpreadOverTwoMediaBothAway,
};

struct ReadSituation {
    const char* what;
    bool magnetic;  // the backups lie in Place Disk, else on PL0001 in Place Library
    Then then;
    std::optional<Reach> reach;  // where a job that reads finds the data; none: the data is not offered
    std::string waiting;         // why a job that reads waits ("JOB" for the id of the backup it reads)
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
    // Primary still holds the backups, but the medium they lie on is another copy's now.
    {"its medium moved to another copy", false, Then::MoveMediumToAnotherCopy, std::nullopt, ""},
    // The reason names the first place that holds the data, by copy and medium.
    {"on two media both away", false, Then::SpreadOverTwoMediaBothAway, Reach::Exported,
     "Waiting for a medium: the data of job JOB lies on the medium PL0001, which is at the export location Offsite "
     "Vault."},
};

void PrintTo(const ReadSituation& situation, std::ostream* out) { *out << situation.what; }

// The completed backups the roads read: of placed (its files) and of placed db (a database).
struct Backups {
    int64_t files = 0;
    int64_t database = 0;
    std::vector<int64_t> both() const { return {files, database}; }
};

// The backup a road reads: the database's for a database restore, else placed's.
int64_t readBy(Road road, const Backups& backups) {
    return road == Road::DatabaseRestore ? backups.database : backups.files;
}

// What one road answered: whether it offered the data of the backup it
// reads, and for a road that starts a job its code, the text of a refusal
// and the job it started.
struct Reading {
    bool offered = false;
    YSDKResult code = 0;
    std::string refusal;
    int64_t readerJob = 0;
};

// How a job that reads data no copy holds is refused as it starts: by code
// and text; code 0 where it starts. A restore is refused, naming what it
// restores (a database restore of a deleted client, naming the client gone);
// an aux copy starts, unless its storage policy is gone, and copies nothing
// of it.
Reason refusalOf(Road road, Then then, const Backups& backups) {
    const auto notProtected = [](const std::string& first) {
        return Reason{kCode<"NoProtectedFiles">,
                      "None of the paths to restore was found among the protected files, the first being " + first +
                          "."};
    };
    switch (road) {
    case Road::RestoreByPath: return notProtected("/srv/placed");
    case Road::RestoreByJob: return notProtected("the data of job " + std::to_string(backups.files));
    case Road::DatabaseRestore:
        if (then == Then::DeleteClient)
            return {kCode<"AgentNotInstalled">, "The Datapod is not installed on the client 1."};
        return {kCode<"NoProtectedFiles">,
                "No copy holds a backup of the instance ORCL of Y_ORACLE on the client linux01: there is nothing to "
                "restore."};
    case Road::AuxCopy:
        if (then == Then::DeletePolicy)
            return {kCode<"NoSuchStoragePolicy">,
                    "The Hubcell holds no storage policy, copy or deduplication store of that id."};
        return {};
    case Road::Find:
    case Road::IndexBrowse:
    case Road::BackupFiles: break;
    }
    return {};
}

class RoadsTest : public JobDataTest {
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

    // The completed backups of placed and placed db, on PL0001 in Place Library or in Place Disk.
    Backups completedBackups(bool magnetic) {
        changeHubcell(replaced(magnetic ? kDiskPath : kSparePL0001, "COPY", std::to_string(kPrimary)));
        // placed db backs up linux01's Oracle instance ORCL.
        const Backups backups{starterOf("YSDKBackup")->start(), jobdata::startBackup(22, 2, 4, 71)};
        for (int64_t job : backups.both()) {
            const ysdk::admin::Status completed = complete(job);
            EXPECT_TRUE(completed.ok()) << completed.message;
        }
        return backups;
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

    // Gives the backups to Second alone: on PL0001 by an aux copy, off Primary by pruning.
    void keepOnSecondOnly(const std::vector<int64_t>& jobs) {
        changeHubcell(replaced(kSparePL0001, "COPY", std::to_string(kSecond)));
        ASSERT_TRUE(complete(starterOf("YSDKAuxCopy")->start()).ok());
        takeAway(Then::PruneByJob, jobs);
        for (int64_t job : jobs) {
            EXPECT_EQ(placeOf(job, kSecond), "PL0001");
            EXPECT_EQ(placeOf(job, kPrimary), "");
        }
    }

    // Deconfigures, then deletes, a client's (linux01's unless named) Datapod of a type, or (0) the client itself.
    void retire(int appType, int clientId = 1) {
        std::vector<_YConfigureClientParameters> requests(2);
        for (_YConfigureClientParameters& request : requests) {
            request.clientId = clientId;
            request.appType = appType;
        }
        requests[0].operation = 4;
        requests[1].operation = 2;
        EXPECT_EQ(YSDKConfigureClients(&requests), 0);
    }

    void takeAway(Then then, const std::vector<int64_t>& jobs, bool magnetic = false) {
        switch (then) {
        case Then::Nothing: return;
        case Then::Erase: EXPECT_EQ(mediaOperation(0x12), 0); return;
        case Then::PruneByJob: {
            _YPruneDataByJobIdParameters request;
            request.storagePolicyId = 70;
            request.copyId = static_cast<int>(kPrimary);
            request.jobIds = jobs;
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
            // Neither placed, placed db nor the DR backups use it any more.
            changeHubcell("UPDATE subclients SET storage_policy = 'SP_Daily' WHERE id IN (70, 71);");
            EXPECT_TRUE(ysdk::admin::setDrStoragePolicy(kHost, "").ok());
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
        // Offsite Vault names the twin spelled so, not the offsite vault after it.
        case Then::Export: EXPECT_EQ(mediaOperation(5, 70, "Offsite Vault"), 0); return;
        case Then::PutInContainer:
            takeAway(Then::Export, jobs);
            changeHubcell("UPDATE media SET container_id = 70 WHERE id = 70;");
            return;
        // As a Tapetrail move puts it there: on the shelf the medium is in no scratch pool of its library.
        case Then::PutOnShelf:
            changeHubcell(
                "UPDATE media SET library_id = 73, location = 'Shelf 1', scratch_pool_id = NULL WHERE id = 70;");
            return;
        case Then::DisableLibrary: EXPECT_EQ(controlLibrary(magnetic ? 72 : 70, 60001), 0); return;
        case Then::MoveMediumToAnotherCopy:
            for (const char* invariant : {"medium_holds_jobs_of_its_copy", "held_job_has_a_place"})
                leaveInvariantUnchecked(invariant,
                                        "the medium that holds Primary's backups moves to another copy, "
                                        "which no command does, to see that no road reads them there");
            changeHubcell("INSERT INTO storage_policy_copies(id, policy_id, name, is_primary, is_snap) "
                          "VALUES (72, 70, 'Third', 0, 0); UPDATE media SET copy_id = 72 WHERE id = 70;");
            return;
        case Then::SpreadOverTwoMediaBothAway: {
            // PL0002 holds the backups too, in Place Box; PL0001 goes to the vault.
            std::string sql = "INSERT INTO media(id, library_id, barcode, copy_id, location, status, media_type, "
                              "container_id) VALUES (71, 70, 'PL0002', 70, '', 'Full', 'LTO-8', 70);";
            for (int64_t job : jobs)
                sql += "INSERT INTO media_jobs(media_id, job_id) VALUES (71, " + std::to_string(job) + ");";
            changeHubcell(sql);
            return takeAway(Then::Export, jobs);
        }
        }
    }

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

    // The jobs a job reads, as the store records them.
    std::string jobsRead(int64_t reader) {
        return hubcellText("SELECT group_concat(job_id, ' ') FROM (SELECT job_id FROM jobs_read WHERE reader_job_id = " +
                           std::to_string(reader) + " ORDER BY job_id)");
    }
};

class ReadingTest : public RoadsTest, public ::testing::WithParamInterface<ReadSituation> {
protected:
    // Answers what a road answered for the code of a job it started, or of its refusal.
    static void started(Reading& reading, int64_t job) {
        reading.readerJob = reading.code == 0 ? job : 0;
        if (reading.code != 0) reading.refusal = YSDKGetErrorString(&reading.code);
    }

    Reading read(Road road, const Backups& backups) {
        Reading reading;
        const std::string browseRequest =
            "<databrowse_BrowseRequest opType=\"Find\"><entity clientName=\"linux01\" subclientName=\"placed\"/>"
            "</databrowse_BrowseRequest>";
        switch (road) {
        case Road::RestoreByPath:
        case Road::RestoreByJob: {
            const _YRestoreParameters request =
                restoreRequest(road == Road::RestoreByPath ? "/srv/placed" : "2:" + std::to_string(backups.files));
            YRestoreInfo info;
            reading.code = YSDKRestore(&request, &info);
            reading.offered = reading.code == 0;
            started(reading, info.jobId);
            return reading;
        }
        case Road::DatabaseRestore: {
            const _YDBRestoreParameters request = jobdata::dbRestoreRequest();
            YRestoreInfo info;
            reading.code = YSDKDBRestore(&request, &info);
            reading.offered = reading.code == 0;
            started(reading, info.jobId);
            return reading;
        }
        case Road::AuxCopy: {
            // To every secondary copy: Second, which writes to Place Disk.
            _YAuxCopyParameters request;
            request.storagePolicyId = 70;
            int64_t job = 0;
            reading.code = YSDKAuxCopy(&request, &job);
            started(reading, job);
            if (reading.code == 0) {
                const std::string read = jobsRead(job);
                reading.offered = read.find(std::to_string(backups.files)) != std::string::npos;
                EXPECT_EQ(read.find(std::to_string(backups.database)) != std::string::npos, reading.offered) << read;
            }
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
            reading.offered = lines.starts_with("/srv/placed\t0\t1\t") &&
                              lines.ends_with("\t" + std::to_string(backups.files) + "\n");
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

// Every road offers a backup's data while a copy holds it. A job that reads
// it starts then, and waits while the data is out of reach, saying where it
// lies, until it is back; a restore of data no copy holds is refused as it
// starts, and an aux copy copies nothing of it. A completed aux copy leaves
// the data on its target copy too.
TEST_P(ReadingTest, EveryRoadOffersTheDataWhileACopyHoldsItAndAJobThatReadsItWaitsForWhatIsOutOfReach) {
    const ReadSituation& s = GetParam();
    changeHubcell(replaced(kDiskPath, "COPY", std::to_string(kSecond)));
    const Backups backups = completedBackups(s.magnetic);
    if (s.then == Then::DeleteCopy) {
        ASSERT_NO_FATAL_FAILURE(keepOnSecondOnly(backups.both()));
    }
    takeAway(s.then, backups.both(), s.magnetic);

    std::vector<int64_t> readers;
    for (Road road : kRoads) {
        SCOPED_TRACE(roadName(road));
        const Reading reading = read(road, backups);
        EXPECT_EQ(reading.offered, s.reach.has_value());
        if (!operationOf(road)) continue;
        if (!s.reach) {
            EXPECT_EQ((Reason{reading.code, reading.refusal}), refusalOf(road, s.then, backups));
            if (reading.readerJob == 0) continue;
            const ysdk::admin::Status completed = complete(reading.readerJob);
            EXPECT_TRUE(completed.ok()) << completed.message;
            EXPECT_EQ(placeOf(backups.files, kSecond), "") << "nothing is copied that no copy holds";
            continue;
        }
        ASSERT_GT(reading.readerJob, 0) << reading.refusal;
        const auto [status, reasons] = listed(reading.readerJob);
        const ysdk::admin::Status completed = complete(reading.readerJob);
        if (*s.reach == Reach::InLibrary) {
            EXPECT_EQ(status, "Running");
            EXPECT_TRUE(completed.ok()) << completed.message;
            continue;
        }
        readers.push_back(reading.readerJob);
        const std::string reason = replaced(s.waiting, "JOB", std::to_string(readBy(road, backups)));
        EXPECT_EQ(status, "Waiting");
        EXPECT_EQ(reasons, std::vector<Reason>{(Reason{kCode<"DataOutOfLibrary">, reason})});
        EXPECT_EQ(completed.code, kCode<"DataOutOfLibrary">);
        EXPECT_EQ(completed.message, reason + " (job " + std::to_string(reading.readerJob) + ", state Completed)");
        EXPECT_EQ(placeOf(backups.files, kSecond), "") << "an aux copy that waits has copied nothing";
    }
    if (s.reach && *s.reach != Reach::InLibrary) {
        bringBack(*s.reach, s.magnetic);
        for (int64_t reader : readers) {
            EXPECT_EQ(listed(reader), (std::pair<std::string, std::vector<Reason>>{"Running", {}}))
                << "the job goes on once its data is back";
            const ysdk::admin::Status completed = complete(reader);
            EXPECT_TRUE(completed.ok()) << completed.message;
        }
    }
    if (!s.reach) return;
    for (int64_t job : backups.both()) EXPECT_EQ(placeOf(job, kSecond), "Place Disk") << "the aux copy copied " << job;
}

INSTANTIATE_TEST_SUITE_P(Situations, ReadingTest, ::testing::ValuesIn(kReadSituations), ytest::CaseName<ReadSituation>);

// Every place data can lie is a situation of the reading table.
TEST(JobKindsTest, EveryReachHasASituation) {
    std::set<Reach> shown;
    for (const ReadSituation& situation : kReadSituations)
        if (situation.reach) shown.insert(*situation.reach);
    for (Reach reach : ysdk::data::kReaches) EXPECT_TRUE(shown.count(reach)) << static_cast<int>(reach);
}

// What each kind of job reads, as the job kinds are: restores from any copy,
// aux copies from their source copy, every other kind nothing; and every kind
// that reads is a road of the reading table.
TEST(JobKindsTest, EveryKindOfJobSaysWhatItReadsAndEachThatReadsIsARoad) {
    const std::pair<std::string_view, Reads> readers[] = {{"Restore", Reads::AnyCopy},
                                                          {"Aux Copy", Reads::SourceCopy}};
    for (const ysdk::JobKind& kind : ysdk::jobKinds()) {
        Reads expected = Reads::Nothing;
        for (const auto& [operation, reads] : readers)
            if (operation == kind.operation) expected = reads;
        EXPECT_EQ(ysdk::data::readsOf(kind.operation), expected) << kind.operation;
        if (expected == Reads::Nothing) continue;
        EXPECT_TRUE(std::any_of(std::begin(kRoads), std::end(kRoads),
                                [&kind](Road road) { return operationOf(road) == kind.operation; }))
            << kind.operation << " has no road in the reading table";
    }
    EXPECT_EQ(ysdk::data::readsOf("RESTORE"), Reads::AnyCopy) << "operations compare in any case";
    EXPECT_EQ(ysdk::data::readsOf("Restores"), std::nullopt);
}

// An aux copy reads its source copy, the policy's primary copy, alone: a
// restore reads the backup from Second while its tape on Primary is in the
// vault, and an aux copy to a third copy waits for that tape.
TEST_F(RoadsTest, AnAuxCopyReadsItsSourceCopyAloneWhereARestoreReadsAnyCopy) {
    changeHubcell(replaced(kDiskPath, "COPY", std::to_string(kSecond)) +
                  "INSERT INTO storage_policy_copies(id, policy_id, name, is_primary, is_snap) "
                  "VALUES (72, 70, 'Third', 0, 0);" +
                  replaced(kDiskPath, "COPY", "72"));
    const Backups backups = completedBackups(false);
    _YAuxCopyParameters toSecond;
    toSecond.storagePolicyId = 70;
    toSecond.copyId = static_cast<int>(kSecond);
    int64_t copied = 0;
    ASSERT_EQ(YSDKAuxCopy(&toSecond, &copied), 0);
    ASSERT_TRUE(complete(copied).ok());
    EXPECT_EQ(placeOf(backups.files, kSecond), "Place Disk");
    takeAway(Then::Export, backups.both());

    _YRestoreParameters request;
    request.sourceClientId = 1;
    std::strcpy(request.sourceClientName, "linux01");
    request.appType = 29;
    request.sourcePaths = {"/srv/placed"};
    YRestoreInfo restore;
    ASSERT_EQ(YSDKRestore(&request, &restore), 0);
    EXPECT_EQ(listed(restore.jobId), (std::pair<std::string, std::vector<Reason>>{"Running", {}}));

    _YAuxCopyParameters toThird;
    toThird.storagePolicyId = 70;
    toThird.copyId = 72;
    int64_t waiting = 0;
    ASSERT_EQ(YSDKAuxCopy(&toThird, &waiting), 0);
    EXPECT_EQ(jobsRead(waiting), std::to_string(kHeldJob) + " " + std::to_string(backups.files) + " " +
                                     std::to_string(backups.database));
    const std::string reason = "Waiting for a medium: the data of job " + std::to_string(backups.files) +
                               " lies on the medium PL0001, which is at the export location Offsite Vault.";
    EXPECT_EQ(listed(waiting),
              (std::pair<std::string, std::vector<Reason>>{"Waiting", {{kCode<"DataOutOfLibrary">, reason}}}));
    EXPECT_EQ(complete(waiting).code, kCode<"DataOutOfLibrary">);
    EXPECT_EQ(placeOf(backups.files, 72), "");
}

// An aux copy copies what its source copy held and its target lacked as it
// started: not a backup that completes later, nor one pruned from the
// source; an aux copy that has nothing to copy needs no place to write and
// completes at once.
TEST_F(RoadsTest, AnAuxCopyCopiesWhatItsSourceHeldAndItsTargetLackedAsItStarted) {
    changeHubcell(replaced(kDiskPath, "COPY", std::to_string(kSecond)));
    const Backups backups = completedBackups(false);
    const int64_t first = starterOf("YSDKAuxCopy")->start();
    EXPECT_EQ(jobsRead(first), std::to_string(kHeldJob) + " " + std::to_string(backups.files) + " " +
                                   std::to_string(backups.database));
    const int64_t later = starterOf("YSDKBackup")->start();
    ASSERT_TRUE(complete(later).ok());
    ASSERT_TRUE(complete(first).ok());
    for (int64_t job : {kHeldJob, backups.files, backups.database}) EXPECT_EQ(placeOf(job, kSecond), "Place Disk");
    EXPECT_EQ(placeOf(later, kSecond), "") << "a backup that completed after the aux copy started";

    takeAway(Then::PruneByJob, {later});
    EXPECT_EQ(controlLibrary(72, 60001), 0);
    const int64_t second = starterOf("YSDKAuxCopy")->start();
    EXPECT_EQ(jobsRead(second), "");
    const ysdk::admin::Status completed = complete(second);
    EXPECT_TRUE(completed.ok()) << completed.message;
    EXPECT_EQ(placeOf(later, kSecond), "") << "a pruned backup is not written back";
}

// An aux copy to every secondary copy finds a place for each before it
// completes: one spare goes to one copy, and the other copy waits for another
// rather than holding the job on no medium.
TEST_F(RoadsTest, AnAuxCopyToTwoCopiesWaitsUntilEachHasAPlaceOfItsOwn) {
    changeHubcell("INSERT INTO storage_policy_copies(id, policy_id, name, is_primary, is_snap) "
                  "VALUES (72, 70, 'Third', 0, 0);" +
                  replaced(kPlacePath, "COPY", std::to_string(kSecond)) + replaced(kPlacePath, "COPY", "72") +
                  "INSERT INTO media(id, library_id, scratch_pool_id, barcode, location, status, media_type) "
                  "VALUES (71, 70, 70, 'PL0002', 'Slot 2', 'Spare', 'LTO-8');");
    _YAuxCopyParameters toEvery;
    toEvery.storagePolicyId = 70;
    int64_t job = 0;
    ASSERT_EQ(YSDKAuxCopy(&toEvery, &job), 0);
    EXPECT_EQ(complete(job).code, kCode<"NoMediumToWrite">);
    EXPECT_EQ(placeOf(kHeldJob, kSecond) + "|" + placeOf(kHeldJob, 72), "|");

    ASSERT_EQ(discoverSpare("PL0009"), 0);
    const ysdk::admin::Status completed = complete(job);
    ASSERT_TRUE(completed.ok()) << completed.message;
    EXPECT_EQ(placeOf(kHeldJob, kSecond) + "|" + placeOf(kHeldJob, 72), "PL0002|PL0009");
}

// One listing of many jobs, which asks the model what they wait for through
// one reading of the store, shows each job as the listing of it alone does:
// jobs that write to one copy, to copies of policies of the same name in
// another case, to a copy with a place and to copies without one, and jobs
// that read.
TEST_F(RoadsTest, OneListingOfManyJobsShowsEachAsTheListingOfItAlone) {
    changeHubcell(replaced(kPlacePath, "COPY", std::to_string(kSecond)) + jobdata::kReadByRestores);
    ASSERT_EQ(discoverSpare("PL0009"), 0);
    std::vector<int64_t> started;
    for (const Starter& starter : jobdata::kStarters)
        if (!starter.call.empty() && starter.call != "YSDKAgeData") started.push_back(starter.start());
    started.push_back(starterOf("YSDKAuxCopy")->start());
    started.push_back(jobdata::startBackup(29, 1, 1, 2));  // home, to SP_Daily, which has tapes to write to
    started.push_back(jobdata::startBackup(29, 1, 1, 3));  // etc, to SP_Weekly, whose Primary has no data path
    started.push_back(jobdata::startBackup(29, 1, 1, 1));  // default, to SP_Daily again

    _YGetJobsParameters every;
    _YGetJobsInfo listing;
    ASSERT_EQ(YSDKGetJobs(&every, &listing, nullptr), 0);
    std::map<int64_t, std::pair<std::string, std::vector<Reason>>> shown;
    for (int i = 0; i < listing.count; ++i) {
        auto& [status, reasons] = shown[listing.jobs[i].id];
        status = listing.jobs[i].status;
        for (const auto& reason : listing.jobs[i].reasons) reasons.push_back({reason.code, reason.text});
    }
    delete[] listing.jobs;
    std::set<std::string> reasonsShown;
    for (int64_t job : started) {
        ASSERT_EQ(shown.count(job), 1u) << job;
        EXPECT_EQ(shown[job], listed(job)) << "job " << job;
        for (const Reason& reason : shown[job].second) reasonsShown.insert(reason.text);
    }
    EXPECT_EQ(reasonsShown,
              (std::set<std::string>{"Waiting for a medium: the copy Primary of the storage policy SP_Place has no "
                                     "medium that takes data, and it has no data path.",
                                     "Waiting for a medium: the copy Primary of the storage policy SP_Weekly has no "
                                     "medium that takes data, and it has no data path."}));
}

// An aux copy to every secondary copy writes to each only what it lacks: a
// copy that already holds a job the aux copy reads (for a copy that lacks
// it) keeps it where it lies, and takes no second tape for it, even when it
// now writes elsewhere (its tape full, or its data path another library).
struct HeldElsewhere {
    const char* what;
    std::string sql;       // where Second holds job 70, and where it writes now
    std::string where70;   // where Second holds job 70
    std::string writesTo;  // where Second writes job 69, which it lacks
};

// Primary holds job 69 too (in Disk Library), and a copy Third, writing to Place Disk, lacks both.
const std::string kThirdLacksBoth =
    "INSERT INTO jobs(id, category, operation, state, client_id, client_name, app_type, app_name, instance_id, "
    "instance_name, backup_set_id, backup_set_name, subclient_id, subclient_name, storage_policy_name, "
    "backup_level, percent_complete, start_time, end_time) VALUES (69, 2, 'Backup', 'Completed', 1, 'linux01', "
    "29, 'Y_LINUX_FS', 1, 'DefaultInstanceName', 1, 'defaultBackupSet', 70, 'placed', 'SP_Place', 'Full', 100, "
    "1699990000, 1699990600);"
    "INSERT INTO job_copies(job_id, copy_id, library_id) VALUES (69, 70, 2);"
    "INSERT INTO storage_policy_copies(id, policy_id, name, is_primary, is_snap) VALUES (72, 70, 'Third', 0, 0);"
    "INSERT INTO copy_data_paths VALUES (72, 1, 72, 0, 0);";

const HeldElsewhere kHeldElsewhere[] = {
    {"on a full tape, writing to a spare",
     "INSERT INTO media(id, library_id, barcode, copy_id, location, status, media_type) "
     "VALUES (70, 70, 'PL0001', 71, 'Slot 1', 'Full', 'LTO-8');"
     "INSERT INTO job_copies(job_id, copy_id) VALUES (70, 71);"
     "INSERT INTO media_jobs(media_id, job_id) VALUES (70, 70);"
     "INSERT INTO copy_data_paths VALUES (71, 1, 70, 0, 70);"
     "INSERT INTO media(id, library_id, scratch_pool_id, barcode, location, status, media_type) "
     "VALUES (71, 70, 70, 'PL0002', 'Slot 2', 'Spare', 'LTO-8');",
     "PL0001", "PL0002"},
    {"in a magnetic library, writing to another",
     "INSERT INTO job_copies(job_id, copy_id, library_id) VALUES (70, 71, 2);"
     "INSERT INTO copy_data_paths VALUES (71, 1, 72, 0, 0);",
     "Disk Library", "Place Disk"},
};

void PrintTo(const HeldElsewhere& c, std::ostream* out) { *out << c.what; }

class HeldElsewhereTest : public RoadsTest, public ::testing::WithParamInterface<HeldElsewhere> {};

TEST_P(HeldElsewhereTest, AnAuxCopyLeavesAJobWhereACopyAlreadyHoldsIt) {
    const HeldElsewhere& c = GetParam();
    changeHubcell(kThirdLacksBoth + c.sql);
    _YAuxCopyParameters toEvery;
    toEvery.storagePolicyId = 70;
    int64_t job = 0;
    ASSERT_EQ(YSDKAuxCopy(&toEvery, &job), 0);
    ASSERT_EQ(jobsRead(job), "69 70");
    const ysdk::admin::Status completed = complete(job);
    ASSERT_TRUE(completed.ok()) << completed.message;
    EXPECT_EQ(placeOf(70, kSecond), c.where70) << "Second held job 70 before the aux copy";
    EXPECT_EQ(placeOf(69, kSecond), c.writesTo);
    EXPECT_EQ(placeOf(69, 72) + "|" + placeOf(70, 72), "Place Disk|Place Disk");
}

INSTANTIATE_TEST_SUITE_P(Copies, HeldElsewhereTest, ::testing::ValuesIn(kHeldElsewhere),
                         ytest::CaseName<HeldElsewhere>);

// ---------------------------------------------------------------------------
// Removing: what becomes of a medium whose data goes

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
    case Removal::InstanceMove: return "its instance moved";
    case Removal::LibraryDisabling: return "its library disabled";
    case Removal::MediaAgentDeletion: return "its media agent deleted";
    }
    return "";
}

// Whether a road takes data off a copy: a move takes none, its jobs' data
// stays where it lies; nor does disabling a library or deleting its media
// agent, which leave the data where it lies.
bool takesData(Removal removal) {
    switch (removal) {
    case Removal::InstanceMove:
    case Removal::LibraryDisabling:
    case Removal::MediaAgentDeletion: return false;
    case Removal::PruneByJob:
    case Removal::PruneByStore:
    case Removal::PolicyDeletion:
    case Removal::CopyDeletion:
    case Removal::ClientDeletion:
    case Removal::AgentDeletion:
    case Removal::BackupSetDeletion:
    case Removal::SubclientDeletion:
    case Removal::MediumErase: return true;
    }
    return true;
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
    case Removal::SubclientDeletion:
    case Removal::InstanceMove:
    case Removal::LibraryDisabling:
    case Removal::MediaAgentDeletion: return false;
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
        case Removal::PruneByJob: return takeAway(Then::PruneByJob, {job});
        case Removal::PruneByStore: return takeAway(Then::PruneByStore, {job});
        case Removal::PolicyDeletion: return takeAway(Then::DeletePolicy, {job});
        case Removal::CopyDeletion: return takeAway(Then::DeleteCopy, {job});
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
        case Removal::InstanceMove: {
            _YMoveEntityParameters request;
            request.sourceClients = {"linux01"};
            request.appType = 29;
            request.instanceId = 1;
            request.destinationClientId = 4;
            EXPECT_EQ(YSDKMoveEntity(&request), 0);
            return;
        }
        case Removal::LibraryDisabling: EXPECT_EQ(controlLibrary(70, 60001), 0); return;
        case Removal::MediaAgentDeletion: {
            _YConfigureClientParameters request;
            request.clientId = 1;
            request.operation = 2;
            request.stepFlag = 1;
            request.forceDelete = true;
            EXPECT_EQ(YSDKConfigureClient(&request), 0);
            return;
        }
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
        "UPDATE subclients SET backup_set_id = 3 WHERE id = 70;"
        "UPDATE jobs SET backup_set_id = 3, backup_set_name = 'archive' WHERE subclient_id = 70;" +
        replaced(kPlacePath, "COPY", std::to_string(copy)) +
        (onSecond ? replaced(kDiskPath, "COPY", std::to_string(kPrimary)) : ""));
    // A backup of placed, named where it lies now.
    const int64_t job = jobdata::startBackup(29, 1, 3, 70);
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

    if (c.removal == Removal::MediumErase && c.held == Held::Bad) {
        EXPECT_EQ(mediaOperation(0x12, 71), kCode<"MediumMarkedBad">) << "a bad medium is not erased";
        EXPECT_EQ(placeOf(job, copy), "PL0002");
        EXPECT_EQ(pl0002(), (std::vector<std::string>{"Bad", "Place Scratch", copyName}));
        return;
    }
    remove(c.removal, job);
    if (!takesData(c.removal)) {
        EXPECT_EQ(placeOf(job, copy), "PL0002") << "a road that takes no data leaves it where it lies";
        EXPECT_EQ(pl0002(), (std::vector<std::string>{marking.status, "Place Scratch", copyName}));
        return;
    }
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
    const int64_t next = jobdata::startBackup(29, 1, 3, 70);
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

// A medium in a copy that holds no job, as a store made before media recorded
// jobs keeps one: deleting the copy, or its storage policy, releases it all
// the same, a spare of its scratch pool (or of the pool its copy's data path
// names), in no copy.
struct EmptyInCopy {
    const char* what;
    Removal removal;  // CopyDeletion or PolicyDeletion
    const char* status;
    const char* scratchPool;  // its pool's id, or NULL
};
const EmptyInCopy kEmptyInCopies[] = {
    {"active of its pool, its copy deleted", Removal::CopyDeletion, "Active", "70"},
    {"full of no pool, its copy deleted", Removal::CopyDeletion, "Full", "NULL"},
    {"active of its pool, its policy deleted", Removal::PolicyDeletion, "Active", "70"},
    {"full of no pool, its policy deleted", Removal::PolicyDeletion, "Full", "NULL"},
};

void PrintTo(const EmptyInCopy& c, std::ostream* out) { *out << c.what; }

class EmptyInCopyTest : public RoadsTest, public ::testing::WithParamInterface<EmptyInCopy> {};

TEST_P(EmptyInCopyTest, DeletingACopyReleasesAMediumOfItThatHoldsNoJob) {
    const EmptyInCopy& c = GetParam();
    leaveInvariantUnchecked("medium_in_a_copy_holds_a_job",
                            "a store made before media recorded jobs keeps such a medium until it is upgraded");
    changeHubcell(replaced(kPlacePath, "COPY", std::to_string(kSecond)) +
                  "INSERT INTO media(id, library_id, scratch_pool_id, barcode, copy_id, location, status, media_type) "
                  "VALUES (71, 70, " + c.scratchPool + ", 'PL0002', 71, 'Slot 2', '" + c.status + "', 'LTO-8');");
    ASSERT_EQ(pl0002(), (std::vector<std::string>{c.status, c.scratchPool == std::string("70") ? "Place Scratch" : "",
                                                  "Second"}));
    takeAway(c.removal == Removal::CopyDeletion ? Then::DeleteCopy : Then::DeletePolicy, {});
    EXPECT_EQ(pl0002(), (std::vector<std::string>{"Spare", "Place Scratch", ""}));
    EXPECT_EQ(hubcellNumber("SELECT count(*) FROM media WHERE id = 71 AND copy_id IS NOT NULL"), 0)
        << "PL0002 names a copy that no longer exists";
}

INSTANTIATE_TEST_SUITE_P(Media, EmptyInCopyTest, ::testing::ValuesIn(kEmptyInCopies), ytest::CaseName<EmptyInCopy>);

// ---------------------------------------------------------------------------
// Removing an owner: its own jobs leave their copies, no other owner's

// Four owners whose ids differ per kind: owner k is the client 81+k with the
// instance, backup set and subclient 81+(k+1)%4, 81+(k+2)%4 and 81+(k+3)%4,
// and its backup 181+k, which Primary holds in Place Disk. Each id of owner
// 0 is, in every other owner column, the id of another owner's, so a road
// that reads a wrong column takes another owner's backup off its copy.
struct Owner {
    int client, instance, backupSet, subclient;
    int64_t job;
};
constexpr int kOwners = 4;
Owner ownerOf(int k) {
    const auto id = [k](int shift) { return 81 + (k + shift) % kOwners; };
    return {id(0), id(1), id(2), id(3), 181 + k};
}

std::string ownersSql() {
    std::string sql;
    for (int k = 0; k < kOwners; ++k) {
        const Owner o = ownerOf(k);
        const std::string c = std::to_string(o.client), i = std::to_string(o.instance),
                          b = std::to_string(o.backupSet), s = std::to_string(o.subclient),
                          j = std::to_string(o.job);
        sql += "INSERT INTO clients(id, name, platform, os, inactive, release) VALUES (" + c + ", 'owner" + c +
               "', 1, 'Linux 5.10 x86_64', 0, 13);"
               "INSERT INTO agents(id, client_id, type_id, name, inactive) VALUES (" + c + ", " + c +
               ", 29, 'Linux File System', 0);"
               "INSERT INTO instances(id, client_id, type_id, name, commandline_sp, log_sp, on_demand, description) "
               "VALUES (" + i + ", " + c + ", 29, 'DefaultInstanceName', '', '', 0, '');"
               "INSERT INTO backup_sets(id, instance_id, name, is_default, inherited, on_demand, description) "
               "VALUES (" + b + ", " + i + ", 'set" + b + "', 0, 0, 0, '');"
               "INSERT INTO subclients(id, backup_set_id, name, is_default, storage_policy, description) VALUES (" +
               s + ", " + b + ", 'sub" + s + "', 0, 'SP_Place', '');"
               "INSERT INTO jobs(id, category, operation, state, client_id, client_name, app_type, app_name, "
               "instance_id, instance_name, backup_set_id, backup_set_name, subclient_id, subclient_name, "
               "storage_policy_name, backup_level, percent_complete, start_time, end_time) VALUES (" + j +
               ", 2, 'Backup', 'Completed', " + c + ", 'owner" + c + "', 29, 'Y_LINUX_FS', " + i +
               ", 'DefaultInstanceName', " + b + ", 'set" + b + "', " + s + ", 'sub" + s +
               "', 'SP_Place', 'Full', 100, 1700000000, 1700000600);"
               "INSERT INTO job_copies(job_id, copy_id, library_id) VALUES (" + j + ", 70, 72);";
    }
    return sql;
}

// The roads that remove an owner of jobs; every other road removes data by what it lies on.
bool removesAnOwner(Removal removal) {
    switch (removal) {
    case Removal::ClientDeletion:
    case Removal::AgentDeletion:
    case Removal::BackupSetDeletion:
    case Removal::SubclientDeletion: return true;
    case Removal::PruneByJob:
    case Removal::PruneByStore:
    case Removal::PolicyDeletion:
    case Removal::CopyDeletion:
    case Removal::MediumErase:
    case Removal::InstanceMove:
    case Removal::LibraryDisabling:
    case Removal::MediaAgentDeletion: return false;
    }
    return false;
}

std::vector<Removal> ownerRemovals() {
    std::vector<Removal> removals;
    for (Removal removal : kRemovals)
        if (removesAnOwner(removal)) removals.push_back(removal);
    return removals;
}

class OwnerRemovalTest : public RoadsTest, public ::testing::WithParamInterface<Removal> {
protected:
    // Removes what the road removes of owner 0: the client, its Datapod, its backup set or its subclient.
    void removeOwner(Removal removal) {
        const Owner o = ownerOf(0);
        const auto named = [&o](auto& request) {
            request.clientId = o.client;
            request.appType = 29;
            request.instanceId = o.instance;
            request.backupSetId = o.backupSet;
        };
        switch (removal) {
        case Removal::ClientDeletion: return retire(0, o.client);
        case Removal::AgentDeletion: return retire(29, o.client);
        case Removal::BackupSetDeletion: {
            _YDeleteBackupSetParameters request;
            named(request);
            EXPECT_EQ(YSDKDeleteBackupSet(&request), 0);
            return;
        }
        case Removal::SubclientDeletion: {
            _YDeleteSubclientParameters request;
            named(request);
            request.subclientId = o.subclient;
            EXPECT_EQ(YSDKDeleteSubclient(&request), 0);
            return;
        }
        case Removal::PruneByJob:
        case Removal::PruneByStore:
        case Removal::PolicyDeletion:
        case Removal::CopyDeletion:
        case Removal::MediumErase:
        case Removal::InstanceMove:
        case Removal::LibraryDisabling:
        case Removal::MediaAgentDeletion: break;
        }
        ADD_FAILURE() << removalName(removal) << " removes no owner";
    }
};

// Removing an owner takes its own backup off the copy; every other owner's
// backup stays on it, whichever of its columns holds the removed owner's id.
TEST_P(OwnerRemovalTest, AnOwnersRemovalTakesItsOwnBackupsOffTheirCopyAndNoOtherOwners) {
    changeHubcell(ownersSql());
    for (int k = 0; k < kOwners; ++k) ASSERT_EQ(placeOf(ownerOf(k).job, kPrimary), "Place Disk") << k;
    removeOwner(GetParam());
    EXPECT_EQ(hubcellNumber("SELECT count(*) FROM job_copies WHERE job_id = " + std::to_string(ownerOf(0).job)), 0);
    for (int k = 1; k < kOwners; ++k)
        EXPECT_EQ(placeOf(ownerOf(k).job, kPrimary), "Place Disk") << "the backup of owner" << ownerOf(k).client;
}

INSTANTIATE_TEST_SUITE_P(Roads, OwnerRemovalTest, ::testing::ValuesIn(ownerRemovals()),
                         [](const ::testing::TestParamInfo<Removal>& info) {
                             std::string name = removalName(info.param);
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

class RetainingTest : public JobDataTest {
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

class RetentionTest : public RetainingTest, public ::testing::WithParamInterface<Retaining> {};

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

// A job retained on two copies stays retained while one of them holds it;
// taken off the last copy it was retained on, it is retained no more.
TEST_F(RetainingTest, AJobTakenOffTheLastCopyItIsRetainedOnIsRetainedNoMore) {
    changeHubcell("INSERT INTO job_copies(job_id, copy_id, library_id) VALUES (70, 71, 2);");
    ASSERT_EQ(retention(kPin, "SP_Place", "Primary"), 0);
    ASSERT_EQ(retention(kPin, "SP_Place", "Second"), 0);
    const auto pruneOff = [](int64_t copy) {
        _YPruneDataByJobIdParameters request;
        request.storagePolicyId = 70;
        request.copyId = static_cast<int>(copy);
        request.jobIds = {kHeldJob};
        std::string outcome;
        EXPECT_EQ(YSDKPruneDataByJobId(&request, &outcome), 0);
    };
    pruneOff(kPrimary);
    EXPECT_EQ(retained(), "SP_Place/Second");
    EXPECT_TRUE(readJob(kHeldJob).pinned);
    pruneOff(kSecond);
    EXPECT_EQ(retained(), "");
    EXPECT_FALSE(readJob(kHeldJob).pinned);
}

}  // namespace job_data_test
