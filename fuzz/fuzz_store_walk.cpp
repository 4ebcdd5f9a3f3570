// The random walk over the commands (tests/support/StoreWalk.h) with its
// choices read from the input: each draw takes the input's next eight bytes,
// and the walk ends where the input does (at most kMostSteps steps). Each
// input walks a fresh demo Hubcell in an installation of its own. A broken
// check prints the failure with the script that replays it, and aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/Hubserve.h"
#include "support/StoreWalk.h"

namespace {

constexpr uint64_t kMostSteps = 200;

// The demo installation of one input.
class DemoInstallation : public ytest::DemoHubserveTest {
public:
    void TestBody() override {}
    using DemoHubserveTest::SetUp;
    using DemoHubserveTest::TearDown;
    using DemoHubserveTest::kDemoHost;
    using DemoHubserveTest::root;
    using DemoHubserveTest::store;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DemoInstallation installation;
    installation.SetUp();
    if (!installation.store) std::abort();
    size_t read = 0;
    ytest::StoreWalk walk(*installation.store, DemoInstallation::kDemoHost, installation.root, [&] {
        uint64_t bits = 0;
        for (int byte = 0; byte < 8; ++byte, ++read) bits = bits << 8 | (read < size ? data[read] : 0);
        return bits;
    });
    while (read < size && walk.stepsTaken() < kMostSteps) {
        const std::string broken = walk.takeStep();
        if (broken.empty()) continue;
        std::fprintf(stderr, "Step %llu broke %s\nThe steps as a script that replays them:\n%s\n",
                     static_cast<unsigned long long>(walk.stepsTaken()), broken.c_str(), walk.script().c_str());
        std::abort();
    }
    installation.TearDown();
    return 0;
}
