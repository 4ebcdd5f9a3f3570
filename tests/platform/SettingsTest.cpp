#include <cstdint>
#include <cstdio>
#include <string>

#include "kslib/Platform.h"
#include "kslib/YEvDebug.h"
#include "support/Harness.h"

namespace {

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
        {"Base", "dBASEHOME", "/path/to/base"},
        {"ArgumentFile", "sAlphabetFile", "/path/to/share/argfile-alphabets"},
        {"Password", "sKeyFile", "/path/to/password.key"},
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

}  // namespace
