#include "services/JobOutput.h"

#include "services/CommandFrame.h"

int PrintJobId(OutputFormatter& out, int64_t jobId) {
    if (jobId == -1) return SdkFailed(out, 0).code();
    out.SetColumn(0, nullptr, COL_INT64, 10, true);
    out.InsertRow(0, jobId);
    out.Print();
    return kSuccess;
}
