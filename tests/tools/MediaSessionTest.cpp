// The media catalogue as the tools show it, each from its own process: the
// libraries, the media of a library, of an export location and of a storage
// policy copy, and a backup that a later process finds on its medium.

#include <sstream>
#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ysdk/Admin.h"

namespace media_session_test {

using ytest::ProcessRun;
using ytest::runTool;

class MediaSessionTest : public ytest::HubserveTest {
protected:
    void SetUp() override {
        HubserveTest::SetUp();
        ASSERT_TRUE(ysdk::admin::loadHubcell(kHost, ytest::fixturePath("media.sql")).ok());
    }

    // The first cell of each row a listing tool prints, header and underline left out.
    std::vector<std::string> firstCells(const std::string& tool, const std::vector<std::string>& args) {
        ProcessRun run = runTool(tool, args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        std::vector<std::string> cells;
        std::istringstream lines(run.out);
        std::string line;
        for (int skipped = 0; skipped < 2 && std::getline(lines, line); ++skipped) {
        }
        while (std::getline(lines, line)) cells.push_back(line.substr(0, line.find("  ")));
        return cells;
    }
};

using Cells = std::vector<std::string>;

TEST_F(MediaSessionTest, TheToolsListTheMediaByLibraryLocationAndCopyAndFindABackupOnItsMedium) {
    ProcessRun libraries = runTool("ylist", {"library", "-m", "ma02"});
    EXPECT_EQ(libraries.status, 0) << libraries.err;
    const std::string vault = ytest::Line({{"Vault Library", 17}, {"Tape Library", 27}, {"Disabled", 14}});
    EXPECT_NE(libraries.out.find("\n" + vault), std::string::npos) << libraries.out;

    EXPECT_EQ(firstCells("ylist", {"media", "-l", "Robot Library"}), (Cells{"VT0001", "VT0002", "vt0001", "VT0009"}));
    // Offsite Vault and offsite vault, neither spelled so: the later.
    EXPECT_EQ(firstCells("ylist", {"media", "-loc", "OFFSITE VAULT"}), Cells{"VT0002"});
    EXPECT_EQ(firstCells("ylist", {"media", "-loc", "Offsite Vault", "-exp"}), Cells{"MD0002"});
    EXPECT_EQ(firstCells("ylist", {"media", "-sp", "SP_Media", "-spc", "Vault"}),
              (Cells{"VT0001", "VT0002", "vt0001"}));

    // A backup to SP_Daily's primary copy lands on its medium once it completes.
    ProcessRun backup = runTool("yoperation", {"backup", "-c", "linux01", "-a", "Y_LINUX_FS", "-b", "defaultBackupSet",
                                               "-s", "home", "-t", "Y_FULL"});
    ASSERT_EQ(backup.status, 0) << backup.err;
    const std::string job = backup.out.substr(0, backup.out.find_first_of(" \n"));
    ProcessRun running = runTool("ylist", {"media", "-j", job});
    EXPECT_EQ(running.status, 0) << running.err;
    EXPECT_EQ(running.out, "No media have been allocated for this job\n");
    ProcessRun completed = runTool("ysdkadmin", {"jobstate", kHost, job, "Completed"});
    ASSERT_EQ(completed.status, 0) << completed.err;
    EXPECT_EQ(firstCells("ylist", {"media", "-j", job}), Cells{"BC0001"});

    ProcessRun medium = runTool("yinfo", {"media", "-b", "bc0001", "-desc"});
    EXPECT_EQ(medium.status, 0) << medium.err;
    EXPECT_EQ(medium.out, "Description\t:\t\n");
    ProcessRun disabled = runTool("ylist", {"media", "-l", "vault library"});
    EXPECT_EQ(disabled.status, 2);
    EXPECT_EQ(disabled.err, "media: Error 0x31c: The library vault library is disabled\n");
}

// A backup to a tape copy that encrypts completes; later processes find the
// job among the contents of its medium, after OLDHOST's job 16 that BC0001
// held first, with the key its chunk was written with, and the medium among
// the media of the job's subclient.
TEST_F(MediaSessionTest, ABackupOnATapeCopyIsAmongTheContentsOfItsMedium) {
    changeHubcell(
        "INSERT INTO storage_policy_copy_settings VALUES (1, 0, 0, '', 1, 2, 256, 0, 0, 0, 0, 0, 0, 0, '', '');");
    ProcessRun backup = runTool("yoperation", {"backup", "-c", "linux01", "-a", "Y_LINUX_FS", "-b", "defaultBackupSet",
                                               "-s", "home", "-t", "Y_FULL"});
    ASSERT_EQ(backup.status, 0) << backup.err;
    const std::string job = backup.out.substr(0, backup.out.find_first_of(" \n"));
    EXPECT_EQ(firstCells("ylist", {"mediacontents", "-b", "BC0001"}), Cells{"16"})
        << "a running job lies on no medium yet";
    ProcessRun completed = runTool("ysdkadmin", {"jobstate", kHost, job, "Completed"});
    ASSERT_EQ(completed.status, 0) << completed.err;

    EXPECT_EQ(firstCells("ylist", {"mediacontents", "-b", "bc0001"}), (Cells{"16", job}));
    ProcessRun keys = runTool("ylist", {"mediacontents", "-b", "BC0001", "-o", "getJobsAndEncKeys"});
    ASSERT_EQ(keys.status, 0) << keys.err;
    const std::string heading = "\nArchChunkId, FileMarkerNo, HwEncKey\n";
    // The job's section comes last, after job 16's.
    const size_t section = keys.out.rfind(heading);
    ASSERT_NE(section, std::string::npos) << keys.out;
    // One chunk at the medium's second file marker (job 16 lies at the first), its 32 key bytes as they are,
    // then the section's end.
    const std::string chunks = keys.out.substr(section + heading.size());
    const size_t key = chunks.find(", 2, ");
    ASSERT_NE(key, std::string::npos) << chunks;
    EXPECT_EQ(chunks.find_first_not_of("0123456789"), key) << chunks;
    EXPECT_EQ(chunks.size(), key + 5 + 32 + 2) << chunks;
    EXPECT_EQ(chunks.substr(chunks.size() - 2), "\n\n");

    EXPECT_EQ(firstCells("ylist", {"quickmedia", "-c", "linux01", "-a", "Y_LINUX_FS", "-s", "home"}),
              Cells{"BC0001"});
}

}  // namespace media_session_test
