// A backup started by one tool process completes; a later find writes the
// backed-up paths to its result file, and a restore of them starts a job that
// the job listing of yet another process shows. A restore of several paths
// is refused when one is not held; a restore of a path reads its newest
// version alone and so waits for no tape of an older one.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "support/CommandTest.h"

namespace restore_session_test {

using ytest::ProcessRun;
using ytest::runTool;

class RestoreSessionTest : public ytest::HubserveTest {
protected:
    // The job id a job-starting tool printed alone on its line.
    std::string printedJobId(const ProcessRun& run) {
        const std::string id = run.out.substr(0, run.out.find(' '));
        EXPECT_FALSE(id.empty()) << run.out;
        EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos) << run.out;
        EXPECT_EQ(run.out, id + "    \n");
        return id;
    }

    // The argument file of a find of a path in linux01's defaultBackupSet; answers its path.
    std::string findArgs(const std::string& path) {
        const std::string file = root + "/find.txt";
        ytest::writeFile(file, "[sourceclient]\nlinux01\n[dataagent]\nY_LINUX_FS\n[backupset]\ndefaultBackupSet\n"
                               "[options]\nYR_BROWSE\n[sourcepaths]\n" + path + "\n");
        return file;
    }
};

TEST_F(RestoreSessionTest, ABackedUpSubclientIsFoundAndRestored) {
    ProcessRun backup = runTool("yoperation", {"backup", "-c", "linux01", "-a", "Y_LINUX_FS", "-b",
                                               "defaultBackupSet", "-s", "home", "-t", "Y_FULL"});
    ASSERT_EQ(backup.status, 0) << backup.err;
    const std::string backupJob = printedJobId(backup);

    const std::string argsFile = findArgs("/home");
    const std::string results = root + "/results.txt";
    ProcessRun early = runTool("yoperation", {"find", "-af", argsFile, "-rf", results});
    ASSERT_EQ(early.status, 0) << early.err;
    EXPECT_EQ(ytest::readFile(results), "") << "a running backup has protected nothing yet";

    ProcessRun completed = runTool("ysdkadmin", {"jobstate", kHost, backupJob, "Completed"});
    ASSERT_EQ(completed.status, 0) << completed.err;

    ProcessRun found = runTool("yoperation", {"find", "-af", argsFile, "-rf", results});
    ASSERT_EQ(found.status, 0) << found.err;
    EXPECT_EQ(found.out, "Results will be saved to the file '" + results + "'.\n");
    const std::string lines = ytest::readFile(results);
    EXPECT_TRUE(lines.starts_with("/home\t0\t1\t")) << lines;
    EXPECT_TRUE(lines.ends_with("\t" + backupJob + "\n")) << lines;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;

    ProcessRun restored = runTool("yoperation", {"restore", "-sc", "linux01", "-a", "Y_LINUX_FS", "-b",
                                                 "defaultBackupSet", "-spath", "/home", "-dpath", "/restored"});
    ASSERT_EQ(restored.status, 0) << restored.err;
    const std::string restoreJob = printedJobId(restored);
    EXPECT_NE(restoreJob, backupJob);

    ProcessRun listed = runTool("ylist", {"job"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(listed.out.find("\n" + restoreJob + " "), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find(" Restore "), std::string::npos) << listed.out;

    ProcessRun unprotected = runTool("yoperation", {"restore", "-sc", "linux01", "-a", "Y_LINUX_FS", "-spath", "/etc"});
    EXPECT_EQ(unprotected.status, 2) << "/etc was never backed up";
    EXPECT_NE(unprotected.err.find("restore: Error 0x4000001a: "), std::string::npos) << unprotected.err;
}

// A completed backup protects what lies under its content paths: a file in
// a protected folder is found and restored, the folder with a trailing slash
// too, and a path beside it is refused by name. The restores' history names
// the client each wrote to.
TEST_F(RestoreSessionTest, AFileUnderAProtectedFolderIsFoundAndRestored) {
    // -sp SP_Daily names sp_daily, the last policy of the name in any case: its primary copy takes the
    // spares of Default Scratch too, so that the backup lies on a medium.
    changeHubcell("INSERT INTO copy_data_paths(copy_id, media_agent_id, library_id, drive_pool_id, scratch_pool_id) "
                  "VALUES (4, 1, 1, 1, 1);");
    ProcessRun created = runTool("ycreate", {"subclient", "-c", "linux01", "-a", "Y_LINUX_FS", "-b", "defaultBackupSet",
                                             "-n", "web", "-sp", "SP_Daily", "-f", "/var/www"});
    ASSERT_EQ(created.status, 0) << created.err;
    ProcessRun backup = runTool("yoperation", {"backup", "-c", "linux01", "-a", "Y_LINUX_FS", "-b",
                                               "defaultBackupSet", "-s", "web", "-t", "Y_FULL"});
    ASSERT_EQ(backup.status, 0) << backup.err;
    const std::string backupJob = printedJobId(backup);
    ASSERT_EQ(runTool("ysdkadmin", {"jobstate", kHost, backupJob, "Completed"}).status, 0);

    const std::string argsFile = findArgs("/var/www/index.html");
    const std::string results = root + "/results.txt";
    ProcessRun found = runTool("yoperation", {"find", "-af", argsFile, "-rf", results});
    ASSERT_EQ(found.status, 0) << found.err;
    const std::string lines = ytest::readFile(results);
    EXPECT_TRUE(lines.starts_with("/var/www/index.html\t0\t1\t")) << lines;
    EXPECT_TRUE(lines.ends_with("\t" + backupJob + "\n")) << lines;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;

    // The file to another client, the folder back to its own.
    std::vector<std::string> restoreJobs;
    for (const auto& [path, destination] : std::vector<std::pair<std::string, std::string>>{
             {"/var/www/index.html", "mixed13"}, {"/var/www/", ""}}) {
        std::vector<std::string> args = {"restore", "-sc", "linux01", "-a", "Y_LINUX_FS", "-b", "defaultBackupSet",
                                         "-spath", path};
        if (!destination.empty()) args.insert(args.end(), {"-dc", destination});
        ProcessRun restored = runTool("yoperation", args);
        EXPECT_EQ(restored.status, 0) << path << ": " << restored.err;
        restoreJobs.push_back(printedJobId(restored));
        ASSERT_EQ(runTool("ysdkadmin", {"jobstate", kHost, restoreJobs.back(), "Completed"}).status, 0);
    }
    ProcessRun beside = runTool("yoperation", {"restore", "-sc", "linux01", "-a", "Y_LINUX_FS", "-b",
                                               "defaultBackupSet", "-spath", "/var/wwwroot/index.html"});
    EXPECT_EQ(beside.status, 2);
    EXPECT_EQ(beside.err, "restore: Error 0x4000001a: None of the paths to restore was found among the protected "
                          "files, the first being /var/wwwroot/index.html.\n");

    ProcessRun history = runTool("ylist", {"jobhistory", "-c", "linux01", "-a", "Y_LINUX_FS", "-jt", "restore"});
    EXPECT_EQ(history.status, 0) << history.err;
    EXPECT_EQ(history.out,
              ytest::Table({"JOBID", "STATUS", "BACKUPSET", "INSTANCE", "DESTINATION CLIENT"},
                           {{restoreJobs[0], "Completed", "defaultBackupSet", "DefaultInstanceName", "mixed13"},
                            {restoreJobs[1], "Completed", "defaultBackupSet", "DefaultInstanceName", "linux01"}}))
        << "the destination client named, else the source client; the instance the restore read, named as it is";
}

// A restore of several paths, one of which no backup protects, is refused
// naming it, and starts no job; with every path held it starts one.
TEST_F(RestoreSessionTest, ARestoreOfSeveralPathsIsRefusedWhenOneIsNotHeld) {
    ProcessRun backup = runTool("yoperation", {"backup", "-c", "linux01", "-a", "Y_LINUX_FS", "-b",
                                               "defaultBackupSet", "-s", "home", "-t", "Y_FULL"});
    ASSERT_EQ(backup.status, 0) << backup.err;
    ASSERT_EQ(runTool("ysdkadmin", {"jobstate", kHost, printedJobId(backup), "Completed"}).status, 0);

    const std::vector<std::string> restore = {"restore", "-sc", "linux01", "-a", "Y_LINUX_FS", "-b",
                                              "defaultBackupSet", "-dpath", "/restored"};
    std::vector<std::string> oneMissing = restore;
    oneMissing.insert(oneMissing.end(), {"-spath", "/home", "-spath", "/etc/shadow-typo"});
    ProcessRun refused = runTool("yoperation", oneMissing);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "restore: Error 0x4000001a: Not every path to restore was found among the protected "
                           "files, the first not found being /etc/shadow-typo.\n");
    ProcessRun listed = runTool("ylist", {"job"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(listed.out.find(" Restore "), std::string::npos) << "no restore job: " << listed.out;

    std::vector<std::string> bothHeld = restore;
    bothHeld.insert(bothHeld.end(), {"-spath", "/home", "-spath", "/home/alice/notes.txt"});
    ProcessRun restored = runTool("yoperation", bothHeld);
    ASSERT_EQ(restored.status, 0) << restored.err;
    listed = runTool("ylist", {"job"});
    EXPECT_NE(listed.out.find("\n" + printedJobId(restored) + " "), std::string::npos) << listed.out;
}

// Two backups of /home lie on two tapes; the tape of the older one goes to
// the vault. A restore of /home reads the newest version, on the tape in the
// library, and goes on; a restore of the older job's data waits for its tape.
TEST_F(RestoreSessionTest, ARestoreOfAPathReadsTheNewestVersionAndWaitsForNoOlderTape) {
    // SP_Daily's primary copy takes a spare of Default Scratch (BC0002) once BC0001 is full.
    const auto completedBackup = [this] {
        ProcessRun backup = runTool("yoperation", {"backup", "-c", "linux01", "-a", "Y_LINUX_FS", "-b",
                                                   "defaultBackupSet", "-s", "home", "-t", "Y_FULL"});
        EXPECT_EQ(backup.status, 0) << backup.err;
        const std::string job = printedJobId(backup);
        ProcessRun completed = runTool("ysdkadmin", {"jobstate", kHost, job, "Completed"});
        EXPECT_EQ(completed.status, 0) << completed.err;
        return job;
    };
    const std::string older = completedBackup();
    ProcessRun full = runTool("ymedia", {"markfull", "-b", "BC0001"});
    ASSERT_EQ(full.status, 0) << full.err;
    const std::string newer = completedBackup();
    ProcessRun media = runTool("ylist", {"media", "-j", newer});
    ASSERT_EQ(media.status, 0) << media.err;
    EXPECT_NE(media.out.find("BC0002"), std::string::npos) << "the newer backup lies on the spare: " << media.out;
    EXPECT_EQ(media.out.find("BC0001"), std::string::npos) << media.out;
    ProcessRun exported = runTool("ymedia", {"export", "-b", "BC0001", "-el", "Offsite Vault"});
    ASSERT_EQ(exported.status, 0) << exported.err;

    ProcessRun restored = runTool("yoperation", {"restore", "-sc", "linux01", "-a", "Y_LINUX_FS", "-b",
                                                 "defaultBackupSet", "-spath", "/home", "-dpath", "/restored"});
    ASSERT_EQ(restored.status, 0) << restored.err;
    ProcessRun completed = runTool("ysdkadmin", {"jobstate", kHost, printedJobId(restored), "Completed"});
    EXPECT_EQ(completed.status, 0) << "the restore waits for no tape: " << completed.err;

    ProcessRun byJob = runTool("yoperation", {"restore", "-sc", "linux01", "-a", "Y_LINUX_FS", "-b",
                                              "defaultBackupSet", "-j", older, "-dpath", "/restored"});
    ASSERT_EQ(byJob.status, 0) << byJob.err;
    ProcessRun waiting = runTool("ysdkadmin", {"jobstate", kHost, printedJobId(byJob), "Completed"});
    EXPECT_NE(waiting.status, 0);
    EXPECT_NE(waiting.err.find("Waiting for a medium: the data of job " + older + " lies on the medium BC0001"),
              std::string::npos)
        << waiting.err;
}

}  // namespace restore_session_test
