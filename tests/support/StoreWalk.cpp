#include "support/StoreWalk.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utf8proc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kslib/PlainText.h"
#include "support/Harness.h"
#include "support/StoreWalkWorld.h"
#include "ycommand/Commands.h"
#include "ycommand/Subcommands.h"
#include "ysdk/Admin.h"
#include "ysdk/Errors.h"
#include "ysdk/Invariants.h"
#include "ysdk/JobRecords.h"

namespace ytest {

namespace {

// The checks the walk leaves out for now, each with the road that still
// breaks it and a seed whose walk of that many steps breaks it; their mends
// are under way, and the list empties as they land.
const std::map<std::string, WalkAwaitingMend> kAwaitingMends = {};

// The walk's own checks beside the store's invariants.
const std::string kRefusedStepChangesNothing = "refused_step_changes_nothing";
const std::string kReadingStepChangesNothing = "reading_step_changes_nothing";
const std::string kSuccessKeepsItsPromise = "success_keeps_its_promise";
const std::string kWritingStepPromises = "writing_step_promises";
const std::string kCodeInItsList = "code_in_its_list";
const std::string kNoStoreFailure = "no_store_failure";
// The checks of the walk's model (support/StoreWalkModel.h): a success gave
// names that each reach a row by the rule of its road, and left the store as
// the model, moved on by its effects, holds it.
const std::string kSuccessReachesItsNames = "success_reaches_its_names";
// A success prints the warnings it owes (a key of its argument file that it does not read).
const std::string kSuccessWarns = "success_warns";
const std::string kStoreAsModelled = "store_as_the_model_holds";

const std::string kStoreFailureText = "The Hubserve failed to carry out the request.";
const YSDKResult kStoreFailure = ysdk::kCode<"StoreFailure">;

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

// In a round of tool processes one step may kill a job that another then
// deletes with its subclient, so that the active jobs before and after the
// round prove nothing of an active job deleted: there the check reads the
// record the store's trigger keeps instead (recordDeletedActiveJobs).
const std::string kActiveJobStays = "active_job_stays";

// The codes that stop a step before it reaches the store's state: the
// parser's, and a missing session or right.
const std::set<std::string> kParserAndRights = {"0x301", "0x302", "0x40000001", "0x400000c8"};

std::string hexCode(YSDKResult code) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(code));
    return text;
}

// Whether a code is the Hubserve's own refusal, past the session and the rights.
bool isStandInRefusal(const std::string& code) {
    if (kParserAndRights.count(code)) return false;
    return std::any_of(std::begin(ysdk::kStandInCodes), std::end(ysdk::kStandInCodes),
                       [&](const ysdk::StandInCode& known) { return hexCode(known.value) == code; });
}

struct Statement {
    sqlite3_stmt* statement = nullptr;
    ~Statement() { sqlite3_finalize(statement); }
};

// ---- The deep states: what a long walk must reach, each a query of the store ----

// How a deep state is reached: a key the query answers that it did not
// answer when the walk began, a key whose value changed from the first it
// had, or a key the query answered just before a step whose row is gone
// after it (`rows` answers the keys of every row of its kind).
enum class Reached { Appears, Changes, Removed };

struct DeepState {
    const char* name;
    Reached reached;
    const char* sql;  // rows of a key, and for Changes its value
    const char* rows = "";  // for Removed, the keys of every row of its kind
};

const DeepState kDeepStates[] = {
    {"a tape exported", Reached::Appears, "SELECT id FROM media WHERE exported <> 0"},
    {"a tape in a container", Reached::Appears, "SELECT id FROM media WHERE container_id IS NOT NULL"},
    {"a tape on a shelf", Reached::Appears,
     "SELECT m.id FROM media m JOIN libraries l ON l.id = m.library_id WHERE l.type = 8"},
    {"a kept twin", Reached::Appears,
     "SELECT 'location ' || id FROM locations WHERE kept_twin <> 0 UNION ALL SELECT 'container ' || id FROM "
     "containers WHERE kept_twin <> 0 UNION ALL SELECT 'medium ' || id FROM media WHERE kept_barcode_twin <> 0"},
    {"a moved instance", Reached::Changes, "SELECT id, client_id FROM instances"},
    {"a relabelled tape", Reached::Changes, "SELECT id, barcode FROM media"},
    {"a retained job", Reached::Appears, "SELECT job_id || ' ' || copy_id FROM job_retention"},
    {"a cross-client restore", Reached::Appears,
     "SELECT id FROM jobs WHERE operation = 'Restore' AND destination_client_name <> '' AND "
     "folded_name(destination_client_name) <> folded_name(client_name)"},
    {"a waiting aux copy", Reached::Appears, "SELECT id FROM jobs WHERE operation = 'Aux Copy' AND state = 'Waiting'"},
    {"a deleted client that held backups", Reached::Removed,
     "SELECT DISTINCT c.id FROM clients c JOIN jobs j ON j.client_id = c.id WHERE j.operation = 'Backup' AND "
     "j.state = 'Completed'",
     "SELECT id FROM clients"},
    {"a deleted backup set that held backups", Reached::Removed,
     "SELECT DISTINCT b.id FROM backup_sets b JOIN jobs j ON j.backup_set_id = b.id WHERE j.operation = 'Backup' "
     "AND j.state = 'Completed'",
     "SELECT id FROM backup_sets"},
};

// ---- The replay script ----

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

}  // namespace

// ---- The store as rows ----

bool walkQuery(sqlite3* db, const std::string& sql, const std::vector<std::string>& values, WalkRows* rows,
               std::string* error) {
    Statement query;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &query.statement, nullptr) != SQLITE_OK) {
        *error = sqlite3_errmsg(db);
        return false;
    }
    const int parameters = sqlite3_bind_parameter_count(query.statement);
    for (size_t i = 0; i < values.size() && static_cast<int>(i) < parameters; ++i)
        sqlite3_bind_text(query.statement, static_cast<int>(i) + 1, values[i].c_str(),
                          static_cast<int>(values[i].size()), SQLITE_TRANSIENT);
    int result;
    while ((result = sqlite3_step(query.statement)) == SQLITE_ROW) {
        WalkRow row;
        for (int column = 0; column < sqlite3_column_count(query.statement); ++column) {
            const unsigned char* text = sqlite3_column_text(query.statement, column);
            row.emplace_back(text ? reinterpret_cast<const char*>(text) : "",
                             static_cast<size_t>(sqlite3_column_bytes(query.statement, column)));
        }
        rows->push_back(std::move(row));
    }
    if (result != SQLITE_DONE) {
        *error = sqlite3_errmsg(db);
        return false;
    }
    return true;
}

WalkRows WalkWorld::rows(const std::string& sql, const std::vector<std::string>& values) {
    WalkRows all;
    std::string error;
    if (!walkQuery(db, sql, values, &all, &error)) all.clear();
    return all;
}

bool WalkWorld::pick(const std::string& sql, WalkRow* row, const std::vector<std::string>& values) {
    const WalkRows all = rows(sql, values);
    if (all.empty()) return false;
    *row = oneOf(all);
    return true;
}

bool WalkWorld::any(const std::string& sql, const std::vector<std::string>& values) {
    return !rows(sql, values).empty();
}

size_t WalkWorld::below(size_t bound) { return static_cast<size_t>(draw() % bound); }
bool WalkWorld::chance(double p) { return static_cast<double>(draw() >> 11) * 0x1.0p-53 < p; }

std::string WalkWorld::newName() {
    // Twins of one another (case, composition, ß and SS, fullwidth, a
    // blank after), and names of other alphabets beside their ASCII look-alikes.
    static const std::vector<std::string> names = {
        "Weekly",   "Vault",      "Straße",       "Café",        "Cafe\u0301", "STRASSE", "ＷＥＥＫＬＹ",
        "vault ",   "Σοφός",      "ΣΟΦΟΣ",        "Ёжик",        "ёЖИК",       "\u212aelvin", "kelvin",
        "Tresor",   "Archiv",     "Offsite 2",    "Δ-Copy",      "Копия",      "Ärger",   "ÄRGER"};
    if (chance(0.4)) return oneOf(names);
    // Else a fresh name, mostly one no row has yet: a stem of one of those
    // alphabets and a number.
    static const std::vector<std::string> stems = {"Weekly", "Vault", "Straße", "Σοφός", "Копия", "Café", "Tresor"};
    return oneOf(stems) + "-" + std::to_string(below(100000));
}

namespace {

// The name with each character in Unicode's simple upper or lower case
// (`map`), letters beyond ASCII too; a name that is no UTF-8 as it is.
std::string inCase(const std::string& name, utf8proc_int32_t (*map)(utf8proc_int32_t)) {
    std::string mapped;
    for (size_t at = 0; at < name.size();) {
        utf8proc_int32_t character = 0;
        const utf8proc_ssize_t length =
            utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(name.data() + at),
                             static_cast<utf8proc_ssize_t>(name.size() - at), &character);
        if (length <= 0) return name;
        utf8proc_uint8_t bytes[4];
        mapped.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(utf8proc_encode_char(map(character), bytes)));
        at += static_cast<size_t>(length);
    }
    return mapped;
}

}  // namespace

std::string WalkWorld::twinOf(std::string name) {
    const std::string given = name;
    switch (below(6)) {
    case 0: name = inCase(name, utf8proc_toupper); break;
    case 1: name = inCase(name, utf8proc_tolower); break;
    case 2: name += " "; break;
    case 3: name += "\t"; break;
    case 4: name += "\u0085"; break;  // NEL, a C1 control
    default: name = "\u00a0" + name; break;
    }
    // A name without ASCII letters of the case asked has a blank after it instead.
    return name == given ? name + " " : name;
}

std::string WalkWorld::otherCase(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) {
        return std::isupper(c) ? std::tolower(c) : std::toupper(c);
    });
    return name;
}

std::string WalkWorld::stranger() {
    static const std::vector<std::string> names = {"nosuch", "Nowhere", "Σκιά", "Призрак", "ghost01", "ＧＨＯＳＴ"};
    return oneOf(names);
}

const char* flavourSuffix(WalkFlavour flavour) {
    switch (flavour) {
    case WalkFlavour::Twin: return " ~twin";
    case WalkFlavour::Stranger: return " ~stranger";
    case WalkFlavour::SecondUser: return " ~second user";
    case WalkFlavour::Plain: break;
    }
    return "";
}

std::string walkCodeValue(const std::string& code) {
    const size_t qualified = code.find(" (");
    if (qualified != std::string::npos) return code.back() == ')' ? walkCodeValue(code.substr(0, qualified)) : "";
    if (code.rfind("0x", 0) == 0 || code.rfind("exit ", 0) == 0) return code;
    for (const ysdk::StandInCode& known : ysdk::kStandInCodes)
        if (known.name == code) return hexCode(known.value);
    return "";
}

bool walkCodeFits(const std::string& code, const WalkAnswer& answer) {
    if (walkCodeValue(code) != answer.code) return false;
    const size_t qualified = code.find(" (");
    return qualified == std::string::npos ||
           answer.output.find(code.substr(qualified + 2, code.size() - qualified - 3)) != std::string::npos;
}

WalkAnswer walkAnswerOf(int status, const std::string& output) {
    WalkAnswer answer{status, "", output};
    if (output.find(kStoreFailureText) != std::string::npos) {
        answer.code = hexCode(kStoreFailure);
        return answer;
    }
    if (status == 0) return answer;
    const size_t error = output.find("Error 0x");
    if (error != std::string::npos) {
        const size_t start = error + 6;
        const size_t end = output.find_first_not_of("0123456789abcdefABCDEFx", start);
        answer.code = output.substr(start, end - start);
        std::transform(answer.code.begin(), answer.code.end(), answer.code.begin(),
                       [](unsigned char c) { return std::tolower(c); });
    } else {
        answer.code = "exit " + std::to_string(status);
    }
    return answer;
}

// ---- The reach ----

void WalkReach::add(const WalkReach& other) {
    for (const auto& [name, reach] : other.kinds) {
        KindReach& mine = kinds[name];
        mine.steps += reach.steps;
        mine.successes += reach.successes;
        for (const auto& [code, count] : reach.refusals) mine.refusals[code] += count;
    }
    for (const auto& [name, step] : other.deepStates) {
        uint64_t& mine = deepStates[name];
        if (step != 0 && (mine == 0 || step < mine)) mine = step;
    }
    steps += other.steps;
    pastParserAndRights += other.pastParserAndRights;
    reachedHubserve += other.reachedHubserve;
    upgradedSteps += other.upgradedSteps;
}

std::string WalkReach::table() const {
    std::string text = "Reach of the walk: kind, steps, successes, refusals by code\n";
    char line[512];
    for (const auto& [name, reach] : kinds) {
        std::string refusals;
        for (const auto& [code, count] : reach.refusals) refusals += " " + code + "x" + std::to_string(count);
        std::snprintf(line, sizeof line, "  %-52s %7llu %7llu ", name.c_str(),
                      static_cast<unsigned long long>(reach.steps), static_cast<unsigned long long>(reach.successes));
        text += line + refusals + "\n";
    }
    if (steps > 0 && upgradedSteps == steps) {
        text += "Writing kinds the upgraded stores give nothing to draw from:\n";
        for (const auto& [name, lack] : walkKindsUpgradedStoresLack()) text += "  " + name + ": " + lack + "\n";
    }
    text += "Deep states, and the step that first reached each:\n";
    for (const auto& [name, step] : deepStates)
        text += "  " + name + ": " + (step == 0 ? std::string("never") : "step " + std::to_string(step)) + "\n";
    auto share = [&](uint64_t part) {
        return steps == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(steps);
    };
    std::snprintf(line, sizeof line,
                  "%llu steps, %llu of them (%.1f%%) past the parser and the rights; %llu (%.1f%%) acted on by the "
                  "Hubserve (a success or its refusal), %llu (%.1f%%) refused by the tools' own checks\n",
                  static_cast<unsigned long long>(steps), static_cast<unsigned long long>(pastParserAndRights),
                  share(pastParserAndRights), static_cast<unsigned long long>(reachedHubserve), share(reachedHubserve),
                  static_cast<unsigned long long>(pastParserAndRights - std::min(pastParserAndRights, reachedHubserve)),
                  share(pastParserAndRights - std::min(pastParserAndRights, reachedHubserve)));
    return text + line;
}

std::string WalkReach::text() const {
    std::string text = "steps\t" + std::to_string(steps) + "\t" + std::to_string(pastParserAndRights) + "\t" +
                       std::to_string(reachedHubserve) + "\t" + std::to_string(upgradedSteps) + "\n";
    for (const auto& [name, reach] : kinds) {
        text += "kind\t" + name + "\t" + std::to_string(reach.steps) + "\t" + std::to_string(reach.successes);
        for (const auto& [code, count] : reach.refusals) text += "\t" + code + "=" + std::to_string(count);
        text += "\n";
    }
    for (const auto& [name, step] : deepStates) text += "deep\t" + name + "\t" + std::to_string(step) + "\n";
    return text;
}

bool WalkReach::read(const std::string& text, WalkReach* reach) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::vector<std::string> fields;
        for (size_t field = start; field <= end;) {
            size_t tab = text.find('\t', field);
            if (tab == std::string::npos || tab > end) tab = end;
            fields.push_back(text.substr(field, tab - field));
            field = tab + 1;
        }
        start = end + 1;
        auto number = [](const std::string& value, uint64_t* out) {
            if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos) return false;
            *out = std::stoull(value);
            return true;
        };
        uint64_t a = 0, b = 0, c = 0, d = 0;
        if (fields[0] == "steps" && fields.size() == 5 && number(fields[1], &a) && number(fields[2], &b) &&
            number(fields[3], &c) && number(fields[4], &d)) {
            reach->steps += a;
            reach->pastParserAndRights += b;
            reach->reachedHubserve += c;
            reach->upgradedSteps += d;
        } else if (fields[0] == "kind" && fields.size() >= 4 && number(fields[2], &a) && number(fields[3], &b)) {
            KindReach& kind = reach->kinds[fields[1]];
            kind.steps += a;
            kind.successes += b;
            for (size_t i = 4; i < fields.size(); ++i) {
                const size_t equals = fields[i].find('=');
                if (equals == std::string::npos || !number(fields[i].substr(equals + 1), &a)) return false;
                kind.refusals[fields[i].substr(0, equals)] += a;
            }
        } else if (fields[0] == "deep" && fields.size() == 3 && number(fields[2], &a)) {
            WalkReach one;
            one.deepStates[fields[1]] = a;
            reach->add(one);
        } else if (!(fields.size() == 1 && fields[0].empty())) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> WalkReach::longRunFailures() const {
    std::vector<std::string> failures;
    const bool upgradedAlone = steps > 0 && upgradedSteps == steps;
    for (const WalkKind& kind : walkKinds()) {
        if (!kind.writes || (upgradedAlone && walkKindsUpgradedStoresLack().count(kind.name))) continue;
        const auto found = kinds.find(kind.name);
        if (found == kinds.end() || found->second.successes == 0)
            failures.push_back("the kind " + kind.name + " never succeeded");
    }
    for (const std::string& name : walkDeepStateNames()) {
        const auto found = deepStates.find(name);
        if (found == deepStates.end() || found->second == 0) failures.push_back("never reached " + name);
    }
    return failures;
}

const std::vector<std::string>& walkDeepStateNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const DeepState& state : kDeepStates) all.push_back(state.name);
        return all;
    }();
    return names;
}

const std::map<std::string, WalkAwaitingMend>& walkChecksAwaitingMends() { return kAwaitingMends; }

std::vector<std::string> walkChecksLeftOutByHand() {
    std::vector<std::string> checks;
    const char* named = std::getenv("YCMD_WALK_LEAVE_OUT");
    for (std::string list = named ? named : ""; !list.empty();) {
        const size_t comma = list.find(',');
        if (comma != 0) checks.push_back(list.substr(0, comma));
        list = comma == std::string::npos ? "" : list.substr(comma + 1);
    }
    return checks;
}

// ---- The walk ----

namespace {

// The checks a walk leaves out: those awaiting mends, and those a run by hand names.
std::set<std::string> checksLeftOut() {
    std::set<std::string> checks;
    for (const auto& [check, mend] : kAwaitingMends) checks.insert(check);
    for (const std::string& check : walkChecksLeftOutByHand()) checks.insert(check);
    return checks;
}

}  // namespace

struct StoreWalk::State {
    ysdk::Store& store;
    WalkWorld world;
    sqlite3* before = nullptr;    // a second connection: the store as it was before a step
    sqlite3* start = nullptr;     // the store as the walk began, to replay from
    sqlite3* given = nullptr;     // the store as the walk was given it, when it is no demo Hubcell
    std::string savedStart;       // where the script copies that store from
    std::string startTokens[2];   // the token files as the walk began
    std::vector<WalkStep> setUp;  // the walk's own set-up, which the script replays first
    std::vector<WalkStep> taken;
    std::vector<WalkAnswer> answers;
    WalkReach reach;
    // The deep states: per state the keys (with their values) seen so far.
    std::vector<std::map<std::string, std::string>> deepKeys;
    std::string lastBroken;  // the check the last failing step broke, for the shrinking
    bool processes = false;  // the steps run as tool processes, a round at a time
    // What the walk made, as its model holds it; in a round of tool processes,
    // whose steps run in no one order, it is read from the store after each round.
    WalkModel model;
    std::set<std::string> skipped = checksLeftOut();
    uint64_t rounds = 0;

    State(ysdk::Store& store, WalkWorld world) : store(store), world(std::move(world)) {}
    ~State() {
        sqlite3_close(before);
        sqlite3_close(start);
        sqlite3_close(given);
    }

    sqlite3* db() const { return world.db; }
    std::string dataVersion() {
        const WalkRows version = world.rows("PRAGMA data_version");
        return version.empty() ? "" : version.front().front();
    }
    std::string tokenFile(int which) const {
        return which == 0 ? world.file("Instance001/Tokens/default.token") : world.secondUserTokenFile();
    }

    // A digest of every row of every watched table of a connection, for a step that must change nothing.
    size_t digest(sqlite3* db) {
        std::string text, error;
        WalkRows tables;
        walkQuery(db,
                  "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name",
                  {}, &tables, &error);
        for (const WalkRow& table : tables) {
            if (std::count(kUnwatchedTables.begin(), kUnwatchedTables.end(), table[0])) continue;
            text += table[0] + "\n";
            WalkRows rows;
            walkQuery(db, "SELECT * FROM \"" + table[0] + "\"", {}, &rows, &error);
            for (const WalkRow& row : rows) {
                for (const std::string& column : row) text += column + '\x1f';
                text += '\n';
            }
        }
        return std::hash<std::string>()(text);
    }

    std::vector<std::string> readBefore() {
        std::vector<std::string> values;
        for (const ysdk::Invariant& invariant : ysdk::invariants()) {
            std::string value;
            ysdk::readBefore(store, invariant, &value);
            values.push_back(value);
        }
        return values;
    }

    // The first invariant the store breaks now, described; empty while all
    // hold. An invariant left out for a kind of the steps just taken
    // ("<invariant>: <kind>") is not checked after them.
    std::string brokenInvariant(const std::vector<std::string>& before, std::string* name,
                                const std::vector<WalkStep>& steps) {
        const std::vector<ysdk::Invariant>& all = ysdk::invariants();
        auto leftOut = [&](const std::string& invariant) {
            return skipped.count(invariant) || std::any_of(steps.begin(), steps.end(), [&](const WalkStep& step) {
                       return skipped.count(invariant + ": " + walkKinds()[step.kind].name);
                   });
        };
        for (size_t i = 0; i < all.size(); ++i) {
            if (leftOut(all[i].name)) continue;
            ysdk::Invariant recorded;
            if (processes && all[i].name == kActiveJobStays)
                recorded = {all[i].name, all[i].holds, std::string("SELECT job, operation FROM ") + kDeletedActiveJobs,
                            ""};
            std::vector<std::string> broken;
            const bool read = ysdk::brokenRows(store, recorded.name.empty() ? all[i] : recorded, before[i], &broken);
            if (read && broken.empty()) continue;
            *name = all[i].name;
            std::string text =
                all[i].name + (read ? ": " + all[i].holds + " These rows break it:" : ": cannot be read:");
            for (const std::string& row : broken) text += "\n    " + row;
            return text;
        }
        return "";
    }

    // Which deep states are reached now, at step `step`.
    void lookForDeepStates(uint64_t step) {
        for (size_t i = 0; i < std::size(kDeepStates); ++i) {
            const DeepState& state = kDeepStates[i];
            uint64_t& reached = reach.deepStates[state.name];
            std::map<std::string, std::string>& keys = deepKeys[i];
            std::map<std::string, std::string> now;
            for (const WalkRow& row : world.rows(state.sql)) now[row[0]] = row.size() > 1 ? row[1] : "";
            if (step > 0 && reached == 0) {
                for (const auto& [key, value] : now) {
                    const auto seen = keys.find(key);
                    if ((state.reached == Reached::Appears && seen == keys.end()) ||
                        (state.reached == Reached::Changes && seen != keys.end() && seen->second != value))
                        reached = step;
                }
                if (state.reached == Reached::Removed) {
                    std::set<std::string> rows;
                    for (const WalkRow& row : world.rows(state.rows)) rows.insert(row[0]);
                    for (const auto& [key, value] : keys)
                        if (!rows.count(key)) reached = step;
                }
            }
            // Appearing keys count against the start alone, changing ones
            // against the first value seen; removed ones against the look before.
            if (state.reached == Reached::Removed) keys = now;
            else if (state.reached == Reached::Changes || step == 0)
                for (const auto& [key, value] : now) keys.emplace(key, value);
        }
    }

    // Draws one step: a kind by weight among those whose precondition holds,
    // then its flavour.
    WalkStep draw() {
        const std::vector<WalkKind>& kinds = walkKinds();
        // The more jobs in flight, the more often a kind that ends them is drawn.
        const WalkRows inFlight = world.rows("SELECT count(*) FROM jobs WHERE " + ysdk::jobs::isActiveJob("state"));
        const int active = inFlight.empty() ? 0 : std::stoi(inFlight.front().front());
        auto weightOf = [&](const WalkKind& kind) { return kind.endsJobs ? kind.weight * (1 + active) : kind.weight; };
        int total = 0;
        for (const WalkKind& kind : kinds) total += weightOf(kind);
        WalkStep step;
        for (;;) {
            int drawn = static_cast<int>(world.below(static_cast<size_t>(total)));
            size_t index = 0;
            while (drawn >= weightOf(kinds[index])) drawn -= weightOf(kinds[index++]);
            step = WalkStep{};
            if (kinds[index].make(world, &step)) {
                step.kind = index;
                break;
            }
        }
        flavour(&step);
        return step;
    }

    // Makes a step a near twin's, a stranger's or the second user's, now and then.
    void flavour(WalkStep* step) {
        const double p = static_cast<double>(world.draw() >> 11) * 0x1.0p-53;
        const std::string& tool = step->words[0];
        if (p < 0.07 && !step->nameSlots.empty()) {
            const size_t slot = step->nameSlots[world.below(step->nameSlots.size())];
            step->words[slot] = world.twinOf(step->words[slot]);
            step->flavour = WalkFlavour::Twin;
        } else if (p < 0.11 && !step->nameSlots.empty()) {
            const size_t slot = step->nameSlots[world.below(step->nameSlots.size())];
            step->words[slot] = world.stranger();
            step->flavour = WalkFlavour::Stranger;
        } else if (p < 0.18 && tool != "ysdkadmin" && tool != "ylogin" && tool != "ylogout" &&
                   world.any(secondUserSignedIn("?1"), {kWalkSecondUser})) {
            step->words.insert(step->words.end(), {"-tf", world.secondUserTokenFile()});
            step->flavour = WalkFlavour::SecondUser;
        }
    }

    // Runs a step as its tool runs it, in this process.
    WalkAnswer take(const WalkStep& step) {
        writeFiles(step);
        const WalkAnswer answer = run(step);
        removeFiles(step);
        return answer;
    }
    void writeFiles(const WalkStep& step) {
        for (const WalkFile& file : step.files) writeFile(world.file(file.name), file.text);
    }
    void removeFiles(const WalkStep& step) {
        for (const WalkFile& file : step.files) unlink(world.file(file.name).c_str());
    }
    WalkAnswer run(const WalkStep& step) {
        const std::vector<std::string>& w = step.words;
        if (w[0] == "ysdkadmin") {
            ysdk::admin::Status status;
            if (w[1] == "jobstate") status = ysdk::admin::setJobState(w[2], std::stoll(w[3]), w[4]);
            else if (w[1] == "drpolicy") status = ysdk::admin::setDrStoragePolicy(w[2], w[3]);
            else if (w[1] == "signin") status = ysdk::admin::signIn(w[2], w[3]);
            else if (w[1] == "addgroup") status = ysdk::admin::addUserGroup(w[2], w[3]);
            else if (w[1] == "revoke") status = ysdk::admin::revokeSessions(w[2], w[3]);
            else if (w[1] == "repair") {
                std::vector<std::string> mended;
                std::vector<ysdk::admin::BrokenInvariant> left;
                size_t checked = 0;
                status = ysdk::admin::repairStore(w[2], &mended, &left, &checked);
                // The admin tool exits 2 while an invariant still breaks.
                if (status.ok() && !left.empty()) return walkAnswerOf(2, "broken: " + left.front().name);
            }
            else if (w[1] == "adduser") status = ysdk::admin::addUser(w[2], w[3], step.input.substr(0, step.input.find('\n')), w.size() > 4);
            else status = ysdk::admin::loadHubcell(w[2], w[3]);
            // The code the admin tool exits with, as the replaying script sees it.
            return walkAnswerOf(status.ok() ? 0 : 2, status.code == kStoreFailure ? kStoreFailureText : status.message);
        }
        CommandFunction command = nullptr;
        if (w[0] == "ylogin") command = yclLogin;
        else if (w[0] == "ylogout") command = yclLogout;
        else if (const YSubcommand* subcommand = FindSubcommand(w[0].c_str(), w[1].c_str())) command = subcommand->command;
        if (!command) return {-1, "exit -1", "no such subcommand"};
        const CommandRun run = runCommandArgvWithInput(command, w, step.input, YAPI_API);
        return walkAnswerOf(run.code, run.output + run.out + run.err);
    }

    // Runs a round of steps as tool processes at once: the first held before
    // its write (YCMD_TEST_HOLD_WRITES) until the others ended.
    std::vector<WalkAnswer> runAtOnce(const std::vector<WalkStep>& round) {
        const std::string holds = world.file("holds");
        mkdir(holds.c_str(), 0700);
        for (const WalkStep& step : round) writeFiles(step);
        auto call = [](const WalkStep& step) {
            return ToolCall{step.words[0], std::vector<std::string>(step.words.begin() + 1, step.words.end()),
                            step.input};
        };
        const StartedTool held = startTool(call(round[0]), {{"YCMD_TEST_HOLD_WRITES", holds}});
        const std::string holdFile = holds + "/" + std::to_string(held.pid);
        struct stat status {};
        // Until it holds before a write, or ends without one (thirty seconds at most).
        for (int waited = 0; waited < 30000 && stat(holdFile.c_str(), &status) != 0 && !toolEnded(held); ++waited)
            usleep(1000);
        std::vector<StartedTool> others;
        for (size_t i = 1; i < round.size(); ++i) others.push_back(startTool(call(round[i]), {}));
        std::vector<WalkAnswer> answers(round.size());
        for (size_t i = 1; i < round.size(); ++i) {
            const ProcessRun run = finishTool(others[i - 1]);
            answers[i] = walkAnswerOf(run.status, run.out + run.err);
        }
        // Released, it goes on: each later write of it too.
        while (!toolEnded(held)) {
            unlink(holdFile.c_str());
            usleep(1000);
        }
        unlink(holdFile.c_str());
        const ProcessRun run = finishTool(held);
        answers[0] = walkAnswerOf(run.status, run.out + run.err);
        for (const WalkStep& step : round) removeFiles(step);
        return answers;
    }

    // Takes a round of steps as tool processes at once and checks the store
    // once they all ended: answers what broke, empty while everything holds.
    std::string takeRound(const std::vector<WalkStep>& round, uint64_t number, std::string* name) {
        const std::vector<std::string> invariantsBefore = readBefore();
        const std::string version = dataVersion();
        const std::vector<WalkAnswer> roundAnswers = runAtOnce(round);
        for (size_t i = 0; i < round.size(); ++i) {
            taken.push_back(round[i]);
            answers.push_back(roundAnswers[i]);
            count(round[i], roundAnswers[i]);
        }
        if (dataVersion() != version) lookForDeepStates(number + round.size() - 1);
        model.read(db());
        for (size_t i = 0; i < round.size(); ++i) {
            const WalkKind& kind = walkKinds()[round[i].kind];
            const WalkAnswer& answer = roundAnswers[i];
            const std::string step = " (step " + std::to_string(number + i) + ")";
            if (answer.status >= 128 || answer.status < 0) {
                *name = "step_ends: " + kind.name;
                return *name + step + " ended by signal " + std::to_string(answer.status - 128) + ": " +
                       kslib::escapeControls(answer.output);
            }
            if (answer.code == hexCode(kStoreFailure) && !skipped.count(kNoStoreFailure + ": " + kind.name)) {
                *name = kNoStoreFailure + ": " + kind.name;
                return *name + step + " answered a store failure: " + kslib::escapeControls(answer.output);
            }
            if (!answer.code.empty() && !mayAnswer(kind, round[i].flavour, answer, true, true) &&
                !skipped.count(kCodeInItsList + ": " + kind.name)) {
                *name = kCodeInItsList + ": " + kind.name;
                return *name + step + " answered " + answer.code + ", which its kind does not list: " +
                       kslib::escapeControls(answer.output);
            }
        }
        return brokenInvariant(invariantsBefore, name, round);
    }

    // Takes the steps of one round, in this process or as tool processes.
    std::string takeRoundOf(const std::vector<WalkStep>& round, uint64_t number, std::string* name) {
        if (processes) return takeRound(round, number, name);
        std::string broken;
        for (size_t i = 0; i < round.size() && broken.empty(); ++i) broken = takeAndCheck(round[i], number + i, name);
        return broken;
    }

    // Takes a step and checks the store after it: answers what broke (and in
    // `name` the check), empty while everything holds.
    std::string takeAndCheck(const WalkStep& step, uint64_t number, std::string* name) {
        const WalkKind& kind = walkKinds()[step.kind];
        const std::vector<std::string> invariantsBefore = readBefore();
        const std::vector<WalkReached> reached = model.reach(step.names, step.words);
        // What each promise reads before the step, and where it cannot be read, why.
        std::vector<std::string> promisedBefore, unreadBefore;
        for (const WalkPromise& promise : step.promises) {
            WalkRows rows;
            std::string error;
            const bool read = promise.before.empty() ||
                              walkQuery(db(), promise.before, parameters(step, promise, "", "", reached), &rows, &error);
            promisedBefore.push_back(read && !rows.empty() ? rows.front().front() : "");
            unreadBefore.push_back(read ? "" : error);
        }
        const std::string version = dataVersion();
        sqlite3_exec(before, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
        const WalkAnswer answer = take(step);
        const bool changed = dataVersion() != version;
        const bool refusedChange = changed && !answer.code.empty() && !saysWhatItLeftDone(answer.output);
        const size_t digestBefore = refusedChange ? digest(before) : 0;
        sqlite3_exec(before, "COMMIT", nullptr, nullptr, nullptr);
        taken.push_back(step);
        answers.push_back(answer);
        count(step, answer);
        if (changed) lookForDeepStates(number);

        const std::string kindName = kind.name + flavourSuffix(step.flavour);
        if (answer.code == hexCode(kStoreFailure) && !skipped.count(kNoStoreFailure + ": " + kind.name)) {
            *name = kNoStoreFailure + ": " + kind.name;
            return *name + " answered a store failure: " + kslib::escapeControls(answer.output);
        }
        std::string broken = brokenInvariant(invariantsBefore, name, {step});
        if (!broken.empty()) return broken;
        if (!answer.code.empty() &&
            !mayAnswer(kind, step.flavour, answer, reachesNone(step, reached), nameTaken(step, reached)) &&
            !skipped.count(kCodeInItsList + ": " + kind.name)) {
            *name = kCodeInItsList + ": " + kind.name;
            return *name + " answered " + answer.code + ", which its kind does not list: " +
                   kslib::escapeControls(answer.output);
        }
        if (const WalkRuledOut* out = ruledOut(step, answer, reached);
            out && !skipped.count(kCodeInItsList + ": " + kind.name)) {
            *name = kCodeInItsList + ": " + kind.name;
            return *name + " answered " + answer.code + ", which its kind lists but not here, as " + out->why + ": " +
                   kslib::escapeControls(answer.output);
        }
        if (!kind.writes && changed && !skipped.count(kReadingStepChangesNothing + ": " + kind.name)) {
            *name = kReadingStepChangesNothing + ": " + kind.name;
            return *name + " only reads, and yet changed the store";
        }
        if (refusedChange && !skipped.count(kRefusedStepChangesNothing + ": " + kind.name) &&
            digest(db()) != digestBefore) {
            *name = kRefusedStepChangesNothing + ": " + kind.name;
            return *name + " answered " + answer.code + " and yet changed the store: " +
                   kslib::escapeControls(answer.output);
        }
        if (answer.code.empty() && kind.writes && step.promises.empty() &&
            !skipped.count(kWritingStepPromises + ": " + kind.name)) {
            *name = kWritingStepPromises + ": " + kind.name;
            return *name + " writes, answered success and promised nothing";
        }
        if (answer.code.empty()) {
            std::string broken = successNamesItsRows(step, kindName, answer, reached, name);
            if (broken.empty()) broken = promisesKept(step, kindName, answer, reached, promisedBefore, unreadBefore, name);
            if (!broken.empty()) return broken;
        }
        return compareWithModel(step, kindName, answer, reached, changed, name);
    }

    // A success's promises kept, each read before and after the step.
    std::string promisesKept(const WalkStep& step, const std::string& kindName, const WalkAnswer& answer,
                             const std::vector<WalkReached>& reached, const std::vector<std::string>& promisedBefore,
                             const std::vector<std::string>& unreadBefore, std::string* name) {
        if (skipped.count(kSuccessKeepsItsPromise + ": " + kindName)) return "";
        const std::string job = walkPrintedJob(answer.output);
        for (size_t i = 0; i < step.promises.size(); ++i) {
            if (!unreadBefore[i].empty()) {
                *name = kSuccessKeepsItsPromise + ": " + kindName;
                return *name + " answered success, and its promise cannot be read before the step: " +
                       step.promises[i].says + " (" + unreadBefore[i] + ")";
            }
            WalkRows rows;
            std::string error;
            const bool read = walkQuery(db(), step.promises[i].after,
                                        parameters(step, step.promises[i], promisedBefore[i], job, reached), &rows,
                                        &error);
            if (read && rows.empty()) continue;
            *name = kSuccessKeepsItsPromise + ": " + kindName;
            return *name + " answered success and yet does not keep its promise: " + step.promises[i].says +
                   (read ? " (" + rows.front().front() + ")" : " (cannot be read: " + error + ")");
        }
        return "";
    }

    // Whether a name of the step reaches no row, or several twins of which
    // its road takes none; or a flavour changed a name the model does not keep.
    static bool reachesNone(const WalkStep& step, const std::vector<WalkReached>& reached) {
        for (size_t slot : step.nameSlots)
            if (step.words[slot] != step.plain[slot] &&
                std::none_of(step.names.begin(), step.names.end(), [&](const WalkName& name) { return name.word == slot; }))
                return true;
        for (size_t i = 0; i < reached.size(); ++i)
            if (step.names[i].use == WalkUse::Names && reached[i].how != WalkReached::How::Row) return true;
        return false;
    }
    // Whether a name the step gives a new row is taken already.
    static bool nameTaken(const WalkStep& step, const std::vector<WalkReached>& reached) {
        for (size_t i = 0; i < reached.size(); ++i)
            if (step.names[i].use == WalkUse::Gives && reached[i].how == WalkReached::How::Row) return true;
        return false;
    }

    // A success printed the warnings it owes, and reached a row for each of
    // its names by the model.
    std::string successNamesItsRows(const WalkStep& step, const std::string& kindName, const WalkAnswer& answer,
                                    const std::vector<WalkReached>& reached, std::string* name) {
        for (const std::string& text : step.says) {
            if (answer.output.find(text) != std::string::npos || skipped.count(kSuccessWarns + ": " + kindName))
                continue;
            *name = kSuccessWarns + ": " + kindName;
            return *name + " answered success without the warning that it " + text + ": " +
                   kslib::escapeControls(answer.output);
        }
        for (size_t i = 0; i < reached.size(); ++i) {
            const WalkName& named = step.names[i];
            const bool row = reached[i].how == WalkReached::How::Row;
            if (named.use == WalkUse::Finds || row == (named.use == WalkUse::Names) ||
                skipped.count(kSuccessReachesItsNames + ": " + kindName))
                continue;
            *name = kSuccessReachesItsNames + ": " + kindName;
            if (named.use == WalkUse::Gives)
                return *name + " answered success, and yet " + kslib::escapeControls(step.words[named.word]) +
                       " is taken by " + named.kind + " row " + std::to_string(reached[i].id) + ": " +
                       kslib::escapeControls(answer.output);
            return *name + " answered success, and yet " +
                   kslib::escapeControls(named.word ? step.words[named.word] : named.typed) + " names " +
                   (reached[i].how == WalkReached::How::None ? "no row of " : "several twins of ") + named.kind +
                   " by the rule of its road: " + kslib::escapeControls(answer.output);
        }
        return "";
    }

    // The store holds what the model, moved on by a success's effect, holds.
    std::string compareWithModel(const WalkStep& step, const std::string& kindName, const WalkAnswer& answer,
                                 const std::vector<WalkReached>& reached, bool changed, std::string* name) {
        if (answer.code.empty()) {
            model.apply(step.effect, reached, step.words, answer.output);
        } else if (changed) {
            // A refusal that left done what it says it left done.
            model.read(db());
            return "";
        }
        if (!changed && !model.changed()) return "";
        const std::string differs = model.compare(db());
        if (differs.empty() || skipped.count(kStoreAsModelled + ": " + kindName)) return "";
        *name = kStoreAsModelled + ": " + kindName;
        return *name + " left the store otherwise than the model holds it:" + differs;
    }

    // The parameters of a promise's query: the words, ?81 ... ?89 the ids the
    // model reached for the step's names, then ?90 ... ?99.
    static std::vector<std::string> parameters(const WalkStep& step, const WalkPromise& promise,
                                               const std::string& before, const std::string& job,
                                               const std::vector<WalkReached>& reached) {
        std::vector<std::string> values = step.words;
        values.resize(99);
        for (size_t i = 0; i < reached.size() && i < 9; ++i)
            values[80 + i] = reached[i].how == WalkReached::How::Row ? std::to_string(reached[i].id) : "";
        values[89] = before;
        std::copy(promise.values.begin(), promise.values.end(), values.begin() + 90);
        values[96] = step.flavour == WalkFlavour::SecondUser ? "second user" : "";
        values[98] = job;
        return values;
    }

    static bool listed(const std::vector<std::string>& codes, const WalkAnswer& answer) {
        return std::any_of(codes.begin(), codes.end(),
                           [&](const std::string& listedCode) { return walkCodeFits(listedCode, answer); });
    }
    // The code the step answered where the walk rules it out for the step, if it does.
    static const WalkRuledOut* ruledOut(const WalkStep& step, const WalkAnswer& answer,
                                        const std::vector<WalkReached>& reached) {
        for (const WalkRuledOut& out : step.ruledOut) {
            const bool reaches = out.name < 0 || (static_cast<size_t>(out.name) < reached.size() &&
                                                  reached[out.name].how == WalkReached::How::Row &&
                                                  reached[out.name].id == out.id);
            if (reaches && walkCodeFits(out.code, answer)) return &out;
        }
        return nullptr;
    }
    // A code the kind or the flavour lists; one of a name no row has where
    // `namesNone` (a name of the step reaches none by the model, or another
    // step of a round of processes may have removed what it names); one of a
    // name taken where `taken` (a name it gives a new row is taken already).
    bool mayAnswer(const WalkKind& kind, WalkFlavour flavour, const WalkAnswer& answer, bool namesNone, bool taken) {
        return listed(kind.codes, answer) || listed(walkFlavourCodes(flavour), answer) ||
               (namesNone && listed(processes ? walkGoneCodes() : walkNameCodes(), answer)) ||
               (taken && listed(walkTakenCodes(), answer));
    }

    void count(const WalkStep& step, const WalkAnswer& answer) {
        KindReach& kind = reach.kinds[walkKinds()[step.kind].name + flavourSuffix(step.flavour)];
        ++kind.steps;
        ++reach.steps;
        if (answer.code.empty()) ++kind.successes;
        else ++kind.refusals[answer.code];
        if (!kParserAndRights.count(answer.code)) ++reach.pastParserAndRights;
        if (answer.code.empty() || step.words[0] == "ysdkadmin" || isStandInRefusal(answer.code))
            ++reach.reachedHubserve;
    }
};

// ---- Set-up, snapshot and replay ----

namespace {

// The walk's own set-up: the second user, signed in to a token file of their
// own; the DR storage policy; tapes that carry unique ids, as stamped tapes
// do; the Oracle Datapod on the web server, so that an instance can move; and
// a media agent no library uses, which a deletion can take.
std::vector<WalkStep> setUpSteps(const WalkWorld& world) {
    auto step = [](std::vector<std::string> words, std::string input = "") {
        WalkStep made;
        made.words = std::move(words);
        made.plain = made.words;
        made.input = std::move(input);
        return made;
    };
    WalkStep load = step({"ysdkadmin", "load", world.host, world.file("walk-setup.sql")});
    load.files.push_back({"walk-setup.sql",
                          "UPDATE media SET unique_id = 'UID-' || id WHERE unique_id = '';\n"
                          "INSERT INTO agents(client_id, type_id, name, inactive) SELECT id, 22, 'Oracle', 0 FROM "
                          "clients WHERE name = 'web01' AND NOT EXISTS (SELECT 1 FROM agents a WHERE a.client_id = "
                          "clients.id AND a.type_id = 22);\n"
                          "INSERT INTO media_agents(name) SELECT 'backup02' WHERE NOT EXISTS (SELECT 1 FROM "
                          "media_agents WHERE name = 'backup02');\n"});
    return {step({"ysdkadmin", "adduser", world.host, kWalkSecondUser}, std::string(kWalkPassword) + "\n"),
            step({"ylogin", "-u", kWalkSecondUser, "-clp", kWalkPassword, "-f", world.secondUserTokenFile()}),
            step({"ysdkadmin", "drpolicy", world.host, kWalkDrPolicy}), load};
}

// Copies one database into another, whole.
bool copyStore(sqlite3* from, sqlite3* to) {
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) return false;
    const int stepped = sqlite3_backup_step(backup, -1);
    return sqlite3_backup_finish(backup) == SQLITE_OK && stepped == SQLITE_DONE;
}

}  // namespace

StoreWalk::StoreWalk(ysdk::Store& store, std::string host, std::string root, WalkDraw draw, std::string savedStart)
    : state_(new State(store, WalkWorld{store.handle(), std::move(host), std::move(root), std::move(draw)})) {
    State& state = *state_;
    state.savedStart = std::move(savedStart);
    if (!state.savedStart.empty()) {
        sqlite3_open_v2(":memory:", &state.given, SQLITE_OPEN_READWRITE, nullptr);
        copyStore(state.db(), state.given);
    }
    state.setUp = setUpSteps(state.world);
    for (const WalkStep& step : state.setUp) state.take(step);
    recordDeletedActiveJobs(state.db());  // where it cannot be made, the check says it cannot read it
    const char* path = sqlite3_db_filename(state.db(), "main");
    sqlite3_open_v2(path, &state.before, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open_v2(":memory:", &state.start, SQLITE_OPEN_READWRITE, nullptr);
    copyStore(state.db(), state.start);
    for (int which = 0; which < 2; ++which) state.startTokens[which] = readFile(state.tokenFile(which));
    state.deepKeys.resize(std::size(kDeepStates));
    state.lookForDeepStates(0);
    state.model.read(state.db());
}

StoreWalk::~StoreWalk() = default;

uint64_t StoreWalk::stepsTaken() const { return state_->taken.size(); }
const WalkReach& StoreWalk::reach() const { return state_->reach; }

std::string StoreWalk::takeStep() {
    State& state = *state_;
    WalkStep step = state.draw();
    step.round = ++state.rounds;
    std::string name;
    const std::string broken = state.takeAndCheck(step, state.taken.size() + 1, &name);
    if (!broken.empty()) state.lastBroken = name;
    return broken;
}

void StoreWalk::alsoCheck(const std::string& check) { state_->skipped.erase(check); }
const std::string& StoreWalk::broke() const { return state_->lastBroken; }

std::string StoreWalk::takeRound(int workers) {
    State& state = *state_;
    state.processes = true;
    std::vector<WalkStep> round;
    ++state.rounds;
    for (int i = 0; i < workers; ++i) {
        round.push_back(state.draw());
        round.back().round = state.rounds;
    }
    std::string name;
    const std::string broken = state.takeRound(round, state.taken.size() + 1, &name);
    if (!broken.empty()) state.lastBroken = name;
    return broken;
}

namespace {

// The script's start: a fresh installation whose Hubserve holds the demo
// Hubcell (or the store saved in `savedStart`, copied to `storeFile`), the
// administrator signed in.
std::string scriptStart(const std::string& host, const std::string& savedStart, const std::string& storeFile) {
    const std::string hubcell =
        savedStart.empty()
            ? "\"$bin/ysdkadmin\" load \"$host\" tests/fixtures/demo.sql\n"
              "echo " + shellWord(kWalkPassword) + " | \"$bin/ysdkadmin\" adduser \"$host\" " + kWalkFirstUser +
                  " -admin\n"
            : "cp " + shellWord(savedStart) + " " + storeFile + "\n";
    return "#!/usr/bin/env bash\n"
           "# Replays a walk of the store against a fresh " +
           std::string(savedStart.empty() ? "demo Hubcell" : "copy of the store it began with") +
           ".\n"
           "# Usage (from the source folder): bash <this script> <build folder>\n"
           "set -u\n"
           "bin=$(cd \"${1:?usage: $0 <build folder>}/bin\" && pwd)\n"
           "export YCOMMAND_HOME=$(mktemp -d \"${TMPDIR:-/tmp}/ycommand-walk-XXXXXX\")\n"
           "host=" + shellWord(host) + "\n"
           "mkdir -p \"$YCOMMAND_HOME/Instance001\" && chmod 700 \"$YCOMMAND_HOME\" \"$YCOMMAND_HOME/Instance001\"\n"
           "printf '[Hubserve]\\nhost = %s\\n[Base]\\ndBASEHOME = %s\\n' \"$host\" \"$YCOMMAND_HOME/Instance001\" "
           "> \"$YCOMMAND_HOME/Instance001/settings.ini\"\n"
           "\"$bin/ysdkadmin\" create \"$host\"\n" +
           hubcell + "\"$bin/ysdkadmin\" signin \"$host\" " + kWalkFirstUser + "\n"
           "cd \"$YCOMMAND_HOME\"\n"
           "# Says where a step answers otherwise than it did in the walk.\n"
           "answered() { [ \"$1\" = \"$3\" ] || echo \"step $2 answered $1 where the walk's answered $3\" >&2; }\n";
}

// The script's end: the store's invariants checked, as the walk checked them.
const char* const kScriptEnd = "\"$bin/ysdkadmin\" check \"$host\"\n";

}  // namespace

std::string StoreWalk::scriptOf(const std::vector<WalkStep>& steps) const {
    const State& state = *state_;
    const std::string& root = state.world.root;
    // A word of the installation's root names it by the variable that holds it.
    auto word = [&](const std::string& text) {
        if (text.rfind(root + "/", 0) == 0) return "\"$YCOMMAND_HOME\"/" + shellWord(text.substr(root.size() + 1));
        return shellWord(text);
    };
    auto lines = [&](const WalkStep& step) {
        std::string text;
        for (const WalkFile& file : step.files)
            text += "printf '%s' " + shellWord(file.text) + " > " + word(state.world.file(file.name)) + "\n";
        std::string line = "\"$bin/" + step.words[0] + "\"";
        for (size_t i = 1; i < step.words.size(); ++i)
            line += " " + (step.words[0] == "ysdkadmin" && i == 2 ? std::string("\"$host\"") : word(step.words[i]));
        if (step.input.empty()) return text + line + " </dev/null\n";
        return text + "printf '%s' " + shellWord(step.input) + " | " + line + "\n";
    };
    std::string storeFile;
    ysdk::storePath(state.world.host, &storeFile);
    std::string script =
        scriptStart(state.world.host, state.savedStart, word(storeFile)) + "# The walk's own set-up\n";
    for (const WalkStep& step : state.setUp) script += lines(step);
    // The answers of the steps as the walk took them, where the steps are those it took.
    const bool taken = &steps == &state.taken;
    auto heading = [&](size_t i) {
        const WalkKind& kind = walkKinds()[steps[i].kind];
        std::string text = "# step " + std::to_string(i + 1) + ": " + kind.name + flavourSuffix(steps[i].flavour);
        if (taken) {
            const std::string& code = state.answers[i].code;
            text += ", which answered " + (code.empty() ? std::string("success") : code);
        }
        return text + "\n";
    };
    auto answered = [&](size_t i, const std::string& status) {
        if (!taken) return std::string();
        return "answered " + status + " " + std::to_string(i + 1) + " " + std::to_string(state.answers[i].status) +
               "\n";
    };
    for (size_t first = 0; first < steps.size();) {
        size_t end = first + 1;
        while (end < steps.size() && steps[end].round == steps[first].round) ++end;
        if (end == first + 1 && !state.processes) {
            script += heading(first) + lines(steps[first]) + answered(first, "$?");
            first = end;
            continue;
        }
        // A round of tool processes at once, the first held before its write until the others ended.
        script += "# a round: its first step holds before its write until the others ended\n";
        script += "hold=\"$YCOMMAND_HOME/holds\"; mkdir -p \"$hold\"\n";
        script += heading(first) + "( export YCMD_TEST_HOLD_WRITES=\"$hold\"\n" + lines(steps[first]) +
                  ") & held=$!\n";
        script += "until [ -n \"$(ls -A \"$hold\")\" ] || ! kill -0 $held 2>/dev/null; do sleep 0.01; done\n";
        for (size_t i = first + 1; i < end; ++i)
            script += heading(i) + "( " + lines(steps[i]) + ") & step" + std::to_string(i + 1) + "=$!\n";
        auto wait = [&](const std::string& process, size_t i) {
            return taken ? "wait " + process + "; " + answered(i, "$?") : "wait " + process + "\n";
        };
        for (size_t i = first + 1; i < end; ++i) script += wait("$step" + std::to_string(i + 1), i);
        script += "while kill -0 $held 2>/dev/null; do rm -f \"$hold\"/*; sleep 0.01; done\n";
        script += wait("$held", first);
        first = end;
    }
    return script + kScriptEnd;
}

std::string StoreWalk::script() const { return scriptOf(state_->taken); }

bool StoreWalk::saveStart() const {
    const State& state = *state_;
    if (!state.given) return false;
    sqlite3* file = nullptr;
    const bool saved = sqlite3_open(state.savedStart.c_str(), &file) == SQLITE_OK && copyStore(state.given, file);
    sqlite3_close(file);
    return saved;
}

std::vector<WalkStep> StoreWalk::shrink(uint64_t budget, std::string* broken, uint64_t seconds) {
    State& state = *state_;
    const std::string signature = state.lastBroken;
    std::vector<WalkStep> steps = state.taken;
    const std::vector<WalkStep> walked = state.taken;
    const std::vector<WalkAnswer> answered = state.answers;
    const WalkReach reached = state.reach;
    // Replays steps from the store the walk began with: true when one of them
    // breaks the same check, the steps then ending with it.
    size_t replayed = 0;  // the steps replayed so far
    // The walk's connection takes the copy, so it writes.
    state.store.makeWritable();
    auto fails = [&](std::vector<WalkStep>* candidate) {
        copyStore(state.start, state.db());
        state.model.read(state.db());
        for (int which = 0; which < 2; ++which) writeFile(state.tokenFile(which), state.startTokens[which]);
        for (size_t first = 0; first < candidate->size();) {
            size_t end = first + 1;
            while (end < candidate->size() && (*candidate)[end].round == (*candidate)[first].round) ++end;
            replayed += end - first;
            std::string name;
            const std::string failure = state.takeRoundOf(
                std::vector<WalkStep>(candidate->begin() + static_cast<long>(first),
                                      candidate->begin() + static_cast<long>(end)),
                first + 1, &name);
            if (!failure.empty()) {
                if (name != signature) return false;
                candidate->resize(end);
                *broken = failure;
                return true;
            }
            first = end;
        }
        return false;
    };
    // Bounded by the steps replayed and by the time, so that a failure that
    // needs its many steps is still reported in time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool outOfTime = false;
    auto spent = [&] {
        outOfTime = outOfTime || std::chrono::steady_clock::now() >= deadline;
        return replayed >= budget || outOfTime;
    };
    // First the shortest tail of the steps that fails alone: most failures
    // need only the last few steps, taken from the store the walk began with.
    for (size_t tail = 1; tail < steps.size() && !spent(); tail *= 2) {
        std::vector<WalkStep> candidate(steps.end() - static_cast<long>(tail), steps.end());
        if (fails(&candidate)) {
            steps = std::move(candidate);
            break;
        }
    }
    // Then chunks of the steps before the failing one dropped, halves first,
    // while the same check fails.
    size_t chunks = 2;
    while (steps.size() > 1 && !spent()) {
        const size_t before = steps.size() - 1;
        const size_t size = (before + chunks - 1) / chunks;
        bool dropped = false;
        for (size_t first = 0; first < before && !dropped && !spent(); first += size) {
            std::vector<WalkStep> candidate(steps.begin(), steps.begin() + static_cast<long>(first));
            candidate.insert(candidate.end(), steps.begin() + static_cast<long>(std::min(first + size, before)),
                             steps.end());
            if (fails(&candidate)) {
                steps = std::move(candidate);
                chunks = std::max<size_t>(chunks - 1, 2);
                dropped = true;
            }
        }
        if (dropped) continue;
        if (chunks >= before) break;
        chunks = std::min(chunks * 2, before);
    }
    // Then each word a flavour or a near twin changed goes back to its plain form.
    for (size_t i = 0; i < steps.size() && !spent(); ++i) {
        if (steps[i].words == steps[i].plain) continue;
        std::vector<WalkStep> candidate = steps;
        candidate[i].words = candidate[i].plain;
        candidate[i].flavour = WalkFlavour::Plain;
        if (fails(&candidate)) steps = std::move(candidate);
    }
    // Out of time, the steps found so far are the best replay: they are not replayed again.
    if (broken->empty() && !outOfTime) fails(&steps);
    if (outOfTime)
        *broken = "(the shrinking ran out of its " + std::to_string(seconds) +
                  " seconds: the fewest failing steps it found) " + (broken->empty() ? state.lastBroken : *broken);
    state.taken = walked;
    state.answers = answered;
    state.reach = reached;
    return steps;
}

namespace {

// A failing walk's report: where it failed (`at`, "Seed 7, step 12"), what
// broke, and the script that replays its shrunk steps, from the store it
// began with, saved where it was given another than the demo Hubcell.
std::string failureReport(StoreWalk& walk, const std::string& at, const std::string& broken, uint64_t shrinkSteps,
                          const std::string& savedStart) {
    std::string shrunkBroken;
    const char* seconds = std::getenv("YCMD_WALK_SHRINK_SECONDS");
    const std::vector<WalkStep> shrunk = walk.shrink(
        shrinkSteps, &shrunkBroken, seconds && *seconds ? std::strtoull(seconds, nullptr, 10) : kWalkShrinkSeconds);
    std::string failure = "Caught by " + walk.broke() + "\n" + at + " broke " + broken + "\nShrunk to " +
                          std::to_string(shrunk.size()) + " steps, which break " + shrunkBroken +
                          "\nThe script that replays them:\n" + walk.scriptOf(shrunk);
    if (!savedStart.empty())
        failure += walk.saveStart() ? "The store it began with is saved in " + savedStart + "\n"
                                    : "The store it began with could not be saved in " + savedStart + "\n";
    return failure;
}

}  // namespace

std::string walkSeed(ysdk::Store& store, const std::string& host, const std::string& root, uint64_t seed,
                     uint64_t steps, WalkReach* reach, uint64_t shrinkSteps, const std::string& savedStart) {
    // Draws taken straight from the generator, whose numbers the standard
    // fixes, so that a seed walks the same steps with any standard library.
    std::mt19937_64 random(seed);
    StoreWalk walk(store, host, root, [&random] { return random(); }, savedStart);
    std::string failure;
    while (walk.stepsTaken() < steps && failure.empty()) {
        const std::string broken = walk.takeStep();
        if (broken.empty()) continue;
        failure = failureReport(walk, "Seed " + std::to_string(seed) + ", step " + std::to_string(walk.stepsTaken()),
                                broken, shrinkSteps, savedStart);
    }
    if (reach) reach->add(walk.reach());
    return failure;
}

std::string walkBreaking(ysdk::Store& store, const std::string& host, const std::string& root,
                         const std::string& check, uint64_t seed, uint64_t steps) {
    std::mt19937_64 random(seed);
    StoreWalk walk(store, host, root, [&random] { return random(); });
    walk.alsoCheck(check);
    while (walk.stepsTaken() < steps) {
        const std::string broken = walk.takeStep();
        // An invariant left out after a kind ("<invariant>: <kind>") breaks as the invariant.
        if (!broken.empty()) return walk.broke() == check || check.rfind(walk.broke() + ": ", 0) == 0 ? broken : "";
    }
    return "";
}

std::string walkSeedInProcesses(ysdk::Store& store, const std::string& host, const std::string& root,
                                uint64_t seed, uint64_t steps, int workers, WalkReach* reach, uint64_t shrinkSteps,
                                const std::string& savedStart) {
    std::mt19937_64 random(seed);
    StoreWalk walk(store, host, root, [&random] { return random(); }, savedStart);
    std::string failure;
    while (walk.stepsTaken() < steps && failure.empty()) {
        const int round = static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(workers), steps - walk.stepsTaken()));
        const std::string broken = walk.takeRound(round);
        if (broken.empty()) continue;
        failure = failureReport(walk,
                                "Seed " + std::to_string(seed) + " in " + std::to_string(workers) +
                                    " processes, the round ending at step " + std::to_string(walk.stepsTaken()),
                                broken, shrinkSteps, savedStart);
    }
    if (reach) reach->add(walk.reach());
    return failure;
}

bool recordDeletedActiveJobs(sqlite3* store) {
    const std::string sql = std::string("CREATE TABLE ") + kDeletedActiveJobs +
                            "(job INTEGER, operation TEXT);"
                            "CREATE TRIGGER walk_record_deleted_active_job BEFORE DELETE ON jobs WHEN " +
                            ysdk::jobs::isActiveJob("old.state") + " BEGIN INSERT INTO " + kDeletedActiveJobs +
                            " VALUES (old.id, old.operation); END;";
    // The store's own connection may be read-only: the record is made through one of its own.
    sqlite3* db = nullptr;
    const bool made = sqlite3_open_v2(sqlite3_db_filename(store, "main"), &db, SQLITE_OPEN_READWRITE, nullptr) ==
                          SQLITE_OK &&
                      sqlite3_busy_timeout(db, 30000) == SQLITE_OK &&
                      sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return made;
}

}  // namespace ytest
