#pragma once
// The request XML that a job-starting command hands back with -inic instead
// of starting the job: written next to the argument file, whose name gets
// "xml" appended directly (args.txt gives args.txtxml).

#include <string>

#include "services/CommandFrame.h"

// That name must fit 1023 characters: 0x305 otherwise (answers false).
bool RequestXmlFileFits(OutputFormatter& out, const std::string& inputFile);
// Writes the request into a regular file of that name, or a new one (0600);
// anything else there (a FIFO, a device, a folder) is refused at once. A
// failure is reported as 0x70c naming the file and the reason, and stops with 2.
Stop WriteRequestXml(OutputFormatter& out, const std::string& inputFile, const std::string& xml);
