#pragma once
// The client services commands' tests (readiness, registration and docking,
// automatic update) run against the test Hubcell with the clients, readiness
// reports and registrations of tests/fixtures/clientservices.sql loaded over
// it, and read the journal of the calls they made.

#include <gtest/gtest.h>

#include "support/CommandTest.h"
#include "ysdk/Admin.h"

namespace ytest {

class ClientServicesTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        const ysdk::admin::Status loaded = ysdk::admin::loadHubcell(kHost, fixturePath("clientservices.sql"));
        ASSERT_TRUE(loaded.ok()) << loaded.message;
        traceCalls();
    }
};

}  // namespace ytest
