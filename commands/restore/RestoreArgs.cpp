#include "commands/restore/RestoreArgs.h"

#include "commands/restore/RestoreSteps.h"
#include "kslib/ErrorStrings.h"

namespace {

using Args = _YCLRestoreArgs;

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

// The paths files named in the file, read after the keys before them.
int ReadPathsFiles(InputFileParser&, const char*, Args& args, std::string& errorText) {
    if (!args.sourcePathsFile.empty())
        if (int code = AppendPathsFile(args.sourcePathsFile, args.sourcePaths, kSdkSourcePathsFile, errorText))
            return code;
    if (!args.filterPathsFile.empty())
        if (int code = AppendPathsFile(args.filterPathsFile, args.filterPaths, kSdkFilterPathsFile, errorText))
            return code;
    return 0;
}

// A path may hold commas, so each -spath is one path.
Stop AddSourcePath(CommandFrame& frame, Args& args) {
    std::string path;
    frame.parser->getArgument(path, false);
    args.sourcePaths.push_back(path);
    return kGoOn;
}

}  // namespace

const RecordFields<Args>& _YCLRestoreArgs::fields() {
    static const RecordFields<Args> fields{
        .rows = {
            {.option = "hs", .key = "server", .label = "\nHubserv Name: [", .field = &Args::hubservName,
             .kind = FieldKind::Hubserve},
            {.option = "sc", .key = "sourceclient", .label = "Source Client Name:[", .field = &Args::sourceClientName,
             .help = kRestoreSourceClientHelp},
            {.option = "a", .key = "dataagent", .label = "Datapod:[", .field = &Args::appTypeName,
             .help = kRestoreAgentTypeHelp},
            {.option = "i", .key = "instance", .label = "Instance Name:[", .field = &Args::instanceName,
             .help = kRestoreInstanceHelp},
            {.option = "b", .key = "backupset", .label = "BackupSet Name:[", .field = &Args::backupSetName,
             .help = kRestoreBackupSetHelp},
            {.option = "s", .key = "subclient", .label = "SubClient Name:[", .field = &Args::subclientName},
            {.option = "dc", .key = "destinationclient", .label = "Destination Client Name:[",
             .field = &Args::destinationClientName, .help = kRestoreDestinationClientHelp},
            {.option = "dpath", .key = "destinationpath", .label = "Destination Path:[",
             .field = &Args::destinationPath,
             .help = kRestoreDestinationPathHelp},
            {.key = "destinstancename", .label = "Destination Instance Name:[",
             .field = &Args::destinationInstanceName},
            {.option = "af", .label = "Input File :[", .field = &Args::inputFile, .kind = FieldKind::ArgumentFile,
             .help = kRestoreArgumentFileHelp},
            {.key = "options", .label = "Options:[", .field = &Args::options, .about = "restore option names"},
            {.option = "spath", .key = "sourcepaths", .label = "Source Paths:[", .field = &Args::sourcePaths,
             .help = kRestoreSourcePathHelp, .take = AddSourcePath},
            {.key = "filterpaths", .label = "Filter Paths:[", .field = &Args::filterPaths},
            {.option = "j", .key = "jobid", .label = "Job Id:[", .field = &Args::jobId, .help = kRestoreJobHelp},
            {.key = "level", .label = "Level Of SOP:[", .field = &Args::level},
            {.key = "currentuserid", .label = "Current User Id:[", .field = &Args::currentUserId},
            {.key = "copyprecedence", .label = "Storage Policy Copy Precedence:[", .field = &Args::copyPrecedence},
            {.key = "streamcount", .label = "Stream Count:[", .field = &Args::streamCount},
            {.key = "fromtime", .label = "From Time:[", .field = &Args::fromTime, .kind = FieldKind::Time},
            {.key = "totime", .label = "To Time:[", .field = &Args::toTime, .kind = FieldKind::Time},
            {.key = "browsefrom", .label = "Browse From:[", .field = &Args::browseFrom, .kind = FieldKind::Time},
            {.key = "browseto", .label = "Browse To:[", .field = &Args::browseTo, .kind = FieldKind::Time},
            {.key = "jobstatus", .label = "Job Status:[", .field = &Args::jobStatus},
            {.key = "backuplevel", .label = "Backup Level:[", .field = &Args::backupLevel},
            {.key = "useageddata", .label = "Use Aged Data:[", .field = &Args::useAgedData},
            {.key = "devfileasreg", .label = "Device Files As Reg:[", .field = &Args::deviceFilesAsRegular},
            {.key = "mediaagent", .label = "Media Agent Name:[", .field = &Args::mediaAgentName},
            {.key = "library", .label = "Library NAme:[", .field = &Args::libraryName},
            {.key = "drivepool", .label = "Drive Pool Name:[", .field = &Args::drivePoolName},
            {.key = "suffix", .label = "Suffix:[", .field = &Args::suffix},
            {.key = "destinationdataagent", .label = "destination Application Name:[",
             .field = &Args::destinationAppName},
            {.label = "Extended Options:[", .field = &Args::extendedOptions},
            {.key = "priority", .label = "Priority:[", .field = &Args::priority},
            {.key = "alert", .label = "Alert Name:[", .field = &Args::alertName},
            {.key = "alertid", .label = "Alert Id:[", .field = &Args::alertId},
            {.label = "On Demand Input File: [", .field = &Args::onDemandInputFile},
            {.key = "mapfile", .label = "Map File: [", .field = &Args::mapFile},
            {.key = "nomapdata", .label = "No Mapping Data:[", .field = &Args::noMappingData},
            {.key = "onetouch", .label = "One Touch:[", .field = &Args::oneTouch},
            {.key = "fullpod", .label = "full POD:[", .field = &Args::fullPod},
            {.key = "startsuspended", .label = "Start Suspended:[", .field = &Args::startSuspended},
            {.key = "ntuser", .label = "NT User:[", .field = &Args::ntUser},
            {.key = "ntpassword", .field = &Args::ntPassword, .kind = FieldKind::Password,
             .about = "the NT user's password"},
            {.key = "precmd", .label = "Pre Cmd:[", .field = &Args::preCommand},
            {.key = "postcmd", .label = "Post Cmd:[", .field = &Args::postCommand},
            {.key = "prepostuser", .label = "Prepost User:[", .field = &Args::prePostUser},
            {.key = "prepostpassword", .field = &Args::prePostPassword, .kind = FieldKind::Password,
             .about = "the pre and post commands' user's password"},
            {.key = "sourcepathsfile", .label = "SourcePaths File: [", .field = &Args::sourcePathsFile,
             .about = "a file whose every line is one more source path"},
            {.key = "filterpathsfile", .label = "Filter Paths File: [", .field = &Args::filterPathsFile,
             .about = "a file whose every line is one more filter path"},
            {.key = "retrytime", .label = "Retry Hours:[", .field = &Args::retryHours},
            {.key = "retryno", .label = "Retry No:[", .field = &Args::retryNo},
            {.field = {}, .read = ReadPathsFiles},
            {.key = "jobdescription", .label = "Job Description:[", .field = &Args::jobDescription,
             .dump = FieldDump::Lines, .ending = "]"},
            {.key = "databasefiles", .field = &Args::databaseFiles, .about = "database file names"},
            {.option = "inic", .field = &Args::inic, .kind = FieldKind::Flag},
        },
        .readerTextForEveryFailure = true,
        .passwords = Passwords::Strict,
    };
    return fields;
}

namespace {

const bool kListed = ListArgumentFile<Args::fields>("yoperation restore, yoperation find");

}  // namespace

_YCLRestoreArgs::~_YCLRestoreArgs() {
    WipeSecret(ntPassword);
    WipeSecret(prePostPassword);
}

std::string _YCLRestoreArgs::c_str() const { return DumpFields(*this); }

int ProcessInputFile(_YCLRestoreArgs& args, std::string& errorText) { return ReadArgumentFile(args, errorText); }
