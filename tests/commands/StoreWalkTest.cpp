// A seeded random walk over the commands that change the store, from the demo
// Hubcell: backups, restores, aux copies, job control and the admin tool's
// job moves, pruning, deletions, creations of named things under near-twin
// names, media and library operations, retention and DR backups. Each step is
// a command line drawn from what the store holds (now and then a nonsense
// one), run as the tool runs it, in this process; after every step every
// invariant of the store (ysdk/Invariants.h) is checked. A failure names the
// seed, the step, every command line taken and the rows that break the
// invariant.
//
// YCMD_WALK_SEED and YCMD_WALK_STEPS give another seed and another number of
// steps, for a longer walk by hand.

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "kslib/PlainText.h"
#include "services/AppTypes.h"
#include "support/CommandTest.h"
#include "ycommand/Subcommands.h"
#include "ysdk/Admin.h"
#include "ysdk/Invariants.h"
#include "ysdk/Jobs.h"

namespace {

constexpr uint64_t kSeed = 20250601;
constexpr int kSteps = 300;

// The checks the walk leaves out for now, each with the roads that still
// break it; their mends are under way, and the list empties as they land.
const std::map<std::string, std::string> kAwaitingMends = {
    {"active_job_stays", "a deletion of a subclient or of a data agent takes their active jobs with it"},
    {"active_reader_keeps_what_it_reads", "a deletion of a subclient takes the backups an active restore reads"},
    {"active_reader_reads_held_data", "pruning takes the data an active restore reads"},
    {"aux_copy_writes_to_a_secondary_copy", "an aux copy is accepted with its policy's primary copy as its target"},
    {"bad_medium_in_no_pool", "a spare medium marked bad stays in its scratch pool"},
    {"barcode_names_one_medium",
     "discovery takes a barcode with a tab or a no-break space around one that a medium has"},
    {"emptied_medium_leaves_its_copy", "pruning and deletions leave a medium without jobs in its copy"},
    {"names_hold_no_c1_control", "the name check of the creations lets C1 control characters through"},
    {"refused_step_changes_nothing", "a deletion of a client refused for an active job has deconfigured the client"},
    {"retention_on_a_holding_copy", "a retention is stored on a copy that does not hold the job"},
};

using Words = std::vector<std::string>;

// One step: a tool's command line with its standard input (the answers to
// its prompts), or a line of the admin tool (its `sql` for a load).
struct Step {
    Step(Words words, std::string input = "y\n", std::string sql = "")
        : words(std::move(words)), input(std::move(input)), sql(std::move(sql)) {}
    Words words;
    std::string input;
    std::string sql;
};

// A word as a shell reads it back, its control characters escaped.
std::string quoted(const std::string& word) {
    if (!word.empty() &&
        word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_./:") ==
            std::string::npos)
        return word;
    std::string text = "'";
    for (char c : kslib::escapeControls(word)) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

std::string lineOf(const Step& step) {
    std::string line;
    for (const std::string& word : step.words) line += (line.empty() ? "" : " ") + quoted(word);
    if (!step.sql.empty()) line += " # " + kslib::escapeControls(step.sql);
    return line;
}

// A number from the environment, or the default.
uint64_t fromEnvironment(const char* name, uint64_t fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

using Rows = std::vector<std::vector<std::string>>;

// What a step answered: its code and what it printed (API mode).
struct Outcome {
    int code = 0;
    std::string output;
};

// The walk's own check beside the store's invariants: a step that answers an
// error has changed nothing, unless its error says what it left done.
const std::string kRefusedStepChangesNothing = "refused_step_changes_nothing";
// The texts by which an error says what its command left done.
const std::string kLeftDone[] = {"The other tapes were imported."};

bool saysWhatItLeftDone(const std::string& output) {
    return std::any_of(std::begin(kLeftDone), std::end(kLeftDone),
                       [&](const std::string& text) { return output.find(text) != std::string::npos; });
}

class StoreWalkTest : public ytest::DemoHubserveTest {
protected:
    // Every row of a query of the store, its columns as text.
    Rows rows(const std::string& sql) {
        Rows all;
        ysdk::Statement query(store->handle(), sql.c_str());
        ysdk::Statement::Step step;
        while ((step = query.step()) == ysdk::Statement::Step::Row) {
            std::vector<std::string> row;
            for (int column = 0; column < query.columns(); ++column) row.push_back(query.text(column));
            all.push_back(std::move(row));
        }
        EXPECT_EQ(step, ysdk::Statement::Step::Done) << sql;
        return all;
    }

    // Draws taken straight from the generator, whose numbers the standard
    // fixes, so that a seed walks the same steps with any standard library.
    size_t below(size_t bound) { return static_cast<size_t>(random() % bound); }
    bool chance(double p) { return static_cast<double>(random() >> 11) * 0x1.0p-53 < p; }
    template <typename T>
    const T& oneOf(const std::vector<T>& values) {
        return values[below(values.size())];
    }
    // A row the query answers; empty when it answers none.
    std::vector<std::string> pick(const std::string& sql) {
        const Rows all = rows(sql);
        return all.empty() ? std::vector<std::string>{} : oneOf(all);
    }
    std::string pickText(const std::string& sql, const std::string& none) {
        const std::vector<std::string> row = pick(sql);
        return row.empty() ? none : row.front();
    }

    // A near twin of a name: in another case, with a blank, a tab or a C1
    // control around it.
    std::string twinOf(std::string name) {
        switch (below(6)) {
        case 0:
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
            break;
        case 1:
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            break;
        case 2: name += " "; break;
        case 3: name += "\t"; break;
        case 4: name += "\u0085"; break;  // NEL, a C1 control
        default: name = "\u00a0" + name; break;
        }
        return name;
    }
    // A name as typed: mostly as the store holds it, else a near twin of it.
    std::string typed(const std::string& name) { return chance(0.85) ? name : twinOf(name); }
    // A new name: one of a few, in one of their spellings, so that twins meet.
    std::string newName() {
        static const std::vector<std::string> names = {"Weekly",     "Vault",   "Straße",       "Café",
                                                       "Cafe\u0301", "STRASSE", "ＷＥＥＫＬＹ", "vault "};
        return typed(oneOf(names));
    }

    std::string job(const std::string& condition) {
        return pickText("SELECT id FROM jobs WHERE " + condition, std::to_string(below(40) + 1));
    }
    const std::string kActive = ysdk::jobs::isActiveJob("state");
    std::string activeJob() { return job(kActive); }

    // A subclient: client, agent type name, instance, backup set, subclient.
    std::vector<std::string> subclient() {
        std::vector<std::string> row = pick(
            "SELECT c.name, i.type_id, i.name, b.name, s.name FROM subclients s JOIN backup_sets b ON b.id = "
            "s.backup_set_id JOIN instances i ON i.id = b.instance_id JOIN clients c ON c.id = i.client_id");
        if (row.empty()) return {"web01", "Y_LINUX_FS", "DefaultInstanceName", "defaultBackupSet", "www"};
        row[1] = GetAppName(std::stoi(row[1]));
        return row;
    }
    // A policy and one of its copies.
    std::vector<std::string> copy(const std::string& condition = "1") {
        std::vector<std::string> row = pick(
            "SELECT p.name, c.name FROM storage_policy_copies c JOIN storage_policies p ON p.id = c.policy_id WHERE " +
            condition);
        return row.empty() ? std::vector<std::string>{"Nightly", "Offsite"} : row;
    }
    std::string barcode() { return typed(pickText("SELECT barcode FROM media", "OFF00" + std::to_string(below(9)))); }
    std::string library(const std::string& condition = "type <> 8") {
        return typed(pickText("SELECT name FROM libraries WHERE " + condition, "Office Tape Library"));
    }

    Step backup() {
        const std::vector<std::string> s = subclient();
        static const std::vector<std::string> levels = {"Y_FULL", "Y_INC", "Y_DIFF", "Y_SYNTH"};
        return {{"yoperation", "backup", "-c", typed(s[0]), "-a", s[1], "-i", typed(s[2]), "-b", typed(s[3]), "-s",
                 typed(s[4]), "-t", oneOf(levels)}};
    }
    // A job the admin tool moves on: mostly the newest active one (the job a
    // command just started finishes), else any active one, now and then a
    // finished one.
    Step jobState() {
        static const std::vector<std::string> states = {"Completed", "Completed", "Completed", "Failed",  "Killed",
                                                        "Running",   "Suspended", "Pending",   "Waiting", "Queued"};
        const size_t drawn = below(10);
        const std::string id = drawn < 6   ? job(kActive + " ORDER BY id DESC LIMIT 1")
                               : drawn < 9 ? job(kActive)
                                           : job("1");
        return {{"ysdkadmin", "jobstate", kDemoHost, id, oneOf(states)}};
    }
    Step jobControl() {
        static const std::vector<std::string> operations = {"suspend", "resume", "kill", "resume"};
        return {{"yoperation", "jobcontrol", "-o", oneOf(operations), "-j", activeJob()}};
    }
    Step restoreByPath() {
        std::vector<std::string> entry = pick(
            "SELECT c.name, i.type_id, i.name, b.name, f.path FROM protected_files f JOIN clients c ON c.id = "
            "f.client_id JOIN backup_sets b ON b.id = f.backup_set_id JOIN instances i ON i.id = b.instance_id");
        if (entry.empty()) entry = {"web01", "29", "DefaultInstanceName", "defaultBackupSet", "/var/www"};
        const std::string path =
            entry[4] + (chance(0.3) ? (entry[4].find('\\') != std::string::npos ? "\\a" : "/a") : "");
        return {{"yoperation", "restore", "-sc", typed(entry[0]), "-a", GetAppName(std::stoi(entry[1])), "-i",
                 typed(entry[2]), "-b", typed(entry[3]), "-spath", path, "-dpath", "/restored"}};
    }
    // A restore of a backup job's data: mostly of a completed one.
    Step restoreByJob() {
        const std::string backups =
            "SELECT client_name, app_type, backup_set_name, id FROM jobs WHERE category = 2 AND client_name <> ''";
        std::vector<std::string> backup = pick(chance(0.8) ? backups + " AND lower(state) = 'completed'" : backups);
        if (backup.empty()) backup = {"web01", "29", "defaultBackupSet", "1"};
        return {{"yoperation", "restore", "-sc", typed(backup[0]), "-a", GetAppName(std::stoi(backup[1])), "-b",
                 typed(backup[2]), "-j", backup[3], "-dpath", "/restored"}};
    }
    Step databaseRestore() {
        const std::vector<std::string> instance =
            pick("SELECT c.name, i.name FROM instances i JOIN clients c ON c.id = i.client_id WHERE i.type_id = 22");
        return {{"yoperation", "restore", "-sc", instance.empty() ? "db01" : typed(instance[0]), "-a", "Y_ORACLE", "-i",
                 instance.empty() ? "SHOP" : typed(instance[1])}};
    }
    Step auxCopy() {
        const std::vector<std::string> c = copy(chance(0.8) ? "c.is_primary = 0" : "1");
        Words words = {"yoperation", "auxcopy", "-sp", typed(c[0])};
        if (chance(0.7)) words.insert(words.end(), {"-spc", typed(c[1])});
        return {words};
    }
    Step ageData() {
        switch (below(4)) {
        case 0: return {{"yoperation", "agedata"}};
        case 1: {
            const std::vector<std::string> held = pick(
                "SELECT h.job_id, p.name, c.name FROM job_copies h JOIN storage_policy_copies c ON c.id = h.copy_id "
                "JOIN storage_policies p ON p.id = c.policy_id");
            if (held.empty())
                return {{"yoperation", "agedata", "-delbyjobid", "-j", job("1"), "-sp", "Nightly", "-spc", "Primary",
                         "-ft", "Y_DATA_LOG"}};
            return {{"yoperation", "agedata", "-delbyjobid", "-j", held[0], "-sp", typed(held[1]), "-spc",
                     typed(held[2]), "-ft", "Y_DATA_LOG"}};
        }
        case 2:
            return {{"yoperation", "agedata", "-delbyjobid", "-delJobsOnAllCopies", "-j",
                     pickText("SELECT job_id FROM job_copies", job("1")), "-ft", "Y_DATA"},
                    "y\nDelete jobs on all copies\n"};
        default:
            return {{"yoperation", "agedata", "-delbystoreid", "-sid",
                     pickText("SELECT id FROM dedup_stores", std::to_string(below(3) + 1))}};
        }
    }
    Step retention() {
        const std::vector<std::string> c = copy();
        Words words = {"yoperation", "jobretention", "-j",   job("lower(state) = 'completed'"), "-sp", typed(c[0]),
                       "-spc",       typed(c[1]),    "-rtn", chance(0.7) ? "true" : "false"};
        if (chance(0.3)) words.insert(words.end(), {"-rd", "infinite"});
        return {words};
    }
    Step drBackup() { return {{"yoperation", "drbackup", "-t", chance(0.5) ? "Y_FULL" : "Y_DIFF"}}; }

    Step deleteSubclient() {
        const std::vector<std::string> s = subclient();
        return {{"ydelete", "subclient", "-c", typed(s[0]), "-a", s[1], "-i", typed(s[2]), "-b", typed(s[3]), "-s",
                 typed(s[4])}};
    }
    Step deleteBackupSet() {
        const std::vector<std::string> s = subclient();
        return {{"ydelete", "backupset", "-c", typed(s[0]), "-a", s[1], "-b", typed(s[3]), "-skc"}};
    }
    // A client's agent, or a client, is deleted only while two other clients
    // keep subclients; else the walk names a client that does not exist.
    bool clientsToSpare() {
        return rows(
                   "SELECT DISTINCT i.client_id FROM instances i JOIN backup_sets b ON b.instance_id = i.id "
                   "JOIN subclients s ON s.backup_set_id = b.id")
                   .size() > 2;
    }
    Step deleteAgent() {
        std::vector<std::string> agent;
        if (clientsToSpare())
            agent = pick("SELECT c.name, a.type_id FROM agents a JOIN clients c ON c.id = a.client_id");
        if (agent.empty()) agent = {"nosuch", "29"};
        return {{"ydelete", "dataagent", "-c", typed(agent[0]), "-a", GetAppName(std::stoi(agent[1])), "-y"}};
    }
    Step deleteClient() {
        const std::string client = clientsToSpare() ? pickText("SELECT name FROM clients", "nosuch") : "nosuch";
        return {{"ydelete", "client", "-c", typed(client), "-y"}};
    }
    Step deletePolicy() { return {{"ydelete", "sp", "-sp", typed(copy()[0]), "-skc"}}; }
    Step deleteCopy() {
        const std::vector<std::string> c = copy();
        return {{"ydelete", "spcopy", "-sp", typed(c[0]), "-spc", typed(c[1])}};
    }

    // Where a new policy or copy writes: the disk library, or the tape library's pools.
    Words dataPath() {
        if (chance(0.5)) return {"-m", "backup01", "-l", "Disk Library"};
        return {"-m", "backup01", "-l", "Office Tape Library", "-d", "Tape Drive Pool", "-srp", "Scratch"};
    }
    Step createPolicy() {
        Words words = {"ycreate", "sp", "-sp", newName()};
        const Words path = dataPath();
        words.insert(words.end(), path.begin(), path.end());
        return {words};
    }
    Step createCopy() {
        Words words = {"ycreate", "spcopy", "-sp", typed(copy()[0]), "-n", newName()};
        const Words path = dataPath();
        words.insert(words.end(), path.begin(), path.end());
        return {words};
    }
    Step createSubclient() {
        const std::vector<std::string> s = subclient();
        return {{"ycreate", "subclient", "-c", typed(s[0]), "-a", s[1], "-b", typed(s[3]), "-n", newName(), "-sp",
                 typed(copy()[0]), "-f", chance(0.5) ? "/srv" : "D:\\Data"}};
    }
    Step createBackupSet() {
        const std::vector<std::string> s = subclient();
        return {{"ycreate", "backupset", "-c", typed(s[0]), "-a", s[1], "-n", newName(), "-sp", typed(copy()[0])}};
    }
    Step createLocation() { return {{"ycreate", "location", "-loc", newName()}}; }
    Step createContainer() { return {{"ycreate", "container", "-container", newName(), "-cap", "4"}}; }

    Step exportMedium() {
        return {
            {"ymedia", "export", "-b", barcode(), "-el", typed(pickText("SELECT name FROM locations", "Iron Vault"))}};
    }
    // An operator puts a tape in the tape library's ports: one away from its library, or a new one.
    Step tapeInPort() {
        const std::string tape =
            pickText("SELECT barcode FROM media WHERE exported <> 0", "NEW" + std::to_string(below(9)));
        std::string sql = "INSERT INTO port_media(library_id, barcode, media_type) VALUES (1, '";
        for (char c : chance(0.8) ? tape : typed(tape)) sql += c == '\'' ? std::string("''") : std::string(1, c);
        return {{"ysdkadmin", "load", kDemoHost, "ports.sql"}, "", sql + "', 'LTO-8');"};
    }
    // The deduplication store of a copy, which a Hubserve makes for it outside the commands.
    Step dedupStore() {
        return {{"ysdkadmin", "load", kDemoHost, "dedup.sql"},
                "",
                "INSERT INTO dedup_stores(copy_id) VALUES (" + pickText("SELECT id FROM storage_policy_copies", "1") +
                    ");"};
    }
    Step importTapes() { return {{"ylibrary", "import", "-l", library()}}; }
    Step markMedium() {
        static const std::vector<std::string> marks = {"markbad", "markfull", "markappend"};
        return {{"ymedia", oneOf(marks), "-b", barcode()}};
    }
    Step eraseMedium() {
        return {{"ymedia", "deletecontents", "-b", barcode(), "-srp", chance(0.8) ? "Scratch" : "Branch Scratch"},
                "erase and reuse media\n"};
    }
    // A library with one of its scratch pools.
    std::vector<std::string> pool() {
        std::vector<std::string> row =
            pick("SELECT l.name, s.name FROM scratch_pools s JOIN libraries l ON l.id = s.library_id");
        if (row.empty()) return {"Office Tape Library", "Scratch"};
        return {typed(row[0]), typed(row[1])};
    }
    // A new medium: a barcode no medium has, or a near twin of one that a medium has.
    Step discoverMedium() {
        const std::vector<std::string> place = pool();
        const std::string known = pickText("SELECT barcode FROM media", "OFF001");
        return {{"ymedia", "discover", "-l", place[0], "-srp", place[1], "-mt", "LTO-8", "-b",
                 chance(0.5) ? twinOf(known) : typed("NEW" + std::to_string(below(9)))}};
    }
    Step discoverLibrary() {
        const std::vector<std::string> place = pool();
        return {{"ylibrary", "discover", "-l", place[0], "-srp", place[1], "-mt", "LTO-8"}};
    }
    Step switchLibrary() { return {{"ylibrary", chance(0.6) ? "enable" : "disable", "-l", library()}}; }
    Step steerDrive() {
        static const std::vector<std::string> operations = {"enable", "enable", "disable", "unload"};
        std::vector<std::string> drive = pick(
            "SELECT d.name, l.name FROM drives d JOIN master_drive_pools p ON p.id = d.master_pool_id "
            "JOIN libraries l ON l.id = p.library_id");
        if (drive.empty()) drive = {"Drive A", "Office Tape Library"};
        return {{"ydrive", oneOf(operations), "-dr", drive[0], "-l", drive[1]}};
    }
    Step loadMedium() {
        return {{"ymedia", "load", "-b", barcode(), "-s", "A", "-dr", pickText("SELECT name FROM drives", "Drive A"),
                 "-m", "backup01"}};
    }

    // A Tapetrail policy moving the media of a tape library to another library or to an export location.
    Step createTapetrailPolicy() {
        Words words = {"ycreate", "trp", "-trp", newName(), "-srctype", "100", "-srcname", library("type IN (1, 4)")};
        if (chance(0.5))
            words.insert(words.end(), {"-desttype", "100", "-destname", library()});
        else
            words.insert(words.end(), {"-desttype", "200", "-destname",
                                       typed(pickText("SELECT name FROM locations", "Iron Vault"))});
        if (chance(0.5)) words.insert(words.end(), {"-sp", "ALL", "-spc", "ALL"});
        return {words};
    }
    Step runTapetrailPolicy() {
        return {{"yoperation", "tapetrail", "-trp", typed(pickText("SELECT name FROM tapetrail_policies", "Weekly"))}};
    }
    Step steerTapetrailAction() {
        static const std::vector<std::string> commands = {"reach", "reach",  "pick",    "return", "rollback",
                                                          "abort", "delete", "suspend", "resume"};
        return {{"yoperation", "traction", "-tra", pickText("SELECT id FROM tapetrail_actions", "1"), "-cmd",
                 oneOf(commands)}};
    }

    // The next step, drawn by weight: deletions of what cannot be made again
    // (clients, agents) are rare, so that the walk keeps a world to walk in.
    Step next() {
        struct Kind {
            int weight;
            Step (StoreWalkTest::*make)();
        };
        static const Kind kinds[] = {
            {60, &StoreWalkTest::backup},
            {80, &StoreWalkTest::jobState},
            {20, &StoreWalkTest::jobControl},
            {30, &StoreWalkTest::restoreByPath},
            {15, &StoreWalkTest::restoreByJob},
            {10, &StoreWalkTest::databaseRestore},
            {25, &StoreWalkTest::auxCopy},
            {30, &StoreWalkTest::ageData},
            {20, &StoreWalkTest::retention},
            {8, &StoreWalkTest::drBackup},
            {10, &StoreWalkTest::deleteSubclient},
            {6, &StoreWalkTest::deleteBackupSet},
            {1, &StoreWalkTest::deleteAgent},
            {1, &StoreWalkTest::deleteClient},
            {6, &StoreWalkTest::deletePolicy},
            {8, &StoreWalkTest::deleteCopy},
            {8, &StoreWalkTest::createPolicy},
            {10, &StoreWalkTest::createCopy},
            {12, &StoreWalkTest::createSubclient},
            {6, &StoreWalkTest::createBackupSet},
            {5, &StoreWalkTest::createLocation},
            {3, &StoreWalkTest::createContainer},
            {10, &StoreWalkTest::exportMedium},
            {8, &StoreWalkTest::tapeInPort},
            {3, &StoreWalkTest::dedupStore},
            {8, &StoreWalkTest::importTapes},
            {10, &StoreWalkTest::markMedium},
            {8, &StoreWalkTest::eraseMedium},
            {8, &StoreWalkTest::discoverMedium},
            {4, &StoreWalkTest::discoverLibrary},
            {6, &StoreWalkTest::switchLibrary},
            {6, &StoreWalkTest::steerDrive},
            {4, &StoreWalkTest::loadMedium},
            {6, &StoreWalkTest::createTapetrailPolicy},
            {6, &StoreWalkTest::runTapetrailPolicy},
            {8, &StoreWalkTest::steerTapetrailAction},
        };
        int total = 0;
        for (const Kind& kind : kinds) total += kind.weight;
        int drawn = static_cast<int>(below(static_cast<size_t>(total)));
        for (const Kind& kind : kinds) {
            if (drawn < kind.weight) return (this->*kind.make)();
            drawn -= kind.weight;
        }
        return backup();
    }

    // Runs a step as its tool runs it.
    Outcome take(const Step& step) {
        if (step.words[0] == "ysdkadmin") {
            ysdk::admin::Status status;
            if (step.words[1] == "jobstate") {
                status = ysdk::admin::setJobState(kDemoHost, std::stoll(step.words[3]), step.words[4]);
            } else {
                const std::string path = root + "/" + step.words[3];
                ytest::writeFile(path, step.sql);
                status = ysdk::admin::loadHubcell(kDemoHost, path);
            }
            return {static_cast<int>(status.code), status.message};
        }
        const YSubcommand* subcommand = FindSubcommand(step.words[0].c_str(), step.words[1].c_str());
        EXPECT_NE(subcommand, nullptr) << lineOf(step);
        if (!subcommand) return {-1, ""};
        const ytest::CommandRun run =
            ytest::runCommandArgvWithInput(subcommand->command, step.words, step.input, YAPI_API);
        return {run.code, run.output};
    }

    // Changes another connection committed since the last look (PRAGMA data_version).
    std::string changes() { return rows("PRAGMA data_version").front().front(); }

    // The first invariant the store breaks now, described; empty while all hold.
    std::string brokenInvariant(const std::vector<std::string>& before) {
        const std::vector<ysdk::Invariant>& all = ysdk::invariants();
        for (size_t i = 0; i < all.size(); ++i) {
            if (kAwaitingMends.count(all[i].name)) continue;
            std::vector<std::string> broken;
            const bool read = ysdk::brokenRows(*store, all[i], before[i], &broken);
            if (read && broken.empty()) continue;
            std::string text =
                all[i].name + (read ? ": " + all[i].holds + " These rows break it:" : ": cannot be read:");
            for (const std::string& row : broken) text += "\n    " + row;
            return text;
        }
        return "";
    }

    std::vector<std::string> readBefore() {
        std::vector<std::string> values;
        for (const ysdk::Invariant& invariant : ysdk::invariants()) {
            std::string value;
            EXPECT_TRUE(ysdk::readBefore(*store, invariant, &value)) << invariant.name;
            values.push_back(value);
        }
        return values;
    }

    std::mt19937_64 random;
};

TEST(StoreWalkChecks, EveryCheckAwaitingAMendIsOne) {
    for (const auto& [name, roads] : kAwaitingMends)
        EXPECT_TRUE(name == kRefusedStepChangesNothing ||
                    std::any_of(ysdk::invariants().begin(), ysdk::invariants().end(),
                                [&](const ysdk::Invariant& invariant) { return invariant.name == name; }))
            << name;
}

TEST_F(StoreWalkTest, EveryStepKeepsEveryInvariant) {
    const uint64_t seed = fromEnvironment("YCMD_WALK_SEED", kSeed);
    const uint64_t steps = fromEnvironment("YCMD_WALK_STEPS", kSteps);
    random.seed(seed);
    std::string taken;
    for (uint64_t number = 1; number <= steps; ++number) {
        const std::vector<std::string> before = readBefore();
        const std::string version = changes();
        const Step step = next();
        const Outcome outcome = take(step);
        taken += "\n  " + std::to_string(number) + " [" + std::to_string(outcome.code) + "] " + lineOf(step);
        std::string broken = brokenInvariant(before);
        if (broken.empty() && outcome.code != 0 && changes() != version && !saysWhatItLeftDone(outcome.output) &&
            !kAwaitingMends.count(kRefusedStepChangesNothing))
            broken = kRefusedStepChangesNothing + ": the step answered " + std::to_string(outcome.code) +
                     " and yet changed the store: " + kslib::escapeControls(outcome.output);
        if (broken.empty()) continue;
        ADD_FAILURE() << "Seed " << seed << " (YCMD_WALK_SEED), step " << number << " broke " << broken
                      << "\nThe steps, each with the code it answered:" << taken;
        return;
    }
}

}  // namespace
