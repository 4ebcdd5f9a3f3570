// The kinds of the walk's steps (support/StoreWalk.h), one row each: the tool
// verb it runs, how often it is drawn, whether it writes, the codes it may
// answer, and how it draws a step from the pools of what the store holds,
// with what its success promises. A kind whose pool is empty draws nothing.

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "services/AppTypes.h"
#include "support/StoreWalkWorld.h"
#include "ysdk/JobRecords.h"

namespace ytest {

namespace {

using Words = std::vector<std::string>;

// A step as it is drawn, word by word: the words that name a row are its
// name slots, and its promises name a word by its parameter (at()).
class Line {
public:
    Line(WalkWorld& world, std::initializer_list<std::string> words) : world_(world) {
        step_.words.assign(words.begin(), words.end());
    }
    Line& add(std::initializer_list<std::string> words) {
        step_.words.insert(step_.words.end(), words.begin(), words.end());
        return *this;
    }
    Line& add(const Words& words) {
        step_.words.insert(step_.words.end(), words.begin(), words.end());
        return *this;
    }
    // An option naming a row: twins and strangers replace its value.
    Line& name(const std::string& option, const std::string& value) {
        step_.words.push_back(option);
        step_.nameSlots.push_back(step_.words.size());
        step_.words.push_back(value);
        return *this;
    }
    Line& input(std::string text) {
        step_.input = std::move(text);
        return *this;
    }
    // A file the step writes before it runs, named apart from every other
    // step's (steps of a round run at once); answers its path.
    std::string file(const std::string& name, std::string text) {
        const std::string numbered = std::to_string(++world_.filesMade) + "-" + name;
        step_.files.push_back({numbered, std::move(text)});
        return world_.file(numbered);
    }
    // The parameter of the word after an option (the first such option).
    std::string at(const std::string& option) const {
        const auto found = std::find(step_.words.begin(), step_.words.end(), option);
        return "?" + std::to_string(found - step_.words.begin() + 2);
    }
    Line& promise(std::string says, std::string after, std::string before = "", Words values = {}) {
        step_.promises.push_back({std::move(says), std::move(after), std::move(before), std::move(values)});
        return *this;
    }
    bool done(WalkStep* step) {
        *step = std::move(step_);
        step->plain = step->words;
        return true;
    }

private:
    WalkWorld& world_;
    WalkStep step_;
};

// The SQL of a stored name and a typed one that name the same row: by their
// keys, as every look-up by name compares them.
std::string same(const std::string& column, const std::string& parameter) {
    return "folded_name(" + column + ") = folded_name(" + parameter + ")";
}
// The same for a barcode, by the barcode rule: ASCII case and the blanks
// around it aside.
std::string sameBarcode(const std::string& column, const std::string& parameter) {
    const std::string blanks = "' ' || char(9, 133, 160)";
    return "upper(trim(" + column + ", " + blanks + ")) = upper(trim(" + parameter + ", " + blanks + "))";
}

// The subclient a step names (s), by client, instance, backup set and subclient.
std::string subclientNamed(const Line& line) {
    return same("s.name", line.at("-s")) +
           " AND s.backup_set_id IN (SELECT b.id FROM backup_sets b JOIN instances i ON i.id = b.instance_id JOIN "
           "clients c ON c.id = i.client_id WHERE " + same("b.name", line.at("-b")) + " AND " +
           same("i.name", line.at("-i")) + " AND " + same("c.name", line.at("-c")) + ")";
}
// The Datapod of a type on the client a step names.
std::string agentNamed(const Line& line, const std::string& type) {
    return "type_id = " + type + " AND client_id IN (SELECT id FROM clients WHERE " + same("name", line.at("-c")) + ")";
}
// The copy a step names, by policy and copy.
std::string copyNamed(const Line& line) {
    return same("name", line.at("-spc")) + " AND policy_id IN (SELECT id FROM storage_policies WHERE " +
           same("name", line.at("-sp")) + ")";
}
// The scratch pool a step names, by library and pool.
std::string poolNamed(const Line& line) {
    return same("name", line.at("-srp")) + " AND library_id IN (SELECT id FROM libraries WHERE " +
           same("name", line.at("-l")) + ")";
}
// The drive a step names, by drive and library.
std::string driveNamed(const Line& line) {
    return same("name", line.at("-dr")) + " AND master_pool_id IN (SELECT p.id FROM master_drive_pools p JOIN "
           "libraries l ON l.id = p.library_id WHERE " + same("l.name", line.at("-l")) + ")";
}

// A row of `table` named by the step was made: one that `where` selects
// (?90 the ids it selected before the step), which was not there before.
void made(Line& line, const std::string& what, const std::string& table, const std::string& where) {
    line.promise("a new " + what + " named as asked",
                 "SELECT 'no new " + what + "' WHERE NOT EXISTS (SELECT 1 FROM " + table + " WHERE " + where +
                     " AND id NOT IN (SELECT value FROM json_each(?90)))",
                 "SELECT json_group_array(id) FROM " + table + " WHERE " + where);
}
// The row of `table` named by the step is gone: `where` selected at least
// one row before the step, and one of them went.
void gone(Line& line, const std::string& what, const std::string& table, const std::string& where) {
    line.promise("the " + what + " named is gone",
                 "SELECT 'the " + what + " named is still there' WHERE json_array_length(?90) = 0 OR NOT EXISTS "
                 "(SELECT 1 FROM json_each(?90) WHERE value NOT IN (SELECT id FROM " + table + "))",
                 "SELECT json_group_array(id) FROM " + table + " WHERE " + where);
}
// The job the step printed is of `operation` and holds what `where` asks of it (j).
void started(Line& line, const std::string& operation, const std::string& where = "1") {
    line.promise("a " + operation + " job of what was asked",
                 "SELECT 'job ' || ?99 || ' is no " + operation + " of what was asked' WHERE NOT EXISTS "
                 "(SELECT 1 FROM jobs j WHERE j.id = ?99 AND j.operation = '" + operation + "' AND " + where + ")");
}
// After the step, a row of `table` that `where` names holds `holds`.
void keepsOf(Line& line, const std::string& says, const std::string& table, const std::string& where,
             const std::string& holds) {
    line.promise(says, "SELECT 'it does not' WHERE NOT EXISTS (SELECT 1 FROM " + table + " WHERE " + where + " AND " +
                           holds + ")");
}
// After the step, `holds` (SQL answering 1 or 0) answers 1.
void keeps(Line& line, const std::string& says, const std::string& holds, Words values = {}) {
    line.promise(says, "SELECT 'it does not' WHERE NOT coalesce((" + holds + "), 0)", "", std::move(values));
}

const std::string kActive = ysdk::jobs::isActiveJob("state");

std::string appName(const std::string& type) { return GetAppName(std::stoi(type)); }

// ---- Pools ----

// A subclient of a configured client and Datapod: client, agent type,
// instance, backup set, subclient, and their ids.
const char* const kSubclients =
    "SELECT c.name, i.type_id, i.name, b.name, s.name, c.id, s.id, b.id, i.id, c.platform FROM subclients s "
    "JOIN backup_sets b ON b.id = s.backup_set_id JOIN instances i ON i.id = b.instance_id "
    "JOIN clients c ON c.id = i.client_id JOIN agents a ON a.client_id = c.id AND a.type_id = i.type_id "
    "WHERE c.inactive = 0 AND a.inactive = 0";
// A file system subclient: its agent is one of the file systems.
const char* const kFileSystems = " AND i.type_id IN (29, 33)";
// A policy with one of its copies.
const char* const kCopies =
    "SELECT p.name, c.name, c.is_primary, p.id, c.id FROM storage_policy_copies c "
    "JOIN storage_policies p ON p.id = c.policy_id";
// What a data path names: media agent, library, drive pool and scratch pool
// of a tape library, or the magnetic library.
Words dataPath(WalkWorld& world) {
    WalkRow path;
    if (world.chance(0.5) && world.pick("SELECT m.name, l.name FROM libraries l JOIN media_agents m ON m.id = "
                                        "l.media_agent_id WHERE l.type = 3",
                                        &path))
        return {"-m", path[0], "-l", path[1]};
    if (world.pick("SELECT m.name, l.name, d.name, s.name FROM drive_pools d JOIN master_drive_pools p ON p.id = "
                   "d.master_pool_id JOIN libraries l ON l.id = p.library_id JOIN media_agents m ON m.id = "
                   "l.media_agent_id JOIN scratch_pools s ON s.library_id = l.id WHERE l.type IN (1, 4)",
                   &path))
        return {"-m", path[0], "-l", path[1], "-d", path[2], "-srp", path[3]};
    return {"-m", "backup01", "-l", "Disk Library"};
}
// A path of the agent's family under a folder of it.
std::string contentPath(WalkWorld& world, bool windows) {
    static const std::vector<std::string> posix = {"/srv", "/var/www/html", "/home/ann", "/opt/data"};
    static const std::vector<std::string> win = {"D:\\Data", "C:\\Users\\ann", "E:\\Shares\\Finance"};
    return world.oneOf(windows ? win : posix);
}
// A path as typed: mostly as held, else below it, with a ".." segment, in
// the other separator, or (Windows) in another letter case.
std::string pathAsTyped(WalkWorld& world, const std::string& path) {
    const bool windows = path.find('\\') != std::string::npos || (path.size() > 1 && path[1] == ':');
    const std::string separator = windows ? "\\" : "/";
    const std::string joined = path.size() > 1 && path.back() == separator[0] ? path : path + separator;
    switch (world.below(12)) {
    case 0: return joined + "a";
    case 1: return joined + "..";
    case 2: {
        std::string other = path;
        std::replace(other.begin(), other.end(), windows ? '\\' : '/', windows ? '/' : '\\');
        return other;
    }
    case 3: {
        std::string other = path;
        std::transform(other.begin(), other.end(), other.begin(), [](unsigned char c) { return std::toupper(c); });
        return other;
    }
    default: return path;
    }
}

// ---- Jobs ----

bool backup(WalkWorld& world, WalkStep* step) {
    WalkRow s;
    if (!world.pick(kSubclients, &s)) return false;
    static const Words levels = {"Y_FULL", "Y_INC", "Y_DIFF", "Y_SYNTH"};
    Line line(world, {"yoperation", "backup"});
    line.name("-c", s[0]).add({"-a", appName(s[1])}).name("-i", s[2]).name("-b", s[3]).name("-s", s[4]);
    line.add({"-t", world.oneOf(levels)});
    started(line, "Backup",
            same("j.client_name", line.at("-c")) + " AND " + same("j.instance_name", line.at("-i")) + " AND " +
                same("j.backup_set_name", line.at("-b")) + " AND " + same("j.subclient_name", line.at("-s")) +
                " AND j.storage_policy_name = (SELECT storage_policy FROM subclients WHERE id = j.subclient_id)");
    return line.done(step);
}

// The admin tool moves a job on, as the Hubserve's agents would: any active
// job, old or new, mostly to its end.
bool jobState(WalkWorld& world, WalkStep* step) {
    WalkRow job;
    const bool finished = world.chance(0.03);
    if (!world.pick("SELECT id, EXISTS (SELECT 1 FROM job_reasons r WHERE r.job_id = jobs.id) FROM jobs WHERE " +
                        (finished ? "NOT " + kActive : kActive),
                    &job))
        return false;
    static const Words states = {"Completed", "Completed", "Completed", "Completed", "Completed", "Completed",
                                 "Failed",    "Killed",    "Running",   "Suspended", "Pending",   "Waiting",
                                 "Queued"};
    // A job waiting for what it lacks cannot complete: it mostly ends killed or failed.
    static const Words waiting = {"Killed", "Killed", "Killed", "Failed", "Completed", "Running", "Suspended"};
    Line line(world, {"ysdkadmin", "jobstate", world.host, job[0], world.oneOf(job[1] == "1" ? waiting : states)});
    keeps(line, "the job is in the state asked", "SELECT lower(state) = lower(?5) FROM jobs WHERE id = ?4");
    return line.input("").done(step);
}

bool jobControl(WalkWorld& world, WalkStep* step) {
    WalkRow job;
    if (!world.pick("SELECT id, state FROM jobs WHERE " + kActive, &job)) return false;
    // A suspended job is resumed, another suspended; now and then either is killed.
    const std::string operation = world.chance(0.25) ? "kill" : job[1] == "Suspended" ? "resume" : "suspend";
    Line line(world, {"yoperation", "jobcontrol", "-o", operation, "-j", job[0]});
    keeps(line, "a killed job is killed, a suspended one suspended and a resumed one no longer suspended",
          "SELECT CASE ?4 WHEN 'kill' THEN state = 'Killed' WHEN 'suspend' THEN state = 'Suspended' "
          "ELSE state <> 'Suspended' END FROM jobs WHERE id = ?6");
    return line.done(step);
}

bool jobControlAll(WalkWorld& world, WalkStep* step) {
    if (!world.any("SELECT 1 FROM jobs WHERE " + kActive)) return false;
    const bool suspend = world.chance(0.3);
    Line line(world, {"yoperation", "jobcontrol", "-o", suspend ? "suspend" : "resume", "-all"});
    // The second user steers the jobs of the kinds they may start alone.
    keeps(line, suspend ? "no job that the user steers runs" : "no job that the user steers is suspended",
          std::string("SELECT count(*) = 0 FROM jobs WHERE state = '") + (suspend ? "Running" : "Suspended") +
              "' AND (?97 <> 'second user' OR operation IN ('Backup', 'Restore', 'DR Backup'))");
    return line.done(step);
}

// Job control's pin and unpin of a finished job: the pin follows retention
// alone, so both are refused and leave it as retention set it.
bool pinJob(WalkWorld& world, WalkStep* step) {
    WalkRow job;
    if (!world.pick("SELECT id FROM jobs WHERE NOT " + kActive, &job)) return false;
    const bool pin = world.chance(0.5);
    Line line(world, {"yoperation", "jobcontrol", "-o", pin ? "pin" : "unpin", "-j", job[0]});
    keeps(line, "the job is pinned exactly when it is retained",
          "SELECT (pinned <> 0) = EXISTS (SELECT 1 FROM job_retention WHERE job_id = ?6) FROM jobs WHERE id = ?6");
    return line.done(step);
}

// What a restore of protected files picks: client, agent, instance, backup
// set, path, client id, platform, of an entry of the index of a family.
bool protectedEntry(WalkWorld& world, const std::string& family, WalkRow* entry) {
    return world.pick(
        "SELECT c.name, i.type_id, i.name, b.name, f.path, c.id, c.platform FROM protected_files f "
        "JOIN clients c ON c.id = f.client_id JOIN backup_sets b ON b.id = f.backup_set_id "
        "JOIN instances i ON i.id = b.instance_id WHERE c.inactive = 0 AND i.type_id " + family,
        entry);
}
void restoreStarted(Line& line) {
    started(line, "Restore", same("j.client_name", line.at("-sc")));
}

bool restoreByPath(WalkWorld& world, WalkStep* step) {
    WalkRow e;
    if (!protectedEntry(world, "= 29", &e)) return false;
    Line line(world, {"yoperation", "restore"});
    line.name("-sc", e[0]).add({"-a", appName(e[1])}).name("-i", e[2]).name("-b", e[3]);
    line.add({"-spath", pathAsTyped(world, e[4]), "-dpath", "/restored"});
    restoreStarted(line);
    return line.done(step);
}

// A restore of a Windows client's files, whose paths compare without case.
bool restoreWindowsPath(WalkWorld& world, WalkStep* step) {
    WalkRow e;
    if (!protectedEntry(world, "= 33", &e)) return false;
    Line line(world, {"yoperation", "restore"});
    line.name("-sc", e[0]).add({"-a", appName(e[1])}).name("-i", e[2]).name("-b", e[3]);
    line.add({"-spath", pathAsTyped(world, e[4]), "-dpath", "E:\\Restored"});
    restoreStarted(line);
    return line.done(step);
}

// Several paths of one backup set in one restore, through an argument file.
bool restoreSeveralPaths(WalkWorld& world, WalkStep* step) {
    WalkRow e;
    if (!protectedEntry(world, "IN (29, 33)", &e)) return false;
    const WalkRows others = world.rows(
        "SELECT DISTINCT f.path FROM protected_files f JOIN backup_sets b ON b.id = f.backup_set_id WHERE "
        "b.name = ?1 AND f.client_id = ?2 LIMIT 3",
        {e[3], e[5]});
    std::string paths;
    for (const WalkRow& other : others) paths += pathAsTyped(world, other[0]) + "\n";
    Line line(world, {"yoperation", "restore"});
    line.name("-sc", e[0]).add({"-a", appName(e[1])}).name("-i", e[2]).name("-b", e[3]);
    line.add({"-af", line.file("several-paths.af", "[sourcepaths]\n" + paths + "[destinationpath]\n" +
                                                       (e[6] == "0" ? "E:\\Restored" : "/restored") + "\n")});
    restoreStarted(line);
    return line.done(step);
}

// A restore into another client of the same family (-dc).
bool restoreToAnotherClient(WalkWorld& world, WalkStep* step) {
    WalkRow e, destination;
    if (!protectedEntry(world, "IN (29, 33)", &e)) return false;
    if (!world.pick("SELECT c.name FROM clients c JOIN agents a ON a.client_id = c.id AND a.type_id = ?1 "
                    "WHERE c.inactive = 0 AND a.inactive = 0 AND c.id <> ?2",
                    &destination, {e[1], e[5]}))
        return false;
    Line line(world, {"yoperation", "restore"});
    line.name("-sc", e[0]).add({"-a", appName(e[1])}).name("-i", e[2]).name("-b", e[3]);
    line.add({"-spath", e[4]}).name("-dc", destination[0]).add({"-dpath", e[6] == "0" ? "E:\\Restored" : "/restored"});
    started(line, "Restore",
            same("j.client_name", line.at("-sc")) + " AND " + same("j.destination_client_name", line.at("-dc")));
    return line.done(step);
}

// A restore of what a backup job wrote: mostly of a completed one.
bool restoreByJob(WalkWorld& world, WalkStep* step) {
    WalkRow b;
    const std::string backups =
        "SELECT j.client_name, j.app_type, j.instance_name, j.backup_set_name, j.id FROM jobs j JOIN clients c ON "
        "c.id = j.client_id WHERE j.operation = 'Backup' AND j.app_type IN (29, 33) AND c.inactive = 0";
    if (!world.pick(world.chance(0.85) ? backups + " AND j.state = 'Completed'" : backups, &b)) return false;
    Line line(world, {"yoperation", "restore"});
    line.name("-sc", b[0]).add({"-a", appName(b[1])}).name("-i", b[2]).name("-b", b[3]);
    line.add({"-j", b[4], "-dpath", b[1] == "33" ? "E:\\Restored" : "/restored"});
    restoreStarted(line);
    return line.done(step);
}

// An Oracle instance: client, instance, client id.
const char* const kOracleInstances =
    "SELECT c.name, i.name, c.id FROM instances i JOIN clients c ON c.id = i.client_id JOIN agents a ON "
    "a.client_id = c.id AND a.type_id = 22 WHERE i.type_id = 22 AND c.inactive = 0 AND a.inactive = 0";
bool oracleInstance(WalkWorld& world, WalkRow* instance) { return world.pick(kOracleInstances, instance); }
// One with a completed backup a copy holds, mostly: what a database restore reads.
bool restorableInstance(WalkWorld& world, WalkRow* instance) {
    return (world.chance(0.85) &&
            world.pick(std::string(kOracleInstances) +
                           " AND EXISTS (SELECT 1 FROM jobs j JOIN job_copies h ON h.job_id = j.id WHERE "
                           "j.instance_id = i.id AND j.operation = 'Backup' AND j.state = 'Completed')",
                       instance)) ||
           oracleInstance(world, instance);
}
bool databaseRestore(WalkWorld& world, WalkStep* step) {
    WalkRow d;
    if (!restorableInstance(world, &d)) return false;
    Line line(world, {"yoperation", "restore"});
    line.name("-sc", d[0]).add({"-a", "Y_ORACLE"}).name("-i", d[1]);
    started(line, "Restore", same("j.client_name", line.at("-sc")) + " AND " + same("j.instance_name", line.at("-i")));
    return line.done(step);
}
// A database restore whose request comes from an argument file, now and then into another client.
bool databaseRestoreFromFile(WalkWorld& world, WalkStep* step) {
    WalkRow d, other;
    if (!restorableInstance(world, &d)) return false;
    std::string text = "[sourceclient]\n" + d[0] + "\n[dataagent]\nY_ORACLE\n[instance]\n" + d[1] + "\n";
    std::string destination = d[0];
    if (world.chance(0.3) &&
        world.pick("SELECT c.name FROM clients c JOIN agents a ON a.client_id = c.id AND a.type_id = 22 WHERE "
                   "c.inactive = 0 AND a.inactive = 0 AND c.id <> ?1",
                   &other, {d[2]})) {
        destination = other[0];
        text += "[destinationclient]\n" + destination + "\n";
    }
    Line line(world, {"yoperation", "restore"});
    line.add({"-af", line.file("database-restore.af", text)});
    line.promise("a Restore job of the instance asked",
                 "SELECT 'job ' || ?99 || ' is no restore of the instance' WHERE NOT EXISTS (SELECT 1 FROM jobs j "
                 "WHERE j.id = ?99 AND j.operation = 'Restore' AND j.client_name = ?91 AND j.instance_name = ?92 AND "
                 "(j.destination_client_name = ?93 OR j.destination_client_name = ''))",
                 "", {d[0], d[1], destination});
    return line.done(step);
}

// A find over what a backup set holds, its request in an argument file.
bool find(WalkWorld& world, WalkStep* step) {
    WalkRow e;
    if (!protectedEntry(world, "IN (29, 33)", &e)) return false;
    Line line(world, {"yoperation", "find"});
    line.add({"-af", line.file("find.af", "[sourceclient]\n" + e[0] + "\n[dataagent]\n" + appName(e[1]) +
                                              "\n[backupset]\n" + e[3] + "\n[options]\nYR_BROWSE\n[sourcepaths]\n" +
                                              pathAsTyped(world, e[4]) + "\n")});
    line.add({"-rf", world.file("found.txt")});
    return line.done(step);
}

bool auxCopy(WalkWorld& world, WalkStep* step) {
    WalkRow c;
    if (!world.pick(std::string(kCopies) + (world.chance(0.85) ? " WHERE c.is_primary = 0" : ""), &c)) return false;
    Line line(world, {"yoperation", "auxcopy"});
    line.name("-sp", c[0]);
    const bool named = world.chance(0.7);
    if (named) line.name("-spc", c[1]);
    started(line, "Aux Copy",
            "EXISTS (SELECT 1 FROM aux_copy_jobs a JOIN storage_policies p ON p.id = a.policy_id WHERE a.job_id = "
            "j.id AND " + same("p.name", line.at("-sp")) +
                (named ? " AND (SELECT " + same("name", line.at("-spc")) +
                             " FROM storage_policy_copies WHERE id = a.copy_id)"
                       : "") +
                ")");
    return line.done(step);
}

bool ageData(WalkWorld& world, WalkStep* step) {
    Line line(world, {"yoperation", "agedata"});
    started(line, "Data Aging");
    return line.done(step);
}

// Pruning a job off one copy that holds it.
bool pruneJob(WalkWorld& world, WalkStep* step) {
    WalkRow h;
    if (!world.pick("SELECT h.job_id, p.name, c.name FROM job_copies h JOIN storage_policy_copies c ON c.id = "
                    "h.copy_id JOIN storage_policies p ON p.id = c.policy_id",
                    &h))
        return false;
    Line line(world, {"yoperation", "agedata", "-delbyjobid", "-j", h[0]});
    line.name("-sp", h[1]).name("-spc", h[2]).add({"-ft", "Y_DATA_LOG"});
    line.promise("the job is off the copy named",
                 "SELECT 'job ' || ?5 || ' is still on the copy' FROM job_copies h JOIN storage_policy_copies c ON "
                 "c.id = h.copy_id JOIN storage_policies p ON p.id = c.policy_id WHERE h.job_id = ?5 AND " +
                     same("p.name", line.at("-sp")) + " AND " + same("c.name", line.at("-spc")));
    return line.done(step);
}

bool pruneJobEverywhere(WalkWorld& world, WalkStep* step) {
    WalkRow h;
    if (!world.pick("SELECT job_id FROM job_copies", &h)) return false;
    Line line(world, {"yoperation", "agedata", "-delbyjobid", "-delJobsOnAllCopies", "-j", h[0], "-ft", "Y_DATA"});
    line.input("y\nDelete jobs on all copies\n");
    keeps(line, "the job is on no copy", "SELECT count(*) = 0 FROM job_copies WHERE job_id = ?6");
    return line.done(step);
}

// Pruning what a deduplication store holds: the jobs of its copy.
bool pruneStore(WalkWorld& world, WalkStep* step) {
    WalkRow d;
    if (!world.pick("SELECT id, copy_id FROM dedup_stores", &d)) return false;
    Line line(world, {"yoperation", "agedata", "-delbystoreid", "-sid", d[0]});
    keeps(line, "the copy of the store holds no job", "SELECT count(*) = 0 FROM job_copies WHERE copy_id = ?91",
          {d[1]});
    return line.done(step);
}

bool retention(WalkWorld& world, WalkStep* step) {
    WalkRow h;
    const std::string held =
        "SELECT h.job_id, p.name, c.name FROM job_copies h JOIN storage_policy_copies c ON c.id = h.copy_id JOIN "
        "storage_policies p ON p.id = c.policy_id JOIN jobs j ON j.id = h.job_id WHERE j.state = 'Completed'";
    const std::string anyCopy =
        "SELECT j.id, p.name, c.name FROM jobs j, storage_policy_copies c JOIN storage_policies p ON p.id = "
        "c.policy_id WHERE j.state = 'Completed' AND j.operation = 'Backup'";
    if (!world.pick(world.chance(0.85) ? held : anyCopy, &h)) return false;
    const bool retain = world.chance(0.7);
    Line line(world, {"yoperation", "jobretention", "-j", h[0]});
    line.name("-sp", h[1]).name("-spc", h[2]).add({"-rtn", retain ? "true" : "false"});
    if (retain && world.chance(0.3)) line.add({"-rd", "infinite"});
    const std::string retained =
        "EXISTS (SELECT 1 FROM job_retention r JOIN storage_policy_copies c ON c.id = r.copy_id JOIN "
        "storage_policies p ON p.id = c.policy_id WHERE r.job_id = ?4 AND " +
        same("p.name", line.at("-sp")) + " AND " + same("c.name", line.at("-spc")) + ")";
    keeps(line, retain ? "the job is retained on the copy" : "the job is no longer retained on the copy",
          retain ? "SELECT " + retained : "SELECT NOT " + retained);
    return line.done(step);
}

bool drBackup(WalkWorld& world, WalkStep* step) {
    Line line(world, {"yoperation", "drbackup", "-t", world.chance(0.5) ? "Y_FULL" : "Y_DIFF"});
    started(line, "DR Backup");
    return line.done(step);
}

// The DR storage policy moves to a policy that can take data: its primary
// copy has a data path.
bool drPolicy(WalkWorld& world, WalkStep* step) {
    WalkRow p;
    if (!world.pick("SELECT p.name FROM storage_policies p JOIN storage_policy_copies c ON c.policy_id = p.id AND "
                    "c.is_primary <> 0 JOIN copy_data_paths d ON d.copy_id = c.id",
                    &p))
        return false;
    Line line(world, {"ysdkadmin", "drpolicy", world.host});
    line.add({p[0]});
    keeps(line, "the DR storage policy is the policy named",
          "SELECT count(*) FROM settings WHERE key = 'dr_storage_policy' AND " + same("value", "?4"));
    return line.input("").done(step);
}

// An Oracle instance moves to another client with the Oracle Datapod.
bool moveInstance(WalkWorld& world, WalkStep* step) {
    WalkRow d, destination;
    if (!oracleInstance(world, &d)) return false;
    if (!world.pick("SELECT c.name FROM clients c JOIN agents a ON a.client_id = c.id AND a.type_id = 22 WHERE "
                    "c.inactive = 0 AND a.inactive = 0 AND c.id <> ?1",
                    &destination, {d[2]}))
        return false;
    Line line(world, {"yoperation", "move"});
    line.name("-sc", d[0]).add({"-a", "Y_ORACLE"}).name("-i", d[1]).name("-dc", destination[0]);
    keeps(line, "the instance lies on the destination client",
          "SELECT count(*) FROM instances i JOIN clients c ON c.id = i.client_id WHERE i.type_id = 22 AND " +
              same("i.name", line.at("-i")) + " AND " + same("c.name", line.at("-dc")));
    return line.done(step);
}

bool automaticUpdate(WalkWorld& world, WalkStep* step) {
    WalkRow c;
    if (!world.pick("SELECT name FROM clients WHERE inactive = 0", &c)) return false;
    Line line(world, {"yoperation", "automaticupdate"});
    line.name("-c", c[0]);
    started(line, "Automatic Update", same("j.client_name", line.at("-c")));
    return line.done(step);
}

bool snapshot(WalkWorld& world, WalkStep* step) {
    WalkRow v, client;
    if (!world.pick("SELECT volume_id, mounted FROM snapshots", &v)) return false;
    const bool mount = v[1] != "Yes";
    Line line(world, {"yoperation", "snap", "-o", mount ? "mount" : "unmount", "-v", v[0]});
    if (mount && world.pick("SELECT name FROM clients WHERE inactive = 0", &client))
        line.name("-dc", client[0]).add({"-dpath", "/mnt/snap"});
    keeps(line, mount ? "the volume is mounted" : "the volume is not mounted",
          "SELECT mounted = ?91 FROM snapshots WHERE volume_id = ?6", {mount ? "Yes" : "No"});
    return line.done(step);
}

bool replication(WalkWorld& world, WalkStep* step) {
    WalkRow r;
    if (!world.pick("SELECT c.name, s.name, p.id FROM replication_pairs p JOIN replication_sets s ON s.id = "
                    "p.set_id JOIN clients c ON c.id = s.client_id",
                    &r))
        return false;
    static const Words operations = {"start", "startfullsync", "abort", "forceabort"};
    Line line(world, {"yoperation", "replication"});
    line.name("-c", r[0]).name("-rsn", r[1]).add({"-rpi", r[2], "-o", world.oneOf(operations)});
    keeps(line, "the pair is still there", "SELECT count(*) FROM replication_pairs WHERE id = ?91", {r[2]});
    return line.done(step);
}

// ---- Clients, agents, instances, backup sets, subclients ----

bool createBackupSet(WalkWorld& world, WalkStep* step) {
    WalkRow s, p;
    if (!world.pick(std::string(kSubclients) + kFileSystems, &s) ||
        !world.pick("SELECT name FROM storage_policies", &p))
        return false;
    Line line(world, {"ycreate", "backupset"});
    line.name("-c", s[0]).add({"-a", appName(s[1])}).add({"-n", world.newName()}).name("-sp", p[0]);
    made(line, "backup set", "backup_sets", "name = " + line.at("-n") + " AND instance_id IN (SELECT i.id FROM "
                                                "instances i JOIN clients c ON c.id = i.client_id WHERE " +
                                                same("c.name", line.at("-c")) + ")");
    return line.done(step);
}

bool deleteBackupSet(WalkWorld& world, WalkStep* step) {
    // Any backup set but the default of a file system's instance, with
    // subclients or none, on a client and Datapod still configured.
    WalkRow s;
    if (!world.pick("SELECT c.name, i.type_id, i.name, b.name FROM backup_sets b JOIN instances i ON i.id = "
                    "b.instance_id JOIN clients c ON c.id = i.client_id JOIN agents a ON a.client_id = c.id AND "
                    "a.type_id = i.type_id WHERE c.inactive = 0 AND a.inactive = 0 AND b.is_default = 0 "
                    "AND i.type_id IN (29, 33)",
                    &s))
        return false;
    Line line(world, {"ydelete", "backupset"});
    line.name("-c", s[0]).add({"-a", appName(s[1])}).name("-b", s[3]).add({"-skc"});
    line.input("y\n");
    gone(line, "backup set", "backup_sets",
         same("name", line.at("-b")) + " AND instance_id IN (SELECT i.id FROM instances i JOIN clients c ON c.id = "
         "i.client_id WHERE i.type_id = " + s[1] + " AND " + same("c.name", line.at("-c")) + ")");
    return line.done(step);
}

bool createSubclient(WalkWorld& world, WalkStep* step) {
    WalkRow s, p;
    if (!world.pick(std::string(kSubclients) + kFileSystems, &s) ||
        !world.pick("SELECT name FROM storage_policies", &p))
        return false;
    Line line(world, {"ycreate", "subclient"});
    line.name("-c", s[0]).add({"-a", appName(s[1])}).name("-b", s[3]).add({"-n", world.newName()});
    line.name("-sp", p[0]).add({"-f", contentPath(world, s[9] == "0")});
    made(line, "subclient", "subclients",
         "name = " + line.at("-n") + " AND backup_set_id = " + s[7] + " AND " + same("storage_policy", line.at("-sp")));
    return line.done(step);
}

bool modifySubclient(WalkWorld& world, WalkStep* step) {
    WalkRow s, p;
    if (!world.pick(std::string(kSubclients) + kFileSystems + " AND s.is_default = 0", &s) ||
        !world.pick("SELECT name FROM storage_policies", &p))
        return false;
    Line line(world, {"ymodify", "subclient"});
    line.name("-c", s[0]).add({"-a", appName(s[1])}).name("-i", s[2]).name("-b", s[3]).name("-s", s[4]);
    line.name("-sp", p[0]).add({"-f", contentPath(world, s[9] == "0")});
    keeps(line, "the subclient writes to the policy named and holds the content given",
          "SELECT count(*) FROM subclients s WHERE " + subclientNamed(line) + " AND " +
              same("s.storage_policy", line.at("-sp")) + " AND EXISTS (SELECT 1 FROM subclient_content WHERE "
              "subclient_id = s.id AND path = " + line.at("-f") + ")");
    return line.done(step);
}

bool deleteSubclient(WalkWorld& world, WalkStep* step) {
    WalkRow s;
    if (!world.pick(std::string(kSubclients) + " AND s.is_default = 0", &s)) return false;
    Line line(world, {"ydelete", "subclient"});
    line.name("-c", s[0]).add({"-a", appName(s[1])}).name("-i", s[2]).name("-b", s[3]).name("-s", s[4]);
    gone(line, "subclient", "subclients s", subclientNamed(line));
    return line.done(step);
}

// A client with the Oracle Datapod: its name, for a new instance.
bool createInstance(WalkWorld& world, WalkStep* step) {
    WalkRow c, p;
    if (!world.pick("SELECT c.name FROM clients c JOIN agents a ON a.client_id = c.id AND a.type_id = 22 WHERE "
                    "c.inactive = 0 AND a.inactive = 0",
                    &c) ||
        !world.pick("SELECT name FROM storage_policies", &p))
        return false;
    Line line(world, {"ycreate", "instance"});
    // An on-demand instance needs no more; another names its policies and how to reach the database.
    const bool onDemand = world.chance(0.2);
    line.name("-c", c[0]).add({"-a", "Y_ORACLE", "-n", onDemand ? "On Demand Instance" : world.newName()});
    if (!onDemand) {
        line.name("-dsp", p[0]).name("-csp", p[0]).name("-lsp", p[0]);
        line.add({"-hu", "oracle", "-oh", "/u01/app/oracle", "-ocu", "sys", "-ocp", "Walk#Oracle1", "-ocs", "SHOP",
                  "-ct", "no"});
    }
    made(line, "instance", "instances",
         "name = " + line.at("-n") + " AND type_id = 22 AND client_id IN (SELECT id FROM clients c WHERE " +
             same("c.name", line.at("-c")) + ")");
    return line.done(step);
}

bool modifyInstance(WalkWorld& world, WalkStep* step) {
    WalkRow d, p;
    if (!oracleInstance(world, &d) || !world.pick("SELECT name FROM storage_policies", &p)) return false;
    Line line(world, {"ymodify", "instance"});
    line.name("-c", d[0]).add({"-a", "Y_ORACLE"}).name("-i", d[1]).name("-csp", p[0]).name("-lsp", p[0]);
    keeps(line, "the instance's command line and log policies are the policy named",
          "SELECT count(*) FROM instances i JOIN clients c ON c.id = i.client_id WHERE " + same("c.name", line.at("-c")) +
              " AND " + same("i.name", line.at("-i")) + " AND " + same("i.commandline_sp", line.at("-csp")) +
              " AND " + same("i.log_sp", line.at("-lsp")));
    return line.done(step);
}

// A client or Datapod is deleted or deconfigured only while two other
// clients keep subclients, so that the walk keeps a world to walk in.
bool clientsToSpare(WalkWorld& world, const std::string& client) {
    return world.rows("SELECT DISTINCT i.client_id FROM instances i JOIN clients c ON c.id = i.client_id JOIN "
                      "backup_sets b ON b.instance_id = i.id JOIN subclients s ON s.backup_set_id = b.id WHERE "
                      "c.inactive = 0 AND i.client_id <> ?1",
                      {client})
               .size() >= 2;
}
bool deleteAgent(WalkWorld& world, WalkStep* step) {
    WalkRow a;
    if (!world.pick("SELECT c.name, a.type_id, c.id, a.id, a.inactive FROM agents a JOIN clients c ON c.id = "
                    "a.client_id",
                    &a) ||
        !clientsToSpare(world, a[2]))
        return false;
    const bool deconfigure = a[4] == "0" && world.chance(0.5);
    Line line(world, {"ydelete", "dataagent"});
    line.name("-c", a[0]).add({"-a", appName(a[1])}).add({deconfigure ? "-deconfigure" : "-y"});
    line.input("y\nyes\n");
    if (deconfigure)
        keepsOf(line, "the Datapod is deconfigured", "agents", agentNamed(line, a[1]), "inactive <> 0");
    else
        gone(line, "Datapod", "agents", agentNamed(line, a[1]));
    return line.done(step);
}

bool deleteClient(WalkWorld& world, WalkStep* step) {
    WalkRow c;
    if (!world.pick("SELECT name, id, inactive FROM clients", &c) || !clientsToSpare(world, c[1])) return false;
    const bool deconfigure = c[2] == "0" && world.chance(0.5);
    Line line(world, {"ydelete", "client"});
    line.name("-c", c[0]).add({deconfigure ? "-deconfigure" : "-y"});
    line.input("y\nyes\n");
    if (deconfigure)
        keepsOf(line, "the client is deconfigured", "clients", same("name", line.at("-c")), "inactive <> 0");
    else
        gone(line, "client", "clients", same("name", line.at("-c")));
    return line.done(step);
}

bool registerClient(WalkWorld& world, WalkStep* step) {
    Line line(world, {"yoperation", "register", "-hn", "host" + std::to_string(world.below(40)) + ".example.com"});
    made(line, "client", "clients", "name = " + line.at("-hn"));
    return line.done(step);
}

bool dockClient(WalkWorld& world, WalkStep* step) {
    WalkRow c;
    if (!world.pick("SELECT c.name, c.id FROM client_registrations r JOIN clients c ON c.id = r.client_id", &c))
        return false;
    Line line(world, {"yoperation", "dock"});
    line.name("-c", c[0]);
    keepsOf(line, "the registration is confirmed", "client_registrations",
            "client_id IN (SELECT id FROM clients WHERE " + same("name", line.at("-c")) + ")", "docked <> 0");
    return line.done(step);
}

bool clientGroup(WalkWorld& world, WalkStep* step) {
    WalkRow c, g;
    if (!world.pick("SELECT id, name FROM clients", &c) || !world.pick("SELECT id, name FROM client_groups", &g))
        return false;
    // A client joins a group it is not in, or leaves one it is in.
    const bool add = !world.any("SELECT 1 FROM client_group_members WHERE client_id = ?1 AND group_id = ?2",
                                {c[0], g[0]});
    c.erase(c.begin());
    g.erase(g.begin());
    Line line(world, {"ymodify", "clientgroup", "-o", add ? "add" : "delete"});
    line.name("-c", c[0]).name("-cg", g[0]);
    keeps(line, add ? "the client is in the group" : "the client is not in the group",
          std::string("SELECT ") + (add ? "" : "NOT ") +
              "EXISTS (SELECT 1 FROM client_group_members m JOIN clients c ON c.id = m.client_id JOIN client_groups "
              "g ON g.id = m.group_id WHERE " + same("c.name", line.at("-c")) + " AND " + same("g.name", line.at("-cg")) +
              ")");
    return line.done(step);
}

// A client associated with, or taken off, a generic schedule policy (flag
// 0x8), the only kind the command takes.
bool schedulePolicy(WalkWorld& world, WalkStep* step) {
    WalkRow c, p;
    if (!world.pick("SELECT name FROM clients", &c) ||
        !world.pick("SELECT name FROM schedule_policies WHERE flags & 8", &p))
        return false;
    const bool add = world.chance(0.6);
    Line line(world, {"ymodify", "schedulepolicy", "-o", add ? "add" : "remove"});
    line.name("-scp", p[0]).name("-c", c[0]);
    keeps(line, add ? "the client is associated with the schedule policy" : "the client is no longer associated",
          std::string("SELECT ") + (add ? "" : "NOT ") +
              "EXISTS (SELECT 1 FROM schedule_policy_targets t JOIN clients c ON c.id = t.client_id JOIN "
              "schedule_policies p ON p.id = t.policy_id WHERE t.type_id IS NULL AND " + same("c.name", line.at("-c")) +
              " AND " + same("p.name", line.at("-scp")) + ")");
    return line.done(step);
}

bool globalFilter(WalkWorld& world, WalkStep* step) {
    static const Words patterns = {"*.bak", "/tmp", "*.swp", "C:\\Temp"};
    const std::string pattern = world.oneOf(patterns);
    Line line(world, {"ymodify", "globalfilter", "-o", world.chance(0.8) ? "append" : "overwrite", "-t",
                      pattern[0] == 'C' ? "Windows" : "Unix"});
    line.add({"-ff", line.file("filters.txt", pattern + "\n")});
    keeps(line, "the filter holds the pattern", "SELECT count(*) FROM global_filters WHERE pattern = ?91", {pattern});
    return line.done(step);
}

// ---- Storage policies and copies ----

bool createPolicy(WalkWorld& world, WalkStep* step) {
    Line line(world, {"ycreate", "sp", "-sp", world.newName()});
    line.add(dataPath(world));
    made(line, "storage policy", "storage_policies", "name = ?4");
    return line.done(step);
}

bool deletePolicy(WalkWorld& world, WalkStep* step) {
    WalkRow p;
    // Mostly a policy nothing names.
    const std::string unused =
        " WHERE folded_name(name) NOT IN (SELECT folded_name(storage_policy) FROM subclients UNION SELECT "
        "folded_name(value) FROM settings WHERE key = 'dr_storage_policy')";
    if (!world.pick("SELECT name FROM storage_policies" + (world.chance(0.7) ? unused : ""), &p) &&
        !world.pick("SELECT name FROM storage_policies", &p))
        return false;
    Line line(world, {"ydelete", "sp"});
    line.name("-sp", p[0]).add({"-skc"});
    line.input("y\n");
    gone(line, "storage policy", "storage_policies", same("name", line.at("-sp")));
    return line.done(step);
}

bool createCopy(WalkWorld& world, WalkStep* step) {
    WalkRow p;
    if (!world.pick("SELECT name FROM storage_policies", &p)) return false;
    Line line(world, {"ycreate", "spcopy"});
    line.name("-sp", p[0]).add({"-n", world.newName()}).add(dataPath(world));
    // In the policy the name typed reaches, which for a near twin of the
    // name drawn may be a kept twin of it.
    made(line, "copy", "storage_policy_copies",
         "name = " + line.at("-n") + " AND policy_id IN (SELECT id FROM storage_policies WHERE " +
             same("name", line.at("-sp")) + ")");
    return line.done(step);
}

bool deleteCopy(WalkWorld& world, WalkStep* step) {
    WalkRow c;
    if (!world.pick(std::string(kCopies) + " WHERE c.is_primary = 0", &c)) return false;
    Line line(world, {"ydelete", "spcopy"});
    line.name("-sp", c[0]).name("-spc", c[1]);
    gone(line, "copy", "storage_policy_copies", copyNamed(line));
    return line.done(step);
}

bool modifyCopy(WalkWorld& world, WalkStep* step) {
    WalkRow c;
    if (!world.pick(kCopies, &c)) return false;
    Line line(world, {"ymodify", "spcopy"});
    line.name("-sp", c[0]).name("-spc", c[1]).add({"-o", "add_datapath"}).add(dataPath(world));
    keeps(line, "the copy writes to the library named",
          "SELECT count(*) FROM copy_data_paths d JOIN libraries l ON l.id = d.library_id WHERE d.copy_id IN (SELECT id "
          "FROM storage_policy_copies WHERE " + copyNamed(line) + ") AND " + same("l.name", line.at("-l")));
    return line.done(step);
}

bool createReplicationSet(WalkWorld& world, WalkStep* step) {
    WalkRow c, d;
    if (!world.pick("SELECT c.name FROM clients c JOIN agents a ON a.client_id = c.id AND a.type_id = 84 WHERE "
                    "c.inactive = 0",
                    &c) ||
        !world.pick("SELECT name FROM clients WHERE inactive = 0", &d))
        return false;
    Line line(world, {"ycreate", "repset"});
    line.name("-c", c[0]).add({"-a", "Y_FILE_REPLICATION", "-n", world.newName()}).name("-dh", d[0]);
    made(line, "replication set", "replication_sets", "name = " + line.at("-n"));
    return line.done(step);
}

bool createReplicationPair(WalkWorld& world, WalkStep* step) {
    WalkRow r;
    if (!world.pick("SELECT c.name, s.name, c.platform FROM replication_sets s JOIN clients c ON c.id = s.client_id",
                    &r))
        return false;
    Line line(world, {"ycreate", "replicationpair"});
    line.name("-c", r[0]).add({"-a", "Y_FILE_REPLICATION"}).name("-repset", r[1]);
    line.add({"-spath", contentPath(world, r[2] == "0"), "-dpath", r[2] == "0" ? "R:\\replica" : "/replica"});
    keeps(line, "the set holds a pair of the path",
          "SELECT count(*) FROM replication_pairs p JOIN replication_sets s ON s.id = p.set_id WHERE s.name = " +
              line.at("-repset") + " AND p.source_path = " + line.at("-spath"));
    return line.done(step);
}

// ---- Client security ----

bool passPhrase(WalkWorld& world, WalkStep* step) {
    WalkRow c;
    if (!world.pick("SELECT c.name, c.id, EXISTS (SELECT 1 FROM client_pass_phrases p WHERE p.client_id = c.id) "
                    "FROM clients c WHERE c.inactive = 0",
                    &c))
        return false;
    const bool create = c[2] == "0";
    Line line(world, {"yoperation", "setpassphrase"});
    line.name("-c", c[0]).add({"-o", create ? "create" : "modify"});
    // A modification gives one of the walk's two pass-phrases as the old one.
    const bool first = world.chance(0.5);
    line.input(create ? "Phrase#1\nPhrase#1\n"
                      : first ? "Phrase#1\nPhrase#2\nPhrase#2\n" : "Phrase#2\nPhrase#1\nPhrase#1\n");
    keepsOf(line, "the client has a pass-phrase", "clients c", same("c.name", line.at("-c")),
            "EXISTS (SELECT 1 FROM client_pass_phrases WHERE client_id = c.id)");
    return line.done(step);
}

bool encryption(WalkWorld& world, WalkStep* step) {
    WalkRow c;
    if (!world.pick("SELECT name, id FROM clients WHERE inactive = 0", &c)) return false;
    static const Words ciphers = {"AES", "BLOWFISH", "SERPENT", "TWOFISH"};
    Line line(world, {"yoperation", "setencryptionprops"});
    line.name("-c", c[0]).add({"-encryptdata", "y", "-cipher", world.oneOf(ciphers), "-keylength", "256"});
    keepsOf(line, "the client's encryption properties are kept", "clients c", same("c.name", line.at("-c")),
            "EXISTS (SELECT 1 FROM client_encryption WHERE client_id = c.id)");
    return line.done(step);
}

// ---- Users and user groups ----

bool createUser(WalkWorld& world, WalkStep* step) {
    WalkRow g;
    Line line(world, {"ycreate", "user", "-u", "user" + std::to_string(world.below(30)), "-p", kWalkPassword});
    if (world.chance(0.5)) line.add({"-fn", world.newName()});
    if (world.chance(0.5) && world.pick("SELECT name FROM user_groups", &g)) line.name("-ug", g[0]);
    made(line, "user", "users", "name = ?4");
    return line.done(step);
}

bool addUserToGroup(WalkWorld& world, WalkStep* step) {
    WalkRow u, g;
    if (!world.pick("SELECT name FROM users", &u) || !world.pick("SELECT name FROM user_groups", &g)) return false;
    Line line(world, {"yoperation", "adduser"});
    line.name("-u", u[0]).name("-ug", g[0]);
    keeps(line, "the user is in the group",
          "SELECT count(*) FROM user_group_members m JOIN users u ON u.id = m.user_id JOIN user_groups g ON g.id = "
          "m.group_id WHERE " + same("u.name", line.at("-u")) + " AND " + same("g.name", line.at("-ug")));
    return line.done(step);
}

bool addUserGroup(WalkWorld& world, WalkStep* step) {
    Line line(world, {"ysdkadmin", "addgroup", world.host, world.newName()});
    made(line, "user group", "user_groups", "name = ?4");
    return line.input("").done(step);
}

// A user's password, changed by the administrator.
bool userPassword(WalkWorld& world, WalkStep* step) {
    WalkRow u;
    if (!world.pick("SELECT name, password_hash FROM users WHERE name NOT IN (?1, ?2)", &u,
                    {kWalkFirstUser, kWalkSecondUser}))
        return false;
    Line line(world, {"ymodify", "orvantapassword"});
    line.name("-u", u[0]).add({"-p", "Walk#Changed" + std::to_string(world.below(9))});
    keeps(line, "the user's password changed",
          "SELECT count(*) FROM users WHERE " + same("name", line.at("-u")) + " AND password_hash <> ?91", {u[1]});
    return line.done(step);
}

// The password of a subclient's Datapod account.
bool agentPassword(WalkWorld& world, WalkStep* step) {
    WalkRow s;
    if (!world.pick(std::string(kSubclients) + " AND i.type_id = 33", &s)) return false;
    Line line(world, {"ymodify", "password"});
    line.name("-c", s[0]).add({"-a", appName(s[1])}).name("-i", s[2]).name("-b", s[3]).name("-s", s[4]);
    line.input("FILES01\\backup\nAccount#1\nAccount#1\n");
    keeps(line, "the account has a password", "SELECT count(*) FROM agent_passwords");
    return line.done(step);
}

// The second user's session of their token file is live.
const char* const kSecondUserSignedIn =
    "SELECT 1 FROM sessions s JOIN users u ON u.id = s.user_id WHERE u.name = ?1 AND s.revoked = 0 AND s.id = "
    "(SELECT max(id) FROM sessions WHERE user_id = u.id)";

// The second user signs in, writing the token file their steps read.
bool signInSecond(WalkWorld& world, WalkStep* step) {
    Line line(world, {"ylogin"});
    line.name("-u", kWalkSecondUser).add({"-clp", kWalkPassword, "-f", world.secondUserTokenFile()});
    keeps(line, "the second user has a live session",
          "SELECT count(*) FROM sessions s JOIN users u ON u.id = s.user_id WHERE u.name = ?91 AND s.revoked = 0",
          {kWalkSecondUser});
    return line.input("").done(step);
}

bool signOutSecond(WalkWorld& world, WalkStep* step) {
    if (!world.any(kSecondUserSignedIn, {kWalkSecondUser})) return false;
    Line line(world, {"ylogout", "-tf", world.secondUserTokenFile()});
    keeps(line, "the second user's session ended",
          "SELECT count(*) = 0 FROM sessions s JOIN users u ON u.id = s.user_id WHERE u.name = ?91 AND s.revoked = 0 "
          "AND s.id = (SELECT max(id) FROM sessions WHERE user_id = u.id)",
          {kWalkSecondUser});
    return line.input("").done(step);
}

bool signInFirst(WalkWorld& world, WalkStep* step) {
    Line line(world, {"ysdkadmin", "signin", world.host, kWalkFirstUser});
    keeps(line, "the administrator has a live session",
          "SELECT count(*) FROM sessions s JOIN users u ON u.id = s.user_id WHERE u.name = ?91 AND s.revoked = 0",
          {kWalkFirstUser});
    return line.input("").done(step);
}

// ---- Media ----

// A medium: barcode, library, id.
const char* const kMedia = "SELECT m.barcode, l.name, m.id, m.status FROM media m JOIN libraries l ON l.id = m.library_id";

// The tape the step names lies exported at the location it names.
void exportedAt(Line& line) {
    keepsOf(line, "the tape is exported at the location named", "media", sameBarcode("barcode", line.at("-b")),
            "exported <> 0 AND export_location_id IN (SELECT id FROM locations WHERE " + same("name", line.at("-el")) +
                ")");
}

bool exportMedium(WalkWorld& world, WalkStep* step) {
    WalkRow m, location;
    if (!world.pick(std::string(kMedia) + " WHERE m.exported = 0", &m) ||
        !world.pick("SELECT name FROM locations", &location))
        return false;
    Line line(world, {"ymedia", "export"});
    line.name("-b", m[0]).name("-el", location[0]);
    exportedAt(line);
    return line.done(step);
}

bool exportByOperation(WalkWorld& world, WalkStep* step) {
    WalkRow m, location;
    if (!world.pick("SELECT m.barcode, l.name, m.id, a.name FROM media m JOIN libraries l ON l.id = m.library_id "
                    "JOIN media_agents a ON a.id = l.media_agent_id WHERE m.exported = 0",
                    &m) ||
        !world.pick("SELECT name FROM locations", &location))
        return false;
    Line line(world, {"yoperation", "media", "-o", "export"});
    line.name("-b", m[0]).name("-l", m[1]).name("-el", location[0]).name("-m", m[3]);
    exportedAt(line);
    return line.done(step);
}

bool markMedium(WalkWorld& world, const std::string& verb, const std::string& status, WalkStep* step) {
    WalkRow m;
    if (!world.pick(kMedia, &m)) return false;
    Line line(world, {"ymedia", verb});
    line.name("-b", m[0]);
    keepsOf(line, "the tape is " + status, "media", sameBarcode("barcode", "?4"), "status = '" + status + "'");
    return line.done(step);
}
bool markBad(WalkWorld& world, WalkStep* step) { return markMedium(world, "markbad", "Bad", step); }
bool markFull(WalkWorld& world, WalkStep* step) { return markMedium(world, "markfull", "Full", step); }
bool markAppendable(WalkWorld& world, WalkStep* step) { return markMedium(world, "markappend", "Appendable", step); }

bool eraseMedium(WalkWorld& world, WalkStep* step) {
    WalkRow m, pool;
    if (!world.pick(std::string(kMedia) + " WHERE m.exported = 0", &m) ||
        !world.pick("SELECT s.name FROM scratch_pools s JOIN media m ON m.library_id = s.library_id WHERE m.id = ?1",
                    &pool, {m[2]}))
        return false;
    Line line(world, {"ymedia", "deletecontents"});
    line.name("-b", m[0]).name("-srp", pool[0]).input("erase and reuse media\n");
    keeps(line, "the tape holds no job and lies spare in the pool named, or stays bad",
          "SELECT NOT EXISTS (SELECT 1 FROM media_jobs WHERE media_id = m.id) AND (m.status = 'Bad' OR EXISTS (SELECT "
          "1 FROM scratch_pools s WHERE s.id = m.scratch_pool_id AND " + same("s.name", line.at("-srp")) +
          ")) FROM media m WHERE " + sameBarcode("m.barcode", line.at("-b")));
    return line.done(step);
}

// A library with one of its scratch pools.
bool pool(WalkWorld& world, WalkRow* row) {
    return world.pick("SELECT l.name, s.name, l.id FROM scratch_pools s JOIN libraries l ON l.id = s.library_id", row);
}
// A barcode for a new medium: mostly new, now and then a near twin of a medium's.
std::string newBarcode(WalkWorld& world) {
    WalkRow known;
    if (world.chance(0.2) && world.pick("SELECT barcode FROM media", &known)) return world.twinOf(known[0]);
    return "NEW" + std::to_string(world.below(1000));
}

bool discoverMedium(WalkWorld& world, WalkStep* step) {
    WalkRow p;
    if (!pool(world, &p)) return false;
    Line line(world, {"ymedia", "discover"});
    line.name("-l", p[0]).name("-srp", p[1]).add({"-mt", "LTO-8", "-b", newBarcode(world)});
    // A new medium, or one the library imported and had not discovered yet.
    keepsOf(line, "the medium lies spare in the pool named", "media", sameBarcode("barcode", line.at("-b")),
            "status = 'Spare' AND scratch_pool_id IN (SELECT id FROM scratch_pools WHERE " + poolNamed(line) + ")");
    return line.done(step);
}

bool discoverLibrary(WalkWorld& world, WalkStep* step) {
    WalkRow p;
    if (!pool(world, &p)) return false;
    Line line(world, {"ylibrary", "discover"});
    line.name("-l", p[0]).name("-srp", p[1]).add({"-mt", "LTO-8"});
    keeps(line, "the library holds no new medium",
          "SELECT count(*) = 0 FROM media WHERE status = 'New' AND library_id IN (SELECT id FROM libraries WHERE " +
              same("name", line.at("-l")) + ")");
    return line.done(step);
}

bool importTapes(WalkWorld& world, WalkStep* step) {
    WalkRow l;
    if (!world.pick("SELECT DISTINCT l.name, l.id FROM port_media p JOIN libraries l ON l.id = p.library_id", &l))
        return false;
    Line line(world, {"ylibrary", "import"});
    line.name("-l", l[0]);
    keeps(line, "the ports hold only the tapes they refused",
          "SELECT count(*) = 0 FROM port_media WHERE refused_twin = 0 AND library_id IN (SELECT id FROM libraries "
          "WHERE " + same("name", line.at("-l")) + ")");
    return line.done(step);
}

bool switchLibrary(WalkWorld& world, bool enable, WalkStep* step) {
    WalkRow l;
    if (!world.pick("SELECT name, id FROM libraries WHERE type <> 8", &l)) return false;
    Line line(world, {"ylibrary", enable ? "enable" : "disable"});
    line.name("-l", l[0]);
    keeps(line, enable ? "the library is enabled" : "the library is disabled",
          "SELECT count(*) FROM libraries WHERE " + same("name", "?4") + " AND enabled = " + (enable ? "1" : "0"));
    return line.done(step);
}

bool enableLibrary(WalkWorld& world, WalkStep* step) { return switchLibrary(world, true, step); }
bool disableLibrary(WalkWorld& world, WalkStep* step) { return switchLibrary(world, false, step); }

bool scanLibrary(WalkWorld& world, const std::string& verb, WalkStep* step) {
    WalkRow l;
    if (!world.pick("SELECT name FROM libraries WHERE type <> 8", &l)) return false;
    Line line(world, {"ylibrary", verb});
    line.name("-l", l[0]);
    keeps(line, "the library is still there", "SELECT count(*) FROM libraries WHERE " + same("name", "?4"));
    return line.done(step);
}
bool fullScan(WalkWorld& world, WalkStep* step) { return scanLibrary(world, "fullscan", step); }
bool resetLibrary(WalkWorld& world, WalkStep* step) { return scanLibrary(world, "reset", step); }

// A scratch pool made, changed or deleted.
bool scratchPool(WalkWorld& world, WalkStep* step) {
    WalkRow l, p;
    const size_t operation = world.below(3);
    if (operation == 0) {
        if (!world.pick("SELECT name FROM libraries WHERE type IN (1, 4, 8)", &l)) return false;
        Line line(world, {"ylibrary", "scratchpool"});
        line.name("-l", l[0]).add({"-srp", world.newName(), "-o", "1", "-type", "1", "-hwk", "10", "-lwk", "2",
                                   "-dmt", "LTO-8"});
        made(line, "scratch pool", "scratch_pools", "name = " + line.at("-srp"));
        return line.done(step);
    }
    if (!pool(world, &p)) return false;
    Line line(world, {"ylibrary", "scratchpool"});
    line.name("-l", p[0]).name("-srp", p[1]).add({"-o", operation == 1 ? "2" : "3", "-type", "1", "-hwk", "20",
                                                   "-lwk", "4", "-dmt", "LTO-8"});
    if (operation == 1)
        keeps(line, "the pool's high water mark is the one given",
              "SELECT count(*) FROM scratch_pools WHERE " + poolNamed(line) + " AND high_watermark = 20");
    else
        gone(line, "scratch pool", "scratch_pools", poolNamed(line));
    return line.done(step);
}

bool loadMedium(WalkWorld& world, WalkStep* step) {
    WalkRow m;
    if (!world.pick("SELECT m.barcode, d.name, a.name FROM media m JOIN master_drive_pools p ON p.library_id = "
                    "m.library_id JOIN drives d ON d.master_pool_id = p.id JOIN libraries l ON l.id = m.library_id "
                    "JOIN media_agents a ON a.id = l.media_agent_id WHERE m.exported = 0 AND m.container_id IS NULL",
                    &m))
        return false;
    Line line(world, {"ymedia", "load"});
    line.name("-b", m[0]).add({"-s", "A"}).name("-dr", m[1]).name("-m", m[2]);
    keepsOf(line, "the drive holds the tape", "drives d", same("d.name", line.at("-dr")),
            "d.media_id IN (SELECT id FROM media WHERE " + sameBarcode("barcode", line.at("-b")) + ")");
    return line.done(step);
}

bool preventExport(WalkWorld& world, bool prevent, WalkStep* step) {
    WalkRow m;
    if (!world.pick(kMedia, &m)) return false;
    Line line(world, {"ymedia", prevent ? "preventexport" : "allowexport"});
    line.name("-b", m[0]);
    keeps(line, prevent ? "the tape's export is prevented" : "the tape's export is allowed",
          "SELECT count(*) FROM media WHERE " + sameBarcode("barcode", "?4") + " AND export_prevented = " +
              (prevent ? "1" : "0"));
    return line.done(step);
}

bool prevent(WalkWorld& world, WalkStep* step) { return preventExport(world, true, step); }
bool allow(WalkWorld& world, WalkStep* step) { return preventExport(world, false, step); }

bool verifyMedium(WalkWorld& world, WalkStep* step) {
    WalkRow m;
    if (!world.pick(kMedia, &m)) return false;
    Line line(world, {"ymedia", "verify"});
    line.name("-b", m[0]);
    return line.done(step);
}

// A tape whose label is another medium's: its barcode, the other's and its
// unique id; both in their library, the tape holding no data of its own.
const char* const kRelabelled =
    "SELECT n.barcode, o.barcode, o.unique_id FROM media n JOIN media o ON o.unique_id = n.label_unique_id AND o.id "
    "<> n.id WHERE n.label_unique_id <> '' AND n.exported = 0 AND o.exported = 0 AND NOT EXISTS (SELECT 1 FROM "
    "media_jobs WHERE media_id = n.id)";

// The medium of the old barcode (as it was before the step) has the new one.
void relabelled(Line& line, const std::string& barcode, const std::string& old) {
    line.promise("the medium of the old barcode has the new one",
                 "SELECT 'it does not' WHERE NOT EXISTS (SELECT 1 FROM media WHERE barcode = " + barcode +
                     " AND id IN (SELECT value FROM json_each(?90)))",
                 "SELECT json_group_array(id) FROM media WHERE " + sameBarcode("barcode", old));
}

// A tape whose label is another medium's is relabelled: the medium of the old
// barcode takes the barcode read on the tape.
bool relabel(WalkWorld& world, WalkStep* step) {
    WalkRow m;
    if (!world.pick(kRelabelled, &m))
        return false;
    Line line(world, {"ymedia", "verify"});
    line.name("-b", m[0]).name("-ob", m[1]);
    relabelled(line, line.at("-b"), line.at("-ob"));
    return line.done(step);
}

// The same relabelling asked of the Hubserve's script.
bool relabelByScript(WalkWorld& world, WalkStep* step) {
    WalkRow m;
    if (!world.pick(kRelabelled, &m))
        return false;
    Line line(world, {"yoperation", "execscript", "-dbn", "hubserv", "-sn", "SetMediaBarcode"});
    line.name("-si", m[0]).name("-si", m[1]).add({"-si", m[2]});
    relabelled(line, "?8", "?10");
    return line.done(step);
}

// A drive of a library: drive, library, drive id.
bool drive(WalkWorld& world, WalkRow* row) {
    return world.pick("SELECT d.name, l.name, d.id, d.media_id FROM drives d JOIN master_drive_pools p ON p.id = "
                      "d.master_pool_id JOIN libraries l ON l.id = p.library_id",
                      row);
}
bool switchDrive(WalkWorld& world, bool enable, WalkStep* step) {
    WalkRow d;
    if (!drive(world, &d)) return false;
    Line line(world, {"ydrive", enable ? "enable" : "disable"});
    line.name("-dr", d[0]).name("-l", d[1]);
    keeps(line, enable ? "the drive is enabled" : "the drive is disabled",
          "SELECT count(*) FROM drives WHERE " + driveNamed(line) + " AND enabled = " + (enable ? "1" : "0"));
    return line.done(step);
}
bool enableDrive(WalkWorld& world, WalkStep* step) { return switchDrive(world, true, step); }
bool disableDrive(WalkWorld& world, WalkStep* step) { return switchDrive(world, false, step); }
bool unloadDrive(WalkWorld& world, WalkStep* step) {
    WalkRow d;
    if (!drive(world, &d)) return false;
    Line line(world, {"ydrive", "unload"});
    line.name("-dr", d[0]).name("-l", d[1]);
    keepsOf(line, "the drive holds no tape", "drives", driveNamed(line), "media_id IS NULL");
    return line.done(step);
}
bool cleanDrive(WalkWorld& world, bool clean, WalkStep* step) {
    WalkRow d;
    if (!drive(world, &d)) return false;
    Line line(world, {"ydrive", clean ? "clean" : "reset"});
    line.name("-dr", d[0]).name("-l", d[1]);
    keeps(line, clean ? "the drive is cleaning" : "the drive is not cleaning",
          "SELECT count(*) FROM drives WHERE " + driveNamed(line) + " AND state " + (clean ? "=" : "<>") +
              " 'Cleaning'");
    return line.done(step);
}
bool startCleaning(WalkWorld& world, WalkStep* step) { return cleanDrive(world, true, step); }
bool resetDrive(WalkWorld& world, WalkStep* step) { return cleanDrive(world, false, step); }
// A drive stamps the tape it holds with a barcode.
bool stampMedium(WalkWorld& world, WalkStep* step) {
    WalkRow d;
    if (!world.pick("SELECT d.name, l.name FROM drives d JOIN master_drive_pools p ON p.id = "
                    "d.master_pool_id JOIN libraries l ON l.id = p.library_id WHERE d.media_id IS NOT NULL",
                    &d))
        return false;
    Line line(world, {"ydrive", "stampmedia"});
    line.name("-dr", d[0]).name("-l", d[1]).add({"-b", newBarcode(world)});
    line.promise("the tape in the drive has the barcode given",
                 "SELECT 'it does not' WHERE NOT EXISTS (SELECT 1 FROM media WHERE id = ?90 AND barcode = ?8)",
                 "SELECT media_id FROM drives WHERE " + driveNamed(line));
    return line.done(step);
}
bool verifyDrive(WalkWorld& world, WalkStep* step) {
    WalkRow d;
    if (!drive(world, &d)) return false;
    Line line(world, {"ydrive", "verify"});
    line.name("-dr", d[0]).name("-l", d[1]);
    return line.done(step);
}

bool deleteMediaAgent(WalkWorld& world, WalkStep* step) {
    WalkRow a;
    if (!world.pick("SELECT name, id FROM media_agents", &a)) return false;
    Line line(world, {"ydelete", "mediaagent"});
    line.name("-m", a[0]);
    if (world.chance(0.3)) line.add({"-y"});
    line.input("y\n");
    gone(line, "media agent", "media_agents", same("name", line.at("-m")));
    return line.done(step);
}

// ---- What happens outside the commands, through the admin tool ----

std::string quoted(const std::string& text) {
    std::string sql = "'";
    for (char c : text) sql += c == '\'' ? std::string("''") : std::string(1, c);
    return sql + "'";
}
// A load of SQL the Hubserve runs for itself, through the admin tool: its
// success leaves the row it wrote, which `holds` counts (?91 ... `values`).
bool load(WalkWorld& world, const std::string& name, const std::string& sql, const std::string& says,
          const std::string& holds, Words values, WalkStep* step) {
    Line line(world, {"ysdkadmin", "load", world.host});
    line.add({line.file(name, sql + "\n")});
    keeps(line, says, holds, std::move(values));
    return line.input("").done(step);
}
// An operator puts a tape in a port of a tape library: one away from its
// library (exported, boxed, shelved), or a new one.
bool tapeInPort(WalkWorld& world, WalkStep* step) {
    WalkRow away, library;
    if (!world.pick("SELECT id FROM libraries WHERE type IN (1, 4)", &library)) return false;
    std::string barcode = "NEW" + std::to_string(world.below(300));
    if (world.chance(0.7) && world.pick("SELECT barcode, library_id FROM media WHERE exported <> 0 OR container_id IS "
                                        "NOT NULL OR library_id IN (SELECT id FROM libraries WHERE type = 8)",
                                        &away))
        barcode = world.chance(0.9) ? away[0] : world.twinOf(away[0]);
    return load(world, "ports.sql",
                "INSERT INTO port_media(library_id, barcode, media_type) VALUES (" + library[0] + ", " +
                    quoted(barcode) + ", 'LTO-8');",
                "the tape lies in a port of the library",
                "SELECT count(*) FROM port_media WHERE library_id = ?91 AND barcode = ?92", {library[0], barcode},
                step);
}
// The deduplication store of a copy, which a Hubserve makes for it.
bool dedupStore(WalkWorld& world, WalkStep* step) {
    WalkRow c;
    if (!world.pick("SELECT id FROM storage_policy_copies WHERE id NOT IN (SELECT copy_id FROM dedup_stores)", &c))
        return false;
    return load(world, "dedup.sql", "INSERT INTO dedup_stores(copy_id) VALUES (" + c[0] + ");",
                "the copy has a deduplication store", "SELECT count(*) FROM dedup_stores WHERE copy_id = ?91", {c[0]},
                step);
}
// A tape's label is read as that of another medium (the tape was relabelled
// outside the Hubserve): the walk's way to unique ids that meet.
bool labelOfAnother(WalkWorld& world, WalkStep* step) {
    WalkRow pair;
    if (!world.pick("SELECT n.id, o.unique_id FROM media n JOIN media o ON o.id <> n.id AND o.unique_id <> '' WHERE "
                    "n.label_unique_id = '' AND n.library_id = o.library_id",
                    &pair))
        return false;
    return load(world, "label.sql",
                "UPDATE media SET label_unique_id = " + quoted(pair[1]) + " WHERE id = " + pair[0] + ";",
                "the tape's label reads the other medium's id",
                "SELECT count(*) FROM media WHERE id = ?91 AND label_unique_id = ?92", {pair[0], pair[1]}, step);
}
// A row an older store kept as a twin of another's name, loaded as the
// Hubserve keeps it: a location or container named as another in other case.
bool keptTwin(WalkWorld& world, WalkStep* step) {
    WalkRow row;
    const bool location = world.chance(0.5);
    // A name with an ASCII letter, whose twin is the name in the other case.
    if (!world.pick(std::string("SELECT name FROM ") + (location ? "locations" : "containers") +
                        " WHERE name GLOB '*[A-Za-z]*'",
                    &row))
        return false;
    std::string twin = row[0];
    std::transform(twin.begin(), twin.end(), twin.begin(), [](unsigned char c) {
        return std::isupper(c) ? std::tolower(c) : std::toupper(c);
    });
    const std::string table = location ? "locations" : "containers";
    return load(world, "twin.sql",
                location ? "INSERT INTO locations(name, type) VALUES (" + quoted(twin) + ", 6);"
                         : "INSERT INTO containers(name, capacity) VALUES (" + quoted(twin) + ", 4);",
                "the twin is kept beside the name it twins", "SELECT count(*) FROM " + table + " WHERE name = ?91",
                {twin}, step);
}

// ---- Media tracking ----

// A named place of the tracking tables: the tool's word, its option, its table.
struct Place {
    const char* word;
    const char* option;
    const char* table;
    const char* only;  // what sets the place's rows apart in its table
};
const Place kLocation = {"location", "-loc", "locations", ""};
const Place kContainer = {"container", "-container", "containers", ""};
const Place kShelf = {"shelf", "-shelf", "libraries", " AND type = 8"};

bool createLocation(WalkWorld& world, WalkStep* step) {
    Line line(world, {"ycreate", "location", "-loc", world.newName()});
    if (world.chance(0.2)) line.add({"-type", world.chance(0.5) ? "transit" : "stationary"});
    made(line, "export location", "locations", "name = ?4");
    return line.done(step);
}
bool createContainer(WalkWorld& world, WalkStep* step) {
    Line line(world, {"ycreate", "container", "-container", world.newName(), "-cap", std::to_string(world.below(4) + 1)});
    made(line, "container", "containers", "name = ?4");
    return line.done(step);
}
bool createShelf(WalkWorld& world, WalkStep* step) {
    Line line(world, {"ycreate", "shelf", "-shelf", world.newName()});
    made(line, "media shelf", "libraries", "name = ?4 AND type = 8");
    return line.done(step);
}
bool createIron(WalkWorld& world, WalkStep* step) {
    Line line(world, {"ycreate", "iron", "-iron", "IM" + std::to_string(world.below(20))});
    made(line, "Iron Mountain ID", "iron_mountain_ids", "name = ?4");
    return line.done(step);
}

bool renamePlace(WalkWorld& world, const Place& place, WalkStep* step) {
    WalkRow row;
    if (!world.pick(std::string("SELECT name FROM ") + place.table + " WHERE 1" + place.only, &row)) return false;
    Line line(world, {"ymodify", place.word});
    line.name(place.option, row[0]);
    if (std::string(place.word) == "shelf") line.add({"-o", "1"});
    line.add({"-newname", world.newName()});
    line.promise("the place named has the new name",
                 std::string("SELECT 'it does not' WHERE NOT EXISTS (SELECT 1 FROM ") + place.table +
                     " WHERE name = " + line.at("-newname") + " AND id IN (SELECT value FROM json_each(?90)))",
                 std::string("SELECT json_group_array(id) FROM ") + place.table + " WHERE " +
                     same("name", line.at(place.option)) + place.only);
    return line.done(step);
}

bool renameLocation(WalkWorld& world, WalkStep* step) { return renamePlace(world, kLocation, step); }
bool renameContainer(WalkWorld& world, WalkStep* step) { return renamePlace(world, kContainer, step); }
bool renameShelf(WalkWorld& world, WalkStep* step) { return renamePlace(world, kShelf, step); }

bool modifyContainer(WalkWorld& world, WalkStep* step) {
    WalkRow row;
    if (!world.pick("SELECT name, id FROM containers", &row)) return false;
    Line line(world, {"ymodify", "container"});
    line.name("-container", row[0]).add({"-cap", std::to_string(world.below(4) + 1), "-desc", world.newName()});
    keeps(line, "the container has the capacity given",
          "SELECT count(*) FROM containers WHERE " + same("name", "?4") + " AND capacity = ?6");
    return line.done(step);
}

bool modifyLocation(WalkWorld& world, WalkStep* step) {
    WalkRow row;
    if (!world.pick("SELECT name, id FROM locations", &row)) return false;
    Line line(world, {"ymodify", "location"});
    line.name("-loc", row[0]).add({"-desc", world.newName()});
    keeps(line, "the location has the description given",
          "SELECT count(*) FROM locations WHERE " + same("name", "?4") + " AND description = ?6");
    return line.done(step);
}

// Tapes added to a media shelf, into a scratch pool of it, at an export location.
bool shelveMedia(WalkWorld& world, WalkStep* step) {
    WalkRow shelf, location;
    if (!world.pick("SELECT l.name, s.name FROM libraries l JOIN scratch_pools s ON s.library_id = l.id WHERE "
                    "l.type = 8",
                    &shelf) ||
        !world.pick("SELECT name FROM locations", &location))
        return false;
    Line line(world, {"ymodify", "shelf"});
    line.name("-shelf", shelf[0]).add({"-o", "2", "-b", newBarcode(world)}).name("-srp", shelf[1]);
    line.name("-loc", location[0]);
    keeps(line, "the tape lies on the shelf",
          "SELECT count(*) FROM media m JOIN libraries l ON l.id = m.library_id WHERE " +
              sameBarcode("m.barcode", line.at("-b")) + " AND l.type = 8 AND " + same("l.name", line.at("-shelf")));
    return line.done(step);
}

bool deletePlace(WalkWorld& world, const Place& place, WalkStep* step) {
    WalkRow row;
    if (!world.pick(std::string("SELECT name FROM ") + place.table + " WHERE 1" + place.only, &row)) return false;
    Line line(world, {"ydelete", place.word});
    line.name(place.option, row[0]);
    gone(line, place.word, place.table, same("name", line.at(place.option)) + place.only);
    return line.done(step);
}

bool deleteLocation(WalkWorld& world, WalkStep* step) { return deletePlace(world, kLocation, step); }
bool deleteContainer(WalkWorld& world, WalkStep* step) { return deletePlace(world, kContainer, step); }
bool deleteShelf(WalkWorld& world, WalkStep* step) { return deletePlace(world, kShelf, step); }

bool deleteIron(WalkWorld& world, WalkStep* step) {
    WalkRow row;
    if (!world.pick("SELECT name, id FROM iron_mountain_ids", &row)) return false;
    Line line(world, {"ydelete", "iron"});
    line.name("-iron", row[0]);
    gone(line, "Iron Mountain ID", "iron_mountain_ids", same("name", line.at("-iron")));
    return line.done(step);
}

// A Tapetrail policy moving the media of a tape library to another library,
// an export location or a media shelf, now and then boxing them.
bool createTapetrailPolicy(WalkWorld& world, WalkStep* step) {
    WalkRow source, destination, container;
    if (!world.pick("SELECT name FROM libraries WHERE type IN (1, 4)", &source)) return false;
    Line line(world, {"ycreate", "trp", "-trp", world.newName(), "-srctype", "100"});
    line.name("-srcname", source[0]);
    const size_t kind = world.below(3);
    const char* types[] = {"100", "200", "300"};
    const char* tables[] = {"libraries WHERE type IN (1, 4)", "locations", "libraries WHERE type = 8"};
    if (!world.pick(std::string("SELECT name FROM ") + tables[kind], &destination)) return false;
    line.add({"-desttype", types[kind]}).name("-destname", destination[0]);
    if (world.chance(0.5)) line.add({"-sp", "ALL", "-spc", "ALL"});
    if (world.chance(0.3) && world.pick("SELECT name FROM containers", &container)) line.name("-container", container[0]);
    made(line, "Tapetrail policy", "tapetrail_policies", "name = ?4");
    return line.done(step);
}

bool modifyTapetrailPolicy(WalkWorld& world, WalkStep* step) {
    WalkRow p, location;
    if (!world.pick("SELECT name, id FROM tapetrail_policies", &p) ||
        !world.pick("SELECT name FROM locations", &location))
        return false;
    Line line(world, {"ymodify", "trp"});
    line.name("-trp", p[0]).add({"-desttype", "200"}).name("-destname", location[0]);
    keeps(line, "the policy moves media to the location named",
          "SELECT destination_type = 2 AND destination_id IN (SELECT id FROM locations WHERE " +
              same("name", line.at("-destname")) +
              ") FROM tapetrail_policies WHERE " + same("name", line.at("-trp")));
    return line.done(step);
}

bool deleteTapetrailPolicy(WalkWorld& world, WalkStep* step) {
    WalkRow p;
    if (!world.pick("SELECT name, id FROM tapetrail_policies", &p)) return false;
    Line line(world, {"ydelete", "trp"});
    line.name("-trp", p[0]);
    gone(line, "Tapetrail policy", "tapetrail_policies", same("name", line.at("-trp")));
    return line.done(step);
}

bool runTapetrailPolicy(WalkWorld& world, WalkStep* step) {
    WalkRow p;
    if (!world.pick("SELECT name, id FROM tapetrail_policies", &p)) return false;
    Line line(world, {"yoperation", "tapetrail"});
    line.name("-trp", p[0]);
    keeps(line, "the policy is still there",
          "SELECT count(*) FROM tapetrail_policies WHERE " + same("name", line.at("-trp")));
    return line.done(step);
}

bool steerTapetrailAction(WalkWorld& world, WalkStep* step) {
    WalkRow a;
    if (!world.pick("SELECT id FROM tapetrail_actions", &a)) return false;
    static const Words commands = {"reach", "reach", "pick", "return", "rollback", "abort", "delete", "suspend",
                                   "resume"};
    Line line(world, {"yoperation", "traction", "-tra", a[0], "-cmd", world.oneOf(commands)});
    keeps(line, "a deleted action is gone",
          "SELECT ?6 <> 'delete' OR NOT EXISTS (SELECT 1 FROM tapetrail_actions WHERE id = ?4)");
    return line.done(step);
}

// An action's media are boxed in a container, or taken out of theirs.
bool boxTapetrailMedia(WalkWorld& world, WalkStep* step) {
    WalkRow a, c;
    if (!world.pick("SELECT t.action_id, m.barcode, m.id FROM tapetrail_action_media t JOIN media m ON m.id = "
                    "t.media_id",
                    &a) ||
        !world.pick("SELECT name FROM containers", &c))
        return false;
    Line line(world, {"yoperation", "traction", "-tra", a[0], "-cmd", "container"});
    if (world.chance(0.5)) line.name("-b", a[1]);
    line.name("-container", c[0]);
    keeps(line, "the tape is in the container named",
          "SELECT count(*) FROM media m JOIN containers c ON c.id = m.container_id WHERE " +
              same("c.name", line.at("-container")) + " AND m.id IN (SELECT media_id FROM tapetrail_action_media "
              "WHERE action_id = ?4)");
    return line.done(step);
}

// ---- Reading ----

// A kind that only reads: its words from a pool, or fixed.
bool reads(WalkWorld& world, WalkStep* step, std::initializer_list<std::string> words) {
    Line line(world, words);
    return line.done(step);
}
bool readsNamed(WalkWorld& world, WalkStep* step, std::initializer_list<std::string> words, const std::string& sql,
                std::initializer_list<const char*> options) {
    WalkRow row;
    if (!world.pick(sql, &row)) return false;
    Line line(world, words);
    size_t column = 0;
    for (const char* option : options) {
        const std::string value = row[column++];
        if (std::string(option) == "-a") line.add({"-a", appName(value)});
        else line.name(option, value);
    }
    return line.done(step);
}

const char* const kClientAgents =
    "SELECT c.name, a.type_id FROM agents a JOIN clients c ON c.id = a.client_id WHERE a.type_id IN (29, 33, 22)";
const char* const kInstances =
    "SELECT c.name, i.type_id, i.name FROM instances i JOIN clients c ON c.id = i.client_id";
const char* const kBackupSets =
    "SELECT c.name, i.type_id, i.name, b.name FROM backup_sets b JOIN instances i ON i.id = b.instance_id JOIN "
    "clients c ON c.id = i.client_id";
const char* const kAllSubclients =
    "SELECT c.name, i.type_id, i.name, b.name, s.name FROM subclients s JOIN backup_sets b ON b.id = "
    "s.backup_set_id JOIN instances i ON i.id = b.instance_id JOIN clients c ON c.id = i.client_id";

bool listClients(WalkWorld& w, WalkStep* s) { return reads(w, s, {"ylist", "client"}); }
bool listDataAgents(WalkWorld& w, WalkStep* s) {
    return readsNamed(w, s, {"ylist", "dataagent"}, "SELECT name FROM clients", {"-c"});
}
bool listInstances(WalkWorld& w, WalkStep* s) { return readsNamed(w, s, {"ylist", "instance"}, kClientAgents, {"-c", "-a"}); }
bool listBackupSets(WalkWorld& w, WalkStep* s) {
    return readsNamed(w, s, {"ylist", "backupset"}, kClientAgents, {"-c", "-a"});
}
bool listSubclients(WalkWorld& w, WalkStep* s) {
    return readsNamed(w, s, {"ylist", "subclient"}, kBackupSets, {"-c", "-a", "-i", "-b"});
}
bool listPolicies(WalkWorld& w, WalkStep* s) { return reads(w, s, {"ylist", "sp"}); }
bool listCopies(WalkWorld& w, WalkStep* s) {
    return readsNamed(w, s, {"ylist", "spcopy"}, "SELECT name FROM storage_policies", {"-sp"});
}
bool listMediaAgents(WalkWorld& w, WalkStep* s) { return reads(w, s, {"ylist", "mediaagent"}); }
bool listLibraries(WalkWorld& w, WalkStep* s) { return reads(w, s, {"ylist", "library"}); }
bool listMasterDrivePools(WalkWorld& w, WalkStep* s) {
    return readsNamed(w, s, {"ylist", "masterdrivepool"},
                      "SELECT m.name, l.name FROM libraries l JOIN media_agents m ON m.id = l.media_agent_id",
                      {"-m", "-l"});
}
bool listJobs(WalkWorld& w, WalkStep* s) {
    Line line(w, {"ylist", "job"});
    if (w.chance(0.3)) line.add({"-js", w.oneOf(Words{"Running", "Suspended", "Waiting", "Pending"})});
    return line.done(s);
}
bool listLocations(WalkWorld& w, WalkStep* s) { return reads(w, s, {"ylist", "location"}); }
bool listTapetrailPolicies(WalkWorld& w, WalkStep* s) { return reads(w, s, {"ylist", "trp"}); }
bool listDrivePools(WalkWorld& w, WalkStep* s) {
    return readsNamed(w, s, {"ylist", "drivepool"},
                      "SELECT a.name, l.name, p.name FROM master_drive_pools p JOIN libraries l ON l.id = p.library_id "
                      "JOIN media_agents a ON a.id = l.media_agent_id",
                      {"-m", "-l", "-md"});
}
bool listMedia(WalkWorld& w, WalkStep* s) {
    if (w.chance(0.5)) return readsNamed(w, s, {"ylist", "media"}, "SELECT name FROM libraries", {"-l"});
    WalkRow job;
    if (!w.pick("SELECT id FROM jobs", &job)) return false;
    Line line(w, {"ylist", "media", "-j", job[0]});
    return line.done(s);
}
bool listJobSummary(WalkWorld& w, WalkStep* s) { return reads(w, s, {"ylist", "jobsummary"}); }
bool listQuickMedia(WalkWorld& w, WalkStep* s) {
    return readsNamed(w, s, {"ylist", "quickmedia"}, "SELECT name FROM clients", {"-c"});
}
bool listScratchPools(WalkWorld& w, WalkStep* s) {
    return readsNamed(w, s, {"ylist", "scratchpool"}, "SELECT name FROM libraries WHERE type <> 8", {"-l"});
}
bool listDrives(WalkWorld& w, WalkStep* s) {
    return readsNamed(w, s, {"ylist", "drive"}, "SELECT name FROM libraries WHERE type <> 8", {"-l"});
}
bool listJobHistory(WalkWorld& w, WalkStep* s) {
    return readsNamed(w, s, {"ylist", "jobhistory"}, "SELECT name FROM clients", {"-c"});
}
bool listLastJob(WalkWorld& w, WalkStep* s) {
    return readsNamed(w, s, {"ylist", "lastjob"}, kAllSubclients, {"-c", "-a", "-i", "-b", "-s"});
}
bool listClientGroups(WalkWorld& w, WalkStep* s) { return reads(w, s, {"ylist", "clientgroup"}); }
bool listGlobalFilters(WalkWorld& w, WalkStep* s) {
    Line line(w, {"ylist", "globalfilter", "-t", w.chance(0.5) ? "Unix" : "Windows"});
    return line.done(s);
}
bool listSchedulePolicies(WalkWorld& w, WalkStep* s) { return reads(w, s, {"ylist", "schedulepolicy"}); }
bool listSchedules(WalkWorld& w, WalkStep* s) { return reads(w, s, {"ylist", "schedule"}); }
bool listReplicationSets(WalkWorld& w, WalkStep* s) {
    return readsNamed(w, s, {"ylist", "replicationset"}, "SELECT c.name FROM replication_sets r JOIN clients c ON c.id = "
                                                        "r.client_id",
                      {"-c"});
}
bool listReplicationPairs(WalkWorld& w, WalkStep* s) {
    return readsNamed(w, s, {"ylist", "replicationpair"},
                      "SELECT c.name, r.name FROM replication_sets r JOIN clients c ON c.id = r.client_id",
                      {"-c", "-rsn"});
}
bool listUserGroups(WalkWorld& w, WalkStep* s) { return reads(w, s, {"ylist", "usergroup"}); }
bool listSnaps(WalkWorld& w, WalkStep* s) {
    return readsNamed(w, s, {"ylist", "snap"}, "SELECT job_id FROM snapshots", {"-j"});
}
bool listContainers(WalkWorld& w, WalkStep* s) { return reads(w, s, {"ylist", "container"}); }
bool listShelves(WalkWorld& w, WalkStep* s) { return reads(w, s, {"ylist", "shelf"}); }
bool listIron(WalkWorld& w, WalkStep* s) { return reads(w, s, {"ylist", "iron"}); }
bool listTapetrailActions(WalkWorld& w, WalkStep* s) { return reads(w, s, {"ylist", "traction"}); }
// What the index offers of a backup set, by a browse request of the index.
bool listBackupFiles(WalkWorld& w, WalkStep* s) {
    WalkRow e;
    if (!protectedEntry(w, "IN (29, 33)", &e)) return false;
    Line line(w, {"ylist", "backupfiles"});
    line.add({"-af", line.file("browse.xml", "<databrowse_BrowseRequest opType=\"Find\"><entity clientName=\"" +
                                                 e[0] + "\" backupsetName=\"" + e[3] +
                                                 "\"/><paths path=\"*\"/></databrowse_BrowseRequest>")});
    line.add({"-dpath", w.file("browsed.csv"), "-opfrmt", "csv"});
    return line.done(s);
}
bool listMediaContents(WalkWorld& w, WalkStep* s) {
    WalkRow m;
    if (!w.pick("SELECT barcode FROM media", &m)) return false;
    Line line(w, {"ylist", "mediacontents", "-o", "getJobs"});
    line.name("-b", m[0]);
    return line.done(s);
}
bool infoBackupSet(WalkWorld& w, WalkStep* s) {
    return readsNamed(w, s, {"yinfo", "backupset"}, kBackupSets, {"-c", "-a", "-i", "-b"});
}
bool infoInstance(WalkWorld& w, WalkStep* s) { return readsNamed(w, s, {"yinfo", "instance"}, kInstances, {"-c", "-a", "-i"}); }
bool infoMedia(WalkWorld& w, WalkStep* s) { return readsNamed(w, s, {"yinfo", "media"}, "SELECT barcode FROM media", {"-b"}); }
bool infoSubclient(WalkWorld& w, WalkStep* s) {
    return readsNamed(w, s, {"yinfo", "subclient"}, kAllSubclients, {"-c", "-a", "-i", "-b", "-s"});
}
bool checkReadiness(WalkWorld& w, WalkStep* s) {
    return readsNamed(w, s, {"yoperation", "checkready"}, "SELECT name FROM clients", {"-c"});
}
bool report(WalkWorld& w, WalkStep* s) {
    Line line(w, {"yoperation", "report", "-rt", "jobsummary", "-dpath", w.file("report.txt")});
    return line.done(s);
}
bool execute(WalkWorld& w, WalkStep* s) { return reads(w, s, {"yoperation", "execute", "-req", "App_GetClientListRequest"}); }
bool script(WalkWorld& w, WalkStep* s) {
    return reads(w, s, {"yoperation", "execscript", "-dbn", "hubserv", "-sn", "GetVersionInfo"});
}
// The logs of a job written to a folder of the installation, which the store records.
bool sendLogs(WalkWorld& w, WalkStep* s) {
    WalkRow job;
    if (!w.pick("SELECT id FROM jobs", &job)) return false;
    Line line(w, {"yoperation", "sendlogs", "-j", job[0], "-dpath", w.root});
    keeps(line, "the collection of the job's logs is recorded", "SELECT count(*) FROM log_collections WHERE job_id = ?4");
    return line.done(s);
}

// The codes of a look-up that finds nothing, and of a row in use.
const Words kInUse = {"EntityHasActiveJob", "EntityInUse"};

}  // namespace

const std::vector<WalkKind>& walkKinds() {
    static const std::vector<WalkKind> kinds = {
        // Jobs
        {"yoperation backup", "yoperation", "backup", 40, true,
         {"BackupDisabled", "NoSuchStoragePolicy", "0x307", "0x308", "JobAlreadyRunning"}, backup},
        {"ysdkadmin jobstate", "ysdkadmin", "jobstate", 110, true, {"exit 2"}, jobState},
        {"yoperation jobcontrol", "yoperation", "jobcontrol", 14, true, {"JobStateRefused", "NoSuchJob", "0x303"},
         jobControl},
        {"yoperation jobcontrol -all", "yoperation", "jobcontrol", 2, true, {"JobStateRefused", "NoSuchJob"},
         jobControlAll},
        // Refused always, the pin left to retention: the kind writes nothing.
        {"yoperation jobcontrol pin", "yoperation", "jobcontrol", 6, false,
         {"JobStateRefused", "NoSuchJob", "PinFollowsRetention"}, pinJob},
        {"yoperation restore", "yoperation", "restore", 12, true,
         {"NoProtectedFiles", "DotSegmentPath", "0x303", "0x307", "0x308"}, restoreByPath},
        {"yoperation restore (Windows paths)", "yoperation", "restore", 6, true,
         {"NoProtectedFiles", "DotSegmentPath", "0x303", "0x307", "0x308"}, restoreWindowsPath},
        {"yoperation restore (several paths)", "yoperation", "restore", 5, true,
         {"NoProtectedFiles", "DotSegmentPath", "0x303", "0x307", "0x308"}, restoreSeveralPaths},
        {"yoperation restore -dc", "yoperation", "restore", 8, true,
         {"NoProtectedFiles", "DotSegmentPath", "0x303", "0x307", "0x308", "AgentNotInstalled"},
         restoreToAnotherClient},
        {"yoperation restore -j", "yoperation", "restore", 8, true,
         {"NoProtectedFiles", "NoSuchJob", "JobStateRefused", "0x303", "0x307", "0x308"}, restoreByJob},
        {"yoperation restore (database)", "yoperation", "restore", 5, true, {"NoProtectedFiles", "0x307", "0x308"},
         databaseRestore},
        {"yoperation restore -af (database)", "yoperation", "restore", 5, true,
         {"NoProtectedFiles", "0x307", "0x308", "AgentNotInstalled", "0x303"}, databaseRestoreFromFile},
        {"yoperation find", "yoperation", "find", 6, false, {"NoProtectedFiles", "DotSegmentPath", "0x303"}, find},
        {"yoperation auxcopy", "yoperation", "auxcopy", 12, true,
         {"AuxCopyToItsSource", "JobAlreadyRunning", "NoSuchCopy", "0x303"}, auxCopy},
        {"yoperation agedata", "yoperation", "agedata", 4, true, {"JobAlreadyRunning"}, ageData},
        {"yoperation agedata -delbyjobid", "yoperation", "agedata", 10, true,
         {"NoDataToPrune", "EntityHasActiveJob", "NoSuchJob", "0x303"}, pruneJob},
        {"yoperation agedata -delJobsOnAllCopies", "yoperation", "agedata", 4, true,
         {"NoDataToPrune", "EntityHasActiveJob", "NoSuchJob"}, pruneJobEverywhere},
        {"yoperation agedata -delbystoreid", "yoperation", "agedata", 3, true,
         {"NoDataToPrune", "EntityHasActiveJob", "NoSuchStoragePolicy"}, pruneStore},
        {"yoperation jobretention", "yoperation", "jobretention", 10, true,
         {"JobNotOnCopy", "NoSuchCopy", "NoSuchJob", "0x303"}, retention},
        {"yoperation drbackup", "yoperation", "drbackup", 4, true,
         {"JobAlreadyRunning", "NoDrStoragePolicy"}, drBackup},
        {"ysdkadmin drpolicy", "ysdkadmin", "drpolicy", 2, true, {"exit 2"}, drPolicy},
        {"yoperation move", "yoperation", "move", 3, true,
         {"AgentNotInstalled", "MoveToSameClient", "InstanceNotOnSources", "EntityExists", "EntityHasActiveJob",
          "0x303"},
         moveInstance},
        {"yoperation automaticupdate", "yoperation", "automaticupdate", 2, true, {"UpdateJobRunning", "0x307"},
         automaticUpdate},
        {"yoperation snap", "yoperation", "snap", 2, true,
         {"SnapshotMounted", "SnapshotNotMounted", "NoSuchSnapshot", "0x302"}, snapshot},
        {"yoperation replication", "yoperation", "replication", 2, true,
         {"ReplicationStateRefused", "NoSuchReplication", "0x303"}, replication},
        // Clients, agents, instances, backup sets, subclients
        {"ycreate backupset", "ycreate", "backupset", 4, true, {"EntityExists", "0x303"}, createBackupSet},
        {"ydelete backupset", "ydelete", "backupset", 4, true, {"EntityHasActiveJob", "0x306"}, deleteBackupSet},
        {"ycreate subclient", "ycreate", "subclient", 6, true, {"NameTaken", "0x303", "0x320"}, createSubclient},
        {"ymodify subclient", "ymodify", "subclient", 5, true, {"0x303", "0x320", "EntityHasActiveJob"},
         modifySubclient},
        {"ydelete subclient", "ydelete", "subclient", 5, true, {"EntityHasActiveJob", "0x30c"}, deleteSubclient},
        {"ycreate instance", "ycreate", "instance", 3, true, {"EntityExists", "0x303"}, createInstance},
        {"ymodify instance", "ymodify", "instance", 2, true, {"0x303"}, modifyInstance},
        {"ydelete dataagent", "ydelete", "dataagent", 1, true,
         {"EntityHasActiveJob", "AgentNotDeconfigured", "exit 3"}, deleteAgent},
        {"ydelete client", "ydelete", "client", 1, true,
         {"EntityHasActiveJob", "EntityInUse", "ClientNotDeconfigured", "exit 3"}, deleteClient},
        {"yoperation register", "yoperation", "register", 2, true, {"ClientExists"}, registerClient},
        {"yoperation dock", "yoperation", "dock", 1, true, {"AlreadyDocked", "0x307"}, dockClient},
        {"ymodify clientgroup", "ymodify", "clientgroup", 2, true, {"0x303"}, clientGroup},
        {"ymodify schedulepolicy", "ymodify", "schedulepolicy", 2, true, {"AlreadyAssociated", "NotAssociated"},
         schedulePolicy},
        {"ymodify globalfilter", "ymodify", "globalfilter", 1, true, {}, globalFilter},
        // Storage policies and copies
        {"ycreate sp", "ycreate", "sp", 4, true, {"StoragePolicyExists", "NoSuchDataPath", "0x303", "0x31c"},
         createPolicy},
        {"ydelete sp", "ydelete", "sp", 3, true,
         {"EntityHasActiveJob", "EntityInUse", "IncrementalPolicyInUse", "exit 3"}, deletePolicy},
        {"ycreate spcopy", "ycreate", "spcopy", 5, true, {"CopyExists", "NoSuchDataPath", "0x303", "0x31c"},
         createCopy},
        {"ydelete spcopy", "ydelete", "spcopy", 4, true, {"EntityHasActiveJob", "EntityInUse"}, deleteCopy},
        {"ymodify spcopy", "ymodify", "spcopy", 3, true, {"DataPathExists", "NoSuchDataPath", "0x31c"}, modifyCopy},
        {"ycreate repset", "ycreate", "repset", 1, true,
         {"ReplicationSetExists", "AgentNotInstalled", "0x303", "0x307", "0x308"},
         createReplicationSet},
        {"ycreate replicationpair", "ycreate", "replicationpair", 1, true, {"0x303", "0x307", "0x308"},
         createReplicationPair},
        // Client security
        {"yoperation setpassphrase", "yoperation", "setpassphrase", 1, true,
         {"PassPhraseExists", "NoPassPhrase", "PassPhraseMismatch", "0x307"},
         passPhrase},
        {"yoperation setencryptionprops", "yoperation", "setencryptionprops", 1, true, {}, encryption},
        // Users and user groups
        {"ycreate user", "ycreate", "user", 2, true, {"UserExists", "0x303"}, createUser},
        {"yoperation adduser", "yoperation", "adduser", 2, true, {"0x303"}, addUserToGroup},
        {"ysdkadmin addgroup", "ysdkadmin", "addgroup", 1, true, {"exit 2"}, addUserGroup},
        {"ymodify orvantapassword", "ymodify", "orvantapassword", 1, true, {}, userPassword},
        {"ymodify password", "ymodify", "password", 1, true, {"0x303"}, agentPassword},
        {"ylogin", "ylogin", "", 2, true, {}, signInSecond},
        {"ylogout", "ylogout", "", 1, true, {}, signOutSecond},
        {"ysdkadmin signin", "ysdkadmin", "signin", 1, true, {}, signInFirst},
        // Media
        {"ymedia export", "ymedia", "export", 6, true,
         {"MediumExported", "MediumNotInLibrary", "ExportPrevented", "LibraryNotEnabled", "0x31c", "NoSuchLocation", "BarcodeTwins",
          "TapetrailActionOpen", "0x303"},
         exportMedium},
        {"yoperation media", "yoperation", "media", 2, true,
         {"MediumExported", "MediumNotInLibrary", "ExportPrevented", "LibraryNotEnabled", "0x31c", "NoSuchLocation", "BarcodeTwins",
          "TapetrailActionOpen", "0x303"},
         exportByOperation},
        {"ymedia markbad", "ymedia", "markbad", 2, true, {"LibraryNotEnabled", "0x31c", "BarcodeTwins", "0x303"}, markBad},
        {"ymedia markfull", "ymedia", "markfull", 3, true,
         {"LibraryNotEnabled", "0x31c", "MediumMarkedBad", "BarcodeTwins", "0x303"}, markFull},
        {"ymedia markappend", "ymedia", "markappend", 3, true,
         {"LibraryNotEnabled", "0x31c", "MediumMarkedBad", "BarcodeTwins", "0x303"}, markAppendable},
        {"ymedia deletecontents", "ymedia", "deletecontents", 4, true,
         {"LibraryNotEnabled", "0x31c", "EntityHasActiveJob", "MediumLoaded", "MediumExported", "MediumNotInLibrary", "MediumMarkedBad",
          "BarcodeTwins", "0x303"},
         eraseMedium},
        {"ymedia discover", "ymedia", "discover", 3, true,
         {"BarcodeExists", "LibraryNotEnabled", "0x31c", "BadName", "0x303"}, discoverMedium},
        {"ylibrary discover", "ylibrary", "discover", 2, true, {"LibraryNotEnabled", "0x31c", "0x303"}, discoverLibrary},
        {"ylibrary import", "ylibrary", "import", 4, true, {"TapeLeftInPort", "LibraryNotEnabled", "0x31c"}, importTapes},
        {"ylibrary enable", "ylibrary", "enable", 3, true, {}, enableLibrary},
        {"ylibrary disable", "ylibrary", "disable", 1, true, {"EntityHasActiveJob"}, disableLibrary},
        {"ylibrary fullscan", "ylibrary", "fullscan", 1, true, {"LibraryNotEnabled", "0x31c", "0x303"}, fullScan},
        {"ylibrary reset", "ylibrary", "reset", 1, true, {"LibraryNotEnabled", "0x31c", "0x303"}, resetLibrary},
        {"ylibrary scratchpool", "ylibrary", "scratchpool", 3, true,
         {"ScratchPoolExists", "ScratchPoolInUse", "EntityInUse", "LibraryNotEnabled", "0x31c", "0x303"}, scratchPool},
        {"ymedia load", "ymedia", "load", 3, true,
         {"LibraryNotEnabled", "0x31c", "DriveNotEnabled", "DriveCleaning", "DriveOccupied", "MediumInDrive", "MediumExported", "MediumNotInLibrary",
          "BarcodeTwins", "0x303"},
         loadMedium},
        {"ymedia preventexport", "ymedia", "preventexport", 1, true, {"LibraryNotEnabled", "0x31c", "BarcodeTwins", "0x303"},
         prevent},
        {"ymedia allowexport", "ymedia", "allowexport", 1, true, {"LibraryNotEnabled", "0x31c", "BarcodeTwins", "0x303"},
         allow},
        {"ymedia verify", "ymedia", "verify", 1, false,
         {"LibraryNotEnabled", "0x31c", "BarcodeTwins", "MediumExported", "MediumNotInLibrary", "0x303"}, verifyMedium},
        {"ymedia verify -ob", "ymedia", "verify", 3, true,
         {"LibraryNotEnabled", "0x31c", "BarcodeTwins", "UniqueIdMismatch", "BarcodeExists", "MediumExported", "MediumNotInLibrary", "0x4",
          "0x303"},
         relabel},
        {"yoperation execscript SetMediaBarcode", "yoperation", "execscript", 2, true,
         {"UniqueIdMismatch", "BarcodeTwins", "BarcodeExists", "MediumExported", "ScriptInputsRefused"},
         relabelByScript},
        {"ydrive enable", "ydrive", "enable", 3, true, {"0x303"}, enableDrive},
        {"ydrive disable", "ydrive", "disable", 1, true, {"0x303"}, disableDrive},
        {"ydrive unload", "ydrive", "unload", 2, true,
         {"LibraryNotEnabled", "0x31c", "DriveNotEnabled", "DriveEmpty", "DriveCleaning", "0x303"}, unloadDrive},
        {"ydrive clean", "ydrive", "clean", 1, true,
         {"LibraryNotEnabled", "0x31c", "DriveNotEnabled", "DriveCleaning", "0x303"}, startCleaning},
        {"ydrive reset", "ydrive", "reset", 1, true, {"LibraryNotEnabled", "0x31c", "DriveNotEnabled", "0x303"}, resetDrive},
        {"ydrive stampmedia", "ydrive", "stampmedia", 2, true,
         {"LibraryNotEnabled", "0x31c", "DriveNotEnabled", "DriveEmpty", "DriveCleaning", "BarcodeExists", "BadName", "0x303"},
         stampMedium},
        {"ydrive verify", "ydrive", "verify", 1, false,
         {"LibraryNotEnabled", "0x31c", "DriveNotEnabled", "exit 2", "0x303"}, verifyDrive},
        {"ydelete mediaagent", "ydelete", "mediaagent", 1, true, {"MediaAgentInUse", "EntityHasActiveJob", "exit 3"},
         deleteMediaAgent},
        // What happens outside the commands
        {"ysdkadmin load (a tape in a port)", "ysdkadmin", "load", 5, true, {"exit 2"}, tapeInPort},
        {"ysdkadmin load (a deduplication store)", "ysdkadmin", "load", 1, true, {"exit 2"}, dedupStore},
        {"ysdkadmin load (a label of another tape)", "ysdkadmin", "load", 2, true, {"exit 2"}, labelOfAnother},
        {"ysdkadmin load (a kept twin)", "ysdkadmin", "load", 1, true, {"exit 2"}, keptTwin},
        // Media tracking
        {"ycreate location", "ycreate", "location", 3, true, {"LocationExists", "0x303"}, createLocation},
        {"ycreate container", "ycreate", "container", 3, true, {"ContainerExists", "0x303"}, createContainer},
        {"ycreate shelf", "ycreate", "shelf", 2, true, {"ShelfExists", "0x303"}, createShelf},
        {"ycreate iron", "ycreate", "iron", 1, true, {"IronMountainExists", "0x303"}, createIron},
        {"ycreate trp", "ycreate", "trp", 4, true, {"TapetrailPolicyExists", "0x303"}, createTapetrailPolicy},
        {"ymodify location -newname", "ymodify", "location", 1, true, {"LocationExists", "0x303"}, renameLocation},
        {"ymodify container -newname", "ymodify", "container", 1, true, {"ContainerExists", "0x303"},
         renameContainer},
        {"ymodify shelf -o 1", "ymodify", "shelf", 1, true, {"ShelfExists", "0x303"}, renameShelf},
        {"ymodify container", "ymodify", "container", 2, true, {"0x303", "ContainerFull"}, modifyContainer},
        {"ymodify location", "ymodify", "location", 1, true, {"0x303"}, modifyLocation},
        {"ymodify shelf -o 2", "ymodify", "shelf", 3, true,
         {"BadName", "BarcodeExists", "MediumExported", "EntityHasActiveJob", "MediumLoaded", "BarcodeTwins", "0x303"}, shelveMedia},
        {"ymodify trp", "ymodify", "trp", 2, true, {"TapetrailActionOpen", "0x303"}, modifyTapetrailPolicy},
        {"ydelete location", "ydelete", "location", 1, true, {"TrackingPlaceInUse"}, deleteLocation},
        {"ydelete container", "ydelete", "container", 1, true, {"TrackingPlaceInUse"}, deleteContainer},
        {"ydelete shelf", "ydelete", "shelf", 1, true, {"TrackingPlaceInUse"}, deleteShelf},
        {"ydelete iron", "ydelete", "iron", 1, true, {}, deleteIron},
        {"ydelete trp", "ydelete", "trp", 2, true, {"TapetrailActionOpen"}, deleteTapetrailPolicy},
        {"yoperation tapetrail", "yoperation", "tapetrail", 5, true, {"TapetrailActionOpen"}, runTapetrailPolicy},
        {"yoperation traction", "yoperation", "traction", 7, true,
         {"TRActionStateRefused", "TapetrailActionOpen", "NoSuchTRAction", "0x303", "0x31c"}, steerTapetrailAction},
        {"yoperation traction -cmd container", "yoperation", "traction", 3, true,
         {"TRActionStateRefused", "MediaNotInAction", "NoSuchContainer", "ContainerFull", "0x303", "0x31c"},
         boxTapetrailMedia},
        // Reading
        {"ylist client", "ylist", "client", 1, false, {}, listClients},
        {"ylist dataagent", "ylist", "dataagent", 1, false, {}, listDataAgents},
        {"ylist instance", "ylist", "instance", 1, false, {}, listInstances},
        {"ylist backupset", "ylist", "backupset", 1, false, {}, listBackupSets},
        {"ylist subclient", "ylist", "subclient", 1, false, {}, listSubclients},
        {"ylist sp", "ylist", "sp", 1, false, {}, listPolicies},
        {"ylist spcopy", "ylist", "spcopy", 1, false, {}, listCopies},
        {"ylist mediaagent", "ylist", "mediaagent", 1, false, {}, listMediaAgents},
        {"ylist library", "ylist", "library", 1, false, {}, listLibraries},
        {"ylist masterdrivepool", "ylist", "masterdrivepool", 1, false, {"0x31c"}, listMasterDrivePools},
        {"ylist job", "ylist", "job", 2, false, {}, listJobs},
        {"ylist location", "ylist", "location", 1, false, {}, listLocations},
        {"ylist trp", "ylist", "trp", 1, false, {}, listTapetrailPolicies},
        {"ylist drivepool", "ylist", "drivepool", 1, false, {"0x31c"}, listDrivePools},
        {"ylist media", "ylist", "media", 2, false, {"0x31c"}, listMedia},
        {"ylist jobsummary", "ylist", "jobsummary", 1, false, {}, listJobSummary},
        {"ylist quickmedia", "ylist", "quickmedia", 1, false, {}, listQuickMedia},
        {"ylist scratchpool", "ylist", "scratchpool", 1, false, {"0x31c"}, listScratchPools},
        {"ylist drive", "ylist", "drive", 1, false, {"0x31c"}, listDrives},
        {"ylist jobhistory", "ylist", "jobhistory", 1, false, {}, listJobHistory},
        {"ylist lastjob", "ylist", "lastjob", 1, false, {}, listLastJob},
        {"ylist clientgroup", "ylist", "clientgroup", 1, false, {}, listClientGroups},
        {"ylist globalfilter", "ylist", "globalfilter", 1, false, {}, listGlobalFilters},
        {"ylist schedulepolicy", "ylist", "schedulepolicy", 1, false, {}, listSchedulePolicies},
        {"ylist schedule", "ylist", "schedule", 1, false, {}, listSchedules},
        {"ylist replicationset", "ylist", "replicationset", 1, false, {"0x303"}, listReplicationSets},
        {"ylist replicationpair", "ylist", "replicationpair", 1, false, {"0x303"}, listReplicationPairs},
        {"ylist usergroup", "ylist", "usergroup", 1, false, {}, listUserGroups},
        {"ylist snap", "ylist", "snap", 1, false, {}, listSnaps},
        {"ylist container", "ylist", "container", 1, false, {}, listContainers},
        {"ylist shelf", "ylist", "shelf", 1, false, {}, listShelves},
        {"ylist iron", "ylist", "iron", 1, false, {}, listIron},
        {"ylist traction", "ylist", "traction", 1, false, {}, listTapetrailActions},
        {"ylist backupfiles", "ylist", "backupfiles", 1, false, {}, listBackupFiles},
        {"ylist mediacontents", "ylist", "mediacontents", 1, false, {}, listMediaContents},
        {"yinfo backupset", "yinfo", "backupset", 1, false, {}, infoBackupSet},
        {"yinfo instance", "yinfo", "instance", 1, false, {}, infoInstance},
        {"yinfo media", "yinfo", "media", 1, false, {"exit 2"}, infoMedia},
        {"yinfo subclient", "yinfo", "subclient", 1, false, {}, infoSubclient},
        {"yoperation checkready", "yoperation", "checkready", 1, false, {"exit 3", "exit 4"}, checkReadiness},
        {"yoperation report", "yoperation", "report", 1, false, {}, report},
        {"yoperation execute", "yoperation", "execute", 1, false, {}, execute},
        {"yoperation execscript", "yoperation", "execscript", 1, false, {}, script},
        {"yoperation sendlogs", "yoperation", "sendlogs", 1, true, {}, sendLogs},
    };
    return kinds;
}

const std::map<std::string, std::string>& walkVerbsLeftOut() {
    static const std::map<std::string, std::string> leftOut = {
        {"ycurl", "a web request: it reaches a web server, never the store"},
        {"yoperation capture", "no longer supported: refused before a session opens"},
        {"yoperation merge", "no longer supported: refused before a session opens"},
        {"ylist submitXML", "runs index test cases from files against the index server, never the store"},
    };
    return leftOut;
}

namespace {

// What a step naming no row is refused with, by the tools' look-ups (0x303)
// or the Hubserve's.
const std::vector<std::string> kNoRowCodes = {
    "0x303",          "NoSuchEntity", "NoSuchStoragePolicy", "NoSuchCopy",          "NoSuchLibrary",
    "NoSuchScratchPool", "NoSuchLocation", "NoSuchMedium", "NoSuchDrive",        "NoSuchContainer",
    "NoSuchShelf",    "NoSuchTapetrailPolicy", "NoSuchMediaAgent", "NoSuchUser", "NoSuchUserGroup",
    "NoSuchClientGroup", "NoSuchSchedulePolicy", "NoSuchReplication", "NoSuchIronMountain", "NoSuchDataPath",
    "NoMediumOfBarcode", "AgentNotInstalled", "InstanceNotOnSources"};

std::vector<std::string> withCodes(std::vector<std::string> codes, std::initializer_list<std::string> more) {
    codes.insert(codes.end(), more);
    return codes;
}

}  // namespace

const std::vector<std::string>& walkGoneCodes() {
    // Gone, or retired: a client or Datapod deconfigured (0x307, 0x308).
    static const std::vector<std::string> gone = withCodes(kNoRowCodes, {"0x307", "0x308"});
    return gone;
}

const std::vector<std::string>& walkFlavourCodes(WalkFlavour flavour) {
    static const std::vector<std::string> none;
    // A near twin or an unknown name: refused as a name no row has, or as a
    // name no row may have.
    static const std::vector<std::string> names = withCodes(
        kNoRowCodes, {"0x302", "BadName", "NameTooLong", "ClientExists", "BadClientHostName", "SignInRefused"});
    static const std::vector<std::string> secondUser = {"NotAdministrator", "NotSignedIn"};
    switch (flavour) {
    case WalkFlavour::Twin:
    case WalkFlavour::Stranger: return names;
    case WalkFlavour::SecondUser: return secondUser;
    case WalkFlavour::Plain: break;
    }
    return none;
}

}  // namespace ytest
