#include <string>

#include "commands/protection/JobStarterArgs.h"
#include "support/Harness.h"

namespace job_starter_args_test {

using ytest::InstallTest;

TEST(JobStarterArgsDump, TheDrBackupRecordEndsWithANewline) {
    _YERBackupArgs args;
    EXPECT_EQ(args.c_str(),
              "\nHubserv Name: []\nBackup Type:[]\nRetry Hours:[-1]\nRetry No:[-1]\nAlert Id:[0]\nAlert Name:[]\n"
              "Input File: []\nJob Description:[]\n");
    args.backupType = "Y_FULL";
    args.jobDescription = {"one", "two"};
    EXPECT_EQ(args.c_str(),
              "\nHubserv Name: []\nBackup Type:[Y_FULL]\nRetry Hours:[-1]\nRetry No:[-1]\nAlert Id:[0]\nAlert Name:[]\n"
              "Input File: []\nJob Description:[one\ntwo\n]\n");
}

TEST(JobStarterArgsDump, TheAuxCopyRecordShowsItsDefaultsAndListsWithBlanks) {
    _YCLAuxcopyArgs args;
    args.mediaStatus = {"Y_FULL", "Y_BAD"};
    args.options = {"YB_WAIT_INLINE_COPY_RES"};
    EXPECT_EQ(args.c_str(),
              "\nHS Name:[]\nStorage Policy Name:[]\nCopy Name: []\nInput File: []\nPriority: [266]\n"
              "Export Location: []\nTrans Location: []\nVMS use: [0]\nMedia Status: [Y_FULL Y_BAD ]\n"
              "Stream Count: [1]\nStart New Media: [0]\nAlert name: []\nAlert id: [0]\nStart Suspended: [0]\n"
              "Mark Media Full: [0]\nRetry hours: [-1]\nRetry No: [-1]\nSelect Recent Full: [0]\n"
              "Options:[YB_WAIT_INLINE_COPY_RES ]\nJob Description:[]");
}

TEST(JobStarterArgsDump, TheAgeDataRecordStartsWithTheHost) {
    _YAgeDataArgs args;
    args.jobIds = {"12", "13"};
    args.hsName = "hs1";
    EXPECT_EQ(args.c_str(),
              "HS Name:[hs1]\nRetry Hours: [-1]\nRetry No: [-1]\nAlert Name: [ ]\nAlert Id: [ 0]\nJob Id:[12 13 ]\n"
              "Store Id:[]\nStorage Policy: []\nStorage Policy Copy: []\nFile Type:[]\nServer:[]\nInput File: []\n"
              "Job Description:[]");
}

class SnapArgsFileTest : public InstallTest {};

TEST_F(SnapArgsFileTest, AVolumeIdOfZeroStopsTheFileBeforeItsMountPaths) {
    struct Case {
        const char* what;
        const char* file;
        int code;
        std::list<int> volumes;
        std::list<std::string> paths;
        int hubcellId;
    } cases[] = {
        {"every key", "[volumeid]\n7\n8\n[destinationmountpath]\n/a\n/b\n[HubcellId]\n3\n[operation]\nunmount\n", 0,
         {1, 7, 8}, {"/x", "/a", "/b"}, 3},
        {"a volume id that is no number", "[volumeid]\n7\nseven\n[destinationmountpath]\n/a\n", 0x401, {1, 7}, {"/x"},
         2},
        {"a volume id of 0", "[volumeid]\n0\n", 0x401, {1}, {"/x"}, 2},
    };
    for (const Case& c : cases) {
        const std::string path = root + "/snap.args";
        ytest::writeFile(path, c.file);
        _YCLSnapParams params;
        params.argumentFile = path;
        params.volumeIds = {1};
        params.mountPaths = {"/x"};
        EXPECT_EQ(ProcessInputFile(params), c.code) << c.what;
        EXPECT_EQ(params.volumeIds, c.volumes) << c.what << ": the file's ids are appended";
        EXPECT_EQ(params.mountPaths, c.paths) << c.what;
        EXPECT_EQ(params.hubcellId, c.hubcellId) << c.what;
    }
    _YCLSnapParams missing;
    missing.argumentFile = root + "/none.args";
    EXPECT_EQ(ProcessInputFile(missing), 0x30a);
    _YCLPseudoMountParams pseudo;
    EXPECT_EQ(ProcessInputFile(pseudo), 0);
}

}  // namespace job_starter_args_test
