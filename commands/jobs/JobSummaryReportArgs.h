#pragma once
// The argument record of the job summary report command (yoperation report):
// every value given with options or read from an argument file (-af), the
// reader that fills it from the file and the dump the debug log shows.

#include <cstdint>
#include <list>
#include <string>

#include "services/RecordFields.h"

// The flag ProcessInputFile sets when the file holds no "description" key.
constexpr int kNoDescriptionKey = 0x31e;

struct _YCLJobSummaryReportArgs {
    std::string hsName;
    std::string jobType;
    std::string backupType;
    std::list<std::string> clientNames;
    std::list<std::string> appTypeNames;
    std::string jobStatus;
    std::string startTime;
    std::string endTime;
    std::string destinationPath;
    std::string inputFile;
    std::list<std::string> diagnosticTypes;
    std::list<std::string> contentTypes;
    std::list<std::string> storageTypes;
    std::list<std::string> jobInfoTypes;
    std::string outputFormat;
    int lastHours = 24;
    std::list<std::string> clientGroupNames;
    int64_t jobId = 0;  // job ids pass 2^31
    std::list<std::string> descriptionLines;
    int noDescription = 0;                    // kNoDescriptionKey once a file without "description" is read

    static const RecordFields<_YCLJobSummaryReportArgs>& fields();

    // The debug rendering: every field in order, label, value and ending.
    std::string c_str() const;
};

// A number as atoi reads it (blanks, a sign, digits; none gives 0), in 64
// bits, a value beyond them saturating.
int64_t ReadJobIdText(const std::string& text);

// Reads the file named by inputFile into the record: 0, or the reader's code
// (0x30a when the file cannot be opened) with the record unchanged. Sets
// noDescription to kNoDescriptionKey when the file has no "description" key.
int ProcessInputFile(_YCLJobSummaryReportArgs& args, int& noDescription);
