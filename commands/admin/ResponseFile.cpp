#include "commands/admin/ResponseFile.h"

#include <cerrno>

namespace {

constexpr mode_t kResponseFileMode = 0666;  // less the umask

}  // namespace

ResponseFile::ResponseFile(const std::string& path) : file_(kslib::openOutputFile(path, kResponseFileMode)) {
    if (file_.get() < 0) openFailure_ = errno ? errno : EIO;
}

int ResponseFile::Write(std::string_view piece) {
    if (openFailure_) return openFailure_;
    return writeAll(file_.get(), piece.data(), piece.size());
}

int ResponseFile::Close() { return openFailure_ ? openFailure_ : file_.close(); }
