#pragma once
// The replication commands' tests run against the test Hubcell with the
// replication data of tests/fixtures/replication.sql loaded over it.

#include <gtest/gtest.h>

#include "support/CommandTest.h"
#include "ysdk/Admin.h"

namespace ytest {

class ReplicationTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        const ysdk::admin::Status loaded = ysdk::admin::loadHubcell(kHost, fixturePath("replication.sql"));
        ASSERT_TRUE(loaded.ok());
    }
};

}  // namespace ytest
