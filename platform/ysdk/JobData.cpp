#include "ysdk/JobData.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "ysdk/Answer.h"
#include "ysdk/DataPaths.h"
#include "ysdk/JobHistory.h"
#include "ysdk/Medium.h"
#include "ysdk/Refusals.h"

namespace ysdk::data {

namespace {

using medium::State;

// The primary copy of the storage policy whose id the SQL expression gives:
// where its backups write and where its aux copies read.
std::string primaryCopyOf(const std::string& policyId) {
    return "(SELECT primary_copy.id FROM storage_policy_copies primary_copy WHERE primary_copy.policy_id = " +
           policyId + " AND primary_copy.is_primary <> 0 ORDER BY primary_copy.id LIMIT 1)";
}

// The SQL condition that the copy `target` is a target of the aux copy job
// whose aux_copy_jobs row is `a`: its one copy, else every secondary copy.
constexpr const char* kAuxCopyTarget =
    "(CASE WHEN a.copy_id IS NOT NULL THEN target.id = a.copy_id ELSE target.is_primary = 0 END)";
// The SQL condition that the copy `target` lacks the job whose id the SQL expression gives.
std::string targetLacks(const std::string& jobId) {
    return "NOT EXISTS (SELECT 1 FROM job_copies t WHERE t.job_id = " + jobId + " AND t.copy_id = target.id)";
}

// The SQL condition that the job_copies row of the alias has the job's data
// where it can be read: on a medium of the copy, or in a magnetic library.
std::string withData(const std::string& held) {
    return "(" + held + ".library_id IS NOT NULL OR EXISTS (SELECT 1 FROM media_jobs placed JOIN media pm "
           "ON pm.id = placed.media_id WHERE placed.job_id = " + held + ".job_id AND pm.copy_id = " + held +
           ".copy_id))";
}

// The data paths of the copy bound to ?1, as (library_id, scratch_pool_id)
// rows: its own, and for a primary copy its policy's.
constexpr const char* kDataPathsOfCopy =
    "SELECT library_id, scratch_pool_id FROM copy_data_paths WHERE copy_id = ?1 "
    "UNION ALL SELECT s.library_id, s.scratch_pool_id FROM storage_policy_settings s "
    "JOIN storage_policy_copies c ON c.policy_id = s.policy_id AND c.is_primary <> 0 WHERE c.id = ?1";

// A medium a copy may write to lies in its library, or on a media shelf,
// where a job that has no other place waits for it to come back; one
// exported or in a container is passed over.
const std::string& mediumToWrite() {
    static const std::string text = medium::liesIn("m", {medium::Place::InLibrary, medium::Place::OnShelf});
    return text;
}

// The places a copy (?1) may write to, in the order it takes them: its own
// media that take more data, the spares of its data paths' scratch pools,
// the magnetic libraries (?2) of its data paths; each with where it lies,
// its library and the library's drives.
const std::string& placesOfCopy() {
    static const std::string text =
        std::string("WITH paths(library_id, scratch_pool_id) AS (") + kDataPathsOfCopy +
        ") SELECT c.medium_id, c.barcode, c.place, c.spare, l.id AS library_id, l.name AS library, l.enabled, "
        "(SELECT count(*) FROM drives d JOIN master_drive_pools p ON p.id = d.master_pool_id "
        " WHERE p.library_id = l.id) AS drives, "
        "(SELECT count(*) FROM drives d JOIN master_drive_pools p ON p.id = d.master_pool_id "
        " WHERE p.library_id = l.id AND d.enabled <> 0) AS enabled_drives "
        "FROM (SELECT 0 AS rank, m.id AS medium_id, m.barcode, " +
        medium::placeSql("m") + " AS place, 0 AS spare, m.library_id FROM media m WHERE m.copy_id = ?1 AND " +
        medium::takesDataSql("m.status") + " AND " + mediumToWrite() + " UNION ALL SELECT 1, m.id, m.barcode, " +
        medium::placeSql("m") +
        ", 1, m.library_id FROM media m WHERE m.copy_id IS NULL AND m.status = " + medium::stateSql(State::Spare) +
        " AND " + mediumToWrite() +
        " AND EXISTS (SELECT 1 FROM paths d WHERE d.library_id = m.library_id "
        "      AND d.scratch_pool_id = m.scratch_pool_id) "
        "      UNION ALL SELECT DISTINCT 2, 0, '', " +
        std::to_string(static_cast<int>(medium::Place::InLibrary)) +
        ", 0, d.library_id FROM paths d JOIN libraries ml ON ml.id = d.library_id WHERE ml.type = ?2) c "
        "JOIN libraries l ON l.id = c.library_id ORDER BY c.rank, c.medium_id, l.id";
    return text;
}

// One place a copy may write to: a medium (a spare or its own), or a
// magnetic library (medium 0).
struct Candidate {
    int64_t mediumId = 0;
    std::string barcode;
    medium::Place place = medium::Place::InLibrary;
    bool spare = false;
    int64_t libraryId = 0;
    std::string library;
    bool libraryEnabled = false;
    int64_t drives = 0;
    int64_t enabledDrives = 0;
};

// What keeps a job's data from the place; none when it can be written there.
std::optional<Lack> lackOf(const Candidate& place) {
    if (place.place == medium::Place::OnShelf) return Lack::MediumOnShelf;
    if (!place.libraryEnabled) return Lack::LibraryDisabled;
    if (place.mediumId == 0) return std::nullopt;
    if (place.drives == 0) return Lack::NoDrive;
    if (place.enabledDrives == 0) return Lack::NoDriveEnabled;
    return std::nullopt;
}

// Where a copy writes now: the first place it can write to; when it has
// none, what the first place it has lacks (MediumOrSpare for none at all).
struct Place {
    std::optional<Candidate> chosen;
    Lack lack = Lack::MediumOrSpare;
    Candidate lacking;
};

// A copy a job writes to, by name.
struct Target {
    int64_t copyId = 0;
    std::string copy;
    std::string policy;
};
// The copy of a row of (copy id, copy name, policy name).
Target targetOf(const Row& row) { return {row.integer64(0), std::string(row.text(1)), std::string(row.text(2))}; }

}  // namespace

// What a reading found: each copy's places, each storage policy's primary
// copy (by the name its jobs give it), why each copy has no medium; and the
// statements, prepared once.
struct AwaitedReading::Kept {
    std::map<int64_t, std::vector<Candidate>> placesOfCopy;
    std::map<std::string, std::vector<Target>> primaryCopyOfPolicy;
    std::map<int64_t, std::string> noMediumOfCopy;
    std::unique_ptr<Statement> primaryCopy, auxTargets, places, pools, sourceCopy, jobsRead, placesHolding;
};

AwaitedReading::AwaitedReading(Store& store) : store(store), kept(std::make_unique<Kept>()) {}
AwaitedReading::~AwaitedReading() = default;

namespace {

// A reading's statement: prepared when first asked for, else reset for its next use.
Statement& prepared(AwaitedReading& reading, std::unique_ptr<Statement>& statement, const std::string& sql) {
    if (statement)
        statement->reset();
    else
        statement = std::make_unique<Statement>(reading.store.handle(), sql.c_str());
    return *statement;
}

// Passes over the spares that copies written before this one take.
bool findPlace(AwaitedReading& reading, int64_t copyId, Place* place, const std::vector<int64_t>& sparesTaken = {}) {
    *place = {};
    auto found = reading.kept->placesOfCopy.find(copyId);
    if (found == reading.kept->placesOfCopy.end()) {
        Statement& query = prepared(reading, reading.kept->places, placesOfCopy());
        query.bind(1, copyId).bind(2, int64_t{kMagneticLibraryType});
        std::vector<Candidate> places;
        if (!forEachRow(query, [&places](const Row& row) {
                places.push_back({row.integer64("medium_id"), std::string(row.text("barcode")),
                                  medium::placeNumbered(row.integer64("place")), row.integer("spare") != 0,
                                  row.integer64("library_id"), std::string(row.text("library")),
                                  row.integer("enabled") != 0, row.integer64("drives"),
                                  row.integer64("enabled_drives")});
            }))
            return false;
        found = reading.kept->placesOfCopy.emplace(copyId, std::move(places)).first;
    }
    std::vector<Candidate> candidates;
    for (const Candidate& candidate : found->second)
        if (!candidate.spare ||
            std::find(sparesTaken.begin(), sparesTaken.end(), candidate.mediumId) == sparesTaken.end())
            candidates.push_back(candidate);
    for (const Candidate& candidate : candidates) {
        if (!lackOf(candidate)) {
            place->chosen = candidate;
            return true;
        }
    }
    if (!candidates.empty()) {
        place->lack = *lackOf(candidates.front());
        place->lacking = candidates.front();
    }
    return true;
}

// The copies a job writes to, by id.
bool targetsOf(AwaitedReading& reading, const jobs::JobRecord& job, Writes writes, std::vector<Target>* targets) {
    switch (writes) {
    case Writes::Nothing: return true;
    case Writes::PrimaryCopy: {
        auto found = reading.kept->primaryCopyOfPolicy.find(job.storagePolicyName);
        if (found == reading.kept->primaryCopyOfPolicy.end()) {
            Statement& primary = prepared(reading, reading.kept->primaryCopy,
                                          "SELECT c.id, c.name, p.name FROM storage_policy_copies c "
                                          "JOIN storage_policies p ON p.id = c.policy_id WHERE c.id = " +
                                              primaryCopyOf(policyNamed("?1")));
            primary.bind(1, job.storagePolicyName);
            std::vector<Target> copies;
            if (!forEachRow(primary, [&copies](const Row& row) { copies.push_back(targetOf(row)); })) return false;
            found = reading.kept->primaryCopyOfPolicy.emplace(job.storagePolicyName, std::move(copies)).first;
        }
        targets->insert(targets->end(), found->second.begin(), found->second.end());
        return true;
    }
    case Writes::AuxCopyTargets: {
        // Only a target that lacks a job the aux copy reads takes data.
        Statement& aux = prepared(reading, reading.kept->auxTargets,
                                  std::string("SELECT target.id, target.name, p.name FROM aux_copy_jobs a "
                                              "JOIN storage_policy_copies target ON target.policy_id = a.policy_id "
                                              "JOIN storage_policies p ON p.id = a.policy_id WHERE a.job_id = ?1 AND ") +
                                      kAuxCopyTarget +
                                      " AND EXISTS (SELECT 1 FROM jobs_read r WHERE r.reader_job_id = a.job_id "
                                      "AND " + targetLacks("r.job_id") + ") ORDER BY target.id");
        aux.bind(1, job.id);
        return forEachRow(aux, [targets](const Row& row) { targets->push_back(targetOf(row)); });
    }
    }
    return true;
}
bool targetsOf(Store& store, const jobs::JobRecord& job, Writes writes, std::vector<Target>* targets) {
    AwaitedReading reading(store);
    return targetsOf(reading, job, writes, targets);
}

// How a database restore's options begin (databaseRestoreOptions).
constexpr std::string_view kDatabaseRestore = "database ";

Writes writesOfJob(const jobs::JobRecord& job) { return writesOf(job.operation).value_or(Writes::Nothing); }
Reads readsOfJob(const jobs::JobRecord& job) { return readsOf(job.operation).value_or(Reads::Nothing); }

std::string copyNamed(const Target& target) {
    return "the copy " + target.copy + " of the storage policy " + target.policy;
}

// Why a copy with no medium that takes data, no spare and no magnetic
// library cannot take a job: what its data paths hold.
bool noMediumReason(AwaitedReading& reading, const Target& target, std::string* reason) {
    if (auto found = reading.kept->noMediumOfCopy.find(target.copyId); found != reading.kept->noMediumOfCopy.end()) {
        *reason = found->second;
        return true;
    }
    Statement& pools = prepared(reading, reading.kept->pools,
                                std::string("SELECT DISTINCT p.id, p.name FROM (") + kDataPathsOfCopy +
                                    ") d LEFT JOIN scratch_pools p ON p.id = d.scratch_pool_id AND "
                                    "p.library_id = d.library_id ORDER BY p.id");
    pools.bind(1, target.copyId);
    bool hasDataPath = false;
    std::vector<std::string> names;
    size_t total = 0;
    const bool read = forEachRow(pools, [&](const Row& row) {
        hasDataPath = true;
        if (row.integer64(0) == 0) return;
        if (names.size() < kNamedFew) names.emplace_back(row.text(1));
        ++total;
    });
    if (!read) return false;
    const std::string where = !hasDataPath  ? "it has no data path"
                              : total == 0  ? "its data path names no scratch pool"
                              : total == 1  ? "its scratch pool " + names.front() + " has no spare medium"
                                            : "its scratch pools " + namedFew(names, total) + " have no spare medium";
    *reason = "Waiting for a medium: " + copyNamed(target) + " has no medium that takes data, and " + where + ".";
    reading.kept->noMediumOfCopy.emplace(target.copyId, *reason);
    return true;
}

bool lackReason(AwaitedReading& reading, const Target& target, const Place& place, std::string* reason) {
    const std::string library = place.lacking.library;
    switch (place.lack) {
    case Lack::MediumOrSpare: return noMediumReason(reading, target, reason);
    case Lack::MediumOnShelf:
        *reason = "Waiting for a medium: " + copyNamed(target) + " writes to the medium " + place.lacking.barcode +
                  ", which is on the media shelf " + library + ".";
        return true;
    case Lack::LibraryDisabled:
        *reason = "Waiting for a library: " + copyNamed(target) + " writes to the " +
                  (place.lacking.mediumId == 0 ? "magnetic library " : "library ") + library + ", which is disabled.";
        return true;
    case Lack::NoDrive:
        *reason = "Waiting for a drive: " + copyNamed(target) + " writes to the library " + library +
                  ", which has no drive.";
        return true;
    case Lack::NoDriveEnabled:
        *reason = "Waiting for a drive: " + copyNamed(target) + " writes to the library " + library +
                  ", which has no drive enabled.";
        return true;
    }
    return true;
}

bool awaitedPlace(AwaitedReading& reading, const jobs::JobRecord& job, Awaited* waiting) {
    std::vector<Target> targets;
    if (!targetsOf(reading, job, writesOfJob(job), &targets)) return false;
    // A spare joins the first copy that takes it: the copies after it need another.
    std::vector<int64_t> sparesTaken;
    for (const Target& target : targets) {
        Place place;
        if (!findPlace(reading, target.copyId, &place, sparesTaken)) return false;
        if (place.chosen) {
            if (place.chosen->spare) sparesTaken.push_back(place.chosen->mediumId);
            continue;
        }
        waiting->code = lackCode(place.lack);
        return lackReason(reading, target, place, &waiting->reason);
    }
    return true;
}

// Every place that holds a job's data (?1) on the copies a job reads from
// (the copy ?2, or every copy for 0): the media of the copies that hold it,
// and the magnetic libraries they hold it in; by copy and medium.
const std::string& placesHoldingJob() {
    static const std::string text =
        "SELECT h.copy_id, m.id AS medium, m.barcode, " + medium::placeSql("m") +
        " AS place, "
        "COALESCE(e.name, '') AS location, COALESCE(k.name, '') AS container, l.name AS library, l.enabled "
        "FROM job_copies h JOIN media_jobs mj ON mj.job_id = h.job_id "
        "JOIN media m ON m.id = mj.media_id AND m.copy_id = h.copy_id JOIN libraries l ON l.id = m.library_id "
        "LEFT JOIN locations e ON e.id = m.export_location_id LEFT JOIN containers k ON k.id = m.container_id "
        "WHERE h.job_id = ?1 AND (?2 = 0 OR h.copy_id = ?2) "
        "UNION ALL SELECT h.copy_id, 0, '', " +
        std::to_string(static_cast<int>(medium::Place::InLibrary)) +
        ", '', '', l.name, l.enabled FROM job_copies h "
        "JOIN libraries l ON l.id = h.library_id WHERE h.job_id = ?1 AND (?2 = 0 OR h.copy_id = ?2) ORDER BY 1, 2";
    return text;
}

Reach reachOf(const Row& place) {
    switch (medium::placeNumbered(place.integer64("place"))) {
    case medium::Place::InLibrary: break;
    case medium::Place::Exported: return Reach::Exported;
    case medium::Place::InContainer: return Reach::InContainer;
    case medium::Place::OnShelf: return Reach::OnShelf;
    }
    return place.integer("enabled") != 0 ? Reach::InLibrary : Reach::LibraryDisabled;
}

// Where a place out of reach lies, as a restore waiting for it tells.
std::string outOfReach(int64_t jobId, const Row& place, Reach reach) {
    const std::string data = "the data of job " + std::to_string(jobId);
    if (place.integer64("medium") == 0)
        return "Waiting for a library: " + data + " lies in the magnetic library " +
               std::string(place.text("library")) + ", which is disabled.";
    const std::string medium = data + " lies on the medium " + std::string(place.text("barcode"));
    const std::string location(place.text("location"));
    std::string where;
    switch (reach) {
    case Reach::InLibrary: break;
    case Reach::Exported:
        where = location.empty() ? ", which has been exported" : ", which is at the export location " + location;
        break;
    case Reach::InContainer: where = ", which is in the container " + std::string(place.text("container")); break;
    case Reach::OnShelf: where = ", which is on the media shelf " + std::string(place.text("library")); break;
    case Reach::LibraryDisabled:
        where = " in the library " + std::string(place.text("library")) + ", which is disabled";
        break;
    }
    return "Waiting for a medium: " + medium + where + ".";
}

// The copy an aux copy job reads from: its policy's primary copy.
bool sourceCopyOf(AwaitedReading& reading, int64_t auxCopyJobId, Target* source) {
    Statement& query = prepared(reading, reading.kept->sourceCopy,
                                "SELECT c.id, c.name, p.name FROM aux_copy_jobs a JOIN storage_policy_copies c ON "
                                "c.id = " + primaryCopyOf("a.policy_id") +
                                    " JOIN storage_policies p ON p.id = c.policy_id WHERE a.job_id = ?1");
    query.bind(1, auxCopyJobId);
    return forEachRow(query, [source](const Row& row) { *source = targetOf(row); });
}

// The jobs whose data a job reads, as it recorded them when it started.
bool jobsReadBy(AwaitedReading& reading, int64_t readerJobId, std::vector<int64_t>* jobIds) {
    Statement& read = prepared(reading, reading.kept->jobsRead,
                               "SELECT job_id FROM jobs_read WHERE reader_job_id = ?1 ORDER BY job_id");
    read.bind(1, readerJobId);
    return forEachRow(read, [jobIds](const Row& row) { jobIds->push_back(row.integer64(0)); });
}
bool jobsReadBy(Store& store, int64_t readerJobId, std::vector<int64_t>* jobIds) {
    AwaitedReading reading(store);
    return jobsReadBy(reading, readerJobId, jobIds);
}

// Why a job waits for data that no copy it reads from holds any more.
std::string noLongerHeld(const std::optional<Target>& source, int64_t jobId) {
    const std::string data = "the data of job " + std::to_string(jobId);
    if (!source) return "No copy holds " + data + " any more: the restore has nothing to read.";
    return "The copy " + source->copy + " of the storage policy " + source->policy + " no longer holds " + data +
           ": the aux copy has nothing to read.";
}

// What a job that reads waits for: each job it reads needs one place on a
// copy it reads from that it can be read from now; the reason names the
// first place of the first job without one.
bool awaitedSources(AwaitedReading& reading, const jobs::JobRecord& job, Reads reads, Awaited* waiting) {
    // Every copy, or only the source copy (none while it has none: -1).
    std::optional<Target> source;
    if (reads == Reads::SourceCopy) {
        source = Target{-1, "", ""};
        if (!sourceCopyOf(reading, job.id, &*source)) return false;
    }
    std::vector<int64_t> jobIds;
    if (!jobsReadBy(reading, job.id, &jobIds)) return false;
    for (int64_t read : jobIds) {
        Statement& places = prepared(reading, reading.kept->placesHolding, placesHoldingJob());
        places.bind(1, read).bind(2, source ? source->copyId : int64_t{0});
        bool held = false, readable = false;
        std::string firstOut;
        const bool placesRead = forEachRow(places, [&](const Row& place) {
            held = true;
            const Reach reach = reachOf(place);
            if (reach == Reach::InLibrary) readable = true;
            else if (firstOut.empty()) firstOut = outOfReach(read, place, reach);
        });
        if (!placesRead) return false;
        if (readable) continue;
        if (!held) {
            waiting->code = kCode<"NoProtectedFiles">;
            waiting->reason = noLongerHeld(source, read);
        } else {
            waiting->code = kCode<"DataOutOfLibrary">;
            waiting->reason = firstOut;
        }
        return true;
    }
    return true;
}

// Puts a job that a copy now holds where the copy writes: on a medium (a
// spare joins the copy), or in a magnetic library, which job_copies records.
bool placeJob(Store& store, int64_t jobId, int64_t copyId) {
    Place place;
    AwaitedReading reading(store);
    if (!findPlace(reading, copyId, &place)) return false;
    // The completion found a place for every copy first: none now would hold the job nowhere.
    if (!place.chosen) return false;
    const Candidate& chosen = *place.chosen;
    if (chosen.mediumId == 0) {
        Statement inLibrary(store.handle(), "UPDATE job_copies SET library_id = ?3 WHERE job_id = ?1 AND copy_id = ?2",
                            {jobId, copyId, chosen.libraryId});
        return inLibrary.run();
    }
    if (chosen.spare) {
        Statement join(store.handle(),
                       "UPDATE media SET copy_id = ?1, status = " + medium::stateSql(State::Active) + " WHERE id = ?2",
                       {copyId, chosen.mediumId});
        if (!join.run()) return false;
    }
    Statement onMedium(store.handle(), "INSERT OR IGNORE INTO media_jobs(media_id, job_id) VALUES (?1, ?2)",
                       {chosen.mediumId, jobId});
    return onMedium.run();
}

// Records a job on a copy, and where the copy writes when the copy did not hold it yet.
bool recordOnCopy(Store& store, int64_t jobId, int64_t copyId) {
    Statement insert(store.handle(), "INSERT OR IGNORE INTO job_copies(job_id, copy_id) VALUES (?1, ?2)",
                     {jobId, copyId});
    if (!insert.run()) return false;
    return sqlite3_changes(store.handle()) == 0 || placeJob(store, jobId, copyId);
}

bool runEach(Store& store, std::initializer_list<const char*> statements, std::initializer_list<Value> values) {
    for (const char* sql : statements) {
        Statement statement(store.handle(), sql, values);
        if (!statement.run()) return false;
    }
    return true;
}

}  // namespace

std::optional<Writes> writesOf(std::string_view operation) {
    const JobKind* kind = findJobKind(operation);
    return kind ? std::optional<Writes>(kind->writes) : std::nullopt;
}

std::optional<Reads> readsOf(std::string_view operation) {
    const JobKind* kind = findJobKind(operation);
    return kind ? std::optional<Reads>(kind->reads) : std::nullopt;
}

bool drStoragePolicy(Store& store, std::string* policy) {
    Statement setting(store.handle(), "SELECT value FROM settings WHERE key = 'dr_storage_policy'");
    policy->clear();
    switch (setting.step()) {
    case Statement::Step::Row: *policy = setting.text(0); return true;
    case Statement::Step::Done: return true;
    case Statement::Step::Error: break;
    }
    return false;
}

bool drBackupPolicy(Store& store, std::string* policy, std::string* why) {
    why->clear();
    std::string setting;
    if (!drStoragePolicy(store, &setting)) return false;
    policy->clear();
    const std::string howToSet = "set one with ysdkadmin drpolicy " + store.host() + " <storage policy>.";
    if (setting.empty()) {
        *why = "No DR storage policy is set, so a DR backup has no copy to write to: " + howToSet;
        return true;
    }
    Statement named(store.handle(), "SELECT name FROM storage_policies WHERE id = " + policyNamed("?1"), {setting});
    switch (named.step()) {
    case Statement::Step::Row: *policy = named.text(0); return true;
    case Statement::Step::Done:
        *why = "The DR storage policy " + setting + " does not exist, so a DR backup has no copy to write to: " +
               howToSet;
        return true;
    case Statement::Step::Error: break;
    }
    return false;
}

YSDKResult lackCode(Lack lack) {
    switch (lack) {
    case Lack::MediumOrSpare: return kCode<"NoMediumToWrite">;
    case Lack::MediumOnShelf: return kCode<"WriteMediumOnShelf">;
    case Lack::LibraryDisabled: return kCode<"WriteLibraryDisabled">;
    case Lack::NoDrive:
    case Lack::NoDriveEnabled: return kCode<"NoDriveToWrite">;
    }
    return kCode<"NoMediumToWrite">;
}

bool awaited(AwaitedReading& reading, const jobs::JobRecord& job, Awaited* waiting) {
    *waiting = {};
    const Reads reads = readsOfJob(job);
    if (reads != Reads::Nothing) {
        if (!awaitedSources(reading, job, reads, waiting)) return false;
        if (waiting->code != 0) return true;
    }
    return awaitedPlace(reading, job, waiting);
}

bool awaited(Store& store, const jobs::JobRecord& job, Awaited* waiting) {
    AwaitedReading reading(store);
    return awaited(reading, job, waiting);
}

bool asListed(AwaitedReading& reading, jobs::JobRecord* job) {
    if (!jobs::isState(job->state, jobs::State::Running) && !jobs::isState(job->state, jobs::State::Waiting))
        return true;
    Awaited waiting;
    if (!awaited(reading, *job, &waiting)) return false;
    if (waiting.code == 0) return true;
    job->state = jobs::stateText(jobs::State::Waiting);
    job->reasons.push_back(jobs::FailureReason{waiting.code, waiting.reason});
    return true;
}

bool asListed(Store& store, jobs::JobRecord* job) {
    AwaitedReading reading(store);
    return asListed(reading, job);
}

bool recordCompletedJob(Store& store, const jobs::JobRecord& job) {
    const Writes writes = writesOfJob(job);
    std::vector<Target> targets;
    if (!targetsOf(store, job, writes, &targets)) return false;
    // The jobs whose data it writes: its own, or for an aux copy the jobs it read.
    std::vector<int64_t> written = {job.id};
    if (writes == Writes::AuxCopyTargets) {
        written.clear();
        if (!jobsReadBy(store, job.id, &written)) return false;
    }
    for (int64_t jobId : written)
        for (const Target& target : targets)
            if (!recordOnCopy(store, jobId, target.copyId)) return false;
    return true;
}

std::string offeredEntry(const std::string& jobColumn) {
    return "(" + jobColumn + " IS NULL OR EXISTS (SELECT 1 FROM job_copies held WHERE held.job_id = " + jobColumn +
           " AND " + withData("held") + "))";
}

bool databaseBackupsRead(Store& store, const jobs::JobTarget& database, std::vector<int64_t>* jobIds) {
    Statement newest(store.handle(),
                     "SELECT id FROM (SELECT j.id, row_number() OVER (PARTITION BY j.instance_id, j.backup_set_id, "
                     "j.subclient_id ORDER BY j.start_time DESC, j.id DESC) AS newest FROM jobs j "
                     "WHERE j.category = ?1 AND j.client_id = ?2 AND j.app_type = ?3 "
                     "AND (?4 = 0 OR j.instance_id = ?4) AND (?5 = 0 OR j.backup_set_id = ?5) "
                     "AND (?6 = 0 OR j.subclient_id = ?6) AND " +
                         offeredEntry("j.id") + ") WHERE newest = 1 ORDER BY id",
                     {jobs::kBackupJobs, database.clientId, database.appType, database.instanceId,
                      database.backupSetId, database.subclientId});
    return forEachRow(newest, [jobIds](const Row& row) { jobIds->push_back(row.integer64(0)); });
}

std::string noDatabaseBackup(const jobs::JobTarget& database) {
    std::string shown;
    const std::pair<const char*, const std::string*> parts[] = {{"the subclient ", &database.subclientName},
                                                                {"the backup set ", &database.backupSetName},
                                                                {"the instance ", &database.instanceName}};
    for (const auto& [kind, name] : parts)
        if (!name->empty()) shown += (shown.empty() ? kind : std::string(" of ") + kind) + *name;
    shown += (shown.empty() ? "" : " of ") + (database.appName.empty() ? "the database" : database.appName);
    return "No copy holds a backup of " + shown + " on the client " + database.clientName +
           ": there is nothing to restore.";
}

std::string databaseRestoreOptions(const std::string& destinationClient) {
    return std::string(kDatabaseRestore) + "destinationClient=" + destinationClient;
}

bool isDatabaseRestore(const jobs::JobRecord& job) {
    return readsOfJob(job) == Reads::AnyCopy && job.options.starts_with(kDatabaseRestore);
}

bool auxCopySource(Store& store, int64_t policyId, int64_t* copyId) {
    Statement source(store.handle(), "SELECT " + primaryCopyOf("?1"), {policyId});
    *copyId = 0;
    return forEachRow(source, [copyId](const Row& row) { *copyId = row.integer64(0); });
}

bool auxCopyReads(Store& store, int64_t auxCopyJobId, std::vector<int64_t>* jobIds) {
    Statement lacking(store.handle(),
                      "SELECT held.job_id FROM aux_copy_jobs a JOIN job_copies held ON held.copy_id = " +
                          primaryCopyOf("a.policy_id") + " WHERE a.job_id = ?1 AND " + withData("held") +
                          " AND EXISTS (SELECT 1 FROM storage_policy_copies target WHERE target.policy_id = "
                          "a.policy_id AND " + kAuxCopyTarget + " AND " + targetLacks("held.job_id") +
                          ") ORDER BY held.job_id",
                      {auxCopyJobId});
    return forEachRow(lacking, [jobIds](const Row& row) { jobIds->push_back(row.integer64(0)); });
}

bool recordJobsRead(Store& store, int64_t readerJobId, const std::vector<int64_t>& jobIds) {
    for (int64_t jobId : jobIds) {
        Statement insert(store.handle(), "INSERT OR IGNORE INTO jobs_read(reader_job_id, job_id) VALUES (?1, ?2)",
                         {readerJobId, jobId});
        if (!insert.run()) return false;
    }
    return true;
}

bool holdsJob(Store& store, int64_t jobId, int64_t copyId, bool* holds) {
    Statement held(store.handle(), "SELECT 1 FROM job_copies WHERE job_id = ?1 AND copy_id = ?2", {jobId, copyId});
    const Statement::Step step = held.step();
    *holds = step == Statement::Step::Row;
    return step != Statement::Step::Error;
}

bool releaseMedium(Store& store, int64_t mediumId, int64_t scratchPoolId) {
    Statement copy(store.handle(), "SELECT COALESCE(copy_id, 0) FROM media WHERE id = ?1", {mediumId});
    if (copy.step() != Statement::Step::Row) return false;
    const std::string pool =
        "COALESCE(NULLIF(?2, 0), scratch_pool_id, (SELECT p.id FROM paths d JOIN scratch_pools p "
        "ON p.id = d.scratch_pool_id AND p.library_id = media.library_id LIMIT 1), (SELECT p.id FROM scratch_pools p "
        "WHERE p.library_id = media.library_id ORDER BY p.id LIMIT 1))";
    const std::string bad = medium::stateSql(State::Bad);
    Statement release(store.handle(),
                      std::string("WITH paths(library_id, scratch_pool_id) AS (") + kDataPathsOfCopy +
                          ") UPDATE media SET copy_id = NULL, total_data_gb = '0.00', last_backup_time = '', "
                          "status = CASE WHEN status = " + bad + " THEN status WHEN " + pool + " IS NULL THEN " +
                          medium::stateSql(State::New) + " ELSE " + medium::stateSql(State::Spare) +
                          " END, scratch_pool_id = CASE WHEN status = " + bad + " THEN NULL ELSE " + pool +
                          " END WHERE id = ?3",
                      {copy.integer(0), scratchPoolId, mediumId});
    return release.run();
}

bool takeOffCopy(Store& store, int64_t jobId, int64_t copyId) {
    Statement media(store.handle(),
                    "SELECT p.media_id FROM media_jobs p JOIN media m ON m.id = p.media_id "
                    "WHERE p.job_id = ?1 AND m.copy_id = ?2 ORDER BY p.media_id",
                    {jobId, copyId});
    std::vector<int> mediaIds;
    if (!readIds(media, &mediaIds) ||
        !runEach(store,
                 {"DELETE FROM media_jobs WHERE job_id = ?1 AND media_id IN (SELECT id FROM media WHERE copy_id = ?2)",
                  "DELETE FROM job_copies WHERE job_id = ?1 AND copy_id = ?2"},
                 {jobId, copyId}) ||
        !history::releaseRetention(store, jobId, copyId))
        return false;
    // A medium the job leaves without any job's data is released.
    for (int64_t medium : mediaIds) {
        Statement rest(store.handle(), "SELECT 1 FROM media_jobs WHERE media_id = ?1", {medium});
        switch (rest.step()) {
        case Statement::Step::Row: break;
        case Statement::Step::Done:
            if (!releaseMedium(store, medium, 0)) return false;
            break;
        case Statement::Step::Error: return false;
        }
    }
    return forgetIndexOfUnheldJob(store, jobId);
}

bool forgetIndexOfUnheldJob(Store& store, int64_t jobId) {
    return runEach(store,
                   {"DELETE FROM protected_files WHERE job_id = ?1 "
                    "AND NOT EXISTS (SELECT 1 FROM job_copies WHERE job_id = ?1)"},
                   {jobId});
}

bool takeOffCopies(Store& store, Statement& pairs) {
    std::vector<std::pair<int64_t, int64_t>> found;
    if (!forEachRow(pairs, [&found](const Row& row) { found.emplace_back(row.integer64(0), row.integer64(1)); }))
        return false;
    for (const auto& [jobId, copyId] : found)
        if (!takeOffCopy(store, jobId, copyId)) return false;
    return true;
}

namespace {

// The entities a removal takes with it, from the widest: a client, a
// Datapod's instances, an instance, a backup set, a subclient.
enum class Scope { Client, Agent, Instance, BackupSet, Subclient };

// The jobs that go with the entities of a scope when they are deleted (the
// schema's cascades), as a query of job ids: ?1 the entity's id (a Datapod's
// client's), ?2 a Datapod's type.
std::string jobsGoingWith(Scope scope) {
    std::string instances, backupSets, subclients;
    switch (scope) {
    case Scope::Client: instances = "SELECT id FROM instances WHERE client_id = ?1"; break;
    case Scope::Agent: instances = "SELECT id FROM instances WHERE client_id = ?1 AND type_id = ?2"; break;
    case Scope::Instance: instances = "SELECT ?1"; break;
    case Scope::BackupSet: backupSets = "SELECT ?1"; break;
    case Scope::Subclient: subclients = "SELECT ?1"; break;
    }
    if (!instances.empty()) backupSets = "SELECT id FROM backup_sets WHERE instance_id IN (" + instances + ")";
    if (!backupSets.empty()) subclients = "SELECT id FROM subclients WHERE backup_set_id IN (" + backupSets + ")";
    std::string going = "subclient_id IN (" + subclients + ")";
    if (!backupSets.empty()) going += " OR backup_set_id IN (" + backupSets + ")";
    if (!instances.empty()) going += " OR instance_id IN (" + instances + ")";
    if (scope == Scope::Client) going += " OR client_id = ?1";
    return "SELECT id FROM jobs WHERE " + going;
}

// An entity by its path from its client, as refusals name it ("subclient
// linux01/DefaultInstanceName/defaultBackupSet/home"), for the id the SQL
// expression gives.
std::string pathOf(Scope scope, const std::string& id) {
    const std::string client = " JOIN clients c ON c.id = i.client_id";
    const std::string instance = " JOIN instances i ON i.id = b.instance_id" + client;
    switch (scope) {
    case Scope::Client: return "(SELECT 'client ' || c.name FROM clients c WHERE c.id = " + id + ")";
    case Scope::Agent:
    case Scope::Instance:
        return "(SELECT 'instance ' || c.name || '/' || i.name FROM instances i" + client + " WHERE i.id = " + id + ")";
    case Scope::BackupSet:
        return "(SELECT 'backup set ' || c.name || '/' || i.name || '/' || b.name FROM backup_sets b" + instance +
               " WHERE b.id = " + id + ")";
    case Scope::Subclient:
        return "(SELECT 'subclient ' || c.name || '/' || i.name || '/' || b.name || '/' || s.name FROM subclients s "
               "JOIN backup_sets b ON b.id = s.backup_set_id" +
               instance + " WHERE s.id = " + id + ")";
    }
    return "NULL";
}

}  // namespace

bool takeJobsOffCopies(Store& store, JobOwner owner, int64_t ownerId) {
    Scope scope = Scope::Client;
    switch (owner) {
    case JobOwner::Client: break;
    case JobOwner::Instance: scope = Scope::Instance; break;
    case JobOwner::BackupSet: scope = Scope::BackupSet; break;
    case JobOwner::Subclient: scope = Scope::Subclient; break;
    }
    Statement held(store.handle(),
                   "SELECT job_id, copy_id FROM job_copies WHERE job_id IN (" + jobsGoingWith(scope) +
                       ") ORDER BY job_id, copy_id",
                   {ownerId});
    return takeOffCopies(store, held);
}

bool moveJobsWith(Store& store, int64_t instanceId, int clientId) {
    const std::string moving = jobsGoingWith(Scope::Instance);
    const std::string backupSets = "SELECT id FROM backup_sets WHERE instance_id = ?1";
    const std::string entries = "UPDATE protected_files SET client_id = ?2 WHERE job_id IN (" + moving +
                                ") OR backup_set_id IN (" + backupSets +
                                ") OR subclient_id IN (SELECT id FROM subclients WHERE backup_set_id IN (" +
                                backupSets + "))";
    const std::string jobs = "UPDATE jobs SET client_id = ?2, client_name = (SELECT name FROM clients WHERE id = ?2) "
                             "WHERE id IN (" + moving + ")";
    return runEach(store, {entries.c_str(), jobs.c_str()}, {instanceId, int64_t{clientId}});
}

bool releaseCopy(Store& store, int64_t copyId) {
    Statement held(store.handle(), "SELECT job_id, copy_id FROM job_copies WHERE copy_id = ?1 ORDER BY job_id",
                   {copyId});
    if (!takeOffCopies(store, held)) return false;
    Statement media(store.handle(), "SELECT id FROM media WHERE copy_id = ?1 ORDER BY id", {copyId});
    std::vector<int> ids;
    if (!readIds(media, &ids)) return false;
    for (int64_t medium : ids)
        if (!runEach(store, {"DELETE FROM media_jobs WHERE media_id = ?1"}, {medium}) ||
            !releaseMedium(store, medium, 0))
            return false;
    return true;
}

bool eraseMedium(Store& store, int64_t mediumId, int64_t scratchPoolId) {
    Statement held(store.handle(),
                   "SELECT mj.job_id, COALESCE(m.copy_id, 0) FROM media_jobs mj JOIN media m ON m.id = mj.media_id "
                   "WHERE mj.media_id = ?1 ORDER BY mj.job_id",
                   {mediumId});
    std::vector<std::pair<int64_t, int64_t>> jobsOnCopy;
    if (!forEachRow(held, [&](const Row& row) { jobsOnCopy.emplace_back(row.integer64(0), row.integer64(1)); }) ||
        !runEach(store, {"DELETE FROM media_jobs WHERE media_id = ?1"}, {mediumId}))
        return false;
    for (const auto& [jobId, copyId] : jobsOnCopy) {
        // The copy still holds the job where another of its media does.
        Statement elsewhere(store.handle(),
                            "SELECT 1 FROM media_jobs o JOIN media om ON om.id = o.media_id "
                            "WHERE o.job_id = ?1 AND om.copy_id = ?2",
                            {jobId, copyId});
        switch (elsewhere.step()) {
        case Statement::Step::Row: break;
        case Statement::Step::Done:
            if (!takeOffCopy(store, jobId, copyId)) return false;
            break;
        case Statement::Step::Error: return false;
        }
    }
    return releaseMedium(store, mediumId, scratchPoolId);
}

bool releaseEmptiedMedia(Store& store) {
    // A job its copy holds on no medium and in no library may lie on any of
    // the copy's media, unrecorded: they keep their copy.
    Statement emptied(store.handle(),
                      "SELECT m.id FROM media m WHERE (m.copy_id IS NOT NULL OR m.status = " +
                          medium::stateSql(State::Active) +
                          ") AND NOT EXISTS (SELECT 1 FROM media_jobs p WHERE p.media_id = m.id) "
                          "AND NOT EXISTS (SELECT 1 FROM job_copies held WHERE held.copy_id = m.copy_id AND NOT " +
                          withData("held") + ") ORDER BY m.id",
                      {});
    std::vector<int> ids;
    if (!readIds(emptied, &ids)) return false;
    for (int64_t medium : ids)
        if (!releaseMedium(store, medium, 0)) return false;
    return true;
}

namespace {

// What a road removes, as queries over its ids (?1, and ?2 for a Datapod's
// type); an empty query selects nothing.
struct RoadQueries {
    std::string named{};       // what it removes, as its refusal names it
    std::string workedOn{};    // the jobs that work on what it removes
    std::string copies{};      // the copies it deletes
    std::string taken{};       // the jobs whose data it takes
    std::string restoredTo{};  // the restores that write to the client (or its Datapod) it removes
    std::string used{};        // the jobs that run through or update the media agent it removes
    std::string stranded{};    // (job_id, copy_id): a copy a job writes to, left without a data path to write through
};

// The copies active jobs write to that have a data path to write through
// now and would have none without the libraries for which the SQL condition
// (over path_library) holds, as rows (job_id, copy_id).
std::string strandedWithout(const std::string& libraries) {
    return "SELECT w.job_id, w.copy_id FROM (" + activeWriterCopiesSql() + ") w WHERE " +
           writablePathSql("w.copy_id") + " AND NOT " + writablePathSql("w.copy_id", libraries);
}

// The restores whose destination client is ?1 (and, for a Datapod's
// removal, whose agent type is ?2).
std::string restoresTo(Scope scope) {
    return "SELECT id FROM jobs WHERE destination_client_id = ?1 AND operation = '" +
           std::string(kJobOperation<"Restore">) + "' COLLATE NOCASE" +
           (scope == Scope::Agent ? " AND app_type = ?2" : "");
}

RoadQueries queriesOf(Removal road) {
    const auto owner = [](Scope scope, const std::string& named) {
        return RoadQueries{.named = named, .workedOn = jobsGoingWith(scope), .taken = jobsGoingWith(scope)};
    };
    switch (road) {
    case Removal::PruneByJob: return {.named = "SELECT 'data of job ' || ?1", .taken = "SELECT ?1"};
    case Removal::PruneByStore:
        return {.named = "SELECT 'deduplication store ' || ?1",
                .taken = "SELECT job_id FROM job_copies WHERE copy_id IN "
                         "(SELECT copy_id FROM dedup_stores WHERE id = ?1)"};
    case Removal::PolicyDeletion:
        return {.named = "SELECT 'storage policy ' || name FROM storage_policies WHERE id = ?1",
                .workedOn = "SELECT job_id FROM aux_copy_jobs WHERE policy_id = ?1",
                .copies = "SELECT id FROM storage_policy_copies WHERE policy_id = ?1",
                .taken = "SELECT h.job_id FROM job_copies h JOIN storage_policy_copies c ON c.id = h.copy_id "
                         "WHERE c.policy_id = ?1"};
    case Removal::CopyDeletion:
        return {.named = "SELECT 'copy ' || c.name || ' of storage policy ' || p.name FROM storage_policy_copies c "
                         "JOIN storage_policies p ON p.id = c.policy_id WHERE c.id = ?1",
                // An aux copy holds the one copy it names, even with nothing left to write there.
                .workedOn = "SELECT job_id FROM aux_copy_jobs WHERE copy_id = ?1",
                .copies = "SELECT ?1",
                .taken = "SELECT job_id FROM job_copies WHERE copy_id = ?1"};
    case Removal::ClientDeletion: {
        RoadQueries client = owner(Scope::Client, "SELECT " + pathOf(Scope::Client, "?1"));
        client.restoredTo = restoresTo(Scope::Client);
        return client;
    }
    case Removal::AgentDeletion: {
        RoadQueries agent = owner(Scope::Agent, "SELECT 'Datapod ' || a.name || ' of client ' || c.name FROM agents a "
                                                "JOIN clients c ON c.id = a.client_id WHERE a.client_id = ?1 AND "
                                                "a.type_id = ?2 ORDER BY a.id LIMIT 1");
        // A job of the client's agent type that names no instance works on the Datapod too.
        agent.workedOn += " UNION SELECT id FROM jobs WHERE client_id = ?1 AND app_type = ?2";
        agent.restoredTo = restoresTo(Scope::Agent);
        return agent;
    }
    case Removal::BackupSetDeletion: return owner(Scope::BackupSet, "SELECT " + pathOf(Scope::BackupSet, "?1"));
    case Removal::SubclientDeletion: return owner(Scope::Subclient, "SELECT " + pathOf(Scope::Subclient, "?1"));
    case Removal::MediumErase:
        return {.named = "SELECT 'medium ' || barcode FROM media WHERE id = ?1",
                .taken = "SELECT job_id FROM media_jobs WHERE media_id = ?1"};
    // A move takes no data, but its jobs go with the instance to another
    // client: a job that reads them would read another client's data.
    case Removal::InstanceMove: return owner(Scope::Instance, "SELECT " + pathOf(Scope::Instance, "?1"));
    case Removal::LibraryDisabling:
        return {.named = "SELECT 'library ' || name FROM libraries WHERE id = ?1",
                .stranded = strandedWithout("path_library.id = ?1")};
    case Removal::MediaAgentDeletion:
        return {.named = "SELECT 'media agent ' || name FROM media_agents WHERE id = ?1",
                .used = "SELECT id FROM jobs WHERE media_agent_id = ?1 UNION SELECT job_id FROM update_jobs "
                        "WHERE target_kind = 'mediaagent' AND target_id = ?1",
                .stranded = strandedWithout("path_library.media_agent_id = ?1")};
    }
    return {};
}

// Hands each row of a road's query to each(row); false on a store failure.
template <typename Each>
bool forEachOfRemoval(Store& store, const std::string& sql, const Removed& removed, Each each) {
    if (sql.empty()) return true;
    if (removed.road == Removal::AgentDeletion) {
        Statement query(store.handle(), sql, {removed.id, int64_t{removed.appType}});
        return forEachRow(query, each);
    }
    Statement query(store.handle(), sql, {removed.id});
    return forEachRow(query, each);
}

bool idsOfRemoval(Store& store, const std::string& sql, const Removed& removed, std::set<int64_t>* ids) {
    return forEachOfRemoval(store, sql, removed, [ids](const Row& row) { ids->insert(row.integer64(0)); });
}

// What a removal takes that a job may use.
struct Taken {
    std::set<int64_t> workedOn, copies, jobs, restoredTo, used;
    std::map<int64_t, int64_t> stranded;  // job id: the copy it writes to
};

// What a job works on, as a refusal names it: its deepest entity, or an aux
// copy's storage policy.
bool workedOnBy(Store& store, int64_t jobId, std::string* named) {
    Statement query(store.handle(),
                    "SELECT CASE WHEN j.subclient_id IS NOT NULL THEN " + pathOf(Scope::Subclient, "j.subclient_id") +
                        " WHEN j.backup_set_id IS NOT NULL THEN " + pathOf(Scope::BackupSet, "j.backup_set_id") +
                        " WHEN j.instance_id IS NOT NULL THEN " + pathOf(Scope::Instance, "j.instance_id") +
                        " WHEN EXISTS (SELECT 1 FROM agents a WHERE a.client_id = j.client_id AND a.type_id = "
                        "j.app_type) THEN (SELECT 'Datapod ' || a.name || ' of client ' || c.name FROM agents a "
                        "JOIN clients c ON c.id = a.client_id WHERE a.client_id = j.client_id AND a.type_id = "
                        "j.app_type ORDER BY a.id LIMIT 1)"
                        " WHEN j.client_id IS NOT NULL THEN " + pathOf(Scope::Client, "j.client_id") +
                        " ELSE (SELECT 'storage policy ' || p.name FROM aux_copy_jobs a JOIN storage_policies p "
                        "ON p.id = a.policy_id WHERE a.job_id = j.id) END FROM jobs j WHERE j.id = ?1",
                    {jobId});
    if (firstRow(query, kCode<"StoreFailure">) != 0) return false;
    *named = query.text(0);
    return true;
}

// What an active job uses of what a removal takes, as its refusal says it;
// empty when it uses nothing of it.
bool useOf(Store& store, const jobs::JobRecord& job, const Taken& taken, std::string* use) {
    use->clear();
    std::vector<Target> targets;
    if (!targetsOf(store, job, writesOfJob(job), &targets)) return false;
    for (const Target& target : targets)
        if (taken.copies.count(target.copyId)) {
            *use = "writes to " + copyNamed(target);
            return true;
        }
    if (const auto stranded = taken.stranded.find(job.id); stranded != taken.stranded.end()) {
        Statement copy(store.handle(),
                       "SELECT c.id, c.name, p.name FROM storage_policy_copies c JOIN storage_policies p "
                       "ON p.id = c.policy_id WHERE c.id = ?1",
                       {stranded->second});
        if (firstRow(copy, kCode<"StoreFailure">) != 0) return false;
        *use = "writes to " + copyNamed(targetOf(Row(copy))) + " through it alone";
        return true;
    }
    if (taken.used.count(job.id)) {
        *use = "uses it";
        return true;
    }
    if (taken.workedOn.count(job.id)) {
        std::string named;
        if (!workedOnBy(store, job.id, &named)) return false;
        *use = "works on the " + named;
        return true;
    }
    if (taken.restoredTo.count(job.id)) {
        Statement client(store.handle(), "SELECT c.name FROM jobs j JOIN clients c ON c.id = j.destination_client_id "
                                         "WHERE j.id = ?1",
                         {job.id});
        if (firstRow(client, kCode<"StoreFailure">) != 0) return false;
        *use = "restores to the client " + client.text(0);
        return true;
    }
    std::vector<int64_t> read;
    if (!jobsReadBy(store, job.id, &read)) return false;
    for (int64_t jobId : read)
        if (taken.jobs.count(jobId)) {
            *use = "reads the data of job " + std::to_string(jobId);
            break;
        }
    return true;
}

}  // namespace

YSDKResult refuseWhileInUse(Store& store, const Removed& removed) {
    Statement active(store.handle(), "SELECT id FROM jobs WHERE " + jobs::isActiveJob("state") + " ORDER BY id", {});
    std::vector<int64_t> activeJobs;
    if (!forEachRow(active, [&activeJobs](const Row& row) { activeJobs.push_back(row.integer64(0)); }))
        return kCode<"StoreFailure">;
    if (activeJobs.empty()) return 0;
    const RoadQueries queries = queriesOf(removed.road);
    Taken taken;
    if (!idsOfRemoval(store, queries.workedOn, removed, &taken.workedOn) ||
        !idsOfRemoval(store, queries.copies, removed, &taken.copies) ||
        !idsOfRemoval(store, queries.taken, removed, &taken.jobs) ||
        !idsOfRemoval(store, queries.restoredTo, removed, &taken.restoredTo) ||
        !idsOfRemoval(store, queries.used, removed, &taken.used) ||
        !forEachOfRemoval(store, queries.stranded, removed, [&taken](const Row& row) {
            taken.stranded.emplace(row.integer64(0), row.integer64(1));
        }))
        return kCode<"StoreFailure">;
    for (int64_t id : activeJobs) {
        jobs::JobRecord job;
        if (YSDKResult failed = jobs::readJob(store, id, &job)) return failed;
        std::string use;
        if (!useOf(store, job, taken, &use)) return kCode<"StoreFailure">;
        if (use.empty()) continue;
        std::string named;
        if (!forEachOfRemoval(store, queries.named, removed, [&named](const Row& row) { named = row.text(0); }) ||
            !asListed(store, &job))
            return kCode<"StoreFailure">;
        const std::string reason = job.reasons.empty() ? "" : " " + job.reasons.back().text;
        const std::string ending = reason.empty() || reason.back() == '.' ? "" : ".";
        return refuseWithText(kCode<"EntityHasActiveJob">,
                              "The " + named + " is in use by an active job (" + std::to_string(job.id) + ", " +
                                  job.operation + ", " + job.state + "), which " + use + "." + reason + ending +
                                  " Let the job finish, or kill it (yoperation jobcontrol -o kill -j " +
                                  std::to_string(job.id) + ").");
    }
    return 0;
}

std::string activeWriterCopiesSql() {
    const std::string active = jobs::isActiveJob("j.state");
    return "SELECT job_id, copy_id FROM (SELECT j.id AS job_id, " +
           primaryCopyOf(policyNamed("j.storage_policy_name")) + " AS copy_id FROM jobs j WHERE " + active +
           " AND lower(j.operation) IN " +
           operationsSql([](const JobKind& kind) { return kind.writes == Writes::PrimaryCopy; }) +
           ") WHERE copy_id IS NOT NULL UNION ALL SELECT a.job_id, target.id FROM aux_copy_jobs a JOIN jobs j "
           "ON j.id = a.job_id JOIN storage_policy_copies target ON target.policy_id = a.policy_id WHERE " +
           active + " AND " + kAuxCopyTarget;
}

std::string writablePathSql(const std::string& copyId, const std::string& passedOver) {
    return "EXISTS (SELECT 1 FROM (SELECT library_id FROM copy_data_paths WHERE copy_id = " + copyId +
           " UNION ALL SELECT s.library_id FROM storage_policy_settings s JOIN storage_policy_copies path_copy "
           "ON path_copy.policy_id = s.policy_id AND path_copy.is_primary <> 0 WHERE path_copy.id = " + copyId +
           ") path JOIN libraries path_library ON path_library.id = path.library_id WHERE path_library.enabled <> 0 "
           "AND path_library.media_agent_id IS NOT NULL" +
           (passedOver.empty() ? "" : " AND NOT (" + passedOver + ")") + ")";
}

YSDKResult setDrStoragePolicy(Store& store, const std::string& policy) {
    if (policy.empty()) {
        Statement clear(store.handle(), "DELETE FROM settings WHERE key = 'dr_storage_policy'");
        return clear.run() ? 0 : kCode<"StoreFailure">;
    }
    // A privileged change: several twins none of which is spelled so are refused as ambiguous.
    int64_t id = 0;
    const YSDKResult found =
        findNamed(store, "storage_policies", {}, 0, policy, kCode<"NoSuchStoragePolicy">, &id, AmongTwins::Refuse);
    if (found == kCode<"NoSuchStoragePolicy">)
        return refuseWithText(found, "The Hubcell holds no storage policy named " + policy + ".");
    if (found != 0) return found;
    Statement named(store.handle(), "SELECT name FROM storage_policies WHERE id = ?1", {id});
    if (YSDKResult failed = firstRow(named, kCode<"StoreFailure">)) return failed;
    Statement set(store.handle(), "INSERT OR REPLACE INTO settings(key, value) VALUES ('dr_storage_policy', ?1)",
                  {named.text(0)});
    return set.run() ? 0 : kCode<"StoreFailure">;
}

}  // namespace ysdk::data
