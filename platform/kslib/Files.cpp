#include "kslib/Files.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>

namespace kslib {

namespace {

// Keeps a descriptor opened without blocking when it is one of a regular file:
// emptied when asked, and blocking again, since reads and writes of a regular
// file never wait. Anything else is closed: -1 with errno EISDIR for a folder,
// EINVAL for a FIFO, device or socket, or the code of the step that failed.
int keepRegularFile(int fd, bool empty) {
    if (fd < 0) return -1;
    struct stat st {};
    int refused = fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : !S_ISREG(st.st_mode) ? EINVAL : 0;
    if (!refused && empty && ftruncate(fd, 0) != 0) refused = errno;
    if (!refused && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) refused = errno;
    if (refused) {
        ::close(fd);
        errno = refused;
        return -1;
    }
    return fd;
}

// Whether the path names something that exists and is neither a regular file
// nor a folder: such a thing is never opened for output.
bool namesSpecialFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

}  // namespace

int openOutputFile(const std::string& path, mode_t mode, int access) {
    // Looked at first, so that a device is never opened (opening one can act,
    // a tape rewinds) and a FIFO is refused as what it is.
    if (namesSpecialFile(path)) {
        errno = EINVAL;
        return -1;
    }
    // O_NONBLOCK: what appears at the path meanwhile is never waited on either.
    return keepRegularFile(::open(path.c_str(), access | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode), true);
}

int openRegularFile(const std::string& path, int flags) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    return keepRegularFile(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | flags), false);
}

std::string fileErrorText(int code) { return code == EINVAL ? "not a regular file" : std::strerror(code); }

std::string fileFailureText(const std::string& failure, int code) { return failure + ": " + fileErrorText(code); }

int Descriptor::close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : errno;
}

}  // namespace kslib

using kslib::Descriptor;

int writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return errno;
        if (written == 0) return EIO;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return 0;
}

int getData(const std::string& path, std::string& text) {
    text.clear();
    Descriptor file(kslib::openRegularFile(path));
    if (file.get() < 0) return errno;
    char block[65536];
    for (;;) {
        const ssize_t got = ::read(file.get(), block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return errno;
        if (got == 0) break;
        text.append(block, static_cast<size_t>(got));
    }
    return file.close();
}

int setData(const std::string& path, const std::string& text, mode_t mode) {
    // Without O_NONBLOCK, opening a FIFO that nobody reads waits for ever; with
    // it, that open fails (ENXIO). What opens is written to blocking, as before.
    Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, mode));
    if (file.get() < 0) return errno;
    if (fcntl(file.get(), F_SETFL, fcntl(file.get(), F_GETFL) & ~O_NONBLOCK) != 0) return errno;
    if (int failed = writeAll(file.get(), text.data(), text.size())) return failed;
    return file.close();
}

int writeToFile(const std::string& fileName, const std::string& text, mode_t mode) {
    return setData(fileName, text, mode);
}

namespace kslib {

int writeOutputFile(const std::string& path, const std::string& text, mode_t mode) {
    Descriptor file(openOutputFile(path, mode));
    if (file.get() < 0) return errno;
    if (int failed = writeAll(file.get(), text.data(), text.size())) return failed;
    return file.close();
}

}  // namespace kslib

namespace kslib {

namespace {

// 0 when the path names nothing that can be seen, or a regular file of its
// own that a rename may replace; else why not. A device, a FIFO, a symbolic
// link or a socket would be swapped for a regular file (EINVAL), and a file
// with further hard links would leave them holding the old content (EMLINK).
// Where the path cannot even be looked at, making the temporary file or
// renaming fails on its own.
int whyNotReplaced(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return 0;
    return !S_ISREG(st.st_mode) ? EINVAL : st.st_nlink != 1 ? EMLINK : 0;
}

PrivateWrite failWith(PrivateWrite answer, int code) {
    errno = code;
    return answer;
}

// Six characters of [A-Za-z0-9] drawn at random; empty when no random bytes can be had.
std::string randomSuffix() {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[6];
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return {};
    std::string suffix;
    for (unsigned char byte : bytes) suffix.push_back(kLetters[byte % (sizeof kLetters - 1)]);
    return suffix;
}

// The new file of a replacing file that a SIGTERM or SIGHUP removes before
// the process ends by it: written whole before the handler can read it
// (armed), so that the handler, which may run at any point, only unlinks a
// finished path.
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP};
char g_removedOnSignal[4096];
volatile sig_atomic_t g_armed = 0;
struct sigaction g_previous[std::size(kEndingSignals)];
bool g_handled[std::size(kEndingSignals)];

void removeAndEnd(int signal) {
    if (g_armed) unlink(g_removedOnSignal);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(signal, &byDefault, nullptr);
    // Blocked while its handler runs, the signal ends the process once the handler returns.
    raise(signal);
}

// The replacing file whose new file is watched; none while none is.
std::atomic<const ReplacingFile*> g_watched{nullptr};

// Watches a replacing file's new file: a SIGTERM or SIGHUP removes it,
// unless another one is watched already or the path is too long. A signal
// the process ignores, or handles itself, is left as it is.
void removeOnTermination(const ReplacingFile* file, const std::string& path) {
    if (path.size() >= sizeof g_removedOnSignal) return;
    const ReplacingFile* none = nullptr;
    if (!g_watched.compare_exchange_strong(none, file)) return;
    std::memcpy(g_removedOnSignal, path.c_str(), path.size() + 1);
    g_armed = 1;
    for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
        g_handled[i] = false;
        if (sigaction(kEndingSignals[i], nullptr, &g_previous[i]) != 0 ||
            (g_previous[i].sa_flags & SA_SIGINFO) != 0 || g_previous[i].sa_handler != SIG_DFL)
            continue;
        struct sigaction removing {};
        removing.sa_handler = removeAndEnd;
        sigemptyset(&removing.sa_mask);
        for (int other : kEndingSignals) sigaddset(&removing.sa_mask, other);
        g_handled[i] = sigaction(kEndingSignals[i], &removing, nullptr) == 0;
    }
}

// Once its new file is in place or gone, the signals are as they were.
void keepOnTermination(const ReplacingFile* file) {
    if (g_watched.load() != file) return;
    for (size_t i = 0; i < std::size(kEndingSignals); ++i)
        if (g_handled[i]) sigaction(kEndingSignals[i], &g_previous[i], nullptr);
    g_armed = 0;
    g_watched.store(nullptr);
}

}  // namespace

ReplacingFile::ReplacingFile(const std::string& path, mode_t mode) : path_(path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty()) {
        failure_ = EISDIR;
        return;
    }
    // A name another file took meanwhile is drawn again.
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::string suffix = randomSuffix();
        if (suffix.empty()) break;
        const std::string candidate = folder + "/." + name + "." + suffix;
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0) {
            file_.reset(fd);
            temporary_ = candidate;
            removeOnTermination(this, temporary_);
            return;
        }
        if (errno != EEXIST) break;
    }
    failure_ = errno ? errno : EEXIST;
}

ReplacingFile::~ReplacingFile() { discard(); }

int ReplacingFile::write(std::string_view bytes) {
    if (failure_) return failure_;
    return writeAll(file_.get(), bytes.data(), bytes.size());
}

int ReplacingFile::replace() {
    if (failure_) return failure_;
    int failed = fsync(file_.get()) != 0 ? errno : 0;
    const int closed = file_.close();
    if (failed == 0) failed = closed;
    if (failed == 0 && rename(temporary_.c_str(), path_.c_str()) != 0) failed = errno;
    if (failed == 0) {
        keepOnTermination(this);
        temporary_.clear();
    } else {
        discard();
    }
    return failed;
}

void ReplacingFile::discard() {
    if (temporary_.empty()) return;
    const int saved = errno;
    unlink(temporary_.c_str());
    keepOnTermination(this);
    temporary_.clear();
    errno = saved;
}

PrivateWrite writePrivateFile(const std::string& path, const std::string& text) {
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return failWith(PrivateWrite::NotCreated, EISDIR);
    if (int refused = whyNotReplaced(path)) return failWith(PrivateWrite::NotWritten, refused);
    ReplacingFile file(path, 0600);
    if (int failed = file.failure()) return failWith(PrivateWrite::NotCreated, failed);
    // 0600 whatever the umask took away.
    int failed = fchmod(file.fd(), 0600) != 0 ? errno : file.write(text);
    // Checked again, so that what appeared at the path meanwhile is left alone too.
    if (failed == 0) failed = whyNotReplaced(path);
    if (failed == 0) failed = file.replace();
    return failed == 0 ? PrivateWrite::Written : failWith(PrivateWrite::NotWritten, failed);
}

}  // namespace kslib
