// A barcode names one medium, in any case and padded as labels are read:
// discovery, a drive's stamp, an import and the load of a Hubcell refuse a
// second one; a store that holds twins from before keeps them, and refuses to
// act on either. Against the media of tests/fixtures/media_operations.sql.

#include <ostream>
#include <string>
#include <vector>

#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "ysdk/Errors.h"

namespace barcode_calls_test {

using ysdk::kCode;

class BarcodeCallsTest : public ytest::HubserveSessionTest {
protected:
    BarcodeCallsTest() : HubserveSessionTest({"media_operations.sql"}) {}

    // Every medium of the barcode, as "<barcode> <status> <library> <location>".
    std::vector<std::string> media(const std::string& barcode) {
        _YGetMediaParameters request;
        request.selector = 9;
        barcode.copy(request.barcode, sizeof request.barcode - 1);
        _YMediaInfo* found = nullptr;
        int32_t count = 0;
        EXPECT_EQ(YSDKGetMedia(&request, &found, &count), 0);
        std::vector<std::string> listed;
        for (int32_t i = 0; i < count; ++i)
            listed.push_back(std::string(found[i].barcode) + " " + found[i].status + " " + found[i].library + " " +
                             found[i].location);
        delete[] found;
        return listed;
    }

    YSDKResult discover(const std::string& barcode) {
        _YDiscoverMediaParameters request;
        request.operation = 0x23;
        request.libraryId = 1;
        request.scratchPoolId = 1;
        request.barcodes = {barcode};
        return YSDKDiscoverMedia(&request);
    }

    YSDKResult import() {
        _YLibraryControlParams request;
        request.libraryId = 1;
        request.operation = 0x28;
        return YSDKLibraryControl(&request);
    }

    std::string portTapes() {
        return hubcellText("SELECT COALESCE(group_concat(barcode, ' '), '') FROM (SELECT barcode FROM port_media "
                           "ORDER BY id)");
    }
};

TEST_F(BarcodeCallsTest, DiscoveryAndADrivesStampRefuseABarcodeAnotherMediumHasInAnyCaseOrPadded) {
    for (const char* taken :
         {"BC0001", "bc0001", " BC0002 ", "Ex0002", "BC0001\u00a0", "\u3000bc0001", "BC0002\u2003\u205f"}) {
        EXPECT_EQ(discover(taken), kCode<"BarcodeExists">) << taken;
        EXPECT_STREQ(YSDKGetLastErrorString(), ("A medium of barcode " + std::string(taken) + " already exists.").c_str());
    }
    for (const char* free : {"BC0001X", "XBC0001", "BC000"}) EXPECT_EQ(discover(free), 0) << free;
    // A barcode that holds a control character is no medium's: one that ends in
    // a tab or a NEL is refused for that, whatever barcode it is otherwise.
    const std::string mediaBefore = hubcellText("SELECT group_concat(barcode, '|') FROM media");
    for (const char* broken : {"BC0001\t", "OFF002\t", "OFF002\u0085"}) {
        EXPECT_EQ(discover(broken), kCode<"BadName">) << broken;
        EXPECT_EQ(hubcellText("SELECT group_concat(barcode, '|') FROM media"), mediaBefore) << broken;
    }

    // Busy Drive holds VR0002, which takes a barcode of its own or a free one, never another medium's.
    _YDriveControlParams stamp;
    stamp.libraryId = 61;
    stamp.driveId = 63;
    stamp.operation = 0x74;
    stamp.mediaIdentifier = "vr0001";
    EXPECT_EQ(YSDKDriveControl(&stamp), kCode<"BarcodeExists">);
    EXPECT_EQ(media("VR0002"), std::vector<std::string>{"VR0002 Active Vault Robot Busy Drive"});
    stamp.mediaIdentifier = "vr0002";
    EXPECT_EQ(YSDKDriveControl(&stamp), 0) << "its own barcode in another case";
    stamp.mediaIdentifier = "VR0007";
    EXPECT_EQ(YSDKDriveControl(&stamp), 0);
    EXPECT_EQ(media("VR0007"), std::vector<std::string>{"VR0007 Active Vault Robot Busy Drive"});
}

// Tape Library 1 holds EX0001 in slot 5 (its last export location Courier Van).
TEST_F(BarcodeCallsTest, AnImportLeavesATapeWhoseBarcodeAMediumHasInThePortAndSaysSoAndTakesBackAnExportedOne) {
    changeHubcell("INSERT INTO port_media(library_id, barcode, media_type) VALUES "
                  "(1, 'ex0001', 'LTO-8'), (1, 'IM0001', 'LTO-8');");
    EXPECT_EQ(import(), kCode<"TapeLeftInPort">);
    EXPECT_STREQ(YSDKGetLastErrorString(),
                 "The tape ex0001 stays in the import/export port: the medium EX0001 (Slot 5, Tape Library 1) has "
                 "its barcode, and it stays refused until it is taken out of the port. The other tapes were imported.");
    EXPECT_EQ(portTapes(), "ex0001");
    EXPECT_EQ(media("IM0001"), std::vector<std::string>{"IM0001 New Tape Library 1 Slot 3"});
    EXPECT_EQ(media("EX0001"), std::vector<std::string>{"EX0001 Full Tape Library 1 Slot 5"});
    EXPECT_EQ(import(), kCode<"TapeLeftInPort">) << "still there, alone";
    EXPECT_STREQ(YSDKGetLastErrorString(),
                 "The tape ex0001 stays in the import/export port: the medium EX0001 (Slot 5, Tape Library 1) has "
                 "its barcode, and it stays refused until it is taken out of the port.");

    // Once EX0001 has left for the vault, the tape refused as its twin is
    // still not taken for it coming back, nor are new backups written to it.
    // The vault named Offsite Vault is the twin spelled so, not the offsite vault after it.
    _YMediaExportParams away;
    away.operation = 5;
    away.libraryId = 1;
    away.mediaIds = {64};
    away.exportLocation = "Offsite Vault";
    ASSERT_EQ(YSDKMediaExport(&away), 0);
    for (int again = 0; again < 2; ++again) {
        EXPECT_EQ(import(), kCode<"TapeLeftInPort">);
        EXPECT_STREQ(YSDKGetLastErrorString(),
                     "The tape ex0001 stays in the import/export port: an import refused it as a twin of the medium "
                     "EX0001 (Offsite Vault, Tape Library 1), and it stays refused until it is taken out of the port.");
        EXPECT_EQ(portTapes(), "ex0001");
        EXPECT_EQ(media("EX0001"), std::vector<std::string>{"EX0001 Full Tape Library 1 Offsite Vault"});
    }

    // An exported medium's tape in the port is that medium coming back, to the first free slot.
    _YMediaExportParams exporting;
    exporting.operation = 5;
    exporting.libraryId = 1;
    exporting.mediaIds = {65};
    exporting.exportLocation = "Courier Van";
    ASSERT_EQ(YSDKMediaExport(&exporting), 0);
    EXPECT_EQ(media("EX0002"), std::vector<std::string>{"EX0002 Full Tape Library 1 Courier Van"});
    changeHubcell("DELETE FROM port_media; INSERT INTO port_media(library_id, barcode) VALUES (1, 'EX0002');");
    EXPECT_EQ(import(), 0);
    EXPECT_EQ(portTapes(), "");
    EXPECT_EQ(media("EX0002"), std::vector<std::string>{"EX0002 Full Tape Library 1 Slot 4"});

    // Taken out of the port, the refused tape is gone; EX0001 put in comes back.
    changeHubcell("INSERT INTO port_media(library_id, barcode) VALUES (1, 'ex0001');");
    EXPECT_EQ(import(), 0);
    EXPECT_EQ(portTapes(), "");
    EXPECT_EQ(media("EX0001"), std::vector<std::string>{"EX0001 Full Tape Library 1 Slot 5"});
}

// A tape in the port whose barcode names two media (a store from before
// kept them) is taken for neither, even where the first lies away (exported,
// or on a media shelf) and so might seem to come back: it stays in the port,
// and both media stay where they are.
struct FirstTwinAway {
    const char* what;
    const char* sql;
    const char* where;  // where the refusal says the first twin lies
};
void PrintTo(const FirstTwinAway& away, std::ostream* out) { *out << away.what; }

const FirstTwinAway kFirstTwinsAway[] = {
    {"exported", "UPDATE media SET exported = 1, export_location_id = 1 WHERE id = 65;", "Offsite Vault, Tape Library 1"},
    {"on a media shelf",
     "INSERT INTO libraries(id, name, media_agent_id, type, verify_restriction, enabled) "
     "VALUES (62, 'Twin Shelf', NULL, 8, 0, 1); UPDATE media SET library_id = 62, location = 'Shelf 1' "
     "WHERE id = 65;",
     "Shelf 1, Twin Shelf"},
};

class TwinImportTest : public BarcodeCallsTest, public ::testing::WithParamInterface<FirstTwinAway> {};

TEST_P(TwinImportTest, AnImportTakesATapeForNoneOfTwoMediaOfItsBarcodeWhenTheFirstIsAway) {
    changeHubcell(std::string(GetParam().sql) +
                  "INSERT INTO media(id, library_id, barcode, location, status, kept_barcode_twin) "
                  "VALUES (68, 1, 'ex0002', 'Slot 8', 'Full', 1); "
                  "INSERT INTO port_media(library_id, barcode, media_type) VALUES (1, 'EX0002', 'LTO-8');");
    const std::vector<std::string> before = media("EX0002");
    ASSERT_EQ(before.size(), 2u);
    EXPECT_EQ(import(), kCode<"TapeLeftInPort">);
    EXPECT_EQ(YSDKGetLastErrorString(), "The tape EX0002 stays in the import/export port: the medium EX0002 (" +
                                            std::string(GetParam().where) +
                                            ") has its barcode, and it stays refused until it is taken out of "
                                            "the port.");
    EXPECT_EQ(portTapes(), "EX0002");
    EXPECT_EQ(media("EX0002"), before) << "neither medium moved";
}

INSTANTIATE_TEST_SUITE_P(Away, TwinImportTest, ::testing::ValuesIn(kFirstTwinsAway), ytest::CaseName<FirstTwinAway>);

// A tape whose barcode no medium may have (a store made before barcodes were
// checked holds it) stays in its port, and the import says why.
TEST_F(BarcodeCallsTest, AnImportLeavesATapeWhoseBarcodeNoMediumMayHaveInThePort) {
    changeHubcellUnchecked("INSERT INTO port_media(library_id, barcode) VALUES (1, 'NL' || char(10) || 'X'), "
                           "(1, 'CSI' || char(155) || 'X'), (1, 'IM0002');");
    EXPECT_EQ(import(), kCode<"TapeLeftInPort">);
    EXPECT_STREQ(YSDKGetLastErrorString(),
                 "The tape NL\\nX stays in the import/export port: A name or barcode cannot hold a line end, a tab "
                 "or another control character. The tape CSI\\xc2\\x9bX stays in the import/export port: A name or "
                 "barcode cannot hold a line end, a tab or another control character. The other tapes were imported.");
    EXPECT_EQ(media("IM0002"), std::vector<std::string>{"IM0002 New Tape Library 1 Slot 3"});
    EXPECT_EQ(hubcellNumber("SELECT count(*) FROM port_media"), 2);
}

// Whichever comes first, a barcode and the same barcode with a blank around
// it (any of Unicode's white space) are twins: a fixture giving both, or
// giving a twin of a medium the Hubcell holds, loads nothing, and the refusal
// names the second medium's barcode and the medium that bears it.
TEST_F(BarcodeCallsTest, LoadingAHubcellWithASecondMediumOfABarcodeLoadsNothing) {
    const std::string path = root + "/twin.sql";
    const struct {
        const char* first;
        const char* second;
        const char* bearer;  // the barcode of the medium the second twins
    } twins[] = {
        {"TW0002", "ex0002 ", "EX0002"},
        {"TW0002", "\u00a0EX0002", "EX0002"},
        {"TB0001", "tb0001 ", "TB0001"},
        {"TB0001 ", "tb0001", "TB0001 "},
        {"TB0001", "tb0001\u00a0", "TB0001"},
        {"TB0001\u00a0", "tb0001", "TB0001\u00a0"},
        {"TB0001\u3000", "\u2009tb0001", "TB0001\u3000"},
    };
    for (const auto& twin : twins) {
        ytest::writeFile(path, "INSERT INTO media(library_id, barcode, location) VALUES (1, 'TW0001', 'Slot 20'); "
                               "INSERT INTO media(library_id, barcode, location) VALUES (1, '" +
                                   std::string(twin.first) + "', 'Slot 21'); "
                                   "INSERT INTO media(library_id, barcode, location) VALUES (1, '" +
                                   twin.second + "', 'Slot 22');");
        const ysdk::admin::Status loaded = ysdk::admin::loadHubcell(kHost, path);
        EXPECT_EQ(loaded.code, kCode<"FixtureFailed">) << twin.first << " " << twin.second;
        EXPECT_NE(loaded.message.find("nothing loaded: a new medium gives the barcode \"" + std::string(twin.second) +
                                      "\", which media row "),
                  std::string::npos)
            << loaded.message;
        EXPECT_NE(loaded.message.find("\"" + std::string(twin.bearer) + "\" bears: a barcode names one medium"),
                  std::string::npos)
            << loaded.message;
        EXPECT_EQ(media("TW0001"), std::vector<std::string>{}) << "nothing of the fixture is loaded";
    }
    EXPECT_EQ(media("EX0002"), std::vector<std::string>{"EX0002 Full Tape Library 1 Slot 6"});
}

// A store made before a barcode named one medium may hold two of one barcode:
// it keeps them, lists them, and refuses every operation on either, naming both.
TEST_F(BarcodeCallsTest, AStoreThatHoldsTwinsKeepsThemAndActsOnNeither) {
    changeHubcell("INSERT INTO media(id, library_id, barcode, location, status, kept_barcode_twin) "
                  "VALUES (68, 1, 'ex0002', 'Slot 8', 'Full', 1);");
    const std::vector<std::string> twins = {"EX0002 Full Tape Library 1 Slot 6", "ex0002 Full Tape Library 1 Slot 8"};
    EXPECT_EQ(media("EX0002"), twins);
    const std::string refusal =
        "The barcode BARCODE names 2 media: EX0002 (Slot 6, Tape Library 1) and ex0002 (Slot 8, Tape Library 1). The "
        "Hubserve acts on none of them: give all but one another barcode first.";
    struct Case {
        int medium;
        const char* barcode;
        int operation;
    } cases[] = {{65, "EX0002", 0x42}, {68, "ex0002", 0x42}, {68, "ex0002", 5}, {65, "EX0002", 0x12}};
    for (const Case& c : cases) {
        _YMediaExportParams request;
        request.operation = c.operation;
        request.libraryId = 1;
        request.mediaIds = {c.medium};
        request.exportLocation = "Courier Van";
        request.destinationScratchPoolId = 1;
        EXPECT_EQ(YSDKMediaExport(&request), kCode<"BarcodeTwins">) << c.medium << " " << c.operation;
        std::string text = refusal;
        text.replace(text.find("BARCODE"), 7, c.barcode);
        EXPECT_STREQ(YSDKGetLastErrorString(), text.c_str());
    }
    _YVerifyMediaParams verification;
    verification.operation = 0x4a;
    verification.libraryId = 1;
    verification.mediaId = 68;
    std::string result;
    EXPECT_EQ(YSDKVerifyMedia(&verification, &result), kCode<"BarcodeTwins">);
    EXPECT_EQ(media("EX0002"), twins) << "nothing was done to either";
    EXPECT_EQ(discover("EX0002"), kCode<"BarcodeExists">) << "and no third one is made";

    // Under a barcode of its own, a twin is a medium like any other.
    _YExecuteScriptParams script;
    script.databaseName = "hubserv";
    script.scriptName = "SetMediaBarcode";
    script.mode = 1;
    script.outputFormat = "xls";
    changeHubcell("UPDATE media SET unique_id = 'UID-68' WHERE id = 68;");
    script.inputs = {{0, "EX0003"}, {0, "ex0002"}, {0, "UID-68"}};
    _YExecuteScriptInfo info;
    ASSERT_EQ(YSDKExecuteScript(&script, &info), 0);
    _YMediaExportParams marking;
    marking.operation = 0x42;
    marking.libraryId = 1;
    marking.mediaIds = {65, 68};
    EXPECT_EQ(YSDKMediaExport(&marking), 0);
    EXPECT_EQ(media("EX0002"), std::vector<std::string>{"EX0002 Bad Tape Library 1 Slot 6"});
    EXPECT_EQ(discover("ex0003"), kCode<"BarcodeExists">);
}

}  // namespace barcode_calls_test
