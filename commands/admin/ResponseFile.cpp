#include "commands/admin/ResponseFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

namespace {

constexpr mode_t kResponseFileMode = 0666;  // less the umask
constexpr mode_t kPermissionBits = 0777;

// The file a path names: a symbolic link is followed, so that the link stays
// and the file it names is replaced. A path that names nothing yet stays as it is.
std::string fileNamedBy(const std::string& path) {
    const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
    return resolved ? std::string(resolved.get()) : path;
}

}  // namespace

ResponseFile::ResponseFile(const std::string& path) {
    const std::string target = fileNamedBy(path);
    struct stat st {};
    const bool exists = stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        openFailure_ = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return;
    }
    // A file its user may not write stays refused, though its folder would
    // take a file in its place.
    if (exists && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        openFailure_ = errno;
        return;
    }
    file_.emplace(target, kResponseFileMode);
    openFailure_ = file_->failure();
    if (openFailure_ == 0 && exists && fchmod(file_->fd(), st.st_mode & kPermissionBits) != 0) openFailure_ = errno;
}

int ResponseFile::Write(std::string_view piece) { return openFailure_ ? openFailure_ : file_->write(piece); }

int ResponseFile::Replace() { return openFailure_ ? openFailure_ : file_->replace(); }
