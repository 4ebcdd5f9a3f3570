// The stand-in Hubserve's job history, job retention and job summary report.

#include "ysdk/JobHistory.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <set>

#include "kslib/DateTime.h"
#include "kslib/Files.h"
#include "sdk/YSDK.h"
#include "ysdk/Answer.h"
#include "ysdk/JobData.h"
#include "ysdk/Jobs.h"
#include "ysdk/RequestText.h"

namespace ysdk::history {

namespace {

// The report's status bits.
constexpr uint64_t kReportStatusBits =
    kReportCompleted | kReportFailed | kReportKilled | kReportPartlySucceeded | kReportRunning | kReportDelayed;

std::string hex(uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%" PRIx64, value);
    return text;
}

// The job category of a history job type.
int historyCategory(int64_t jobType) {
    switch (jobType) {
    case kHistoryBackupJobs: return jobs::kBackupJobs;
    case kHistoryRestoreJobs: return jobs::kRestoreJobs;
    case kHistoryAdminJobs: return jobs::kAdminJobs;
    default: return 0;
    }
}

// A time range: both ends given and readable, or neither given.
struct Window {
    bool given = false;
    int64_t from = 0;
    int64_t to = 0;
};
// 0, BadRequest for a time that cannot be read or one end alone, or
// StartAfterEnd naming both times.
YSDKResult readWindow(const _YTime& start, const _YTime& end, Window* window) {
    if (start.dateTime.empty() && end.dateTime.empty()) return 0;
    window->given = true;
    if (!readLocalTime(start.dateTime, &window->from) || !readLocalTime(end.dateTime, &window->to))
        return kCode<"BadRequest">;
    if (window->from <= window->to) return 0;
    return refuseWithText(kCode<"StartAfterEnd">, "The start time " + start.dateTime + " is after the end time " +
                                                      end.dateTime + ": give a start at or before the end.");
}

// One finished or active job as the history and the report show it.
struct HistoryJob {
    int64_t id = 0;
    int category = 0;
    std::string operation, state;
    int clientId = 0, appType = 0, instanceId = 0, backupSetId = 0, subclientId = 0;
    std::string clientName, appName, instanceName, backupSetName, subclientName, storagePolicy, destinationClient;
    int64_t startTime = 0, endTime = 0, sizeBytes = 0;
    std::vector<std::string> reasons;
};

bool readHistoryJobs(Store& store, std::vector<HistoryJob>* jobs) {
    Statement query(store.handle(),
                    "SELECT id, category, operation, state, client_id, app_type, instance_id, backup_set_id, "
                    "subclient_id, client_name, app_name, instance_name, backup_set_name, subclient_name, "
                    "storage_policy_name, destination_client_name, start_time, end_time, size_bytes, "
                    "(SELECT group_concat(code || ' ' || text, '; ') FROM "
                    "(SELECT code, text FROM job_reasons r WHERE r.job_id = jobs.id ORDER BY position)) "
                    "FROM jobs ORDER BY id");
    return forEachRow(query, [jobs](const Row& row) {
        HistoryJob job;
        job.id = row.integer64(0);
        job.category = row.integer(1);
        job.operation = row.text(2);
        job.state = row.text(3);
        job.clientId = row.integer(4);
        job.appType = row.integer(5);
        job.instanceId = row.integer(6);
        job.backupSetId = row.integer(7);
        job.subclientId = row.integer(8);
        job.clientName = row.text(9);
        job.appName = row.text(10);
        job.instanceName = row.text(11);
        job.backupSetName = row.text(12);
        job.subclientName = row.text(13);
        job.storagePolicy = row.text(14);
        job.destinationClient = row.text(15);
        job.startTime = row.integer64(16);
        job.endTime = row.integer64(17);
        job.sizeBytes = row.integer64(18);
        if (!row.text(19).empty()) job.reasons.emplace_back(row.text(19));
        jobs->push_back(std::move(job));
    });
}

bool historySelects(const _YGetJobHistoryParameters& request, const Window& window, const HistoryJob& job) {
    if ((job.category & historyCategory(request.jobType)) == 0 || !jobs::isFinishedState(job.state)) return false;
    const uint64_t mask = request.statusMask;
    const bool stateWanted = (mask & kHistoryAnyFinished) != 0 ||
                             ((mask & kHistoryCompleted) && jobs::isState(job.state, jobs::State::Completed)) ||
                             ((mask & kHistoryFailed) && jobs::isState(job.state, jobs::State::Failed)) ||
                             ((mask & kHistoryKilled) && jobs::isState(job.state, jobs::State::Killed));
    if (!stateWanted) return false;
    if ((mask & kHistorySystemState) && job.operation.find("System State") == std::string::npos) return false;
    const std::pair<int64_t, int64_t> filters[] = {{request.clientId, job.clientId},
                                                   {request.appType, job.appType},
                                                   {request.instanceId, job.instanceId},
                                                   {request.backupSetId, job.backupSetId},
                                                   {request.subclientId, job.subclientId}};
    for (const auto& [wanted, held] : filters)
        if (wanted != 0 && wanted != held) return false;
    return !window.given || (job.startTime >= window.from && job.startTime <= window.to);
}

void fillHistory(const HistoryJob& job, _YJobHistoryInfo& info) {
    info.jobId = job.id;
    copyText(info.status, job.state);
    copyText(info.appName, job.appName);
    copyText(info.backupSetName, job.backupSetName);
    copyText(info.subclientName, job.subclientName);
    copyText(info.storagePolicyName, job.storagePolicy);
    copyText(info.startTimeText, localTimeText(job.startTime));
    copyText(info.endTimeText, localTimeText(job.endTime));
    copyText(info.instanceName, job.instanceName);
    info.startTime = job.startTime;
    info.endTime = job.endTime;
    copyText(info.clientName, job.clientName);
    copyText(info.destinationClientName, job.destinationClient);
    copyText(info.operationType, job.operation);
}

// The copy of a policy and copy name, each in any case or spelling
// (findNamed: the copy within the policy); kCode<"NoSuchCopy"> when none.
YSDKResult findCopy(Store& store, const std::string& policy, const std::string& copy, int64_t* copyId) {
    int64_t policyId = 0;
    if (YSDKResult missing = findNamed(store, "storage_policies", {}, 0, policy, kCode<"NoSuchCopy">, &policyId))
        return missing;
    return findNamed(store, "storage_policy_copies", {policyId}, 0, copy, kCode<"NoSuchCopy">, copyId);
}

// A job is retained only on a copy that holds it: on any other copy the
// retention is refused, naming the job and the copy.
YSDKResult refuseUnheld(Store& store, int64_t jobId, int64_t copyId) {
    bool holds = false;
    if (!data::holdsJob(store, jobId, copyId, &holds)) return kCode<"StoreFailure">;
    if (holds) return 0;
    Statement names(store.handle(),
                    "SELECT c.name, p.name FROM storage_policy_copies c JOIN storage_policies p ON p.id = c.policy_id "
                    "WHERE c.id = ?1",
                    {copyId});
    if (YSDKResult failed = firstRow(names, kCode<"StoreFailure">)) return failed;
    return refuseWithText(kCode<"JobNotOnCopy">, "Job " + std::to_string(jobId) + " has no data on the copy " +
                                                     names.text(0) + " of the storage policy " + names.text(1) +
                                                     ": a job is retained only on a copy that holds it.");
}

YSDKResult retain(Store& store, const _YJobRetentionParameters& request) {
    // A retention until a date (0) carries the date; a release carries none.
    int64_t until = 0;
    if (request.operation == kJobPin && request.retainForever == kRetainUntilDate) {
        if (!readLocalTime(request.retainUntil.dateTime, &until) || until <= 0) return kCode<"BadRequest">;
    } else if (request.operation == kJobPin && request.retainForever != kRetainForever) {
        return kCode<"BadRequest">;
    }
    WriteTransaction write(store);
    if (!write.begun()) return write.failure();
    jobs::JobRecord job;
    if (YSDKResult found = jobs::readJob(store, request.jobId, &job)) return found;
    int64_t copyId = 0;
    if (YSDKResult found = findCopy(store, FieldText(request.storagePolicyName), FieldText(request.copyName), &copyId))
        return found;
    if (request.operation == kJobPin) {
        if (YSDKResult refused = refuseUnheld(store, request.jobId, copyId)) return refused;
        if (!retainOn(store, request.jobId, copyId, until)) return kCode<"StoreFailure">;
    } else {
        // Releasing a job the copy does not keep, or does not hold, leaves nothing to do.
        if (!releaseRetention(store, request.jobId, copyId)) return kCode<"StoreFailure">;
    }
    return write.commit() ? 0 : kCode<"StoreFailure">;
}

// The report's job categories of a report kind; 0 for an unknown kind.
int reportCategories(uint64_t kind) {
    switch (kind) {
    case kReportBackup: return jobs::kBackupJobs;
    case kReportRestore: return jobs::kRestoreJobs;
    case kReportAdmin: return jobs::kAdminJobs;
    case kReportAll: return jobs::kAdminJobs | jobs::kBackupJobs | jobs::kRestoreJobs;
    default: return 0;
    }
}

const char* reportKindName(uint64_t kind) {
    switch (kind) {
    case kReportBackup: return "Backup";
    case kReportRestore: return "Restore";
    case kReportAdmin: return "Administrative";
    default: return "All";
    }
}

bool reportStatusSelects(uint64_t bits, const std::string& state) {
    if ((bits & kReportStatusBits) == 0) return true;
    return ((bits & kReportCompleted) && jobs::isState(state, jobs::State::Completed)) ||
           ((bits & kReportFailed) && jobs::isState(state, jobs::State::Failed)) ||
           ((bits & kReportKilled) && jobs::isState(state, jobs::State::Killed)) ||
           ((bits & kReportRunning) && jobs::isState(state, jobs::State::Running)) ||
           ((bits & kReportDelayed) && jobs::isActiveState(state) && !jobs::isState(state, jobs::State::Running));
}

// The clients the report is limited to: those named and the members of the
// groups named; an empty set when neither is given.
bool reportClients(Store& store, const _YJobSummaryReportParameters& request, std::set<int64_t>* clients) {
    clients->insert(request.clientIds.begin(), request.clientIds.end());
    for (int group : request.clientGroupIds) {
        Statement members(store.handle(), "SELECT client_id FROM client_group_members WHERE group_id = ?1",
                          {static_cast<int64_t>(group)});
        std::vector<int> ids;
        if (!readIds(members, &ids)) return false;
        clients->insert(ids.begin(), ids.end());
    }
    return true;
}

std::string htmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

// A tab or line end inside a text cell would break the text report's lines.
std::string plainCell(const std::string& text) {
    std::string out = text;
    std::replace_if(out.begin(), out.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return out;
}

const char* const kReportHeads[] = {"Job ID", "Operation", "Client", "Datapod",     "Instance",    "Backup Set",
                                    "Subclient", "Status", "Start Time", "End Time", "Size (bytes)", "Failure Reason"};

std::vector<std::string> reportCells(const HistoryJob& job) {
    return {std::to_string(job.id),      job.operation,       job.clientName,
            job.appName,                 job.instanceName,    job.backupSetName,
            job.subclientName,           job.state,           localTimeText(job.startTime),
            job.endTime ? localTimeText(job.endTime) : "",    std::to_string(job.sizeBytes),
            job.reasons.empty() ? "" : job.reasons.front()};
}

struct ReportText {
    std::string title;
    std::vector<std::string> facts;        // lines about the request
    std::vector<std::string> description;  // the description lines, when asked for
    std::vector<HistoryJob> jobs;
};

std::string renderText(const ReportText& report) {
    std::string text = report.title + "\n";
    for (const std::string& fact : report.facts) text += plainCell(fact) + "\n";
    for (const std::string& line : report.description) text += plainCell(line) + "\n";
    text += "\n";
    text += joined(kReportHeads, "\t") + "\n";
    for (const HistoryJob& job : report.jobs) text += joined(reportCells(job), "\t", plainCell) + "\n";
    text += "Jobs: " + std::to_string(report.jobs.size()) + "\n";
    return text;
}

std::string renderHtml(const ReportText& report) {
    std::string html = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                       htmlEscaped(report.title) + "</title>\n</head>\n<body>\n<h1>" + htmlEscaped(report.title) +
                       "</h1>\n";
    for (const std::string& fact : report.facts) html += "<p>" + htmlEscaped(fact) + "</p>\n";
    for (const std::string& line : report.description) html += "<p class=\"description\">" + htmlEscaped(line) + "</p>\n";
    html += "<table border=\"1\">\n<tr>";
    for (const char* head : kReportHeads) html += std::string("<th>") + head + "</th>";
    html += "</tr>\n";
    for (const HistoryJob& job : report.jobs) {
        html += "<tr>";
        for (const std::string& cell : reportCells(job)) html += "<td>" + htmlEscaped(cell) + "</td>";
        html += "</tr>\n";
    }
    html += "</table>\n<p>Jobs: " + std::to_string(report.jobs.size()) + "</p>\n</body>\n</html>\n";
    return html;
}

// Writes the report at the request's destination, or at a file of the
// Hubserve's own whose path `written` then names.
YSDKResult writeReport(Store& store, const _YJobSummaryReportParameters& request, std::string* written) {
    const int categories = reportCategories(request.reportKind);
    if (categories == 0 || request.lastHours < 1 ||
        (request.outputFormat != 0 && request.outputFormat != 1))
        return kCode<"BadRequest">;
    Window window;
    if (YSDKResult refused = readWindow(request.startTime, request.endTime, &window)) return refused;
    if (!window.given) {
        window.to = static_cast<int64_t>(std::time(nullptr));
        window.from = window.to - static_cast<int64_t>(request.lastHours) * 3600;
    }
    std::set<int64_t> clients;
    std::vector<HistoryJob> all;
    if (!reportClients(store, request, &clients) || !readHistoryJobs(store, &all)) return kCode<"StoreFailure">;

    ReportText report;
    report.title = std::string("Job Summary Report: ") + reportKindName(request.reportKind) + " jobs";
    report.facts = {"Hubcell: " + store.host(),
                    "From " + localTimeText(window.from) + " to " + localTimeText(window.to),
                    "Filters: " + hex(request.filterBits) + ", Datapod mask: " + hex(request.appTypeMask)};
    if (request.filterBits & kReportDescription) report.description = request.descriptionLines;
    for (HistoryJob& job : all) {
        if ((job.category & categories) == 0 || !reportStatusSelects(request.filterBits, job.state)) continue;
        if (!clients.empty() && clients.count(job.clientId) == 0) continue;
        if (request.jobId > 0 && job.id != request.jobId) continue;
        if (job.startTime < window.from || job.startTime > window.to) continue;
        report.jobs.push_back(std::move(job));
    }
    const bool text = request.outputFormat == 1;
    const std::string content = text ? renderText(report) : renderHtml(report);
    std::string path = request.destinationPath;
    if (path.empty()) {
        // Without a destination the report goes to the Hubserve's own folder.
        std::error_code failed;
        const std::filesystem::path folder = std::filesystem::path(storeFolder()) / "reports";
        std::filesystem::create_directories(folder, failed);
        path = (folder / (text ? "jobsummary.txt" : "jobsummary.html")).string();
    }
    if (const int failed = setData(path, content, 0644)) return refuseForFile(kCode<"ReportNotWritten">, path, failed);
    *written = path;
    return 0;
}

}  // namespace

bool readLocalTime(const std::string& text, int64_t* seconds) {
    int numbers[6] = {};
    const int read = kslib::scanDateTime(text, numbers);
    if (read != 5 && read != 6) return false;
    const kslib::CalendarTime time = kslib::calendarTime(numbers);
    if (!kslib::inRange(time)) return false;
    const kslib::LocalSeconds local = kslib::localSeconds(time);
    if (!local.exists) return false;
    *seconds = local.seconds;
    return true;
}

std::string localTimeText(int64_t seconds) {
    const std::time_t when = static_cast<std::time_t>(seconds);
    std::tm local{};
    char text[64] = {};
    if (localtime_r(&when, &local))
        std::snprintf(text, sizeof text, "%d/%02d/%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                      local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

YSDKResult readRetention(Store& store, int64_t jobId, std::vector<Retention>* retention) {
    Statement query(store.handle(),
                    "SELECT p.name, c.name, r.retain_until FROM job_retention r "
                    "JOIN storage_policy_copies c ON c.id = r.copy_id JOIN storage_policies p ON p.id = c.policy_id "
                    "WHERE r.job_id = ?1 ORDER BY c.id",
                    {jobId});
    const bool read = forEachRow(query, [retention](const Row& row) {
        retention->push_back(Retention{std::string(row.text(0)), std::string(row.text(1)), row.integer64(2)});
    });
    return read ? 0 : kCode<"StoreFailure">;
}

bool updatePinned(Store& store, int64_t jobId) {
    Statement pinned(store.handle(),
                     "UPDATE jobs SET pinned = EXISTS(SELECT 1 FROM job_retention WHERE job_id = ?1) WHERE id = ?1",
                     {jobId});
    return pinned.run();
}

bool retainOn(Store& store, int64_t jobId, int64_t copyId, int64_t until) {
    Statement upsert(store.handle(),
                     "INSERT INTO job_retention(job_id, copy_id, retain_until) VALUES(?1, ?2, ?3) "
                     "ON CONFLICT(job_id, copy_id) DO UPDATE SET retain_until = excluded.retain_until",
                     {jobId, copyId, until});
    return upsert.run() && updatePinned(store, jobId);
}

bool releaseRetention(Store& store, int64_t jobId, int64_t copyId) {
    Statement release(store.handle(), "DELETE FROM job_retention WHERE job_id = ?1 AND copy_id = ?2", {jobId, copyId});
    return release.run() && updatePinned(store, jobId);
}

}  // namespace ysdk::history

using namespace ysdk;
using namespace ysdk::history;

YSDKResult YSDKGetJobHistory(const _YGetJobHistoryParameters* request, _YJobHistoryInfo** records, int32_t* count) {
    if (!request) return kCode<"BadRequest">;
    Call call("YSDKGetJobHistory", {{"clientId", std::to_string(request->clientId)},
                                    {"appType", std::to_string(request->appType)},
                                    {"instanceId", std::to_string(request->instanceId)},
                                    {"backupSetId", std::to_string(request->backupSetId)},
                                    {"subclientId", std::to_string(request->subclientId)},
                                    {"statusMask", hex(request->statusMask)},
                                    {"jobType", std::to_string(request->jobType)},
                                    {"startTime", request->startTime.dateTime},
                                    {"endTime", request->endTime.dateTime}});
    if (call.code()) return call.code();
    Window window;
    if (!records || !count || historyCategory(request->jobType) == 0) return kCode<"BadRequest">;
    if (YSDKResult refused = readWindow(request->startTime, request->endTime, &window)) return refused;
    std::vector<HistoryJob> all;
    if (!readHistoryJobs(call.store(), &all)) return kCode<"StoreFailure">;
    std::vector<const HistoryJob*> chosen;
    for (const HistoryJob& job : all)
        if (historySelects(*request, window, job)) chosen.push_back(&job);
    if (call.nullArray()) {
        *records = nullptr;
        *count = 0;
        return 0;
    }
    std::unique_ptr<_YJobHistoryInfo[]> array(new _YJobHistoryInfo[chosen.size()]);
    for (size_t i = 0; i < chosen.size(); ++i) fillHistory(*chosen[i], array[i]);
    *records = array.release();
    *count = static_cast<int32_t>(chosen.size());
    return 0;
}

YSDKResult YSDKJobRetention(const _YJobRetentionParameters* request) {
    if (!request) return kCode<"BadRequest">;
    Call call("YSDKJobRetention", {{"operation", hex(static_cast<uint32_t>(request->operation))},
                                   {"jobId", std::to_string(request->jobId)},
                                   {"storagePolicyName", FieldText(request->storagePolicyName)},
                                   {"copyName", FieldText(request->copyName)},
                                   {"retainUntil", request->retainUntil.dateTime},
                                   {"retainForever", std::to_string(request->retainForever)}});
    if (call.code()) return call.code();
    if (request->operation != kJobPin && request->operation != kJobUnpin) return kCode<"BadRequest">;
    return retain(call.store(), *request);
}

YSDKResult YSDKGetJobSummaryReport(_YJobSummaryReportParameters* request) {
    if (!request) return kCode<"BadRequest">;
    Call call("YSDKGetJobSummaryReport", {{"reportKind", hex(request->reportKind)},
                                         {"clientIds", joined(request->clientIds)},
                                         {"clientGroupIds", joined(request->clientGroupIds)},
                                         {"filterBits", hex(request->filterBits)},
                                         {"startTime", request->startTime.dateTime},
                                         {"endTime", request->endTime.dateTime},
                                         {"destinationPath", request->destinationPath},
                                         {"appTypeMask", hex(request->appTypeMask)},
                                         {"outputFormat", std::to_string(request->outputFormat)},
                                         {"lastHours", std::to_string(request->lastHours)},
                                         {"jobId", std::to_string(request->jobId)},
                                         {"descriptionLines", joined(request->descriptionLines)}});
    if (call.code()) return call.code();
    return writeReport(call.store(), *request, &request->destinationPath);
}
