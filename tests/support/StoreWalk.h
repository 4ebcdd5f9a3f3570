#pragma once
// A random walk over the commands that change or read the store, from the
// demo Hubcell: backups, restores by path and by job, finds, aux copies, job
// control and the admin tool's job moves, pruning, deletions, creations and
// renames of named things under near-twin names, media and library
// operations, retention, DR backups and sign-ins of a second user. Each step
// is a command line drawn from what the store holds (now and then a near miss
// or a nonsense one), run as the tool runs it, in this process. After every
// step the walk checks that every invariant of the store holds
// (ysdk/Invariants.h), that a step answering an error changed no row of the
// store (the journal aside), and that a step answering success left what it
// promised (a created thing exists, a deleted one is gone, a started job is
// listed).
//
// Where the choices come from is the caller's: a seeded generator for the
// tests and the long run, a fuzzer's input bytes for the fuzz target. A
// failure is described with the steps taken so far, as a script of tool
// commands that replays them against a fresh demo Hubcell.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ysdk/Store.h"

namespace ytest {

// The walk's source of choices: each call answers the next 64 random bits.
using WalkDraw = std::function<uint64_t()>;

// One step: a command line of a tool, with what it promises.
struct WalkStep;

class StoreWalk {
public:
    // A walk over the store of `host` (open in `store`), writing the files its
    // admin steps load under `folder`.
    StoreWalk(ysdk::Store& store, std::string host, std::string folder, WalkDraw draw);
    ~StoreWalk();
    StoreWalk(const StoreWalk&) = delete;
    StoreWalk& operator=(const StoreWalk&) = delete;

    // Draws one step, takes it and checks the store after it: answers what
    // broke, empty while everything holds.
    std::string takeStep();
    // The steps taken so far, each with the code it answered, as a script of
    // tool commands that replays them against a fresh demo Hubcell.
    std::string script() const;
    uint64_t stepsTaken() const;

private:
    struct State;
    struct Outcome;
    Outcome take(const WalkStep& step);

    std::unique_ptr<State> state_;
    std::string folder_;
    uint64_t steps_ = 0;
    std::string lines_;  // the script's lines of the steps taken
};

// The invariants (and the walk's own checks) the walk leaves out for now,
// each with the roads that still break it: their mends are under way.
const std::map<std::string, std::string>& walkChecksAwaitingMends();

// Walks a number of steps from a seed over the store of `host`, a fresh demo
// Hubcell: empty when everything holds, else the failure with the seed, the
// step and the script that replays the steps.
std::string walkSeed(ysdk::Store& store, const std::string& host, const std::string& folder, uint64_t seed,
                     uint64_t steps);

}  // namespace ytest
