#include "support/StoreWalkModel.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <utility>

#include "support/StoreWalkWorld.h"

namespace ytest {

namespace {

// A kind of row the model keeps: how it reads the store's rows of it (the
// id, the name, the parent's id, then its values, in the order of
// `attributes`), and the kind of its parent.
struct ModelKind {
    const char* kind;
    const char* parent;
    const char* sql;
    std::vector<const char*> attributes;
};

const ModelKind kModelKinds[] = {
    {"clients", "", "SELECT id, name, 0, inactive FROM clients", {"inactive"}},
    {"agents", "clients", "SELECT id, type_id, client_id, inactive FROM agents", {"inactive"}},
    {"instances", "clients", "SELECT id, name, client_id, type_id, commandline_sp, log_sp FROM instances",
     {"type", "commandline_sp", "log_sp"}},
    {"backup_sets", "instances", "SELECT id, name, instance_id FROM backup_sets", {}},
    {"subclients", "backup_sets", "SELECT id, name, backup_set_id, storage_policy FROM subclients",
     {"storage_policy"}},
    {"replication_sets", "clients", "SELECT id, name, client_id, app_type FROM replication_sets", {"type"}},
    {"storage_policies", "", "SELECT id, name, 0 FROM storage_policies", {}},
    {"storage_policy_copies", "storage_policies", "SELECT id, name, policy_id FROM storage_policy_copies", {}},
    {"libraries", "", "SELECT id, name, 0, type, enabled FROM libraries", {"type", "enabled"}},
    {"scratch_pools", "libraries", "SELECT id, name, library_id, high_watermark FROM scratch_pools",
     {"high_watermark"}},
    {"drives", "libraries",
     "SELECT d.id, d.name, p.library_id, d.enabled, d.state FROM drives d JOIN master_drive_pools p ON p.id = "
     "d.master_pool_id",
     {"enabled", "state"}},
    {"media", "",
     "SELECT m.id, m.barcode, 0, m.library_id, m.exported, m.export_location_id, m.container_id, (SELECT "
     "group_concat(d.id) FROM drives d WHERE d.media_id = m.id), m.scratch_pool_id, m.status, m.export_prevented, "
     "m.copy_id FROM media m",
     {"library_id", "exported", "export_location_id", "container_id", "drive", "scratch_pool_id", "status",
      "export_prevented", "copy_id"}},
    {"locations", "", "SELECT id, name, 0, type, description FROM locations", {"type", "description"}},
    {"containers", "", "SELECT id, name, 0, capacity FROM containers", {"capacity"}},
    {"iron_mountain_ids", "", "SELECT id, name, 0 FROM iron_mountain_ids", {}},
    {"tapetrail_policies", "",
     "SELECT id, name, 0, destination_type, destination_id, transit_location_id FROM tapetrail_policies",
     {"destination_type", "destination_id", "transit_location_id"}},
    {"tapetrail_actions", "tapetrail_policies", "SELECT id, id, policy_id, state, suspended FROM tapetrail_actions",
     {"state", "suspended"}},
    // A medium of an action, and where it lay when the action's run chose it.
    {"action_media", "tapetrail_actions",
     "SELECT rowid, media_id, action_id, media_id, from_library_id, from_exported, from_location_id FROM "
     "tapetrail_action_media",
     {"medium", "from_library_id", "from_exported", "from_location_id"}},
    {"users", "",
     "SELECT u.id, u.name, 0, (SELECT count(*) FROM sessions s WHERE s.user_id = u.id AND s.revoked = 0) FROM users u",
     {"sessions"}},
    {"user_groups", "", "SELECT id, name, 0 FROM user_groups", {}},
    {"media_agents", "", "SELECT id, name, 0 FROM media_agents", {}},
    {"client_groups", "", "SELECT id, name, 0 FROM client_groups", {}},
    {"schedule_policies", "", "SELECT id, name, 0 FROM schedule_policies", {}},
    {"snapshots", "", "SELECT id, volume_id, 0, mounted, mount_host FROM snapshots", {"mounted", "mount_host"}},
    {"jobs", "",
     "SELECT j.id, j.id, 0, j.operation, j.state, j.client_id, j.instance_id, j.backup_set_id, j.subclient_id, "
     "j.storage_policy_name, j.destination_client_id, (SELECT group_concat(job_id) FROM (SELECT r.job_id FROM "
     "jobs_read r WHERE r.reader_job_id = j.id ORDER BY r.job_id)) FROM jobs j",
     {"operation", "state", "client_id", "instance_id", "backup_set_id", "subclient_id", "storage_policy",
      "destination_client_id", "reads"}},
};

// A row of `kind` that names a row of `of` in `attribute`: when that row
// goes, it goes too (`removes`) or forgets it. An attribute that holds a
// list of ids ("reads") forgets the one that went.
struct ModelHolder {
    const char* kind;
    const char* attribute;
    const char* of;
    bool removes;
};
const ModelHolder kHolders[] = {
    {"jobs", "client_id", "clients", true},
    {"jobs", "instance_id", "instances", true},
    {"jobs", "backup_set_id", "backup_sets", true},
    {"jobs", "subclient_id", "subclients", true},
    {"jobs", "destination_client_id", "clients", false},
    {"jobs", "reads", "jobs", false},
    {"media", "library_id", "libraries", true},
    {"media", "scratch_pool_id", "scratch_pools", false},
    {"media", "export_location_id", "locations", false},
    {"media", "drive", "drives", false},
    {"action_media", "medium", "media", true},
};

std::string asciiUpper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// A barcode as the barcode rule reads it: the blanks around it (blank, tab,
// NEL, no-break space) aside, in ASCII upper case.
std::string barcodeKey(const std::string& barcode) {
    static const std::vector<std::string> blanks = {" ", "\t", "\u0085", "\u00a0"};
    std::string text = barcode;
    for (bool trimmed = true; trimmed;) {
        trimmed = false;
        for (const std::string& blank : blanks) {
            if (text.size() >= blank.size() && text.compare(0, blank.size(), blank) == 0) {
                text.erase(0, blank.size());
                trimmed = true;
            }
            if (text.size() >= blank.size() && text.compare(text.size() - blank.size(), blank.size(), blank) == 0) {
                text.erase(text.size() - blank.size());
                trimmed = true;
            }
        }
    }
    return asciiUpper(text);
}

// An id as the rule reads it: 0 where it names none.
int64_t idOf(const std::string& text, WalkRule rule) {
    if (rule == WalkRule::Digits) {
        if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
        return std::stoll(text);
    }
    size_t at = text.find_first_not_of(" \t\n\v\f\r");
    if (at == std::string::npos) return 0;
    bool negative = false;
    if (text[at] == '+' || text[at] == '-') negative = text[at++] == '-';
    int64_t value = 0;
    for (size_t digits = 0; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && digits < 18;
         ++at, ++digits)
        value = value * 10 + (text[at] - '0');
    return negative ? -value : value;
}

bool numbered(WalkRule rule) { return rule == WalkRule::Digits || rule == WalkRule::LeadingDigits; }

bool typeFits(const ModelRow& row, const std::string& type) {
    if (type.empty()) return true;
    const auto held = row.values.find("type");
    const std::string value = held == row.values.end() ? "" : held->second;
    return type[0] == '!' ? value != type.substr(1) : value == type;
}

std::string shown(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return "'" + out + "'";
}

std::string describe(const std::string& kind, int64_t id, const ModelRow& row) {
    return kind + " row " + std::to_string(id) + " " + shown(row.name) +
           (row.parent ? " (of " + std::to_string(row.parent) + ")" : "");
}

std::map<std::string, ModelRows> readStore(sqlite3* db) {
    std::map<std::string, ModelRows> kinds;
    for (const ModelKind& kind : kModelKinds) {
        WalkRows rows;
        std::string error;
        ModelRows& model = kinds[kind.kind];
        if (!walkQuery(db, kind.sql, {}, &rows, &error)) continue;
        for (const WalkRow& row : rows) {
            ModelRow& kept = model[std::stoll(row[0])];
            kept.name = row[1];
            kept.parent = row[2].empty() ? 0 : std::stoll(row[2]);
            for (size_t i = 0; i < kind.attributes.size(); ++i) kept.values[kind.attributes[i]] = row[3 + i];
        }
    }
    return kinds;
}

}  // namespace

std::string modelNameKey(const std::string& name) {
    const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> folded(
        utf8proc_NFKC_Casefold(reinterpret_cast<const utf8proc_uint8_t*>(name.c_str())), &std::free);
    // Text that is no UTF-8 is its own key.
    return folded ? std::string(reinterpret_cast<const char*>(folded.get())) : name;
}

// ---- What a step's effect tells the model ----

int64_t WalkModelChange::reached(size_t name) const {
    return name < reached_.size() && reached_[name].how == WalkReached::How::Row ? reached_[name].id : 0;
}

std::string WalkModelChange::after(const std::string& option) const {
    const auto found = std::find(words_.begin(), words_.end(), option);
    return found == words_.end() || found + 1 == words_.end() ? "" : *(found + 1);
}

std::string walkPrintedJob(const std::string& output) {
    const std::string response = "jobId=\"";
    if (const size_t at = output.find(response); at != std::string::npos) {
        const size_t begin = at + response.size();
        return output.substr(begin, output.find_first_not_of("0123456789", begin) - begin);
    }
    for (size_t line = 0; line < output.size(); line = output.find('\n', line) + 1) {
        const size_t end = output.find_first_not_of("0123456789", line);
        if (end != line) return output.substr(line, (end == std::string::npos ? output.size() : end) - line);
        if (output.find('\n', line) == std::string::npos) break;
    }
    return "";
}

int64_t WalkModelChange::printedJob() const {
    const std::string job = walkPrintedJob(output_);
    return job.empty() || job.size() > 18 ? 0 : std::stoll(job);
}

const ModelRows& WalkModelChange::rows(const std::string& kind) const { return model_.rows(kind); }

const ModelRow* WalkModelChange::row(const std::string& kind, int64_t id) const {
    const ModelRows& all = model_.rows(kind);
    const auto found = all.find(id);
    return found == all.end() ? nullptr : &found->second;
}

void WalkModelChange::make(const std::string& kind, const std::string& name, int64_t parent,
                           std::map<std::string, std::string> values, int64_t id) {
    model_.expected_.push_back({kind, name, parent, std::move(values), id});
    model_.changed_ = true;
}

void WalkModelChange::remove(const std::string& kind, int64_t id) {
    model_.removeRow(kind, id);
    model_.changed_ = true;
}

void WalkModelChange::rename(const std::string& kind, int64_t id, const std::string& name) {
    model_.kinds_[kind][id].name = name;
    model_.changed_ = true;
}

void WalkModelChange::set(const std::string& kind, int64_t id, const std::string& attribute,
                          const std::string& value) {
    model_.kinds_[kind][id].values[attribute] = value;
    model_.changed_ = true;
}

void WalkModelChange::reparent(const std::string& kind, int64_t id, int64_t parent) {
    model_.kinds_[kind][id].parent = parent;
    model_.changed_ = true;
}

void WalkModelChange::settle(int64_t medium) {
    ModelRows& media = model_.kinds_["media"];
    const auto found = media.find(medium);
    if (found == media.end()) return;
    std::map<std::string, std::string>& held = found->second.values;
    const std::string& library = held["library_id"];
    const ModelRow* lying = row("libraries", library.empty() ? 0 : std::stoll(library));
    const bool inLibrary = held["exported"] == "0" && held["container_id"].empty() && lying &&
                           lying->values.at("type") != "8";
    const ModelRow* drive = row("drives", held["drive"].empty() ? 0 : std::stoll(held["drive"]));
    if (!held["drive"].empty() && (!inLibrary || !drive || std::to_string(drive->parent) != library))
        held["drive"].clear();
    const ModelRow* pool = row("scratch_pools", held["scratch_pool_id"].empty() ? 0 : std::stoll(held["scratch_pool_id"]));
    if (!held["scratch_pool_id"].empty() && (!pool || std::to_string(pool->parent) != library)) {
        held["scratch_pool_id"].clear();
        if (held["status"] == "Spare") held["status"] = "New";
    }
    model_.changed_ = true;
}

void WalkModelChange::wrong(const std::string& why) {
    model_.wrong_.push_back(why);
    model_.changed_ = true;
}

void WalkModelChange::leave(const std::string& kind, int64_t id, const std::string& attribute) {
    model_.left_[kind][id].push_back(attribute);
    model_.changed_ = true;
}

void WalkModelChange::leaveKind(const std::string& kind) {
    model_.leftKinds_.push_back(kind);
    model_.changed_ = true;
}

// ---- The model ----

void WalkModel::read(sqlite3* db) {
    kinds_ = readStore(db);
    wrong_.clear();
    expected_.clear();
    left_.clear();
    leftKinds_.clear();
    changed_ = false;
}

const ModelRows& WalkModel::rows(const std::string& kind) const {
    static const ModelRows none;
    const auto found = kinds_.find(kind);
    return found == kinds_.end() ? none : found->second;
}

std::vector<WalkReached> WalkModel::reach(const std::vector<WalkName>& names,
                                          const std::vector<std::string>& words) const {
    std::vector<WalkReached> reached;
    for (const WalkName& name : names) {
        WalkReached found;
        const std::string typed = name.word ? words[name.word] : name.typed;
        const bool parentReached = name.parent < 0 || (static_cast<size_t>(name.parent) < reached.size() &&
                                                       reached[name.parent].how == WalkReached::How::Row);
        const int64_t parent = name.parent < 0 ? 0 : parentReached ? reached[name.parent].id : 0;
        std::vector<int64_t> exact, twins;
        if (parentReached) {
            const int64_t id = numbered(name.rule) ? idOf(typed, name.rule) : 0;
            for (const auto& [rowId, row] : rows(name.kind)) {
                if ((name.parent >= 0 && row.parent != parent) || !typeFits(row, name.type)) continue;
                if (numbered(name.rule)) {
                    if (id > 0 && row.name == std::to_string(id)) exact.push_back(rowId);
                } else if (row.name == typed) {
                    exact.push_back(rowId);
                } else if ((name.rule == WalkRule::OneRule || name.rule == WalkRule::OneRuleRefusing) &&
                           modelNameKey(row.name) == modelNameKey(typed)) {
                    twins.push_back(rowId);
                } else if (name.rule == WalkRule::Barcode && barcodeKey(row.name) == barcodeKey(typed)) {
                    twins.push_back(rowId);
                }
            }
        }
        // The rows are in the order of their ids: the last is the highest.
        if (name.use == WalkUse::Gives) {
            // A row that bears the name already takes it.
            if (!exact.empty() || !twins.empty()) found = {WalkReached::How::Row, exact.empty() ? twins.back() : exact.back()};
        } else if (!exact.empty()) {
            found = {WalkReached::How::Row, exact.back()};
        } else if (twins.size() == 1) {
            found = {WalkReached::How::Row, twins.front()};
        } else if (twins.size() > 1) {
            found = name.rule == WalkRule::OneRule ? WalkReached{WalkReached::How::Row, twins.back()}
                                                   : WalkReached{WalkReached::How::Ambiguous, 0};
        }
        reached.push_back(found);
    }
    return reached;
}

void WalkModel::apply(const WalkEffect& effect, const std::vector<WalkReached>& reached,
                      const std::vector<std::string>& words, const std::string& output) {
    if (!effect) return;
    WalkModelChange change(*this, reached, words, output);
    effect(change);
}

void WalkModel::removeRow(const std::string& kind, int64_t id) {
    ModelRows& all = kinds_[kind];
    if (!all.erase(id)) return;
    const std::string key = std::to_string(id);
    for (const ModelKind& child : kModelKinds) {
        if (kind != child.parent) continue;
        std::vector<int64_t> children;
        for (const auto& [childId, row] : kinds_[child.kind])
            if (row.parent == id) children.push_back(childId);
        for (int64_t childId : children) removeRow(child.kind, childId);
    }
    for (const ModelHolder& holder : kHolders) {
        if (kind != holder.of) continue;
        std::vector<int64_t> holding;
        for (auto& [holderId, row] : kinds_[holder.kind]) {
            std::string& value = row.values[holder.attribute];
            if (std::string(holder.attribute) == "reads") {
                std::string kept;
                for (size_t at = 0; at < value.size();) {
                    size_t comma = value.find(',', at);
                    if (comma == std::string::npos) comma = value.size();
                    const std::string one = value.substr(at, comma - at);
                    if (one != key) kept += (kept.empty() ? "" : ",") + one;
                    at = comma + 1;
                }
                value = kept;
            } else if (value == key) {
                if (holder.removes) holding.push_back(holderId);
                else value.clear();
            }
        }
        for (int64_t holderId : holding) removeRow(holder.kind, holderId);
    }
}

std::string WalkModel::compare(sqlite3* db) {
    std::map<std::string, ModelRows> store = readStore(db);
    std::vector<std::string> differences = std::move(wrong_);
    wrong_.clear();
    // The rows made, each found among the rows the model had not.
    std::map<std::string, std::set<int64_t>> matched;
    for (const Expected& made : expected_) {
        ModelRows& model = kinds_[made.kind];
        bool found = false;
        std::string seen;
        for (const auto& [id, row] : store[made.kind]) {
            if (model.count(id) || matched[made.kind].count(id)) continue;
            seen += " " + describe(made.kind, id, row);
            if ((made.id && id != made.id) || row.name != made.name || (made.parent && row.parent != made.parent))
                continue;
            bool values = true;
            for (const auto& [attribute, value] : made.values) {
                const auto held = row.values.find(attribute);
                if (held == row.values.end() || held->second != value) {
                    values = false;
                    seen += " holding " + attribute + " " + shown(held == row.values.end() ? "" : held->second) +
                            " where the step asked " + shown(value);
                }
            }
            if (!values) continue;
            matched[made.kind].insert(id);
            model[id] = row;
            found = true;
            break;
        }
        if (!found)
            differences.push_back("no new " + made.kind + " row " + shown(made.name) +
                                  (made.parent ? " of " + std::to_string(made.parent) : "") + " (new rows:" +
                                  (seen.empty() ? std::string(" none") : seen) + ")");
    }
    for (const ModelKind& kind : kModelKinds) {
        ModelRows& model = kinds_[kind.kind];
        const ModelRows& held = store[kind.kind];
        if (std::count(leftKinds_.begin(), leftKinds_.end(), std::string(kind.kind))) {
            model = held;
            continue;
        }
        const auto& leftRows = left_[kind.kind];
        for (const auto& [id, row] : held) {
            const auto found = model.find(id);
            if (found == model.end()) {
                differences.push_back("a new " + describe(kind.kind, id, row) + " that the step did not make");
                continue;
            }
            ModelRow& mine = found->second;
            if (mine.name != row.name) differences.push_back(describe(kind.kind, id, row) + " was " + shown(mine.name));
            if (mine.parent != row.parent)
                differences.push_back(describe(kind.kind, id, row) + " lies under " + std::to_string(row.parent) +
                                      ", the model's under " + std::to_string(mine.parent));
            const auto left = leftRows.find(id);
            for (const auto& [attribute, value] : row.values) {
                if (left != leftRows.end() && std::count(left->second.begin(), left->second.end(), attribute)) {
                    mine.values[attribute] = value;
                    continue;
                }
                const std::string& expected = mine.values[attribute];
                if (expected != value)
                    differences.push_back(describe(kind.kind, id, row) + " holds " + attribute + " " + shown(value) +
                                          " where the model holds " + shown(expected));
            }
        }
        for (const auto& [id, row] : model)
            if (!held.count(id)) differences.push_back(describe(kind.kind, id, row) + " is gone, which the model keeps");
    }
    expected_.clear();
    left_.clear();
    leftKinds_.clear();
    changed_ = false;
    if (differences.empty()) return "";
    kinds_ = std::move(store);
    std::string text;
    for (size_t i = 0; i < differences.size() && i < 6; ++i) text += "\n    " + differences[i];
    if (differences.size() > 6) text += "\n    and " + std::to_string(differences.size() - 6) + " more";
    return text;
}

}  // namespace ytest
