// A subclient created by one tool process is listed, shown, backed up,
// changed and deleted by later ones: it lives in the Hubserve, not in any
// process. Its backup in flight holds it until the job ends.

#include <string>

#include "support/Hubserve.h"

namespace subclient_session_test {

using ytest::ProcessRun;
using ytest::runTool;

class SubclientSessionTest : public ytest::HubserveTest {};

const std::vector<std::string> kLevels = {"-c", "linux01", "-a", "Y_LINUX_FS", "-b", "defaultBackupSet"};

std::vector<std::string> With(std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

TEST_F(SubclientSessionTest, ASubclientIsCreatedListedBackedUpChangedAndDeletedByLaterProcesses) {
    traceCalls();  // the content is read from the journal of the modification
    ProcessRun created = runTool(
        "ycreate", With(With({"subclient"}, kLevels), {"-n", "web", "-sp", "SP_Weekly", "-f", "/var/www", "-f", "/srv"}));
    ASSERT_EQ(created.status, 0) << created.err;
    EXPECT_EQ(created.out, "Created subclient successfully.\n");

    ProcessRun listed = runTool("ylist", With({"subclient"}, kLevels));
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(listed.out.find("web"), std::string::npos) << listed.out;

    ProcessRun shown = runTool("yinfo", With(With({"subclient"}, kLevels), {"-s", "web"}));
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_NE(shown.out.find("Storage policy\t:\tSP_Weekly\n"), std::string::npos) << shown.out;

    ProcessRun backup = runTool("yoperation", With(With({"backup"}, kLevels), {"-s", "web", "-t", "Y_FULL"}));
    EXPECT_EQ(backup.status, 0) << backup.err;

    ProcessRun modified = runTool(
        "ymodify", With(With({"subclient"}, kLevels), {"-s", "web", "-f", "/opt/web", "-ow", "1", "-sp", "SP_Logs"}));
    ASSERT_EQ(modified.status, 0) << modified.err;
    EXPECT_EQ(modified.out, "Modified subclient successfully.\n");
    ProcessRun reshown = runTool("yinfo", With(With({"subclient"}, kLevels), {"-s", "web"}));
    EXPECT_NE(reshown.out.find("Storage policy\t:\tSP_Logs\n"), std::string::npos) << reshown.out;

    // The content, which no listing shows, as the Hubserve holds it.
    ProcessRun journal = runTool("ysdkadmin", {"journal", kHost});
    const size_t at = journal.out.rfind("YSDKSetSubclients");
    ASSERT_NE(at, std::string::npos);
    const size_t idAt = journal.out.find("subclient.id=", at);
    const std::string id = journal.out.substr(idAt + 13, journal.out.find('\t', idAt) - idAt - 13);
    ProcessRun record = runTool("ysdkadmin", {"subclient", kHost, id});
    EXPECT_EQ(record.status, 0) << record.err;
    EXPECT_NE(record.out.find("name\tweb\n"), std::string::npos) << record.out;
    EXPECT_NE(record.out.find("storagePolicy\tSP_Logs\n"), std::string::npos) << record.out;
    EXPECT_NE(record.out.find("content\t/opt/web\n"), std::string::npos) << record.out;
    EXPECT_EQ(record.out.find("content\t/srv\n"), std::string::npos) << record.out;
    // The same subclient named as the tools name it, in another case.
    ProcessRun named =
        runTool("ysdkadmin", {"subclient", kHost, "LINUX01", "29", "DefaultInstanceName", "defaultBackupSet", "WEB"});
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(named.out, record.out);

    // The backup in flight holds the subclient; once killed, it lets it go.
    // SP_Weekly has nowhere to write: the refusal names the job waiting, as
    // `ylist job` shows it, with its reason.
    const std::string job = backup.out.substr(0, backup.out.find(' '));
    ProcessRun held = runTool("ydelete", With(With({"subclient"}, kLevels), {"-s", "web"}));
    EXPECT_EQ(held.status, 2);
    EXPECT_EQ(held.err, "subclient: Error 0x40000081: The subclient linux01/DefaultInstanceName/defaultBackupSet/web "
                        "is in use by an active job (" + job + ", Backup, Waiting), which works on the subclient "
                        "linux01/DefaultInstanceName/defaultBackupSet/web. Waiting for a medium: the copy Primary of "
                        "the storage policy SP_Weekly has no medium that takes data, and it has no data path. Let the "
                        "job finish, or kill it (yoperation jobcontrol -o kill -j " + job + ").\n");
    ASSERT_EQ(runTool("yoperation", {"jobcontrol", "-o", "kill", "-j", job}).status, 0);
    ProcessRun deleted = runTool("ydelete", With(With({"subclient"}, kLevels), {"-s", "web"}));
    ASSERT_EQ(deleted.status, 0) << deleted.err;
    EXPECT_EQ(deleted.out, "Deleted subclient successfully.\n");
    ProcessRun relisted = runTool("ylist", With({"subclient"}, kLevels));
    EXPECT_EQ(relisted.out.find("web"), std::string::npos) << relisted.out;
    EXPECT_NE(relisted.out.find("home"), std::string::npos) << relisted.out;
}

}  // namespace subclient_session_test
