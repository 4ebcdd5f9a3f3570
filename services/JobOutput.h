#pragma once
// The output of a command that starts a job: the new job's id alone on its
// line, as a one-column table without a header.

#include <cstdint>

#include "services/OutputFormatter.h"

// Prints the job id and answers 0. An id of -1 means the Hubserve started no
// job although the call succeeded: the SDK's text for code 0 is reported and
// the answer is 2.
int PrintJobId(OutputFormatter& out, int64_t jobId);
