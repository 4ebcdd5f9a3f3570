// A backup started by one tool process completes; `ylist backupfiles` in
// another process then lists its paths as CSV, and `ylist submitXML` runs the
// index server checks.

#include <algorithm>
#include <string>

#include "support/Hubserve.h"

namespace index_browse_session_test {

using ytest::ProcessRun;
using ytest::runTool;

class IndexBrowseSessionTest : public ytest::HubserveTest {};

TEST_F(IndexBrowseSessionTest, BackedUpPathsAreListedAndTheServerChecked) {
    ProcessRun backup = runTool("yoperation", {"backup", "-c", "linux01", "-a", "Y_LINUX_FS", "-b",
                                               "defaultBackupSet", "-s", "home", "-t", "Y_FULL"});
    ASSERT_EQ(backup.status, 0) << backup.err;
    const std::string job = backup.out.substr(0, backup.out.find(' '));

    const std::string request = root + "/browse.xml";
    ytest::writeFile(request, "<databrowse_BrowseRequest opType=\"Find\"><entity clientName=\"linux01\" "
                              "backupsetName=\"defaultBackupSet\" subclientName=\"home\"/><paths path=\"*\"/>"
                              "</databrowse_BrowseRequest>");
    const std::string listed = root + "/listed.csv";
    ProcessRun early = runTool("ylist", {"backupfiles", "-af", request, "-dpath", listed, "-opfrmt", "csv"});
    ASSERT_EQ(early.status, 0) << early.err;
    EXPECT_EQ(ytest::readFile(listed), "") << "a running backup has protected nothing yet";

    ProcessRun completed = runTool("ysdkadmin", {"jobstate", kHost, job, "Completed"});
    ASSERT_EQ(completed.status, 0) << completed.err;

    ProcessRun files = runTool("ylist", {"backupfiles", "-af", request, "-dpath", listed, "-opfrmt", "csv"});
    ASSERT_EQ(files.status, 0) << files.err;
    EXPECT_EQ(files.out, "");
    const std::string lines = ytest::readFile(listed);
    EXPECT_TRUE(lines.starts_with("\"/home\",0,")) << lines;
    EXPECT_TRUE(lines.ends_with("\r\n")) << lines;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;

    for (const char* check : {"1", "2", "3"}) {
        ProcessRun checked = runTool("ylist", {"submitXML", "-spath", request, "-dpath", root + "/answer.xml", "-n",
                                               check});
        EXPECT_EQ(checked.status, 0) << checked.err;
        EXPECT_EQ(checked.out, "PASSED\n") << "check " << check << checked.err;
    }
}

}  // namespace index_browse_session_test
