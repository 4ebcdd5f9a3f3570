#include "support/FailingClose.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace {

std::atomic<const std::string*> g_failingPrefix{nullptr};

// Every prefix a FailingClose set lives until the process ends: a close on
// another thread (a test's server) may still read it after its FailingClose
// is gone.
std::vector<std::unique_ptr<const std::string>>& prefixesSet() {
    static std::vector<std::unique_ptr<const std::string>> prefixes;
    return prefixes;
}
std::atomic<int> g_failedCloses{0};

// Whether the descriptor names a file whose path starts with the prefix.
bool liesUnder(int fd, const std::string& prefix) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t length = readlink(link, target, sizeof target);
    return length > 0 && std::string_view(target, static_cast<size_t>(length)).starts_with(prefix);
}

}  // namespace

// Every close of the process comes here; the descriptor is always closed.
extern "C" int close(int fd) {
    const std::string* prefix = g_failingPrefix.load();
    const bool fails = prefix && liesUnder(fd, *prefix);
    const long closed = syscall(SYS_close, fd);
    if (closed != 0 || !fails) return static_cast<int>(closed);
    ++g_failedCloses;
    errno = EIO;
    return -1;
}

namespace ytest {

FailingClose::FailingClose(const std::string& folder) {
    prefixesSet().push_back(
        std::make_unique<const std::string>(std::filesystem::weakly_canonical(folder).string() + "/"));
    g_failedCloses = 0;
    g_failingPrefix = prefixesSet().back().get();
}

FailingClose::~FailingClose() { g_failingPrefix = nullptr; }

int FailingClose::failed() const { return g_failedCloses; }

}  // namespace ytest
