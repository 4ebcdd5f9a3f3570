// ylist jobsummary: one row with the number of running, pending, waiting,
// queued and suspended jobs and their total, summed over the admin, backup and
// restore jobs of the Hubcell, or over the backup and restore jobs of one
// client (optionally narrowed to an agent type, instance, backup set or
// subclient).

#include <string>

#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/Messages.h"
#include "services/Resolution.h"
#include "services/ValidateParams.h"
#include "ycommand/Commands.h"

namespace {

// The job categories summed, in this order: admin (left out for one client),
// backup, restore.
constexpr int kAdminJobs = 1;
constexpr int kCategories[] = {kAdminJobs, 2, 4};

struct JobSummaryOptions {
    std::string jobType;  // taken and without effect
    std::string client, agent, instance, backupSet, subclient;
};

CommandOptions JobSummaryOptionTable(JobSummaryOptions& o) {
    return {"Lists down all jobs, with any status, in the hubcell",
            {Option::Hubserver(),
             {"jt", o.jobType, kHidden},
             {"c", o.client, Optional(kClientHelp)},
             {"a", o.agent, Optional(kAgentTypeHelp)},
             {"i", o.instance, Optional(kInstanceHelp)},
             {"b", o.backupSet, Optional(kBackupSetHelp)},
             {"s", o.subclient, Optional(kSubclientHelp)},
             Option::TokenFile(),
             Option::Token(),
             Option::Help()}};
}

struct StateSums {
    int running = 0, pending = 0, waiting = 0, queued = 0, suspended = 0;
};

// The names go to the request as typed; one that does not fit its field is
// refused before the session opens.
bool CopyNames(OutputFormatter& out, const JobSummaryOptions& o, _YGetJobsParameters& request) {
    return CopyField(out, request.clientName, o.client, "Client name") &&
           CopyField(out, request.instanceName, o.instance, "Instance name") &&
           CopyField(out, request.backupSetName, o.backupSet, "Backupset name") &&
           CopyField(out, request.subclientName, o.subclient, "Subclient name");
}

}  // namespace

int yclListJobSummary(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                      int argc) {
    CommandFrame frame("jobsummary", args, mode, out, argvMode, argv, argc);
    OutputFormatter& formatter = frame.out;
    JobSummaryOptions o;
    if (Stop stop = frame.ReadOptions(JobSummaryOptionTable(o))) return stop.code();
    if (Stop stop = frame.ApplySession()) return stop.code();
    _YGetJobsParameters request;
    if (!CopyNames(formatter, o, request)) return kUsageError;

    if (Stop stop = frame.Open()) return stop.code();
    int clientId = 0;
    if (o.client.empty()) {
        if (!o.agent.empty()) return NotSpecified(formatter, "Client name").code();
    } else if (!validateClientName(o.client, clientId, formatter)) {
        return kFailure;
    }
    int appType = 0;
    if (o.agent.empty()) {
        if (!o.instance.empty() || !o.backupSet.empty() || !o.subclient.empty())
            return NotSpecified(formatter, "Datapod").code();
    } else {
        if (!KnownAgentType(formatter, o.agent, appType)) return kUsageError;
        if (!validateClientAppType(clientId, o.client, appType, formatter)) return kFailure;
    }
    request.xmlReply = 1;
    request.appType = appType;
    formatter.SetColumn(0, "RUNNING", COL_INT, 10, true);
    formatter.SetColumn(1, "PENDING", COL_INT, 10, true);
    formatter.SetColumn(2, "WAITING", COL_INT, 10, true);
    formatter.SetColumn(3, "QUEUED", COL_INT, 10, true);
    formatter.SetColumn(4, "SUSPENDED", COL_INT, 10, true);
    formatter.SetColumn(5, "TOTAL", COL_INT, 10, true);

    StateSums sums;
    for (int category : kCategories) {
        if (category == kAdminJobs && !o.client.empty()) continue;
        request.category = category;
        SdkJobs result;
        const YSDKResult answer = YSDKGetJobs(&request, &result.info, nullptr);
        if (answer != 0 && answer != kNoMatch) return SdkFailed(formatter, answer).code();
        sums.running += result.info.running;
        sums.pending += result.info.pending;
        sums.waiting += result.info.waiting;
        sums.queued += result.info.queued;
        sums.suspended += result.info.suspended;
    }
    if (Stop stop = frame.Close()) return stop.code();

    const int total = sums.running + sums.pending + sums.waiting + sums.queued + sums.suspended;
    formatter.InsertRow(0, sums.running, sums.pending, sums.waiting, sums.queued, sums.suspended, total);
    formatter.Print();
    return kSuccess;
}
