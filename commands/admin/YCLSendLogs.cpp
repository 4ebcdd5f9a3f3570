// yoperation sendlogs: has the Hubserve save the logs of one job at a
// destination path of its own.

#include <string>

#include "kslib/YEvDebug.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "ycommand/Commands.h"

int yclSendLogs(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    CommandFrame frame("sendlogs", args, mode, out, argvMode, argv, argc);
    std::string jobText;
    _YSendLogs request;
    if (Stop stop = frame.ReadOptions({"Saves logs of the job to the given location on hubserve",
                                       {Option::Hubserver(),
                                        {"j", jobText, {"jobid", "Job Id"}},
                                        {"dpath",
                                         request.destinationPath,
                                         {"destinationpath", "Destination path where the logs need to be saved"}},
                                        Option::TokenFile(),
                                        Option::Token(),
                                        Option::Help()}}))
        return stop.code();

    OutputFormatter& output = frame.out;
    if (Stop stop = frame.ApplySession(kTokenConflictTk)) return stop.code();
    if (Stop stop = frame.Open()) return stop.code();
    // Neither -j nor -dpath is required: the Hubserve answers for a job 0 or an empty path.
    if (!ReadJobId(output, GivenText{jobText, !jobText.empty()}, request.jobId, JobIdUse::Reads)) return kUsageError;
    if (YSDKResult result = YSDKSendLogs(&request)) return SdkFailed(output, result).code();
    output.SPrintf("Logs saved Successfully\n");
    g_evDebug.debugLvl(1, "Logs saved Successfully");
    return frame.FinishSession(kSuccess);
}
