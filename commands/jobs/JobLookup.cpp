#include "commands/jobs/JobLookup.h"

#include "sdk/FieldText.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"

namespace {

// The job categories a job is looked for in, in this order: admin, backup, restore.
constexpr int kLookupCategories[] = {1, 2, 4};

}  // namespace

JobLookup FindJobInCategories(OutputFormatter& out, int64_t jobId, std::string& status) {
    for (int category : kLookupCategories) {
        _YGetJobsParameters request;
        request.category = category;
        request.jobId = jobId;
        SdkJobs result;
        YSDKResult answer = YSDKGetJobs(&request, &result.info, nullptr);
        if (answer != 0 && answer != kNoMatch) {
            ReportSdkError(out, answer);
            return JobLookup::Failed;
        }
        for (int i = 0; i < result.size(); ++i) {
            const _YJobInfo& job = result.info.jobs[i];
            if (job.id == jobId) {
                status = FieldText(job.status);
                return JobLookup::Found;
            }
        }
    }
    return JobLookup::NotFound;
}
