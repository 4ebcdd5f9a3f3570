#pragma once
// Tests against the stand-in Hubserve: a private installation (InstallTest)
// with the store of kHost holding the test Hubcell (tests/fixtures/hubcell.sql),
// the user kUser (an administrator, with a password made for the test) signed
// in as the instance's default token, and the host configured on the platform.
// Helpers inject faults and read the journal of the calls the code made.

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/YSDKResult.h"
#include "support/Harness.h"
#include "ysdk/Admin.h"

namespace ytest {

class HubserveTest : public InstallTest {
protected:
    static constexpr const char* kHost = "hs1.example.com";
    static constexpr const char* kUser = "tester";

    void SetUp() override;
    void TearDown() override;

    // Makes a call answer a code, for `times` calls (0: every call) from its
    // `fromCall`-th call on, counted from now.
    void failCall(const std::string& call, YSDKResult code, int64_t times = 0, int64_t fromCall = 1);
    // Makes a listing call answer success with a null array.
    void answerNullArray(const std::string& call, int64_t times = 0);
    void clearFaults();

    // The journal entries of one call (of every call when the name is empty), oldest first.
    std::vector<ysdk::admin::JournalEntry> journal(const std::string& call = "");
    void clearJournal();

    // The text of the instance's default token.
    std::string defaultToken();

    std::string password;  // kUser's password, made for this test
};

}  // namespace ytest
