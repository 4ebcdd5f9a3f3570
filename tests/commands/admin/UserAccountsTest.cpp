// The request that ycreate user and ymodify orvantapassword send: its
// password is overwritten before the request's memory goes.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "commands/admin/UserAccounts.h"
#include "support/FreedMemory.h"

namespace user_accounts_test {

// The request lives on the heap here, so that the watch sees the block it
// leaves; the commands keep theirs on the stack, and the same destructor
// wipes it.
TEST(UserRequestTest, ThePasswordIsWipedWhenTheRequestGoes) {
    ASSERT_TRUE(ytest::FreedMemoryWatch::watching());
    // The longest password the field holds, with its terminator.
    const std::string password = "Request#" + std::string(sizeof UserRequest::password - 9, 'w');
    const auto fill = [&password](_YSetOrvantaUserParameters& request) {
        std::memcpy(request.password, password.c_str(), password.size() + 1);
        std::strcpy(request.loginName, "dave");
    };
    {
        ytest::FreedMemoryWatch watch(password);
        auto plain = std::make_unique<_YSetOrvantaUserParameters>();
        fill(*plain);
        plain.reset();
        ASSERT_TRUE(watch.seen()) << "the watch sees a request freed unwiped";
    }
    ytest::FreedMemoryWatch watch(password);
    auto request = std::make_unique<UserRequest>();
    fill(*request);
    request->groupIds = {1, 2};
    request.reset();
    EXPECT_FALSE(watch.seen());
}

}  // namespace user_accounts_test
