#include "commands/protection/BackupArgs.h"

#include "kslib/YConvert.h"
#include "services/InputFileParser.h"
#include "services/RecordDump.h"

namespace {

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
    return DumpLine("\nType:[", type) + DumpLine("Older Than:[", olderThan) +
           DumpLine("Not Older Than:[", notOlderThan) + DumpLine("Start Time:[", startTime) +
           DumpLine("End Time:[", endTime) + DumpLine("Start LSN:[", startLsn) + DumpLine("End LSN:[", endLsn) +
           DumpLine("Start SCN:[", startScn) + DumpLine("End SCN:[", endScn) +
           DumpLine("Del Backup Archive Log Files:[", deleteLogFiles) + DumpLine("Like Exp:[", likeExpression) +
           DumpLine("ArchLog Destination:[", DumpList(destinations), "]");
}

std::string _YCLBackupArgs::c_str() const {
    std::string descriptionLines;
    for (const std::string& text : jobDescription) descriptionLines += text + "\n";
    // The connect string may carry a database password, so it is never shown.
    return DumpLine("\nHS Name:[", hsName) + DumpLine("App ID:[", appId) + DumpLine("Client Name:[", clientName) +
           DumpLine("Application Type:[", appTypeName) + DumpLine("Instance NAme:[", instanceName) +
           DumpLine("BackupSet Name:[", backupSetName) + DumpLine("SubClient Name:[", subclientName) +
           DumpLine("Backup Type:[", backupType) + DumpLine("Input File :[", inputFile) +
           DumpLine("Options:[", yConvertStr2ywstr(DumpList(options))) + DumpLine("Task Priority:[", taskPriority) +
           DumpLine("Export Location:[", exportLocation) + DumpLine("Transit Location:[", transitLocation) +
           DumpLine("Use VMS:[", useVms) + DumpLine("Media Status:[", yConvertStr2ywstr(DumpList(mediaStatus))) +
           DumpLine("Increment Level:[", incrementLevel) + DumpLine("Cumulative:[", cumulative) +
           DumpLine("YR Exec Host ID:[", yrExecHostId) + DumpLine("Alert Name:[", alertName) +
           DumpLine("Alert Id:[", alertId) + DumpLine("Backup Description:[", backupDescription) +
           DumpLine("Transportable Snap:[", transportableSnap) +
           DumpLine("Source to Destination:", yConvertStr2ywstr(sourceToDestination)) +
           DumpLine("Entity Names:[", yConvertStr2ywstr(entityNames)) +
           DumpLine("On Demand input Fie:[", onDemandInputFile) +
           DumpLine("VSS Import Map:[", yConvertStr2ywstr(vssImportMap)) +
           DumpLine("VSS Import Exec Host Name:[", yConvertStr2ywstr(vssImportExecHostName)) +
           DumpLine("Retry Hours:[", retryHours) + DumpLine("Retry No:[", retryNo) +
           DumpLine("Connect String:[", kMaskedValue) +
           DumpLine("Instance scripts:[", yConvertStr2ywstr(DumpList(instanceScripts))) +
           DumpLine("Storage Policy:[", storagePolicy) + DumpLine("Data Type:[", yConvertStr2ywstr(dataType)) +
           DumpLine("Stream Count:[", streamCount) + DumpLine("YR Job Id:[", yrJobId) +
           DumpLine("rman Log File: [", rmanLogFile) + "Backup Archive Log Options:" +
           yConvertStr2ywstr(backupArchiveLog.c_str()) + "\nDelete Archive Log Options:" +
           yConvertStr2ywstr(deleteArchiveLog.c_str()) + DumpLine("\nJob Description:[", descriptionLines) +
           DumpLine("ConvertIni:[", convertIni);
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
