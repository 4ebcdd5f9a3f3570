#pragma once
// The file that ycurl writes a response into (-file): opened as every output
// file is (kslib::openOutputFile: a regular file, emptied, or a new one made
// 0666 less the umask, never waited on), written piece by piece as the
// response arrives, then closed. Each step answers 0 or the system's code,
// which the command reports with the file's name.

#include <string>
#include <string_view>

#include "kslib/Files.h"

// Printed with the file's name once a response is in it, by ycurl and by
// yoperation execute alike.
inline constexpr const char* kResultsWritten = "Results written to [%s].";

class ResponseFile {
public:
    explicit ResponseFile(const std::string& path);
    ResponseFile(const ResponseFile&) = delete;
    ResponseFile& operator=(const ResponseFile&) = delete;

    // The code of an open that failed; 0 when the file is open.
    int openFailure() const { return openFailure_; }
    int Write(std::string_view piece);
    int Close();

private:
    int openFailure_ = 0;
    kslib::Descriptor file_;
};
