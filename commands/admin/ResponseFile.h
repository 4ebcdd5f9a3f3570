#pragma once
// The file that ycurl writes a response into (-file). The response goes into
// a new file beside it (kslib::ReplacingFile), which takes the file's place
// only once the whole answer has arrived and succeeded: a request that fails,
// a transfer cut short, a write that fails or a SIGTERM or SIGHUP that ends
// the tool meanwhile leave the file as it was (or absent), and no new file
// behind. A new file is made 0666 less the umask; one
// that replaces a file keeps that file's permissions, so that a response is
// never readable by more people than the file it replaces. A symbolic link is
// followed to the file it names, which is replaced in its own folder. Each
// step answers 0 or the system's code, which the command reports with the
// file's name.

#include <optional>
#include <string>
#include <string_view>

#include "kslib/Files.h"

// Printed with the file's name once a response is in it, by ycurl and by
// yoperation execute alike.
inline constexpr const char* kResultsWritten = "Results written to [%s].";

class ResponseFile {
public:
    // Makes the new file before anything is sent: a folder (EISDIR), a FIFO,
    // device or socket (EINVAL) or a file its user may not write (EACCES) at
    // the path is refused and left as it is.
    explicit ResponseFile(const std::string& path);
    ResponseFile(const ResponseFile&) = delete;
    ResponseFile& operator=(const ResponseFile&) = delete;

    // The code of a new file that could not be made; 0 when it was.
    int openFailure() const { return openFailure_; }
    int Write(std::string_view piece);
    // Puts what was written in the file's place: 0, or the code of the step
    // that failed (flushing, closing or renaming), the file then as it was.
    int Replace();

private:
    int openFailure_ = 0;
    std::optional<kslib::ReplacingFile> file_;
};
