#pragma once
// The walk's model of what it made (support/StoreWalk.h), kept apart from the
// stand-in's code as a property tester's state machine keeps its own: the
// rows of every kind the walk names, each with its exact spelling and its
// parent; each medium's barcode and place (its library, export location,
// container, the drive holding it, its pool and status); each job's
// operation, state, client, entities, policy, destination and the jobs it
// reads; each user's live sessions; each Tapetrail action's state.
//
// A step says what its words name (WalkName) and what its success does
// (WalkEffect). Before the step the model reaches the row each typed name
// names by the rule of its road, a rule the model keeps itself: the row
// spelled exactly as typed, else the one whose name is the typed one in
// another case or spelling (their keys: Unicode's NFKC with full case
// folding), else among several such twins the last (the highest id), or none
// where the road is a deletion or a privileged change; an id by its digits
// alone, or by the digits it begins with where the road reads it so. After
// the step the walk checks that a success named a row for every name, that a
// refusal for a name no row has came only where the model reaches none, and
// that the store holds what the model, moved on by a success's effects,
// holds: a row made, gone, renamed or changed that no effect accounts for
// fails the walk as a broken invariant does.

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ytest {

// The key by which two names are one name, as the model compares them.
std::string modelNameKey(const std::string& name);

// The job id a step printed, as a job's starter prints it: the digits that
// begin the first line that begins with one (warnings may come before it),
// or those a generic request's response gives as its jobId; empty where
// none does.
std::string walkPrintedJob(const std::string& output);

// How a road finds the row a typed name or id names.
enum class WalkRule {
    OneRule,          // spelled exactly as typed, else the one twin in any case and spelling, else the last of them
    OneRuleRefusing,  // the same, but several twins none spelled so name none (a deletion, a privileged change)
    Exact,            // spelled exactly as typed, byte for byte
    Barcode,          // a barcode in any ASCII case, the blanks around it aside; several such twins name none
    Digits,           // an id of decimal digits alone
    LeadingDigits,    // an id read from the digits it begins with (blanks and a sign before them)
};

// How a step uses a name it types.
enum class WalkUse {
    Names,  // the row it acts on: a success must reach it
    Gives,  // a new row's name (or a row's new name): the row the model reaches bears it already and takes it
    Finds,  // the row it acts on if there is one, else a row it makes (a tape discovered by its barcode)
};

// What a step names: a row of a kind of the model.
struct WalkName {
    size_t word = 0;   // the step's word that names it; 0 when `typed` holds the name (a file's value)
    std::string typed;
    std::string kind;  // a kind of the model: "clients", "media", "jobs" ...
    WalkRule rule = WalkRule::OneRule;
    int parent = -1;   // the step's name of its parent row; -1 when the kind has none or any parent will do
    std::string type;  // the value its row's "type" holds ("!8": any but 8); empty for any
    WalkUse use = WalkUse::Names;
};

// A row of the model: its name as spelled, its parent's id (0: none) and
// the values it keeps, by attribute.
struct ModelRow {
    std::string name;
    int64_t parent = 0;
    std::map<std::string, std::string> values;
};
using ModelRows = std::map<int64_t, ModelRow>;

// What the model reaches for a name: a row, none, or several twins of which
// the road takes none.
struct WalkReached {
    enum class How { Row, None, Ambiguous };
    How how = How::None;
    int64_t id = 0;
};

class WalkModel;

// What a step's success does, as its effect tells the model: the rows it
// makes, removes, renames or changes, by the ids the model reached.
class WalkModelChange {
public:
    WalkModelChange(WalkModel& model, const std::vector<WalkReached>& reached, const std::vector<std::string>& words,
                    const std::string& output)
        : model_(model), reached_(reached), words_(words), output_(output) {}

    // The id the model reached for the step's name `name` (0 for none).
    int64_t reached(size_t name) const;
    const std::string& word(size_t index) const { return words_[index]; }
    // The word after an option (the first of its name); empty where there is none.
    std::string after(const std::string& option) const;
    // The id of the job the step printed first (0 for none).
    int64_t printedJob() const;
    const std::string& output() const { return output_; }
    const ModelRows& rows(const std::string& kind) const;
    const ModelRow* row(const std::string& kind, int64_t id) const;

    // A new row of the kind: spelled so, under that parent, holding those
    // values (the others as the store holds them). `id`, where the step names
    // it (a job it printed), is the new row's.
    void make(const std::string& kind, const std::string& name, int64_t parent,
              std::map<std::string, std::string> values = {}, int64_t id = 0);
    // The row goes, and every row that hangs off it (its children, the jobs of
    // a client ...); where a row only names it, the name is cleared.
    void remove(const std::string& kind, int64_t id);
    void rename(const std::string& kind, int64_t id, const std::string& name);
    void set(const std::string& kind, int64_t id, const std::string& attribute, const std::string& value);
    // The row now lies under another parent.
    void reparent(const std::string& kind, int64_t id, int64_t parent);
    // A medium settles where the step put it: a drive holds it only while it
    // lies in the drive's library (neither exported nor in a container); it
    // keeps a scratch pool only of the library it lies in, and a spare left
    // without one is new again.
    void settle(int64_t medium);
    // The step should have been refused: why.
    void wrong(const std::string& why);
    // The step changes this value of the row as the model does not say: it is
    // taken from the store as it is.
    void leave(const std::string& kind, int64_t id, const std::string& attribute);
    // The step changes rows of the kind (new ones among them) as the model
    // does not say: they are taken from the store as they are.
    void leaveKind(const std::string& kind);

private:
    WalkModel& model_;
    const std::vector<WalkReached>& reached_;
    const std::vector<std::string>& words_;
    const std::string& output_;
};

using WalkEffect = std::function<void(WalkModelChange& change)>;

class WalkModel {
public:
    // The model as the store of the connection holds it now.
    void read(sqlite3* db);
    // What the step's names reach, in their order.
    std::vector<WalkReached> reach(const std::vector<WalkName>& names, const std::vector<std::string>& words) const;
    // Moves the model on by a success's effect.
    void apply(const WalkEffect& effect, const std::vector<WalkReached>& reached,
               const std::vector<std::string>& words, const std::string& output);
    // Where the store differs from the model, described (empty when it holds
    // what the model holds); the model then takes what the step left to the
    // store, and the rows it made, with their ids.
    std::string compare(sqlite3* db);
    // Whether the model expects changes it has not compared yet.
    bool changed() const { return changed_; }

    const ModelRows& rows(const std::string& kind) const;

private:
    friend class WalkModelChange;
    struct Expected {
        std::string kind;
        std::string name;
        int64_t parent = 0;
        std::map<std::string, std::string> values;
        int64_t id = 0;
    };
    void removeRow(const std::string& kind, int64_t id);

    std::map<std::string, ModelRows> kinds_;
    std::vector<Expected> expected_;
    std::map<std::string, std::map<int64_t, std::vector<std::string>>> left_;  // per kind and row, values left
    std::vector<std::string> leftKinds_;
    std::vector<std::string> wrong_;
    bool changed_ = false;
};

}  // namespace ytest
