#include "commands/restore/RestoreArgs.h"

#include "kslib/ErrorStrings.h"
#include "kslib/YConvert.h"
#include "services/CommandFrame.h"
#include "services/InputFileParser.h"
#include "services/RecordDump.h"

namespace {

constexpr int kSourcePathsFileError = 0x30b;
constexpr int kFilterPathsFileError = 0x318;

// Appends the trimmed non-empty lines of a paths file to paths; every line is
// a path, comment and key lines included. Answers 0 or `failure` with its text.
int AppendPathsFile(const std::string& file, std::list<std::string>& paths, int failure, std::string& errorText) {
    InputFileParser reader;
    if (reader.Parse(file.c_str()) != 0) {
        errorText = GetFormattedErrorString(GetErrorString(failure), {file});
        return failure;
    }
    reader.GetAllLines(paths);
    return 0;
}

}  // namespace

_YCLRestoreArgs::~_YCLRestoreArgs() {
    WipeSecret(ntPassword);
    WipeSecret(prePostPassword);
}

std::string _YCLRestoreArgs::c_str() const {
    std::string descriptionLines;
    for (const std::string& line : jobDescription) descriptionLines += line + "\n";
    return DumpLine("\nHubserv Name: [", hubservName) + DumpLine("Source Client Name:[", sourceClientName) +
           DumpLine("Datapod:[", appTypeName) + DumpLine("Instance Name:[", instanceName) +
           DumpLine("BackupSet Name:[", backupSetName) + DumpLine("SubClient Name:[", subclientName) +
           DumpLine("Destination Client Name:[", destinationClientName) +
           DumpLine("Destination Path:[", destinationPath) +
           DumpLine("Destination Instance Name:[", destinationInstanceName) + DumpLine("Input File :[", inputFile) +
           DumpLine("Options:[", yConvertStr2ywstr(DumpList(options))) +
           DumpLine("Source Paths:[", DumpList(sourcePaths)) + DumpLine("Filter Paths:[", DumpList(filterPaths)) +
           DumpLine("Job Id:[", jobId) + DumpLine("Level Of SOP:[", level) +
           DumpLine("Current User Id:[", currentUserId) +
           DumpLine("Storage Policy Copy Precedence:[", copyPrecedence) + DumpLine("Stream Count:[", streamCount) +
           DumpLine("From Time:[", yConvertStr2ywstr(fromTime)) + DumpLine("To Time:[", yConvertStr2ywstr(toTime)) +
           DumpLine("Browse From:[", yConvertStr2ywstr(browseFrom)) +
           DumpLine("Browse To:[", yConvertStr2ywstr(browseTo)) + DumpLine("Job Status:[", jobStatus) +
           DumpLine("Backup Level:[", backupLevel) + DumpLine("Use Aged Data:[", useAgedData) +
           DumpLine("Device Files As Reg:[", deviceFilesAsRegular) + DumpLine("Media Agent Name:[", mediaAgentName) +
           DumpLine("Library NAme:[", libraryName) + DumpLine("Drive Pool Name:[", drivePoolName) +
           DumpLine("Suffix:[", yConvertStr2ywstr(suffix)) +
           DumpLine("destination Application Name:[", destinationAppName) +
           DumpLine("Extended Options:[", yConvertStr2ywstr(extendedOptions)) + DumpLine("Priority:[", priority) +
           DumpLine("Alert Name:[", alertName) + DumpLine("Alert Id:[", alertId) +
           DumpLine("On Demand Input File: [", onDemandInputFile) + DumpLine("Map File: [", mapFile) +
           DumpLine("No Mapping Data:[", noMappingData) + DumpLine("One Touch:[", oneTouch) +
           DumpLine("full POD:[", fullPod) + DumpLine("Start Suspended:[", startSuspended) +
           DumpLine("NT User:[", ntUser) + DumpLine("Pre Cmd:[", preCommand) + DumpLine("Post Cmd:[", postCommand) +
           DumpLine("Prepost User:[", prePostUser) + DumpLine("SourcePaths File: [", sourcePathsFile) +
           DumpLine("Filter Paths File: [", filterPathsFile) + DumpLine("Retry Hours:[", retryHours) +
           DumpLine("Retry No:[", retryNo) + DumpLine("Job Description:[", descriptionLines, "]");
}

int ProcessInputFile(_YCLRestoreArgs& args, std::string& errorText) {
    InputFileParser file;
    if (int code = file.Parse(args.inputFile.c_str())) {
        file.GetLastError(errorText);
        return code;
    }
    // An absent key, or one without a value, leaves its field alone; only the
    // date-time checks and the paths files can end the reading.
    file.GetValue("server", args.hubservName);
    file.GetValue("sourceclient", args.sourceClientName);
    file.GetValue("dataagent", args.appTypeName);
    file.GetValue("instance", args.instanceName);
    file.GetValue("backupset", args.backupSetName);
    file.GetValue("subclient", args.subclientName);
    file.GetValues("options", args.options);
    file.GetValue("destinationclient", args.destinationClientName);
    file.GetValue("destinationpath", args.destinationPath);
    file.GetValues("sourcepaths", args.sourcePaths);
    file.GetValues("filterpaths", args.filterPaths);
    file.GetValue("jobid", args.jobId);
    file.GetValue("level", args.level);
    file.GetValue("currentuserid", args.currentUserId);
    file.GetValue("copyprecedence", args.copyPrecedence);
    file.GetValue("streamcount", args.streamCount);
    for (auto [key, field] : {std::pair{"fromtime", &args.fromTime}, std::pair{"totime", &args.toTime},
                              std::pair{"browsefrom", &args.browseFrom}, std::pair{"browseto", &args.browseTo}}) {
        if (int code = file.GetTime(key, *field)) {
            file.GetLastError(errorText);
            return code;
        }
    }
    file.GetValue("jobstatus", args.jobStatus);
    file.GetValue("backuplevel", args.backupLevel);
    file.GetValue("useageddata", args.useAgedData);
    file.GetValue("devfileasreg", args.deviceFilesAsRegular);
    file.GetValue("mediaagent", args.mediaAgentName);
    file.GetValue("library", args.libraryName);
    file.GetValue("drivepool", args.drivePoolName);
    file.GetValue("suffix", args.suffix);
    file.GetValue("destinationdataagent", args.destinationAppName);
    file.GetValue("priority", args.priority);
    file.GetValue("alert", args.alertName);
    file.GetValue("alertid", args.alertId);
    file.GetValue("mapfile", args.mapFile);
    file.GetValue("nomapdata", args.noMappingData);
    file.GetValue("onetouch", args.oneTouch);
    file.GetValue("fullpod", args.fullPod);
    file.GetValue("ntuser", args.ntUser);
    file.GetValue("precmd", args.preCommand);
    file.GetValue("postcmd", args.postCommand);
    file.GetValue("prepostuser", args.prePostUser);
    // A password that cannot be read stops the reading: the job never starts without it.
    for (auto [key, field] : {std::pair{"ntpassword", &args.ntPassword},
                              std::pair{"prepostpassword", &args.prePostPassword}}) {
        if (int code = file.GetPassword(key, *field); code != 0 && code != kErrMissingValue) {
            file.GetLastError(errorText);
            return code;
        }
    }
    file.GetValue("destinstancename", args.destinationInstanceName);
    file.GetValue("sourcepathsfile", args.sourcePathsFile);
    file.GetValue("filterpathsfile", args.filterPathsFile);
    file.GetValue("startsuspended", args.startSuspended);
    file.GetValue("retryno", args.retryNo);
    file.GetValue("retrytime", args.retryHours);
    if (!args.sourcePathsFile.empty())
        if (int code = AppendPathsFile(args.sourcePathsFile, args.sourcePaths, kSourcePathsFileError, errorText))
            return code;
    if (!args.filterPathsFile.empty())
        if (int code = AppendPathsFile(args.filterPathsFile, args.filterPaths, kFilterPathsFileError, errorText))
            return code;
    file.GetValues("jobdescription", args.jobDescription);
    file.GetValues("databasefiles", args.databaseFiles);
    file.GetLastError(errorText);
    return 0;
}
