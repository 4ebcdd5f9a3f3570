#include "commands/protection/BackupArgs.h"

#include <cstring>

using LogArgs = _YCLArchiveLogArgs;
using Args = _YCLBackupArgs;

const RecordFields<LogArgs>& _YCLArchiveLogArgs::fields() {
    static const RecordFields<LogArgs> fields{{
        {.key = "type", .label = "\nType:[", .field = &LogArgs::type, .about = "archive-log selection name"},
        {.key = "olderthan", .label = "Older Than:[", .field = &LogArgs::olderThan},
        {.key = "notolderthan", .label = "Not Older Than:[", .field = &LogArgs::notOlderThan},
        {.key = "starttime", .label = "Start Time:[", .field = &LogArgs::startTime},
        {.key = "endtime", .label = "End Time:[", .field = &LogArgs::endTime},
        {.key = "startlsn", .label = "Start LSN:[", .field = &LogArgs::startLsn},
        {.key = "endlsn", .label = "End LSN:[", .field = &LogArgs::endLsn},
        {.key = "startscn", .label = "Start SCN:[", .field = &LogArgs::startScn},
        {.key = "endscn", .label = "End SCN:[", .field = &LogArgs::endScn},
        {.key = "dellog", .label = "Del Backup Archive Log Files:[", .field = &LogArgs::deleteLogFiles},
        {.key = "likeexp", .label = "Like Exp:[", .field = &LogArgs::likeExpression},
        {.key = "destination", .label = "ArchLog Destination:[", .field = &LogArgs::destinations, .ending = "]"},
    }};
    return fields;
}

namespace {

// The delete selection's keys spell two suffixes with a capital.
RecordFields<LogArgs> DeleteSelectionKeys() {
    RecordFields<LogArgs> fields = LogArgs::fields();
    for (Field<LogArgs>& row : fields.rows) {
        if (row.key && std::strcmp(row.key, "dellog") == 0) row.key = "delLog";
        if (row.key && std::strcmp(row.key, "likeexp") == 0) row.key = "likeExp";
    }
    return fields;
}

const RecordFields<LogArgs>& DeleteSelectionFields() {
    static const RecordFields<LogArgs> fields = DeleteSelectionKeys();
    return fields;
}

std::string BackupSelectionDump(const Args& args) { return args.backupArchiveLog.c_str(); }
std::string DeleteSelectionDump(const Args& args) { return args.deleteArchiveLog.c_str(); }

int ReadArchiveLogs(InputFileParser& file, Args& args, std::string& error) {
    ReadFields(file, args.backupArchiveLog, error, LogArgs::fields(), "bkuparchlog");
    ReadFields(file, args.deleteArchiveLog, error, DeleteSelectionFields(), "delarchlog");
    return 0;
}

}  // namespace

// The connect string may carry a database password, so the dump masks it.
const RecordFields<Args>& _YCLBackupArgs::fields() {
    static const RecordFields<Args> fields{
        .rows = {
            {.option = "hs", .key = "server", .label = "\nHS Name:[", .field = &Args::hsName,
             .kind = FieldKind::Hubserve},
            {.option = "scid", .key = "subclientid", .label = "App ID:[", .field = &Args::appId,
             .help = Optional({"subclientId", "SubClient Id"})},
            {.option = "c", .key = "client", .label = "Client Name:[", .field = &Args::clientName, .help = kClientHelp},
            {.option = "a", .key = "dataagent", .label = "Application Type:[", .field = &Args::appTypeName,
             .help = kAgentTypeHelp},
            {.option = "i", .key = "instance", .label = "Instance NAme:[", .field = &Args::instanceName,
             .help = kInstanceHelp},
            {.option = "b", .key = "backupset", .label = "BackupSet Name:[", .field = &Args::backupSetName,
             .help = kBackupSetHelp},
            {.option = "s", .key = "subclient", .label = "SubClient Name:[", .field = &Args::subclientName,
             .help = {"subclient", "Name of the Subclient to be backed up"}},
            {.option = "t", .key = "backuptype", .label = "Backup Type:[", .field = &Args::backupType,
             .help = {"Y_FULL|Y_INC|Y_DIFF|Y_SYNTH", "Type of backup"}},
            {.option = "af", .label = "Input File :[", .field = &Args::inputFile, .kind = FieldKind::ArgumentFile},
            {.key = "options", .label = "Options:[", .field = &Args::options, .about = "backup option names"},
            {.key = "priority", .label = "Task Priority:[", .field = &Args::taskPriority},
            {.key = "exportlocation", .label = "Export Location:[", .field = &Args::exportLocation},
            {.key = "transitlocation", .label = "Transit Location:[", .field = &Args::transitLocation},
            {.key = "usevms", .label = "Use VMS:[", .field = &Args::useVms},
            {.key = "mediastatus", .label = "Media Status:[", .field = &Args::mediaStatus},
            {.key = "inclevel", .label = "Increment Level:[", .field = &Args::incrementLevel},
            {.key = "cumulative", .label = "Cumulative:[", .field = &Args::cumulative},
            {.key = "yrexechostid", .label = "YR Exec Host ID:[", .field = &Args::yrExecHostId},
            {.key = "alert", .label = "Alert Name:[", .field = &Args::alertName},
            {.key = "alertid", .label = "Alert Id:[", .field = &Args::alertId},
            {.key = "description", .label = "Backup Description:[", .field = &Args::backupDescription},
            {.key = "transportablesnap", .label = "Transportable Snap:[", .field = &Args::transportableSnap},
            {.key = "srctodest", .label = "Source to Destination:", .field = &Args::sourceToDestination},
            {.key = "entitynames", .label = "Entity Names:[", .field = &Args::entityNames},
            {.key = "ondemandinputfile", .label = "On Demand input Fie:[", .field = &Args::onDemandInputFile},
            {.key = "vssimportmap", .label = "VSS Import Map:[", .field = &Args::vssImportMap},
            {.key = "vssimportexechostname", .label = "VSS Import Exec Host Name:[",
             .field = &Args::vssImportExecHostName},
            {.key = "retrytime", .label = "Retry Hours:[", .field = &Args::retryHours},
            {.key = "retryno", .label = "Retry No:[", .field = &Args::retryNo},
            {.key = "connectstring", .label = "Connect String:[", .field = &Args::connectString,
             .dump = FieldDump::Masked, .about = "the database connect string"},
            {.key = "instancescripts", .label = "Instance scripts:[", .field = &Args::instanceScripts,
             .about = "<instance>,<script> entries"},
            {.key = "sp", .label = "Storage Policy:[", .field = &Args::storagePolicy},
            {.key = "datatype", .label = "Data Type:[", .field = &Args::dataType, .about = "DATA or LOG"},
            {.key = "streamcount", .label = "Stream Count:[", .field = &Args::streamCount},
            {.option = "yrjob", .key = "yrjob", .label = "YR Job Id:[", .field = &Args::yrJobId},
            {.key = "rmanlogfile", .label = "rman Log File: [", .field = &Args::rmanLogFile},
            {.key = "mediaagent", .field = &Args::mediaAgents, .about = "media agent names"},
            {.key = "library", .field = &Args::libraries, .about = "library names"},
            {.key = "drivepool", .field = &Args::drivePools, .about = "drive pool names"},
            {.key = "scratchpool", .field = &Args::scratchPools, .about = "scratch pool names"},
            {.label = "Backup Archive Log Options:", .field = {}, .ending = "", .show = BackupSelectionDump},
            {.label = "\nDelete Archive Log Options:", .field = {}, .ending = "", .show = DeleteSelectionDump},
            {.key = "rmandiskratio", .field = &Args::rmanDiskRatio, .about = "RMAN disk ratio"},
            {.key = "maxcorruptions", .field = &Args::maxCorruptions, .about = "the most corruptions allowed"},
            {.key = "jobdescription", .label = "\nJob Description:[", .field = &Args::jobDescription,
             .dump = FieldDump::Lines},
            {.option = "inic", .label = "ConvertIni:[", .field = &Args::convertIni, .kind = FieldKind::Flag},
        },
        .after = ReadArchiveLogs,
    };
    return fields;
}

namespace {

const bool kListed =
    ListArgumentFile<Args::fields>("yoperation backup") &&
    ListArgumentFile<LogArgs::fields>("yoperation backup", "The archive logs an Oracle backup backs up:",
                                      "bkuparchlog") &&
    ListArgumentFile<DeleteSelectionFields>("yoperation backup",
                                            "The backed-up archive logs an Oracle backup deletes:", "delarchlog");

}  // namespace

std::string _YCLArchiveLogArgs::c_str() const { return DumpFields(*this); }

std::string _YCLBackupArgs::c_str() const { return DumpFields(*this); }

int ProcessInputFile(_YCLBackupArgs& args) {
    std::string error;
    return ReadArgumentFile(args, error);
}
