#include "commands/restore/DBRestoreArgs.h"

#include "commands/restore/RestoreSteps.h"
#include "services/AgentFamilies.h"

DBFamily FamilyOf(int appType) {
    if (IsOracleType(appType)) return DBFamily::Oracle;
    if (IsInformixType(appType)) return DBFamily::Informix;
    if (IsDb2Type(appType)) return DBFamily::DB2;
    if (IsSqlServerType(appType)) return DBFamily::SqlServer;
    return DBFamily::None;
}

using Sql = _YCLSQLRestoreArgs;
using Informix = _YCLInformixRestoreArgs;
using Db2 = _YCLDB2RestoreArgs;
using Oracle = _YCLOracleRestoreArgs;
using Args = _YCLDBRestoreArgs;

const RecordFields<Sql>& _YCLSQLRestoreArgs::fields() {
    static const RecordFields<Sql> fields{{
        {.key = "changeddbs", .label = "Changed Databases:[", .field = &Sql::changedDatabases},
        {.key = "physicalfiles", .label = "Physical Fiels:[", .field = &Sql::physicalFiles},
        {.key = "changedfiles", .label = "Changed Files:[", .field = &Sql::changedFiles},
        {.key = "multidb", .label = "Multiple Db:[", .field = &Sql::multipleDb},
        {.key = "logmarkname", .label = "Log Mark Name:[", .field = &Sql::logMarkName},
        {.key = "time", .label = "Unix Time:[", .field = &Sql::unixTime, .kind = FieldKind::Time},
        {.key = "backupset", .label = "Backup Set Name:[", .field = &Sql::backupSetName,
         .about = "the backup set, also the one the command looks up"},
        {.key = "undopath", .label = "UndoPath:[", .field = &Sql::undoPath},
        {.key = "spcopy", .label = "Copy Name:[", .field = &Sql::copyName},
        {.key = "copyprecedence", .label = "Storage Policy Copy Precedence:[", .field = &Sql::copyPrecedence},
        {.key = "systemdbflag", .label = "System Db Flag:[", .field = &Sql::systemDbFlag},
        {.key = "databasefiles", .field = &Sql::databaseFiles, .about = "database files"},
        {.key = "options", .label = "Options:[", .field = &Sql::options, .ending = "]",
         .about = "restore option names"},
    }};
    return fields;
}

const RecordFields<Informix>& _YCLInformixRestoreArgs::fields() {
    static const RecordFields<Informix> fields{{
        {.key = "spcopy", .label = "\nCopy Name:[", .field = &Informix::copyName},
        {.key = "restorefrom", .label = "Restore From:[", .field = &Informix::restoreFrom, .kind = FieldKind::Time},
        {.key = "restoretime", .label = "Restore Time:[", .field = &Informix::restoreTime, .kind = FieldKind::Time},
        {.key = "streamcount", .label = "Stream Count:[", .field = &Informix::streamCount},
        {.key = "logicallogno", .label = "Logical Log No:[", .field = &Informix::logicalLogNo},
        {.key = "sourcepaths", .label = "Source Paths:[", .field = &Informix::sourcePaths},
        {.key = "options", .label = "Options:[", .field = &Informix::options, .ending = "]",
         .about = "restore option names"},
    }};
    return fields;
}

const RecordFields<Db2>& _YCLDB2RestoreArgs::fields() {
    static const RecordFields<Db2> fields{{
        {.key = "runpostcommandalways", .label = "\nRunPostCommand Always:[", .field = &Db2::runPostCommandAlways},
        {.key = "destinstance", .label = "Destination Instance name:[", .field = &Db2::destinationInstanceName},
        {.key = "restoremode", .label = "Restore Mode:[", .field = &Db2::restoreMode},
        {.key = "restoretype", .label = "Restore Type:[", .field = &Db2::restoreType},
        {.key = "targetdb", .label = "Target Database:[", .field = &Db2::targetDatabase},
        {.key = "targetpath", .label = "Target Path:[", .field = &Db2::targetPath},
        {.key = "startlsnno", .label = "Start Lsn No.:[", .field = &Db2::startLsnNo},
        {.key = "endlsnno", .label = "Stop Lsn No:[", .field = &Db2::stopLsnNo},
        {.key = "reportfile", .label = "Report File: [", .field = &Db2::reportFile},
        {.key = "restorebuffers", .label = "Restore Buffers:[", .field = &Db2::restoreBuffers},
        {.key = "restorebuffersize", .label = "Restore Buffer Size:[", .field = &Db2::restoreBufferSize},
        {.key = "rollforwardtime", .label = "Roll Forward Time:[", .field = &Db2::rollForwardTime,
         .kind = FieldKind::Time},
        {.key = "rollfwdoverflowdir", .label = "Roll Forward OverFlow direction:[",
         .field = &Db2::rollForwardOverflowDirection},
        {.key = "alternatelog", .label = "Alternate Log:[", .field = &Db2::alternateLog},
        {.key = "timestamp", .label = "Time Stamp:[", .field = &Db2::timeStamp},
        {.key = "startlogtime", .label = "Start Log Time:[", .field = &Db2::startLogTime, .kind = FieldKind::Time},
        {.key = "endlogtime", .label = "End Log Time:[", .field = &Db2::endLogTime, .kind = FieldKind::Time},
        {.key = "streamcount", .label = "No.of Streams:[", .field = &Db2::streamCount},
        {.key = "copyprecedence", .label = "Storage Policy Copy Precedence:[", .field = &Db2::copyPrecedence},
        {.key = "sourcepaths", .label = "Source Paths:[", .field = &Db2::sourcePaths},
        {.key = "renameall", .label = "Rename All:[", .field = &Db2::renameAll},
        {.key = "options", .label = "Options:[", .field = &Db2::options, .ending = "]",
         .about = "restore option names"},
    }};
    return fields;
}

// The pass phrase and the connect string (often user/password@service) are
// shown masked; the catalog password and the RMAN log file not at all.
const RecordFields<Oracle>& _YCLOracleRestoreArgs::fields() {
    static const RecordFields<Oracle> fields{
        .rows = {
            {.key = "controlfilepath", .label = "\nControl File Path:[", .field = &Oracle::controlFilePath},
            {.key = "filetime", .label = "File Time:[", .field = &Oracle::fileTime, .kind = FieldKind::Time},
            {.key = "startlsnno", .label = "Start Lsn No:[", .field = &Oracle::startLsnNo},
            {.key = "endlsnno", .label = "End Lsn No:[", .field = &Oracle::endLsnNo},
            {.key = "restorefrom", .label = "Restore From:[", .field = &Oracle::restoreFrom, .kind = FieldKind::Time},
            {.key = "restoretime", .label = "Restore Time:[", .field = &Oracle::restoreTime, .kind = FieldKind::Time},
            {.key = "restoretag", .label = "Restore Tag:[", .field = &Oracle::restoreTag},
            {.key = "recoverfrom", .label = "Recover From:[", .field = &Oracle::recoverFrom, .kind = FieldKind::Time},
            {.key = "recovertime", .label = "Recover Time:[", .field = &Oracle::recoverTime, .kind = FieldKind::Time},
            {.key = "recoverscn", .label = "Recover SCN:[", .field = &Oracle::recoverScn},
            {.key = "endlogtime", .label = "End Log Time:[", .field = &Oracle::endLogTime, .kind = FieldKind::Time},
            {.key = "controlfiletime", .label = "Control File Time:[", .field = &Oracle::controlFileTime,
             .kind = FieldKind::Time},
            {.key = "archivelog", .label = "Archive Log:[", .field = &Oracle::archiveLog},
            {.key = "logtarget", .label = "Log Target:[", .field = &Oracle::logTarget},
            {.key = "streamcount", .label = "No of Streams:[", .field = &Oracle::streamCount},
            {.key = "copyprecedence", .label = "Storage Policy Copy Precedence:[", .field = &Oracle::copyPrecedence},
            {.key = "renameall", .label = "Rename All:[", .field = &Oracle::renameAll},
            {.key = "resetlogs", .label = "Reset Logs:[", .field = &Oracle::resetLogs},
            {.key = "duplicatetoname", .label = "Duplicate To Name:[", .field = &Oracle::duplicateToName},
            {.key = "duplicatetopfile", .label = "Duplicate To PFile:[", .field = &Oracle::duplicateToPFile},
            {.key = "skiptablespace", .label = "Duplicate To Skip Table Spaces:[",
             .field = &Oracle::duplicateToSkipTablespaces},
            {.key = "duplicatelogfile", .label = "Duplicate To Log File: [", .field = &Oracle::duplicateToLogFile},
            // Existing argument files hold the pass phrase in plain text.
            {.key = "passphrase", .label = "Pass Phrase: [", .field = &Oracle::passPhrase, .dump = FieldDump::Masked,
             .about = "the pass phrase, in plain text"},
            {.key = "spfilepath", .label = "SP File Path:[", .field = &Oracle::spFilePath},
            {.key = "cataloguser", .label = "Catalog Connect User:[", .field = &Oracle::catalogUser},
            {.key = "catalogpassword", .field = &Oracle::catalogPassword, .kind = FieldKind::Password,
             .about = "the catalog user's password"},
            {.key = "catalogservice", .label = "Catalog Connect ServiceName:[", .field = &Oracle::catalogServiceName},
            {.key = "options", .label = "Options:[", .field = &Oracle::options, .about = "restore option names"},
            {.key = "connectstring", .label = "ConnectString:[", .field = &Oracle::connectString,
             .dump = FieldDump::Masked,
             .about = "the connect string"},
            {.label = "Extended Options:[", .field = &Oracle::extendedOptions},
            {.key = "rmanlogfile", .field = &Oracle::rmanLogFile, .about = "the RMAN log file"},
            {.key = "tablerestoreoptions", .label = "Table Restore Options:[", .field = &Oracle::tableRestoreOptions},
            {.key = "dbname", .label = "Data Base Name:[", .field = &Oracle::tableDatabaseName},
            {.key = "dbclient", .label = "Table DB Client Name:[", .field = &Oracle::tableClientName},
            {.key = "pffile", .label = "Table PFilePath :[", .field = &Oracle::tablePFilePath},
            {.key = "stagingpath", .label = "Table Staging Path:[", .field = &Oracle::tableStagingPath},
            {.key = "importoption", .label = "Table Import Option:[", .field = &Oracle::tableImportOption},
            {.key = "importdbname", .label = "Table Import DB Name:[", .field = &Oracle::tableImportDatabaseName},
            {.key = "importclient", .label = "Table Import Client Name:[", .field = &Oracle::tableImportClientName},
            {.key = "tablesourcepaths", .label = "Restore Table Source Paths:[", .field = &Oracle::tableSourcePaths},
            {.key = "sourcepaths", .label = "Source Paths:[", .field = &Oracle::sourcePaths},
            {.key = "redirectpaths", .label = "Redirect Paths:[", .field = &Oracle::redirectPaths},
            {.key = "oraclerestorescript", .label = "Restore Script:[", .field = &Oracle::restoreScript, .ending = "]",
             .about = "[word@]path of an RMAN restore script"},
        },
        .passwords = Passwords::Strict,
    };
    return fields;
}

namespace {

// Each family's part is read only for an agent type of the family.
int ReadSqlPart(InputFileParser& file, const char*, Args& args, std::string& error) {
    if (FamilyOf(args.appType) != DBFamily::SqlServer) return 0;
    if (int code = ReadFields(file, args.sql, error)) return code;
    // The backup set of a SQL Server restore is also the one the command looks up.
    file.GetValue("backupset", args.backupSetName);
    return 0;
}
int ReadInformixPart(InputFileParser& file, const char*, Args& args, std::string& error) {
    return FamilyOf(args.appType) == DBFamily::Informix ? ReadFields(file, args.informix, error) : 0;
}
int ReadDb2Part(InputFileParser& file, const char*, Args& args, std::string& error) {
    return FamilyOf(args.appType) == DBFamily::DB2 ? ReadFields(file, args.db2, error) : 0;
}
int ReadOraclePart(InputFileParser& file, const char*, Args& args, std::string& error) {
    return FamilyOf(args.appType) == DBFamily::Oracle ? ReadFields(file, args.oracle, error) : 0;
}
std::string SqlPart(const Args& args) { return args.sql.c_str(); }
std::string InformixPart(const Args& args) { return args.informix.c_str(); }
std::string Db2Part(const Args& args) { return args.db2.c_str(); }
std::string OraclePart(const Args& args) { return args.oracle.c_str(); }

}  // namespace

const RecordFields<Args>& _YCLDBRestoreArgs::fields() {
    static const RecordFields<Args> fields{
        .rows = {
            {.option = "hs", .key = "server", .label = "\nHubserv Name: [", .field = &Args::hubservName,
             .kind = FieldKind::Hubserve},
            {.key = "precmd", .label = "Pre Cmd:[", .field = &Args::preCommand},
            {.key = "postcmd", .label = "Post Cmd:[", .field = &Args::postCommand},
            {.key = "prepostuser", .label = "Prepost User Name:[", .field = &Args::prePostUser},
            {.key = "prepostpassword", .field = &Args::prePostPassword, .kind = FieldKind::Password,
             .about = "the pre and post commands' user's password"},
            {.key = "mediaagent", .label = "Media Agent Name:[", .field = &Args::mediaAgentName},
            {.key = "library", .label = "Library Name:[", .field = &Args::libraryName},
            {.key = "drivepool", .label = "Drive Pool Name:[", .field = &Args::drivePoolName},
            {.key = "startsuspended", .label = "Start Suspended:[", .field = &Args::startSuspended},
            {.key = "priority", .label = "Priority:[", .field = &Args::priority},
            {.option = "sc", .key = "sourceclient", .label = "Source Client Name:[", .field = &Args::sourceClientName,
             .help = kRestoreSourceClientHelp},
            {.option = "dc", .key = "destinationclient", .label = "Destination Client Name:[",
             .field = &Args::destinationClientName, .help = kRestoreDestinationClientHelp},
            {.option = "a", .key = "dataagent", .label = "Datapod Name:[", .field = &Args::appTypeName,
             .help = kRestoreAgentTypeHelp},
            {.option = "i", .key = "instance", .label = "Instance Name:[", .field = &Args::instanceName,
             .help = kRestoreInstanceHelp},
            {.option = "b", .key = "backupset", .label = "BackupSet Name:[", .field = &Args::backupSetName,
             .help = kRestoreBackupSetHelp},
            {.option = "s", .key = "subclient", .label = "Subclient Name:[", .field = &Args::subclientName},
            // Option reading ends after the argument file.
            {.option = "af", .label = "Input File: [", .field = &Args::inputFile, .kind = FieldKind::ArgumentFile,
             .help = kRestoreArgumentFileHelp, .endsOptions = true},
            {.key = "alert", .label = "Alert Name:[", .field = &Args::alertName},
            {.key = "alertid", .label = "Alert Id:[", .field = &Args::alertId},
            {.key = "retrytime", .label = "Retry Hours:[", .field = &Args::retryHours},
            {.key = "retryno", .label = "Retry No:[", .field = &Args::retryNo},
            {.label = "SQL Restore Args:", .field = {}, .ending = "", .read = ReadSqlPart, .show = SqlPart},
            {.label = "Informix Restore Args:", .field = {}, .ending = "", .read = ReadInformixPart,
             .show = InformixPart},
            {.label = "DB2 Restore Args", .field = {}, .ending = "", .read = ReadDb2Part, .show = Db2Part},
            {.label = "Oracle Restore Args:", .field = {}, .ending = "", .read = ReadOraclePart, .show = OraclePart},
            {.key = "jobdescription", .label = "User description:[", .field = &Args::userDescription,
             .dump = FieldDump::Lines, .ending = "]"},
            {.option = "inic", .field = &Args::inic, .kind = FieldKind::Flag},
        },
        .readerTextForEveryFailure = true,
        .passwords = Passwords::Strict,
    };
    return fields;
}

namespace {

const bool kListed =
    ListArgumentFile<Args::fields>("yoperation restore (database agents)") &&
    ListArgumentFile<Sql::fields>("yoperation restore (database agents)", "SQL Server agents:") &&
    ListArgumentFile<Informix::fields>("yoperation restore (database agents)", "Informix agents:") &&
    ListArgumentFile<Db2::fields>("yoperation restore (database agents)", "DB2 agents:") &&
    ListArgumentFile<Oracle::fields>("yoperation restore (database agents)", "Oracle agents:");

}  // namespace

std::string _YCLSQLRestoreArgs::c_str() const { return DumpFields(*this); }
std::string _YCLInformixRestoreArgs::c_str() const { return DumpFields(*this); }
std::string _YCLDB2RestoreArgs::c_str() const { return DumpFields(*this); }
std::string _YCLOracleRestoreArgs::c_str() const { return DumpFields(*this); }

_YCLDBRestoreArgs::~_YCLDBRestoreArgs() {
    WipeSecret(prePostPassword);
    WipeSecret(oracle.catalogPassword);
    WipeSecret(oracle.passPhrase);
    WipeSecret(oracle.connectString);
}

std::string _YCLDBRestoreArgs::c_str() const { return DumpFields(*this); }

int ProcessInputFile(_YCLDBRestoreArgs& args, int appType, std::string& errorText) {
    args.appType = appType;
    return ReadArgumentFile(args, errorText);
}
