#include "kslib/Platform.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "kslib/Files.h"

namespace {

std::mutex g_lock;
std::string g_focus = "Instance001";

std::string trim(const std::string& text) {
    const char* blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// A comment runs from '#' or ';' to the end of the line, where the mark begins
// the line or follows blank space: "host = h1  # the Hubserve" sets "h1", while
// "key = a#b" keeps its whole value.
std::string withoutComment(const std::string& line) {
    for (size_t i = 0; i < line.size(); ++i)
        if ((line[i] == '#' || line[i] == ';') && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
            return line.substr(0, i);
    return line;
}

// The settings are read again only when the file changes (a new path, inode,
// size or time), so a long-lived process sees a rewritten file.
struct SettingsCache {
    std::string path;
    timespec modified{};
    off_t size = -1;
    ino_t inode = 0;
    kslib::Settings values;
};
SettingsCache g_cache;

void reloadIfChanged(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        g_cache = SettingsCache{path, {}, -1, 0, {}};
        return;
    }
    if (g_cache.path == path && g_cache.size == st.st_size && g_cache.inode == st.st_ino &&
        g_cache.modified.tv_sec == st.st_mtim.tv_sec &&
        g_cache.modified.tv_nsec == st.st_mtim.tv_nsec)
        return;
    SettingsCache fresh{path, st.st_mtim, st.st_size, st.st_ino, {}};
    // A file that cannot be read (or is no regular file) holds no settings.
    std::string text;
    if (getData(path, text) == 0) fresh.values = kslib::parseSettings(text);
    g_cache = std::move(fresh);
}

bool lookup(const char* section, const char* key, std::string& value) {
    if (!section || !key) return false;
    std::string path = kslib::settingsPath();
    std::lock_guard<std::mutex> guard(g_lock);
    reloadIfChanged(path);
    auto it = g_cache.values.find(kslib::settingKey(section, key));
    if (it == g_cache.values.end()) return false;
    value = it->second;
    return true;
}

bool copyInto(const std::string& value, char* buffer, size_t size) {
    if (!buffer || size == 0 || value.size() >= size) return false;
    std::memcpy(buffer, value.c_str(), value.size() + 1);
    return true;
}

}  // namespace

namespace kslib {

Settings parseSettings(const std::string& text) {
    Settings values;
    std::string section;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = trim(withoutComment(text.substr(start, end - start)));
        start = end + 1;
        if (line.empty()) continue;
        if (line.front() == '[' && line.back() == ']') {
            section = trim(line.substr(1, line.size() - 2));
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        values[settingKey(section, trim(line.substr(0, eq)))] = trim(line.substr(eq + 1));
    }
    return values;
}

std::string settingKey(const std::string& section, const std::string& key) { return section + '\n' + key; }

std::string installRoot() {
    const char* root = std::getenv("YCOMMAND_HOME");
    if (root && *root) return root;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.ycommand";
}

std::string instanceFolder() { return installRoot() + "/" + KSPI_Focus::getFocus(); }

std::string settingsPath() { return instanceFolder() + "/settings.ini"; }

bool makePrivateFolder(const std::string& path) {
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    for (size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return false;
    if (S_ISDIR(st.st_mode)) return true;
    errno = ENOTDIR;
    return false;
}

namespace {

std::atomic<UserIdSource> g_userIdSource{nullptr};

}  // namespace

uid_t processUserId() {
    const UserIdSource source = g_userIdSource.load();
    return source ? source() : getuid();
}

void setUserIdSource(UserIdSource source) { g_userIdSource.store(source); }

}  // namespace kslib

void KSPI_Focus::setFocus(const std::string& instance) {
    std::lock_guard<std::mutex> guard(g_lock);
    g_focus = instance.empty() ? "Instance001" : instance;
}

std::string KSPI_Focus::getFocus() {
    std::lock_guard<std::mutex> guard(g_lock);
    return g_focus;
}

bool KSPI_Base::getHomeDirectory(std::string& folder) {
    std::string found;
    if (KSPlatformInfo::getString("Base", "dBASEHOME", &found) != 0 || found.empty()) found = kslib::instanceFolder();
    struct stat st {};
    if (stat(found.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    folder = found;
    return true;
}

bool KSPlatformInfo::setFocus(const std::string& instance) {
    KSPI_Focus::setFocus(instance);
    return true;
}

int KSPlatformInfo::getNumber(const char* section, const char* key, uint64_t* value) {
    std::string text;
    if (!value || !lookup(section, key, text) || text.empty()) return 1;
    char* end = nullptr;
    errno = 0;
    unsigned long long number = std::strtoull(text.c_str(), &end, 0);
    if (errno != 0 || *end != '\0' || text[0] == '-') return 1;
    *value = number;
    return 0;
}

int KSPlatformInfo::getString(const char* section, const char* key, std::string* value) {
    std::string text;
    if (!value || !lookup(section, key, text)) return 1;
    *value = text;
    return 0;
}

bool KSPlatformInfo::findHubServerHostName(char* buffer, size_t size) {
    std::string host;
    return getString("Hubserve", "host", &host) == 0 && copyInto(host, buffer, size);
}

bool KSPlatformInfo::findHubServerClientName(char* buffer, size_t size) {
    std::string name;
    return getString("Hubserve", "clientName", &name) == 0 && copyInto(name, buffer, size);
}

unsigned KSPlatformInfo::getKSPlatformType() {
    uint64_t type = 1;
    getNumber("Platform", "type", &type);
    return static_cast<unsigned>(type);
}
