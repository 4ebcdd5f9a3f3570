#include <cstdint>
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
