#include "commands/protection/BackupArgs.h"

#include "kslib/YConvert.h"
#include "services/InputFileParser.h"

namespace {

// A list as the dump shows it: each element followed by one blank.
std::string listText(const std::list<std::string>& values) {
    std::string text;
    for (const std::string& value : values) text += value + " ";
    return text;
}

std::string line(const char* label, const std::string& value) { return label + value + "]\n"; }
std::string line(const char* label, int value) { return line(label, std::to_string(value)); }

// The keys of one archive-log selection: the prefix followed by each suffix.
struct ArchiveLogKeys {
    const char* deleteLogFiles;
    const char* likeExpression;
};

void readArchiveLog(InputFileParser& file, const std::string& prefix, const ArchiveLogKeys& keys,
                    _YCLArchiveLogArgs& log) {
    file.GetValue(prefix + "type", log.type);
    file.GetValue(prefix + "olderthan", log.olderThan);
    file.GetValue(prefix + "notolderthan", log.notOlderThan);
    file.GetValue(prefix + "starttime", log.startTime);
    file.GetValue(prefix + "endtime", log.endTime);
    file.GetValue(prefix + "startlsn", log.startLsn);
    file.GetValue(prefix + "endlsn", log.endLsn);
    file.GetValue(prefix + "startscn", log.startScn);
    file.GetValue(prefix + "endscn", log.endScn);
    file.GetValue(prefix + keys.deleteLogFiles, log.deleteLogFiles);
    file.GetValue(prefix + keys.likeExpression, log.likeExpression);
    file.GetValues(prefix + "destination", log.destinations);
}

}  // namespace

std::string _YCLArchiveLogArgs::c_str() const {
    return line("\nType:[", type) + line("Older Than:[", olderThan) + line("Not Older Than:[", notOlderThan) +
           line("Start Time:[", startTime) + line("End Time:[", endTime) + line("Start LSN:[", startLsn) +
           line("End LSN:[", endLsn) + line("Start SCN:[", startScn) + line("End SCN:[", endScn) +
           line("Del Backup Archive Log Files:[", deleteLogFiles) + line("Like Exp:[", likeExpression) +
           "ArchLog Destination:[" + listText(destinations) + "]";
}

std::string _YCLBackupArgs::c_str() const {
    std::string descriptionLines;
    for (const std::string& text : jobDescription) descriptionLines += text + "\n";
    // The connect string may carry a database password, so it is never shown.
    return line("\nHS Name:[", hsName) + line("App ID:[", appId) + line("Client Name:[", clientName) +
           line("Application Type:[", appTypeName) + line("Instance NAme:[", instanceName) +
           line("BackupSet Name:[", backupSetName) + line("SubClient Name:[", subclientName) +
           line("Backup Type:[", backupType) + line("Input File :[", inputFile) +
           line("Options:[", yConvertStr2ywstr(listText(options))) + line("Task Priority:[", taskPriority) +
           line("Export Location:[", exportLocation) + line("Transit Location:[", transitLocation) +
           line("Use VMS:[", useVms) + line("Media Status:[", yConvertStr2ywstr(listText(mediaStatus))) +
           line("Increment Level:[", incrementLevel) + line("Cumulative:[", cumulative) +
           line("YR Exec Host ID:[", yrExecHostId) + line("Alert Name:[", alertName) +
           line("Alert Id:[", alertId) + line("Backup Description:[", backupDescription) +
           line("Transportable Snap:[", transportableSnap) +
           line("Source to Destination:", yConvertStr2ywstr(sourceToDestination)) +
           line("Entity Names:[", yConvertStr2ywstr(entityNames)) +
           line("On Demand input Fie:[", onDemandInputFile) +
           line("VSS Import Map:[", yConvertStr2ywstr(vssImportMap)) +
           line("VSS Import Exec Host Name:[", yConvertStr2ywstr(vssImportExecHostName)) +
           line("Retry Hours:[", retryHours) + line("Retry No:[", retryNo) + line("Connect String:[", "*****") +
           line("Instance scripts:[", yConvertStr2ywstr(listText(instanceScripts))) +
           line("Storage Policy:[", storagePolicy) + line("Data Type:[", yConvertStr2ywstr(dataType)) +
           line("Stream Count:[", streamCount) + line("YR Job Id:[", yrJobId) +
           line("rman Log File: [", rmanLogFile) + "Backup Archive Log Options:" +
           yConvertStr2ywstr(backupArchiveLog.c_str()) + "\nDelete Archive Log Options:" +
           yConvertStr2ywstr(deleteArchiveLog.c_str()) + "\nJob Description:[" + descriptionLines + "]\n" +
           line("ConvertIni:[", convertIni);
}

int ProcessInputFile(_YCLBackupArgs& args) {
    InputFileParser file;
    if (int code = file.Parse(args.inputFile.c_str())) return code;
    // A key that is absent or has no value leaves its field alone, so the
    // answers of the single reads are not needed.
    file.GetValue("server", args.hsName);
    file.GetValue("subclientid", args.appId);
    file.GetValue("client", args.clientName);
    file.GetValue("dataagent", args.appTypeName);
    file.GetValue("instance", args.instanceName);
    file.GetValue("backupset", args.backupSetName);
    file.GetValue("subclient", args.subclientName);
    file.GetValue("backuptype", args.backupType);
    file.GetValues("options", args.options);
    file.GetValue("priority", args.taskPriority);
    file.GetValue("exportlocation", args.exportLocation);
    file.GetValue("transitlocation", args.transitLocation);
    file.GetValue("usevms", args.useVms);
    file.GetValues("mediastatus", args.mediaStatus);
    file.GetValue("inclevel", args.incrementLevel);
    file.GetValue("cumulative", args.cumulative);
    file.GetValue("yrexechostid", args.yrExecHostId);
    file.GetValue("description", args.backupDescription);
    file.GetValue("transportablesnap", args.transportableSnap);
    file.GetValue("srctodest", args.sourceToDestination);
    file.GetValue("entitynames", args.entityNames);
    file.GetValue("ondemandinputfile", args.onDemandInputFile);
    file.GetValue("vssimportmap", args.vssImportMap);
    file.GetValue("vssimportexechostname", args.vssImportExecHostName);
    file.GetValue("alert", args.alertName);
    file.GetValue("alertid", args.alertId);
    file.GetValue("retryno", args.retryNo);
    file.GetValue("retrytime", args.retryHours);
    file.GetValue("connectstring", args.connectString);
    file.GetValues("instancescripts", args.instanceScripts);
    file.GetValue("sp", args.storagePolicy);
    file.GetValue("datatype", args.dataType);
    file.GetValue("streamcount", args.streamCount);
    file.GetValue("yrjob", args.yrJobId);
    file.GetValue("rmanlogfile", args.rmanLogFile);
    file.GetValues("mediaagent", args.mediaAgents);
    file.GetValues("library", args.libraries);
    file.GetValues("drivepool", args.drivePools);
    file.GetValues("scratchpool", args.scratchPools);
    readArchiveLog(file, "bkuparchlog", {"dellog", "likeexp"}, args.backupArchiveLog);
    readArchiveLog(file, "delarchlog", {"delLog", "likeExp"}, args.deleteArchiveLog);
    file.GetValue("rmandiskratio", args.rmanDiskRatio);
    file.GetValue("maxcorruptions", args.maxCorruptions);
    file.GetValues("jobdescription", args.jobDescription);
    return 0;
}
