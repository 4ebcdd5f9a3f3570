// ylist jobhistory: the finished jobs of one job type (backup, restore or
// administrative), narrowed to a client and the levels below it, to one final
// status, to system-state operations and to a time range, as one table whose
// columns depend on the job type and on the levels named.

#include <strings.h>

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "commands/jobs/JobHistory.h"
#include "sdk/FieldText.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/Lookups.h"
#include "services/Messages.h"
#include "services/Pods.h"
#include "services/Resolution.h"
#include "services/ValidateParams.h"
#include "ycommand/Commands.h"

namespace {

struct JobHistoryOptions {
    JobHistoryFilter filter;
    std::string jobStatus, startTime, endTime, operationType, jobType;
    bool showTime = false;
    bool showUnixTime = false;
};

CommandOptions JobHistoryOptionTable(JobHistoryOptions& o) {
    return {"Lists backup job history",
            {Option::Hubserver(),
             {"c", o.filter.client, kClientHelp},
             {"a", o.filter.agent, Optional(kAgentTypeHelp)},
             {"i", o.filter.instance, Optional(kInstanceHelp)},
             {"b", o.filter.backupSet, Optional(kBackupSetHelp)},
             {"s", o.filter.subclient, Optional(kSubclientHelp)},
             {"js", o.jobStatus, Optional({"job status", "Job status (Completed|Failed|Killed)"})},
             {"jt", o.jobType, Optional({"job type", "Job type (Backup|Restore|Admin)"})},
             {"opType", o.operationType, Optional({"Op type", "Op Type (SystemState)"})},
             {"st", o.startTime, Optional({"Start time", "Start time"})},
             {"et", o.endTime, Optional({"End time", "End time"})},
             {"dispJobTime", o.showTime, Optional({"Displays job time", "Displays job start and end time"})},
             {"dispJobTimeUnix", o.showUnixTime,
              Optional({"Displays unix time", "Displays job start and end time in unix time format"})},
             Option::TokenFile(),
             Option::Token(),
             Option::Help()}};
}

// The job type code of a word (any case); 0 for another word.
int64_t JobTypeCode(const std::string& word) {
    if (strcasecmp(word.c_str(), "Backup") == 0) return kHistoryBackupJobs;
    if (strcasecmp(word.c_str(), "Restore") == 0) return kHistoryRestoreJobs;
    if (strcasecmp(word.c_str(), "Admin") == 0) return kHistoryAdminJobs;
    return 0;
}

// The flag of a final status word, compared exactly; 0 for another word.
uint64_t StatusFlag(const std::string& word) {
    if (word == "Completed") return kHistoryCompleted;
    if (word == "Failed") return kHistoryFailed;
    if (word == "Killed") return kHistoryKilled;
    return 0;
}

// The checks made before the session opens, in the order they are made.
Stop CheckOptions(OutputFormatter& out, JobHistoryOptions& o, _YGetJobHistoryParameters& request) {
    if (o.showTime && o.showUnixTime) {
        out.DisplayError(kErrInvalidArgument, "Options -dispJobTime and -dispJobTimeUnix cannot be used together.");
        return StopWith(kFailure);
    }
    if (o.jobType.empty()) o.jobType = "Backup";
    request.jobType = JobTypeCode(o.jobType);
    if (request.jobType == 0) {
        out.DisplayError(kErrInvalidArgument, "Job type can be either Backup, Restore or Admin");
        return StopWith(kUsageError);
    }
    if (!o.filter.agent.empty() && o.filter.client.empty()) return NotSpecified(out, "Client name");
    if (!o.startTime.empty() && !o.endTime.empty()) {
        for (const std::string* time : {&o.startTime, &o.endTime}) {
            if (int code = VerifyTimeFormat(*time)) {
                ReportSdkError(out, code);
                return StopWith(kUsageError);
            }
        }
    } else if (!o.startTime.empty() || !o.endTime.empty()) {
        out.DisplayError(kErrInvalidArgument, "Please enter both the start time and end time or else none.");
        return StopWith(kFailure);
    }
    request.statusMask = request.jobType == kHistoryBackupJobs    ? kHistoryBackupStatus
                         : request.jobType == kHistoryRestoreJobs ? kHistoryRestoreStatus
                                                                  : 0;
    if (o.jobStatus.empty()) {
        request.statusMask |= kHistoryAnyFinished;
    } else if (uint64_t flag = StatusFlag(o.jobStatus)) {
        request.statusMask |= flag;
    } else {
        out.DisplayError(kErrInvalidArgument,
                         "Invalid job status, please enter one of the following (Completed|Failed|Killed).");
        return StopWith(kFailure);
    }
    if (!o.operationType.empty()) {
        if (o.operationType != "SystemState") {
            out.DisplayError(kErrInvalidArgument, "Only SystemState can be specified as OpType");
            return StopWith(kFailure);
        }
        request.statusMask |= kHistorySystemState;
    }
    return CheckJobHistoryFilter(out, o.filter);
}

// The columns present for the job type, the filter and the time options, in
// order, each with the cell it shows of an entry.
// A cell: a number, or a text copied out of its fixed field.
using HistoryCell = std::variant<int64_t, std::string>;
struct HistoryColumn {
    const char* title;
    int type;
    std::function<HistoryCell(const _YJobHistoryInfo&)> cell;
};

// The cell of a text field, copied out of the field, or of a number field.
std::function<HistoryCell(const _YJobHistoryInfo&)> TextOf(char (_YJobHistoryInfo::*field)[1024]) {
    return [field](const _YJobHistoryInfo& entry) { return HistoryCell(FieldText(entry.*field)); };
}
std::function<HistoryCell(const _YJobHistoryInfo&)> NumberOf(int64_t _YJobHistoryInfo::*field) {
    return [field](const _YJobHistoryInfo& entry) { return HistoryCell(entry.*field); };
}

std::vector<HistoryColumn> PresentColumns(const JobHistoryOptions& o, const _YGetJobHistoryParameters& request) {
    const bool backup = request.jobType == kHistoryBackupJobs;
    const bool restore = request.jobType == kHistoryRestoreJobs;
    std::vector<HistoryColumn> columns = {
        {"JOBID", COL_INT64, NumberOf(&_YJobHistoryInfo::jobId)},
        {"STATUS", COL_TEXT, TextOf(&_YJobHistoryInfo::status)}};
    if (backup)
        columns.push_back({"STORAGE POLICY", COL_TEXT4, TextOf(&_YJobHistoryInfo::storagePolicyName)});
    if ((backup || restore) && request.appType == 0)
        columns.push_back({"APPTYPE", COL_TEXT4, TextOf(&_YJobHistoryInfo::appName)});
    if ((backup || restore) && request.backupSetId == 0)
        columns.push_back({"BACKUPSET", COL_TEXT4, TextOf(&_YJobHistoryInfo::backupSetName)});
    if (backup)
        columns.push_back({"SUBCLIENT", COL_TEXT4, TextOf(&_YJobHistoryInfo::subclientName)});
    if (backup || restore)
        columns.push_back({"INSTANCE", COL_TEXT, TextOf(&_YJobHistoryInfo::instanceName)});
    if (o.showTime) {
        columns.push_back({"StartTime", COL_TEXT, TextOf(&_YJobHistoryInfo::startTimeText)});
        columns.push_back({"EndTime", COL_TEXT, TextOf(&_YJobHistoryInfo::endTimeText)});
    } else if (o.showUnixTime) {
        columns.push_back({"StartTime", COL_INT64, NumberOf(&_YJobHistoryInfo::startTime)});
        columns.push_back({"EndTime", COL_INT64, NumberOf(&_YJobHistoryInfo::endTime)});
    }
    if ((backup || restore) && request.clientId == 0)
        columns.push_back({"CLIENT", COL_TEXT4, TextOf(&_YJobHistoryInfo::clientName)});
    if (restore)
        columns.push_back(
            {"DESTINATION CLIENT", COL_TEXT4, TextOf(&_YJobHistoryInfo::destinationClientName)});
    if (request.jobType == kHistoryAdminJobs)
        columns.push_back({"OPTYPE", COL_TEXT, TextOf(&_YJobHistoryInfo::operationType)});
    return columns;
}

void InsertHistoryRow(OutputFormatter& out, int index, const std::vector<HistoryCell>& row) {
    std::vector<OutputFormatter::CellValue> cells;
    for (const HistoryCell& cell : row) {
        if (const int64_t* number = std::get_if<int64_t>(&cell))
            cells.emplace_back(*number);
        else
            cells.emplace_back(std::get<std::string>(cell).c_str());
    }
    out.InsertCells(index, cells);
}

// The width every column is defined with: 10 for the first two, 30 for the rest.
constexpr int kNarrowColumn = 10;
constexpr int kWideColumn = 30;

}  // namespace

void InsertColumn(OutputFormatter* out, const char* title, int type, int width) {
    if (out) out->SetColumn(out->GetColumnSize(), title, type, width, true);
}

int yclListJobHistory(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                      int argc) {
    CommandFrame frame("jobhistory", args, mode, out, argvMode, argv, argc);
    OutputFormatter& formatter = frame.out;
    JobHistoryOptions o;
    if (Stop stop = frame.ReadOptions(JobHistoryOptionTable(o))) return stop.code();
    if (Stop stop = frame.ApplySession()) return stop.code();
    _YGetJobHistoryParameters request;
    if (Stop stop = CheckOptions(formatter, o, request)) return stop.code();

    if (Stop stop = frame.Open()) return stop.code();
    if (Stop stop = ResolveJobHistoryFilter(formatter, o.filter)) return stop.code();
    FillJobHistoryRequest(o.filter, request);
    request.startTime.dateTime = o.startTime;
    request.endTime.dateTime = o.endTime;
    SdkArray<_YJobHistoryInfo> entries;
    if (Stop stop = Listed(formatter, YSDKGetJobHistory(&request, &entries.items, &entries.count), entries))
        return stop.code();
    if (Stop stop = frame.Close()) return stop.code();

    if (entries.size() < 1) {
        formatter.SPrintf("No jobs to display.\n");
        return kSuccess;
    }
    const std::vector<HistoryColumn> columns = PresentColumns(o, request);
    for (size_t i = 0; i < columns.size(); ++i)
        InsertColumn(&formatter, columns[i].title, columns[i].type, i < 2 ? kNarrowColumn : kWideColumn);
    for (int i = 0; i < entries.size(); ++i) {
        std::vector<HistoryCell> row;
        for (const HistoryColumn& column : columns) row.push_back(column.cell(entries.items[i]));
        InsertHistoryRow(formatter, i, row);
    }
    formatter.Print();
    return kSuccess;
}

// The filter resolution that ylist lastjob shares.

Stop CheckJobHistoryFilter(OutputFormatter& out, JobHistoryFilter& filter) {
    if (!filter.agent.empty()) {
        if (!KnownAgentType(out, filter.agent, filter.appType)) return StopWith(kUsageError);
        std::unique_ptr<Pod> pod = PodFactory::GetPod(filter.appType);
        if (!pod) return UnsupportedAgentType(out, filter.agent);
        filter.hasInstances = pod->SupportsInstances();
        filter.hasBackupSets = pod->SupportsBackupSets();
    } else if (!filter.instance.empty() || !filter.backupSet.empty() || !filter.subclient.empty()) {
        return NotSpecified(out, "Datapod");
    }
    constexpr size_t kNameField = sizeof(_YGetInstancesParameters::clientName);
    const bool fit = FitsField(out, kNameField, filter.client, "Client name") &&
                     FitsField(out, kNameField, filter.agent, "Datapod") &&
                     FitsField(out, kNameField, filter.instance, "Instance name") &&
                     FitsField(out, kNameField, filter.backupSet, "Backupset name");
    return fit ? kGoOn : StopWith(kUsageError);
}

Stop ResolveJobHistoryFilter(OutputFormatter& out, JobHistoryFilter& filter) {
    if (!filter.client.empty() && !validateClientName(filter.client, filter.clientId, out)) return StopWith(kFailure);
    if (filter.appType != 0 && !validateClientAppType(filter.clientId, filter.client, filter.appType, out))
        return StopWith(kFailure);
    const bool backupSetOrSubclient = !filter.backupSet.empty() || !filter.subclient.empty();
    if (filter.instance.empty() && !backupSetOrSubclient) return kGoOn;

    // CheckJobHistoryFilter has checked every name against fields of this
    // size, so these copies cannot fail.
    _YGetInstancesParameters instances;
    instances.clientId = filter.clientId;
    CopyField(out, instances.clientName, filter.client, "Client name");
    instances.appType = filter.appType;
    CopyField(out, instances.appName, filter.agent, "Datapod");
    if (!validateInstanceName(instances, filter.instance, filter.hasInstances, filter.instanceId, out))
        return StopWith(kFailure);
    if (!backupSetOrSubclient) return kGoOn;

    _YGetBackupSetsParameters backupSets;
    backupSets.clientId = filter.clientId;
    CopyField(out, backupSets.clientName, filter.client, "Client name");
    backupSets.appType = filter.appType;
    CopyField(out, backupSets.appName, filter.agent, "Datapod");
    backupSets.instanceId = filter.instanceId;
    CopyField(out, backupSets.instanceName, filter.instance, "Instance name");
    if (!validateBackupSetName(backupSets, filter.backupSet, filter.hasBackupSets, filter.backupSetId, out))
        return StopWith(kFailure);
    if (filter.subclient.empty()) return kGoOn;

    _YGetSubclientsParameters subclients;
    subclients.clientId = filter.clientId;
    CopyField(out, subclients.clientName, filter.client, "Client name");
    subclients.appType = filter.appType;
    CopyField(out, subclients.appName, filter.agent, "Datapod");
    subclients.instanceId = filter.instanceId;
    CopyField(out, subclients.instanceName, filter.instance, "Instance name");
    subclients.backupSetId = filter.backupSetId;
    CopyField(out, subclients.backupSetName, filter.backupSet, "Backupset name");
    return validateSubclientName(subclients, filter.subclient, filter.subclientId, out) ? kGoOn
                                                                                         : StopWith(kFailure);
}

void FillJobHistoryRequest(const JobHistoryFilter& filter, _YGetJobHistoryParameters& request) {
    request.clientId = filter.clientId;
    request.appType = filter.appType;
    request.instanceId = filter.instanceId;
    request.backupSetId = filter.backupSetId;
    request.subclientId = filter.subclientId;
}
