// The media operation calls of the stand-in, with the requests the commands
// never send, against the media of tests/fixtures/media_operations.sql.

#include <string>
#include <vector>

#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "ysdk/Errors.h"

namespace media_operation_calls_test {

using ysdk::kCode;

class MediaOperationCallsTest : public ytest::HubserveSessionTest {
protected:
    MediaOperationCallsTest() : HubserveSessionTest({"media_operations.sql"}) {}

    static _YMediaExportParams Request(int operation, int libraryId, std::vector<int> mediaIds) {
        _YMediaExportParams request;
        request.operation = operation;
        request.libraryId = libraryId;
        request.mediaIds = std::move(mediaIds);
        return request;
    }

    // The first medium of the barcode: its status, scratch pool, library and location; empty when there is none.
    std::vector<std::string> medium(const std::string& barcode) {
        _YGetMediaParameters request;
        request.selector = 9;
        barcode.copy(request.barcode, sizeof request.barcode - 1);
        _YMediaInfo* media = nullptr;
        int32_t count = 0;
        EXPECT_EQ(YSDKGetMedia(&request, &media, &count), 0);
        std::vector<std::string> found;
        if (count > 0) found = {media[0].status, media[0].scratchPool, media[0].library, media[0].location};
        delete[] media;
        return found;
    }
};

TEST_F(MediaOperationCallsTest, RequestsTheHubserveCannotCarryOutAreRefused) {
    EXPECT_EQ(YSDKMediaExport(nullptr), kCode<"BadRequest">);
    EXPECT_EQ(YSDKDiscoverMedia(nullptr), kCode<"BadRequest">);
    std::string result;
    _YVerifyMediaParams verification;
    verification.operation = 0x4a;
    EXPECT_EQ(YSDKVerifyMedia(nullptr, &result), kCode<"BadRequest">);
    EXPECT_EQ(YSDKVerifyMedia(&verification, nullptr), kCode<"BadRequest">);

    struct Case {
        const char* what;
        _YMediaExportParams request;
        YSDKResult code;
    } cases[] = {
        {"operation 0", Request(0, 1, {2}), kCode<"UnknownMediaOperation">},
        {"the discovery code", Request(0x23, 1, {2}), kCode<"UnknownMediaOperation">},
        {"no medium", Request(0x42, 1, {}), kCode<"BadRequest">},
        {"two media to load", Request(0x72, 1, {2, 65}), kCode<"BadRequest">},
        {"two media to erase", Request(0x12, 1, {2, 65}), kCode<"BadRequest">},
        {"no such library", Request(0x42, 99, {2}), kCode<"NoSuchLibrary">},
        {"a disabled library", Request(0x42, 3, {3}), kCode<"LibraryNotEnabled">},
        {"a medium of another library", Request(0x42, 1, {62}), kCode<"NoSuchMedium">},
        {"a drive of another library", Request(0x72, 1, {2}), kCode<"NoSuchDrive">},
        {"a pool of another library", Request(0x12, 1, {2}), kCode<"NoSuchScratchPool">},
        {"an expiry that is no date-time", Request(0x8c, 1, {2}), kCode<"BadRequest">},
        {"an export location that nearly matches", Request(5, 1, {65}), kCode<"NoSuchLocation">},
    };
    cases[8].request.driveId = 60;  // Drive 1 of Vault Robot
    cases[8].request.mediaAgentId = 1;
    cases[9].request.destinationScratchPoolId = 60;  // Robot Spare
    cases[10].request.exportFlags = 0x01000000;
    cases[10].request.expiryTime.dateTime = "13/45/2030 10:00:00";
    cases[11].request.exportLocation = "Courier Van ";
    for (const Case& c : cases) EXPECT_EQ(YSDKMediaExport(&c.request), c.code) << c.what;

    _YDiscoverMediaParameters discovery;
    discovery.libraryId = 61;
    discovery.scratchPoolId = 60;
    discovery.barcodes = {"DS0001"};
    EXPECT_EQ(YSDKDiscoverMedia(&discovery), kCode<"UnknownMediaOperation">);
    discovery.operation = 0x23;
    discovery.scratchPoolId = 1;
    EXPECT_EQ(YSDKDiscoverMedia(&discovery), kCode<"NoSuchScratchPool">);
    discovery.scratchPoolId = 60;
    discovery.barcodes = {"DS0001", ""};
    EXPECT_EQ(YSDKDiscoverMedia(&discovery), kCode<"BadRequest">);
    discovery.barcodes = {"DS0001", "DS0001"};
    EXPECT_EQ(YSDKDiscoverMedia(&discovery), kCode<"BarcodeExists">);
    EXPECT_TRUE(medium("DS0001").empty()) << "a refused discovery adds nothing";

    verification.operation = 0;
    EXPECT_EQ(YSDKVerifyMedia(&verification, &result), kCode<"UnknownMediaOperation">);
    verification = {};
    verification.operation = 0x4a;
    verification.libraryId = 61;
    verification.mediaId = 2;
    EXPECT_EQ(YSDKVerifyMedia(&verification, &result), kCode<"NoSuchMedium">);
}

TEST_F(MediaOperationCallsTest, DiscoveryTakesANewMediumOfTheLibraryIntoThePool) {
    _YDiscoverMediaParameters discovery;
    discovery.operation = 0x23;
    discovery.libraryId = 1;
    discovery.scratchPoolId = 2;
    discovery.barcodes = {"NEW001", "DS0001"};
    ASSERT_EQ(YSDKDiscoverMedia(&discovery), 0);
    EXPECT_EQ(medium("NEW001"), (std::vector<std::string>{"Spare", "Cleaning Media", "Tape Library 1", "Slot 9"}));
    EXPECT_EQ(medium("DS0001"), (std::vector<std::string>{"Spare", "Cleaning Media", "Tape Library 1", "Slot 3"}));
    // Spare now, NEW001 is no new medium to discover any more.
    discovery.barcodes = {"NEW001"};
    EXPECT_EQ(YSDKDiscoverMedia(&discovery), kCode<"BarcodeExists">);
}

// Tape Library 1's media lie in slots 1, 2, 5, 6, 7 and 9. A medium in a drive
// is listed there and keeps its slot; an exported medium has left its slot.
TEST_F(MediaOperationCallsTest, ADiscoveredMediumTakesTheFirstFreeSlotAndALoadedOneIsListedInItsDrive) {
    _YMediaExportParams loading = Request(0x72, 1, {2});
    loading.driveId = 2;
    loading.mediaAgentId = 1;
    ASSERT_EQ(YSDKMediaExport(&loading), 0);
    EXPECT_EQ(medium("BC0002")[3], "Drive 2");
    _YMediaExportParams exporting = Request(5, 1, {64});
    exporting.exportLocation = "Courier Van";
    ASSERT_EQ(YSDKMediaExport(&exporting), 0);
    EXPECT_EQ(medium("EX0001")[3], "Courier Van");
    changeHubcell(
        "INSERT INTO media(library_id, barcode, location, status) VALUES "
        "(1, 'LK0001', 'Slot 4x', 'Full'), (61, 'VR0003', 'Slot 3', 'Full');");

    _YDiscoverMediaParameters discovery;
    discovery.operation = 0x23;
    discovery.libraryId = 1;
    discovery.scratchPoolId = 1;
    discovery.barcodes = {"DS0001", "DS0002", "DS0003", "DS0004"};
    ASSERT_EQ(YSDKDiscoverMedia(&discovery), 0);
    struct Case {
        const char* barcode;
        const char* location;
    } cases[] = {
        {"DS0001", "Slot 3"},  // a slot of another library's medium is free here
        {"DS0002", "Slot 4"},  // a location that only begins like a slot takes none
        {"DS0003", "Slot 5"},  // EX0001 has left it
        {"DS0004", "Slot 8"},  // BC0002 keeps slot 2 in its drive
    };
    for (const Case& c : cases)
        EXPECT_EQ(medium(c.barcode),
                  (std::vector<std::string>{"Spare", "Default Scratch", "Tape Library 1", c.location}))
            << c.barcode;

    // Unloaded, BC0002 is back in its slot.
    _YDriveControlParams unloading;
    unloading.libraryId = 1;
    unloading.driveId = 2;
    unloading.operation = 0x2a;
    ASSERT_EQ(YSDKDriveControl(&unloading), 0);
    EXPECT_EQ(medium("BC0002")[3], "Slot 2");
}

// VR0002 lies in Busy Drive: it is not erased, and the refusal names the drive.
TEST_F(MediaOperationCallsTest, AMediumInADriveIsNotErased) {
    _YMediaExportParams erasing = Request(0x12, 61, {63});
    erasing.destinationScratchPoolId = 60;
    EXPECT_EQ(YSDKMediaExport(&erasing), kCode<"MediumLoaded">);
    EXPECT_STREQ(YSDKGetLastErrorString(),
                 "The medium VR0002 is loaded in the drive Busy Drive: unload that drive first (ydrive unload).");
    EXPECT_EQ(medium("VR0002"), (std::vector<std::string>{"Active", "", "Vault Robot", "Busy Drive"}));
    // VR0001, in no drive, is erased.
    erasing.mediaIds = {62};
    EXPECT_EQ(YSDKMediaExport(&erasing), 0);
    EXPECT_EQ(medium("VR0001"), (std::vector<std::string>{"Spare", "Robot Spare", "Vault Robot", "Slot 1"}));
}

// A medium marked bad stays bad, in no pool: its contents are not erased and
// it is not moved to the scratch pool named, and the refusal says so.
TEST_F(MediaOperationCallsTest, AMediumMarkedBadIsNotErased) {
    changeHubcell("UPDATE media SET status = 'Bad' WHERE id = 62;");
    _YMediaExportParams erasing = Request(0x12, 61, {62});
    erasing.destinationScratchPoolId = 60;
    EXPECT_EQ(YSDKMediaExport(&erasing), kCode<"MediumMarkedBad">);
    EXPECT_STREQ(YSDKGetLastErrorString(),
                 "The medium VR0001 is marked bad: its contents are not erased, and it is not moved to a scratch pool. "
                 "A bad medium stays bad, in no pool.");
    EXPECT_EQ(medium("VR0001"), (std::vector<std::string>{"Bad", "", "Vault Robot", "Slot 1"}));
    EXPECT_EQ(hubcellNumber("SELECT count(*) FROM media_jobs WHERE media_id = 62"), 1) << "its data stays";
}

// A tape in a container is not in its library: no drive loads it.
TEST_F(MediaOperationCallsTest, ATapeInAContainerIsNotLoaded) {
    changeHubcell("INSERT INTO containers(id, name, name_key, capacity) VALUES (1, 'Box', 'box', 0);"
                  "UPDATE media SET container_id = 1 WHERE id = 62;");
    _YMediaExportParams loading = Request(0x72, 61, {62});
    loading.mediaAgentId = 1;
    loading.driveId = 61;
    EXPECT_EQ(YSDKMediaExport(&loading), kCode<"MediumNotInLibrary">);
    EXPECT_STREQ(YSDKGetLastErrorString(), "The medium VR0001 is in the container Box: it is not in its library. "
                                           "Bring it back first (ylibrary import).");
    EXPECT_EQ(hubcellNumber("SELECT count(*) FROM drives WHERE media_id = 62"), 0);
    changeHubcell("UPDATE media SET container_id = NULL WHERE id = 62;");
    EXPECT_EQ(YSDKMediaExport(&loading), 0) << "out of the container, it loads";
}

TEST_F(MediaOperationCallsTest, ExportsGoToTheLocationOfThatExactNameAndMarksReachExportedMedia) {
    _YMediaExportParams exporting = Request(5, 1, {65, 64});
    exporting.exportLocation = "offsite vault";
    ASSERT_EQ(YSDKMediaExport(&exporting), 0);
    EXPECT_EQ(medium("EX0002")[3], "offsite vault");
    EXPECT_EQ(medium("EX0001")[3], "offsite vault");
    // Drive 1 held BC0002; the export takes it out of the drive.
    changeHubcell("UPDATE drives SET media_id = 2 WHERE id = 1");
    exporting = Request(5, 1, {2});
    exporting.exportLocation = "Offsite Vault";
    ASSERT_EQ(YSDKMediaExport(&exporting), 0);
    _YMediaExportParams loading = Request(0x72, 1, {65});
    loading.driveId = 1;
    loading.mediaAgentId = 1;
    EXPECT_EQ(YSDKMediaExport(&loading), kCode<"MediumExported">);
    loading.mediaIds = {1};
    EXPECT_EQ(YSDKMediaExport(&loading), 0) << "the export emptied the drive";
    _YMediaExportParams marking = Request(0x2b, 1, {2, 65});
    EXPECT_EQ(YSDKMediaExport(&marking), 0);
    EXPECT_EQ(medium("BC0002")[0], "Full");
}

// No road clears a medium's Bad mark: marking a bad medium full or
// appendable is refused, naming it, before any medium named changes; marking
// it bad again changes nothing.
TEST_F(MediaOperationCallsTest, AMediumMarkedBadIsNotMarkedFullOrAppendable) {
    _YMediaExportParams bad = Request(0x42, 1, {2});
    ASSERT_EQ(YSDKMediaExport(&bad), 0);
    const struct {
        int operation;
        const char* mark;
    } marks[] = {{0x2b, "full"}, {0x5b, "appendable"}};
    for (const auto& m : marks) {
        _YMediaExportParams marking = Request(m.operation, 1, {1, 2});
        EXPECT_EQ(YSDKMediaExport(&marking), kCode<"MediumMarkedBad">) << m.mark;
        EXPECT_STREQ(YSDKGetLastErrorString(),
                     (std::string("The medium BC0002 is marked bad: it is not marked ") + m.mark + ".").c_str());
        EXPECT_EQ(medium("BC0002")[0], "Bad") << m.mark;
        EXPECT_EQ(medium("BC0001")[0], "Active") << m.mark << ": the medium before it stays as it was";
    }
    EXPECT_EQ(YSDKMediaExport(&bad), 0);
    EXPECT_EQ(medium("BC0002")[0], "Bad");
    _YMediaExportParams appendable = Request(0x5b, 1, {65});
    EXPECT_EQ(YSDKMediaExport(&appendable), 0) << "a medium marked full is marked appendable";
    EXPECT_EQ(medium("EX0002")[0], "Appendable");
}

// A spare marked bad leaves its scratch pool; a medium of a copy keeps the
// pool it returns to once the copy lets it go.
TEST_F(MediaOperationCallsTest, ASpareMarkedBadLeavesItsScratchPool) {
    changeHubcell(
        "DELETE FROM media_jobs WHERE media_id = 62;"
        "UPDATE media SET scratch_pool_id = 60, status = 'Spare', copy_id = NULL WHERE id = 62;"
        "UPDATE media SET scratch_pool_id = 1 WHERE id = 66;");
    _YMediaExportParams spare = Request(0x42, 61, {62});
    ASSERT_EQ(YSDKMediaExport(&spare), 0);
    EXPECT_EQ(hubcellText("SELECT status || ' ' || COALESCE(scratch_pool_id, 'none') FROM media WHERE id = 62"),
              "Bad none");
    _YMediaExportParams ofACopy = Request(0x42, 1, {66});
    ASSERT_EQ(YSDKMediaExport(&ofACopy), 0);
    EXPECT_EQ(hubcellText("SELECT status || ' ' || COALESCE(scratch_pool_id, 'none') FROM media WHERE id = 66"),
              "Bad 1");
}

// A relabelled tape lies where its label was read: it leaves the drive and
// the slot it held and takes the entry's, so that no tape is in two drives
// and no slot holds two tapes; one holding data that so comes into another
// library is moved there, and the script's result says so.
TEST_F(MediaOperationCallsTest, ARelabelledTapeLeavesItsDriveAndSlotForTheEntrysAndSaysWhenItChangesLibrary) {
    const struct {
        const char* what;
        std::string entry;  // where NEW001, the entry of OLD001's label, lies
        const char* library;
        const char* location;  // where OLD001 lies then, as the media listing shows it
        const char* result;
    } cases[] = {
        {"an entry in Drive 2 of its library", "UPDATE drives SET media_id = 67 WHERE id = 2;", "Tape Library 1",
         "Drive 2", "Renamed"},
        {"an entry in a slot of another library",
         "UPDATE media SET library_id = 61, location = 'Slot 3' WHERE id = 67;", "Vault Robot", "Slot 3",
         "Renamed. The medium NEW001 holds data: it moved from the library Tape Library 1 into the library Vault "
         "Robot, where its label was read."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // OLD001 holds job 60 in Tape Library 1, loaded in Drive 1.
        changeHubcell("UPDATE drives SET media_id = 66 WHERE id = 1;" + c.entry);
        _YExecuteScriptParams script;
        script.databaseName = "hubserv";
        script.scriptName = "SetMediaBarcode";
        script.mode = 1;
        script.outputFormat = "xls";
        script.inputs = {{0, "NEW001"}, {0, "OLD001"}, {0, "UID-7F3A"}};
        _YExecuteScriptInfo info;
        ASSERT_EQ(YSDKExecuteScript(&script, &info), 0);
        EXPECT_EQ(info.output, std::string("Unique Id\tOld Barcode\tNew Barcode\tResult\nUID-7F3A\tOLD001\tNEW001\t") +
                                   c.result);
        EXPECT_EQ(medium("NEW001"), (std::vector<std::string>{"Full", "", c.library, c.location}));
        EXPECT_EQ(hubcellNumber("SELECT count(*) FROM drives WHERE media_id = 66"),
                  std::string(c.location).starts_with("Drive") ? 1 : 0);
        EXPECT_EQ(hubcellNumber("SELECT count(*) FROM media WHERE id = 67"), 0) << "the entry made way";
        // Back as it was for the next case.
        changeHubcell("UPDATE drives SET media_id = NULL WHERE media_id = 66;"
                      "UPDATE media SET barcode = 'OLD001', library_id = 1, location = 'Slot 7' WHERE id = 66;"
                      "INSERT INTO media(id, library_id, barcode, location, status, media_type, label_unique_id) "
                      "VALUES (67, 1, 'NEW001', 'Slot 9', 'New', 'LTO-8', 'UID-7F3A');");
    }
}

TEST_F(MediaOperationCallsTest, RelabellingNeedsTheUniqueIdOfTheOldBarcodeAndSparesMediaWithData) {
    _YExecuteScriptParams script;
    script.databaseName = "hubserv";
    script.scriptName = "SetMediaBarcode";
    script.mode = 1;
    script.outputFormat = "xls";
    _YExecuteScriptInfo info;
    script.inputs = {{0, "NEW001"}, {0, "OLD001"}, {0, "UID-7F3"}};
    EXPECT_EQ(YSDKExecuteScript(&script, &info), kCode<"UniqueIdMismatch">);
    script.inputs = {{0, "NEW001"}, {0, "BC0002"}, {0, "UID-0002"}};
    EXPECT_EQ(YSDKExecuteScript(&script, &info), 0) << "BC0002 takes NEW001's place";
    EXPECT_EQ(medium("BC0002"), std::vector<std::string>{});
    EXPECT_EQ(medium("NEW001"), (std::vector<std::string>{"Spare", "Default Scratch", "Tape Library 1", "Slot 9"}));
    // BC0001 holds data: OLD001 may not take its barcode.
    script.inputs = {{0, "BC0001"}, {0, "OLD001"}, {0, "UID-7F3A"}};
    EXPECT_EQ(YSDKExecuteScript(&script, &info), kCode<"BarcodeExists">);
    EXPECT_EQ(medium("OLD001")[2], "Tape Library 1");
    // A barcode no medium has is simply taken.
    script.inputs = {{0, "REL001"}, {0, "OLD001"}, {0, "UID-7F3A"}};
    ASSERT_EQ(YSDKExecuteScript(&script, &info), 0);
    EXPECT_EQ(info.output, "Unique Id\tOld Barcode\tNew Barcode\tResult\nUID-7F3A\tOLD001\tREL001\tRenamed");
    EXPECT_EQ(medium("REL001"), (std::vector<std::string>{"Full", "", "Tape Library 1", "Slot 7"}));
    EXPECT_TRUE(medium("OLD001").empty());
}

}  // namespace media_operation_calls_test
