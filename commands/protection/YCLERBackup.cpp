// yoperation drbackup: starts a disaster-recovery backup of the Hubserve's
// own database, full or differential, and prints the new job's id. The
// retries, the alert and the job description come from the argument file.

#include "commands/protection/JobStarterArgs.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/InputFileParser.h"
#include "services/JobOutput.h"
#include "services/Messages.h"
#include "services/RecordDump.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

std::string _YERBackupArgs::c_str() const {
    std::string descriptionLines;
    for (const std::string& line : jobDescription) descriptionLines += line + "\n";
    return "\n" + DumpLine("Hubserv Name: [", hsName) + DumpLine("Backup Type:[", backupType) +
           DumpLine("Retry Hours:[", retryHours) + DumpLine("Retry No:[", retryNo) + DumpLine("Alert Id:[", alertId) +
           DumpLine("Alert Name:[", alertName) + DumpLine("Input File: [", inputFile) +
           DumpLine("Job Description:[", descriptionLines);
}

int ProcessInputFile(_YERBackupArgs& args) {
    InputFileParser file;
    if (int code = file.Parse(args.inputFile.c_str())) return code;
    file.GetValue("server", args.hsName);
    file.GetValue("backuptype", args.backupType);
    file.GetValue("retryno", args.retryNo);
    file.GetValue("retrytime", args.retryHours);
    file.GetValue("alert", args.alertName);
    file.GetValue("alertid", args.alertId);
    file.GetValues("jobdescription", args.jobDescription);
    return 0;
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
    // A file read without error ends the reading of options: the words after
    // it are passed over unread, so they neither take effect nor draw an error.
    const auto readArgumentFile = [&] {
        frame.parser->getArgument(record.inputFile, false);
        record.hsName = frame.session.host;
        if (int code = ProcessInputFile(record)) {
            ReportArgumentFileError(frame.out, code, record.inputFile);
            return StopWith(kUsageError);
        }
        frame.session.host = record.hsName;
        while (!NextOption(*frame.parser).empty()) {
        }
        return kGoOn;
    };
    if (Stop stop = frame.ReadOptions({"Starts DR Backup",
                                       {Option::Hubserver(),
                                        {"t", record.backupType, {"Y_FULL|Y_DIFF", "DR Backup type"}},
                                        Option::TokenFile(),
                                        Option::Token(),
                                        {"af", readArgumentFile, Optional({"argsfile", "Reads arguments from a file"})},
                                        Option::Help()}}))
        return *stop;
    record.hsName = frame.session.host;
    g_evDebug.debugLvl(10, "Command Line Input:%s", record.c_str().c_str());

    if (Stop stop = frame.ApplySession()) return *stop;
    if (record.backupType.empty()) return *NotSpecified(frame.out, frame.help, "DR Backup type");
    _YERBackupParameters request;
    const DrTypeWord* type = nullptr;
    for (const DrTypeWord& known : kDrTypes)
        if (record.backupType == known.word) type = &known;
    if (!type) return *InvalidValue(frame.out, "Backup type", record.backupType);
    request.backupType = type->backupType;

    if (Stop stop = frame.Open()) return *stop;
    if (Stop stop = ResolveAlert(frame.out, record.alertId, record.alertName, request.alertId)) return *stop;
    request.retryHours = record.retryHours;
    request.retryCount = record.retryNo;
    request.jobDescription.assign(record.jobDescription.begin(), record.jobDescription.end());
    _YERBackupInfo info;
    if (YSDKResult result = YSDKERBackup(&request, &info)) return *SdkFailed(frame.out, result);
    if (Stop stop = frame.Close()) return *stop;
    return PrintJobId(frame.out, info.jobId);
}
