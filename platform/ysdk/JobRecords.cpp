#include "ysdk/JobRecords.h"

#include <strings.h>

#include <cctype>
#include <utility>

#include "ysdk/Answer.h"
#include "ysdk/Errors.h"

namespace ysdk::jobs {

std::string_view stateText(State state) {
    switch (state) {
    case State::Running: return "Running";
    case State::Pending: return "Pending";
    case State::Waiting: return "Waiting";
    case State::Suspended: return "Suspended";
    case State::Queued: return "Queued";
    case State::Completed: return "Completed";
    case State::Failed: return "Failed";
    case State::Killed: return "Killed";
    }
    return "";
}

bool isFinished(State state) { return state == State::Completed || state == State::Failed || state == State::Killed; }

std::optional<State> stateNamed(std::string_view text) {
    for (State state : kStates)
        if (isState(text, state)) return state;
    return std::nullopt;
}

bool isState(std::string_view text, State state) {
    const std::string_view stored = stateText(state);
    return text.size() == stored.size() && strncasecmp(text.data(), stored.data(), text.size()) == 0;
}

bool isKnownState(const std::string& state) { return stateNamed(state).has_value(); }
bool isActiveState(const std::string& state) {
    const std::optional<State> named = stateNamed(state);
    return named && !isFinished(*named);
}
bool isFinishedState(const std::string& state) {
    const std::optional<State> named = stateNamed(state);
    return named && isFinished(*named);
}

std::string isJobState(std::string_view stateColumn, State state) {
    std::string sql(stateColumn);
    sql += " = '";
    sql += stateText(state);
    sql += "' COLLATE NOCASE";
    return sql;
}

// Each finished state compared in turn, without regard to ASCII case: SQLite
// costs a row less this way than lower() and an IN list, a look-up of its own.
std::string isActiveJob(const std::string& stateColumn) {
    std::string finished;
    for (State state : kStates)
        if (isFinished(state)) finished += (finished.empty() ? "" : " OR ") + isJobState(stateColumn, state);
    return "NOT (" + finished + ")";
}
std::string isKnownJobState(const std::string& stateColumn) {
    std::string states;
    for (State state : kStates) {
        states += states.empty() ? "'" : ", '";
        for (char c : stateText(state)) states += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        states += "'";
    }
    return "lower(" + stateColumn + ") IN (" + states + ")";
}

// A join, not "job_id IN (...)": the reasons are few beside the jobs, and
// each is looked up by its job's id rather than every job selected first.
std::string reasonsOf(const std::string& selection) {
    return "SELECT r.job_id, r.code, r.text FROM job_reasons r JOIN (SELECT id" + selection +
           ") listed ON listed.id = r.job_id ORDER BY r.job_id, r.position";
}

void readJobRow(const Statement& query, JobRecord* job) {
    const Row row(query);
    job->id = row.integer64(0);
    job->category = row.integer(1);
    job->operation = row.text(2);
    job->state = row.text(3);
    job->phase = row.text(4);
    job->target.clientId = row.integer(5);
    job->target.clientName = row.text(6);
    job->target.appType = row.integer(7);
    job->target.appName = row.text(8);
    job->target.instanceId = row.integer(9);
    job->target.instanceName = row.text(10);
    job->target.backupSetId = row.integer(11);
    job->target.backupSetName = row.text(12);
    job->target.subclientId = row.integer(13);
    job->target.subclientName = row.text(14);
    job->mediaAgentName = row.text(15);
    job->storagePolicyName = row.text(16);
    job->backupLevel = row.text(17);
    job->options = row.text(18);
    job->priority = row.integer(19);
    job->percentComplete = row.integer(20);
    job->pinned = row.integer(21) != 0;
    job->totalFiles = row.text(22);
    job->filesTransferred = row.text(23);
    job->filesSinceLastUpdate = row.text(24);
    job->totalBytes = row.text(25);
    job->autoResumeInterval = row.integer(26);
    job->description = row.text(27);
    job->startTime = row.integer64(28);
    job->endTime = row.integer64(29);
}

void ReasonCursor::take(int64_t jobId, std::vector<FailureReason>* reasons) {
    reasons->clear();
    while (step_ == Statement::Step::Row && query_.integer(0) < jobId) step();
    while (step_ == Statement::Step::Row && query_.integer(0) == jobId) {
        reasons->push_back(FailureReason{query_.integer(1), std::string(query_.textView(2))});
        step();
    }
}

bool readJobs(Statement& query, Statement& reasonQuery, std::vector<JobRecord>* jobs) {
    ReasonCursor reasons(reasonQuery);
    Statement::Step step;
    while ((step = query.step()) == Statement::Step::Row) {
        JobRecord job;
        readJobRow(query, &job);
        reasons.take(job.id, &job.reasons);
        jobs->push_back(std::move(job));
    }
    return step == Statement::Step::Done && !reasons.failed();
}

YSDKResult readJob(Store& store, int64_t id, JobRecord* job) {
    const std::string selection = " FROM jobs WHERE id = ?1";
    Statement query(store.handle(), std::string("SELECT ") + kJobColumns + selection, {id});
    Statement reasons(store.handle(), reasonsOf(selection), {id});
    std::vector<JobRecord> jobs;
    if (!readJobs(query, reasons, &jobs)) return kCode<"StoreFailure">;
    if (jobs.empty()) return kCode<"NoSuchJob">;
    *job = std::move(jobs.front());
    return 0;
}

}  // namespace ysdk::jobs
