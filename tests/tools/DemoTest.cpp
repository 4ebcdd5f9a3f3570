// The demo of `./build.sh demo` against the test build: every command line it
// prints can be pasted as it stands, and it leaves a session that goes on by
// hand, with the password in a file only its owner may read.

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/Harness.h"
#include "support/Hubserve.h"
#include "ysdk/Admin.h"
#include "ysdk/Store.h"

namespace ytest {
namespace demo_test {

// The rest of the first line of the text that starts with the prefix; empty for none.
std::string lineAfter(const std::string& text, const std::string& prefix) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
    return "";
}

TEST(DemoTest, PrintsCommandsThatPasteAndLeavesASessionToGoOnWith) {
    const std::string script = sourcePath("tools/demo.sh");
    // The demo's folder goes under TMPDIR.
    char temporary[] = "/tmp/ycommand-demo-test-XXXXXX";
    ASSERT_NE(mkdtemp(temporary), nullptr);
    const ProcessRun demo = runTool("/bin/bash", {script, binFolder() + "/.."}, "", {{"TMPDIR", temporary}});
    const std::string folder = lineAfter(demo.out, "Demo installation: ");
    ASSERT_EQ(folder.rfind(std::string(temporary) + "/ycommand-demo-", 0), 0u) << demo.out;
    EXPECT_EQ(demo.status, 0) << demo.out << demo.err;

    // A printed line reads back as the words that ran, names with blanks whole.
    const std::string copy = lineAfter(demo.out, "$ ycreate spcopy ");
    const ProcessRun words = runTool("/bin/bash", {"-c", "printf '[%s]' " + copy});
    EXPECT_EQ(words.out, "[-sp][Weekly][-n][Vault][-m][backup01][-l][Office Tape Library][-d][Tape Drive Pool]"
                         "[-srp][Scratch]")
        << copy;

    // The password file, named where the password goes in, is the owner's alone.
    const std::string passwordFile = folder + "/password.txt";
    EXPECT_NE(demo.out.find("$ ylogin -u demo < " + passwordFile + "\n"), std::string::npos) << demo.out;
    EXPECT_EQ(fileMode(passwordFile), 0600);

    // The closing line goes on by hand in the session the demo left signed in.
    const std::string byHand = lineAfter(demo.out, "To go on by hand: ");
    const ProcessRun listed = runTool("/bin/bash", {"-c", byHand + " && ylist client"});
    EXPECT_EQ(listed.status, 0) << byHand << "\n" << listed.err;
    EXPECT_NE(listed.out.find("web01"), std::string::npos) << listed.out;

    std::filesystem::remove_all(temporary);
}

// The demo Hubcell's completed backups, which `ylist mediacontents` lists
// as valid on their tapes, hold the protected files of their subclients: a
// restore of each job starts, and a find of its subclient's content finds it;
// the database backup is what a restore of the database reads.
class DemoHubcellTest : public StoreCheckTest {};

TEST_F(DemoHubcellTest, ItsCompletedBackupsRestoreAndAreFound) {
    const std::string host = "demo.example.com";
    ASSERT_TRUE(ysdk::admin::createStore(host).ok());
    ASSERT_TRUE(ysdk::admin::loadHubcell(host, fixturePath("demo.sql")).ok());
    ASSERT_TRUE(ysdk::admin::addUser(host, "admin", "Demo-Secret-1", true).ok());
    setSetting("Hubserve", "host", host);
    ASSERT_EQ(runTool("ylogin", {"-u", "admin"}, "Demo-Secret-1\n").status, 0);

    struct Backup {
        std::string id, client, agent, instance, backupSet, content, barcode;
    };
    std::vector<Backup> backups;
    {
        std::unique_ptr<ysdk::Store> store;
        ASSERT_EQ(ysdk::Store::open(host, &store), 0);
        ysdk::Statement query(store->handle(),
                              "SELECT j.id, j.client_name, j.app_name, j.instance_name, j.backup_set_name, "
                              "COALESCE((SELECT min(path) FROM subclient_content c WHERE c.subclient_id = "
                              "j.subclient_id), ''), (SELECT m.barcode FROM media_jobs t JOIN media m ON m.id = "
                              "t.media_id WHERE t.job_id = j.id) FROM jobs j WHERE j.operation = 'Backup' AND "
                              "j.state = 'Completed' ORDER BY j.id");
        while (query.step() == ysdk::Statement::Step::Row)
            backups.push_back({std::to_string(query.integer(0)), query.text(1), query.text(2), query.text(3),
                               query.text(4), query.text(5), query.text(6)});
    }
    ASSERT_EQ(backups.size(), 3u);
    for (const Backup& backup : backups) {
        SCOPED_TRACE("job " + backup.id);
        const ProcessRun listed = runTool("ylist", {"mediacontents", "-b", backup.barcode, "-o", "getJobs"});
        EXPECT_EQ(listed.status, 0) << listed.err;
        std::istringstream lines(listed.out);
        bool valid = false;
        for (std::string line; std::getline(lines, line);)
            valid = valid || (line.rfind(backup.id + " ", 0) == 0 && line.find("Valid") != std::string::npos);
        EXPECT_TRUE(valid) << listed.out;
        if (backup.agent == "Y_ORACLE") {
            const ProcessRun restored =
                runTool("yoperation", {"restore", "-sc", backup.client, "-a", backup.agent, "-i", backup.instance});
            EXPECT_EQ(restored.status, 0) << restored.err;
            continue;
        }
        const ProcessRun restored = runTool("yoperation", {"restore", "-sc", backup.client, "-a", backup.agent, "-b",
                                                           backup.backupSet, "-j", backup.id});
        EXPECT_EQ(restored.status, 0) << restored.err;
        const std::string request = root + "/find-" + backup.id + ".txt";
        const std::string results = root + "/found-" + backup.id + ".txt";
        writeFile(request, "[sourceclient]\n" + backup.client + "\n[dataagent]\n" + backup.agent +
                               "\n[backupset]\n" + backup.backupSet + "\n[options]\nYR_BROWSE\n[sourcepaths]\n" +
                               backup.content + "\n");
        const ProcessRun found = runTool("yoperation", {"find", "-af", request, "-rf", results});
        EXPECT_EQ(found.status, 0) << found.err;
        EXPECT_EQ(readFile(results).rfind(backup.content + "\t", 0), 0u) << readFile(results);
        EXPECT_NE(readFile(results).find("\t" + backup.id + "\n"), std::string::npos) << readFile(results);
    }
}

}  // namespace demo_test
}  // namespace ytest
