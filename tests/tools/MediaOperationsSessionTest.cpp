// The media operations as the tools run them, each in its own process, with
// the listings of later processes showing what they changed: an export, a
// prevented export allowed again, a discovery and an erasing.

#include <string>

#include "support/CommandTest.h"
#include "ysdk/Admin.h"

namespace media_operations_session_test {

using ytest::ProcessRun;
using ytest::runTool;
using ytest::succeeds;

class MediaOperationsSessionTest : public ytest::HubserveTest {
protected:
    void SetUp() override {
        HubserveTest::SetUp();
        ASSERT_TRUE(ysdk::admin::loadHubcell(kHost, ytest::fixturePath("media_operations.sql")).ok());
    }

};

TEST_F(MediaOperationsSessionTest, WhatOneProcessDidToTheMediaTheNextOneSees) {
    const std::string exported = "Request successful.\n";
    const std::vector<std::string> exportEX0002 = {"export", "-b", "EX0002", "-el", "Courier Van"};

    // Prevented, the export is refused; allowed, it goes ahead and the medium is listed at the location.
    EXPECT_EQ(succeeds("ymedia", {"preventexport", "-b", "EX0002"}),
              "Prevent export operation on the media successful.\n");
    const ProcessRun refused = runTool("ymedia", exportEX0002);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err,
              "media: Error 0x40000095: Export of the medium EX0002 is prevented: allow it first (ymedia "
              "allowexport).\n");
    EXPECT_EQ(succeeds("ymedia", {"allowexport", "-b", "EX0002"}), "Allow export operation on the media successful.\n");
    EXPECT_EQ(succeeds("ymedia", exportEX0002), exported);
    const std::string atLocation = succeeds("ylist", {"media", "-loc", "Courier Van"});
    EXPECT_NE(atLocation.find("\nEX0002 "), std::string::npos) << atLocation;

    // Discovered media are listed in their scratch pool.
    EXPECT_EQ(succeeds("ymedia",
                       {"discover", "-l", "Vault Robot", "-srp", "Robot Spare", "-mt", "LTO-7", "-b", "DS0001,DS0002"}),
              "Discover media operation successful.\n");
    const std::string pool = succeeds("ylist", {"media", "-l", "Vault Robot", "-srp", "Robot Spare"});
    EXPECT_NE(pool.find("\nDS0001 "), std::string::npos) << pool;
    EXPECT_NE(pool.find("\nDS0002 "), std::string::npos) << pool;

    // Erased after the typed confirmation, BC0001 lies spare in the pool.
    const std::string erased =
        succeeds("ymedia", {"deletecontents", "-b", "BC0001", "-srp", "Default Scratch"}, "erase and reuse media\n");
    EXPECT_NE(erased.find("Deleted contents of the media successfully.\n"), std::string::npos) << erased;
    const std::string scratch = succeeds("ylist", {"media", "-l", "Tape Library 1", "-srp", "Default Scratch"});
    EXPECT_NE(scratch.find("\nBC0001 "), std::string::npos) << scratch;
}

// A tape that an import left in the port as the twin of a medium in the
// library stays refused once that medium has left for a vault: the next
// import, in another process, does not take it for the medium coming back.
// The export names its location in another case.
TEST_F(MediaOperationsSessionTest, ATapeRefusedAsATwinStaysRefusedAfterItsMediumIsExported) {
    const std::string path = root + "/port.sql";
    ytest::writeFile(path, "INSERT INTO port_media(library_id, barcode, media_type) VALUES (1, 'ex0001', 'LTO-8');");
    ASSERT_TRUE(ysdk::admin::loadHubcell(kHost, path).ok());
    const std::vector<std::string> import = {"import", "-l", "Tape Library 1"};
    const ProcessRun first = runTool("ylibrary", import);
    EXPECT_EQ(first.status, 2);
    EXPECT_EQ(first.err,
              "import: Error 0x400000aa: The tape ex0001 stays in the import/export port: the medium EX0001 (Slot 5, "
              "Tape Library 1) has its barcode, and it stays refused until it is taken out of the port.\n");

    EXPECT_EQ(succeeds("ymedia", {"export", "-b", "EX0001", "-el", "COURIER VAN"}), "Request successful.\n");
    const ProcessRun again = runTool("ylibrary", import);
    EXPECT_EQ(again.status, 2);
    EXPECT_EQ(again.err,
              "import: Error 0x400000aa: The tape ex0001 stays in the import/export port: an import refused it as a "
              "twin of the medium EX0001 (Courier Van, Tape Library 1), and it stays refused until it is taken out "
              "of the port.\n");
    const std::string atLocation = succeeds("ylist", {"media", "-loc", "Courier Van"});
    EXPECT_NE(atLocation.find("\nEX0001 "), std::string::npos) << atLocation;
}

}  // namespace media_operations_session_test
