#include "commands/jobs/JobSummaryReportArgs.h"

#include <cstdlib>

namespace {

using Args = _YCLJobSummaryReportArgs;

int NoteDescriptionKey(InputFileParser& file, Args& args, std::string&) {
    if (!file.IsOptionSupplied("description")) args.noDescription = kNoDescriptionKey;
    return 0;
}

}  // namespace

const RecordFields<Args>& _YCLJobSummaryReportArgs::fields() {
    static const RecordFields<Args> fields{
        .rows = {
            {.option = "hs", .key = "server", .label = "\nHubserv Name: [", .field = &Args::hsName,
             .kind = FieldKind::Hubserve},
            {.option = "jt", .key = "jobtype", .label = "Job Type:[", .field = &Args::jobType,
             .help = Optional({"jobtype", "Type of the Job (all|backup|restore|admin)"})},
            {.option = "t", .key = "backuptype", .label = "Backup Type:[", .field = &Args::backupType,
             .help = Optional({"backuptype", "Type of backup (Y_FULL|Y_INC|Y_DIFF|Y_SYNTH|Y_ASR)"})},
            {.option = "c", .key = "client", .label = "Client Names:[", .field = &Args::clientNames,
             .help = Optional({"client", "Client computer name(s)"})},
            {.option = "a", .key = "dataagent", .label = "Datapod:[", .field = &Args::appTypeNames,
             .help = Optional({"Datapod", "Datapod name(s)"})},
            {.option = "js", .key = "jobstatus", .label = "Job Status:[", .field = &Args::jobStatus,
             .help = Optional({"job status",
                               "Job status (completed|failed|killed|partsuc|running|delayed|nobackup|norun)"})},
            {.option = "st", .key = "starttime", .label = "Start Time:[", .field = &Args::startTime,
             .help = Optional({"Start time", "Start time"})},
            {.option = "et", .key = "endtime", .label = "End Time:[", .field = &Args::endTime,
             .help = Optional({"endtime", "End time"})},
            {.option = "dpath", .key = "destinationpath", .label = "Destination Path:[",
             .field = &Args::destinationPath,
             .help = Optional({"destinationpath", "Destination path where the report needs to be saved"})},
            {.option = "af", .label = "Input File: [", .field = &Args::inputFile, .kind = FieldKind::ArgumentFile},
            {.key = "diagtype", .label = "Diaglog Types: [", .field = &Args::diagnosticTypes},
            {.key = "contenttype", .label = "Content list:[", .field = &Args::contentTypes},
            {.key = "storagetype", .label = "Storage Types:[", .field = &Args::storageTypes},
            {.key = "jobinfo", .label = "Job Info:[", .field = &Args::jobInfoTypes},
            {.option = "opfrmt", .key = "outputformat", .label = "Opformat:[", .field = &Args::outputFormat,
             .help = Optional({"reportformat", "Format of report to be saved(html|text)"})},
            {.option = "lh", .key = "lasthours", .label = "Last hours:[", .field = &Args::lastHours,
             .help = Optional({"lasthours", "Last hours"})},
            {.option = "cg", .key = "clientgroup", .label = "Client Group Names:[", .field = &Args::clientGroupNames,
             .help = Optional({"clientgroup", "Client computer group(s)"})},
            {.option = "j", .key = "jobid", .label = "Job Id:[", .field = &Args::jobId,
             .help = Optional({"jobid", "Backup : Job Id"}), .ending = "]"},
            {.key = "description", .label = "Description: [", .field = &Args::descriptionLines,
             .dump = FieldDump::Lines,
             .ending = "]"},
        },
        .after = NoteDescriptionKey,
    };
    return fields;
}

namespace {

const bool kListed = ListArgumentFile<Args::fields>("yoperation report");

}  // namespace

std::string _YCLJobSummaryReportArgs::c_str() const { return DumpFields(*this); }

int64_t ReadJobIdText(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

int ProcessInputFile(_YCLJobSummaryReportArgs& args, int& noDescription) {
    std::string error;
    const int code = ReadArgumentFile(args, error);
    if (args.noDescription) noDescription = args.noDescription;
    return code;
}
