#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "kslib/PlainText.h"
#include "kslib/Platform.h"
#include "kslib/YEvDebug.h"
#include "support/Harness.h"

namespace settings_test {

using ytest::InstallTest;

class SettingsTest : public InstallTest {};

TEST_F(SettingsTest, ReadsNumbersAndTextsOfTheInstanceWithTheFocus) {
    setSetting("EventManager", "nCmdOldParsing", "1");
    setSetting("Hubserve", "host", "hs1.example.com");
    uint64_t value = 0;
    EXPECT_EQ(KSPlatformInfo::getNumber("EventManager", "nCmdOldParsing", &value), 0);
    EXPECT_EQ(value, 1u);
    char host[256] = {};
    EXPECT_TRUE(KSPlatformInfo::findHubServerHostName(host, sizeof host));
    EXPECT_STREQ(host, "hs1.example.com");

    setSetting("EventManager", "nCmdOldParsing", "0");
    EXPECT_EQ(KSPlatformInfo::getNumber("EventManager", "nCmdOldParsing", &value), 0);
    EXPECT_EQ(value, 0u);

    KSPI_Focus::setFocus("Instance002");
    value = 7;
    EXPECT_NE(KSPlatformInfo::getNumber("EventManager", "nCmdOldParsing", &value), 0);
    EXPECT_EQ(value, 7u);
    KSPI_Focus::setFocus("Instance001");
}

TEST_F(SettingsTest, MissingOrMalformedSettingsLeaveTheValue) {
    setSetting("Log", "level", "loud");
    uint64_t value = 5;
    EXPECT_NE(KSPlatformInfo::getNumber("Log", "level", &value), 0);
    EXPECT_NE(KSPlatformInfo::getNumber("Log", "absent", &value), 0);
    EXPECT_EQ(value, 5u);
    std::string text = "kept";
    EXPECT_NE(KSPlatformInfo::getString("Nowhere", "key", &text), 0);
    EXPECT_EQ(text, "kept");
}

TEST_F(SettingsTest, HostThatDoesNotFitIsRefused) {
    setSetting("Hubserve", "host", std::string(300, 'h'));
    char host[256] = "unchanged";
    EXPECT_FALSE(KSPlatformInfo::findHubServerHostName(host, sizeof host));
    EXPECT_STREQ(host, "unchanged");
}

// The settings file written as it stands; the comparison reads it back.
std::string settingOf(const std::string& file, const char* section, const char* key) {
    ytest::writeFile(kslib::settingsPath() + ".new", file);
    std::rename((kslib::settingsPath() + ".new").c_str(), kslib::settingsPath().c_str());
    std::string value = "(absent)";
    KSPlatformInfo::getString(section, key, &value);
    return value;
}

TEST_F(SettingsTest, CommentsAfterBlankSpaceAreNotPartOfTheValue) {
    struct Case {
        const char* file;
        const char* value;  // of S/key
    };
    const Case cases[] = {
        {"[S]\nkey = hubserve.example.com  # the Hubserve\n", "hubserve.example.com"},
        {"[S]\nkey = value\t# after a tab\n", "value"},
        {"[S]\nkey = value ; the other mark\n", "value"},
        {"[S]\nkey = value #\n", "value"},
        {"[S]\nkey = # only a comment\n", ""},
        {"[S]\nkey =\n", ""},
        {"[S]\nkey = a#b\n", "a#b"},  // no blank before the mark: part of the value
        {"[S]\nkey = a;b\n", "a;b"},
        {"[S]\nkey = /path/with#hash/and;semicolon\n", "/path/with#hash/and;semicolon"},
        {"[S]\nkey = two words  # and a comment # with a second mark\n", "two words"},
        {"[S]  # a comment after the section\nkey = v\n", "v"},
        {"[S]\n# key = commented out\n", "(absent)"},
        {"[S]\n  ; key = commented out\n", "(absent)"},
        {"[S]\nkey = v\n[T] ; the section ends here\nkey = w\n", "v"},
    };
    for (const Case& c : cases) EXPECT_EQ(settingOf(c.file, "S", "key"), c.value) << c.file;
}

// The example settings of README.md work when copied as they stand.
TEST_F(SettingsTest, TheReadmeExampleSettingsReadAsTheyAreMeant) {
    const std::string example = ytest::readmeCodeBlock("[Hubserve]");
    ASSERT_NE(example, "") << "README.md has no settings example";
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"Hubserve", "host", "hubserve.example.com"},
        {"Hubserve", "clientName", "hubserve"},
        {"Log", "level", "1"},
        {"EventManager", "nCmdOldParsing", "0"},
        {"Curl", "nConnectTimeout", "30"},
        {"Curl", "nTimeout", "300"},
        // Shown commented out, with the default that serves in their place.
        {"Curl", "sCAFile", "(absent)"},
        {"Base", "dBASEHOME", "(absent)"},
        {"ArgumentFile", "sAlphabetFile", "(absent)"},
        {"Password", "sKeyFile", "(absent)"},
    };
    for (const Case& c : cases) EXPECT_EQ(settingOf(example, c.section, c.key), c.value) << c.section << "/" << c.key;
    char host[256] = {};
    EXPECT_TRUE(KSPlatformInfo::findHubServerHostName(host, sizeof host));
    EXPECT_STREQ(host, "hubserve.example.com");
    uint64_t level = 7;
    EXPECT_EQ(KSPlatformInfo::getNumber("Log", "level", &level), 0);
    EXPECT_EQ(level, 1u);
}

TEST_F(SettingsTest, DebugLogWritesUpToTheConfiguredLevel) {
    setSetting("Log", "level", "1");
    YEvDebug log;
    log.initialize("ycommand", 0);
    log.debugLvl(1, "shown %d", 1);
    log.debugLvl(10, "hidden %d", 10);
    std::string text = ytest::readFile(instance + "/Log/ycommand.log");
    EXPECT_NE(text.find("shown 1\n"), std::string::npos);
    EXPECT_EQ(text.find("hidden"), std::string::npos);
}

// The base folder is the configured one, else the instance folder, and
// there is none when that is no existing folder.
TEST_F(SettingsTest, TheBaseFolderIsAnExistingFolderOrNone) {
    const std::string file = root + "/file";
    ytest::writeFile(file, "");
    struct Case {
        const char* what;
        std::string configured;
        bool found;
        std::string folder;
    } cases[] = {
        {"the configured folder", root, true, root},
        {"none configured: the instance folder", "", true, instance},
        {"a folder that does not exist", root + "/none", false, "unchanged"},
        {"a file", file, false, "unchanged"},
    };
    for (const Case& c : cases) {
        setSetting("Base", "dBASEHOME", c.configured);
        std::string folder = "unchanged";
        EXPECT_EQ(KSPI_Base::getHomeDirectory(folder), c.found) << c.what;
        EXPECT_EQ(folder, c.folder) << c.what;
    }
}

TEST(SettingsTextTest, SectionsKeysAndValuesAreReadTrimmedAndTheLastKeyHolds) {
    struct Case {
        const char* what;
        std::string text;
        kslib::Settings expected;
    };
    const Case cases[] = {
        {"blanks around everything", " [ Log ] \r\n\t level =  10 \r\n", {{kslib::settingKey("Log", "level"), "10"}}},
        {"the last line of a key holds", "[Log]\nlevel=1\n[Log]\nlevel=2\n", {{kslib::settingKey("Log", "level"), "2"}}},
        {"comments and lines without '='", "#[Log]\n;level=1\nlevel\n[A]\nk = v = w", {{kslib::settingKey("A", "k"), "v = w"}}},
        {"keys before any section", "k=v\n", {{kslib::settingKey("", "k"), "v"}}},
        {"an unclosed section line is skipped", "[A]\n[B\nk=v\n", {{kslib::settingKey("A", "k"), "v"}}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(kslib::parseSettings(c.text), c.expected) << c.what;
}

TEST_F(SettingsTest, ASettingsFileThatIsNoRegularFileHoldsNoSettings) {
    const std::string path = instance + "/settings.ini";
    ASSERT_EQ(std::remove(path.c_str()), 0);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    std::string value = "kept";
    EXPECT_NE(KSPlatformInfo::getString("Log", "level", &value), 0);
    EXPECT_EQ(value, "kept");
}

TEST(DebugLogTextTest, ControlCharactersAreWrittenEscaped) {
    struct Case {
        std::string text;
        std::string escaped;
    };
    const Case cases[] = {
        {"plain text, 100% \\ 'quoted'", "plain text, 100% \\ 'quoted'"},
        {"a\nb", "a\\nb"},
        {"a\r\nb", "a\\r\\nb"},
        {"tab\there", "tab\\there"},
        {std::string("nul\0", 4), "nul\\x00"},
        {"\x01\x1b[31m\x1f", "\\x01\\x1b[31m\\x1f"},
        {"del\x7f", "del\\x7f"},
        {" ~\u00e4\u20ac", " ~\u00e4\u20ac"},  // printable ASCII and other characters stay
        {" ~\x80\xff", " ~\\x80\\xff"},  // bytes that are no UTF-8 are escaped
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(kslib::escapeControls(c.text), c.escaped) << c.text;
}

TEST_F(SettingsTest, EachCallIsOneLineOfTheLogWhateverItsValuesHold) {
    setSetting("Log", "level", "10");
    YEvDebug log;
    log.initialize("ycommand", 0);
    const std::string forged = "x\n2026-01-01 00:00:00 1 1 forged line\r\n";
    log.debugLvl(1, "Client Name:[%s]", forged.c_str());
    log.debugLvl(1, "Two lines\nof a dump\n");
    log.debugLvl(1, "ends in a line end\n");
    const std::string text = ytest::readFile(log.path());
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        ASSERT_NE(end, std::string::npos) << "every line ends";
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    ASSERT_EQ(lines.size(), 3u) << text;
    const std::string processId = std::to_string(getpid());
    const std::string pid = " " + processId + " 1 ";
    const std::string bodies[] = {"Client Name:[x\\n2026-01-01 00:00:00 1 1 forged line\\r\\n]",
                                  "Two lines\\nof a dump", "ends in a line end"};
    for (size_t i = 0; i < 3; ++i) {
        const size_t at = lines[i].find(pid);
        ASSERT_NE(at, std::string::npos) << lines[i];
        EXPECT_EQ(at, 19u) << "the time stamp comes first";
        EXPECT_EQ(lines[i].substr(at + pid.size()), bodies[i]);
    }
}

}  // namespace settings_test
