#pragma once
// The user account commands' tests (users, user groups, account and agent
// passwords) run against the test Hubcell with the users and user groups of
// tests/fixtures/users.sql loaded over it, read the journal of the calls
// they made, and look at the users as the store holds them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ysdk/Admin.h"
#include "ysdk/Session.h"
#include "ysdk/Store.h"

namespace ytest {

class UsersTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        const ysdk::admin::Status loaded = ysdk::admin::loadHubcell(kHost, fixturePath("users.sql"));
        ASSERT_TRUE(loaded.ok()) << loaded.message;
        traceCalls();
        clearJournal();
    }

    // The user as the store holds it; fails the test when there is none.
    ysdk::users::UserDetails user(const std::string& name) {
        ysdk::users::UserDetails details;
        const ysdk::admin::Status status = ysdk::admin::readUser(kHost, name, &details);
        EXPECT_TRUE(status.ok()) << name << ": " << status.message;
        return details;
    }

    // Whether the user signs in with the password.
    bool signsIn(const std::string& name, const std::string& secret) {
        std::unique_ptr<ysdk::Store> store;
        if (ysdk::Store::open(kHost, &store) != 0) return false;
        ysdk::UserRecord record;
        return ysdk::checkPassword(*store, name, secret, &record) == 0;
    }
};

}  // namespace ytest
