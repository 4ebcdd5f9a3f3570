// What a job in flight holds, through the stand-in's calls in this process:
// every way of every road that removes data or what it lies on, against every
// kind of job that the starters start (one that writes, one that reads, one
// that uses neither), in every active state and then finished. While an
// active job uses what a road would remove, the road is refused, naming the
// job and what it uses, and the store is left as it was; a job that uses
// nothing of it, or one that finished, lets the road go on. The rows are made
// from the model's enumerations (the removal roads, the job states, the kinds
// of job): a road, a state or a kind that writes without a row fails here.

#include <cctype>
#include <cstring>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/ysdk/JobStarters.h"
#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "ysdk/Errors.h"
#include "ysdk/JobData.h"
#include "ysdk/JobKinds.h"
#include "ysdk/Jobs.h"
#include "ysdk/Store.h"

namespace job_in_use_test {

using ysdk::kCode;
using ysdk::data::Removal;

// Beside job_data.sql: the backup 70 protected /srv/placed and lies on
// Second too, on PL0001 in Place Library; an older backup 69 of placed lies
// on Primary alone, in Place Disk, so an aux copy to Second reads it;
// Primary writes to Place Disk; the deduplication store 70 is Primary's;
// defaultBackupSet is no default, so that it may be deleted.
const std::string kSecondHoldsJob70 =
    "INSERT INTO jobs(id, category, operation, state, client_id, client_name, app_type, app_name, instance_id, "
    "instance_name, backup_set_id, backup_set_name, subclient_id, subclient_name, storage_policy_name, "
    "backup_level, percent_complete, start_time, end_time) VALUES (69, 2, 'Backup', 'Completed', 1, 'linux01', "
    "29, 'Y_LINUX_FS', 1, 'DefaultInstanceName', 1, 'defaultBackupSet', 70, 'placed', 'SP_Place', 'Full', 100, "
    "1699990000, 1699990600);"
    "INSERT INTO job_copies(job_id, copy_id, library_id) VALUES (69, 70, 72);"
    "INSERT INTO protected_files(client_id, backup_set_id, subclient_id, job_id, path, backup_time) "
    "VALUES (1, 1, 70, 70, '/srv/placed', 1700000000);"
    "INSERT INTO media(id, library_id, barcode, copy_id, location, status, media_type) "
    "VALUES (70, 70, 'PL0001', 71, 'Slot 1', 'Active', 'LTO-8');"
    "INSERT INTO job_copies(job_id, copy_id) VALUES (70, 71);"
    "INSERT INTO media_jobs(media_id, job_id) VALUES (70, 70);"
    "INSERT INTO copy_data_paths VALUES (70, 1, 72, 0, 0);"
    "INSERT INTO dedup_stores(id, copy_id) VALUES (70, 70);"
    "UPDATE backup_sets SET is_default = 0 WHERE id = 1;";

// Deletes linux01's subclient placed (job_data.sql).
YSDKResult deletePlacedSubclient() {
    _YDeleteSubclientParameters request;
    request.clientId = 1;
    request.appType = 29;
    request.instanceId = 1;
    request.backupSetId = 1;
    request.subclientId = 70;
    return YSDKDeleteSubclient(&request);
}

YSDKResult configureClient(int appType, int operation, int stepFlag) {
    _YConfigureClientParameters request;
    request.clientId = 1;
    request.appType = appType;
    request.operation = operation;
    request.stepFlag = stepFlag;
    return YSDKConfigureClient(&request);
}

// One way of a road: what makes it possible beyond what it removes (SQL run,
// and whether the DR storage policy setting is cleared, once the job runs),
// and the call; and the invariants its SQL breaks while a job runs, and
// while a restore to the client runs, when it plants what an older store may
// hold.
struct Way {
    const char* what;
    Removal road;
    std::string prepare;
    bool clearDrPolicy;
    YSDKResult (*run)();
    std::vector<const char*> breaks = {};
    const char* breaksUnderRestores = nullptr;
};

const Way kWays[] = {
    {"prune job 70 by job id off Primary", Removal::PruneByJob, "", false,
     [] {
         _YPruneDataByJobIdParameters request;
         request.storagePolicyId = 70;
         request.copyId = static_cast<int>(jobdata::kPrimary);
         request.jobIds = {jobdata::kHeldJob};
         std::string outcome;
         return YSDKPruneDataByJobId(&request, &outcome);
     }},
    {"prune by Primary's deduplication store", Removal::PruneByStore, "", false,
     [] {
         _YPruneDataBySIDBStoreIdParameters request;
         request.storeIds = {70};
         std::string outcome;
         return YSDKPruneDataByStoreId(&request, &outcome);
     }},
    {"delete SP_Place", Removal::PolicyDeletion, "UPDATE subclients SET storage_policy = 'SP_Daily' WHERE id IN (70, 71);",
     true,
     [] {
         _YDeleteStoragePolicyParameters request;
         request.storagePolicyId = 70;
         return YSDKDeleteStoragePolicy_XML(&request);
     }},
    {"delete Second", Removal::CopyDeletion, "", false,
     [] {
         _YDeleteStoragePolicyCopyParameters request;
         request.storagePolicyId = 70;
         request.copyId = static_cast<int>(jobdata::kSecond);
         return YSDKDeleteStoragePolicyCopy_XML(&request);
     }},
    {"deconfigure linux01", Removal::ClientDeletion, "", false, [] { return configureClient(0, 4, 1); }},
    {"deconfigure and delete linux01", Removal::ClientDeletion, "", false,
     [] {
         std::vector<_YConfigureClientParameters> requests(2);
         requests[0].clientId = requests[1].clientId = 1;
         requests[0].operation = 4;
         requests[0].stepFlag = 1;
         requests[1].operation = 2;
         return YSDKConfigureClients(&requests);
     }},
    {"delete linux01 deconfigured", Removal::ClientDeletion,
     ytest::deconfiguredClient(1) + "UPDATE agents SET inactive = 1 WHERE client_id = 1;", false,
     [] { return configureClient(0, 2, 0); },
     {"active_writer_of_a_configured_client", "active_writer_of_a_configured_datapod"},
     "active_restore_has_its_destination"},
    {"deconfigure linux01's file system Datapod", Removal::AgentDeletion, "", false,
     [] { return configureClient(29, 4, 1); }},
    {"delete linux01's file system Datapod deconfigured", Removal::AgentDeletion,
     "UPDATE agents SET inactive = 1 WHERE client_id = 1 AND type_id = 29;", false,
     [] { return configureClient(29, 2, 0); }, {"active_writer_of_a_configured_datapod"},
     "active_restore_has_its_destination"},
    {"delete defaultBackupSet", Removal::BackupSetDeletion, "", false,
     [] {
         _YDeleteBackupSetParameters request;
         request.clientId = 1;
         request.appType = 29;
         request.backupSetId = 1;
         return YSDKDeleteBackupSet(&request);
     }},
    {"delete placed", Removal::SubclientDeletion, "", false, deletePlacedSubclient},
    {"erase PL0001", Removal::MediumErase, "", false,
     [] {
         _YMediaExportParams request;
         request.libraryId = 70;
         request.mediaIds = {70};
         request.operation = 0x12;
         request.destinationScratchPoolId = 70;
         return YSDKMediaExport(&request);
     }},
    {"move linux01's file system instance to mixed12", Removal::InstanceMove, "", false,
     [] {
         _YMoveEntityParameters request;
         request.sourceClients = {"linux01"};
         request.appType = 29;
         request.instanceId = 1;
         request.destinationClientId = 4;
         return YSDKMoveEntity(&request);
     }},
    {"disable Place Disk", Removal::LibraryDisabling, "", false,
     [] {
         _YLibraryControlParams request;
         request.libraryId = 72;
         request.operation = 60001;
         return YSDKLibraryControl(&request);
     }},
    // Place Disk's media agent, whose libraries are left without one.
    {"delete ma01, forced", Removal::MediaAgentDeletion, "", false,
     [] {
         _YConfigureClientParameters request;
         request.clientId = 1;
         request.operation = 2;
         request.stepFlag = 1;
         request.forceDelete = true;
         return YSDKConfigureClient(&request);
     }},
};

// What a road removes, as its refusal names it.
std::string removed(Removal road) {
    switch (road) {
    case Removal::PruneByJob: return "data of job 70";
    case Removal::PruneByStore: return "deduplication store 70";
    case Removal::PolicyDeletion: return "storage policy SP_Place";
    case Removal::CopyDeletion: return "copy Second of storage policy SP_Place";
    case Removal::ClientDeletion: return "client linux01";
    case Removal::AgentDeletion: return "Datapod Linux File System of client linux01";
    case Removal::BackupSetDeletion: return "backup set linux01/DefaultInstanceName/defaultBackupSet";
    case Removal::SubclientDeletion: return "subclient linux01/DefaultInstanceName/defaultBackupSet/placed";
    case Removal::MediumErase: return "medium PL0001";
    case Removal::InstanceMove: return "instance linux01/DefaultInstanceName";
    case Removal::LibraryDisabling: return "library Place Disk";
    case Removal::MediaAgentDeletion: return "media agent ma01";
    }
    return "";
}

// What a job of a kind uses of what a road removes, as the refusal says it;
// a kind and road without a row use nothing of each other. The restore
// reads job 70 and works on linux01's defaultBackupSet; the backup works on
// the subclient placed and writes to Primary, as the DR backup does; the aux
// copy reads job 69 and writes to Second; the archive job works on placed
// and writes to Primary, as the backup does. Primary writes through Place
// Disk and its media agent ma01 alone; Second has no data path.
struct Use {
    Removal road;
    std::string_view kind;
    std::string use;
};
const std::string kReads70 = "reads the data of job 70";
const std::string kReads69 = "reads the data of job 69";
const std::string kWritesPrimary = "writes to the copy Primary of the storage policy SP_Place";
const std::string kWritesSecond = "writes to the copy Second of the storage policy SP_Place";
const std::string kWorksOnBackupSet = "works on the backup set linux01/DefaultInstanceName/defaultBackupSet";
const std::string kWorksOnPlaced = "works on the subclient linux01/DefaultInstanceName/defaultBackupSet/placed";
const std::string kWritesPrimaryThroughIt = kWritesPrimary + " through it alone";
const Use kUses[] = {
    {Removal::PruneByJob, "Restore", kReads70},
    {Removal::PruneByStore, "Restore", kReads70},
    {Removal::PruneByStore, "Aux Copy", kReads69},
    {Removal::PolicyDeletion, "Restore", kReads70},
    {Removal::PolicyDeletion, "Backup", kWritesPrimary},
    {Removal::PolicyDeletion, "DR Backup", kWritesPrimary},
    {Removal::PolicyDeletion, "Archive", kWritesPrimary},
    {Removal::PolicyDeletion, "Aux Copy", kWritesSecond},
    {Removal::CopyDeletion, "Restore", kReads70},
    {Removal::CopyDeletion, "Aux Copy", kWritesSecond},
    {Removal::ClientDeletion, "Restore", kWorksOnBackupSet},
    {Removal::ClientDeletion, "Backup", kWorksOnPlaced},
    {Removal::ClientDeletion, "Archive", kWorksOnPlaced},
    {Removal::ClientDeletion, "Aux Copy", kReads69},
    {Removal::AgentDeletion, "Restore", kWorksOnBackupSet},
    {Removal::AgentDeletion, "Backup", kWorksOnPlaced},
    {Removal::AgentDeletion, "Archive", kWorksOnPlaced},
    {Removal::AgentDeletion, "Aux Copy", kReads69},
    {Removal::BackupSetDeletion, "Restore", kWorksOnBackupSet},
    {Removal::BackupSetDeletion, "Backup", kWorksOnPlaced},
    {Removal::BackupSetDeletion, "Archive", kWorksOnPlaced},
    {Removal::BackupSetDeletion, "Aux Copy", kReads69},
    {Removal::SubclientDeletion, "Restore", kReads70},
    {Removal::SubclientDeletion, "Backup", kWorksOnPlaced},
    {Removal::SubclientDeletion, "Archive", kWorksOnPlaced},
    {Removal::SubclientDeletion, "Aux Copy", kReads69},
    {Removal::MediumErase, "Restore", kReads70},
    {Removal::InstanceMove, "Restore", kWorksOnBackupSet},
    {Removal::InstanceMove, "Backup", kWorksOnPlaced},
    {Removal::InstanceMove, "Archive", kWorksOnPlaced},
    {Removal::InstanceMove, "Aux Copy", kReads69},
    {Removal::LibraryDisabling, "Backup", kWritesPrimaryThroughIt},
    {Removal::LibraryDisabling, "DR Backup", kWritesPrimaryThroughIt},
    {Removal::LibraryDisabling, "Archive", kWritesPrimaryThroughIt},
    {Removal::MediaAgentDeletion, "Backup", kWritesPrimaryThroughIt},
    {Removal::MediaAgentDeletion, "DR Backup", kWritesPrimaryThroughIt},
    {Removal::MediaAgentDeletion, "Archive", kWritesPrimaryThroughIt},
};

std::string useOf(Removal road, std::string_view kind) {
    for (const Use& use : kUses)
        if (use.road == road && use.kind == kind) return use.use;
    return "";
}

// How a refusal says to free what an active job uses.
std::string freeing(int64_t job) {
    return " Let the job finish, or kill it (yoperation jobcontrol -o kill -j " + std::to_string(job) + ").";
}

struct InUseCase {
    const Way* way;
    std::string kind;
    std::string_view startedBy;
};

void PrintTo(const InUseCase& c, std::ostream* out) { *out << c.way->what << ", " << c.kind; }

// Every way of every road against every kind of job the table of job kinds names
// that writes, or that a starter starts.
std::vector<InUseCase> inUseCases() {
    std::vector<InUseCase> cases;
    for (const Way& way : kWays)
        for (const ysdk::JobKind& kind : ysdk::jobKinds())
            if (ysdk::data::writesOf(kind.operation) != ysdk::data::Writes::Nothing ||
                jobdata::starterOf(kind.startedBy))
                cases.push_back({&way, std::string(kind.operation), kind.startedBy});
    return cases;
}

class InUseTest : public ytest::HubserveSessionTest, public ::testing::WithParamInterface<InUseCase> {
protected:
    InUseTest() : HubserveSessionTest({"job_data.sql"}) {}

    // Every row of every table of the Hubcell but those of the journal, as
    // text: what a refused call leaves as it was.
    std::string wholeHubcell() {
        std::unique_ptr<ysdk::Store> store;
        EXPECT_EQ(ysdk::Store::open(kHost, &store), 0);
        if (!store) return "";
        ysdk::Statement tables(store->handle(),
                               "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT IN "
                               "('journal', 'journal_fields', 'call_counts') ORDER BY name");
        std::string text;
        while (tables.step() == ysdk::Statement::Step::Row) {
            const std::string table = tables.text(0);
            text += "[" + table + "]\n";
            ysdk::Statement rows(store->handle(), "SELECT * FROM \"" + table + "\"", {});
            while (rows.step() == ysdk::Statement::Step::Row) {
                for (int column = 0; column < rows.columns(); ++column) text += rows.text(column) + "|";
                text += "\n";
            }
        }
        return text;
    }
};

TEST_P(InUseTest, ARoadIsRefusedChangingNothingWhileAnActiveJobUsesWhatItRemovesAndGoesOnOnceTheJobFinished) {
    const InUseCase& c = GetParam();
    const jobdata::Starter* starter = jobdata::starterOf(c.startedBy);
    ASSERT_NE(starter, nullptr) << "this table cannot start a job of " << c.kind << " (" << c.startedBy << ")";
    changeHubcell(kSecondHoldsJob70);
    const int64_t job = starter->start();
    ASSERT_GT(job, 0);
    for (const char* broken : c.way->breaks)
        leaveInvariantUnchecked(broken, "the client or its Datapod is deconfigured while its job runs, as a store an "
                                        "older build made may hold it, to see that the deletion is refused");
    if (c.way->breaksUnderRestores && readJob(job).operation == "Restore")
        leaveInvariantUnchecked(c.way->breaksUnderRestores,
                                "the client a restore writes to is deconfigured while it runs, as a store an older "
                                "build made may hold it, to see that the deletion is refused");
    if (!c.way->prepare.empty()) changeHubcell(c.way->prepare);
    if (c.way->clearDrPolicy) {
        ASSERT_TRUE(ysdk::admin::setDrStoragePolicy(kHost, "").ok());
    }
    const std::string use = useOf(c.way->road, c.kind);
    if (use.empty()) {
        EXPECT_EQ(c.way->run(), 0) << "a job that uses nothing of it lets the road go on";
        EXPECT_EQ(readJob(job).state, "Running") << "and it goes on too";
        return;
    }
    for (ysdk::jobs::State active : ysdk::jobs::kStates) {
        if (ysdk::jobs::isFinished(active)) continue;
        const std::string state(ysdk::jobs::stateText(active));
        SCOPED_TRACE(state);
        ASSERT_TRUE(ysdk::admin::setJobState(kHost, job, state).ok());
        const std::string before = wholeHubcell();
        YSDKResult code = c.way->run();
        EXPECT_EQ(code, kCode<"EntityHasActiveJob">);
        EXPECT_EQ(YSDKGetErrorString(&code), "The " + removed(c.way->road) + " is in use by an active job (" +
                                                 std::to_string(job) + ", " + c.kind + ", " + state + "), which " +
                                                 use + "." + freeing(job));
        EXPECT_EQ(wholeHubcell(), before) << "a refused road changes nothing";
    }
    const ysdk::admin::Status completed = ysdk::admin::setJobState(kHost, job, "Completed");
    ASSERT_TRUE(completed.ok()) << completed.message;
    EXPECT_EQ(c.way->run(), 0) << "a finished job holds nothing";
}

INSTANTIATE_TEST_SUITE_P(Roads, InUseTest, ::testing::ValuesIn(inUseCases()),
                         [](const ::testing::TestParamInfo<InUseCase>& info) {
                             std::string name = std::string(info.param.way->what) + "_" + info.param.kind;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

class InUseOfAPolicyTest : public ytest::HubserveSessionTest {};

// An aux copy of a policy without a copy to write to still works on the
// policy: deleting it is refused, naming the job, until the job ends.
TEST_F(InUseOfAPolicyTest, AnAuxCopyHoldsItsStoragePolicyWhenItHasNoTargetCopy) {
    _YAuxCopyParameters auxCopy;
    auxCopy.storagePolicyId = 5;
    int64_t job = 0;
    ASSERT_EQ(YSDKAuxCopy(&auxCopy, &job), 0);
    _YDeleteStoragePolicyParameters request;
    request.storagePolicyId = 5;
    YSDKResult code = YSDKDeleteStoragePolicy_XML(&request);
    EXPECT_EQ(code, kCode<"EntityHasActiveJob">);
    EXPECT_EQ(YSDKGetErrorString(&code), "The storage policy SP_Empty is in use by an active job (" +
                                             std::to_string(job) +
                                             ", Aux Copy, Running), which works on the storage policy SP_Empty." +
                                             freeing(job));
    ASSERT_TRUE(ysdk::admin::setJobState(kHost, job, "Killed").ok());
    EXPECT_EQ(YSDKDeleteStoragePolicy_XML(&request), 0);
}

class InUseOfACopyTest : public ytest::HubserveSessionTest {
protected:
    InUseOfACopyTest() : HubserveSessionTest({"job_data.sql"}) {}
};

// An aux copy to the one copy it names holds that copy even when the copy
// already holds all it would copy: deleting the copy is refused, naming the
// job, until the job ends (the deletion would take the aux copy's target
// from under it).
TEST_F(InUseOfACopyTest, AnAuxCopyHoldsTheCopyItNamesWhenItHasNothingToCopy) {
    changeHubcell("INSERT INTO job_copies(job_id, copy_id, library_id) VALUES (70, 71, 72);");
    _YAuxCopyParameters auxCopy;
    auxCopy.storagePolicyId = 70;
    auxCopy.copyId = 71;
    int64_t job = 0;
    ASSERT_EQ(YSDKAuxCopy(&auxCopy, &job), 0);
    ASSERT_EQ(hubcellNumber("SELECT count(*) FROM jobs_read WHERE reader_job_id = " + std::to_string(job)), 0)
        << "the aux copy has nothing to copy";
    _YDeleteStoragePolicyCopyParameters request;
    request.storagePolicyId = 70;
    request.copyId = 71;
    YSDKResult code = YSDKDeleteStoragePolicyCopy_XML(&request);
    EXPECT_EQ(code, kCode<"EntityHasActiveJob">);
    EXPECT_EQ(YSDKGetErrorString(&code), "The copy Second of storage policy SP_Place is in use by an active job (" +
                                             std::to_string(job) +
                                             ", Aux Copy, Running), which works on the storage policy SP_Place." +
                                             freeing(job));
    EXPECT_EQ(hubcellNumber("SELECT count(*) FROM aux_copy_jobs WHERE copy_id = 71"), 1);
    ASSERT_TRUE(ysdk::admin::setJobState(kHost, job, "Killed").ok());
    EXPECT_EQ(YSDKDeleteStoragePolicyCopy_XML(&request), 0);
}

// A restore holds the client it restores to as it holds its source: while
// a restore from linux01 to mixed13 is active, in every active state,
// deconfiguring or deleting mixed13 or its file system Datapod is refused,
// changing nothing, and the refusal names the job, its state as the listings
// show it and what it does; once the restore finished, each goes on.
struct DestinationWay {
    const char* what;
    std::string prepare;
    _YConfigureClientParameters request;
    const char* removed;
};

const DestinationWay kDestinationWays[] = {
    {"deconfigure mixed13", "", {.clientId = 3, .operation = 4}, "client mixed13"},
    {"delete mixed13 deconfigured",
     "UPDATE clients SET inactive = 1 WHERE id = 3; UPDATE agents SET inactive = 1 WHERE client_id = 3;",
     {.clientId = 3, .operation = 2}, "client mixed13"},
    {"deconfigure mixed13's file system Datapod", "", {.clientId = 3, .operation = 4, .appType = 29},
     "Datapod Linux File System of client mixed13"},
    {"delete mixed13's file system Datapod deconfigured",
     "UPDATE agents SET inactive = 1 WHERE client_id = 3 AND type_id = 29;", {.clientId = 3, .operation = 2, .appType = 29},
     "Datapod Linux File System of client mixed13"},
};

class DestinationInUseTest : public InUseOfACopyTest, public ::testing::WithParamInterface<DestinationWay> {};

TEST_P(DestinationInUseTest, ARestoreHoldsItsDestinationClientAndItsDatapod) {
    const DestinationWay& way = GetParam();
    changeHubcell(kSecondHoldsJob70);
    _YRestoreParameters restore = jobdata::restoreRequest("2:" + std::to_string(jobdata::kHeldJob));
    restore.destinationClientId = 3;
    std::strcpy(restore.destinationClientName, "mixed13");
    YRestoreInfo info;
    ASSERT_EQ(YSDKRestore(&restore, &info), 0);
    const int64_t job = info.jobId;
    EXPECT_EQ(hubcellNumber("SELECT destination_client_id FROM jobs WHERE id = " + std::to_string(job)), 3);
    if (!way.prepare.empty()) {
        // The client a restore runs to is held: only a row the test writes deconfigures it.
        leaveInvariantUnchecked("active_restore_has_its_destination",
                                "the test deconfigures the restore's destination under it, to see the deletion refused");
        changeHubcell(way.prepare);
    }
    const std::string flags = "SELECT group_concat(inactive) FROM (SELECT inactive FROM clients UNION ALL "
                              "SELECT inactive FROM agents)";
    for (ysdk::jobs::State active : ysdk::jobs::kStates) {
        if (ysdk::jobs::isFinished(active)) continue;
        const std::string state(ysdk::jobs::stateText(active));
        SCOPED_TRACE(state);
        ASSERT_TRUE(ysdk::admin::setJobState(kHost, job, state).ok());
        const std::string before = hubcellText(flags);
        YSDKResult code = YSDKConfigureClient(&way.request);
        EXPECT_EQ(code, kCode<"EntityHasActiveJob">);
        EXPECT_EQ(YSDKGetErrorString(&code), std::string("The ") + way.removed + " is in use by an active job (" +
                                                 std::to_string(job) + ", Restore, " + state +
                                                 "), which restores to the client mixed13." + freeing(job));
        EXPECT_EQ(hubcellText(flags), before);
        EXPECT_EQ(hubcellNumber("SELECT count(*) FROM agents WHERE client_id = 3 AND type_id = 29"), 1);
    }
    ASSERT_TRUE(ysdk::admin::setJobState(kHost, job, "Completed").ok());
    EXPECT_EQ(YSDKConfigureClient(&way.request), 0) << "a finished restore holds nothing";
}

INSTANTIATE_TEST_SUITE_P(Ways, DestinationInUseTest, ::testing::ValuesIn(kDestinationWays),
                         [](const ::testing::TestParamInfo<DestinationWay>& info) {
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// A backup of a client's Datapod that names no instance (a client's own,
// without a subclient) works on the Datapod: deconfiguring it is refused,
// naming the job, until the job ends.
TEST_F(InUseOfACopyTest, ABackupThatNamesNoInstanceHoldsItsDatapod) {
    _YBackupParameters backup;
    backup.levelAndOptions = 1;
    backup.clientId = 1;
    std::strcpy(backup.clientName, "linux01");
    backup.appType = 29;
    YBackupInfo info;
    ASSERT_EQ(YSDKBackup(&backup, &info), 0);
    const int64_t job = info.jobId;
    ASSERT_EQ(hubcellNumber("SELECT count(*) FROM jobs WHERE instance_id IS NULL AND id = " + std::to_string(job)), 1);
    YSDKResult code = configureClient(29, 4, 1);
    EXPECT_EQ(code, kCode<"EntityHasActiveJob">);
    EXPECT_EQ(YSDKGetErrorString(&code), "The Datapod Linux File System of client linux01 is in use by an active job (" +
                                             std::to_string(job) +
                                             ", Backup, Running), which works on the Datapod Linux File System of "
                                             "client linux01." +
                                             freeing(job));
    EXPECT_EQ(hubcellNumber("SELECT inactive FROM agents WHERE client_id = 1 AND type_id = 29"), 0);
    ASSERT_TRUE(ysdk::admin::setJobState(kHost, job, "Completed").ok());
    EXPECT_EQ(configureClient(29, 4, 1), 0);
}

// A job that runs through a media agent, or updates it, holds it: deleting
// the media agent is refused, naming the job, until the job ends; the jobs
// that ran through it keep its name and lose its id.
TEST_F(InUseOfACopyTest, AJobHoldsTheMediaAgentItRunsThroughOrUpdates) {
    changeHubcell("INSERT INTO media_agents(id, name, name_key) VALUES (9, 'ma09', 'ma09');");
    ysdk::jobs::NewJob through;
    through.target = {1, "linux01", 29, "Y_LINUX_FS", 1, "DefaultInstanceName", 1, "defaultBackupSet", 70, "placed"};
    through.mediaAgentName = "MA09";
    int64_t running = 0;
    const ysdk::admin::Status created = ysdk::admin::createJob(kHost, through, &running);
    ASSERT_TRUE(created.ok()) << created.message;
    EXPECT_EQ(hubcellText("SELECT media_agent_id || ':' || media_agent_name FROM jobs WHERE id = " +
                          std::to_string(running)),
              "9:MA09");
    _YYendralUpdateParameters update;
    update.clientId = 9;
    std::strcpy(update.clientName, "ma09");
    update.options[19] = '\0';
    _YYendralUpdateInfo updateInfo;
    ASSERT_EQ(YSDKYendralUpdate(&update, &updateInfo), 0);
    _YConfigureClientParameters deletion;
    deletion.clientId = 9;
    deletion.operation = 2;
    deletion.stepFlag = 1;
    for (const auto& [job, operation] : {std::pair{running, "Backup"}, std::pair{updateInfo.jobId, "Automatic Update"}}) {
        YSDKResult code = YSDKConfigureClient(&deletion);
        EXPECT_EQ(code, kCode<"EntityHasActiveJob">);
        EXPECT_EQ(YSDKGetErrorString(&code), "The media agent ma09 is in use by an active job (" + std::to_string(job) +
                                                 ", " + operation + ", Running), which uses it." + freeing(job));
        ASSERT_TRUE(ysdk::admin::setJobState(kHost, job, "Completed").ok());
    }
    EXPECT_EQ(YSDKConfigureClient(&deletion), 0);
    EXPECT_EQ(hubcellText("SELECT COALESCE(media_agent_id, '-') || ':' || media_agent_name FROM jobs WHERE id = " +
                          std::to_string(running)),
              "-:MA09");

    through.mediaAgentName = "ma09";
    int64_t none = 0;
    EXPECT_EQ(ysdk::admin::createJob(kHost, through, &none).code, kCode<"NoSuchMediaAgent">);
}

// A refusal names the job's state as the job listings show it: a backup
// stored running that has nowhere to write is listed waiting, with the
// reason; the refusal says so, gives the reason and how to let the job go.
TEST_F(InUseOfACopyTest, ARefusalNamesTheStateOfTheJobAsListedWithItsReason) {
    const int64_t job = jobdata::startBackup(29, 1, 1, 70);
    ASSERT_EQ(readJob(job).state, "Running");
    YSDKResult code = deletePlacedSubclient();
    EXPECT_EQ(code, kCode<"EntityHasActiveJob">);
    EXPECT_EQ(YSDKGetErrorString(&code),
              "The subclient linux01/DefaultInstanceName/defaultBackupSet/placed is in use by an active job (" +
                  std::to_string(job) +
                  ", Backup, Waiting), which works on the subclient linux01/DefaultInstanceName/defaultBackupSet/"
                  "placed. Waiting for a medium: the copy Primary of the storage policy SP_Place has no medium that "
                  "takes data, and it has no data path." +
                  freeing(job));
}

// A restore is refused, as a backup of it is, when the client it would
// write to is deconfigured, or its Datapod of the restore's type is, or it
// has none, or there is no such client; it starts no job.
TEST_F(InUseOfACopyTest, ARestoreToAClientThatCannotTakeItIsRefused) {
    const struct {
        const char* what;
        std::string change;
        int destination;
        YSDKResult answer;
    } cases[] = {
        {"a deconfigured client", "UPDATE clients SET inactive = 1 WHERE id = 3;", 3, 0x307},
        {"a deconfigured Datapod", "UPDATE agents SET inactive = 1 WHERE client_id = 3 AND type_id = 29;", 3, 0x308},
        {"a client without the Datapod", "", 2, kCode<"AgentNotInstalled">},
        {"no such client", "", 999, kCode<"NoSuchEntity">},
        {"mixed13, as it is", "", 3, 0},
    };
    changeHubcell(kSecondHoldsJob70);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        changeHubcell("UPDATE clients SET inactive = 0 WHERE id = 3; UPDATE agents SET inactive = 0 WHERE client_id = 3;" +
                      c.change);
        const int64_t jobs = hubcellNumber("SELECT count(*) FROM jobs");
        _YRestoreParameters restore = jobdata::restoreRequest("2:" + std::to_string(jobdata::kHeldJob));
        restore.destinationClientId = c.destination;
        YRestoreInfo info;
        EXPECT_EQ(YSDKRestore(&restore, &info), c.answer);
        EXPECT_EQ(hubcellNumber("SELECT count(*) FROM jobs"), jobs + (c.answer == 0 ? 1 : 0));
    }
}

// Every road has a way in the table, and every use names a road and a kind the tables walk.
TEST(InUseRoadsTest, EveryRoadHasAWayAndEveryUseARoadAndAKind) {
    std::set<Removal> walked;
    for (const Way& way : kWays) walked.insert(way.road);
    for (Removal road : ysdk::data::kRemovals) EXPECT_TRUE(walked.count(road)) << removed(road);
    for (const Use& use : kUses) {
        bool started = false;
        for (const ysdk::JobKind& kind : ysdk::jobKinds())
            started = started || (kind.operation == use.kind && jobdata::starterOf(kind.startedBy));
        EXPECT_TRUE(started) << use.kind;
    }
}

}  // namespace job_in_use_test
