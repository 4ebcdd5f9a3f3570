// The job controller of the stand-in Hubserve: the jobs table, the job
// listing call (YSDKGetJobs, with its XML reply and its wait for one job) and
// job control (YSDKJobControl).

#include "ysdk/Jobs.h"

#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <thread>

#include "sdk/YSDK.h"
#include "xmlmsg/JobMessages.h"
#include "ysdk/Answer.h"
#include "ysdk/JobData.h"
#include "ysdk/ProtectedFiles.h"
#include "ysdk/Rights.h"
#include "ysdk/Session.h"

namespace ysdk::jobs {

namespace {

constexpr std::chrono::milliseconds kWaitPoll{50};

int64_t now() { return static_cast<int64_t>(std::time(nullptr)); }

const std::string& jobIsActive() {
    static const std::string text = isActiveJob("state");
    return text;
}

// The condition that a job's copy of a name of the kind `table` is the name
// bound to `parameter` (sameName), or that the parameter is empty.
std::string namedOrAny(const char* table, const char* column, const char* parameter) {
    return std::string("(") + parameter + " = '' OR " + sameName(table, column, parameter) + ")";
}

// The name a job keeps of the row of `table` whose id the parameter `id`
// binds (0: none): the name given (`name`) where it names that row, as every
// look-up by name compares (sameName), else the row's own; without a row, the
// name as given.
std::string nameOfRow(const char* table, const char* id, const char* name) {
    const std::string row = std::string(" FROM ") + table + " WHERE id = " + id;
    return std::string("(CASE WHEN ") + id + " = 0 OR EXISTS (SELECT 1" + row + " AND " +
           sameName(table, "name_key", name) + ") THEN " + name + " ELSE (SELECT name" + row + ") END)";
}

bool insertReason(Store& store, int64_t id, const FailureReason& reason) {
    Statement insert(store.handle(),
                     "INSERT INTO job_reasons(job_id, position, code, text) VALUES(?1, "
                     "(SELECT COALESCE(MAX(position) + 1, 0) FROM job_reasons WHERE job_id = ?1), ?2, ?3)",
                     {id, reason.code, reason.text});
    return insert.run();
}

bool wholeNumber(const std::string& text, int64_t* value) {
    if (text.empty() || text.size() > 18) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    *value = std::stoll(text);
    return true;
}

// Applies an operation to a job; false (the job unchanged) when the job's
// state does not allow it.
bool applyOperation(const _YJobControlParameters& request, JobRecord* job) {
    const bool active = isActiveState(job->state);
    switch (request.operation) {
    case kJobKill:
        if (!active) return false;
        job->state = stateText(State::Killed);
        job->endTime = now();
        return true;
    case kJobSuspend:
        if (!active || isState(job->state, State::Suspended)) return false;
        job->state = stateText(State::Suspended);
        job->autoResumeInterval = request.autoResumeInterval;
        return true;
    case kJobResume:
        if (!isState(job->state, State::Suspended) && !isState(job->state, State::Pending)) return false;
        job->state = stateText(State::Running);
        return true;
    case kJobChangePriority:
        if (!active) return false;
        job->priority = request.priority;
        return true;
    case kJobSetProgress: {
        if (!active) return false;
        if (!request.totalFilesToTransfer.empty()) job->totalFiles = request.totalFilesToTransfer;
        if (!request.filesTransferred.empty()) job->filesTransferred = request.filesTransferred;
        if (!request.filesSinceLastUpdate.empty()) job->filesSinceLastUpdate = request.filesSinceLastUpdate;
        if (!request.totalBytesToTransfer.empty()) job->totalBytes = request.totalBytesToTransfer;
        int64_t total = 0;
        int64_t done = 0;
        // Counts have up to 18 digits: the product is taken in 128 bits.
        if (wholeNumber(job->totalFiles, &total) && wholeNumber(job->filesTransferred, &done) && total > 0)
            job->percentComplete = static_cast<int>(std::min<__int128>(100, static_cast<__int128>(done) * 100 / total));
        return true;
    }
    default: return false;
    }
}

// A job is pinned exactly while it is retained on a copy (JobHistory.h):
// job control leaves the pin alone, and says that retention is the way.
YSDKResult refusePin(int64_t jobId) {
    return refuseWithText(kCode<"PinFollowsRetention">,
                          "Job " + std::to_string(jobId) +
                              " is pinned while it is retained on a copy, and only then: retain or release it on a "
                              "copy with yoperation jobretention.");
}

// Stores the fields that job control changes.
bool storeChange(Store& store, const JobRecord& change) {
    Statement update(store.handle(),
                     "UPDATE jobs SET state = ?2, priority = ?3, pinned = ?4, percent_complete = ?5, "
                     "total_files = ?6, files_transferred = ?7, files_since_update = ?8, total_bytes = ?9, "
                     "auto_resume_interval = ?10, end_time = ?11 WHERE id = ?1",
                     {change.id, change.state, change.priority, change.pinned ? 1 : 0, change.percentComplete,
                      change.totalFiles, change.filesTransferred, change.filesSinceLastUpdate, change.totalBytes,
                      change.autoResumeInterval, change.endTime});
    return update.run();
}

// A request job control can carry out at all, whatever the jobs' states.
bool wellFormed(const _YJobControlParameters& request) {
    switch (request.operation) {
    case kJobKill:
    case kJobSuspend:
    case kJobResume:
    case kJobPin:
    case kJobUnpin: return true;
    case kJobChangePriority: return request.priority >= 0 && request.priority <= kJobHighestPriority;
    case kJobSetProgress: {
        int64_t ignored = 0;
        for (const std::string* text : {&request.totalFilesToTransfer, &request.filesTransferred,
                                        &request.filesSinceLastUpdate, &request.totalBytesToTransfer})
            if (!text->empty() && !wholeNumber(*text, &ignored)) return false;
        return true;
    }
    default: return false;
    }
}

// The jobs a job control request selects: one job by id (in any state), or
// the active jobs of all, of a client (narrowed by agent type and names) or
// of a media agent.
YSDKResult selectJobs(Store& store, const _YJobControlParameters& request, std::vector<JobRecord>* jobs) {
    const std::string client = FieldText(request.clientName);
    const std::string mediaAgent = FieldText(request.mediaAgentName);
    if (request.jobId != 0) {
        JobRecord job;
        if (YSDKResult found = readJob(store, request.jobId, &job)) return found;
        jobs->push_back(std::move(job));
        return 0;
    }
    if (!request.allJobs && request.clientId == 0 && client.empty() && mediaAgent.empty()) return kCode<"BadRequest">;
    const std::string selection =
        " FROM jobs WHERE " + jobIsActive() + " AND (?1 = 1 OR (" +
        pairCondition("clients", "client_id", "client_name", 2, Pair{"client", request.clientId, client}) +
        " AND (?4 = 0 OR app_type = ?4) AND " + namedOrAny("instances", "instance_name", "?5") + " AND " +
        namedOrAny("backup_sets", "backup_set_name", "?6") + " AND " +
        namedOrAny("subclients", "subclient_name", "?7") + " AND " +
        namedOrAny("media_agents", "media_agent_name", "?8") + "))";
    const std::initializer_list<Value> values = {request.allJobs ? 1 : 0,           request.clientId,
                                                 client,                            request.appType,
                                                 FieldText(request.instanceName),   FieldText(request.backupSetName),
                                                 FieldText(request.subclientName), mediaAgent};
    Statement query(store.handle(), std::string("SELECT ") + kJobColumns + selection + " ORDER BY id", values);
    Statement reasons(store.handle(), reasonsOf(selection), values);
    if (!readJobs(query, reasons, jobs)) return kCode<"StoreFailure">;
    return jobs->empty() ? kCode<"NoSuchJob"> : 0;
}

// Keeps the selected jobs that the caller may steer (ysdk/Rights.h). A job
// named by its id that the caller may not steer refuses the request; of a
// wider selection (all jobs, a client's, a media agent's) the others are left
// as they are, and named in `left`; a selection of none the caller may steer
// is refused.
YSDKResult keepSteerable(Store& store, const _YJobControlParameters& request, std::vector<JobRecord>* jobs,
                         std::vector<_YJobLeft>* left) {
    const SessionRecord& session = currentSession()->session;
    std::vector<JobRecord> steerable;
    for (JobRecord& job : *jobs) {
        const YSDKResult refused = checkSteering(store, session, job.operation);
        if (refused == kCode<"NotAdministrator"> && request.jobId == 0) {
            left->push_back(_YJobLeft{job.id, job.operation});
            continue;
        }
        if (refused != 0) return refused;
        steerable.push_back(std::move(job));
    }
    if (steerable.empty()) return kCode<"NotAdministrator">;
    *jobs = std::move(steerable);
    return 0;
}

// The job listing's selection: one job by id in any state, else the active
// jobs; narrowed by category, agent type and names (without regard to case).
// SQL after SELECT <columns>, with the values bound to it.
// ?9 holds the ids of the jobs an XML input names, as ",4,6," (jobIdsNamed);
// like a job id, they list those jobs in any state.
const std::string& listedJobs() {
    static const std::string text =
        std::string(
            " FROM jobs WHERE (?1 = 0 OR (category & ?1) <> 0) "
            "AND (CASE WHEN ?2 <> 0 THEN id = ?2 WHEN ?9 <> '' THEN 1 ELSE ") +
        jobIsActive() + " END) AND (?9 = '' OR instr(?9, ',' || id || ',') > 0) AND (?3 = 0 OR app_type = ?3) AND " +
        namedOrAny("clients", "client_name", "?4") + " AND " + namedOrAny("agents", "app_name", "?5") + " AND " +
        namedOrAny("instances", "instance_name", "?6") + " AND " + namedOrAny("backup_sets", "backup_set_name", "?7") +
        " AND " + namedOrAny("subclients", "subclient_name", "?8");
    return text;
}

// The jobs an XML input names, each by an element <job id="4"/> anywhere in
// it (<jobs><job id="4"/><job id="6"/></jobs>), as ",4,6,"; false for a text
// that is no XML or names no job by a whole number, which the listing refuses
// rather than list every job as if it had none.
bool jobIdsNamed(const std::string& xmlInput, std::string* ids) {
    pugi::xml_document document;
    if (!document.load_buffer(xmlInput.data(), xmlInput.size())) return false;
    *ids = ",";
    for (const pugi::xpath_node& job : document.select_nodes("//job[@id]")) {
        const std::string id = job.node().attribute("id").value();
        if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) return false;
        *ids += std::to_string(std::strtoll(id.c_str(), nullptr, 10)) + ",";
    }
    return *ids != ",";
}

// Waits until the job has finished: 0 when it completed, else a wait code.
// A time-out of 0 waits without limit; the wait ends with the session.
YSDKResult waitForJob(Store& store, int64_t sessionId, int64_t jobId, int64_t timeoutSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    for (;;) {
        JobRecord job;
        YSDKResult found = readJob(store, jobId, &job);
        if (found == kCode<"NoSuchJob">) return kSdkWaitNoSuchJob;
        if (found != 0) return found;
        if (isFinishedState(job.state)) return isState(job.state, State::Completed) ? 0 : kSdkWaitJobNotCompleted;
        if (!sessionLive(store, sessionId)) return kSdkWaitSessionEnded;
        if (timeoutSeconds > 0 && std::chrono::steady_clock::now() >= deadline) return kSdkWaitTimedOut;
        std::this_thread::sleep_for(kWaitPoll);
    }
}

void fillJobInfo(const JobRecord& job, _YJobInfo& info) {
    info.id = job.id;
    copyText(info.operation, job.operation);
    copyText(info.status, job.state);
    copyText(info.phase, job.phase);
    // The further texts: the entity the job works on, its storage policy and level.
    const std::string* const further[7] = {&job.target.clientName,    &job.target.appName,
                                           &job.target.instanceName,  &job.target.backupSetName,
                                           &job.target.subclientName, &job.storagePolicyName,
                                           &job.backupLevel};
    for (int i = 0; i < 7; ++i) copyText(info.furtherTexts[i], *further[i]);
    for (const FailureReason& reason : job.reasons)
        info.reasons.push_back(_YJobFailureReason{reason.code, reason.text});
    copyText(info.description, job.description);
    info.percentComplete = job.percentComplete;
}

// Fields of the reply's messages, each set in its own message's class.
void setText(HNMessageBase& message, const xmlmsg::FieldAddress& address, const std::string& value) {
    message.setstring(address.index, address.field, value, message.getTagID(), address.id);
}
void setNumber(HNMessageBase& message, const xmlmsg::FieldAddress& address, int64_t value) {
    message.setint64(address.index, address.field, value, message.getTagID(), address.id);
}
template <typename Element>
std::vector<Element>& listOf(HNMessageBase& message, const xmlmsg::FieldAddress& address) {
    return *message.getlistobject<Element>(address.index, address.field, message.getTagID(), address.id, true);
}

OrvantaUtilities::YJob jobMessage(const JobRecord& job) {
    using namespace xmlmsg::jobs;
    OrvantaUtilities::YJob message;
    setNumber(message, kJobId, job.id);
    setText(message, kOperation, job.operation);
    setText(message, kStatus, job.state);
    setText(message, kPhase, job.phase);
    setText(message, kClientName, job.target.clientName);
    setText(message, kAppName, job.target.appName);
    setText(message, kInstanceName, job.target.instanceName);
    setText(message, kBackupSetName, job.target.backupSetName);
    setText(message, kSubclientName, job.target.subclientName);
    setText(message, kDescription, job.description);
    setNumber(message, kPercentComplete, job.percentComplete);
    setNumber(message, kPriority, job.priority);
    setNumber(message, kStartTime, job.startTime);
    setNumber(message, kEndTime, job.endTime);
    std::vector<HNMessageBase>& reasons = listOf<HNMessageBase>(message, kReasons);
    for (const FailureReason& reason : job.reasons) {
        HNMessageBase entry(kReasonType, kReasonSubtype);
        setNumber(entry, kReasonCode, reason.code);
        setText(entry, kReasonText, reason.text);
        reasons.push_back(std::move(entry));
    }
    return message;
}

struct StateCounts {
    int running = 0, pending = 0, suspended = 0, waiting = 0, queued = 0;
};

void countState(const std::string& state, StateCounts* counts) {
    const std::optional<State> named = stateNamed(state);
    if (!named) return;
    switch (*named) {
    case State::Running: ++counts->running; break;
    case State::Pending: ++counts->pending; break;
    case State::Suspended: ++counts->suspended; break;
    case State::Waiting: ++counts->waiting; break;
    case State::Queued: ++counts->queued; break;
    case State::Completed:
    case State::Failed:
    case State::Killed: break;
    }
}

std::string xmlReply(std::vector<OrvantaUtilities::YJob>&& jobs, const StateCounts& counts) {
    using namespace xmlmsg::jobs;
    OrvantaUtilities::YGetJobsRespMsg reply;
    setNumber(reply, kJobCount, static_cast<int64_t>(jobs.size()));
    listOf<OrvantaUtilities::YJob>(reply, kJobList) = std::move(jobs);
    setNumber(reply, kRunningCount, counts.running);
    setNumber(reply, kPendingCount, counts.pending);
    setNumber(reply, kSuspendedCount, counts.suspended);
    setNumber(reply, kWaitingCount, counts.waiting);
    setNumber(reply, kQueuedCount, counts.queued);
    std::string text;
    reply.serialize(text, false);
    return text;
}

}  // namespace

YSDKResult createJob(Store& store, const NewJob& job, int64_t* id) {
    if (!isKnownState(job.state) ||
        (job.category != kAdminJobs && job.category != kBackupJobs && job.category != kRestoreJobs) ||
        job.priority < 0 || job.priority > kJobHighestPriority)
        return kCode<"BadRequest">;
    const int64_t start = job.startTime != 0 ? job.startTime : now();
    const bool finished = isFinishedState(job.state);
    WriteTransaction write(store);
    if (!write.begun()) return write.failure();
    {
        // Each entity named lies within those named above it, on the client
        // and of the agent type named (when one is).
        const std::string instanceOf = "i.client_id = ?1 AND (?6 = 0 OR i.type_id = ?6) AND (?2 = 0 OR i.id = ?2)";
        Statement known(store.handle(),
                        "SELECT (?1 = 0 OR EXISTS (SELECT 1 FROM clients WHERE id = ?1)) "
                        "AND (?2 = 0 OR EXISTS (SELECT 1 FROM instances i WHERE i.id = ?2 AND " + instanceOf + ")) "
                        "AND (?3 = 0 OR EXISTS (SELECT 1 FROM backup_sets b JOIN instances i ON i.id = b.instance_id "
                        "WHERE b.id = ?3 AND " + instanceOf + ")) "
                        "AND (?4 = 0 OR EXISTS (SELECT 1 FROM subclients s JOIN backup_sets b ON b.id = s.backup_set_id "
                        "JOIN instances i ON i.id = b.instance_id WHERE s.id = ?4 AND (?3 = 0 OR b.id = ?3) AND " +
                            instanceOf + ")) "
                        "AND (?5 = 0 OR EXISTS (SELECT 1 FROM clients WHERE id = ?5))",
                        {job.target.clientId, job.target.instanceId, job.target.backupSetId, job.target.subclientId,
                         job.destinationClientId, job.target.appType});
        if (YSDKResult failed = firstRow(known, kCode<"StoreFailure">)) return failed;
        if (known.integer(0) == 0) return kCode<"NoSuchEntity">;
    }
    // The media agent a job names is kept by its id too, so that the row holds.
    int64_t mediaAgentId = 0;
    if (!job.mediaAgentName.empty())
        if (YSDKResult missing = findNamed(store, "media_agents", {}, 0, job.mediaAgentName,
                                           kCode<"NoSuchMediaAgent">, &mediaAgentId))
            return missing;
    reachedCheckedWrite(job.operation);
    Statement insert(store.handle(),
                     "INSERT INTO jobs(category, operation, state, phase, client_id, client_name, app_type, app_name, "
                     "instance_id, instance_name, backup_set_id, backup_set_name, subclient_id, subclient_name, "
                     "media_agent_name, storage_policy_name, backup_level, options, priority, percent_complete, "
                     "description, start_time, end_time, destination_client_id, destination_client_name, "
                     "media_agent_id) "
                     "VALUES(?1, ?2, ?3, ?4, NULLIF(?5, 0), " + nameOfRow("clients", "?5", "?6") +
                         ", ?7, ?8, NULLIF(?9, 0), " + nameOfRow("instances", "?9", "?10") + ", NULLIF(?11, 0), " +
                         nameOfRow("backup_sets", "?11", "?12") + ", NULLIF(?13, 0), " +
                         nameOfRow("subclients", "?13", "?14") + ", " + nameOfRow("media_agents", "?26", "?15") +
                         ", ?16, ?17, ?18, ?19, ?20, ?21, ?22, ?23, NULLIF(?24, 0), " +
                         nameOfRow("clients", "?24", "?25") + ", NULLIF(?26, 0))",
                     {job.category, job.operation, job.state, job.phase, job.target.clientId, job.target.clientName,
                      job.target.appType, job.target.appName, job.target.instanceId, job.target.instanceName,
                      job.target.backupSetId, job.target.backupSetName, job.target.subclientId,
                      job.target.subclientName, job.mediaAgentName, job.storagePolicyName, job.backupLevel,
                      job.options, job.priority, isState(job.state, State::Completed) ? 100 : 0, job.description,
                      start, finished ? start : 0, job.destinationClientId, job.destinationClientName,
                      mediaAgentId});
    if (!insert.run()) return kCode<"StoreFailure">;
    const int64_t created = sqlite3_last_insert_rowid(store.handle());
    for (const FailureReason& reason : job.reasons)
        if (!insertReason(store, created, reason)) return kCode<"StoreFailure">;
    if (!index::recordContent(store, created, job)) return kCode<"StoreFailure">;
    if (!write.commit()) return kCode<"StoreFailure">;
    *id = created;
    return 0;
}

YSDKResult jobsReply(Store& store, int64_t jobId, const std::string& clientName, std::string* xml) {
    ReadTransaction reading(store);
    const std::initializer_list<Value> values = {int64_t{0}, jobId, int64_t{0}, clientName, "", "", "", "", ""};
    Statement query(store.handle(), std::string("SELECT ") + kJobColumns + listedJobs() + " ORDER BY id", values);
    Statement reasonQuery(store.handle(), reasonsOf(listedJobs()), values);
    std::vector<JobRecord> jobs;
    if (!readJobs(query, reasonQuery, &jobs)) return kCode<"StoreFailure">;
    std::vector<OrvantaUtilities::YJob> messages;
    StateCounts counts;
    data::AwaitedReading waits(store);
    for (JobRecord& job : jobs) {
        if (!data::asListed(waits, &job)) return kCode<"StoreFailure">;
        countState(job.state, &counts);
        messages.push_back(jobMessage(job));
    }
    *xml = xmlReply(std::move(messages), counts);
    return 0;
}

YSDKResult setState(Store& store, int64_t id, const std::string& state) {
    if (!isKnownState(state)) return kCode<"BadRequest">;
    WriteTransaction write(store);
    if (!write.begun()) return write.failure();
    JobRecord job;
    if (YSDKResult found = readJob(store, id, &job)) return found;
    if (isFinishedState(job.state)) return kCode<"JobStateRefused">;
    if (isState(state, State::Completed)) {
        data::Awaited waiting;
        if (!data::awaited(store, job, &waiting)) return kCode<"StoreFailure">;
        if (waiting.code != 0) return refuseWithText(waiting.code, waiting.reason);
    }
    Statement update(store.handle(),
                     "UPDATE jobs SET state = ?2, end_time = ?3, "
                     "percent_complete = CASE WHEN ?4 THEN 100 ELSE percent_complete END WHERE id = ?1",
                     {id, state, isFinishedState(state) ? now() : 0, isState(state, State::Completed)});
    if (!update.run()) return kCode<"StoreFailure">;
    if (isState(state, State::Completed)) {
        if (!data::recordCompletedJob(store, job)) return kCode<"StoreFailure">;
        if (YSDKResult failed = index::recordBackup(store, job, now())) return failed;
    }
    return write.commit() ? 0 : kCode<"StoreFailure">;
}

YSDKResult failJob(Store& store, int64_t id, const FailureReason& reason) {
    WriteTransaction write(store);
    if (!write.begun()) return write.failure();
    if (YSDKResult refused = setState(store, id, std::string(stateText(State::Failed)))) return refused;
    if (!insertReason(store, id, reason)) return kCode<"StoreFailure">;
    return write.commit() ? 0 : kCode<"StoreFailure">;
}

}  // namespace ysdk::jobs

using namespace ysdk;
using namespace ysdk::jobs;

YSDKResult YSDKGetJobs(const _YGetJobsParameters* request, _YGetJobsInfo* result, std::string* xml) {
    if (!request) return kCode<"BadRequest">;
    Call call("YSDKGetJobs", {{"category", std::to_string(request->category)},
                              {"jobId", std::to_string(request->jobId)},
                              {"xmlReply", std::to_string(request->xmlReply)},
                              {"appType", std::to_string(request->appType)},
                              {"clientName", FieldText(request->clientName)},
                              {"appName", FieldText(request->appName)},
                              {"instanceName", FieldText(request->instanceName)},
                              {"backupSetName", FieldText(request->backupSetName)},
                              {"subclientName", FieldText(request->subclientName)},
                              {"xmlInput", request->xmlInput},
                              {"waitForCompletion", yesNo(request->waitForCompletion)},
                              {"waitTimeoutSeconds", std::to_string(request->waitTimeoutSeconds)},
                              {"xml", yesNo(xml != nullptr)}});
    if (call.code()) return call.code();
    if (!result || (request->category & ~(kAdminJobs | kBackupJobs | kRestoreJobs)) != 0) return kCode<"BadRequest">;
    std::string named;
    if (!request->xmlInput.empty() && !jobIdsNamed(request->xmlInput, &named))
        return refuseWithText(kCode<"BadRequest">,
                              "The XML input of the job listing names no job: it names each job as <job id=\"4\"/> "
                              "(<jobs><job id=\"4\"/><job id=\"6\"/></jobs>).");
    if (request->waitForCompletion) {
        if (request->jobId <= 0 || request->waitTimeoutSeconds < 0) return kCode<"BadRequest">;
        if (YSDKResult waited =
                waitForJob(call.store(), currentSession()->session.id, request->jobId, request->waitTimeoutSeconds))
            return waited;
    }
    // The jobs are counted first, so that the array is made once; then each
    // row is read once into `job` and its element filled in place.
    Store& store = call.store();
    ReadTransaction reading(store);
    const std::initializer_list<Value> values = {request->category,
                                                 request->jobId,
                                                 request->appType,
                                                 FieldText(request->clientName),
                                                 FieldText(request->appName),
                                                 FieldText(request->instanceName),
                                                 FieldText(request->backupSetName),
                                                 FieldText(request->subclientName),
                                                 named};
    Statement count(store.handle(), std::string("SELECT count(*)") + listedJobs(), values);
    if (firstRow(count, kCode<"StoreFailure">) != 0) return kCode<"StoreFailure">;
    const size_t rows = static_cast<size_t>(count.integer(0));
    if (rows > INT32_MAX) return kCode<"StoreFailure">;
    Statement query(store.handle(), std::string("SELECT ") + kJobColumns + listedJobs() + " ORDER BY id", values);
    Statement reasonQuery(store.handle(), reasonsOf(listedJobs()), values);
    result->jobs = nullptr;
    result->count = 0;
    result->running = result->pending = result->suspended = result->waiting = result->queued = 0;
    if (rows == 0) return kSdkNoRecords;
    std::unique_ptr<_YJobInfo[]> array;
    if (request->xmlReply == 0 && !call.nullArray()) array.reset(new (kAnswerArray) _YJobInfo[rows]);
    std::vector<OrvantaUtilities::YJob> messages;
    StateCounts counts;
    ReasonCursor reasons(reasonQuery);
    data::AwaitedReading waits(store);
    JobRecord job;
    size_t filled = 0;
    Statement::Step step = Statement::Step::Done;
    while (filled < rows && (step = query.step()) == Statement::Step::Row) {
        readJobRow(query, &job);
        reasons.take(job.id, &job.reasons);
        if (!data::asListed(waits, &job)) return kCode<"StoreFailure">;
        countState(job.state, &counts);
        if (array) fillJobInfo(job, array[filled]);
        if (xml) messages.push_back(jobMessage(job));
        ++filled;
    }
    if (step == Statement::Step::Error || reasons.failed() || filled != rows) return kCode<"StoreFailure">;
    result->running = counts.running;
    result->pending = counts.pending;
    result->suspended = counts.suspended;
    result->waiting = counts.waiting;
    result->queued = counts.queued;
    if (array) {
        result->jobs = array.release();
        result->count = static_cast<int>(rows);
    }
    if (xml) *xml = xmlReply(std::move(messages), counts);
    return 0;
}

YSDKResult YSDKJobControl(const _YJobControlParameters* request, _YJobControlInfo* result) {
    if (!request) return kCode<"BadRequest">;
    Fields fields = {{"operation", std::to_string(request->operation)},
                     {"jobId", std::to_string(request->jobId)},
                     {"priority", std::to_string(request->priority)}};
    addPair(fields, "client", request->clientId, FieldText(request->clientName));
    fields.push_back({"appType", std::to_string(request->appType)});
    addPair(fields, "instance", request->instanceId, FieldText(request->instanceName));
    addPair(fields, "backupSet", request->backupSetId, FieldText(request->backupSetName));
    addPair(fields, "subclient", request->subclientId, FieldText(request->subclientName));
    addPair(fields, "mediaAgent", request->mediaAgentId, FieldText(request->mediaAgentName));
    fields.insert(fields.end(), {{"totalFilesToTransfer", request->totalFilesToTransfer},
                                 {"filesTransferred", request->filesTransferred},
                                 {"filesSinceLastUpdate", request->filesSinceLastUpdate},
                                 {"totalBytesToTransfer", request->totalBytesToTransfer},
                                 {"allJobs", yesNo(request->allJobs)},
                                 {"autoResumeInterval", std::to_string(request->autoResumeInterval)}});
    Call call("YSDKJobControl", fields);
    if (call.code()) return call.code();
    if (!wellFormed(*request)) return kCode<"BadRequest">;
    Store& store = call.store();
    WriteTransaction write(store);
    if (!write.begun()) return write.failure();
    std::vector<JobRecord> jobs;
    if (YSDKResult selected = selectJobs(store, *request, &jobs)) return selected;
    std::vector<_YJobLeft> left;
    if (YSDKResult refused = keepSteerable(store, *request, &jobs, &left)) return refused;
    if (request->operation == kJobPin || request->operation == kJobUnpin) return refusePin(jobs.front().id);
    bool changed = false;
    for (JobRecord& job : jobs) {
        if (!applyOperation(*request, &job)) continue;
        if (!storeChange(store, job)) return kCode<"StoreFailure">;
        changed = true;
    }
    if (!changed) return kCode<"JobStateRefused">;
    if (!write.commit()) return kCode<"StoreFailure">;
    if (result) result->notSteerable = std::move(left);
    return 0;
}
