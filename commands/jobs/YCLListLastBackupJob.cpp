// ylist lastjob: the finished backup job of a client whose start time is the
// latest, narrowed like the job history listing to an agent type, instance,
// backup set, subclient and one final status; one row.

#include <strings.h>

#include <string>

#include "commands/jobs/JobHistory.h"
#include "kslib/DateTime.h"
#include "sdk/FieldText.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/Messages.h"
#include "ycommand/Commands.h"

namespace {

struct LastJobOptions {
    JobHistoryFilter filter;
    std::string jobStatus;
};

CommandOptions LastJobOptionTable(LastJobOptions& o) {
    return {"Lists last backupjob",
            {Option::Hubserver(),
             {"c", o.filter.client, kClientHelp},
             {"a", o.filter.agent, kAgentTypeHelp},
             {"i", o.filter.instance, Optional(kInstanceHelp)},
             {"b", o.filter.backupSet, kBackupSetHelp},
             {"s", o.filter.subclient, kSubclientHelp},
             {"js", o.jobStatus, Optional({"job status", "Completed|Failed|Killed"})},
             Option::TokenFile(),
             Option::Token(),
             Option::Help()}};
}

// The whole status mask of a final status word (any case); 0 for another word.
uint64_t StatusMask(const std::string& word) {
    if (word.empty()) return kHistoryBackupStatus | kHistoryAnyFinished;
    if (strcasecmp(word.c_str(), "Completed") == 0) return kHistoryBackupStatus | kHistoryCompleted;
    if (strcasecmp(word.c_str(), "Failed") == 0) return kHistoryBackupStatus | kHistoryFailed;
    if (strcasecmp(word.c_str(), "Killed") == 0) return kHistoryBackupStatus | kHistoryKilled;
    return 0;
}

// The entry shown: the latest start time; of equal ones the first listed.
const _YJobHistoryInfo& LatestJob(const SdkArray<_YJobHistoryInfo>& entries) {
    int chosen = 0;
    time_t latest = ToUnixTime(FieldText(entries.items[0].startTimeText));
    for (int i = 1; i < entries.size(); ++i) {
        const time_t start = ToUnixTime(FieldText(entries.items[i].startTimeText));
        if (start > latest) {
            latest = start;
            chosen = i;
        }
    }
    return entries.items[chosen];
}

void PrintJob(OutputFormatter& out, const _YJobHistoryInfo& job, const _YGetJobHistoryParameters& request) {
    const bool agentShown = request.appType == 0;
    const bool backupSetShown = request.appType == 0 || request.backupSetId == 0;
    const std::string status = FieldText(job.status), policy = FieldText(job.storagePolicyName),
                      agent = FieldText(job.appName), backupSet = FieldText(job.backupSetName),
                      subclient = FieldText(job.subclientName), instance = FieldText(job.instanceName),
                      start = FieldText(job.startTimeText);
    std::vector<OutputFormatter::CellValue> cells = {job.jobId, status.c_str(), policy.c_str()};
    int column = 0;
    out.SetColumn(column++, "JOBID", COL_INT64, 10, true);
    out.SetColumn(column++, "STATUS", COL_TEXT, 10, true);
    out.SetColumn(column++, "STORAGE POLICY", COL_TEXT4, 10, true);
    if (agentShown) {
        out.SetColumn(column++, "APPTYPE", COL_TEXT4, 30, true);
        cells.emplace_back(agent.c_str());
    }
    if (backupSetShown) {
        out.SetColumn(column++, "BACKUPSET", COL_TEXT4, 20, true);
        cells.emplace_back(backupSet.c_str());
    }
    out.SetColumn(column++, "SUBCLIENT", COL_TEXT4, 20, true);
    out.SetColumn(column++, "INSTANCE", COL_TEXT, 20, true);
    out.SetColumn(column++, "START TIME", COL_TEXT, 15, true);
    cells.insert(cells.end(), {subclient.c_str(), instance.c_str(), start.c_str()});
    out.InsertCells(0, cells);
    out.Print();
}

}  // namespace

time_t ToUnixTime(std::string text) {
    int numbers[6] = {};
    kslib::scanDateTime(text, numbers);
    const kslib::CalendarTime time{.year = numbers[0],
                                   .month = numbers[1],
                                   .day = numbers[2],
                                   .hour = numbers[3],
                                   .minute = numbers[4],
                                   .second = numbers[5]};
    return static_cast<time_t>(kslib::localSeconds(time, kslib::Daylight::Off).seconds);
}

int yclListLastBackupJob(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                         int argc) {
    CommandFrame frame("lastjob", args, mode, out, argvMode, argv, argc);
    OutputFormatter& formatter = frame.out;
    LastJobOptions o;
    if (Stop stop = frame.ReadOptions(LastJobOptionTable(o))) return stop.code();
    if (Stop stop = frame.ApplySession()) return stop.code();
    if (o.filter.client.empty()) return NotSpecified(formatter, "Client name").code();
    _YGetJobHistoryParameters request;
    request.statusMask = StatusMask(o.jobStatus);
    if (request.statusMask == 0) {
        formatter.DisplayError(kErrInvalidArgument,
                               "Invalid job status, please enter one of the following (Completed|Failed|Killed).");
        return kFailure;
    }
    if (Stop stop = CheckJobHistoryFilter(formatter, o.filter)) return stop.code();

    if (Stop stop = frame.Open()) return stop.code();
    if (Stop stop = ResolveJobHistoryFilter(formatter, o.filter)) return stop.code();
    FillJobHistoryRequest(o.filter, request);
    SdkArray<_YJobHistoryInfo> entries;
    if (Stop stop = Listed(formatter, YSDKGetJobHistory(&request, &entries.items, &entries.count), entries))
        return stop.code();
    if (Stop stop = frame.Close()) return stop.code();

    if (entries.size() < 1) {
        formatter.SPrintf("No jobs to display.\n");
        return kSuccess;
    }
    PrintJob(formatter, LatestJob(entries), request);
    return kSuccess;
}
