#pragma once
// The installation, its instances and their settings.
//
// YCOMMAND_HOME names the installation root (default $HOME/.ycommand). Each
// installation instance has a folder under it holding its settings file
// "settings.ini", its "Log" folder, its default token and its key files.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace kslib {

// The settings of a settings file, by settingKey(section, key).
using Settings = std::map<std::string, std::string>;
// Reads the text of a settings file (see KSPlatformInfo): the last line of a
// key in a section holds; blanks around sections, keys and values are not
// part of them.
Settings parseSettings(const std::string& text);
std::string settingKey(const std::string& section, const std::string& key);

// The installation root; created (0700) on first use by whoever writes into it.
std::string installRoot();
// The folder of the instance that has the focus.
std::string instanceFolder();
// The settings file of the instance that has the focus.
std::string settingsPath();
// Creates a folder and its parents with mode 0700; true when it exists
// afterwards, else false with errno saying why (ENOTDIR: not a folder).
bool makePrivateFolder(const std::string& path);

// The real user id of the process: getuid(), whatever the environment holds.
uid_t processUserId();
// Only a test binary calls this: it puts a user id of its own in place of
// getuid() for the whole process (null restores getuid()). Nothing outside the
// process can reach it; no build reads a variable of the environment for it.
using UserIdSource = uid_t (*)();
void setUserIdSource(UserIdSource source);

}  // namespace kslib

// The installation instance this process works for ("Instance001" until set).
class KSPI_Focus {
public:
    static void setFocus(const std::string& instance);
    static std::string getFocus();
};

class KSPI_Base {
public:
    // The base folder: setting Base/dBASEHOME, else the instance folder;
    // false (folder unchanged) when that is no existing folder.
    static bool getHomeDirectory(std::string& folder);
};

// Settings of the instance with the focus, read from its INI-style file:
// "[Section]" lines open a section, "key = value" lines set a key, and '#' or
// ';' at the start of a line or after blank space starts a comment.
class KSPlatformInfo {
public:
    static bool setFocus(const std::string& instance);
    // 0 when the setting exists and is a number, non-zero otherwise (value unchanged).
    static int getNumber(const char* section, const char* key, uint64_t* value);
    // 0 when the setting exists, non-zero otherwise (value unchanged).
    static int getString(const char* section, const char* key, std::string* value);
    // The configured Hubserve host ("Hubserve"/"host") and client name
    // ("Hubserve"/"clientName"), NUL-terminated within size; false when the
    // setting is absent or does not fit.
    static bool findHubServerHostName(char* buffer, size_t size);
    static bool findHubServerClientName(char* buffer, size_t size);
    // "Platform"/"type"; bit 0 set on a Unix platform (the default).
    static unsigned getKSPlatformType();
};
