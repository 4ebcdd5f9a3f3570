// Where a backup's data lies, across tool processes, decides what is offered.
// A completed backup lies on its copy's medium; while a drive holds the medium
// the listings name the drive and the medium is not erased. Unloaded and
// erased, the medium no longer holds the job: where no other medium of the
// copy holds it, the copy holds it no more, with its retention there, and data
// that lies on no medium is no longer found or restored, as a path never
// protected is not. A magnetic library keeps a backup in its own mount paths,
// on no medium, and offers it. A copy with nowhere to write (no medium that
// takes data, no spare in its scratch pool, no data path) does not complete a
// backup: the job waits, the job listing says why, and it goes on once a
// medium can be had. Restore, find, the index browse and `ylist backupfiles`
// agree on all of it.

#include <ostream>
#include <string>
#include <vector>

#include "support/CommandTest.h"

namespace erased_medium_session_test {

using ytest::ProcessRun;
using ytest::runTool;
using ytest::succeeds;

// The warning erasing prints, then its success.
const std::string kErased =
    "deleting contents results in the following:\n-You will not be able to recover previously stored data\n"
    "-Media will be moved to the specified Scratch or Saved pool\nDeleted contents of the media successfully.\n";
const std::string kNoMedia = "No media have been allocated for this job\n";

// The media listing of a job: its media, each with location, library, policy and copy.
std::string JobMedia(const std::vector<std::vector<std::string>>& rows) {
    return ytest::Table({"BARCODE", "LOCATION", "LIBRARY", "STORAGEPOLICY", "COPYNAME"}, rows);
}

class ErasedMediumSessionTest : public ytest::HubserveTest {
protected:
    // A backup of a subclient of linux01's defaultBackupSet; answers its job id.
    std::string backup(const std::string& subclient) {
        const std::string printed = succeeds("yoperation", {"backup", "-c", "linux01", "-a", "Y_LINUX_FS", "-b",
                                                            "defaultBackupSet", "-s", subclient, "-t", "Y_FULL"});
        const std::string job = printed.substr(0, printed.find(' '));
        EXPECT_EQ(printed, job + "    \n");
        return job;
    }

    // Backs up a subclient of linux01's defaultBackupSet and completes the job; answers its id.
    std::string completedBackup(const std::string& subclient) {
        const std::string job = backup(subclient);
        succeeds("ysdkadmin", {"jobstate", kHost, job, "Completed"});
        return job;
    }

    // Erases a medium, which then lies spare in the scratch pool.
    std::string erase(const std::string& barcode, const std::string& pool = "Default Scratch") {
        return succeeds("ymedia", {"deletecontents", "-b", barcode, "-srp", pool, "-eraseAndReuseMedia"});
    }

    // What a find of the path in linux01's defaultBackupSet writes to its result file.
    std::string found(const std::string& path) {
        const std::string args = root + "/find.txt";
        const std::string results = root + "/results.txt";
        ytest::writeFile(args,
                         "[sourceclient]\nlinux01\n[dataagent]\nY_LINUX_FS\n[backupset]\ndefaultBackupSet\n"
                         "[options]\nYR_BROWSE\n[sourcepaths]\n" +
                             path + "\n");
        ytest::writeFile(results, "");
        succeeds("yoperation", {"find", "-af", args, "-rf", results});
        return ytest::readFile(results);
    }

    // What `ylist backupfiles` lists, as CSV, of a subclient of linux01's defaultBackupSet.
    std::string browsed(const std::string& subclient) {
        const std::string request = root + "/browse.xml";
        const std::string listed = root + "/listed.csv";
        ytest::writeFile(request,
                         "<databrowse_BrowseRequest opType=\"Find\"><entity clientName=\"linux01\" "
                         "backupsetName=\"defaultBackupSet\" subclientName=\"" +
                             subclient + "\"/><paths path=\"*\"/></databrowse_BrowseRequest>");
        ytest::writeFile(listed, "");
        succeeds("ylist", {"backupfiles", "-af", request, "-dpath", listed, "-opfrmt", "csv"});
        return ytest::readFile(listed);
    }

    // What the index browse (a browse request sent as a generic request) lists of
    // a subclient of linux01.
    std::string browsedByRequest(const std::string& subclient) {
        const std::string request = root + "/request.xml";
        const std::string listed = root + "/browsed.xml";
        ytest::writeFile(request,
                         "<databrowse_BrowseRequest opType=\"Browse\"><entity clientName=\"linux01\" "
                         "subclientName=\"" +
                             subclient + "\"/></databrowse_BrowseRequest>");
        succeeds("yoperation", {"execute", "-af", request, "-file", listed});
        return ytest::readFile(listed);
    }

    ProcessRun restore(const std::string& path) {
        return runTool("yoperation", {"restore", "-sc", "linux01", "-a", "Y_LINUX_FS", "-b", "defaultBackupSet",
                                      "-spath", path, "-dpath", "/restored"});
    }

    // The refusal of a restore of paths no protected file holds.
    static std::string notProtected(const std::string& path) {
        return "restore: Error 0x4000001a: None of the paths to restore was found among the protected files, the "
               "first being " +
               path + ".\n";
    }
};

TEST_F(ErasedMediumSessionTest, AMediumInADriveIsNotErasedAndOnceErasedItsJobsDataIsNoLongerOffered) {
    const std::string job = completedBackup("home");
    EXPECT_EQ(succeeds("yoperation", {"jobretention", "-j", job, "-sp", "SP_Daily", "-spc", "Primary", "-rtn", "true"}),
              "Retain Operation Successful.\n");
    EXPECT_EQ(succeeds("ysdkadmin", {"retention", kHost, job}), "SP_Daily\tPrimary\tinfinite\n");
    EXPECT_EQ(succeeds("ysdkadmin", {"copies", kHost, job}), "SP_Daily\tPrimary\n");

    // Loaded, the medium is listed in its drive, and erasing it is refused naming the drive.
    EXPECT_EQ(succeeds("ymedia", {"load", "-b", "BC0001", "-s", "A", "-dr", "Drive 2", "-m", "ma01"}),
              "Media loaded successfully.\n");
    EXPECT_EQ(succeeds("ylist", {"media", "-j", job}),
              JobMedia({{"BC0001", "Drive 2", "Tape Library 1", "SP_Daily", "Primary"}}));
    const ProcessRun loaded =
        runTool("ymedia", {"deletecontents", "-b", "BC0001", "-srp", "Default Scratch", "-eraseAndReuseMedia"});
    EXPECT_EQ(loaded.status, 2);
    EXPECT_EQ(loaded.err,
              "deletecontents: Error 0x400000a3: The medium BC0001 is loaded in the drive Drive 2: unload that drive "
              "first (ydrive unload).\n");
    EXPECT_EQ(succeeds("ysdkadmin", {"copies", kHost, job}), "SP_Daily\tPrimary\n") << "a refused erase keeps the data";
    EXPECT_TRUE(found("/home").starts_with("/home\t0\t1\t"));
    EXPECT_TRUE(browsed("home").starts_with("\"/home\",0,"));

    // Unloaded, it is back in its slot, and erased.
    EXPECT_EQ(succeeds("ydrive", {"unload", "-dr", "Drive 2", "-l", "Tape Library 1"}), "Request successful.\n");
    EXPECT_EQ(succeeds("ylist", {"media", "-j", job}),
              JobMedia({{"BC0001", "Slot 1", "Tape Library 1", "SP_Daily", "Primary"}}));
    EXPECT_NE(succeeds("ylist", {"mediacontents", "-b", "BC0001"}).find("\n" + job + " "), std::string::npos);
    EXPECT_EQ(erase("BC0001"), kErased);

    // Nothing places the job on the medium any more.
    EXPECT_EQ(succeeds("ylist", {"mediacontents", "-b", "BC0001"}), "");
    EXPECT_EQ(hubcellNumber("SELECT count(*) FROM media_chunks WHERE media_id = 1"), 0);
    EXPECT_EQ(succeeds("ylist", {"media", "-j", job}), kNoMedia);
    EXPECT_EQ(succeeds("ysdkadmin", {"copies", kHost, job}), "");
    EXPECT_EQ(succeeds("ysdkadmin", {"retention", kHost, job}), "");
    EXPECT_EQ(found("/home"), "");
    EXPECT_EQ(found("/home/alice/notes.txt"), "");
    EXPECT_EQ(browsed("home"), "");
    for (const std::string path : {"/home", "/home/alice/notes.txt"}) {
        const ProcessRun refused = restore(path);
        EXPECT_EQ(refused.status, 2) << path;
        EXPECT_EQ(refused.err, notProtected(path)) << path;
        EXPECT_EQ(refused.out, "") << path;
    }
}

// Pruned from its only copy, a backup's data is gone as an erased medium's is:
// find and the index browse list nothing of it, and a restore of its paths or
// of its job is refused, the job named.
TEST_F(ErasedMediumSessionTest, APrunedBackupIsNoLongerOfferedAndARestoreOfItsJobIsRefused) {
    const std::string job = completedBackup("home");
    EXPECT_EQ(succeeds("yoperation", {"agedata", "-delbyjobid", "-j", job, "-sp", "SP_Daily", "-spc", "Primary",
                                      "-ft", "Y_DATA"}),
              "Pruning of jobs successful.\n");
    EXPECT_EQ(succeeds("ysdkadmin", {"copies", kHost, job}), "");
    EXPECT_EQ(succeeds("ylist", {"media", "-j", job}), kNoMedia);
    EXPECT_EQ(found("/home"), "");
    EXPECT_EQ(browsed("home"), "");
    const ProcessRun byPath = restore("/home");
    EXPECT_EQ(byPath.status, 2);
    EXPECT_EQ(byPath.err, notProtected("/home"));
    const ProcessRun byJob = runTool("yoperation", {"restore", "-sc", "linux01", "-a", "Y_LINUX_FS", "-b",
                                                    "defaultBackupSet", "-j", job, "-dpath", "/restored"});
    EXPECT_EQ(byJob.status, 2);
    EXPECT_EQ(byJob.err, notProtected("the data of job " + job));
    EXPECT_EQ(byJob.out, "");
}

// A tape that pruning leaves without any job's data leaves its copy and is a
// spare again of the scratch pool it came from (which lists it meanwhile
// with its copy), from which the next backup takes it.
TEST_F(ErasedMediumSessionTest, APrunedTapeIsASpareOfItsScratchPoolAgain) {
    const std::vector<std::string> pool = {"media", "-l", "Tape Library 1", "-srp", "Default Scratch"};
    const std::string job = completedBackup("home");
    EXPECT_EQ(succeeds("ylist", {"media", "-j", job}),
              JobMedia({{"BC0001", "Slot 1", "Tape Library 1", "SP_Daily", "Primary"}}));
    EXPECT_EQ(succeeds("ylist", pool), JobMedia({{"BC0001", "Slot 1", "Tape Library 1", "SP_Daily", "Primary"},
                                                 {"BC0002", "Slot 2", "Tape Library 1", "", ""}}));

    EXPECT_EQ(succeeds("yoperation", {"agedata", "-delbyjobid", "-j", job, "-sp", "SP_Daily", "-spc", "Primary",
                                      "-ft", "Y_DATA"}),
              "Pruning of jobs successful.\n");
    EXPECT_EQ(succeeds("ylist", pool), JobMedia({{"BC0001", "Slot 1", "Tape Library 1", "", ""},
                                                 {"BC0002", "Slot 2", "Tape Library 1", "", ""}}));
    const std::string shown = succeeds("yinfo", {"media", "-b", "BC0001"});
    EXPECT_NE(shown.find("\nStatus           \t:\tSpare\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("\nScratch Pool     \t:\tDefault Scratch\n"), std::string::npos) << shown;

    const std::string next = completedBackup("home");
    EXPECT_EQ(succeeds("ylist", {"media", "-j", next}),
              JobMedia({{"BC0001", "Slot 1", "Tape Library 1", "SP_Daily", "Primary"}}));
}

// A restore in flight holds the data it reads: deleting the subclient whose
// backup it reads, pruning that backup and erasing its medium are refused,
// naming the restore, and change nothing; the restore goes on and completes,
// and once it has, the subclient is deleted and the restore stays in the
// history.
TEST_F(ErasedMediumSessionTest, ARestoreInFlightHoldsTheDataItReads) {
    const std::string job = completedBackup("home");
    const ProcessRun started = restore("/home");
    ASSERT_EQ(started.status, 0) << started.err;
    const std::string restoreJob = started.out.substr(0, started.out.find(' '));
    const std::string inUse = " is in use by an active job (" + restoreJob + ", Restore, Running), which reads the "
                              "data of job " + job + ". Let the job finish, or kill it (yoperation jobcontrol -o "
                              "kill -j " + restoreJob + ").\n";
    const std::vector<std::string> subclient = {"subclient", "-c", "linux01", "-a", "Y_LINUX_FS", "-b",
                                                "defaultBackupSet", "-s", "home"};
    const struct {
        const char* tool;
        std::vector<std::string> args;
        std::string err;
    } refusals[] = {
        {"ydelete", subclient,
         "subclient: Error 0x40000081: The subclient linux01/DefaultInstanceName/defaultBackupSet/home" + inUse},
        {"yoperation", {"agedata", "-delbyjobid", "-j", job, "-sp", "SP_Daily", "-spc", "Primary", "-ft", "Y_DATA"},
         "agedata: Error 0x40000081: The data of job " + job + inUse},
        {"ymedia", {"deletecontents", "-b", "BC0001", "-srp", "Default Scratch", "-eraseAndReuseMedia"},
         "deletecontents: Error 0x40000081: The medium BC0001" + inUse},
    };
    for (const auto& refusal : refusals) {
        const ProcessRun refused = runTool(refusal.tool, refusal.args);
        EXPECT_EQ(refused.status, 2) << refusal.args.front();
        EXPECT_EQ(refused.err, refusal.err);
    }
    EXPECT_EQ(succeeds("ysdkadmin", {"copies", kHost, job}), "SP_Daily\tPrimary\n");
    EXPECT_EQ(succeeds("ylist", {"media", "-j", job}),
              JobMedia({{"BC0001", "Slot 1", "Tape Library 1", "SP_Daily", "Primary"}}));
    EXPECT_TRUE(found("/home").ends_with("\t" + job + "\n"));

    EXPECT_EQ(succeeds("ysdkadmin", {"jobstate", kHost, restoreJob, "Completed"}), "");
    EXPECT_EQ(succeeds("ydelete", subclient), "Deleted subclient successfully.\n");
    EXPECT_EQ(readJob(std::stoll(restoreJob)).state, "Completed") << "the restore stays in the history";
}

// What is left of a job after its medium is erased depends on where else its
// data lies: another medium of the same copy keeps it on the copy; a second
// copy that an aux copy put it on keeps it there.
struct Remainder {
    const char* what;
    std::string sql;  // run once the backup completed, each "JOB" standing for its id
    bool copiedToOffsite;  // then an aux copy of SP_Daily to its Offsite copy completes
    std::string copies;  // ysdkadmin copies after the erase
    std::string media;  // ylist media -j after the erase
    bool restorable;
};

void PrintTo(const Remainder& remainder, std::ostream* out) { *out << remainder.what; }

class ErasedMediumRemainderTest : public ErasedMediumSessionTest, public ::testing::WithParamInterface<Remainder> {};

TEST_P(ErasedMediumRemainderTest, WhatOtherMediaHoldStaysOffered) {
    const Remainder& c = GetParam();
    const std::string job = completedBackup("home");
    std::string sql = c.sql;
    for (size_t at = sql.find("JOB"); at != std::string::npos; at = sql.find("JOB", at)) sql.replace(at, 3, job);
    if (!sql.empty()) changeHubcell(sql);
    if (c.copiedToOffsite) {
        // The tools take the last policy of a name in any case: sp_daily steps aside.
        changeHubcell("UPDATE storage_policies SET name = 'SP_Twin' WHERE name = 'sp_daily';");
        const std::string printed = succeeds("yoperation", {"auxcopy", "-sp", "SP_Daily", "-spc", "Offsite"});
        succeeds("ysdkadmin", {"jobstate", kHost, printed.substr(0, printed.find(' ')), "Completed"});
    }
    EXPECT_EQ(erase("BC0001"), kErased);
    EXPECT_EQ(succeeds("ysdkadmin", {"copies", kHost, job}), c.copies);
    EXPECT_EQ(succeeds("ylist", {"media", "-j", job}), c.media);
    const std::string lines = found("/home");
    const ProcessRun restored = restore("/home");
    if (c.restorable) {
        EXPECT_TRUE(lines.starts_with("/home\t0\t1\t")) << lines;
        EXPECT_TRUE(lines.ends_with("\t" + job + "\n")) << lines;
        EXPECT_EQ(restored.status, 0) << restored.err;
    } else {
        EXPECT_EQ(lines, "");
        EXPECT_EQ(restored.status, 2);
        EXPECT_EQ(restored.err, notProtected("/home"));
    }
}

const Remainder kRemainders[] = {
    {"the only medium", "", false, "", kNoMedia, false},
    {"another medium of the copy holds the job too",
     "INSERT INTO media(id, library_id, barcode, copy_id, location, status, media_type) "
     "VALUES (40, 1, 'BC0003', 1, 'Slot 3', 'Full', 'LTO-8'); "
     "INSERT INTO media_jobs(media_id, job_id) VALUES (40, JOB);",
     false, "SP_Daily\tPrimary\n", JobMedia({{"BC0003", "Slot 3", "Tape Library 1", "SP_Daily", "Primary"}}), true},
    // The Offsite copy writes to the spares of Default Scratch: BC0002 joins it.
    {"a second copy holds the job on a medium",
     "INSERT INTO copy_data_paths(copy_id, media_agent_id, library_id, drive_pool_id, scratch_pool_id) "
     "VALUES (2, 1, 1, 1, 1);",
     true, "SP_Daily\tOffsite\n", JobMedia({{"BC0002", "Slot 2", "Tape Library 1", "SP_Daily", "Offsite"}}), true},
};

INSTANTIATE_TEST_SUITE_P(Erasing, ErasedMediumRemainderTest, ::testing::ValuesIn(kRemainders),
                         ytest::CaseName<Remainder>);

// A backup whose copy has neither a medium nor a data path has nowhere to
// write: it waits rather than complete into nowhere, and nothing of it is
// offered, as of a path never protected; a backup that lies on a medium is.
TEST_F(ErasedMediumSessionTest, ABackupOnACopyWithNoMediumWaitsAndIsNotOffered) {
    const std::string onNoMedium = backup("etc");
    const ProcessRun waiting = runTool("ysdkadmin", {"jobstate", kHost, onNoMedium, "Completed"});
    EXPECT_EQ(waiting.status, 2);
    EXPECT_EQ(waiting.err,
              "ysdkadmin: Waiting for a medium: the copy Primary of the storage policy SP_Weekly has no medium that "
              "takes data, and it has no data path. (job " +
                  onNoMedium + ", state Completed)\n");
    EXPECT_EQ(succeeds("ysdkadmin", {"copies", kHost, onNoMedium}), "");
    EXPECT_EQ(succeeds("ylist", {"media", "-j", onNoMedium}), kNoMedia);
    EXPECT_EQ(found("/etc"), "");
    EXPECT_EQ(browsed("etc"), "");
    const ProcessRun refused = restore("/etc/hosts");
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, notProtected("/etc/hosts"));

    const std::string onMedium = completedBackup("home");
    EXPECT_TRUE(found("/home").ends_with("\t" + onMedium + "\n"));
    EXPECT_TRUE(browsed("home").starts_with("\"/home\",0,"));
    const ProcessRun restored = restore("/home");
    EXPECT_EQ(restored.status, 0) << restored.err;
}

// A drive pool of Tape Library 1, and an empty scratch pool of it. The tools
// take the last media agent of a name in any case: MA01 steps aside for ma01.
const std::string kTapePools =
    "INSERT INTO drive_pools(id, master_pool_id, name) VALUES (1, 1, 'Tape Drive Pool'); "
    "INSERT INTO scratch_pools(id, library_id, name) VALUES (4, 1, 'Weekly Scratch'); "
    "UPDATE media_agents SET name = 'MA_Twin' WHERE name = 'MA01';";
// The subclient home of linux01 backs up to a storage policy.
std::vector<std::string> HomeTo(const std::string& policy) {
    return {"ymodify", "subclient", "-c", "linux01", "-a", "Y_LINUX_FS", "-i", "DefaultInstanceName", "-b",
            "defaultBackupSet", "-s", "home", "-sp", policy};
}
const std::vector<std::string> kTapePolicy = {"ycreate", "sp", "-sp", "TapeSP", "-m", "ma01", "-l", "Tape Library 1",
                                              "-d", "Tape Drive Pool", "-srp", "Weekly Scratch"};
const std::string kNothingToWriteTo =
    "Waiting for a medium: the copy Primary of the storage policy TapeSP has no medium that takes data, and its "
    "scratch pool Weekly Scratch has no spare medium.";

// One road of a backup of linux01's home to where its data lies.
struct Road {
    const char* what;
    std::string sql;  // run first
    std::vector<std::vector<std::string>> tools;  // then each tool with its arguments, which succeeds
    bool erased;  // BC0001 is erased once the backup completed
    std::string waiting;  // why completing the backup is refused; empty when it completes
    std::string media;  // ylist media -j at the end
    bool offered;
};

void PrintTo(const Road& road, std::ostream* out) { *out << road.what; }

class DataRoadTest : public ErasedMediumSessionTest, public ::testing::WithParamInterface<Road> {};

TEST_P(DataRoadTest, RestoreFindBrowseAndBackupFilesAgreeOnWhatIsOffered) {
    const Road& c = GetParam();
    if (!c.sql.empty()) changeHubcell(c.sql);
    for (const std::vector<std::string>& tool : c.tools)
        succeeds(tool.front(), std::vector<std::string>(tool.begin() + 1, tool.end()));
    const std::string job = backup("home");
    const ProcessRun completed = runTool("ysdkadmin", {"jobstate", kHost, job, "Completed"});
    if (c.waiting.empty()) {
        EXPECT_EQ(completed.status, 0) << completed.err;
    } else {
        EXPECT_EQ(completed.status, 2);
        EXPECT_EQ(completed.err, "ysdkadmin: " + c.waiting + " (job " + job + ", state Completed)\n");
    }
    if (c.erased) {
        EXPECT_EQ(erase("BC0001"), kErased);
    }
    EXPECT_EQ(succeeds("ylist", {"media", "-j", job}), c.media);

    const std::string lines = found("/home");
    const std::string files = browsed("home");
    const std::string browsedFiles = browsedByRequest("home");
    const ProcessRun restored = restore("/home");
    if (c.offered) {
        EXPECT_TRUE(lines.starts_with("/home\t0\t1\t") && lines.ends_with("\t" + job + "\n")) << lines;
        EXPECT_TRUE(files.starts_with("\"/home\",0,")) << files;
        EXPECT_NE(browsedFiles.find(">/home</Text>"), std::string::npos) << browsedFiles;
        EXPECT_EQ(restored.status, 0) << restored.err;
        EXPECT_EQ(restored.out, std::to_string(std::stoll(job) + 1) + "    \n");
    } else {
        EXPECT_EQ(lines, "");
        EXPECT_EQ(files, "");
        EXPECT_EQ(browsedFiles.find("/home"), std::string::npos) << browsedFiles;
        EXPECT_EQ(restored.status, 2);
        EXPECT_EQ(restored.err, notProtected("/home"));
    }
}

const Road kRoads[] = {
    {"a magnetic library",
     "",
     {{"ycreate", "sp", "-sp", "DiskSP", "-m", "ma02", "-l", "Disk Library"}, HomeTo("DiskSP")},
     false, "", kNoMedia, true},
    {"a tape with a medium", "", {}, false, "",
     JobMedia({{"BC0001", "Slot 1", "Tape Library 1", "SP_Daily", "Primary"}}), true},
    {"an erased tape", "", {}, true, "", kNoMedia, false},
    {"a tape copy with nowhere to write", kTapePools, {kTapePolicy, HomeTo("TapeSP")}, false, kNothingToWriteTo,
     kNoMedia, false},
    {"a tape copy with a spare in its scratch pool",
     kTapePools + "UPDATE media SET scratch_pool_id = 4 WHERE barcode = 'BC0002';",
     {kTapePolicy, HomeTo("TapeSP")}, false, "",
     JobMedia({{"BC0002", "Slot 2", "Tape Library 1", "TapeSP", "Primary"}}), true},
    {"a tape copy that also writes to a magnetic library",
     kTapePools,
     {kTapePolicy,
      {"ymodify", "spcopy", "-sp", "TapeSP", "-spc", "Primary", "-o", "add_datapath", "-m", "ma02", "-l",
       "Disk Library"},
      HomeTo("TapeSP")},
     false, "", kNoMedia, true},
};

INSTANTIATE_TEST_SUITE_P(Roads, DataRoadTest, ::testing::ValuesIn(kRoads),
                         ytest::CaseName<Road>);

class WaitingBackupTest : public ErasedMediumSessionTest {
protected:
    // The job listing of one job: id, status and reason codes, and the reasons block.
    std::string listed(const std::string& job) { return succeeds("ylist", {"job", "-j", job, "-co", "isr"}); }
};

// SP_Daily's primary copy writes through a tape drive pool with the spares of
// Daily Scratch, which holds BC0001 alone. Once the first backup took it and
// it is erased into another pool, a backup waits, and the listings and the
// refusal to complete it say why; once the tape is erased into Daily Scratch
// it can be had again, and the backup goes on to lie on it.
TEST_F(WaitingBackupTest, ABackupWithNowhereToWriteWaitsSayingWhyAndGoesOnOnceAMediumCanBeHad) {
    changeHubcell(
        "INSERT INTO drive_pools(id, master_pool_id, name) VALUES (1, 1, 'Tape Drive Pool'); "
        "INSERT INTO scratch_pools(id, library_id, name) VALUES (4, 1, 'Daily Scratch'); "
        "UPDATE copy_data_paths SET drive_pool_id = 1, scratch_pool_id = 4 WHERE copy_id = 1; "
        "UPDATE media SET scratch_pool_id = 4 WHERE id = 1;");
    completedBackup("home");
    EXPECT_EQ(erase("BC0001"), kErased);

    const std::string job = backup("home");
    const std::string reason =
        "Waiting for a medium: the copy Primary of the storage policy SP_Daily has no medium that takes data, and its "
        "scratch pool Daily Scratch has no spare medium.";
    const std::string code = std::to_string(0x400000a4);
    const std::string waiting = ytest::Table({"JOBID", "STATUS", "FAILURE REASON"}, {{job, "Waiting", code}}) +
                                "\nMessages for Job failure/pending reasons:\n" + job + "\t" + code + " -> " +
                                reason + "\n";
    EXPECT_EQ(listed(job), waiting);
    const std::string reply = succeeds("yoperation", {"execute", "-req", "JobManager_GetJobsRequest", "-jobId", job});
    EXPECT_NE(reply.find(">Waiting</Text>"), std::string::npos) << reply;
    EXPECT_NE(reply.find(reason), std::string::npos) << reply;
    const ProcessRun refused = runTool("ysdkadmin", {"jobstate", kHost, job, "Completed"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "ysdkadmin: " + reason + " (job " + job + ", state Completed)\n");
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(listed(job), waiting) << "a refused completion leaves the backup waiting";
    EXPECT_EQ(succeeds("ylist", {"media", "-j", job}), kNoMedia);
    EXPECT_EQ(found("/home"), "");

    EXPECT_EQ(erase("BC0001", "Daily Scratch"), kErased);
    EXPECT_EQ(listed(job), ytest::Table({"JOBID", "STATUS", "FAILURE REASON"}, {{job, "Running", ""}}));
    EXPECT_EQ(succeeds("ysdkadmin", {"jobstate", kHost, job, "Completed"}), "");
    EXPECT_EQ(succeeds("ylist", {"media", "-j", job}),
              JobMedia({{"BC0001", "Slot 1", "Tape Library 1", "SP_Daily", "Primary"}}));
    const std::string lines = found("/home");
    // The first backup's entry went with its erased tape: this one is the first version again.
    EXPECT_TRUE(lines.starts_with("/home\t0\t1\t") && lines.ends_with("\t" + job + "\n")) << lines;
    EXPECT_EQ(restore("/home").status, 0);
}

}  // namespace erased_medium_session_test
