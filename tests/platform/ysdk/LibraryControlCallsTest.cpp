// The library and drive control calls of the stand-in, with the requests
// that the commands never send.

#include <cstring>
#include <string>
#include <vector>

#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "ysdk/Errors.h"

namespace library_control_calls_test {

using ysdk::kCode;

class LibraryControlCallsTest : public ytest::HubserveSessionTest {
protected:
    LibraryControlCallsTest() : HubserveSessionTest({"library_control.sql"}) {}
    static _YLibraryControlParams poolRequest(int operation, int poolId, const char* name, int typeFlags) {
        _YLibraryControlParams request;
        request.libraryId = 50;
        request.libraryType = 1;
        request.operation = operation;
        request.scratchPoolId = poolId;
        request.scratchPool.scratchPoolId = poolId;
        request.scratchPool.libraryId = 50;
        request.scratchPool.typeFlags = typeFlags;
        std::strcpy(request.scratchPool.name, name);
        return request;
    }

    // The ids and names of the scratch pools of Robot Tape.
    std::vector<std::string> pools() {
        _YGetScratchPoolsParameters request;
        request.libraryId = 50;
        _YScratchPoolInfo* records = nullptr;
        int32_t count = 0;
        EXPECT_EQ(YSDKGetScratchPools(&request, &records, &count), 0);
        std::vector<std::string> listed;
        for (int32_t i = 0; i < count; ++i) listed.push_back(std::to_string(records[i].id) + " " + records[i].name);
        delete[] records;
        return listed;
    }
};

TEST_F(LibraryControlCallsTest, MediaShelvesAreTheLibrariesOfTypeEight) {
    _YMediaShelfInfo* shelves = nullptr;
    int32_t count = 0;
    ASSERT_EQ(YSDKGetMediaShelves(&shelves, &count), 0);
    std::vector<std::string> listed;
    for (int32_t i = 0; i < count; ++i) listed.push_back(std::to_string(shelves[i].id) + " " + shelves[i].name);
    delete[] shelves;
    EXPECT_EQ(listed, (std::vector<std::string>{"54 Shelf One", "55 shelf two", "56 SHELF TWO"}));
}

TEST_F(LibraryControlCallsTest, RequestsTheStateOrTheNamesDoNotAllowAreRefused) {
    EXPECT_EQ(YSDKLibraryControl(nullptr), kCode<"BadRequest">);
    EXPECT_EQ(YSDKDriveControl(nullptr), kCode<"BadRequest">);

    _YLibraryControlParams library;
    library.libraryId = 99;
    library.operation = 0x47;
    EXPECT_EQ(YSDKLibraryControl(&library), kCode<"NoSuchLibrary">);
    library.libraryId = 50;
    library.operation = 0;
    EXPECT_EQ(YSDKLibraryControl(&library), kCode<"UnknownControlOperation">);

    _YDriveControlParams drive;
    drive.libraryId = 50;
    drive.driveId = 1;  // a drive of Tape Library 1
    drive.operation = 0x4a;
    EXPECT_EQ(YSDKDriveControl(&drive), kCode<"NoSuchDrive">);
    drive.driveId = 50;
    drive.operation = 0;
    EXPECT_EQ(YSDKDriveControl(&drive), kCode<"UnknownControlOperation">);
    drive.operation = 0x74;  // a stamp without a media identifier
    EXPECT_EQ(YSDKDriveControl(&drive), kCode<"BadRequest">);
    drive.libraryId = 99;
    drive.operation = 60000;
    EXPECT_EQ(YSDKDriveControl(&drive), kCode<"NoSuchLibrary">);

    // A new pool needs a name and a type; a pool is modified and deleted only in its own library.
    _YLibraryControlParams nameless = poolRequest(0x10, 0, "", 1);
    EXPECT_EQ(YSDKLibraryControl(&nameless), kCode<"BadRequest">);
    _YLibraryControlParams untyped = poolRequest(0x10, 0, "Untyped", 0);
    EXPECT_EQ(YSDKLibraryControl(&untyped), kCode<"BadRequest">);
    _YLibraryControlParams foreign = poolRequest(0x0f, 1, "Default Scratch", 1);  // a pool of Tape Library 1
    EXPECT_EQ(YSDKLibraryControl(&foreign), kCode<"NoSuchScratchPool">);
    foreign.operation = 0x02;
    EXPECT_EQ(YSDKLibraryControl(&foreign), kCode<"NoSuchScratchPool">);
}

// A scratch pool that a data path names (a copy's, a storage policy's, a
// silo's while the silo is on) is not deleted: the copy would write to a pool
// that is gone, and its tapes would come back to none. The refusal names the
// copy; a pool no data path names is deleted.
TEST_F(LibraryControlCallsTest, AScratchPoolADataPathNamesIsNotDeletedAndTheRefusalNamesTheCopy) {
    const std::string offsite = "the data path of the copy Offsite of storage policy SP_Daily";
    const struct {
        const char* what;
        std::string names;  // SQL that makes a data path name Spare Pool (50)
        std::string user;   // empty: the pool is deleted
    } cases[] = {
        {"a copy's data path", "INSERT INTO copy_data_paths VALUES (2, 1, 50, 0, 50);", offsite},
        {"a storage policy's data path",
         "INSERT INTO storage_policy_settings(policy_id, media_agent_id, library_id, drive_pool_id, scratch_pool_id, "
         "streams, incremental_policy_id, dedup_path, silo_backup, silo_media_agent_id, silo_library_id, "
         "silo_drive_pool_id, silo_scratch_pool_id, dfm_server) VALUES (2, 1, 50, 0, 50, 1, 0, '', 0, 0, 0, 0, 0, "
         "'');",
         "the data path of the copy Primary of storage policy SP_Weekly"},
        {"a copy's silo", "INSERT INTO storage_policy_copy_settings VALUES (2, 0, 0, '', 0, 0, 0, 0, 0, 1, 1, 50, 0, "
                          "50, '', '');",
         offsite},
        {"a copy's silo switched off", "INSERT INTO storage_policy_copy_settings VALUES (2, 0, 0, '', 0, 0, 0, 0, 0, 0, "
                                       "1, 50, 0, 50, '', '');",
         ""},
    };
    _YLibraryControlParams deleting = poolRequest(0x02, 50, "Spare Pool", 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        changeHubcell("DELETE FROM copy_data_paths WHERE copy_id = 2; DELETE FROM storage_policy_settings; "
                      "DELETE FROM storage_policy_copy_settings;" +
                      c.names);
        YSDKResult code = YSDKLibraryControl(&deleting);
        if (c.user.empty()) {
            EXPECT_EQ(code, 0);
            EXPECT_EQ(pools().front(), "51 Twin Pool");
            continue;
        }
        EXPECT_EQ(code, kCode<"EntityInUse">);
        EXPECT_EQ(YSDKGetErrorString(&code), "The scratch pool Spare Pool is still used by " + c.user + ".");
        EXPECT_EQ(pools().front(), "50 Spare Pool");
    }
}

// A spare that comes back into another library than its own is new there,
// as a tape imported is, until a discovery puts it in a pool of that library.
TEST_F(LibraryControlCallsTest, ASpareImportedIntoAnotherLibraryIsNewThereUntilItIsDiscovered) {
    changeHubcell("UPDATE media SET exported = 1, export_location_id = 1 WHERE id = 2;"
                  "INSERT INTO port_media(library_id, barcode, media_type) VALUES (50, 'BC0002', 'LTO-8');");
    _YLibraryControlParams import;
    import.libraryId = 50;
    import.operation = 0x28;
    ASSERT_EQ(YSDKLibraryControl(&import), 0);
    EXPECT_EQ(hubcellText("SELECT status || ' ' || COALESCE(scratch_pool_id, 0) || ' ' || library_id || ' ' || "
                          "exported FROM media WHERE id = 2"),
              "New 0 50 0");
    _YLibraryControlParams discovery;
    discovery.libraryId = 50;
    discovery.operation = 0x04;
    discovery.scratchPoolId = 50;
    ASSERT_EQ(YSDKLibraryControl(&discovery), 0);
    EXPECT_EQ(hubcellText("SELECT status || ' ' || scratch_pool_id FROM media WHERE id = 2"), "Spare 50");
}

TEST_F(LibraryControlCallsTest, AScratchPoolIdIsNeverGivenAgain) {
    _YLibraryControlParams created = poolRequest(0x10, 0, "First", 0x20);
    ASSERT_EQ(YSDKLibraryControl(&created), 0);
    ASSERT_EQ(pools().back(), "54 First");
    _YLibraryControlParams deleted = poolRequest(0x02, 54, "First", 0);
    ASSERT_EQ(YSDKLibraryControl(&deleted), 0);
    _YLibraryControlParams again = poolRequest(0x10, 0, "Second", 0x20);
    ASSERT_EQ(YSDKLibraryControl(&again), 0);
    EXPECT_EQ(pools(),
              (std::vector<std::string>{"50 Spare Pool", "51 Twin Pool", "52 Twin Pool", "53 Busy Pool", "55 Second"}));
}

}  // namespace library_control_calls_test
