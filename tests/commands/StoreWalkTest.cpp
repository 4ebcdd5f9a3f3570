// The random walk over the commands (support/StoreWalk.h) from a fixed set of
// seeds, each for a few hundred steps against a fresh demo Hubcell.
// YCMD_WALK_SEED and YCMD_WALK_STEPS walk one other seed for another number
// of steps (./build.sh walk).

#include <algorithm>
#include <cstdlib>
#include <string>

#include "support/CommandTest.h"
#include "support/StoreWalk.h"
#include "ysdk/Invariants.h"

namespace {

constexpr uint64_t kSeeds[] = {20250601, 7, 1969, 424242, 31337, 2718281};
constexpr uint64_t kSteps = 300;

// A number from the environment, or the default.
uint64_t fromEnvironment(const char* name, uint64_t fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

TEST(StoreWalkChecks, EveryCheckAwaitingAMendIsOne) {
    for (const auto& [name, roads] : ytest::walkChecksAwaitingMends())
        EXPECT_TRUE(name == "refused_step_changes_nothing" ||
                    std::any_of(ysdk::invariants().begin(), ysdk::invariants().end(),
                                [&](const ysdk::Invariant& invariant) { return invariant.name == name; }))
            << name;
}

class StoreWalkTest : public ytest::DemoHubserveTest, public ::testing::WithParamInterface<uint64_t> {};

TEST_P(StoreWalkTest, EveryStepKeepsEveryInvariant) {
    const bool byHand = std::getenv("YCMD_WALK_SEED") != nullptr;
    if (byHand && GetParam() != kSeeds[0]) GTEST_SKIP() << "YCMD_WALK_SEED walks one seed";
    const uint64_t seed = fromEnvironment("YCMD_WALK_SEED", GetParam());
    const uint64_t steps = fromEnvironment("YCMD_WALK_STEPS", kSteps);
    const std::string failure = ytest::walkSeed(*store, kDemoHost, root, seed, steps);
    if (!failure.empty()) ADD_FAILURE() << failure;
}

INSTANTIATE_TEST_SUITE_P(Seeds, StoreWalkTest, ::testing::ValuesIn(kSeeds));

}  // namespace
