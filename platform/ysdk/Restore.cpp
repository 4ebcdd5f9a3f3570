// The restore calls: checking a restore request, starting the restore job it
// asks for, searching the index of protected files and the system databases
// of a full restore.
//
// Which index entries a request selects: those of its source client (and of
// its backup set, when it names one by id), backed up within its time range
// (from and to time, each when given), that one of its source paths selects
// and none of its filter paths matches. A source path selects:
//   "\"            every entry (a one-touch or full restore)
//   "2:<job id>"   every entry that job recorded
//   with * or ?    every entry the pattern selects (ysdk/Paths.h, recursing):
//                  it matches the entry or a folder above it, or a match may
//                  lie below the entry, which is then selected as it stands
//   any other      the path itself and every path below it
// An entry is a content path of a backed up subclient, so it also protects
// what lies below it: a plain source path below an entry selects that path,
// with the entry's size, version, time and job. A filter path excludes the
// entry it names and what lies below it, or, with * or ?, each entry whose
// whole path it matches. Paths compare in the family of the entry's agent
// (index::entryAgentType; the request's agent type for an entry without a
// backup set). A source path that holds a "." or ".." segment in the family
// of the request's agent, or of an entry, is refused (DotSegmentPath),
// naming it.
//
// A restore reads, for each path selected, only its newest version within
// the time range, and records the jobs of those versions as the jobs it
// reads; it is refused when one of its source paths selects nothing, naming
// the first. It writes to its destination client (its source client when it
// names none), which must be configured with its Datapod of the restore's
// type (a refusal says that a restore to another client works), and which it
// keeps by id (restore::takeDestination). A search writes one line per selected entry, every version,
// ordered by path and version:
//   <path> TAB <size> TAB <version> TAB <backup time, UTC, YYYY-MM-DDTHH:MM:SSZ> TAB <job id>

#include <algorithm>
#include <cinttypes>
#include <map>
#include <optional>
#include <cstdio>
#include <ctime>
#include <sstream>
#include <tuple>

#include "kslib/DateTime.h"
#include "sdk/YSDK.h"
#include "ysdk/Answer.h"
#include "ysdk/JobData.h"
#include "ysdk/Jobs.h"
#include "ysdk/Paths.h"
#include "ysdk/ProtectedFiles.h"
#include "ysdk/Refusals.h"
#include "ysdk/RequestText.h"
#include "ysdk/RestoreRules.h"

using namespace ysdk;

namespace {

constexpr const char* kEverything = "\\";
constexpr const char* kJobPathPrefix = "2:";
constexpr int64_t kBackupJobs = jobs::kBackupJobs;

std::string hex(uint64_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%" PRIx64, value);
    return text;
}

// The fields of a restore request that tell what a command sent. Passwords
// never reach the journal: only whether one was given.
Fields restoreFields(const _YRestoreParameters& request) {
    Fields fields = pairFields({{"sourceClient", request.sourceClientId, FieldText(request.sourceClientName)},
                                {"destinationClient", request.destinationClientId,
                                 FieldText(request.destinationClientName)},
                                {"appType", request.appType, FieldText(request.appName)},
                                {"instance", request.instanceId, FieldText(request.instanceName)},
                                {"backupSet", request.backupSetId, FieldText(request.backupSetName)}});
    const Fields texts = {
        {"destinationPath", FieldText(request.destinationPath)},
        {"userName", FieldText(request.userName)},
        {"userPasswordGiven", yesNo(request.userPassword[0] != '\0')},
        {"sourcePaths", joined(request.sourcePaths)},
        {"filterPaths", joined(request.filterPaths)},
        {"restoreMask", hex(static_cast<uint64_t>(request.restoreMask))},
        {"sqlServerMask", hex(static_cast<uint64_t>(request.sqlServerMask))},
        {"nasMask", hex(static_cast<uint32_t>(request.nasMask))},
        {"advancedOptions", setPositions(request.advancedOptions)},
        {"browseFrom", request.browseFrom.dateTime},
        {"browseTo", request.browseTo.dateTime},
        {"fromTime", request.fromTime.dateTime},
        {"toTime", request.toTime.dateTime},
        {"suffix", FieldText(request.suffix)},
        {"onDemandInputFile", FieldText(request.onDemandInputFile)},
        {"mapFile", FieldText(request.mapFile)},
        {"preCommand", FieldText(request.preCommand)},
        {"postCommand", FieldText(request.postCommand)},
        {"prePostUser", FieldText(request.prePostUser)},
        {"prePostPasswordGiven", yesNo(request.prePostPassword[0] != '\0')},
        {"jobDescription", joined(request.jobDescription)},
        {"databaseFiles", joined(request.databaseFiles)},
    };
    fields.insert(fields.end(), texts.begin(), texts.end());
    const std::pair<const char*, int64_t> numbers[] = {
        {"level", request.level},
        {"timeRangeKind", request.timeRangeKind},
        {"currentUserId", request.currentUserId},
        {"copyPrecedence", request.copyPrecedence},
        {"streams", request.streams},
        {"deviceFilesAsRegular", request.deviceFilesAsRegular},
        {"mediaAgent.id", request.mediaAgentId},
        {"drivePool.id", request.drivePoolId},
        {"destinationAppType", request.destinationAppType},
        {"priority", request.priority},
        {"alert.id", request.alertId},
        {"noMappingData", request.noMappingData},
        {"destinationInstance.id", request.destinationInstanceId},
        {"startSuspended", request.startSuspended},
        {"retryHours", request.retryHours},
        {"retryCount", request.retryCount},
        {"inic", request.inic},
    };
    for (const auto& [name, value] : numbers) fields.push_back({name, std::to_string(value)});
    return fields;
}

// A date-time of six numbers as the commands write it (month/day/year or
// year/month/day, then hour:minute:second) in local time, a field out of its
// range carrying over into the next; false for other text or a conversion
// that fails.
bool secondsOf(const std::string& text, int64_t* seconds) {
    int numbers[6] = {};
    if (kslib::scanDateTime(text, numbers) != 6) return false;
    const kslib::LocalSeconds local = kslib::localSeconds(kslib::calendarTime(numbers));
    if (!local.converted) return false;
    *seconds = local.seconds;
    return true;
}

bool hasWildcard(const std::string& pattern) { return pattern.find_first_of("*?") != std::string::npos; }

// A pattern that names one path: neither everything, a job nor a wildcard.
bool isPlainPath(const std::string& pattern) {
    return pattern != kEverything && !pattern.starts_with(kJobPathPrefix) && !hasWildcard(pattern);
}

// Whether a source path selects an index entry as it stands.
bool selects(const std::string& source, const std::string& path, int64_t jobId, paths::Family family) {
    if (source == kEverything) return true;
    if (source.starts_with(kJobPathPrefix)) return source.substr(2) == std::to_string(jobId);
    if (hasWildcard(source)) return paths::patternSelects(family, source, path, true);
    return paths::atOrBelow(family, path, source);
}

// Whether a filter path excludes an index entry.
bool excludes(const std::string& filter, const std::string& path, paths::Family family) {
    if (hasWildcard(filter)) return paths::matchesPattern(family, filter, path);
    return paths::atOrBelow(family, path, filter);
}

// Whether an index entry protects the path a plain source path names (it lies below the entry).
bool protects(const std::string& entryPath, const std::string& source, paths::Family family) {
    return isPlainPath(source) && paths::below(family, source, entryPath);
}

struct IndexEntry {
    std::string path;
    int64_t size = 0;
    int64_t version = 0;
    int64_t backupTime = 0;
    int64_t jobId = 0;
    paths::Family family = paths::Family::Posix;
};

bool operator<(const IndexEntry& a, const IndexEntry& b) {
    return std::tie(a.path, a.version, a.jobId, a.backupTime, a.size) <
           std::tie(b.path, b.version, b.jobId, b.backupTime, b.size);
}
bool operator==(const IndexEntry& a, const IndexEntry& b) { return !(a < b) && !(b < a); }

// A source path as a refusal names it: the data of a job is named by its job.
std::string sourceShown(const std::string& source) {
    if (!source.starts_with(kJobPathPrefix)) return source;
    return "the data of job " + source.substr(std::string_view(kJobPathPrefix).size());
}

// What a request selects from the index: the entries, by path and version,
// the first source path that nothing selected (none when each one did) and
// whether any one did; or the refusal of a source path with a "." or ".."
// segment.
struct Selection {
    std::vector<IndexEntry> entries;
    std::optional<std::string> firstNotHeld;
    bool anyHeld = false;
    std::optional<std::string> refusal;
};

YSDKResult selectEntries(Store& store, const _YRestoreParameters& request, Selection* selection) {
    const std::vector<std::string>& sources = request.sourcePaths;
    // The paths are read in the family of the request's agent, and of each entry's.
    paths::AskedPaths asked{sources, {}, {}};
    paths::passesIn(asked, paths::familyOf(request.appType));
    int64_t from = INT64_MIN, to = INT64_MAX;
    if (request.timeRangeKind == 2) {
        if (!request.fromTime.dateTime.empty() && !secondsOf(request.fromTime.dateTime, &from)) return kCode<"BadRequest">;
        if (!request.toTime.dateTime.empty() && !secondsOf(request.toTime.dateTime, &to)) return kCode<"BadRequest">;
    }
    Statement query(store.handle(),
                    "SELECT path, size, version, backup_time, COALESCE(job_id, 0), COALESCE(" +
                        index::entryAgentType("f.backup_set_id") +
                        ", ?5) FROM protected_files f WHERE client_id = ?1 AND (?2 = 0 OR backup_set_id = ?2) "
                        "AND backup_time BETWEEN ?3 AND ?4 AND " +
                        data::offeredEntry("f.job_id") + " ORDER BY path, version, id",
                    {request.sourceClientId, request.backupSetId, from, to, request.appType});
    std::vector<bool> held(sources.size(), false);
    std::vector<IndexEntry>& selected = selection->entries;
    const auto filtered = [&request](const IndexEntry& entry) {
        return std::any_of(request.filterPaths.begin(), request.filterPaths.end(),
                           [&](const std::string& filter) { return excludes(filter, entry.path, entry.family); });
    };
    const bool read = forEachRow(query, [&](const Row& row) {
        const paths::Family family = paths::familyOf(row.integer64(5));
        if (!paths::passesIn(asked, family)) return;
        const IndexEntry entry{std::string(row.text(0)), row.integer64(1), row.integer64(2), row.integer64(3),
                               row.integer64(4), family};
        bool whole = false;
        for (size_t i = 0; i < sources.size(); ++i) {
            if (selects(sources[i], entry.path, entry.jobId, family)) {
                held[i] = whole = true;
            } else if (protects(entry.path, sources[i], family)) {
                held[i] = true;
                IndexEntry below = entry;
                below.path = paths::withoutTrailingSeparators(family, sources[i]);
                if (!filtered(below)) selected.push_back(std::move(below));
            }
        }
        if (whole && !filtered(entry)) selected.push_back(entry);
    });
    if (!read) return kCode<"StoreFailure">;
    if (asked.refusal) {
        selection->refusal = asked.refusal;
        return 0;
    }
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    const auto notHeld = std::find(held.begin(), held.end(), false);
    if (notHeld != held.end()) selection->firstNotHeld = sources[static_cast<size_t>(notHeld - held.begin())];
    selection->anyHeld = std::find(held.begin(), held.end(), true) != held.end();
    return 0;
}

// The newest version of each path selected (the latest backup, then the
// highest version), by path and version: what a restore reads.
std::vector<IndexEntry> newestVersions(const std::vector<IndexEntry>& entries) {
    std::map<std::pair<paths::Family, std::u32string>, IndexEntry> newest;
    for (const IndexEntry& entry : entries) {
        auto [kept, added] = newest.try_emplace({entry.family, paths::comparisonKey(entry.family, entry.path)}, entry);
        if (!added && std::tie(entry.backupTime, entry.version) > std::tie(kept->second.backupTime, kept->second.version))
            kept->second = entry;
    }
    std::vector<IndexEntry> read;
    for (const auto& [path, entry] : newest) read.push_back(entry);
    std::sort(read.begin(), read.end());
    return read;
}

// The refusal of a restore whose source paths do not each select something:
// it names the first that selects nothing.
YSDKResult refuseNotHeld(const Selection& selection) {
    const std::string first = sourceShown(*selection.firstNotHeld);
    if (!selection.anyHeld)
        return refuseWithText(kCode<"NoProtectedFiles">,
                              "None of the paths to restore was found among the protected files, the first being " +
                                  first + ".");
    return refuseWithText(kCode<"NoProtectedFiles">,
                          "Not every path to restore was found among the protected files, the first not found being " +
                              first + ".");
}

std::string utcText(int64_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm calendar{};
    gmtime_r(&time, &calendar);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &calendar);
    return text;
}

}  // namespace

namespace ysdk::index {

bool recordContent(Store& store, int64_t jobId, const jobs::NewJob& job) {
    if (job.category != kBackupJobs || job.target.subclientId == 0) return true;
    Statement insert(store.handle(),
                     "INSERT INTO job_content(job_id, position, path) "
                     "SELECT ?1, position, path FROM subclient_content WHERE subclient_id = ?2",
                     {jobId, job.target.subclientId});
    return insert.run();
}

YSDKResult recordBackup(Store& store, const jobs::JobRecord& job, int64_t backupTime) {
    if (job.category != kBackupJobs || job.target.subclientId == 0) return 0;
    Statement insert(store.handle(),
                     "INSERT INTO protected_files(client_id, backup_set_id, subclient_id, job_id, path, backup_time, "
                     "size, version) "
                     "SELECT ?1, NULLIF(?2, 0), ?3, ?4, c.path, ?5, 0, "
                     "1 + (SELECT count(*) FROM protected_files p WHERE p.client_id = ?1 AND p.path = c.path) "
                     "FROM job_content c WHERE c.job_id = ?4 "
                     "AND EXISTS (SELECT 1 FROM job_copies h WHERE h.job_id = ?4) ORDER BY c.position",
                     {job.target.clientId, job.target.backupSetId, job.target.subclientId, job.id, backupTime});
    return insert.run() ? 0 : kCode<"StoreFailure">;
}

std::string entryAgentType(const std::string& backupSetColumn) {
    return "(SELECT i.type_id FROM backup_sets b JOIN instances i ON i.id = b.instance_id WHERE b.id = " +
           backupSetColumn + ")";
}

}  // namespace ysdk::index

namespace ysdk::restore {

namespace {

// The refusal of a restore to a client that is deconfigured, or whose Datapod
// of the restore's type is: the code, naming the client, and the way on. The
// backups of a deconfigured client still restore to another client, while
// deleting the client, which the refusal of its other uses advises, would
// take them off their copies.
YSDKResult refuseDeconfiguredDestination(Store& store, int clientId, YSDKResult code) {
    Statement client(store.handle(), "SELECT name FROM clients WHERE id = ?1", {clientId});
    if (YSDKResult missing = firstRow(client, kCode<"NoSuchEntity">)) return missing;
    const std::string what = code == kSdkClientDeconfigured
                                 ? "The client " + client.text(0) + " is deconfigured, which cannot be undone"
                                 : "The Datapod of the restore is deconfigured on the client " + client.text(0);
    return refuseWithText(code, what + ", so no restore writes to it: restore to another client (-dc <client>).");
}

}  // namespace

YSDKResult findRefusal(Store& store, const std::string& sourceClient, const std::string& destinationClient,
                       std::optional<YSDKResult>* code) {
    Statement rule(store.handle(),
                   "SELECT code FROM restore_refusals WHERE " + sameName("clients", "client_name", "?1") + " OR " +
                       sameName("clients", "client_name", "?2") + " ORDER BY id LIMIT 1",
                   {sourceClient, destinationClient});
    switch (rule.step()) {
    case Statement::Step::Row: *code = rule.integer(0); return 0;
    case Statement::Step::Done: return 0;
    case Statement::Step::Error: break;
    }
    return kCode<"StoreFailure">;
}

YSDKResult takeDestination(Store& store, int id, const std::string& name, jobs::NewJob* job) {
    const bool named = id != 0 || !name.empty();
    int clientId = 0;
    if (YSDKResult missing = findClient(store, named ? id : job->target.clientId,
                                        named ? name : job->target.clientName, &clientId))
        return missing;
    const YSDKResult refused = refuseUnlessConfigured(store, clientId, job->target.appType);
    if (refused == kSdkClientDeconfigured || refused == kSdkAgentDeconfigured)
        return refuseDeconfiguredDestination(store, clientId, refused);
    if (refused) return refused;
    job->destinationClientId = clientId;
    return 0;
}

}  // namespace ysdk::restore

namespace {

YSDKResult findRefusal(Store& store, const _YRestoreParameters& request, std::optional<YSDKResult>* code) {
    return restore::findRefusal(store, FieldText(request.sourceClientName), FieldText(request.destinationClientName),
                                code);
}

}  // namespace

// Refuses a restore that a rule of the store refuses, with the rule's code (a
// rule of code 0 lets the validation pass; see YSDKRestore).
YSDKResult YSDKValidateRestore(const _YRestoreParameters* request) {
    if (!request) return kCode<"BadRequest">;
    Call call("YSDKValidateRestore", restoreFields(*request));
    if (call.code()) return call.code();
    std::optional<YSDKResult> refusal;
    if (YSDKResult failed = findRefusal(call.store(), *request, &refusal)) return failed;
    return refusal.value_or(0);
}

// Starts a running restore job (suspended when the request asks). With the
// request's XML flag set the call only hands the request back as XML and starts
// nothing. A restore is refused when one of its source paths selects nothing
// (kCode<"NoProtectedFiles">, naming the first) or holds a "." or ".."
// segment (kCode<"DotSegmentPath">).
YSDKResult YSDKRestore(const _YRestoreParameters* request, YRestoreInfo* info) {
    if (!request) return kCode<"BadRequest">;
    Fields fields = restoreFields(*request);
    Call call("YSDKRestore", fields);
    if (call.code()) return call.code();
    if (!info) return kCode<"BadRequest">;
    if (request->inic) {
        info->jobId = 0;
        info->xml = requestXml("RestoreRequest", fields);
        return 0;
    }
    Store& store = call.store();
    // The entries are selected, and the restore started with the jobs it
    // reads, in one write.
    return inWriteTransaction(store, [&]() -> YSDKResult {
        // A rule of code 0 accepts the request but starts no job, as the
        // Hubserve answers a restore it cannot run.
        std::optional<YSDKResult> refusal;
        if (YSDKResult failed = findRefusal(store, *request, &refusal)) return failed;
        if (refusal == 0) {
            info->jobId = -1;
            return 0;
        }
        Selection selection;
        if (YSDKResult failed = selectEntries(store, *request, &selection)) return failed;
        if (selection.refusal) return refuseWithText(kCode<"DotSegmentPath">, *selection.refusal);
        if (selection.firstNotHeld) return refuseNotHeld(selection);
        const std::vector<IndexEntry> read = newestVersions(selection.entries);
        if (read.empty()) return kCode<"NoProtectedFiles">;
        jobs::NewJob job = restore::restoreJob(*request);
        if (YSDKResult refused = restore::takeDestination(store, request->destinationClientId,
                                                          FieldText(request->destinationClientName), &job))
            return refused;
        job.options = "restoreMask=" + hex(static_cast<uint64_t>(request->restoreMask)) +
                      " destinationClient=" + FieldText(request->destinationClientName) +
                      " destinationPath=" + FieldText(request->destinationPath) +
                      " files=" + std::to_string(read.size());
        int64_t id = 0;
        if (YSDKResult failed = jobs::createJob(store, job, &id)) return failed;
        std::vector<int64_t> sources;
        for (const IndexEntry& entry : read)
            if (entry.jobId != 0) sources.push_back(entry.jobId);
        if (!data::recordJobsRead(store, id, sources)) return kCode<"StoreFailure">;
        info->jobId = id;
        return 0;
    });
}

// Writes the index entries the request selects into the open file, one line
// each; without a file it only counts them. A source path with a "." or ".."
// segment is refused (kCode<"DotSegmentPath">).
YSDKResult YSDKSearch(const _YRestoreParameters* request, YRestoreInfo* info, std::FILE* output) {
    if (!request) return kCode<"BadRequest">;
    Fields fields = restoreFields(*request);
    fields.push_back({"resultFile", yesNo(output != nullptr)});
    Call call("YSDKSearch", fields);
    if (call.code()) return call.code();
    if (!info) return kCode<"BadRequest">;
    Selection selection;
    if (YSDKResult failed = selectEntries(call.store(), *request, &selection)) return failed;
    if (selection.refusal) return refuseWithText(kCode<"DotSegmentPath">, *selection.refusal);
    info->jobId = 0;
    if (!output) return 0;
    for (const IndexEntry& entry : selection.entries) {
        const std::string line = entry.path + "\t" + std::to_string(entry.size) + "\t" +
                                 std::to_string(entry.version) + "\t" + utcText(entry.backupTime) + "\t" +
                                 std::to_string(entry.jobId) + "\n";
        if (std::fwrite(line.data(), 1, line.size(), output) != line.size()) return kCode<"StoreFailure">;
    }
    return std::fflush(output) == 0 ? 0 : kCode<"StoreFailure">;
}

// The mask of the system databases of a client's agent type (table
// system_databases); 0 when the store holds none.
YSDKResult YSDKGetSystemDatabases(const _YGetSystemDatabasesParameters* request, _YGetSystemDatabasesInfo* result) {
    if (!request) return kCode<"BadRequest">;
    Fields fields = pairFields({{"client", request->clientId, FieldText(request->clientName)},
                                {"appType", request->appType, FieldText(request->appName)},
                                {"instance", request->instanceId, FieldText(request->instanceName)},
                                {"backupSet", request->backupSetId, FieldText(request->backupSetName)}});
    fields.push_back({"copyPrecedence", std::to_string(request->copyPrecedence)});
    fields.push_back({"pointInTime", request->pointInTime.dateTime});
    Call call("YSDKGetSystemDatabases", fields);
    if (call.code()) return call.code();
    if (!result) return kCode<"BadRequest">;
    Statement query(call.store().handle(),
                    "SELECT restore_mask FROM system_databases WHERE client_id = ?1 AND app_type = ?2",
                    {request->clientId, request->appType});
    const YSDKResult found = firstRow(query, kCode<"NoSuchEntity">);
    if (found == kCode<"NoSuchEntity">) {
        result->restoreMask = 0;
        return 0;
    }
    if (found != 0) return found;
    result->restoreMask = query.integer(0);
    return 0;
}
