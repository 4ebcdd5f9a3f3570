#pragma once
// Looking one job up among the jobs of the job controller, as job control and
// job retention do: the admin, backup and restore jobs are asked for in this
// order until the job is among them.

#include <cstdint>
#include <string>

#include "services/OutputFormatter.h"

enum class JobLookup { Found, NotFound, Failed };

// A failing listing call (a code other than 0 and 12) is reported and answers
// Failed. When found, status receives the job's status text.
JobLookup FindJobInCategories(OutputFormatter& out, int64_t jobId, std::string& status);
