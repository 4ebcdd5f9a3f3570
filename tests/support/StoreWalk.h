#pragma once
// A walk over the store through the commands, as a rule-based state machine:
// every tool verb that reads or writes the store is a kind of step (or is
// listed in walkVerbsLeftOut() with the reason it is left out), each kind
// draws its arguments from pools of what the store holds and is drawn only
// where its precondition holds. Near twins of names, names no row has and the
// second user, who is no administrator, are flavours of a kind, drawn less
// often and counted apart. After every step the walk checks that every
// invariant of the store holds (ysdk/Invariants.h), that the step answered a
// code its kind may answer (never a store failure) and none the walk rules
// out for the step (a path the index holds found nowhere), that a step answering an
// error changed no row of the store (the journal aside), that a kind that only
// reads changed nothing, and that a success kept its kind's promise, by key
// (the row named made or gone, the job started of what was asked ...).
//
// Every run counts its reach: per kind and flavour the steps, the successes
// and the refusals by code, and the deep states of the store it reached (a
// tape in a container, a moved instance ...), each a query of the store. A
// long run fails where a kind that writes never succeeded or a deep state was
// never reached.
//
// A failing walk is shrunk before it is reported: its steps are replayed from
// the store the walk began with, dropping steps and then simplifying their
// words while the same check still fails, and the script that replays the
// fewest failing steps with the built tools is printed.
//
// Where the choices come from is the caller's: a seeded generator for the
// tests and the long runs, a fuzzer's input bytes for the fuzz target. Several
// processes: walkSeedInProcesses() runs the steps as tool processes, a few at
// a time, holding one between its checks and its write while others act; the
// invariants, the codes and store failures are checked once they all ended.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/StoreWalkModel.h"
#include "ysdk/Store.h"

namespace ytest {

// The walk's source of choices: each call answers the next 64 random bits.
using WalkDraw = std::function<uint64_t()>;

// How a step's names were drawn and whom it runs as.
enum class WalkFlavour { Plain, Twin, Stranger, SecondUser };
inline constexpr WalkFlavour kWalkFlavours[] = {WalkFlavour::Plain, WalkFlavour::Twin, WalkFlavour::Stranger,
                                                WalkFlavour::SecondUser};
// "", " ~twin", " ~stranger", " ~second user": what a reach row's name adds to its kind's.
const char* flavourSuffix(WalkFlavour flavour);

// A file a step writes under the installation's root before it runs (an
// argument file, the SQL of a load).
struct WalkFile {
    std::string name;
    std::string text;
};

// What a step promises when it succeeds: `after` answers the rows that break
// the promise once the step succeeded. Its parameters: ?1 ... the step's
// words (?1 the tool), ?81 ... ?89 the ids of the rows the walk's model
// reached for the step's names (in their order; empty for none), ?90 the one
// value `before` answered just before the step ran, ?91 ... `values`, ?97
// "second user" for a step of the second user, and ?99 the job id the step
// printed.
struct WalkPromise {
    std::string says;
    std::string after;
    std::string before = "";
    std::vector<std::string> values = {};
};

// A code the step's kind lists that this step may not answer, and why: the
// walk knows that what the step asks for is there (a path the index holds,
// named as the path rule reads it), so long as the step's name `name` reaches
// the row `id` by the model (any row for -1).
struct WalkRuledOut {
    std::string code;
    std::string why;
    int name = -1;
    int64_t id = 0;
};

// One step: a tool's command line with its standard input (the answers to its
// prompts) and the files it reads, or a line of the admin tool.
struct WalkStep {
    size_t kind = 0;  // its row of walkKinds()
    WalkFlavour flavour = WalkFlavour::Plain;
    // The round it runs in: the steps of a round run as tool processes at
    // once, the first held before its write until the others ended.
    uint64_t round = 0;
    std::vector<std::string> words;
    std::vector<std::string> plain;   // each word as drawn before the flavour changed one
    std::vector<size_t> nameSlots;    // the words that name a row, which twins and strangers replace
    std::string input;
    std::vector<WalkFile> files;
    std::vector<WalkPromise> promises;
    // What its words name, and what its success does, as the walk's model
    // reads them (support/StoreWalkModel.h).
    std::vector<WalkName> names;
    WalkEffect effect;
    // What its success prints: the warnings it owes (a key of its argument
    // file it does not read ...).
    std::vector<std::string> says;
    // The codes of its kind it may not answer, walked alone.
    std::vector<WalkRuledOut> ruledOut;
};

// The pools a kind draws from, and the store it reads them in.
struct WalkWorld;

// A kind of step. `make` draws a step from the pools, or answers false where
// the kind's precondition does not hold.
struct WalkKind {
    std::string name;  // "ydelete client", "yoperation restore -dc" ...
    std::string tool;  // as the command table names it; "ysdkadmin" for the admin tool's
    std::string verb;
    int weight = 1;
    bool writes = false;
    // The codes it may answer besides success: stand-in codes by name
    // ("EntityHasActiveJob"), the SDK's and the tools' by number ("0x303"),
    // a bare exit status as "exit 3"; a code followed by a text in brackets
    // ("0x303 (Invalid job Id)") only with an answer that says that text. A
    // store failure is never one, nor a code of a name no row has: the model
    // says where a name reaches none (walkNameCodes()).
    std::vector<std::string> codes;
    bool (*make)(WalkWorld& world, WalkStep* step) = nullptr;
    // It moves jobs in flight on, to their end mostly: the world draws it
    // the more often the more jobs are in flight, as a Hubserve's agents end
    // jobs as time goes, so that a long walk does not jam.
    bool endsJobs = false;
};
const std::vector<WalkKind>& walkKinds();
// The verbs of the tools' command table that the walk leaves out, "tool verb"
// each with the reason.
const std::map<std::string, std::string>& walkVerbsLeftOut();
// The codes every kind may answer in a flavour beside its own: what a near
// twin, an unknown name or the second user's missing right are refused with.
const std::vector<std::string>& walkFlavourCodes(WalkFlavour flavour);
// What a step is refused with where a name it gives reaches no row by the
// rule of its road, or several twins none of which the road takes: the tools'
// look-ups (0x303) and the Hubserve's. A step may answer so only where the
// walk's model reaches no row for one of its names.
const std::vector<std::string>& walkNameCodes();
// What a step is refused with where a name it gives a new row (or a row a
// new name) is taken already, by the rule of its road: it may answer so only
// where the walk's model finds a row bearing the name.
const std::vector<std::string>& walkTakenCodes();
// What a step answers when something it names is gone or retired: in a
// round of tool processes another step of the round may have removed or
// deconfigured it after the round was drawn, so that any step may answer so
// there.
const std::vector<std::string>& walkGoneCodes();
// The value of a code as the walk names it ("0x303", "EntityHasActiveJob",
// "exit 3", "0x303 (Invalid job Id)"); empty for a name no list holds.
std::string walkCodeValue(const std::string& code);

// What a step answered: its exit status, the code it printed ("0x40000081";
// "exit 2" for an error without one; empty on success) and its output.
struct WalkAnswer {
    int status = 0;
    std::string code;
    std::string output;
};
WalkAnswer walkAnswerOf(int status, const std::string& output);
// Whether an answer is the code a list names: its value, and the text it
// names in brackets where it names one.
bool walkCodeFits(const std::string& code, const WalkAnswer& answer);

// How far a walk reached.
struct KindReach {
    uint64_t steps = 0;
    uint64_t successes = 0;
    std::map<std::string, uint64_t> refusals;  // by code
};
struct WalkReach {
    // By kind name and flavour suffix ("ydelete client ~twin").
    std::map<std::string, KindReach> kinds;
    // Each named deep state and the step that first reached it (0: never).
    std::map<std::string, uint64_t> deepStates;
    uint64_t steps = 0;
    uint64_t pastParserAndRights = 0;  // the steps answered by more than the parser or the rights
    // The steps the Hubserve acted on: a success, or its own refusal (a code
    // of the stand-in's, or the admin tool's); the others the tools refused
    // themselves, by their own checks and look-ups, or the parser or the rights did.
    uint64_t reachedHubserve = 0;
    // The steps walked from a store an earlier build left, once upgraded.
    uint64_t upgradedSteps = 0;

    void add(const WalkReach& other);
    // The table a run prints: per kind and flavour the steps, the successes
    // and the refusals by code; then the deep states, the share of steps past
    // the parser and the rights and, apart, the share the Hubserve acted on.
    std::string table() const;
    // One line a row, for a file that several runs add up (read()).
    std::string text() const;
    static bool read(const std::string& text, WalkReach* reach);
    // What a long run fails for: each kind that writes and never succeeded
    // plainly (but, where every step was walked from an upgraded store, those
    // walkKindsUpgradedStoresLack() names), and each deep state never reached.
    std::vector<std::string> longRunFailures() const;
};

// The writing kinds that no store an earlier build left (ytest::keptStores())
// gives a row to draw from, each with what it lacks: a walk from upgraded
// stores alone never draws them.
const std::map<std::string, std::string>& walkKindsUpgradedStoresLack();

// The deep states a long run must reach, by name.
const std::vector<std::string>& walkDeepStateNames();

// The checks the walk leaves out for now (an invariant's name, or one of its
// own checks, "success_keeps_its_promise: <kind>" ...), each with the road
// that still breaks it and a seed whose walk of that many steps breaks it:
// their mends are under way.
struct WalkAwaitingMend {
    std::string road;
    uint64_t seed = 0;
    uint64_t steps = 0;
};
const std::map<std::string, WalkAwaitingMend>& walkChecksAwaitingMends();
// The checks a walk by hand leaves out, to walk on past faults it found
// already: those YCMD_WALK_LEAVE_OUT names, separated by commas.
std::vector<std::string> walkChecksLeftOutByHand();

// The steps a failure's shrinking replays at most, by default: a few minutes
// of a test build's.
inline constexpr uint64_t kWalkShrinkSteps = 4000;
// The seconds a failure's shrinking runs at most, by default.
inline constexpr uint64_t kWalkShrinkSeconds = 300;

class StoreWalk {
public:
    // A walk over the store of `host` (open in `store`), in the installation
    // whose root is `root`, where its steps write their files. It first sets
    // up what it walks with (the second user, the DR storage policy, the
    // tapes' unique ids ...) and keeps the store as it then is, to replay from.
    // A walk that begins from another store than a fresh demo Hubcell names
    // `savedStart`, a file its replay script copies the store from, as the
    // walk was given it (with the administrator `tester`): saveStart()
    // writes it there.
    StoreWalk(ysdk::Store& store, std::string host, std::string root, WalkDraw draw, std::string savedStart = "");
    ~StoreWalk();
    StoreWalk(const StoreWalk&) = delete;
    StoreWalk& operator=(const StoreWalk&) = delete;

    // Draws one step, takes it and checks the store after it: answers what
    // broke, empty while everything holds.
    std::string takeStep();
    // Draws `workers` steps from the store as it is, runs them as tool
    // processes at once, the first held between its checks and its write
    // until the others ended, and checks the store once they all ended.
    std::string takeRound(int workers);
    uint64_t stepsTaken() const;
    const WalkReach& reach() const;
    // The steps taken so far as a script of tool commands that replays them
    // against a fresh demo Hubcell.
    std::string script() const;
    // The fewest of the steps taken (their words simplified where they can
    // be) that still break the check the last step broke, replayed from the
    // store the walk began with, `budget` steps replayed at most and for
    // `seconds` at most: then the fewest found so far; `broken` receives what
    // they break, and where the time ran out says so.
    std::vector<WalkStep> shrink(uint64_t budget, std::string* broken, uint64_t seconds = kWalkShrinkSeconds);
    // Checks one of the checks awaiting a mend too.
    void alsoCheck(const std::string& check);
    // The check the last failing step broke: an invariant's name, or the
    // walk's own check with its kind ("code_in_its_list: ydelete client").
    const std::string& broke() const;
    std::string scriptOf(const std::vector<WalkStep>& steps) const;
    // Writes the store the walk was given to the file its script copies it
    // from (when it began from another store than the demo Hubcell).
    bool saveStart() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};


// Walks a number of steps from a seed over the store of `host`, a fresh demo
// Hubcell: empty when everything holds, else the failure with the seed, the
// step and the script that replays its fewest failing steps (shrunk by
// replaying `shrinkSteps` steps at most). `reach` (when given) receives how
// far the walk reached. A walk over another store names `savedStart`, where
// a failure saves the store as the walk was given it, for its script.
std::string walkSeed(ysdk::Store& store, const std::string& host, const std::string& root, uint64_t seed,
                     uint64_t steps, WalkReach* reach = nullptr, uint64_t shrinkSteps = kWalkShrinkSteps,
                     const std::string& savedStart = "");

// Walks a seed as walkSeed() does, with the one check awaiting a mend
// checked too: answers what broke it, empty when no step did.
std::string walkBreaking(ysdk::Store& store, const std::string& host, const std::string& root,
                         const std::string& check, uint64_t seed, uint64_t steps);

// The same with the steps run by `workers` tool processes at a time (the
// built tools, as the replay script runs them), one of each round held
// between its checks and its write (YCMD_TEST_HOLD_WRITES) while the others
// of the round run; the invariants are checked whenever no step runs.
std::string walkSeedInProcesses(ysdk::Store& store, const std::string& host, const std::string& root,
                                uint64_t seed, uint64_t steps, int workers, WalkReach* reach = nullptr,
                                uint64_t shrinkSteps = kWalkShrinkSteps, const std::string& savedStart = "");

// The walk's record of active jobs deleted: makes in the store of the
// connection given a table and a trigger that adds to it each job deleted
// while active, by any process; false where they cannot be made.
inline constexpr const char* kDeletedActiveJobs = "walk_deleted_active_jobs";
bool recordDeletedActiveJobs(sqlite3* store);

}  // namespace ytest
