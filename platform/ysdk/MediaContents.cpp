// The media calls that read what lies on media: the contents of media, job by
// job and chunk by chunk with the hardware encryption key of each chunk
// (YSDKGetMediaContents), and the quick listing of the media that hold a
// client's data (YSDKGetQuickMedia). The keys are secrets: a request for
// them needs the administrator right (ysdk/Rights.h).
//
// A job placed on a medium is written there as a chunk at the medium's next
// file marker, with a key of the drive's hardware encryption when the
// medium's copy encrypts (media_chunks, Migrations.cpp). A copy's precedence
// is its place among its policy's copies, the primary copy first; a selective
// copy is asked for by its precedence raised by 1000.

#include <algorithm>
#include <climits>
#include <set>

#include "sdk/YSDK.h"
#include "ysdk/Answer.h"
#include "ysdk/JobHistory.h"
#include "ysdk/MediaControl.h"
#include "ysdk/Medium.h"
#include "ysdk/RequestText.h"

using namespace ysdk;

namespace {

// The precedence of a selective copy is sent raised by this.
constexpr int64_t kSelectivePrecedence = 1000;

// The medium of a barcode, by the barcode rule (findNamed): blanks around a
// barcode are ignored, as labels are read padded.
YSDKResult findMedium(Store& store, const std::string& barcode, int64_t* mediaId) {
    const YSDKResult found = findNamed(store, "media", {}, 0, barcode, kCode<"NoMediumOfBarcode">, mediaId);
    if (found == kCode<"NoMediumOfBarcode">)
        return refuseWithText(found, "The Hubcell holds no medium of barcode " + barcode + ".");
    return found;
}

YSDKResult findJob(Store& store, int64_t jobId) {
    Statement query(store.handle(), "SELECT 1 FROM jobs WHERE id = ?1", {jobId});
    const YSDKResult found = firstRow(query, kCode<"NoSuchJob">);
    if (found == kCode<"NoSuchJob">)
        return refuseWithText(found, "The job controller holds no job " + std::to_string(jobId) + ".");
    return found;
}

// One job on one medium, with what the contents listing shows of it. The
// sequence is the medium's place among the media of its copy that hold the job.
constexpr const char* kJobsOnMedia =
    "SELECT j.id AS job_id, m.id AS media_id, j.state, j.client_name, j.app_name, j.backup_set_name, "
    "j.instance_name, j.subclient_name, j.backup_level, j.start_time, j.size_bytes, m.barcode, m.retain_until, "
    "COALESCE(p.name, '') AS policy, COALESCE(c.name, '') AS copy, "
    "(SELECT COUNT(*) FROM media_jobs o JOIN media om ON om.id = o.media_id "
    " WHERE o.job_id = j.id AND om.copy_id IS m.copy_id AND om.id <= m.id) AS sequence "
    "FROM media_jobs mj JOIN jobs j ON j.id = mj.job_id JOIN media m ON m.id = mj.media_id "
    "LEFT JOIN storage_policy_copies c ON c.id = m.copy_id LEFT JOIN storage_policies p ON p.id = c.policy_id ";

void fillJob(const Row& row, _YCLJobInfo& job) {
    job.jobStatus = row.text("state");
    job.clientName = row.text("client_name");
    job.appName = row.text("app_name");
    job.backupSetName = row.text("backup_set_name");
    job.instanceName = row.text("instance_name");
    job.subclientName = row.text("subclient_name");
    job.backupLevel = row.text("backup_level");
    job.cyclesAndSequence = "1/" + std::to_string(row.integer64("sequence"));
    job.archiveFileType = "Data";
    job.dataStatus = "Valid";
    job.backupTime = history::localTimeText(row.integer64("start_time"));
    job.retainTillTime = row.text("retain_until");
    job.mediaSideName = row.text("barcode");
    job.archiveFileName = "Data_" + std::to_string(job.jobId);
    job.storagePolicyAndCopy = std::string(row.text("policy")) + "/" + std::string(row.text("copy"));
    job.dataWritten = std::to_string(row.integer64("size_bytes"));
    job.backupSize = job.dataWritten;
}

// The chunks of a job on a medium, by file marker, with their keys (none: length 0).
bool readChunks(Store& store, _YCLJobInfo& job) {
    Statement query(store.handle(),
                    "SELECT id, file_marker, key FROM media_chunks WHERE media_id = ?1 AND job_id = ?2 "
                    "ORDER BY file_marker, id",
                    {static_cast<int64_t>(job.mediaId), job.jobId});
    return forEachRow(query, [&job](const Row& row) {
        _YCLChunkInfo chunk;
        chunk.chunkId = row.integer64(0);
        chunk.fileMarker = row.integer(1);
        chunk.key = row.text(2);
        chunk.keyLength = static_cast<int>(chunk.key.size());
        job.chunks.push_back(std::move(chunk));
    });
}

// Appends the jobs the query selects (kJobsOnMedia and its condition), those of
// `wanted` only when it is given.
bool appendJobs(Store& store, Statement& query, const _YCLGetMediaContentsParams& request,
                const std::set<int64_t>* wanted, _YCLGetMediaContentsResp& response) {
    std::vector<_YCLJobInfo> found;
    const bool read = forEachRow(query, [&](const Row& row) {
        _YCLJobInfo job;
        job.jobId = row.integer64("job_id");
        job.mediaId = row.integer("media_id");
        if (wanted && !wanted->count(job.jobId)) return;
        if (request.getJobs) fillJob(row, job);
        found.push_back(std::move(job));
    });
    if (!read) return false;
    for (_YCLJobInfo& job : found) {
        if (request.withEncryptionKeys && !readChunks(store, job)) return false;
        response.jobs.push_back(std::move(job));
    }
    return true;
}

// The jobs on each medium named, in the order named, each medium's by job id;
// by job ids, only those jobs.
YSDKResult jobsOnMedia(Store& store, const _YCLGetMediaContentsParams& request, const std::set<int64_t>* wanted,
                       _YCLGetMediaContentsResp& response) {
    for (const std::string& barcode : request.barcodes) {
        int64_t mediaId = 0;
        if (YSDKResult missing = findMedium(store, barcode, &mediaId)) return missing;
        Statement query(store.handle(), std::string(kJobsOnMedia) + "WHERE mj.media_id = ?1 ORDER BY j.id", {mediaId});
        if (!appendJobs(store, query, request, wanted, response)) return kCode<"StoreFailure">;
    }
    return 0;
}

// Each job asked for (once, in the order asked) on the media of one copy.
YSDKResult jobsOnCopy(Store& store, const _YCLGetMediaContentsParams& request, _YCLGetMediaContentsResp& response) {
    int64_t copyId = 0;
    if (YSDKResult missing = findNamed(store, "storage_policy_copies", {request.storagePolicyId}, request.copyId, "",
                                       kCode<"NoSuchCopy">, &copyId))
        return missing;
    std::set<int64_t> asked;
    for (int64_t jobId : request.jobIds) {
        if (!asked.insert(jobId).second) continue;
        Statement query(store.handle(),
                        std::string(kJobsOnMedia) + "WHERE mj.job_id = ?1 AND m.copy_id = ?2 ORDER BY m.id",
                        {jobId, copyId});
        if (!appendJobs(store, query, request, nullptr, response)) return kCode<"StoreFailure">;
    }
    return 0;
}

}  // namespace

YSDKResult YSDKGetMediaContents(const _YCLGetMediaContentsParams* request, _YCLGetMediaContentsResp* response) {
    if (!request) return kCode<"BadRequest">;
    Call call("YSDKGetMediaContents", {{"barcodes", joined(request->barcodes, "|")},
                                       {"byJobIds", yesNo(request->byJobIds)},
                                       {"withEncryptionKeys", yesNo(request->withEncryptionKeys)},
                                       {"getJobs", yesNo(request->getJobs)},
                                       {"jobIds", joined(request->jobIds, ",")},
                                       {"storagePolicy.id", std::to_string(request->storagePolicyId)},
                                       {"copy.id", std::to_string(request->copyId)}},
              Asking{request->withEncryptionKeys ? "keys" : ""});
    if (call.code()) return call.code();
    if (!response) return kCode<"BadRequest">;
    // Media are named by barcode, or, by job ids alone, by the copy that holds the jobs.
    if (request->barcodes.empty() && (!request->byJobIds || request->jobIds.empty())) return kCode<"BadRequest">;
    ReadTransaction reading(call.store());
    if (request->byJobIds)
        for (int64_t jobId : request->jobIds)
            if (YSDKResult missing = findJob(call.store(), jobId)) return missing;
    _YCLGetMediaContentsResp answer;
    answer.showKeys = request->withEncryptionKeys;
    const std::set<int64_t> wanted(request->jobIds.begin(), request->jobIds.end());
    const YSDKResult result = request->barcodes.empty()
                                  ? jobsOnCopy(call.store(), *request, answer)
                                  : jobsOnMedia(call.store(), *request, request->byJobIds ? &wanted : nullptr, answer);
    if (result) return result;
    response->jobs = std::move(answer.jobs);
    response->showKeys = answer.showKeys;
    return 0;
}

namespace {

// A copy's precedence: its place among its policy's copies, the primary copy first.
constexpr const char* kPrecedence =
    "(SELECT COUNT(*) FROM storage_policy_copies o WHERE o.policy_id = c.policy_id "
    "AND (o.is_primary > c.is_primary OR (o.is_primary = c.is_primary AND o.id <= c.id)))";

bool fillQuickMedium(const Row& row, _YQuickMediaInfo& medium) {
    copyText(medium.barcode, row.text("barcode"));
    copyText(medium.exportLocation, row.text("export_location"));
    copyText(medium.library, row.text("library"));
    copyText(medium.mediaType, row.text("media_type"));
    copyText(medium.storagePolicy, row.text("policy"));
    copyText(medium.copyName, row.text("copy"));
    copyText(medium.subclient, row.text("subclient"));
    medium.copyPrecedence = row.integer("precedence");
    copyText(medium.container, row.text("container"));
    return true;
}

// A browse time as a moment: an empty text leaves the bound as it was.
bool readBrowseTime(const _YTime& time, int64_t* moment) {
    return time.dateTime.empty() || history::readLocalTime(time.dateTime, moment);
}

}  // namespace

// The media that hold the data of the jobs of a client (by id, else by name in
// any case), narrowed to an agent type, an instance, a backup set and a
// subclient where the request names them, to the jobs started within the
// browse range and to the copies of one precedence: one element per medium and
// subclient, by medium.
YSDKResult YSDKGetQuickMedia(const _YQuickGetMediaParameters* request, _YQuickMediaInfo** records, int32_t* count) {
    if (!request) return kCode<"BadRequest">;
    const Pair client{"client", request->clientId, FieldText(request->clientName)};
    const Pair instance{"instance", request->instanceId, FieldText(request->instanceName)};
    const Pair backupSet{"backupSet", request->backupSetId, FieldText(request->backupSetName)};
    const Pair subclient{"subclient", request->subclientId, FieldText(request->subclientName)};
    Fields fields = pairFields({client});
    addPair(fields, "appType", request->appType, FieldText(request->appName));
    for (const Pair& pair : {instance, backupSet, subclient}) addPair(fields, pair.what, pair.id, pair.name);
    fields.push_back({"browseFrom", request->browseFrom.dateTime});
    fields.push_back({"browseTo", request->browseTo.dateTime});
    fields.push_back({"copyPrecedence", std::to_string(request->copyPrecedence)});
    Call call("YSDKGetQuickMedia", std::move(fields));
    if (call.code()) return call.code();
    if (!records || !count) return kCode<"BadRequest">;
    int64_t from = INT64_MIN, to = INT64_MAX;
    if (!readBrowseTime(request->browseFrom, &from) || !readBrowseTime(request->browseTo, &to))
        return kCode<"BadRequest">;
    ReadTransaction reading(call.store());
    Statement known(call.store().handle(),
                    "SELECT 1 FROM clients c WHERE " + pairCondition("clients", "c.id", "c.name", 1, client),
                    {static_cast<int64_t>(client.id), client.name});
    if (YSDKResult missing = firstRow(known, kCode<"NoSuchEntity">)) return missing;
    const int64_t precedence = request->copyPrecedence;
    const bool selective = precedence > kSelectivePrecedence;
    const std::string sql =
        "SELECT DISTINCT m.id, m.barcode, CASE WHEN " + medium::liesAtExportLocation("m") +
        " THEN COALESCE(e.name, '') ELSE '' END AS export_location, l.name AS library, m.media_type, "
        "p.name AS policy, c.name AS copy, j.subclient_name AS subclient, " +
        kPrecedence +
        " AS precedence, COALESCE(k.name, '') AS container "
        "FROM media_jobs mj JOIN jobs j ON j.id = mj.job_id JOIN media m ON m.id = mj.media_id "
        "JOIN libraries l ON l.id = m.library_id JOIN storage_policy_copies c ON c.id = m.copy_id "
        "JOIN storage_policies p ON p.id = c.policy_id LEFT JOIN locations e ON e.id = m.export_location_id "
        "LEFT JOIN containers k ON k.id = m.container_id WHERE " +
        pairCondition("clients", "j.client_id", "j.client_name", 1, client) + " AND (?3 = 0 OR j.app_type = ?3) AND " +
        pairCondition("instances", "j.instance_id", "j.instance_name", 4, instance) + " AND " +
        pairCondition("backup_sets", "j.backup_set_id", "j.backup_set_name", 6, backupSet) + " AND " +
        pairCondition("subclients", "j.subclient_id", "j.subclient_name", 8, subclient) +
        " AND j.start_time BETWEEN ?10 AND ?11 AND (?12 = 0 OR (c.selective = ?13 AND " + kPrecedence +
        " = ?14)) ORDER BY m.id, subclient";
    Statement query(
        call.store().handle(), sql,
        {static_cast<int64_t>(client.id), client.name, static_cast<int64_t>(request->appType),
         static_cast<int64_t>(instance.id), instance.name, static_cast<int64_t>(backupSet.id), backupSet.name,
         static_cast<int64_t>(subclient.id), subclient.name, from, to, precedence,
         static_cast<int64_t>(selective ? 1 : 0), selective ? precedence - kSelectivePrecedence : precedence});
    return answerRows(call, query, records, count, fillQuickMedium);
}
