// yoperation drbackup: starts a disaster-recovery backup of the Hubserve's
// own database, full or differential, and prints the new job's id. The
// retries, the alert and the job description come from the argument file.

#include "commands/protection/JobStarterArgs.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/JobOutput.h"
#include "services/Messages.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

using DrArgs = _YERBackupArgs;
const RecordFields<DrArgs>& _YERBackupArgs::fields() {
    static const RecordFields<DrArgs> fields{{
        {.option = "hs", .key = "server", .label = "\nHubserv Name: [", .field = &DrArgs::hsName,
         .kind = FieldKind::Hubserve},
        {.option = "t", .key = "backuptype", .label = "Backup Type:[", .field = &DrArgs::backupType,
         .help = {"Y_FULL|Y_DIFF", "DR Backup type"}},
        {.key = "retrytime", .label = "Retry Hours:[", .field = &DrArgs::retryHours},
        {.key = "retryno", .label = "Retry No:[", .field = &DrArgs::retryNo},
        {.key = "alertid", .label = "Alert Id:[", .field = &DrArgs::alertId},
        {.key = "alert", .label = "Alert Name:[", .field = &DrArgs::alertName},
        // A file read without error ends the reading of options.
        {.option = "af", .label = "Input File: [", .field = &DrArgs::inputFile, .kind = FieldKind::ArgumentFile,
         .endsOptions = true},
        {.key = "jobdescription", .label = "Job Description:[", .field = &DrArgs::jobDescription,
         .dump = FieldDump::Lines},
    }};
    return fields;
}

const bool kListed = ListArgumentFile<_YERBackupArgs::fields>("yoperation drbackup");

std::string _YERBackupArgs::c_str() const { return DumpFields(*this); }

int ProcessInputFile(_YERBackupArgs& args) {
    std::string error;
    return ReadArgumentFile(args, error);
}

namespace {

struct DrTypeWord {
    const char* word;
    int backupType;
};
// Matched exactly, with case.
constexpr DrTypeWord kDrTypes[] = {{"Y_FULL", 1}, {"Y_DIFF", 0}};

}  // namespace

int yclERBackup(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    CommandFrame frame("drbackup", args, mode, out, argvMode, argv, argc);
    _YERBackupArgs record;
    const CommandOptions options = RecordOptions(frame, record, "Starts DR Backup", {"hs", "t", "tf", "tk", "af", "h"});
    if (Stop stop = frame.ReadOptions(options)) return stop.code();
    if (Stop stop = ApplySession(frame, record)) return stop.code();
    if (record.backupType.empty()) return NotSpecified(frame.out, frame.help, "DR Backup type").code();
    _YERBackupParameters request;
    const DrTypeWord* type = nullptr;
    for (const DrTypeWord& known : kDrTypes)
        if (record.backupType == known.word) type = &known;
    if (!type) return InvalidValue(frame.out, "Backup type", record.backupType).code();
    request.backupType = type->backupType;

    if (Stop stop = frame.Open()) return stop.code();
    if (Stop stop = ResolveAlert(frame.out, record.alertId, record.alertName, request.alertId)) return stop.code();
    request.retryHours = record.retryHours;
    request.retryCount = record.retryNo;
    request.jobDescription.assign(record.jobDescription.begin(), record.jobDescription.end());
    _YERBackupInfo info;
    if (YSDKResult result = YSDKERBackup(&request, &info)) return SdkFailed(frame.out, result).code();
    return frame.FinishSession(PrintJobId(frame.out, info.jobId));
}
