// The kinds of the walk's steps (support/StoreWalk.h), one row each: the tool
// verb it runs, how often it is drawn, whether it writes, the codes it may
// answer, and how it draws a step from the pools of what the store holds,
// with what its success promises. A kind whose pool is empty draws nothing.

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <strings.h>
#include <utility>
#include <vector>

#include "services/AppTypes.h"
#include "support/StoreWalkWorld.h"
#include "ysdk/JobKinds.h"
#include "ysdk/JobRecords.h"
#include "ysdk/RequestText.h"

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
    // An option naming a row of a kind of the walk's model by the rule of its
    // road (under the row its name `parent` reaches): answers its index among
    // the step's names, for the step's effect.
    int named(const std::string& option, const std::string& value, const std::string& kind,
              WalkRule rule = WalkRule::OneRule, int parent = -1, const std::string& type = "") {
        name(option, value);
        return addName({step_.words.size() - 1, "", kind, rule, parent, type});
    }
    // An option giving the id of a row, which no flavour changes.
    int id(const std::string& option, const std::string& value, const std::string& kind,
           WalkRule rule = WalkRule::Digits) {
        add({option, value});
        return addName({step_.words.size() - 1, "", kind, rule, -1, ""});
    }
    // An option giving the name of a new row (or a new name of a row): the
    // model finds the row that bears it already, if any, which takes it.
    int fresh(const std::string& option, const std::string& value, const std::string& kind,
              WalkRule rule = WalkRule::OneRule, int parent = -1, const std::string& type = "") {
        add({option, value});
        return freshWord(step_.words.size() - 1, kind, rule, parent, type);
    }
    int freshWord(size_t word, const std::string& kind, WalkRule rule = WalkRule::OneRule, int parent = -1,
                  const std::string& type = "") {
        return addName({word, "", kind, rule, parent, type, WalkUse::Gives});
    }
    // A word already added that names a row (an admin tool's word).
    int wordNames(size_t word, const std::string& kind, WalkRule rule, int parent = -1,
                  WalkUse use = WalkUse::Names) {
        return addName({word, "", kind, rule, parent, "", use});
    }
    // A name the step types elsewhere than in its words (in a file, or as
    // the road's default): the row it names by the rule of its road.
    int typed(const std::string& value, const std::string& kind, WalkRule rule = WalkRule::OneRule, int parent = -1,
              const std::string& type = "") {
        return addName({0, value, kind, rule, parent, type});
    }
    // A code of its kind it may not answer where its name `name` reaches the
    // row `id`, and why.
    Line& rulesOut(std::string code, std::string why, int name, int64_t id) {
        step_.ruledOut.push_back({std::move(code), std::move(why), name, id});
        return *this;
    }
    // A text its success prints: a warning it owes.
    Line& says(std::string text) {
        step_.says.push_back(std::move(text));
        return *this;
    }
    size_t size() const { return step_.words.size(); }
    // What its success does, after what the effects given before do.
    Line& effect(WalkEffect effect) {
        if (!effect) return *this;
        if (!step_.effect) {
            step_.effect = std::move(effect);
            return *this;
        }
        step_.effect = [first = std::move(step_.effect), then = std::move(effect)](WalkModelChange& m) {
            first(m);
            then(m);
        };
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
    int addName(WalkName name) {
        step_.names.push_back(std::move(name));
        return static_cast<int>(step_.names.size()) - 1;
    }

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

// ---- The model's effects ----

std::string idText(int64_t id) { return id ? std::to_string(id) : ""; }

// The job the step printed is new, of the operation, holding the values given.
void jobStarted(WalkModelChange& m, const std::string& operation, std::map<std::string, std::string> values = {}) {
    values["operation"] = operation;
    const int64_t job = m.printedJob();
    m.make("jobs", std::to_string(job), 0, std::move(values), job);
}
// A value of the row a name reached, as the model holds it.
std::string valueOf(const WalkModelChange& m, const std::string& kind, int64_t id, const std::string& attribute) {
    const ModelRow* row = m.row(kind, id);
    if (!row) return "";
    const auto found = row->values.find(attribute);
    return found == row->values.end() ? "" : found->second;
}
std::string nameOf(const WalkModelChange& m, const std::string& kind, int64_t id) {
    const ModelRow* row = m.row(kind, id);
    return row ? row->name : "";
}
// Data written to media, or pruned off a copy, fills or frees them: which
// media it writes and which become spares again, and of which pool, is the
// Hubserve's to say.
void mediaWritten(WalkModelChange& m) {
    for (const auto& [id, medium] : m.rows("media")) {
        for (const char* value : {"status", "scratch_pool_id", "copy_id"}) m.leave("media", id, value);
    }
}
// A value of an argument file as its reader reads it: without the blanks
// (ASCII white space) around it.
std::string asFileReads(const std::string& value) {
    const size_t first = value.find_first_not_of(" \t\n\v\f\r");
    if (first == std::string::npos) return "";
    return value.substr(first, value.find_last_not_of(" \t\n\v\f\r") - first + 1);
}
// A job in this state is still in flight.
bool activeState(const std::string& state) {
    return state != "Completed" && state != "Failed" && state != "Killed";
}

// An id as typed: mostly its digits, now and then with what no id holds
// around them (a sign, a blank, letters, a fraction, a second id), which a
// road that acts on the id refuses and one that only reads it takes from the
// digits it begins with.
std::string idAsTyped(WalkWorld& world, const std::string& id) {
    if (!world.chance(0.15)) return id;
    static const std::vector<std::pair<std::string, std::string>> around = {
        {"", "abc"}, {"+", ""}, {" ", ""}, {"", ".0"}, {"", ",1"}, {"0", ""}, {"", " "}, {"", "e2"}};
    const auto& [before, after] = world.oneOf(around);
    return before + id + after;
}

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
// Whether a path is read as a Windows path: it holds a backslash or begins with a drive.
bool windowsPath(const std::string& path) {
    return path.find('\\') != std::string::npos || (path.size() > 1 && path[1] == ':');
}
// A path as typed: as held about half the time, else below it, with a "."
// or ".." segment, in the other separator, in another letter case, or
// ending in dots or blanks, which Windows drops. `held` says whether the path
// rule reads it as the path held (as held; on Windows in the other separator
// or another case).
struct TypedPath {
    std::string text;
    bool held = false;
};
TypedPath pathAsTyped(WalkWorld& world, const std::string& path) {
    const bool windows = windowsPath(path);
    const std::string separator = windows ? "\\" : "/";
    const std::string joined = path.size() > 1 && path.back() == separator[0] ? path : path + separator;
    switch (world.below(20)) {
    case 0: return {joined + "a"};
    case 1: return {joined + ".."};
    case 2:
    case 9: {
        std::string other = path;
        std::replace(other.begin(), other.end(), windows ? '\\' : '/', windows ? '/' : '\\');
        return {other, windows};
    }
    case 3:
    case 10:
    case 11: {
        std::string other = path;
        std::transform(other.begin(), other.end(), other.begin(), [](unsigned char c) { return std::toupper(c); });
        return {other, windows};
    }
    case 4: return {joined + "." + separator + "a"};
    case 5: return {joined + ".. "};
    case 6: return {path + "."};
    case 7: return {path + " "};
    case 8: return {joined + ". ."};
    default: return {path, true};
    }
}
// The model's own reading of a path asked for: whether it holds a "." or
// ".." segment. On Windows both separators separate, a drive ends a segment,
// and a last segment of dots and blanks alone that begins with a dot climbs
// as ".." does, as Windows drops the dots and blanks a name ends with.
bool climbs(const std::string& path) {
    const bool windows = windowsPath(path);
    std::vector<std::string> segments(1);
    for (size_t i = 0; i < path.size(); ++i) {
        const char c = path[i];
        if (c == '/' || (windows && c == '\\') || (windows && i == 1 && c == ':')) {
            if (windows && i == 1 && c == ':') segments.back() += c;
            segments.emplace_back();
        } else {
            segments.back() += c;
        }
    }
    while (segments.size() > 1 && segments.back().empty()) segments.pop_back();
    for (const std::string& segment : segments)
        if (segment == "." || segment == "..") return true;
    const std::string& last = segments.back();
    return windows && !last.empty() && last[0] == '.' && last.find_first_not_of(". ") == std::string::npos;
}

// ---- Jobs ----

bool backup(WalkWorld& world, WalkStep* step) {
    WalkRow s;
    if (!world.pick(kSubclients, &s)) return false;
    static const Words levels = {"Y_FULL", "Y_INC", "Y_DIFF", "Y_SYNTH"};
    Line line(world, {"yoperation", "backup"});
    const int c = line.named("-c", s[0], "clients");
    line.add({"-a", appName(s[1])});
    const int i = line.named("-i", s[2], "instances", WalkRule::OneRule, c, s[1]);
    const int b = line.named("-b", s[3], "backup_sets", WalkRule::OneRule, i);
    const int sc = line.named("-s", s[4], "subclients", WalkRule::OneRule, b);
    line.add({"-t", world.oneOf(levels)});
    line.effect([=](WalkModelChange& m) {
        jobStarted(m, "Backup",
                   {{"client_id", idText(m.reached(c))}, {"instance_id", idText(m.reached(i))},
                    {"backup_set_id", idText(m.reached(b))}, {"subclient_id", idText(m.reached(sc))},
                    {"storage_policy", valueOf(m, "subclients", m.reached(sc), "storage_policy")}});
    });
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
    const int j = line.wordNames(3, "jobs", WalkRule::Digits);
    keeps(line, "the job is in the state asked", "SELECT lower(state) = lower(?5) FROM jobs WHERE id = ?4");
    // A job completed has written its data to media the Hubserve chose.
    line.effect([=](WalkModelChange& m) {
        m.set("jobs", m.reached(j), "state", m.word(4));
        if (m.word(4) == "Completed") mediaWritten(m);
    });
    return line.input("").done(step);
}

bool jobControl(WalkWorld& world, WalkStep* step) {
    WalkRow job;
    if (!world.pick("SELECT id, state FROM jobs WHERE " + kActive, &job)) return false;
    // A suspended job is resumed, another suspended; now and then either is killed.
    const std::string operation = world.chance(0.25) ? "kill" : job[1] == "Suspended" ? "resume" : "suspend";
    Line line(world, {"yoperation", "jobcontrol", "-o", operation});
    const int j = line.id("-j", idAsTyped(world, job[0]), "jobs");
    line.effect([=](WalkModelChange& m) {
        if (m.after("-o") == "resume") m.leave("jobs", m.reached(j), "state");
        else m.set("jobs", m.reached(j), "state", m.after("-o") == "kill" ? "Killed" : "Suspended");
    });
    keeps(line, "a killed job is killed, a suspended one suspended and a resumed one no longer suspended",
          "SELECT CASE ?4 WHEN 'kill' THEN state = 'Killed' WHEN 'suspend' THEN state = 'Suspended' "
          "ELSE state <> 'Suspended' END FROM jobs WHERE id = ?81");
    return line.done(step);
}

bool jobControlAll(WalkWorld& world, WalkStep* step) {
    if (!world.any("SELECT 1 FROM jobs WHERE " + kActive)) return false;
    const bool suspend = world.chance(0.3);
    Line line(world, {"yoperation", "jobcontrol", "-o", suspend ? "suspend" : "resume", "-all"});
    line.effect([](WalkModelChange& m) {
        for (const auto& [id, row] : m.rows("jobs"))
            if (activeState(row.values.at("state"))) m.leave("jobs", id, "state");
    });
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

// An entry of the index (f) that a restore is offered: of no job, or of a
// job a copy holds.
const char* const kOfferedEntry = "(f.job_id IS NULL OR EXISTS (SELECT 1 FROM job_copies h WHERE h.job_id = f.job_id))";
// What a restore of protected files picks: client, agent, instance, backup
// set, path, client id, platform, backup set id and whether the entry is
// offered, of an entry of the index of a family.
bool protectedEntry(WalkWorld& world, const std::string& family, WalkRow* entry) {
    return world.pick(
        "SELECT c.name, i.type_id, i.name, b.name, f.path, c.id, c.platform, b.id, " + std::string(kOfferedEntry) +
            " FROM protected_files f JOIN clients c ON c.id = f.client_id JOIN backup_sets b ON b.id = "
            "f.backup_set_id JOIN instances i ON i.id = b.instance_id WHERE c.inactive = 0 AND i.type_id " + family,
        entry);
}
// The source a restore of files names, by client, instance and backup set
// (the step's first names, ?81 to ?83 of its promises).
struct RestoreSource {
    int client, instance, backupSet;
    std::string type;  // the agent type
};
RestoreSource restoreSource(Line& line, const WalkRow& e) {
    const int c = line.named("-sc", e[0], "clients");
    line.add({"-a", appName(e[1])});
    const int i = line.named("-i", e[2], "instances", WalkRule::OneRule, c, e[1]);
    return {c, i, line.named("-b", e[3], "backup_sets", WalkRule::OneRule, i), e[1]};
}
// Now and then an argument file holds a key the command does not read:
// another command's (a database restore's, a creation's), one misspelt, one
// in other case; a success names it in a warning.
// The keys of other commands, and misspelt ones, that a restore of files
// and a find read none of; those a database restore reads none of.
const Words kStrayFileKeys = {"client", "sp", "storagepolicy", "restoretime", "targetdb",
                              "destclient", "sourcepath", "Destinationpath", "source paths"};
const Words kStrayDatabaseKeys = {"client", "sp", "storagepolicy", "destinationpath", "sourcepathsfile",
                                  "destclient", "destinationclinet", "Instance", "source client"};
std::string strayKeys(WalkWorld& world, Line& line, const Words& keys) {
    if (!world.chance(0.25)) return "";
    const std::string key = world.oneOf(keys);
    line.says("holds the key [" + key + "], which this command does not read");
    return "[" + key + "]\nweb01\n";
}
// Whether a job of the operation writes data onto its storage policy's
// primary copy (a backup, an archive ...), which a restore by path or by job
// then reads: SQL from the kinds of job.
std::string writesData(const std::string& operation) {
    std::string listed;
    for (const ysdk::JobKind& kind : ysdk::jobKinds())
        if (kind.writes == ysdk::data::Writes::PrimaryCopy)
            listed += (listed.empty() ? "'" : ", '") + std::string(kind.operation) + "'";
    return operation + " IN (" + listed + ")";
}
// A restore that started into a client the model holds deconfigured, or
// whose Datapod of the type it holds deconfigured, should have been refused.
void intoConfigured(WalkModelChange& m, int64_t client, const std::string& type) {
    bool agentRetired = false;
    for (const auto& [id, agent] : m.rows("agents"))
        agentRetired = agentRetired || (agent.parent == client && agent.name == type && agent.values.at("inactive") != "0");
    if (valueOf(m, "clients", client, "inactive") != "0" || agentRetired)
        m.wrong("a restore into " + nameOf(m, "clients", client) + ", whose client or Datapod is deconfigured, started");
}
// The restore the step printed: of the source named, into the destination
// client named (the source's own without one), reading completed jobs that
// wrote data of the backup set named; refused where a path asked for climbs.
void restoreStarted(Line& line, const RestoreSource& source, int destination, const Words& paths,
                    const std::string& destinationPath) {
    line.effect([=](WalkModelChange& m) {
        for (const std::string& path : paths)
            if (climbs(path)) m.wrong("the restore of " + path + ", which climbs, started");
        const int64_t into = destination >= 0 ? m.reached(destination) : m.reached(source.client);
        intoConfigured(m, into, source.type);
        jobStarted(m, "Restore",
                   {{"client_id", idText(m.reached(source.client))}, {"instance_id", idText(m.reached(source.instance))},
                    {"backup_set_id", idText(m.reached(source.backupSet))}, {"destination_client_id", idText(into)}});
    });
    started(line, "Restore", same("j.client_name", line.at("-sc")));
    line.promise("it reads completed jobs that wrote data of the backup set named, at least one",
                 "SELECT 'job ' || r.job_id || ' it reads is no completed job that wrote data of the backup set' FROM "
                 "jobs_read r JOIN jobs b ON b.id = r.job_id WHERE r.reader_job_id = ?99 AND NOT (" +
                     writesData("b.operation") +
                     " AND "
                     "b.state = 'Completed' AND b.backup_set_id = ?83) UNION ALL SELECT 'it reads no job' WHERE NOT "
                     "EXISTS (SELECT 1 FROM jobs_read WHERE reader_job_id = ?99)");
    line.promise("it restores to the path asked",
                 "SELECT 'it restores elsewhere: ' || options FROM jobs WHERE id = ?99 AND "
                 "instr(options, 'destinationPath=' || ?91 || ' ') = 0",
                 "", {destinationPath});
}
// Whether a path as typed names an entry of the index offered to a restore
// of the entry `e` (protectedEntry()), by the path rule: the entry's own
// path, as held or (Windows) in another case or separator.
bool namesOfferedEntry(const TypedPath& path, const WalkRow& e, const std::string& offered) {
    return offered == "1" && path.held && (path.text == e[4] || e[1] == "33");
}
// A restore of paths that each name an entry offered is not refused as
// finding none, where its backup set's name reaches the backup set of `e`.
void findsEntries(Line& line, const RestoreSource& source, const WalkRow& e) {
    line.rulesOut("NoProtectedFiles", "each path asked names an entry of the backup set offered to a restore",
                  source.backupSet, std::stoll(e[7]));
}

bool restoreByPath(WalkWorld& world, WalkStep* step) {
    WalkRow e;
    if (!protectedEntry(world, "= 29", &e)) return false;
    Line line(world, {"yoperation", "restore"});
    const RestoreSource source = restoreSource(line, e);
    const TypedPath path = pathAsTyped(world, e[4]);
    line.add({"-spath", path.text, "-dpath", "/restored"});
    restoreStarted(line, source, -1, {path.text}, "/restored");
    if (namesOfferedEntry(path, e, e[8])) findsEntries(line, source, e);
    return line.done(step);
}

// A restore of a Windows client's files, whose paths compare without case.
bool restoreWindowsPath(WalkWorld& world, WalkStep* step) {
    WalkRow e;
    if (!protectedEntry(world, "= 33", &e)) return false;
    Line line(world, {"yoperation", "restore"});
    const RestoreSource source = restoreSource(line, e);
    const TypedPath path = pathAsTyped(world, e[4]);
    line.add({"-spath", path.text, "-dpath", "E:\\Restored"});
    restoreStarted(line, source, -1, {path.text}, "E:\\Restored");
    if (namesOfferedEntry(path, e, e[8])) findsEntries(line, source, e);
    return line.done(step);
}

// Several paths of one backup set in one restore, through an argument file.
bool restoreSeveralPaths(WalkWorld& world, WalkStep* step) {
    WalkRow e;
    if (!protectedEntry(world, "IN (29, 33)", &e)) return false;
    // Each path, and whether the backup set picked holds an entry of it offered to a restore.
    const WalkRows others = world.rows(
        "SELECT DISTINCT o.path, EXISTS (SELECT 1 FROM protected_files f WHERE f.path = o.path AND "
        "f.backup_set_id = ?3 AND " + std::string(kOfferedEntry) + ") FROM protected_files o JOIN backup_sets b ON "
        "b.id = o.backup_set_id WHERE b.name = ?1 AND o.client_id = ?2 LIMIT 3",
        {e[3], e[5], e[7]});
    Words paths;
    std::string text;
    bool found = true;
    for (const WalkRow& other : others) {
        WalkRow entry = e;
        entry[4] = other[0];
        const TypedPath path = pathAsTyped(world, other[0]);
        found = found && namesOfferedEntry(path, entry, other[1]);
        paths.push_back(path.text);
        text += path.text + "\n";
    }
    Line line(world, {"yoperation", "restore"});
    const RestoreSource source = restoreSource(line, e);
    const std::string destination = e[6] == "0" ? "E:\\Restored" : "/restored";
    line.add({"-af", line.file("several-paths.af", "[sourcepaths]\n" + text + strayKeys(world, line, kStrayFileKeys) +
                                                       "[destinationpath]\n" + destination + "\n")});
    restoreStarted(line, source, -1, paths, destination);
    if (found) findsEntries(line, source, e);
    return line.done(step);
}

// A restore into another client of the same family (-dc): now and then one
// deconfigured, or whose Datapod is, which is refused.
bool restoreToAnotherClient(WalkWorld& world, WalkStep* step) {
    WalkRow e, destination;
    if (!protectedEntry(world, "IN (29, 33)", &e)) return false;
    const std::string clients = "SELECT c.name FROM clients c JOIN agents a ON a.client_id = c.id AND a.type_id = ?1 "
                                "WHERE c.id <> ?2 AND ";
    if (!(world.chance(0.2) && world.pick(clients + "(c.inactive <> 0 OR a.inactive <> 0)", &destination, {e[1], e[5]})) &&
        !world.pick(clients + "c.inactive = 0 AND a.inactive = 0", &destination, {e[1], e[5]}))
        return false;
    Line line(world, {"yoperation", "restore"});
    const RestoreSource source = restoreSource(line, e);
    line.add({"-spath", e[4]});
    const int into = line.named("-dc", destination[0], "clients");
    const std::string path = e[6] == "0" ? "E:\\Restored" : "/restored";
    line.add({"-dpath", path});
    restoreStarted(line, source, into, {e[4]}, path);
    if (e[8] == "1") findsEntries(line, source, e);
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
    const RestoreSource source = restoreSource(line, b);
    line.id("-j", idAsTyped(world, b[4]), "jobs");  // the step's fourth name: ?84
    const std::string path = b[1] == "33" ? "E:\\Restored" : "/restored";
    line.add({"-dpath", path});
    restoreStarted(line, source, -1, {}, path);
    line.promise("it reads the job asked alone",
                 "SELECT 'it reads job ' || job_id FROM jobs_read WHERE reader_job_id = ?99 AND job_id <> ?84");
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
// A database restore the step printed: of the instance named, into the
// destination client named (the source's own without one), reading completed
// backups of the instance.
void databaseRestoreStarted(Line& line, int client, int instance, int destination) {
    line.effect([=](WalkModelChange& m) {
        const int64_t into = destination >= 0 ? m.reached(destination) : m.reached(client);
        intoConfigured(m, into, "22");
        jobStarted(m, "Restore",
                   {{"client_id", idText(m.reached(client))}, {"instance_id", idText(m.reached(instance))},
                    {"destination_client_id", idText(into)}});
    });
    line.promise("it reads completed backups of the instance named, at least one",
                 "SELECT 'job ' || r.job_id || ' it reads is no completed backup of the instance' FROM jobs_read r "
                 "JOIN jobs b ON b.id = r.job_id WHERE r.reader_job_id = ?99 AND NOT (b.operation = 'Backup' AND "
                 "b.state = 'Completed' AND b.instance_id = ?82) UNION ALL SELECT 'it reads no job' WHERE NOT "
                 "EXISTS (SELECT 1 FROM jobs_read WHERE reader_job_id = ?99)");
}
bool databaseRestore(WalkWorld& world, WalkStep* step) {
    WalkRow d;
    if (!restorableInstance(world, &d)) return false;
    Line line(world, {"yoperation", "restore"});
    const int c = line.named("-sc", d[0], "clients");
    line.add({"-a", "Y_ORACLE"});
    const int i = line.named("-i", d[1], "instances", WalkRule::OneRule, c, "22");
    databaseRestoreStarted(line, c, i, -1);
    return line.done(step);
}
// A database restore whose request comes from an argument file, now and then
// into another client, its names now and then in other case.
bool databaseRestoreFromFile(WalkWorld& world, WalkStep* step) {
    WalkRow d, other;
    if (!restorableInstance(world, &d)) return false;
    Line line(world, {"yoperation", "restore"});
    const std::string client = world.chance(0.15) ? world.otherCase(d[0]) : d[0];
    const std::string instance = world.chance(0.15) ? world.otherCase(d[1]) : d[1];
    const int c = line.typed(asFileReads(client), "clients");
    const int i = line.typed(asFileReads(instance), "instances", WalkRule::OneRule, c, "22");
    std::string text = "[sourceclient]\n" + client + "\n[dataagent]\nY_ORACLE\n[instance]\n" + instance + "\n";
    int into = -1;
    if (world.chance(0.3) &&
        world.pick("SELECT c.name FROM clients c JOIN agents a ON a.client_id = c.id AND a.type_id = 22 WHERE "
                   "c.inactive = 0 AND a.inactive = 0 AND c.id <> ?1",
                   &other, {d[2]})) {
        into = line.typed(asFileReads(other[0]), "clients");
        text += "[destinationclient]\n" + other[0] + "\n";
    }
    text += strayKeys(world, line, kStrayDatabaseKeys);
    line.add({"-af", line.file("database-restore.af", text)});
    databaseRestoreStarted(line, c, i, into);
    line.promise("a Restore job of the instance asked",
                 "SELECT 'job ' || ?99 || ' is no restore of the instance' WHERE NOT EXISTS (SELECT 1 FROM jobs j "
                 "WHERE j.id = ?99 AND j.operation = 'Restore' AND j.client_id = ?81 AND j.instance_id = ?82)");
    return line.done(step);
}

// A find over what a backup set holds, its request in an argument file.
bool find(WalkWorld& world, WalkStep* step) {
    WalkRow e;
    if (!protectedEntry(world, "IN (29, 33)", &e)) return false;
    Line line(world, {"yoperation", "find"});
    const int c = line.typed(asFileReads(e[0]), "clients");
    const int i = line.typed(e[2], "instances", WalkRule::OneRule, c, e[1]);
    line.typed(asFileReads(e[3]), "backup_sets", WalkRule::OneRule, i);
    line.add({"-af", line.file("find.af", "[sourceclient]\n" + e[0] + "\n[dataagent]\n" + appName(e[1]) +
                                              "\n[backupset]\n" + e[3] + "\n[options]\nYR_BROWSE\n[sourcepaths]\n" +
                                              pathAsTyped(world, e[4]).text + "\n" +
                                              strayKeys(world, line, kStrayFileKeys))});
    line.add({"-rf", world.file("found.txt")});
    return line.done(step);
}

bool auxCopy(WalkWorld& world, WalkStep* step) {
    WalkRow c;
    if (!world.pick(std::string(kCopies) + (world.chance(0.85) ? " WHERE c.is_primary = 0" : ""), &c)) return false;
    Line line(world, {"yoperation", "auxcopy"});
    const int policy = line.named("-sp", c[0], "storage_policies");
    const bool named = world.chance(0.7);
    if (named) line.named("-spc", c[1], "storage_policy_copies", WalkRule::OneRule, policy);
    line.effect([](WalkModelChange& m) { jobStarted(m, "Aux Copy"); });
    started(line, "Aux Copy",
            std::string("EXISTS (SELECT 1 FROM aux_copy_jobs a WHERE a.job_id = j.id AND a.policy_id = ?81") +
                (named ? " AND a.copy_id = ?82" : "") + ")");
    return line.done(step);
}

bool ageData(WalkWorld& world, WalkStep* step) {
    Line line(world, {"yoperation", "agedata"});
    started(line, "Data Aging");
    line.effect([](WalkModelChange& m) { jobStarted(m, "Data Aging"); });
    return line.done(step);
}

// Pruning a job off one copy that holds it.
bool pruneJob(WalkWorld& world, WalkStep* step) {
    WalkRow h;
    if (!world.pick("SELECT h.job_id, p.name, c.name FROM job_copies h JOIN storage_policy_copies c ON c.id = "
                    "h.copy_id JOIN storage_policies p ON p.id = c.policy_id",
                    &h))
        return false;
    Line line(world, {"yoperation", "agedata", "-delbyjobid"});
    line.id("-j", idAsTyped(world, h[0]), "jobs");
    const int policy = line.named("-sp", h[1], "storage_policies");
    line.named("-spc", h[2], "storage_policy_copies", WalkRule::OneRule, policy);
    line.add({"-ft", "Y_DATA_LOG"});
    line.effect(mediaWritten);
    line.promise("the job is off the copy named",
                 "SELECT 'job ' || ?81 || ' is still on the copy' FROM job_copies WHERE job_id = ?81 AND copy_id = ?83");
    return line.done(step);
}

bool pruneJobEverywhere(WalkWorld& world, WalkStep* step) {
    WalkRow h;
    if (!world.pick("SELECT job_id FROM job_copies", &h)) return false;
    Line line(world, {"yoperation", "agedata", "-delbyjobid", "-delJobsOnAllCopies"});
    line.id("-j", idAsTyped(world, h[0]), "jobs");
    line.add({"-ft", "Y_DATA"});
    line.input("y\nDelete jobs on all copies\n");
    line.effect(mediaWritten);
    keeps(line, "the job is on no copy", "SELECT count(*) = 0 FROM job_copies WHERE job_id = ?81");
    return line.done(step);
}

// Pruning what a deduplication store holds: the jobs of its copy.
bool pruneStore(WalkWorld& world, WalkStep* step) {
    WalkRow d;
    if (!world.pick("SELECT id, copy_id FROM dedup_stores", &d)) return false;
    Line line(world, {"yoperation", "agedata", "-delbystoreid", "-sid", d[0]});
    line.effect(mediaWritten);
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
    Line line(world, {"yoperation", "jobretention"});
    line.id("-j", idAsTyped(world, h[0]), "jobs");
    const int policy = line.named("-sp", h[1], "storage_policies");
    line.named("-spc", h[2], "storage_policy_copies", WalkRule::OneRule, policy);
    line.add({"-rtn", retain ? "true" : "false"});
    if (retain && world.chance(0.3)) line.add({"-rd", "infinite"});
    const std::string retained =
        "EXISTS (SELECT 1 FROM job_retention r WHERE r.job_id = ?81 AND r.copy_id = ?83)";
    keeps(line, retain ? "the job is retained on the copy" : "the job is no longer retained on the copy",
          retain ? "SELECT " + retained : "SELECT NOT " + retained);
    return line.done(step);
}

bool drBackup(WalkWorld& world, WalkStep* step) {
    Line line(world, {"yoperation", "drbackup", "-t", world.chance(0.5) ? "Y_FULL" : "Y_DIFF"});
    started(line, "DR Backup");
    line.effect([](WalkModelChange& m) { jobStarted(m, "DR Backup"); });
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
    line.wordNames(3, "storage_policies", WalkRule::OneRule);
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
    const int from = line.named("-sc", d[0], "clients", WalkRule::OneRuleRefusing);
    line.add({"-a", "Y_ORACLE"});
    const int instance = line.named("-i", d[1], "instances", WalkRule::OneRuleRefusing, from, "22");
    const int to = line.named("-dc", destination[0], "clients", WalkRule::OneRuleRefusing);
    // The destination must not hold an instance of its name already.
    line.freshWord(line.size() - 3, "instances", WalkRule::OneRule, to, "22");
    // The instance and what hangs off it move; its jobs follow it.
    line.effect([=](WalkModelChange& m) {
        m.reparent("instances", m.reached(instance), m.reached(to));
        for (const auto& [id, job] : m.rows("jobs"))
            if (job.values.at("instance_id") == idText(m.reached(instance)))
                m.set("jobs", id, "client_id", idText(m.reached(to)));
    });
    keeps(line, "the instance lies on the destination client",
          "SELECT count(*) FROM instances i JOIN clients c ON c.id = i.client_id WHERE i.type_id = 22 AND " +
              same("i.name", line.at("-i")) + " AND " + same("c.name", line.at("-dc")));
    return line.done(step);
}

bool automaticUpdate(WalkWorld& world, WalkStep* step) {
    WalkRow c;
    if (!world.pick("SELECT name FROM clients WHERE inactive = 0", &c)) return false;
    Line line(world, {"yoperation", "automaticupdate"});
    const int client = line.named("-c", c[0], "clients", WalkRule::OneRuleRefusing);
    line.effect([=](WalkModelChange& m) {
        jobStarted(m, "Automatic Update", {{"client_id", idText(m.reached(client))}});
    });
    started(line, "Automatic Update", same("j.client_name", line.at("-c")));
    return line.done(step);
}

bool snapshot(WalkWorld& world, WalkStep* step) {
    WalkRow v, client;
    if (!world.pick("SELECT volume_id, mounted FROM snapshots", &v)) return false;
    const bool mount = v[1] != "Yes";
    Line line(world, {"yoperation", "snap", "-o", mount ? "mount" : "unmount"});
    const int volume = line.id("-v", idAsTyped(world, v[0]), "snapshots", WalkRule::LeadingDigits);
    int host = -1;
    if (mount && world.pick("SELECT name FROM clients WHERE inactive = 0", &client)) {
        host = line.named("-dc", client[0], "clients");
        line.add({"-dpath", "/mnt/snap"});
    }
    // A volume mounts on the client named, by its name as the client bears it.
    line.effect([=](WalkModelChange& m) {
        const int64_t snapshot = m.reached(volume);
        m.set("snapshots", snapshot, "mounted", mount ? "Yes" : "No");
        if (host >= 0) m.set("snapshots", snapshot, "mount_host", nameOf(m, "clients", m.reached(host)));
        else m.leave("snapshots", snapshot, "mount_host");
    });
    keeps(line, mount ? "the volume is mounted" : "the volume is not mounted",
          "SELECT mounted = ?91 FROM snapshots WHERE id = ?81", {mount ? "Yes" : "No"});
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
    const int client = line.named("-c", r[0], "clients");
    line.named("-rsn", r[1], "replication_sets", WalkRule::OneRule, client);
    line.add({"-rpi", r[2], "-o", world.oneOf(operations)});
    keeps(line, "the pair is still there", "SELECT count(*) FROM replication_pairs WHERE id = ?91", {r[2]});
    return line.done(step);
}

// ---- Clients, agents, instances, backup sets, subclients ----

// A subclient named by client, Datapod, instance, backup set and subclient
// (the step's first four names), each by `rule`: answers its name.
int subclientNames(Line& line, const WalkRow& s, WalkRule rule) {
    const int c = line.named("-c", s[0], "clients", rule);
    line.add({"-a", appName(s[1])});
    const int i = line.named("-i", s[2], "instances", rule, c, s[1]);
    const int b = line.named("-b", s[3], "backup_sets", rule, i);
    return line.named("-s", s[4], "subclients", rule, b);
}

bool createBackupSet(WalkWorld& world, WalkStep* step) {
    WalkRow s, p;
    if (!world.pick(std::string(kSubclients) + kFileSystems, &s) ||
        !world.pick("SELECT name FROM storage_policies", &p))
        return false;
    Line line(world, {"ycreate", "backupset"});
    const int c = line.named("-c", s[0], "clients");
    line.add({"-a", appName(s[1])});
    // A file system's one instance, which the command does not name.
    const int i = line.typed(s[2], "instances", WalkRule::Exact, c, s[1]);
    line.fresh("-n", world.newName(), "backup_sets", WalkRule::OneRule, i);
    line.named("-sp", p[0], "storage_policies");
    line.effect([=](WalkModelChange& m) { m.make("backup_sets", m.after("-n"), m.reached(i)); });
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
    const int c = line.named("-c", s[0], "clients");
    line.add({"-a", appName(s[1])});
    const int i = line.typed(s[2], "instances", WalkRule::Exact, c, s[1]);
    const int b = line.named("-b", s[3], "backup_sets", WalkRule::OneRuleRefusing, i);
    line.add({"-skc"});
    line.input("y\n");
    line.effect([=](WalkModelChange& m) { m.remove("backup_sets", m.reached(b)); });
    line.effect(mediaWritten);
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
    const int c = line.named("-c", s[0], "clients");
    line.add({"-a", appName(s[1])});
    const int i = line.typed(s[2], "instances", WalkRule::Exact, c, s[1]);
    const int b = line.named("-b", s[3], "backup_sets", WalkRule::OneRule, i);
    line.fresh("-n", world.newName(), "subclients", WalkRule::OneRule, b);
    const int policy = line.named("-sp", p[0], "storage_policies");
    line.add({"-f", contentPath(world, s[9] == "0")});
    // It writes to the policy the name reaches, by that policy's own name.
    line.effect([=](WalkModelChange& m) {
        m.make("subclients", m.after("-n"), m.reached(b),
               {{"storage_policy", nameOf(m, "storage_policies", m.reached(policy))}});
    });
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
    const int sc = subclientNames(line, s, WalkRule::OneRule);
    const int policy = line.named("-sp", p[0], "storage_policies");
    line.add({"-f", contentPath(world, s[9] == "0")});
    line.effect([=](WalkModelChange& m) {
        m.set("subclients", m.reached(sc), "storage_policy", nameOf(m, "storage_policies", m.reached(policy)));
    });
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
    const int sc = subclientNames(line, s, WalkRule::OneRuleRefusing);
    line.effect([=](WalkModelChange& m) { m.remove("subclients", m.reached(sc)); });
    line.effect(mediaWritten);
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
    const int client = line.named("-c", c[0], "clients");
    line.add({"-a", "Y_ORACLE"});
    line.fresh("-n", onDemand ? "On Demand Instance" : world.newName(), "instances", WalkRule::OneRule, client, "22");
    line.effect([=](WalkModelChange& m) {
        m.make("instances", m.after("-n"), m.reached(client), {{"type", "22"}});
        // What a new instance holds from the start: its default backup set and subclients.
        m.leaveKind("backup_sets");
        m.leaveKind("subclients");
    });
    if (!onDemand) {
        for (const char* option : {"-dsp", "-csp", "-lsp"}) line.named(option, p[0], "storage_policies");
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
    const int client = line.named("-c", d[0], "clients");
    line.add({"-a", "Y_ORACLE"});
    const int instance = line.named("-i", d[1], "instances", WalkRule::OneRule, client, "22");
    const int commandLine = line.named("-csp", p[0], "storage_policies");
    const int log = line.named("-lsp", p[0], "storage_policies");
    line.effect([=](WalkModelChange& m) {
        m.set("instances", m.reached(instance), "commandline_sp", nameOf(m, "storage_policies", m.reached(commandLine)));
        m.set("instances", m.reached(instance), "log_sp", nameOf(m, "storage_policies", m.reached(log)));
    });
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
    const int client = line.named("-c", a[0], "clients", WalkRule::OneRuleRefusing);
    line.add({"-a", appName(a[1])}).add({deconfigure ? "-deconfigure" : "-y"});
    const int agent = line.typed(a[1], "agents", WalkRule::Exact, client);
    line.input("y\nyes\n");
    // A Datapod deleted takes its instances and its replication sets on the client along.
    line.effect([=](WalkModelChange& m) {
        const int64_t id = m.reached(agent);
        if (deconfigure) return m.set("agents", id, "inactive", "1");
        const std::string type = nameOf(m, "agents", id);
        for (const char* kind : {"instances", "replication_sets"}) {
            std::vector<int64_t> taken;
            for (const auto& [rowId, row] : m.rows(kind))
                if (row.parent == m.reached(client) && row.values.at("type") == type) taken.push_back(rowId);
            for (int64_t rowId : taken) m.remove(kind, rowId);
        }
        m.remove("agents", id);
    });
    line.effect(mediaWritten);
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
    const int client = line.named("-c", c[0], "clients", WalkRule::OneRuleRefusing);
    line.add({deconfigure ? "-deconfigure" : "-y"});
    line.input("y\nyes\n");
    line.effect([=](WalkModelChange& m) {
        // Retired, it leaves no snapshot volume mounted on it.
        std::vector<int64_t> mounted;
        for (const auto& [id, snapshot] : m.rows("snapshots"))
            if (strcasecmp(snapshot.values.at("mounted").c_str(), "Yes") == 0 &&
                snapshot.values.at("mount_host") == nameOf(m, "clients", m.reached(client)))
                mounted.push_back(id);
        for (int64_t id : mounted) {
            m.set("snapshots", id, "mounted", "No");
            m.set("snapshots", id, "mount_host", "");
        }
        if (!deconfigure) return m.remove("clients", m.reached(client));
        // Deconfiguring a client deconfigures its Datapods with it.
        m.set("clients", m.reached(client), "inactive", "1");
        for (const auto& [id, agent] : m.rows("agents"))
            if (agent.parent == m.reached(client)) m.set("agents", id, "inactive", "1");
    });
    line.effect(mediaWritten);
    if (deconfigure)
        keepsOf(line, "the client is deconfigured", "clients", same("name", line.at("-c")), "inactive <> 0");
    else
        gone(line, "client", "clients", same("name", line.at("-c")));
    return line.done(step);
}

bool registerClient(WalkWorld& world, WalkStep* step) {
    Line line(world, {"yoperation", "register"});
    line.fresh("-hn", "host" + std::to_string(world.below(40)) + ".example.com", "clients");
    line.effect([](WalkModelChange& m) {
        m.make("clients", m.after("-hn"), 0);
        m.leaveKind("agents");
    });
    made(line, "client", "clients", "name = " + line.at("-hn"));
    return line.done(step);
}

bool dockClient(WalkWorld& world, WalkStep* step) {
    WalkRow c;
    if (!world.pick("SELECT c.name, c.id FROM client_registrations r JOIN clients c ON c.id = r.client_id", &c))
        return false;
    Line line(world, {"yoperation", "dock"});
    line.named("-c", c[0], "clients", WalkRule::OneRuleRefusing);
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
    line.named("-c", c[0], "clients", WalkRule::OneRuleRefusing);
    line.named("-cg", g[0], "client_groups", WalkRule::OneRuleRefusing);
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
    line.named("-scp", p[0], "schedule_policies", WalkRule::OneRuleRefusing);
    line.named("-c", c[0], "clients", WalkRule::OneRuleRefusing);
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
    Line line(world, {"ycreate", "sp"});
    line.fresh("-sp", world.newName(), "storage_policies");
    line.add(dataPath(world));
    // A new policy holds its primary copy.
    line.effect([](WalkModelChange& m) {
        m.make("storage_policies", m.after("-sp"), 0);
        m.leaveKind("storage_policy_copies");
    });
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
    const int policy = line.named("-sp", p[0], "storage_policies", WalkRule::OneRuleRefusing);
    line.add({"-skc"});
    line.input("y\n");
    line.effect([=](WalkModelChange& m) { m.remove("storage_policies", m.reached(policy)); });
    line.effect(mediaWritten);
    gone(line, "storage policy", "storage_policies", same("name", line.at("-sp")));
    return line.done(step);
}

bool createCopy(WalkWorld& world, WalkStep* step) {
    WalkRow p;
    if (!world.pick("SELECT name FROM storage_policies", &p)) return false;
    Line line(world, {"ycreate", "spcopy"});
    const int policy = line.named("-sp", p[0], "storage_policies");
    line.fresh("-n", world.newName(), "storage_policy_copies", WalkRule::OneRule, policy);
    line.add(dataPath(world));
    line.effect([=](WalkModelChange& m) { m.make("storage_policy_copies", m.after("-n"), m.reached(policy)); });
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
    const int policy = line.named("-sp", c[0], "storage_policies");
    const int copy = line.named("-spc", c[1], "storage_policy_copies", WalkRule::OneRuleRefusing, policy);
    // Each question of archived data (archiver jobs, reference copy jobs) is
    // answered yes: it takes a yes or a no, and nothing shorter.
    line.input("yes\nyes\n");
    line.effect([=](WalkModelChange& m) { m.remove("storage_policy_copies", m.reached(copy)); });
    line.effect(mediaWritten);
    gone(line, "copy", "storage_policy_copies", copyNamed(line));
    return line.done(step);
}

bool modifyCopy(WalkWorld& world, WalkStep* step) {
    WalkRow c;
    if (!world.pick(kCopies, &c)) return false;
    Line line(world, {"ymodify", "spcopy"});
    const int policy = line.named("-sp", c[0], "storage_policies");
    line.named("-spc", c[1], "storage_policy_copies", WalkRule::OneRule, policy);
    line.add({"-o", "add_datapath"}).add(dataPath(world));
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
    const int client = line.named("-c", c[0], "clients");
    line.add({"-a", "Y_FILE_REPLICATION"});
    line.fresh("-n", world.newName(), "replication_sets", WalkRule::Exact, client);
    line.named("-dh", d[0], "clients");
    line.effect([=](WalkModelChange& m) { m.make("replication_sets", m.after("-n"), m.reached(client)); });
    made(line, "replication set", "replication_sets", "name = " + line.at("-n"));
    return line.done(step);
}

bool createReplicationPair(WalkWorld& world, WalkStep* step) {
    WalkRow r;
    if (!world.pick("SELECT c.name, s.name, c.platform FROM replication_sets s JOIN clients c ON c.id = s.client_id",
                    &r))
        return false;
    Line line(world, {"ycreate", "replicationpair"});
    const int client = line.named("-c", r[0], "clients");
    line.add({"-a", "Y_FILE_REPLICATION"});
    line.named("-repset", r[1], "replication_sets", WalkRule::Exact, client);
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
    line.named("-c", c[0], "clients", WalkRule::OneRuleRefusing);
    line.add({"-o", create ? "create" : "modify"});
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
    line.named("-c", c[0], "clients", WalkRule::Exact);
    line.add({"-encryptdata", "y", "-cipher", world.oneOf(ciphers), "-keylength", "256"});
    keepsOf(line, "the client's encryption properties are kept", "clients c", same("c.name", line.at("-c")),
            "EXISTS (SELECT 1 FROM client_encryption WHERE client_id = c.id)");
    return line.done(step);
}

// ---- Users and user groups ----

bool createUser(WalkWorld& world, WalkStep* step) {
    WalkRow g;
    Line line(world, {"ycreate", "user"});
    line.fresh("-u", "user" + std::to_string(world.below(30)), "users");
    line.add({"-p", kWalkPassword});
    if (world.chance(0.5)) line.add({"-fn", world.newName()});
    if (world.chance(0.5) && world.pick("SELECT name FROM user_groups", &g))
        line.named("-ug", g[0], "user_groups", WalkRule::OneRuleRefusing);
    line.effect([](WalkModelChange& m) { m.make("users", m.after("-u"), 0, {{"sessions", "0"}}); });
    made(line, "user", "users", "name = ?4");
    return line.done(step);
}

bool addUserToGroup(WalkWorld& world, WalkStep* step) {
    WalkRow u, g;
    if (!world.pick("SELECT name FROM users", &u) || !world.pick("SELECT name FROM user_groups", &g)) return false;
    Line line(world, {"yoperation", "adduser"});
    line.named("-u", u[0], "users", WalkRule::OneRuleRefusing);
    line.named("-ug", g[0], "user_groups", WalkRule::OneRuleRefusing);
    keeps(line, "the user is in the group",
          "SELECT count(*) FROM user_group_members m JOIN users u ON u.id = m.user_id JOIN user_groups g ON g.id = "
          "m.group_id WHERE " + same("u.name", line.at("-u")) + " AND " + same("g.name", line.at("-ug")));
    return line.done(step);
}

bool addUserGroup(WalkWorld& world, WalkStep* step) {
    Line line(world, {"ysdkadmin", "addgroup", world.host, world.newName()});
    line.freshWord(3, "user_groups");
    line.effect([](WalkModelChange& m) { m.make("user_groups", m.word(3), 0); });
    made(line, "user group", "user_groups", "name = ?4");
    return line.input("").done(step);
}

// A user's password, changed by the administrator.
bool userPassword(WalkWorld& world, WalkStep* step) {
    WalkRow u;
    // Neither the walk's users nor their twins, whose spellings the step may
    // type: the walk signs in with their passwords.
    if (!world.pick("SELECT name, password_hash FROM users WHERE folded_name(name) NOT IN (folded_name(?1), "
                    "folded_name(?2))",
                    &u,
                    {kWalkFirstUser, kWalkSecondUser}))
        return false;
    Line line(world, {"ymodify", "orvantapassword"});
    const int user = line.named("-u", u[0], "users", WalkRule::OneRuleRefusing);
    line.add({"-p", "Walk#Changed" + std::to_string(world.below(9))});
    // A new password ends the user's sessions.
    line.effect([=](WalkModelChange& m) { m.set("users", m.reached(user), "sessions", "0"); });
    keeps(line, "the user's password changed",
          "SELECT count(*) FROM users WHERE " + same("name", line.at("-u")) + " AND password_hash <> ?91", {u[1]});
    return line.done(step);
}

// The password of a subclient's Datapod account.
bool agentPassword(WalkWorld& world, WalkStep* step) {
    WalkRow s;
    if (!world.pick(std::string(kSubclients) + " AND i.type_id = 33", &s)) return false;
    Line line(world, {"ymodify", "password"});
    subclientNames(line, s, WalkRule::OneRuleRefusing);
    line.input("FILES01\\backup\nAccount#1\nAccount#1\n");
    keeps(line, "the account has a password", "SELECT count(*) FROM agent_passwords");
    return line.done(step);
}

// The second user signs in, writing the token file their steps read.
bool signInSecond(WalkWorld& world, WalkStep* step) {
    Line line(world, {"ylogin"});
    const int user = line.named("-u", kWalkSecondUser, "users");
    line.add({"-clp", kWalkPassword, "-f", world.secondUserTokenFile()});
    line.effect([=](WalkModelChange& m) { m.leave("users", m.reached(user), "sessions"); });
    // A twin's spelling signs in the twin it reaches.
    keeps(line, "the second user has a live session",
          "SELECT count(*) FROM sessions s JOIN users u ON u.id = s.user_id WHERE " + same("u.name", line.at("-u")) +
              " AND s.revoked = 0");
    return line.input("").done(step);
}

bool signOutSecond(WalkWorld& world, WalkStep* step) {
    if (!world.any(secondUserSignedIn("?1"), {kWalkSecondUser})) return false;
    Line line(world, {"ylogout", "-tf", world.secondUserTokenFile()});
    line.typed(kWalkSecondUser, "users", WalkRule::Exact);
    // The token file's session may be a twin's, signed in by its spelling.
    line.effect([](WalkModelChange& m) {
        for (const auto& [id, row] : m.rows("users"))
            if (modelNameKey(row.name) == modelNameKey(kWalkSecondUser)) m.leave("users", id, "sessions");
    });
    keeps(line, "the second user's session ended",
          "SELECT NOT EXISTS (" + secondUserSignedIn("?91") + ")", {kWalkSecondUser});
    return line.input("").done(step);
}

bool signInFirst(WalkWorld& world, WalkStep* step) {
    Line line(world, {"ysdkadmin", "signin", world.host, kWalkFirstUser});
    line.wordNames(3, "users", WalkRule::OneRule);
    line.effect([](WalkModelChange& m) { m.leave("users", m.reached(0), "sessions"); });
    keeps(line, "the administrator has a live session",
          "SELECT count(*) FROM sessions s JOIN users u ON u.id = s.user_id WHERE u.name = ?91 AND s.revoked = 0",
          {kWalkFirstUser});
    return line.input("").done(step);
}

// ---- Media ----

// A medium: barcode, library, id.
const char* const kMedia = "SELECT m.barcode, l.name, m.id, m.status FROM media m JOIN libraries l ON l.id = m.library_id";

// The tape the step names (its name `medium`) lies exported at the location
// it names (`location`), out of its drive.
void exportedAt(Line& line, int medium, int location) {
    keepsOf(line, "the tape is exported at the location named", "media", sameBarcode("barcode", line.at("-b")),
            "exported <> 0 AND export_location_id IN (SELECT id FROM locations WHERE " + same("name", line.at("-el")) +
                ")");
    line.effect([=](WalkModelChange& m) {
        const int64_t id = m.reached(medium);
        m.set("media", id, "exported", "1");
        m.set("media", id, "export_location_id", idText(m.reached(location)));
        m.settle(id);
    });
}

bool exportMedium(WalkWorld& world, WalkStep* step) {
    WalkRow m, location;
    if (!world.pick(std::string(kMedia) + " WHERE m.exported = 0", &m) ||
        !world.pick("SELECT name FROM locations", &location))
        return false;
    Line line(world, {"ymedia", "export"});
    const int medium = line.named("-b", m[0], "media", WalkRule::Exact);
    exportedAt(line, medium, line.named("-el", location[0], "locations"));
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
    const int medium = line.named("-b", m[0], "media", WalkRule::Exact);
    line.named("-l", m[1], "libraries", WalkRule::Exact);
    const int place = line.named("-el", location[0], "locations");
    line.named("-m", m[3], "media_agents", WalkRule::Exact);
    exportedAt(line, medium, place);
    return line.done(step);
}

bool markMedium(WalkWorld& world, const std::string& verb, const std::string& status, WalkStep* step) {
    WalkRow m;
    if (!world.pick(kMedia, &m)) return false;
    Line line(world, {"ymedia", verb});
    const int medium = line.named("-b", m[0], "media", WalkRule::Exact);
    keepsOf(line, "the tape is " + status, "media", sameBarcode("barcode", "?4"), "status = '" + status + "'");
    // A bad tape of no copy leaves its scratch pool.
    line.effect([=](WalkModelChange& m) {
        m.set("media", m.reached(medium), "status", status);
        if (status == "Bad" && valueOf(m, "media", m.reached(medium), "copy_id").empty())
            m.set("media", m.reached(medium), "scratch_pool_id", "");
    });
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
    const int medium = line.named("-b", m[0], "media", WalkRule::Exact);
    const int library = line.typed(m[1], "libraries", WalkRule::Exact);
    const int into = line.named("-srp", pool[0], "scratch_pools", WalkRule::Exact, library);
    line.input("erase and reuse media\n");
    // Its data gone, it leaves its copy; a bad tape stays bad, another lies
    // spare in the pool named.
    line.effect([=](WalkModelChange& m) {
        const int64_t id = m.reached(medium);
        m.set("media", id, "copy_id", "");
        if (valueOf(m, "media", id, "status") == "Bad") return;
        m.set("media", id, "scratch_pool_id", idText(m.reached(into)));
        m.set("media", id, "status", "Spare");
    });
    keeps(line, "the tape holds no job and lies spare in the pool named, or stays bad",
          "SELECT NOT EXISTS (SELECT 1 FROM media_jobs WHERE media_id = m.id) AND (m.status = 'Bad' OR EXISTS (SELECT "
          "1 FROM scratch_pools s WHERE s.id = m.scratch_pool_id AND " + same("s.name", line.at("-srp")) +
          ")) FROM media m WHERE " + sameBarcode("m.barcode", line.at("-b")));
    return line.done(step);
}

// A library with one of its scratch pools.
bool pool(WalkWorld& world, WalkRow* row) {
    return world.pick(
        "SELECT l.name, s.name, l.id, l.type FROM scratch_pools s JOIN libraries l ON l.id = s.library_id", row);
}
// The library or media shelf -l names, as the library control finds it: a
// library by its exact name, else a media shelf by its name in any case.
int libraryOrShelf(Line& line, const std::string& name, const std::string& type) {
    return type == "8" ? line.named("-l", name, "libraries", WalkRule::OneRule, -1, "8")
                       : line.named("-l", name, "libraries", WalkRule::Exact, -1, "!8");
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
    const int library = line.named("-l", p[0], "libraries", WalkRule::Exact);
    const int pool = line.named("-srp", p[1], "scratch_pools", WalkRule::Exact, library);
    line.add({"-mt", "LTO-8", "-b", newBarcode(world)});
    const int known = line.wordNames(line.size() - 1, "media", WalkRule::Barcode, -1, WalkUse::Finds);
    // A new medium enters the library as a spare of the pool named, or one
    // it imported and had not discovered yet becomes one.
    line.effect([=](WalkModelChange& m) {
        const std::string barcode = m.after("-b");
        if (const int64_t id = m.reached(known)) {
            m.set("media", id, "status", "Spare");
            m.set("media", id, "scratch_pool_id", idText(m.reached(pool)));
            return;
        }
        m.make("media", barcode, 0,
               {{"library_id", idText(m.reached(library))}, {"scratch_pool_id", idText(m.reached(pool))},
                {"status", "Spare"}, {"exported", "0"}});
    });
    // A new medium, or one the library imported and had not discovered yet.
    keepsOf(line, "the medium lies spare in the pool named", "media", sameBarcode("barcode", line.at("-b")),
            "status = 'Spare' AND scratch_pool_id IN (SELECT id FROM scratch_pools WHERE " + poolNamed(line) + ")");
    return line.done(step);
}

bool discoverLibrary(WalkWorld& world, WalkStep* step) {
    WalkRow p;
    if (!pool(world, &p)) return false;
    Line line(world, {"ylibrary", "discover"});
    const int library = libraryOrShelf(line, p[0], p[3]);
    const int pool = line.named("-srp", p[1], "scratch_pools", WalkRule::Exact, library);
    line.add({"-mt", "LTO-8"});
    line.effect([=](WalkModelChange& m) {
        for (const auto& [id, medium] : m.rows("media")) {
            if (medium.values.at("status") != "New" || medium.values.at("library_id") != idText(m.reached(library)))
                continue;
            m.set("media", id, "status", "Spare");
            m.set("media", id, "scratch_pool_id", idText(m.reached(pool)));
        }
    });
    keeps(line, "the library holds no new medium",
          "SELECT count(*) = 0 FROM media WHERE status = 'New' AND library_id IN (SELECT id FROM libraries WHERE " +
              same("name", line.at("-l")) + ")");
    return line.done(step);
}

bool importTapes(WalkWorld& world, WalkStep* step) {
    WalkRow l;
    if (!world.pick("SELECT DISTINCT l.name, l.type FROM port_media p JOIN libraries l ON l.id = p.library_id", &l))
        return false;
    Line line(world, {"ylibrary", "import"});
    libraryOrShelf(line, l[0], l[1]);
    // The tapes in its ports come in: new media, or media back from away.
    line.effect([](WalkModelChange& m) { m.leaveKind("media"); });
    keeps(line, "the ports hold only the tapes they refused",
          "SELECT count(*) = 0 FROM port_media WHERE refused_twin = 0 AND library_id IN (SELECT id FROM libraries "
          "WHERE " + same("name", line.at("-l")) + ")");
    return line.done(step);
}

bool switchLibrary(WalkWorld& world, bool enable, WalkStep* step) {
    WalkRow l;
    if (!world.pick("SELECT name, id FROM libraries WHERE type <> 8", &l)) return false;
    Line line(world, {"ylibrary", enable ? "enable" : "disable"});
    const int library = line.named("-l", l[0], "libraries", WalkRule::Exact, -1, "!8");
    line.effect([=](WalkModelChange& m) { m.set("libraries", m.reached(library), "enabled", enable ? "1" : "0"); });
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
    const int library = libraryOrShelf(line, l[0], "");
    // A reset sets its drives' states anew.
    line.effect([=](WalkModelChange& m) {
        for (const auto& [id, drive] : m.rows("drives"))
            if (drive.parent == m.reached(library)) m.leave("drives", id, "state");
    });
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
        if (!world.pick("SELECT name, type FROM libraries WHERE type IN (1, 4, 8)", &l)) return false;
        Line line(world, {"ylibrary", "scratchpool"});
        const int library = libraryOrShelf(line, l[0], l[1]);
        line.fresh("-srp", world.newName(), "scratch_pools", WalkRule::OneRule, library);
        line.add({"-o", "1", "-type", "1", "-hwk", "10", "-lwk", "2", "-dmt", "LTO-8"});
        line.effect([=](WalkModelChange& m) {
            m.make("scratch_pools", m.after("-srp"), m.reached(library), {{"high_watermark", "10"}});
        });
        made(line, "scratch pool", "scratch_pools", "name = " + line.at("-srp"));
        return line.done(step);
    }
    if (!pool(world, &p)) return false;
    Line line(world, {"ylibrary", "scratchpool"});
    const int library = libraryOrShelf(line, p[0], p[3]);
    const int scratch = line.named("-srp", p[1], "scratch_pools", WalkRule::Exact, library);
    line.add({"-o", operation == 1 ? "2" : "3", "-type", "1", "-hwk", "20", "-lwk", "4", "-dmt", "LTO-8"});
    line.effect([=](WalkModelChange& m) {
        if (operation == 1) m.set("scratch_pools", m.reached(scratch), "high_watermark", "20");
        else m.remove("scratch_pools", m.reached(scratch));
    });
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
    const int medium = line.named("-b", m[0], "media", WalkRule::Exact);
    line.add({"-s", "A"});
    const int drive = line.named("-dr", m[1], "drives", WalkRule::Exact);
    line.named("-m", m[2], "media_agents", WalkRule::Exact);
    line.effect([=](WalkModelChange& m) { m.set("media", m.reached(medium), "drive", idText(m.reached(drive))); });
    keepsOf(line, "the drive holds the tape", "drives d", same("d.name", line.at("-dr")),
            "d.media_id IN (SELECT id FROM media WHERE " + sameBarcode("barcode", line.at("-b")) + ")");
    return line.done(step);
}

bool preventExport(WalkWorld& world, bool prevent, WalkStep* step) {
    WalkRow m;
    if (!world.pick(kMedia, &m)) return false;
    Line line(world, {"ymedia", prevent ? "preventexport" : "allowexport"});
    const int medium = line.named("-b", m[0], "media", WalkRule::Exact);
    line.effect([=](WalkModelChange& m) { m.set("media", m.reached(medium), "export_prevented", prevent ? "1" : "0"); });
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
    line.named("-b", m[0], "media", WalkRule::Barcode);
    return line.done(step);
}

// A tape whose label is another medium's: its barcode, the other's and its
// unique id; both in their library, the tape holding no data of its own.
const char* const kRelabelled =
    "SELECT n.barcode, o.barcode, o.unique_id FROM media n JOIN media o ON o.unique_id = n.label_unique_id AND o.id "
    "<> n.id WHERE n.label_unique_id <> '' AND n.exported = 0 AND o.exported = 0 AND NOT EXISTS (SELECT 1 FROM "
    "media_jobs WHERE media_id = n.id)";

// The medium of the old barcode (as it was before the step) has the new one,
// spelled as the step's word `label` types it, and the tape that bore the new
// one, which holds no data, is gone: it was that medium, relabelled.
void relabelled(Line& line, const std::string& barcode, const std::string& old, int tape, int medium,
                size_t label) {
    // The medium takes the tape's barcode and its place, in its library (out
    // of any export and container, keeping its last export location) and its
    // drive, where it settles. A barcode no other tape bears it takes alone,
    // and stays where it lies.
    line.effect([=](WalkModelChange& m) {
        const int64_t id = m.reached(medium);
        m.rename("media", id, m.word(label));
        if (!m.reached(tape) || m.reached(tape) == id) return;
        const std::string library = valueOf(m, "media", m.reached(tape), "library_id");
        const std::string drive = valueOf(m, "media", m.reached(tape), "drive");
        m.remove("media", m.reached(tape));
        for (const auto& [value, held] : std::map<std::string, std::string>{
                 {"library_id", library}, {"exported", "0"}, {"container_id", ""}, {"drive", drive}})
            m.set("media", id, value, held);
        m.settle(id);
    });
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
    const int tape = line.named("-b", m[0], "media", WalkRule::Barcode);
    const size_t label = line.size() - 1;
    const int medium = line.named("-ob", m[1], "media", WalkRule::Barcode);
    relabelled(line, line.at("-b"), line.at("-ob"), tape, medium, label);
    return line.done(step);
}

// The same relabelling asked of the Hubserve's script, which, unlike the
// verification, takes a new barcode that no tape bears.
bool relabelByScript(WalkWorld& world, WalkStep* step) {
    WalkRow m;
    if (!world.pick(kRelabelled, &m))
        return false;
    Line line(world, {"yoperation", "execscript", "-dbn", "hubserv", "-sn", "SetMediaBarcode"});
    line.name("-si", m[0]);
    const size_t label = line.size() - 1;
    const int tape = line.wordNames(label, "media", WalkRule::Barcode, -1, WalkUse::Finds);
    const int medium = line.named("-si", m[1], "media", WalkRule::Barcode);
    line.add({"-si", m[2]});
    relabelled(line, "?8", "?10", tape, medium, label);
    return line.done(step);
}

// A drive of a library: drive, library, drive id.
bool drive(WalkWorld& world, WalkRow* row) {
    return world.pick("SELECT d.name, l.name, d.id, d.media_id FROM drives d JOIN master_drive_pools p ON p.id = "
                      "d.master_pool_id JOIN libraries l ON l.id = p.library_id",
                      row);
}
// A drive named by drive and library (the step's first two names): answers its name.
int driveNames(Line& line, const WalkRow& d) {
    line.name("-dr", d[0]).name("-l", d[1]);
    const int library = line.wordNames(line.size() - 1, "libraries", WalkRule::Exact);
    return line.wordNames(line.size() - 3, "drives", WalkRule::Exact, library);
}
bool switchDrive(WalkWorld& world, bool enable, WalkStep* step) {
    WalkRow d;
    if (!drive(world, &d)) return false;
    Line line(world, {"ydrive", enable ? "enable" : "disable"});
    const int drive = driveNames(line, d);
    line.effect([=](WalkModelChange& m) { m.set("drives", m.reached(drive), "enabled", enable ? "1" : "0"); });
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
    const int drive = driveNames(line, d);
    line.effect([=](WalkModelChange& m) {
        for (const auto& [id, medium] : m.rows("media"))
            if (medium.values.at("drive") == idText(m.reached(drive))) m.set("media", id, "drive", "");
    });
    keepsOf(line, "the drive holds no tape", "drives", driveNamed(line), "media_id IS NULL");
    return line.done(step);
}
bool cleanDrive(WalkWorld& world, bool clean, WalkStep* step) {
    WalkRow d;
    if (!drive(world, &d)) return false;
    Line line(world, {"ydrive", clean ? "clean" : "reset"});
    const int drive = driveNames(line, d);
    line.effect([=](WalkModelChange& m) {
        if (clean) m.set("drives", m.reached(drive), "state", "Cleaning");
        else m.leave("drives", m.reached(drive), "state");
    });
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
    const int drive = driveNames(line, d);
    line.add({"-b", newBarcode(world)});
    line.effect([=](WalkModelChange& m) {
        for (const auto& [id, medium] : m.rows("media"))
            if (medium.values.at("drive") == idText(m.reached(drive))) m.rename("media", id, m.after("-b"));
    });
    line.promise("the tape in the drive has the barcode given",
                 "SELECT 'it does not' WHERE NOT EXISTS (SELECT 1 FROM media WHERE id = ?90 AND barcode = ?8)",
                 "SELECT media_id FROM drives WHERE " + driveNamed(line));
    return line.done(step);
}
bool verifyDrive(WalkWorld& world, WalkStep* step) {
    WalkRow d;
    if (!drive(world, &d)) return false;
    Line line(world, {"ydrive", "verify"});
    driveNames(line, d);
    return line.done(step);
}

bool deleteMediaAgent(WalkWorld& world, WalkStep* step) {
    WalkRow a;
    if (!world.pick("SELECT name, id FROM media_agents", &a)) return false;
    Line line(world, {"ydelete", "mediaagent"});
    const int agent = line.named("-m", a[0], "media_agents", WalkRule::OneRuleRefusing);
    line.effect([=](WalkModelChange& m) { m.remove("media_agents", m.reached(agent)); });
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
          const std::string& holds, Words values, WalkStep* step, WalkEffect effect = nullptr) {
    Line line(world, {"ysdkadmin", "load", world.host});
    line.add({line.file(name, sql + "\n")});
    keeps(line, says, holds, std::move(values));
    return line.effect(std::move(effect)).input("").done(step);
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
                {twin}, step, [=](WalkModelChange& m) { m.make(table, twin, 0); });
}

// A user kept beside a twin of its name, as an older store kept it: the
// second user's name in other case, with the second user's password.
bool keptTwinUser(WalkWorld& world, WalkStep* step) {
    const std::string twin = WalkWorld::otherCase(kWalkSecondUser);
    if (world.any("SELECT 1 FROM users WHERE name = ?1", {twin})) return false;
    return load(world, "user-twin.sql",
                "INSERT INTO users(name, password_hash, admin, kept_twin, name_key) SELECT " + quoted(twin) +
                    ", password_hash, 0, 1, name_key FROM users WHERE name = " + quoted(kWalkSecondUser) + ";",
                "the twin is kept beside the name it twins", "SELECT count(*) FROM users WHERE name = ?91", {twin},
                step, [=](WalkModelChange& m) {
                    m.make("users", twin, 0, {{"sessions", "0"}});
                });
}

// A small load an administrator runs by hand: the deletion of a job, mostly
// one an active job reads, which the load takes only where every invariant
// still holds, the values of before among them.
WalkRow jobToDelete(WalkWorld& world) {
    WalkRow job;
    if (world.chance(0.6) &&
        world.pick("SELECT r.job_id FROM jobs_read r JOIN jobs j ON j.id = r.reader_job_id WHERE " +
                       ysdk::jobs::isActiveJob("j.state"),
                   &job))
        return job;
    world.pick("SELECT id FROM jobs", &job);
    return job;
}
// A load of SQL that deletes a job (jobToDelete), as `sqlOf` writes the deletion.
bool loadDeletingJob(WalkWorld& world, WalkStep* step, const std::string& file,
                     const std::function<std::string(const std::string& deletion)>& sqlOf) {
    const WalkRow job = jobToDelete(world);
    if (job.empty()) return false;
    Line line(world, {"ysdkadmin", "load", world.host});
    line.add({line.file(file, sqlOf("DELETE FROM jobs WHERE id = " + job[0] + ";\n"))});
    const int deleted = line.typed(job[0], "jobs", WalkRule::Digits);
    line.effect([=](WalkModelChange& m) { m.remove("jobs", m.reached(deleted)); });
    keeps(line, "the job is gone", "SELECT NOT EXISTS (SELECT 1 FROM jobs WHERE id = ?91)", {job[0]});
    return line.input("").done(step);
}
bool deletionLoad(WalkWorld& world, WalkStep* step) {
    return loadDeletingJob(world, step, "delete.sql", [](const std::string& deletion) { return deletion; });
}
// The same deletion with a statement that would end the load's transaction,
// before it or after: the load refuses a fixture's transaction statements and
// changes nothing, so that the kind never succeeds and counts as one that
// only reads: a load that changed the store fails the walk.
bool transactionLoad(WalkWorld& world, WalkStep* step) {
    static const Words kEnds = {"COMMIT;\n", "END;\n", "ROLLBACK;\n"};
    return loadDeletingJob(world, step, "transaction.sql", [&](const std::string& deletion) {
        const bool after = world.chance(0.5);
        const std::string end = world.oneOf(kEnds);
        return (after ? deletion + end : end + deletion) + "BEGIN;\n";
    });
}

// An administrator runs the repairs on demand. The walk's store keeps every
// invariant after each step, so they mend nothing: the kind counts as one that
// only reads, and a repair that changed such a store fails the walk.
bool repairOnDemand(WalkWorld& world, WalkStep* step) {
    Line line(world, {"ysdkadmin", "repair", world.host});
    return line.input("").done(step);
}

// An administrator ends every session of a user, named as typed: mostly the
// second user or one the walk made, now and then in other case or as a near
// twin. Never the walk's own administrator, whose session the walk runs on.
bool revokeUser(WalkWorld& world, WalkStep* step) {
    WalkRow user;
    if (!world.pick("SELECT name FROM users WHERE folded_name(name) <> folded_name(?1)", &user, {kWalkFirstUser}))
        return false;
    std::string typed = user[0];
    if (world.chance(0.2))
        typed = WalkWorld::otherCase(typed);
    else if (world.chance(0.1))
        typed = world.twinOf(typed);
    if (modelNameKey(typed) == modelNameKey(kWalkFirstUser)) return false;
    Line line(world, {"ysdkadmin", "revoke", world.host, typed});
    const int revoked = line.wordNames(3, "users", WalkRule::OneRuleRefusing);
    line.effect([=](WalkModelChange& m) { m.set("users", m.reached(revoked), "sessions", "0"); });
    keeps(line, "no session of the user named is live",
          "SELECT NOT EXISTS (SELECT 1 FROM sessions WHERE user_id = ?81 AND revoked = 0)");
    return line.input("").done(step);
}

// ---- Media tracking ----

// A named place of the tracking tables: the tool's word, its option, its table.
struct Place {
    const char* word;
    const char* option;
    const char* table;
    const char* only;  // what sets the place's rows apart in its table
    const char* kind;  // the model's kind of it
    const char* type;  // what sets the place's rows apart in the model's kind
};
const Place kLocation = {"location", "-loc", "locations", "", "locations", ""};
const Place kContainer = {"container", "-container", "containers", "", "containers", ""};
const Place kShelf = {"shelf", "-shelf", "libraries", " AND type = 8", "libraries", "8"};

bool createLocation(WalkWorld& world, WalkStep* step) {
    Line line(world, {"ycreate", "location"});
    line.fresh("-loc", world.newName(), "locations");
    if (world.chance(0.2)) line.add({"-type", world.chance(0.5) ? "transit" : "stationary"});
    line.effect([](WalkModelChange& m) { m.make("locations", m.after("-loc"), 0); });
    made(line, "export location", "locations", "name = ?4");
    return line.done(step);
}
bool createContainer(WalkWorld& world, WalkStep* step) {
    Line line(world, {"ycreate", "container"});
    line.fresh("-container", world.newName(), "containers");
    line.add({"-cap", std::to_string(world.below(4) + 1)});
    line.effect([](WalkModelChange& m) { m.make("containers", m.after("-container"), 0, {{"capacity", m.after("-cap")}}); });
    made(line, "container", "containers", "name = ?4");
    return line.done(step);
}
bool createShelf(WalkWorld& world, WalkStep* step) {
    Line line(world, {"ycreate", "shelf"});
    line.fresh("-shelf", world.newName(), "libraries");
    line.effect([](WalkModelChange& m) {
        m.make("libraries", m.after("-shelf"), 0, {{"type", "8"}});
        m.leaveKind("scratch_pools");
    });
    made(line, "media shelf", "libraries", "name = ?4 AND type = 8");
    return line.done(step);
}
bool createIron(WalkWorld& world, WalkStep* step) {
    Line line(world, {"ycreate", "iron"});
    line.fresh("-iron", "IM" + std::to_string(world.below(20)), "iron_mountain_ids");
    line.effect([](WalkModelChange& m) { m.make("iron_mountain_ids", m.after("-iron"), 0); });
    made(line, "Iron Mountain ID", "iron_mountain_ids", "name = ?4");
    return line.done(step);
}

bool renamePlace(WalkWorld& world, const Place& place, WalkStep* step) {
    WalkRow row;
    if (!world.pick(std::string("SELECT name FROM ") + place.table + " WHERE 1" + place.only, &row)) return false;
    Line line(world, {"ymodify", place.word});
    const int named = line.named(place.option, row[0], place.kind, WalkRule::OneRule, -1, place.type);
    if (std::string(place.word) == "shelf") line.add({"-o", "1"});
    // A library and a shelf share the one name; the place renamed holds its
    // own name in every case. A location takes another spelling of its own
    // name, unless a kept twin holds it too, while the new name's check of a
    // container or a shelf counts the place renamed too, so that there its
    // own name is taken.
    const std::string newName = world.newName();
    if (&place == &kLocation && modelNameKey(newName) == modelNameKey(row[0]) &&
        !world.any(std::string("SELECT 1 FROM ") + place.table +
                       " WHERE folded_name(name) = folded_name(?1) AND name <> ?2",
                   {newName, row[0]}))
        line.add({"-newname", newName});
    else
        line.fresh("-newname", newName, place.kind);
    const std::string kind = place.kind;
    line.effect([=](WalkModelChange& m) { m.rename(kind, m.reached(named), m.after("-newname")); });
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
    const int container = line.named("-container", row[0], "containers");
    line.add({"-cap", std::to_string(world.below(4) + 1), "-desc", world.newName()});
    line.effect([=](WalkModelChange& m) { m.set("containers", m.reached(container), "capacity", m.after("-cap")); });
    keeps(line, "the container has the capacity given",
          "SELECT count(*) FROM containers WHERE " + same("name", "?4") + " AND capacity = ?6");
    return line.done(step);
}

bool modifyLocation(WalkWorld& world, WalkStep* step) {
    WalkRow row;
    if (!world.pick("SELECT name, id FROM locations", &row)) return false;
    Line line(world, {"ymodify", "location"});
    const int location = line.named("-loc", row[0], "locations");
    line.add({"-desc", world.newName()});
    line.effect([=](WalkModelChange& m) { m.set("locations", m.reached(location), "description", m.after("-desc")); });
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
    const int onto = line.named("-shelf", shelf[0], "libraries", WalkRule::OneRule, -1, "8");
    line.add({"-o", "2", "-b", newBarcode(world)});
    // The shelf's scratch pool is looked up by its exact name.
    const int pool = line.named("-srp", shelf[1], "scratch_pools", WalkRule::Exact, onto);
    // The tapes lie at the location of that name if there is one; a name no
    // location bears is kept as their place's text alone, and is no refusal.
    line.name("-loc", location[0]).wordNames(line.size() - 1, "locations", WalkRule::OneRule, -1, WalkUse::Finds);
    // A new tape lies on the shelf, a spare of its pool named; the shelf
    // keeps its name as stored, whatever spelling reached it.
    line.effect([=](WalkModelChange& m) {
        m.make("media", m.after("-b"), 0,
               {{"library_id", idText(m.reached(onto))}, {"scratch_pool_id", idText(m.reached(pool))}});
    });
    keeps(line, "the tape lies on the shelf",
          "SELECT count(*) FROM media m JOIN libraries l ON l.id = m.library_id WHERE " +
              sameBarcode("m.barcode", line.at("-b")) + " AND l.type = 8 AND " + same("l.name", line.at("-shelf")));
    return line.done(step);
}

bool deletePlace(WalkWorld& world, const Place& place, WalkStep* step) {
    WalkRow row;
    if (!world.pick(std::string("SELECT name FROM ") + place.table + " WHERE 1" + place.only, &row)) return false;
    Line line(world, {"ydelete", place.word});
    const int named = line.named(place.option, row[0], place.kind, WalkRule::OneRuleRefusing, -1, place.type);
    const std::string kind = place.kind;
    line.effect([=](WalkModelChange& m) {
        // The tapes that came back from a location deleted keep no mark of it.
        std::vector<int64_t> cameBack;
        for (const auto& [id, medium] : m.rows("media"))
            if (kind == "locations" && medium.values.at("export_location_id") == idText(m.reached(named)))
                cameBack.push_back(id);
        for (int64_t id : cameBack) m.set("media", id, "export_location_id", "");
        m.remove(kind, m.reached(named));
    });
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
    const int named = line.named("-iron", row[0], "iron_mountain_ids", WalkRule::OneRuleRefusing);
    line.effect([=](WalkModelChange& m) { m.remove("iron_mountain_ids", m.reached(named)); });
    gone(line, "Iron Mountain ID", "iron_mountain_ids", same("name", line.at("-iron")));
    return line.done(step);
}

// A Tapetrail policy moving the media of a tape library to another library,
// an export location or a media shelf, now and then boxing them.
// The type a Tapetrail policy keeps of its destination, by the type typed:
// a library (100), an export location (200), a media shelf (300).
std::string destinationType(const std::string& typed) {
    return typed == "100" ? "17" : typed == "200" ? "2" : "33";
}

bool createTapetrailPolicy(WalkWorld& world, WalkStep* step) {
    WalkRow source, destination, container;
    if (!world.pick("SELECT name FROM libraries WHERE type IN (1, 4)", &source)) return false;
    Line line(world, {"ycreate", "trp"});
    line.fresh("-trp", world.newName(), "tapetrail_policies");
    line.add({"-srctype", "100"});
    line.named("-srcname", source[0], "libraries", WalkRule::OneRule, -1, "!8");
    const size_t kind = world.below(3);
    const char* types[] = {"100", "200", "300"};
    const char* tables[] = {"libraries WHERE type IN (1, 4)", "locations", "libraries WHERE type = 8"};
    if (!world.pick(std::string("SELECT name FROM ") + tables[kind], &destination)) return false;
    line.add({"-desttype", types[kind]});
    const int to = line.named("-destname", destination[0], kind == 1 ? "locations" : "libraries", WalkRule::OneRule,
                              -1, kind == 0 ? "!8" : kind == 2 ? "8" : "");
    if (world.chance(0.5)) line.add({"-sp", "ALL", "-spc", "ALL"});
    if (world.chance(0.3) && world.pick("SELECT name FROM containers", &container))
        line.named("-container", container[0], "containers");
    // Its destination is the place the name reaches, of the type asked.
    line.effect([=](WalkModelChange& m) {
        m.make("tapetrail_policies", m.after("-trp"), 0,
               {{"destination_type", destinationType(types[kind])}, {"destination_id", idText(m.reached(to))}});
    });
    made(line, "Tapetrail policy", "tapetrail_policies", "name = ?4");
    return line.done(step);
}

bool modifyTapetrailPolicy(WalkWorld& world, WalkStep* step) {
    WalkRow p, location;
    if (!world.pick("SELECT name, id FROM tapetrail_policies", &p) ||
        !world.pick("SELECT name FROM locations", &location))
        return false;
    Line line(world, {"ymodify", "trp"});
    const int policy = line.named("-trp", p[0], "tapetrail_policies");
    line.add({"-desttype", "200"});
    const int to = line.named("-destname", location[0], "locations");
    line.effect([=](WalkModelChange& m) {
        m.set("tapetrail_policies", m.reached(policy), "destination_type", "2");
        m.set("tapetrail_policies", m.reached(policy), "destination_id", idText(m.reached(to)));
    });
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
    const int policy = line.named("-trp", p[0], "tapetrail_policies", WalkRule::OneRuleRefusing);
    line.effect([=](WalkModelChange& m) { m.remove("tapetrail_policies", m.reached(policy)); });
    gone(line, "Tapetrail policy", "tapetrail_policies", same("name", line.at("-trp")));
    return line.done(step);
}

bool runTapetrailPolicy(WalkWorld& world, WalkStep* step) {
    WalkRow p;
    if (!world.pick("SELECT name, id FROM tapetrail_policies", &p)) return false;
    Line line(world, {"yoperation", "tapetrail"});
    line.named("-trp", p[0], "tapetrail_policies");
    // The run chooses its media, which stay where they lie: its action is the store's to say.
    line.effect([](WalkModelChange& m) {
        m.leaveKind("tapetrail_actions");
        m.leaveKind("action_media");
    });
    keeps(line, "the policy is still there",
          "SELECT count(*) FROM tapetrail_policies WHERE " + same("name", line.at("-trp")));
    return line.done(step);
}

// Whether an action in the state the model holds takes a command: pick a
// pending one; reach, abort and suspend an open one (pending or picked);
// return a reached one; roll back a picked or reached one; resume a
// suspended one; box the media of an open or reached one; delete any. A
// suspended action takes only resume, abort and delete. Where it does not,
// the command's success is wrong.
bool actionTakes(WalkModelChange& m, int64_t action, const std::string& command) {
    const std::string state = valueOf(m, "tapetrail_actions", action, "state");
    const bool suspended = valueOf(m, "tapetrail_actions", action, "suspended") == "1";
    const bool open = state == "Pending" || state == "Picked";
    bool takes = command == "delete" || command == "abort" || command == "resume";
    if (!suspended || takes) {
        if (command == "pick") takes = state == "Pending";
        else if (command == "reach" || command == "abort" || command == "suspend") takes = open;
        else if (command == "return") takes = state == "Reached";
        else if (command == "rollback") takes = state == "Picked" || state == "Reached";
        else if (command == "resume") takes = suspended;
        else if (command == "container") takes = open || state == "Reached";
    }
    if (!takes)
        m.wrong("action " + std::to_string(action) + ", " + state + (suspended ? " and suspended" : "") + ", took " +
                command);
    return takes;
}

// What an action's command does to the action and to where its media lie:
// a pick takes them to the transit location (where the policy has one), a
// reach to the destination, and a return, a roll back and an abort put them
// back where they lay when the run chose them; each medium then settles.
void actionCommand(WalkModelChange& m, int64_t action, const std::string& command) {
    if (!actionTakes(m, action, command)) return;
    if (command == "delete") return m.remove("tapetrail_actions", action);
    if (command == "suspend" || command == "resume")
        return m.set("tapetrail_actions", action, "suspended", command == "suspend" ? "1" : "0");
    const ModelRow* policy = m.row("tapetrail_policies", m.row("tapetrail_actions", action)->parent);
    for (const auto& [id, held] : m.rows("action_media")) {
        if (held.parent != action) continue;
        const int64_t medium = std::stoll(held.values.at("medium"));
        if (command == "pick") {
            const std::string transit = policy ? policy->values.at("transit_location_id") : "";
            if (transit.empty()) continue;
            m.set("media", medium, "exported", "1");
            m.set("media", medium, "export_location_id", transit);
        } else if (command == "reach") {
            const bool location = policy && policy->values.at("destination_type") == "2";
            const std::string destination = policy ? policy->values.at("destination_id") : "";
            m.set("media", medium, "exported", location ? "1" : "0");
            m.set("media", medium, "export_location_id", location ? destination : "");
            if (!location && destination != "0" && !destination.empty()) m.set("media", medium, "library_id", destination);
        } else {
            m.set("media", medium, "library_id", held.values.at("from_library_id"));
            m.set("media", medium, "exported", held.values.at("from_exported"));
            m.set("media", medium, "export_location_id", held.values.at("from_location_id"));
        }
        m.settle(medium);
    }
    const std::string state = command == "pick"      ? "Picked"
                              : command == "reach"    ? "Reached"
                              : command == "return"   ? "Returned"
                              : command == "rollback" ? "Pending"
                                                      : "Aborted";
    m.set("tapetrail_actions", action, "state", state);
    m.set("tapetrail_actions", action, "suspended", "0");
}

bool steerTapetrailAction(WalkWorld& world, WalkStep* step) {
    WalkRow a;
    if (!world.pick("SELECT id FROM tapetrail_actions", &a)) return false;
    static const Words commands = {"reach", "reach", "pick", "return", "rollback", "abort", "delete", "suspend",
                                   "resume"};
    Line line(world, {"yoperation", "traction"});
    const int action = line.id("-tra", idAsTyped(world, a[0]), "tapetrail_actions", WalkRule::LeadingDigits);
    line.add({"-cmd", world.oneOf(commands)});
    keeps(line, "a deleted action is gone",
          "SELECT ?6 <> 'delete' OR NOT EXISTS (SELECT 1 FROM tapetrail_actions WHERE id = ?81)");
    line.effect([=](WalkModelChange& m) { actionCommand(m, m.reached(action), m.after("-cmd")); });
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
    Line line(world, {"yoperation", "traction"});
    const int action = line.id("-tra", idAsTyped(world, a[0]), "tapetrail_actions", WalkRule::LeadingDigits);
    line.add({"-cmd", "container"});
    const int medium = world.chance(0.5) ? line.named("-b", a[1], "media", WalkRule::Exact) : -1;
    const int container = line.named("-container", c[0], "containers");
    // The medium named, or every medium of the action, lies in the container.
    line.effect([=](WalkModelChange& m) {
        if (!actionTakes(m, m.reached(action), "container")) return;
        for (const auto& [id, held] : m.rows("action_media")) {
            const int64_t lying = std::stoll(held.values.at("medium"));
            if (held.parent != m.reached(action) || (medium >= 0 && lying != m.reached(medium))) continue;
            m.set("media", lying, "container_id", idText(m.reached(container)));
            m.settle(lying);
        }
    });
    keeps(line, "the tape is in the container named",
          "SELECT count(*) FROM media m JOIN containers c ON c.id = m.container_id WHERE " +
              same("c.name", line.at("-container")) + " AND m.id IN (SELECT media_id FROM tapetrail_action_media "
              "WHERE action_id = ?81)");
    return line.done(step);
}

// A task request sent as a generic request: its job runs on the client its
// first association names by name, which the Hubserve finds by the one twin
// rule: a configured client mostly, now and then a deconfigured one, one
// named in other case or as a near twin, or one that is gone.
bool taskRequest(WalkWorld& world, WalkStep* step) {
    WalkRow client;
    if (world.chance(0.15)) {
        if (!world.pick("SELECT DISTINCT client_name FROM jobs WHERE client_name <> '' AND client_id NOT IN "
                        "(SELECT id FROM clients)",
                        &client))
            client = {world.stranger()};
    } else if (!world.pick("SELECT name FROM clients", &client)) {
        return false;
    }
    std::string name = client[0];
    if (world.chance(0.15))
        name = WalkWorld::otherCase(name);
    else if (world.chance(0.1))
        name = world.twinOf(name);
    Line line(world, {"yoperation", "execute"});
    const std::string request =
        "<TMMsg_CreateTaskReq><taskInfo><associations clientName=\"" + ysdk::xmlEscaped(name) +
        "\" appName=\"File System\"/><subTasks><subTask subTaskType=\"3\"/></subTasks></taskInfo>"
        "</TMMsg_CreateTaskReq>";
    line.add({"-af", line.file("task.xml", request)});
    const int named = line.typed(name, "clients");
    line.effect([=](WalkModelChange& m) {
        if (valueOf(m, "clients", m.reached(named), "inactive") == "1")
            m.wrong("a task started on a deconfigured client");
        jobStarted(m, "Task", {{"client_id", idText(m.reached(named))}});
    });
    started(line, "Task", "j.client_id = ?81");
    return line.done(step);
}

// ---- Reading ----

// A kind that only reads: its words from a pool, or fixed.
bool reads(WalkWorld& world, WalkStep* step, std::initializer_list<std::string> words) {
    Line line(world, words);
    return line.done(step);
}
// A kind that reads what the options name, from a row of `sql`: its road
// finds a client, instance, backup set and subclient by the rule `entities`.
bool readsNamed(WalkWorld& world, WalkStep* step, std::initializer_list<std::string> words, const std::string& sql,
                std::initializer_list<const char*> options, WalkRule entities = WalkRule::OneRule) {
    WalkRow row;
    if (!world.pick(sql, &row)) return false;
    Line line(world, words);
    size_t column = 0;
    // Each option names a row of its kind, under the rows the options before it named.
    int client = -1, instance = -1, backupSet = -1;
    std::string type;
    for (const std::string option : options) {
        const std::string value = row[column++];
        if (option == "-a") {
            line.add({"-a", appName(value)});
            type = value;
        } else if (option == "-c") {
            client = line.named(option, value, "clients", entities);
        } else if (option == "-i") {
            instance = line.named(option, value, "instances", entities, client, type);
        } else if (option == "-b") {
            backupSet = line.named(option, value, "backup_sets", entities, instance);
        } else if (option == "-s") {
            line.named(option, value, "subclients", entities, backupSet);
        } else if (option == "-sp") {
            line.named(option, value, "storage_policies");
        } else if (option == "-m") {
            line.named(option, value, "media_agents", WalkRule::Exact);
        } else if (option == "-l") {
            line.named(option, value, "libraries", WalkRule::Exact);
        } else if (option == "-rsn") {
            // Listed by the name in any case, as a replication runs it: only
            // a new set's name is held exactly.
            line.named(option, value, "replication_sets", WalkRule::OneRule, client);
        } else {
            line.name(option, value);  // a name the model does not keep
        }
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
    WalkRow row;
    if (!w.pick("SELECT m.name, l.name FROM libraries l JOIN media_agents m ON m.id = l.media_agent_id", &row))
        return false;
    // Unlike the other listings of the media catalogue, this one finds the
    // media agent and the library in any case.
    Line line(w, {"ylist", "masterdrivepool"});
    line.named("-m", row[0], "media_agents");
    line.named("-l", row[1], "libraries");
    return line.done(s);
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
    Line line(w, {"ylist", "media"});
    WalkRow library, job;
    if (w.chance(0.5)) {
        if (!w.pick("SELECT name FROM libraries", &library)) return false;
        // The media of the library (or media shelf) of that name in any case.
        line.named("-l", library[0], "libraries");
        return line.done(s);
    }
    if (!w.pick("SELECT id FROM jobs", &job)) return false;
    line.id("-j", idAsTyped(w, job[0]), "jobs", WalkRule::LeadingDigits);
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
    // The job history looks its client up by the exact name.
    return readsNamed(w, s, {"ylist", "jobhistory"}, "SELECT name FROM clients", {"-c"}, WalkRule::Exact);
}
bool listLastJob(WalkWorld& w, WalkStep* s) {
    // As the job history, it looks each name of its filter up exactly.
    return readsNamed(w, s, {"ylist", "lastjob"}, kAllSubclients, {"-c", "-a", "-i", "-b", "-s"}, WalkRule::Exact);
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
    line.named("-b", m[0], "media", WalkRule::Barcode);
    return line.done(s);
}
bool infoBackupSet(WalkWorld& w, WalkStep* s) {
    return readsNamed(w, s, {"yinfo", "backupset"}, kBackupSets, {"-c", "-a", "-i", "-b"});
}
bool infoInstance(WalkWorld& w, WalkStep* s) { return readsNamed(w, s, {"yinfo", "instance"}, kInstances, {"-c", "-a", "-i"}); }
bool infoMedia(WalkWorld& w, WalkStep* s) {
    WalkRow m;
    if (!w.pick("SELECT barcode FROM media", &m)) return false;
    Line line(w, {"yinfo", "media"});
    line.named("-b", m[0], "media", WalkRule::Barcode);
    return line.done(s);
}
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
    Line line(w, {"yoperation", "sendlogs"});
    line.id("-j", idAsTyped(w, job[0]), "jobs", WalkRule::LeadingDigits);
    line.add({"-dpath", w.root});
    keeps(line, "the collection of the job's logs is recorded",
          "SELECT count(*) FROM log_collections WHERE job_id = ?81");
    return line.done(s);
}

// The codes of a look-up that finds nothing, and of a row in use.
const Words kInUse = {"EntityHasActiveJob", "EntityInUse"};

}  // namespace

const std::vector<WalkKind>& walkKinds() {
    static const std::vector<WalkKind> kinds = {
        // Jobs
        {"yoperation backup", "yoperation", "backup", 40, true,
         {"BackupDisabled", "0x307", "0x308", "JobAlreadyRunning"}, backup},
        {"ysdkadmin jobstate", "ysdkadmin", "jobstate", 60, true, {"exit 2"}, jobState, true},
        {"yoperation jobcontrol", "yoperation", "jobcontrol", 14, true, {"JobStateRefused"},
         jobControl},
        {"yoperation jobcontrol -all", "yoperation", "jobcontrol", 2, true, {"JobStateRefused"},
         jobControlAll},
        // Refused always, the pin left to retention: the kind writes nothing.
        {"yoperation jobcontrol pin", "yoperation", "jobcontrol", 6, false,
         {"JobStateRefused", "PinFollowsRetention"}, pinJob},
        {"yoperation restore", "yoperation", "restore", 12, true,
         {"NoProtectedFiles", "DotSegmentPath", "0x307", "0x308"}, restoreByPath},
        {"yoperation restore (Windows paths)", "yoperation", "restore", 6, true,
         {"NoProtectedFiles", "DotSegmentPath", "0x307", "0x308"}, restoreWindowsPath},
        {"yoperation restore (several paths)", "yoperation", "restore", 5, true,
         {"NoProtectedFiles", "DotSegmentPath", "0x307", "0x308"}, restoreSeveralPaths},
        {"yoperation restore -dc", "yoperation", "restore", 8, true,
         {"NoProtectedFiles", "DotSegmentPath", "0x307", "0x308", "AgentNotInstalled"},
         restoreToAnotherClient},
        {"yoperation restore -j", "yoperation", "restore", 8, true,
         {"NoProtectedFiles", "JobStateRefused", "0x307", "0x308"}, restoreByJob},
        {"yoperation restore (database)", "yoperation", "restore", 5, true, {"NoProtectedFiles", "0x307", "0x308"},
         databaseRestore},
        {"yoperation restore -af (database)", "yoperation", "restore", 5, true,
         {"NoProtectedFiles", "0x307", "0x308", "AgentNotInstalled"}, databaseRestoreFromFile},
        {"yoperation find", "yoperation", "find", 6, false, {"NoProtectedFiles", "DotSegmentPath"}, find},
        {"yoperation auxcopy", "yoperation", "auxcopy", 12, true,
         {"AuxCopyToItsSource", "JobAlreadyRunning"}, auxCopy},
        {"yoperation agedata", "yoperation", "agedata", 4, true, {"JobAlreadyRunning"}, ageData},
        {"yoperation agedata -delbyjobid", "yoperation", "agedata", 10, true,
         {"NoDataToPrune", "EntityHasActiveJob"}, pruneJob},
        {"yoperation agedata -delJobsOnAllCopies", "yoperation", "agedata", 4, true,
         {"NoDataToPrune", "EntityHasActiveJob"}, pruneJobEverywhere},
        {"yoperation agedata -delbystoreid", "yoperation", "agedata", 3, true,
         {"NoDataToPrune", "EntityHasActiveJob"}, pruneStore},
        {"yoperation jobretention", "yoperation", "jobretention", 10, true,
         {"JobNotOnCopy"}, retention},
        {"yoperation drbackup", "yoperation", "drbackup", 4, true,
         {"JobAlreadyRunning", "NoDrStoragePolicy"}, drBackup},
        {"ysdkadmin drpolicy", "ysdkadmin", "drpolicy", 2, true, {"exit 2"}, drPolicy},
        {"yoperation move", "yoperation", "move", 3, true,
         {"AgentNotInstalled", "MoveToSameClient", "InstanceNotOnSources", "EntityHasActiveJob"},
         moveInstance},
        {"yoperation automaticupdate", "yoperation", "automaticupdate", 2, true, {"UpdateJobRunning", "0x307"},
         automaticUpdate},
        {"yoperation snap", "yoperation", "snap", 2, true,
         {"SnapshotMounted", "SnapshotNotMounted", "0x302"}, snapshot},
        {"yoperation replication", "yoperation", "replication", 2, true,
         {"ReplicationStateRefused"}, replication},
        // Clients, agents, instances, backup sets, subclients
        {"ycreate backupset", "ycreate", "backupset", 4, true, {}, createBackupSet},
        {"ydelete backupset", "ydelete", "backupset", 4, true, {"EntityHasActiveJob", "0x306"}, deleteBackupSet},
        {"ycreate subclient", "ycreate", "subclient", 6, true,
         {"0x320"}, createSubclient},
        {"ymodify subclient", "ymodify", "subclient", 5, true, {"0x320", "EntityHasActiveJob"},
         modifySubclient},
        {"ydelete subclient", "ydelete", "subclient", 5, true, {"EntityHasActiveJob", "0x30c"}, deleteSubclient},
        {"ycreate instance", "ycreate", "instance", 3, true, {}, createInstance},
        {"ymodify instance", "ymodify", "instance", 2, true, {}, modifyInstance},
        {"ydelete dataagent", "ydelete", "dataagent", 1, true,
         {"EntityHasActiveJob", "AgentNotDeconfigured", "exit 3"}, deleteAgent},
        {"ydelete client", "ydelete", "client", 1, true,
         {"EntityHasActiveJob", "EntityInUse", "ClientNotDeconfigured", "exit 3"}, deleteClient},
        {"yoperation register", "yoperation", "register", 2, true, {}, registerClient},
        {"yoperation dock", "yoperation", "dock", 1, true, {"AlreadyDocked", "0x307"}, dockClient},
        {"ymodify clientgroup", "ymodify", "clientgroup", 2, true, {}, clientGroup},
        {"ymodify schedulepolicy", "ymodify", "schedulepolicy", 2, true, {"AlreadyAssociated", "NotAssociated"},
         schedulePolicy},
        {"ymodify globalfilter", "ymodify", "globalfilter", 1, true, {}, globalFilter},
        // Storage policies and copies
        {"ycreate sp", "ycreate", "sp", 4, true, {"0x31c"},
         createPolicy},
        {"ydelete sp", "ydelete", "sp", 3, true,
         {"EntityHasActiveJob", "EntityInUse", "IncrementalPolicyInUse", "exit 3"}, deletePolicy},
        {"ycreate spcopy", "ycreate", "spcopy", 5, true, {"0x31c"},
         createCopy},
        {"ydelete spcopy", "ydelete", "spcopy", 4, true, {"EntityHasActiveJob", "EntityInUse"}, deleteCopy},
        {"ymodify spcopy", "ymodify", "spcopy", 3, true, {"DataPathExists", "NoSuchDataPath", "0x31c"}, modifyCopy},
        {"ycreate repset", "ycreate", "repset", 1, true,
         {"ReplicationSetExists", "AgentNotInstalled", "0x303", "0x307", "0x308"},
         createReplicationSet},
        {"ycreate replicationpair", "ycreate", "replicationpair", 1, true, {"0x307", "0x308"},
         createReplicationPair},
        // Client security
        {"yoperation setpassphrase", "yoperation", "setpassphrase", 1, true,
         {"PassPhraseExists", "NoPassPhrase", "PassPhraseMismatch", "0x307"},
         passPhrase},
        {"yoperation setencryptionprops", "yoperation", "setencryptionprops", 1, true, {}, encryption},
        // Users and user groups
        {"ycreate user", "ycreate", "user", 2, true, {}, createUser},
        {"yoperation adduser", "yoperation", "adduser", 2, true, {"0x303 (already part of the group)"},
         addUserToGroup},
        {"ysdkadmin addgroup", "ysdkadmin", "addgroup", 1, true, {"exit 2"}, addUserGroup},
        {"ymodify orvantapassword", "ymodify", "orvantapassword", 1, true, {}, userPassword},
        {"ymodify password", "ymodify", "password", 1, true, {}, agentPassword},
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
        {"ymedia markbad", "ymedia", "markbad", 2, true, {"LibraryNotEnabled", "0x31c", "BarcodeTwins"}, markBad},
        {"ymedia markfull", "ymedia", "markfull", 3, true,
         {"LibraryNotEnabled", "0x31c", "MediumMarkedBad", "BarcodeTwins"}, markFull},
        {"ymedia markappend", "ymedia", "markappend", 3, true,
         {"LibraryNotEnabled", "0x31c", "MediumMarkedBad", "BarcodeTwins"}, markAppendable},
        {"ymedia deletecontents", "ymedia", "deletecontents", 4, true,
         {"LibraryNotEnabled", "0x31c", "EntityHasActiveJob", "MediumLoaded", "MediumExported", "MediumNotInLibrary", "MediumMarkedBad", "BarcodeTwins"},
         eraseMedium},
        {"ymedia discover", "ymedia", "discover", 3, true,
         {"BarcodeExists", "LibraryNotEnabled", "0x31c", "BadName"}, discoverMedium},
        {"ylibrary discover", "ylibrary", "discover", 2, true, {"LibraryNotEnabled", "0x31c"}, discoverLibrary},
        {"ylibrary import", "ylibrary", "import", 4, true, {"TapeLeftInPort", "LibraryNotEnabled", "0x31c"}, importTapes},
        {"ylibrary enable", "ylibrary", "enable", 3, true, {}, enableLibrary},
        {"ylibrary disable", "ylibrary", "disable", 1, true, {"EntityHasActiveJob"}, disableLibrary},
        {"ylibrary fullscan", "ylibrary", "fullscan", 1, true, {"LibraryNotEnabled", "0x31c", "0x303"}, fullScan},
        {"ylibrary reset", "ylibrary", "reset", 1, true, {"LibraryNotEnabled", "0x31c", "0x303"}, resetLibrary},
        {"ylibrary scratchpool", "ylibrary", "scratchpool", 3, true,
         {"ScratchPoolInUse", "EntityInUse", "LibraryNotEnabled", "0x31c"}, scratchPool},
        {"ymedia load", "ymedia", "load", 3, true,
         {"LibraryNotEnabled", "0x31c", "DriveNotEnabled", "DriveCleaning", "DriveOccupied", "MediumInDrive", "MediumExported", "MediumNotInLibrary", "BarcodeTwins"},
         loadMedium},
        {"ymedia preventexport", "ymedia", "preventexport", 1, true, {"LibraryNotEnabled", "0x31c", "BarcodeTwins"},
         prevent},
        {"yoperation execute (a task)", "yoperation", "execute", 3, true, {"0x307", "0x308"}, taskRequest},
        {"ymedia allowexport", "ymedia", "allowexport", 1, true, {"LibraryNotEnabled", "0x31c", "BarcodeTwins"},
         allow},
        {"ymedia verify", "ymedia", "verify", 1, false,
         {"LibraryNotEnabled", "0x31c", "BarcodeTwins", "MediumExported", "MediumNotInLibrary"}, verifyMedium},
        {"ymedia verify -ob", "ymedia", "verify", 3, true,
         {"LibraryNotEnabled", "0x31c", "BarcodeTwins", "UniqueIdMismatch", "BarcodeExists", "MediumExported", "MediumNotInLibrary", "0x4",
          "TapetrailActionOpen"},
         relabel},
        {"yoperation execscript SetMediaBarcode", "yoperation", "execscript", 2, true,
         {"UniqueIdMismatch", "BarcodeTwins", "BarcodeExists", "MediumExported", "ScriptInputsRefused",
          "TapetrailActionOpen"},
         relabelByScript},
        {"ydrive enable", "ydrive", "enable", 3, true, {}, enableDrive},
        {"ydrive disable", "ydrive", "disable", 1, true, {}, disableDrive},
        {"ydrive unload", "ydrive", "unload", 2, true,
         {"LibraryNotEnabled", "0x31c", "DriveNotEnabled", "DriveEmpty", "DriveCleaning"}, unloadDrive},
        {"ydrive clean", "ydrive", "clean", 1, true,
         {"LibraryNotEnabled", "0x31c", "DriveNotEnabled", "DriveCleaning"}, startCleaning},
        {"ydrive reset", "ydrive", "reset", 1, true, {"LibraryNotEnabled", "0x31c", "DriveNotEnabled"}, resetDrive},
        {"ydrive stampmedia", "ydrive", "stampmedia", 2, true,
         {"LibraryNotEnabled", "0x31c", "DriveNotEnabled", "DriveEmpty", "DriveCleaning", "BarcodeExists", "BadName"},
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
        {"ysdkadmin load (a kept twin of a user)", "ysdkadmin", "load", 1, true, {"exit 2"}, keptTwinUser},
        {"ysdkadmin load (a deletion)", "ysdkadmin", "load", 2, true, {"exit 2"}, deletionLoad},
        {"ysdkadmin load (a transaction statement)", "ysdkadmin", "load", 1, false, {"exit 2"}, transactionLoad},
        {"ysdkadmin revoke", "ysdkadmin", "revoke", 2, true, {"exit 2"}, revokeUser},
        {"ysdkadmin repair", "ysdkadmin", "repair", 1, false, {}, repairOnDemand},
        // Media tracking
        {"ycreate location", "ycreate", "location", 3, true, {}, createLocation},
        {"ycreate container", "ycreate", "container", 3, true, {}, createContainer},
        {"ycreate shelf", "ycreate", "shelf", 2, true, {}, createShelf},
        {"ycreate iron", "ycreate", "iron", 1, true, {}, createIron},
        {"ycreate trp", "ycreate", "trp", 4, true, {}, createTapetrailPolicy},
        {"ymodify location -newname", "ymodify", "location", 1, true, {}, renameLocation},
        {"ymodify container -newname", "ymodify", "container", 1, true, {},
         renameContainer},
        {"ymodify shelf -o 1", "ymodify", "shelf", 1, true, {}, renameShelf},
        {"ymodify container", "ymodify", "container", 2, true, {"ContainerFull"}, modifyContainer},
        {"ymodify location", "ymodify", "location", 1, true, {}, modifyLocation},
        {"ymodify shelf -o 2", "ymodify", "shelf", 3, true,
         {"BadName", "BarcodeExists", "MediumExported", "EntityHasActiveJob", "MediumLoaded", "BarcodeTwins"}, shelveMedia},
        {"ymodify trp", "ymodify", "trp", 2, true, {"TapetrailActionOpen"}, modifyTapetrailPolicy},
        {"ydelete location", "ydelete", "location", 1, true, {"TrackingPlaceInUse"}, deleteLocation},
        {"ydelete container", "ydelete", "container", 1, true, {"TrackingPlaceInUse"}, deleteContainer},
        {"ydelete shelf", "ydelete", "shelf", 1, true, {"TrackingPlaceInUse"}, deleteShelf},
        {"ydelete iron", "ydelete", "iron", 1, true, {}, deleteIron},
        {"ydelete trp", "ydelete", "trp", 2, true, {"TapetrailActionOpen"}, deleteTapetrailPolicy},
        {"yoperation tapetrail", "yoperation", "tapetrail", 5, true, {"TapetrailActionOpen"}, runTapetrailPolicy},
        {"yoperation traction", "yoperation", "traction", 7, true,
         {"TRActionStateRefused", "TapetrailActionOpen", "NoSuchTRAction", "0x303", "0x31c"}, steerTapetrailAction},
        {"yoperation traction -cmd container", "yoperation", "traction", 3, true,
         {"TRActionStateRefused", "MediaNotInAction", "ContainerFull", "0x31c"},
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
        {"ylist replicationset", "ylist", "replicationset", 1, false, {}, listReplicationSets},
        {"ylist replicationpair", "ylist", "replicationpair", 1, false, {}, listReplicationPairs},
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

const std::map<std::string, std::string>& walkKindsUpgradedStoresLack() {
    static const std::map<std::string, std::string> lack = {};
    return lack;
}

namespace {

// What a step naming no row is refused with, by the tools' look-ups (0x303:
// "Invalid <kind> name", "Invalid job Id" ...) or the Hubserve's, and what
// several twins none of which a deletion takes are refused with.
const std::vector<std::string> kNoRowCodes = {
    "0x303",          "NoSuchEntity", "NoSuchStoragePolicy", "NoSuchCopy",          "NoSuchLibrary",
    "NoSuchScratchPool", "NoSuchLocation", "NoSuchMedium", "NoSuchDrive",        "NoSuchContainer",
    "NoSuchShelf",    "NoSuchTapetrailPolicy", "NoSuchMediaAgent", "NoSuchUser", "NoSuchUserGroup",
    "NoSuchClientGroup", "NoSuchSchedulePolicy", "NoSuchReplication", "NoSuchIronMountain", "NoSuchDataPath",
    "NoSuchJob",      "NoSuchSnapshot", "NoSuchTRAction", "NoMediumOfBarcode", "AgentNotInstalled",
    "InstanceNotOnSources", "AmbiguousName"};

std::vector<std::string> withCodes(std::vector<std::string> codes, std::initializer_list<std::string> more) {
    codes.insert(codes.end(), more);
    return codes;
}

}  // namespace

const std::vector<std::string>& walkNameCodes() { return kNoRowCodes; }

const std::vector<std::string>& walkTakenCodes() {
    static const std::vector<std::string> taken = {
        "0x303 (Duplicate)", "0x303 (already exists)", "0x303 (name is in use)", "0x303 (name exists already)", "NameTaken", "EntityExists", "ClientExists",
        "StoragePolicyExists", "CopyExists", "ReplicationSetExists", "UserExists", "ScratchPoolExists",
        "LocationExists", "ContainerExists", "ShelfExists", "IronMountainExists", "TapetrailPolicyExists"};
    return taken;
}

const std::vector<std::string>& walkGoneCodes() {
    // Gone, or retired: a client or Datapod deconfigured (0x307, 0x308).
    static const std::vector<std::string> gone = withCodes(kNoRowCodes, {"0x307", "0x308"});
    return gone;
}

const std::vector<std::string>& walkFlavourCodes(WalkFlavour flavour) {
    static const std::vector<std::string> none;
    // A near twin or an unknown name: refused as a name no row may have
    // (where it reaches no row, the model allows the codes of one).
    static const std::vector<std::string> names = {
        "0x302", "BadName", "NameTooLong", "ClientExists", "BadClientHostName", "SignInRefused",
        "0x303 (cannot hold a line end or another control character)"};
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
