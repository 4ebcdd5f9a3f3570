// What a deleted entity held goes with it, across tool processes: a backup
// set, a subclient, a storage policy or a client is made, backed up and
// deleted, and one made again under its name sees nothing of it. An entity
// still in use, or with an active job, is refused, and the refusal names what
// holds it.

#include <ostream>
#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ysdk/Admin.h"
#include "ysdk/Protection.h"

namespace entity_lifetime_session_test {

using ytest::ProcessRun;
using ytest::runTool;

struct Step {
    std::string tool;
    std::vector<std::string> args;
    std::string input;
};

const std::vector<std::string> kLinux = {"-c", "linux01", "-a", "Y_LINUX_FS"};

std::vector<std::string> With(std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

class EntityLifetimeSessionTest : public ytest::HubserveTest {
protected:
    void run(const Step& step, const std::string& what) {
        ProcessRun done = runTool(step.tool, step.args, step.input);
        EXPECT_EQ(done.status, 0) << what << ": " << step.tool << " " << step.args.front() << ": " << done.err;
    }

    // Starts a job with a tool; answers its id.
    std::string started(const std::vector<std::string>& args) {
        ProcessRun run = runTool("yoperation", args);
        EXPECT_EQ(run.status, 0) << args[0] << ": " << run.err;
        return run.out.substr(0, run.out.find(' '));
    }

    // The admin API ends a job and reads where its data lies, as the Hubserve's own processes would.
    void complete(const std::string& jobId) {
        EXPECT_TRUE(ysdk::admin::setJobState(kHost, std::stoll(jobId), "Completed").ok()) << jobId;
    }

    size_t copiesOfJob(const std::string& jobId) {
        std::vector<ysdk::copies::JobCopy> copies;
        EXPECT_TRUE(ysdk::admin::jobCopies(kHost, std::stoll(jobId), &copies).ok()) << jobId;
        return copies.size();
    }

    // Whether `ylist job -j` still finds the job.
    bool jobListed(const std::string& jobId) {
        const std::string out = runTool("ylist", {"job", "-j", jobId}).out;
        return out.find("\n" + jobId + " ") != std::string::npos;
    }

    // What `yoperation find` of a path in a backup set of a client writes to its result file.
    std::string found(const std::string& client, const std::string& backupSet, const std::string& path) {
        const std::string argsFile = root + "/find.txt";
        const std::string results = root + "/found.txt";
        ytest::writeFile(argsFile, "[sourceclient]\n" + client + "\n[dataagent]\nY_LINUX_FS\n[backupset]\n" +
                                       backupSet + "\n[options]\nYR_BROWSE\n[sourcepaths]\n" + path + "\n");
        std::remove(results.c_str());
        ProcessRun run = runTool("yoperation", {"find", "-af", argsFile, "-rf", results});
        EXPECT_EQ(run.status, 0) << path << ": " << run.err;
        return ytest::readFile(results);
    }
};

// The Datapod a registered client gets when it is installed there: an
// instance, a default backup set and a default subclient of /srv/web.
const std::string kInstallDatapod =
    "INSERT INTO agents(client_id, type_id, name) SELECT id, 29, 'Linux File System' FROM clients "
    "WHERE name = 'web09';"
    "INSERT INTO instances(client_id, type_id, name) SELECT id, 29, 'DefaultInstanceName' FROM clients "
    "WHERE name = 'web09';"
    "INSERT INTO backup_sets(instance_id, name, is_default) SELECT i.id, 'defaultBackupSet', 1 FROM instances i "
    "JOIN clients c ON c.id = i.client_id WHERE c.name = 'web09';"
    "INSERT INTO subclients(backup_set_id, name, is_default, storage_policy) SELECT b.id, 'default', 1, 'SP_Daily' "
    "FROM backup_sets b JOIN instances i ON i.id = b.instance_id JOIN clients c ON c.id = i.client_id "
    "WHERE c.name = 'web09';"
    "INSERT INTO subclient_content(subclient_id, position, path) SELECT s.id, 0, '/srv/web' FROM subclients s "
    "JOIN backup_sets b ON b.id = s.backup_set_id JOIN instances i ON i.id = b.instance_id "
    "JOIN clients c ON c.id = i.client_id WHERE c.name = 'web09';";

// An entity made, backed up, deleted and made again under its name.
struct Lifetime {
    const char* name;
    std::vector<Step> make;
    bool installDatapod;  // the made client gets its Datapod
    std::vector<std::string> backup;
    const char* backupArgs;  // the argument file of the backup, "" for none
    Step remove;
    bool jobGoes;                         // the backup job belonged to the entity
    std::string client, backupSet, path;  // what the backup protected, found by name
};

void PrintTo(const Lifetime& lifetime, std::ostream* out) { *out << lifetime.name; }

const Lifetime kLifetimes[] = {
    {"BackupSet",
     {{"ycreate", With({"backupset"}, With(kLinux, {"-n", "Nightly"})), ""},
      {"ycreate",
       With({"subclient"}, With(kLinux, {"-b", "Nightly", "-n", "data", "-sp", "SP_Daily", "-f", "/srv/nightly"})),
       ""}},
     false, With({"backup"}, With(kLinux, {"-b", "Nightly", "-s", "data", "-t", "Y_FULL"})), "",
     {"ydelete", With({"backupset"}, With(kLinux, {"-b", "Nightly"})), ""}, true, "linux01", "Nightly",
     "/srv/nightly"},
    {"Subclient",
     {{"ycreate",
       With({"subclient"},
            With(kLinux, {"-b", "defaultBackupSet", "-n", "extra", "-sp", "SP_Daily", "-f", "/srv/extra"})),
       ""}},
     false, With({"backup"}, With(kLinux, {"-b", "defaultBackupSet", "-s", "extra", "-t", "Y_FULL"})), "",
     {"ydelete", With({"subclient"}, With(kLinux, {"-b", "defaultBackupSet", "-s", "extra"})), ""}, true,
     "linux01", "defaultBackupSet", "/srv/extra"},
    {"StoragePolicy",
     {{"ycreate", {"sp", "-sp", "SP_Temp", "-m", "ma02", "-l", "Disk Library"}, ""}}, false,
     With({"backup"}, With(kLinux, {"-b", "defaultBackupSet", "-s", "home", "-t", "Y_FULL"})), "[sp]\nSP_Temp\n",
     {"ydelete", {"sp", "-sp", "SP_Temp", "-skc"}, ""}, false, "", "", ""},
    {"Client",
     {{"yoperation", {"register", "-hn", "web09.example.com", "-ocn", "web09"}, ""}}, true,
     {"backup", "-c", "web09", "-a", "Y_LINUX_FS", "-b", "defaultBackupSet", "-s", "default", "-t", "Y_FULL"}, "",
     {"ydelete", {"client", "-c", "web09"}, "y\n"}, true, "web09", "defaultBackupSet", "/srv/web"},
};

class EntityLifetimeTableTest : public EntityLifetimeSessionTest, public ::testing::WithParamInterface<Lifetime> {};

TEST_P(EntityLifetimeTableTest, AnEntityMadeAgainUnderItsNameSeesNothingOfTheDeletedOne) {
    const Lifetime& c = GetParam();
    // -sp SP_Daily names sp_daily, the last policy of the name in any case: its primary copy takes the
    // spares of Default Scratch too, so that a backup of a subclient made here lies on a medium and is found.
    changeHubcell("INSERT INTO copy_data_paths(copy_id, media_agent_id, library_id, drive_pool_id, scratch_pool_id) "
                  "VALUES (4, 1, 1, 1, 1);");
    std::vector<std::string> backup = c.backup;
    if (*c.backupArgs) {
        const std::string file = root + "/backup.args";
        ytest::writeFile(file, c.backupArgs);
        backup.insert(backup.end(), {"-af", file});
    }
    for (const Step& step : c.make) run(step, "made");
    if (c.installDatapod) changeHubcell(kInstallDatapod);
    const std::string job = started(backup);
    complete(job);
    ASSERT_NE(copiesOfJob(job), 0u) << "the backup lies on a copy";
    if (!c.path.empty()) {
        ASSERT_NE(found(c.client, c.backupSet, c.path), "");
    }

    run(c.remove, "deleted");
    for (const Step& step : c.make) run(step, "made again");
    if (c.installDatapod) changeHubcell(kInstallDatapod);

    EXPECT_EQ(copiesOfJob(job), 0u) << "the deleted entity's data lies on no copy";
    EXPECT_EQ(jobListed(job), !c.jobGoes);
    if (!c.path.empty()) {
        EXPECT_EQ(found(c.client, c.backupSet, c.path), "") << "nothing of the deleted entity is protected";
    }
}

INSTANTIATE_TEST_SUITE_P(Entities, EntityLifetimeTableTest, ::testing::ValuesIn(kLifetimes),
                         [](const ::testing::TestParamInfo<Lifetime>& info) { return std::string(info.param.name); });

TEST_F(EntityLifetimeSessionTest, APolicyInUseIsRefusedNamingItsFirstUsers) {
    ProcessRun refused = runTool("ydelete", {"sp", "-sp", "SP_Weekly", "-skc"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err,
              "sp: Error 0x40000080: The storage policy SP_Weekly is still used by subclient "
              "linux01/DefaultInstanceName/defaultBackupSet/etc, subclient linux01/DefaultInstanceName/Archive/projects, "
              "subclient mixed13/DefaultInstanceName/defaultBackupSet/logs and 2 more.\n");
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(runTool("ylist", {"sp"}).out.find("SP_Weekly "), std::string::npos) << "the policy stays";

    // Used by no one, a policy goes; a case twin of a used one is not used by its users.
    ProcessRun empty = runTool("ydelete", {"sp", "-sp", "sp_daily", "-skc"});
    EXPECT_EQ(empty.status, 0) << empty.err;
}

TEST_F(EntityLifetimeSessionTest, AnActiveJobHoldsItsPolicyItsCopyAndItsClient) {
    ASSERT_EQ(runTool("ycreate", {"sp", "-sp", "SP_Temp", "-m", "ma02", "-l", "Disk Library"}).status, 0);
    for (const char* copy : {"Vault", "Shelf"})
        ASSERT_EQ(runTool("ycreate", {"spcopy", "-sp", "SP_Temp", "-n", copy, "-m", "ma02", "-l", "Disk Library"})
                      .status,
                  0)
            << copy;
    const std::string toTemp = root + "/temp.args";
    ytest::writeFile(toTemp, "[sp]\nSP_Temp\n");
    const std::string backup =
        started(With({"backup"}, With(kLinux, {"-b", "defaultBackupSet", "-s", "home", "-t", "Y_FULL", "-af", toTemp})));
    const std::string running = " is in use by an active job (" + backup + ", Backup, Running), which ";
    ProcessRun policy = runTool("ydelete", {"sp", "-sp", "SP_Temp", "-skc"});
    EXPECT_EQ(policy.status, 2);
    const std::string freeing = " Let the job finish, or kill it (yoperation jobcontrol -o kill -j " + backup + ").\n";
    EXPECT_EQ(policy.err, "sp: Error 0x40000081: The storage policy SP_Temp" + running +
                              "writes to the copy Primary of the storage policy SP_Temp." + freeing);
    // The command deconfigures the client before it deletes it: what refuses
    // the deletion refuses the deconfiguring, and the client stays as it was.
    ProcessRun client = runTool("ydelete", {"client", "-c", "linux01", "-y"});
    EXPECT_EQ(client.status, 2);
    EXPECT_EQ(client.err, "client: Error 0x40000081: The client linux01" + running +
                              "works on the subclient linux01/DefaultInstanceName/defaultBackupSet/home." + freeing);
    EXPECT_EQ(client.out, "");
    EXPECT_NE(runTool("ylist", {"client"}).out.find(ytest::Line({{"linux01", 12}, {"Linux 5.10 x86_64", 23}, {"Yes", 10}})),
              std::string::npos)
        << "the refused deletion left the client configured";
    const std::string next = started(With({"backup"}, With(kLinux, {"-b", "defaultBackupSet", "-s", "etc", "-t", "Y_FULL"})));
    EXPECT_NE(next, "") << "its backups are taken";
    complete(backup);

    // An aux copy to one copy holds that copy alone.
    const std::string auxCopy = started({"auxcopy", "-sp", "SP_Temp", "-spc", "Vault"});
    ProcessRun vault = runTool("ydelete", {"spcopy", "-sp", "SP_Temp", "-spc", "Vault"});
    EXPECT_EQ(vault.status, 2);
    EXPECT_EQ(vault.err, "spcopy: Error 0x40000081: The copy Vault of storage policy SP_Temp is in use by an active "
                         "job (" + auxCopy + ", Aux Copy, Running), which writes to the copy Vault of the storage "
                         "policy SP_Temp. Let the job finish, or kill it (yoperation jobcontrol -o kill -j " + auxCopy +
                         ").\n");
    ProcessRun shelf = runTool("ydelete", {"spcopy", "-sp", "SP_Temp", "-spc", "Shelf"});
    EXPECT_EQ(shelf.status, 0) << shelf.err;
    complete(auxCopy);
    ProcessRun afterwards = runTool("ydelete", {"sp", "-sp", "SP_Temp", "-skc"});
    EXPECT_EQ(afterwards.status, 0) << afterwards.err;
}

}  // namespace entity_lifetime_session_test
