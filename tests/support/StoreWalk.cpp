#include "support/StoreWalk.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "kslib/PlainText.h"
#include "services/AppTypes.h"
#include "support/Harness.h"
#include "ycommand/Commands.h"
#include "ycommand/Subcommands.h"
#include "ysdk/Admin.h"
#include "ysdk/Invariants.h"
#include "ysdk/Jobs.h"

namespace ytest {

namespace {

// The checks the walk leaves out for now, each with the roads that still
// break it; their mends are under way, and the list empties as they land.
const std::map<std::string, std::string> kAwaitingMends = {};

// The walk's own checks beside the store's invariants.
const std::string kRefusedStepChangesNothing = "refused_step_changes_nothing";
const std::string kSuccessKeepsItsPromise = "success_keeps_its_promise";
// The texts by which an error says what its command left done: the other
// tapes an import took in, and the mark on a tape it refused as a twin.
const std::string kLeftDone[] = {"The other tapes were imported.",
                                 "and it stays refused until it is taken out of the port."};

bool saysWhatItLeftDone(const std::string& output) {
    return std::any_of(std::begin(kLeftDone), std::end(kLeftDone),
                       [&](const std::string& text) { return output.find(text) != std::string::npos; });
}

// The tables whose rows a refused step leaves as they were: every table but
// the journal of calls and its counts, which record refused calls too.
const std::vector<std::string> kUnwatchedTables = {"journal", "journal_fields", "call_counts"};

// The second user, who is no administrator, and the password the walk gives them.
const char* const kSecondUser = "operator";
const char* const kSecondPassword = "Walk#Operator1";
const char* const kFirstUser = "tester";
// The storage policy the walk's DR backups write to, until a step names another.
const char* const kDrPolicy = "Archive";

using Words = std::vector<std::string>;
using Rows = std::vector<std::vector<std::string>>;

}  // namespace

// What a step that answers success promises: that a table holds more rows
// than before (a creation, a started job), or fewer (a deletion).
enum class Promise { None, MoreRows, FewerRows };

// One step: a tool's command line with its standard input (the answers to
// its prompts), or a line of the admin tool (with the `sql` of a load).
struct WalkStep {
    WalkStep(Words words, std::string input = "y\n", std::string sql = "")
        : words(std::move(words)), input(std::move(input)), sql(std::move(sql)) {}
    WalkStep& promising(Promise kind, std::string table) {
        promise = kind;
        promised = std::move(table);
        return *this;
    }
    Words words;
    std::string input;
    std::string sql;
    Promise promise = Promise::None;
    std::string promised;  // the table of the promise
};

namespace {

// A word as bash reads it back: plain, in single quotes, or in $'...' with
// its control characters (C0, DEL and C1) as \x escapes.
std::string shellWord(const std::string& word) {
    if (!word.empty() &&
        word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_./:=@%+,") ==
            std::string::npos)
        return word;
    if (kslib::escapeControls(word) == word) {
        std::string text = "'";
        for (char c : word) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return text + "'";
    }
    std::string text = "$'";
    for (size_t i = 0; i < word.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(word[i]);
        const bool c1 = c == 0xc2 && i + 1 < word.size() && static_cast<unsigned char>(word[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(word[i + 1]) <= 0x9f;
        char hex[8];
        if (c < 0x20 || c == 0x7f || c1) {
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            text += hex;
            if (c1) {
                std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(word[++i]));
                text += hex;
            }
        } else if (c == '\'' || c == '\\') {
            text += '\\';
            text += static_cast<char>(c);
        } else {
            text += static_cast<char>(c);
        }
    }
    return text + "'";
}

std::string commandLine(const Words& words) {
    std::string line = "\"$bin/" + words[0] + "\"";
    for (size_t i = 1; i < words.size(); ++i) {
        line += ' ';
        line += words[0] == "ysdkadmin" && i == 2 ? std::string("\"$host\"") : shellWord(words[i]);
    }
    return line;
}

// A step as the lines of a script that take it.
std::string scriptLines(const WalkStep& step, uint64_t number, int code) {
    const std::string n = std::to_string(number);
    std::string lines = "# step " + n + ", which answered " + std::to_string(code) + "\n";
    if (!step.sql.empty()) lines += "printf '%s\\n' " + shellWord(step.sql) + " > " + shellWord(step.words[3]) + "\n";
    if (step.input.empty()) lines += commandLine(step.words) + " </dev/null\n";
    else lines += "printf '%s' " + shellWord(step.input) + " | " + commandLine(step.words) + "\n";
    return lines + "answered $? " + n + " " + std::to_string(code) + "\n";
}

// The script's start: a fresh installation whose Hubserve holds the demo
// Hubcell, the administrator signed in and the second user added.
std::string scriptStart(const std::string& host) {
    return "#!/usr/bin/env bash\n"
           "# Replays a walk of the store against a fresh demo Hubcell.\n"
           "# Usage (from the source folder): bash <this script> <build folder>\n"
           "set -u\n"
           "bin=$(cd \"${1:?usage: $0 <build folder>}/bin\" && pwd)\n"
           "export YCOMMAND_HOME=$(mktemp -d \"${TMPDIR:-/tmp}/ycommand-walk-XXXXXX\")\n"
           "host=" + shellWord(host) + "\n"
           "mkdir -p \"$YCOMMAND_HOME/Instance001\" && chmod 700 \"$YCOMMAND_HOME\" \"$YCOMMAND_HOME/Instance001\"\n"
           "printf '[Hubserve]\\nhost = %s\\n[Base]\\ndBASEHOME = %s\\n' \"$host\" \"$YCOMMAND_HOME/Instance001\" "
           "> \"$YCOMMAND_HOME/Instance001/settings.ini\"\n"
           "\"$bin/ysdkadmin\" create \"$host\"\n"
           "\"$bin/ysdkadmin\" load \"$host\" tests/fixtures/demo.sql\n"
           "echo " + shellWord(kSecondPassword) + " | \"$bin/ysdkadmin\" adduser \"$host\" " + kFirstUser + " -admin\n"
           "echo " + shellWord(kSecondPassword) + " | \"$bin/ysdkadmin\" adduser \"$host\" " + kSecondUser + "\n"
           "\"$bin/ysdkadmin\" signin \"$host\" " + kFirstUser + "\n"
           "\"$bin/ysdkadmin\" drpolicy \"$host\" " + kDrPolicy + "\n"
           "cd \"$YCOMMAND_HOME\"\n"
           "# Says where a step answers otherwise than it did in the walk.\n"
           "answered() { [ \"$1\" = \"$3\" ] || echo \"step $2 answered $1 where the walk's answered $3\" >&2; }\n";
}

// The script's end: the store's invariants checked, as the walk checked them.
const char* const kScriptEnd = "\"$bin/ysdkadmin\" check \"$host\"\n";

}  // namespace

struct StoreWalk::Outcome {
    int code = 0;
    std::string output;
};

// The generator: each method draws one kind of step from what the store holds.
struct StoreWalk::State {
    ysdk::Store& store;
    std::string host;
    WalkDraw draw;

    // Every row of a query of the store, its columns as text.
    Rows rows(const std::string& sql) {
        Rows all;
        ysdk::Statement query(store.handle(), sql.c_str());
        while (query.step() == ysdk::Statement::Step::Row) {
            std::vector<std::string> row;
            for (int column = 0; column < query.columns(); ++column) row.push_back(query.text(column));
            all.push_back(std::move(row));
        }
        return all;
    }

    size_t below(size_t bound) { return static_cast<size_t>(draw() % bound); }
    bool chance(double p) { return static_cast<double>(draw() >> 11) * 0x1.0p-53 < p; }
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
    // A path as typed: mostly as held, else with a `..` that leaves it or
    // comes back into it, or in the other separator.
    std::string pathOf(const std::string& path) {
        const bool windows = path.find('\\') != std::string::npos;
        const std::string separator = windows ? "\\" : "/";
        switch (below(8)) {
        case 0: return path + separator + "a";
        case 1: return path + separator + "..";
        case 2: return path + separator + "a" + separator + ".." + separator + "b";
        case 3: {
            std::string other = path;
            std::replace(other.begin(), other.end(), windows ? '\\' : '/', windows ? '/' : '\\');
            return other;
        }
        default: return path;
        }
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

    WalkStep backup() {
        const std::vector<std::string> s = subclient();
        static const std::vector<std::string> levels = {"Y_FULL", "Y_INC", "Y_DIFF", "Y_SYNTH"};
        return {{"yoperation", "backup", "-c", typed(s[0]), "-a", s[1], "-i", typed(s[2]), "-b", typed(s[3]), "-s",
                 typed(s[4]), "-t", oneOf(levels)}};
    }
    // A job the admin tool moves on: mostly the newest active one (the job a
    // command just started finishes), else any active one, now and then a
    // finished one.
    WalkStep jobState() {
        static const std::vector<std::string> states = {"Completed", "Completed", "Completed", "Failed",  "Killed",
                                                        "Running",   "Suspended", "Pending",   "Waiting", "Queued"};
        const size_t drawn = below(10);
        const std::string id = drawn < 6   ? job(kActive + " ORDER BY id DESC LIMIT 1")
                               : drawn < 9 ? job(kActive)
                                           : job("1");
        return {{"ysdkadmin", "jobstate", host, id, oneOf(states)}};
    }
    WalkStep jobControl() {
        static const std::vector<std::string> operations = {"suspend", "resume", "kill", "resume"};
        return {{"yoperation", "jobcontrol", "-o", oneOf(operations), "-j", activeJob()}};
    }
    WalkStep restoreByPath() {
        std::vector<std::string> entry = pick(
            "SELECT c.name, i.type_id, i.name, b.name, f.path FROM protected_files f JOIN clients c ON c.id = "
            "f.client_id JOIN backup_sets b ON b.id = f.backup_set_id JOIN instances i ON i.id = b.instance_id");
        if (entry.empty()) entry = {"web01", "29", "DefaultInstanceName", "defaultBackupSet", "/var/www"};
        const std::string path = pathOf(entry[4]);
        return {{"yoperation", "restore", "-sc", typed(entry[0]), "-a", GetAppName(std::stoi(entry[1])), "-i",
                 typed(entry[2]), "-b", typed(entry[3]), "-spath", path, "-dpath", "/restored"}};
    }
    // A restore of a backup job's data: mostly of a completed one.
    WalkStep restoreByJob() {
        const std::string backups =
            "SELECT client_name, app_type, backup_set_name, id FROM jobs WHERE category = 2 AND client_name <> ''";
        std::vector<std::string> backup = pick(chance(0.8) ? backups + " AND lower(state) = 'completed'" : backups);
        if (backup.empty()) backup = {"web01", "29", "defaultBackupSet", "1"};
        return {{"yoperation", "restore", "-sc", typed(backup[0]), "-a", GetAppName(std::stoi(backup[1])), "-b",
                 typed(backup[2]), "-j", backup[3], "-dpath", "/restored"}};
    }
    WalkStep databaseRestore() {
        const std::vector<std::string> instance =
            pick("SELECT c.name, i.name FROM instances i JOIN clients c ON c.id = i.client_id WHERE i.type_id = 22");
        return {{"yoperation", "restore", "-sc", instance.empty() ? "db01" : typed(instance[0]), "-a", "Y_ORACLE", "-i",
                 instance.empty() ? "SHOP" : typed(instance[1])}};
    }
    WalkStep auxCopy() {
        const std::vector<std::string> c = copy(chance(0.8) ? "c.is_primary = 0" : "1");
        Words words = {"yoperation", "auxcopy", "-sp", typed(c[0])};
        if (chance(0.7)) words.insert(words.end(), {"-spc", typed(c[1])});
        return {words};
    }
    WalkStep ageData() {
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
    WalkStep retention() {
        const std::vector<std::string> c = copy();
        Words words = {"yoperation", "jobretention", "-j",   job("lower(state) = 'completed'"), "-sp", typed(c[0]),
                       "-spc",       typed(c[1]),    "-rtn", chance(0.7) ? "true" : "false"};
        if (chance(0.3)) words.insert(words.end(), {"-rd", "infinite"});
        return {words};
    }
    // The DR storage policy moves to a policy as typed.
    WalkStep drPolicy() { return {{"ysdkadmin", "drpolicy", host, typed(copy()[0])}, ""}; }
    WalkStep drBackup() { return {{"yoperation", "drbackup", "-t", chance(0.5) ? "Y_FULL" : "Y_DIFF"}}; }

    WalkStep deleteSubclient() {
        const std::vector<std::string> s = subclient();
        return {{"ydelete", "subclient", "-c", typed(s[0]), "-a", s[1], "-i", typed(s[2]), "-b", typed(s[3]), "-s",
                 typed(s[4])}};
    }
    WalkStep deleteBackupSet() {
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
    WalkStep deleteAgent() {
        std::vector<std::string> agent;
        if (clientsToSpare())
            agent = pick("SELECT c.name, a.type_id FROM agents a JOIN clients c ON c.id = a.client_id");
        if (agent.empty()) agent = {"nosuch", "29"};
        return {{"ydelete", "dataagent", "-c", typed(agent[0]), "-a", GetAppName(std::stoi(agent[1])), "-y"}};
    }
    WalkStep deleteClient() {
        const std::string client = clientsToSpare() ? pickText("SELECT name FROM clients", "nosuch") : "nosuch";
        return {{"ydelete", "client", "-c", typed(client), "-y"}};
    }
    WalkStep deletePolicy() { return {{"ydelete", "sp", "-sp", typed(copy()[0]), "-skc"}}; }
    WalkStep deleteCopy() {
        const std::vector<std::string> c = copy();
        return {{"ydelete", "spcopy", "-sp", typed(c[0]), "-spc", typed(c[1])}};
    }

    // Where a new policy or copy writes: the disk library, or the tape library's pools.
    Words dataPath() {
        if (chance(0.5)) return {"-m", "backup01", "-l", "Disk Library"};
        return {"-m", "backup01", "-l", "Office Tape Library", "-d", "Tape Drive Pool", "-srp", "Scratch"};
    }
    WalkStep createPolicy() {
        Words words = {"ycreate", "sp", "-sp", newName()};
        const Words path = dataPath();
        words.insert(words.end(), path.begin(), path.end());
        return {words};
    }
    WalkStep createCopy() {
        Words words = {"ycreate", "spcopy", "-sp", typed(copy()[0]), "-n", newName()};
        const Words path = dataPath();
        words.insert(words.end(), path.begin(), path.end());
        return {words};
    }
    WalkStep createSubclient() {
        const std::vector<std::string> s = subclient();
        return {{"ycreate", "subclient", "-c", typed(s[0]), "-a", s[1], "-b", typed(s[3]), "-n", newName(), "-sp",
                 typed(copy()[0]), "-f", chance(0.5) ? "/srv" : "D:\\Data"}};
    }
    WalkStep createBackupSet() {
        const std::vector<std::string> s = subclient();
        return {{"ycreate", "backupset", "-c", typed(s[0]), "-a", s[1], "-n", newName(), "-sp", typed(copy()[0])}};
    }
    WalkStep createLocation() { return {{"ycreate", "location", "-loc", newName()}}; }
    WalkStep createContainer() { return {{"ycreate", "container", "-container", newName(), "-cap", "4"}}; }

    WalkStep exportMedium() {
        return {
            {"ymedia", "export", "-b", barcode(), "-el", typed(pickText("SELECT name FROM locations", "Iron Vault"))}};
    }
    // An operator puts a tape in the tape library's ports: one away from its library, or a new one.
    WalkStep tapeInPort() {
        const std::string tape =
            pickText("SELECT barcode FROM media WHERE exported <> 0", "NEW" + std::to_string(below(9)));
        std::string sql = "INSERT INTO port_media(library_id, barcode, media_type) VALUES (1, '";
        for (char c : chance(0.8) ? tape : typed(tape)) sql += c == '\'' ? std::string("''") : std::string(1, c);
        return {{"ysdkadmin", "load", host, "ports.sql"}, "", sql + "', 'LTO-8');"};
    }
    // The deduplication store of a copy, which a Hubserve makes for it outside the commands.
    WalkStep dedupStore() {
        return {{"ysdkadmin", "load", host, "dedup.sql"},
                "",
                "INSERT INTO dedup_stores(copy_id) VALUES (" + pickText("SELECT id FROM storage_policy_copies", "1") +
                    ");"};
    }
    WalkStep importTapes() { return {{"ylibrary", "import", "-l", library()}}; }
    WalkStep markMedium() {
        static const std::vector<std::string> marks = {"markbad", "markfull", "markappend"};
        return {{"ymedia", oneOf(marks), "-b", barcode()}};
    }
    WalkStep eraseMedium() {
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
    WalkStep discoverMedium() {
        const std::vector<std::string> place = pool();
        const std::string known = pickText("SELECT barcode FROM media", "OFF001");
        return {{"ymedia", "discover", "-l", place[0], "-srp", place[1], "-mt", "LTO-8", "-b",
                 chance(0.5) ? twinOf(known) : typed("NEW" + std::to_string(below(9)))}};
    }
    WalkStep discoverLibrary() {
        const std::vector<std::string> place = pool();
        return {{"ylibrary", "discover", "-l", place[0], "-srp", place[1], "-mt", "LTO-8"}};
    }
    WalkStep switchLibrary() { return {{"ylibrary", chance(0.6) ? "enable" : "disable", "-l", library()}}; }
    WalkStep steerDrive() {
        static const std::vector<std::string> operations = {"enable", "enable", "disable", "unload"};
        std::vector<std::string> drive = pick(
            "SELECT d.name, l.name FROM drives d JOIN master_drive_pools p ON p.id = d.master_pool_id "
            "JOIN libraries l ON l.id = p.library_id");
        if (drive.empty()) drive = {"Drive A", "Office Tape Library"};
        return {{"ydrive", oneOf(operations), "-dr", drive[0], "-l", drive[1]}};
    }
    WalkStep loadMedium() {
        return {{"ymedia", "load", "-b", barcode(), "-s", "A", "-dr", pickText("SELECT name FROM drives", "Drive A"),
                 "-m", "backup01"}};
    }

    // A Tapetrail policy moving the media of a tape library to another library or to an export location.
    WalkStep createTapetrailPolicy() {
        Words words = {"ycreate", "trp", "-trp", newName(), "-srctype", "100", "-srcname", library("type IN (1, 4)")};
        if (chance(0.5))
            words.insert(words.end(), {"-desttype", "100", "-destname", library()});
        else
            words.insert(words.end(), {"-desttype", "200", "-destname",
                                       typed(pickText("SELECT name FROM locations", "Iron Vault"))});
        if (chance(0.5)) words.insert(words.end(), {"-sp", "ALL", "-spc", "ALL"});
        return {words};
    }
    WalkStep runTapetrailPolicy() {
        return {{"yoperation", "tapetrail", "-trp", typed(pickText("SELECT name FROM tapetrail_policies", "Weekly"))}};
    }
    WalkStep steerTapetrailAction() {
        static const std::vector<std::string> commands = {"reach", "reach",  "pick",    "return", "rollback",
                                                          "abort", "delete", "suspend", "resume"};
        return {{"yoperation", "traction", "-tra", pickText("SELECT id FROM tapetrail_actions", "1"), "-cmd",
                 oneOf(commands)}};
    }

    // A find over what a backup set holds, by a path as typed.
    WalkStep find() {
        std::vector<std::string> entry = pick(
            "SELECT c.name, i.type_id, b.name, f.path FROM protected_files f JOIN clients c ON c.id = f.client_id "
            "JOIN backup_sets b ON b.id = f.backup_set_id JOIN instances i ON i.id = b.instance_id");
        if (entry.empty()) entry = {"web01", "29", "defaultBackupSet", "/var/www"};
        return {{"yoperation", "find", "-sc", typed(entry[0]), "-a", GetAppName(std::stoi(entry[1])), "-b",
                 typed(entry[2]), "-spath", pathOf(entry[3])}};
    }
    // A listing of the media of a library or of a job, or of what a medium holds.
    WalkStep listMedia() {
        switch (below(3)) {
        case 0: return {{"ylist", "media", "-l", library()}};
        case 1: return {{"ylist", "media", "-j", job("1")}};
        default: return {{"ylist", "mediacontents", "-b", barcode()}};
        }
    }
    // A shelf, a container or a location is made, renamed or deleted, under a near-twin name.
    WalkStep createShelf() { return {{"ycreate", "shelf", "-shelf", newName()}}; }
    // A named thing of the tracking tables: the option naming it, its table.
    std::pair<std::string, std::string> tracked() {
        static const std::vector<std::pair<std::string, std::string>> kinds = {
            {"loc", "locations"}, {"container", "containers"}};
        return oneOf(kinds);
    }
    WalkStep rename() {
        const auto [option, table] = tracked();
        const std::string tool = option == "loc" ? "location" : option;
        return {{"ymodify", tool, "-" + option, typed(pickText("SELECT name FROM " + table, "Iron Vault")),
                 "-newname", newName()}};
    }
    WalkStep deleteTracked() {
        const auto [option, table] = tracked();
        const std::string tool = option == "loc" ? "location" : option;
        return {{"ydelete", tool, "-" + option, typed(pickText("SELECT name FROM " + table, "Iron Vault"))}};
    }
    // The second user signs in (now and then under a twin of their name), or the administrator again.
    WalkStep signInSecond() { return {{"ylogin", "-u", typed(kSecondUser), "-clp", kSecondPassword}, ""}; }
    WalkStep signInFirst() { return {{"ysdkadmin", "signin", host, kFirstUser}, ""}; }

    // The next step, drawn by weight: deletions of what cannot be made again
    // (clients, agents) are rare, so that the walk keeps a world to walk in.
    // A step answering success promises what its kind names.
    WalkStep next() {
        struct Kind {
            int weight;
            WalkStep (State::*make)();
            Promise promise;
            const char* table;
        };
        static const Kind kinds[] = {
            {60, &State::backup, Promise::MoreRows, "jobs"},
            {80, &State::jobState, Promise::None, ""},
            {20, &State::jobControl, Promise::None, ""},
            {30, &State::restoreByPath, Promise::MoreRows, "jobs"},
            {15, &State::restoreByJob, Promise::MoreRows, "jobs"},
            {10, &State::databaseRestore, Promise::MoreRows, "jobs"},
            {10, &State::find, Promise::None, ""},
            {25, &State::auxCopy, Promise::MoreRows, "jobs"},
            {30, &State::ageData, Promise::None, ""},
            {20, &State::retention, Promise::None, ""},
            {8, &State::drBackup, Promise::MoreRows, "jobs"},
            {2, &State::drPolicy, Promise::None, ""},
            {10, &State::deleteSubclient, Promise::FewerRows, "subclients"},
            {6, &State::deleteBackupSet, Promise::FewerRows, "backup_sets"},
            {1, &State::deleteAgent, Promise::None, ""},
            {1, &State::deleteClient, Promise::None, ""},
            {6, &State::deletePolicy, Promise::FewerRows, "storage_policies"},
            {8, &State::deleteCopy, Promise::FewerRows, "storage_policy_copies"},
            {8, &State::createPolicy, Promise::MoreRows, "storage_policies"},
            {10, &State::createCopy, Promise::MoreRows, "storage_policy_copies"},
            {12, &State::createSubclient, Promise::MoreRows, "subclients"},
            {6, &State::createBackupSet, Promise::MoreRows, "backup_sets"},
            {5, &State::createLocation, Promise::MoreRows, "locations"},
            {3, &State::createContainer, Promise::MoreRows, "containers"},
            {3, &State::createShelf, Promise::None, ""},
            {5, &State::rename, Promise::None, ""},
            {3, &State::deleteTracked, Promise::None, ""},
            {10, &State::exportMedium, Promise::None, ""},
            {8, &State::tapeInPort, Promise::None, ""},
            {3, &State::dedupStore, Promise::None, ""},
            {8, &State::importTapes, Promise::None, ""},
            {10, &State::markMedium, Promise::None, ""},
            {8, &State::eraseMedium, Promise::None, ""},
            {8, &State::discoverMedium, Promise::None, ""},
            {4, &State::discoverLibrary, Promise::None, ""},
            {6, &State::switchLibrary, Promise::None, ""},
            {6, &State::steerDrive, Promise::None, ""},
            {4, &State::loadMedium, Promise::None, ""},
            {5, &State::listMedia, Promise::None, ""},
            {6, &State::createTapetrailPolicy, Promise::None, ""},
            {6, &State::runTapetrailPolicy, Promise::None, ""},
            {8, &State::steerTapetrailAction, Promise::None, ""},
            {3, &State::signInSecond, Promise::None, ""},
            {6, &State::signInFirst, Promise::None, ""},
        };
        int total = 0;
        for (const Kind& kind : kinds) total += kind.weight;
        int drawn = static_cast<int>(below(static_cast<size_t>(total)));
        for (const Kind& kind : kinds) {
            if (drawn < kind.weight) {
                WalkStep step = (this->*kind.make)();
                step.promise = kind.promise;
                step.promised = kind.table;
                return step;
            }
            drawn -= kind.weight;
        }
        return backup();
    }

    // Changes any connection committed since the last look (PRAGMA data_version).
    std::string changes() { return rows("PRAGMA data_version").front().front(); }

    // A digest of every row of every watched table, for a step that must change nothing.
    size_t digest() {
        std::string text;
        for (const std::vector<std::string>& table :
             rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name")) {
            if (std::count(kUnwatchedTables.begin(), kUnwatchedTables.end(), table[0])) continue;
            text += table[0] + "\n";
            for (const std::vector<std::string>& row : rows("SELECT * FROM \"" + table[0] + "\"")) {
                for (const std::string& column : row) text += column + '\x1f';
                text += '\n';
            }
        }
        return std::hash<std::string>()(text);
    }
    int64_t count(const std::string& table) { return std::stoll(rows("SELECT count(*) FROM " + table).front().front()); }

    std::vector<std::string> readBefore() {
        std::vector<std::string> values;
        for (const ysdk::Invariant& invariant : ysdk::invariants()) {
            std::string value;
            ysdk::readBefore(store, invariant, &value);
            values.push_back(value);
        }
        return values;
    }

    // The first invariant the store breaks now, described; empty while all hold.
    std::string brokenInvariant(const std::vector<std::string>& before) {
        const std::vector<ysdk::Invariant>& all = ysdk::invariants();
        for (size_t i = 0; i < all.size(); ++i) {
            if (kAwaitingMends.count(all[i].name)) continue;
            std::vector<std::string> broken;
            const bool read = ysdk::brokenRows(store, all[i], before[i], &broken);
            if (read && broken.empty()) continue;
            std::string text =
                all[i].name + (read ? ": " + all[i].holds + " These rows break it:" : ": cannot be read:");
            for (const std::string& row : broken) text += "\n    " + row;
            return text;
        }
        return "";
    }
};

StoreWalk::StoreWalk(ysdk::Store& store, std::string host, std::string folder, WalkDraw draw)
    : state_(new State{store, std::move(host), std::move(draw)}), folder_(std::move(folder)) {
    ysdk::admin::addUser(state_->host, kSecondUser, kSecondPassword, false);
    ysdk::admin::setDrStoragePolicy(state_->host, kDrPolicy);
}

StoreWalk::~StoreWalk() = default;

uint64_t StoreWalk::stepsTaken() const { return steps_; }

std::string StoreWalk::script() const { return scriptStart(state_->host) + lines_ + kScriptEnd; }

// Runs a step as its tool runs it.
StoreWalk::Outcome StoreWalk::take(const WalkStep& step) {
    if (step.words[0] == "ysdkadmin") {
        ysdk::admin::Status status;
        if (step.words[1] == "jobstate") {
            status = ysdk::admin::setJobState(state_->host, std::stoll(step.words[3]), step.words[4]);
        } else if (step.words[1] == "drpolicy") {
            status = ysdk::admin::setDrStoragePolicy(state_->host, step.words[3]);
        } else if (step.words[1] == "signin") {
            status = ysdk::admin::signIn(state_->host, step.words[3]);
        } else {
            const std::string path = folder_ + "/" + step.words[3];
            writeFile(path, step.sql + "\n");
            status = ysdk::admin::loadHubcell(state_->host, path);
        }
        // The code the admin tool exits with, as the replaying script sees it.
        return {status.ok() ? 0 : 2, status.message};
    }
    // The sign-in tool has no subcommand words: its command takes the whole line.
    const YSubcommand* subcommand = FindSubcommand(step.words[0].c_str(), step.words[1].c_str());
    const CommandFunction command = step.words[0] == "ylogin" ? yclLogin : subcommand ? subcommand->command : nullptr;
    if (!command) return {-1, "no such subcommand"};
    const CommandRun run = runCommandArgvWithInput(command, step.words, step.input, YAPI_API);
    return {run.code, run.output};
}

std::string StoreWalk::takeStep() {
    State& state = *state_;
    const std::vector<std::string> before = state.readBefore();
    const std::string version = state.changes();
    const bool watchRefusals = !kAwaitingMends.count(kRefusedStepChangesNothing);
    const size_t digest = watchRefusals ? state.digest() : 0;
    const WalkStep step = state.next();
    const int64_t promisedRows = step.promise == Promise::None ? 0 : state.count(step.promised);
    const Outcome outcome = take(step);
    ++steps_;
    lines_ += scriptLines(step, steps_, outcome.code);

    std::string broken = state.brokenInvariant(before);
    if (!broken.empty()) return broken;
    if (watchRefusals && outcome.code != 0 && state.changes() != version && !saysWhatItLeftDone(outcome.output) &&
        state.digest() != digest)
        return kRefusedStepChangesNothing + ": the step answered " + std::to_string(outcome.code) +
               " and yet changed the store: " + kslib::escapeControls(outcome.output);
    if (outcome.code == 0 && step.promise != Promise::None) {
        const int64_t now = state.count(step.promised);
        if (step.promise == Promise::MoreRows ? now <= promisedRows : now >= promisedRows)
            return kSuccessKeepsItsPromise + ": the step answered success and yet " + step.promised + " holds " +
                   std::to_string(now) + " rows, where it held " + std::to_string(promisedRows) + " before";
    }
    return "";
}

const std::map<std::string, std::string>& walkChecksAwaitingMends() { return kAwaitingMends; }

std::string walkSeed(ysdk::Store& store, const std::string& host, const std::string& folder, uint64_t seed,
                     uint64_t steps) {
    // Draws taken straight from the generator, whose numbers the standard
    // fixes, so that a seed walks the same steps with any standard library.
    std::mt19937_64 random(seed);
    StoreWalk walk(store, host, folder, [&random] { return random(); });
    while (walk.stepsTaken() < steps) {
        const std::string broken = walk.takeStep();
        if (broken.empty()) continue;
        return "Seed " + std::to_string(seed) + ", step " + std::to_string(walk.stepsTaken()) + " broke " + broken +
               "\nThe steps as a script that replays them:\n" + walk.script();
    }
    return "";
}

}  // namespace ytest
