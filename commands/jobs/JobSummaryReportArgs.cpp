#include "commands/jobs/JobSummaryReportArgs.h"

#include <cstdlib>

#include "kslib/YConvert.h"
#include "services/InputFileParser.h"
#include "services/RecordDump.h"

std::string _YCLJobSummaryReportArgs::c_str() const {
    std::string description;
    for (const std::string& line : descriptionLines) description += line + "\n";
    return DumpLine("\nHubserv Name: [", hsName) + DumpLine("Job Type:[", jobType) +
           DumpLine("Backup Type:[", backupType) + DumpLine("Client Names:[", DumpList(clientNames)) +
           DumpLine("Datapod:[", DumpList(appTypeNames)) + DumpLine("Job Status:[", jobStatus) +
           DumpLine("Start Time:[", yConvertStr2ywstr(startTime)) + DumpLine("End Time:[", yConvertStr2ywstr(endTime)) +
           DumpLine("Destination Path:[", yConvertStr2ywstr(destinationPath)) + DumpLine("Input File: [", inputFile) +
           DumpLine("Diaglog Types: [", DumpList(diagnosticTypes)) + DumpLine("Content list:[", DumpList(contentTypes)) +
           DumpLine("Storage Types:[", DumpList(storageTypes)) + DumpLine("Job Info:[", DumpList(jobInfoTypes)) +
           DumpLine("Opformat:[", outputFormat) + DumpLine("Last hours:[", lastHours) +
           DumpLine("Client Group Names:[", DumpList(clientGroupNames)) +
           DumpLine("Job Id:[", std::to_string(jobId), "]") + DumpLine("Description: [", description, "]");
}

int64_t ReadJobIdText(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

int ProcessInputFile(_YCLJobSummaryReportArgs& args, int& noDescription) {
    InputFileParser file;
    if (int code = file.Parse(args.inputFile.c_str())) return code;
    // A key that is absent or has no value leaves its field alone, so the
    // answers of the single reads are not needed.
    file.GetValue("server", args.hsName);
    file.GetValues("client", args.clientNames);
    file.GetValue("jobtype", args.jobType);
    file.GetValue("backuptype", args.backupType);
    file.GetValues("dataagent", args.appTypeNames);
    file.GetValues("diagtype", args.diagnosticTypes);
    file.GetValues("contenttype", args.contentTypes);
    file.GetValues("storagetype", args.storageTypes);
    file.GetValues("jobinfo", args.jobInfoTypes);
    file.GetValue("jobstatus", args.jobStatus);
    file.GetValue("starttime", args.startTime);
    file.GetValue("endtime", args.endTime);
    file.GetValue("destinationpath", args.destinationPath);
    file.GetValue("outputformat", args.outputFormat);
    file.GetValue("lasthours", args.lastHours);
    file.GetValues("clientgroup", args.clientGroupNames);
    if (std::string jobId; file.GetValue("jobid", jobId) == 0) args.jobId = ReadJobIdText(jobId);
    file.GetValues("description", args.descriptionLines);
    if (!file.IsOptionSupplied("description")) noDescription = kNoDescriptionKey;
    return 0;
}
