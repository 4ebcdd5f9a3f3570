#include "support/Hubserve.h"

#include <random>

#include "sdk/YSDK.h"
#include "ysdk/TokenFile.h"

namespace ytest {

namespace {

std::string madePassword() {
    std::random_device random;
    const char* letters = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::string text;
    for (int i = 0; i < 20; ++i) text += letters[random() % 57];
    return text;
}

void expectOk(const ysdk::admin::Status& status, const char* what) {
    EXPECT_TRUE(status.ok()) << what << ": " << status.message;
}

}  // namespace

void HubserveTest::SetUp() {
    InstallTest::SetUp();
    setSetting("Hubserve", "host", kHost);
    password = madePassword();
    ysdk::admin::Status status = ysdk::admin::createStore(kHost);
    ASSERT_TRUE(status.ok()) << status.message;
    status = ysdk::admin::loadHubcell(kHost, fixturePath("hubcell.sql"));
    ASSERT_TRUE(status.ok()) << status.message;
    status = ysdk::admin::addUser(kHost, kUser, password, true);
    ASSERT_TRUE(status.ok()) << status.message;
    status = ysdk::admin::signIn(kHost, kUser);
    ASSERT_TRUE(status.ok()) << status.message;
}

void HubserveTest::TearDown() {
    // A test may end with the process's session still open.
    YSDKDeInitialize();
    YSDKCleanUpConnectionPools();
    InstallTest::TearDown();
}

void HubserveTest::failCall(const std::string& call, YSDKResult code, int64_t times, int64_t fromCall) {
    ysdk::admin::Fault fault;
    fault.call = call;
    fault.code = code;
    fault.times = times;
    fault.fromCall = fromCall;
    expectOk(ysdk::admin::setFault(kHost, fault), "setting a fault");
}

void HubserveTest::answerNullArray(const std::string& call, int64_t times) {
    ysdk::admin::Fault fault;
    fault.call = call;
    fault.nullArray = true;
    fault.times = times;
    expectOk(ysdk::admin::setFault(kHost, fault), "setting a fault");
}

void HubserveTest::clearFaults() { expectOk(ysdk::admin::clearFaults(kHost), "clearing the faults"); }

std::vector<ysdk::admin::JournalEntry> HubserveTest::journal(const std::string& call) {
    std::vector<ysdk::admin::JournalEntry> entries, wanted;
    expectOk(ysdk::admin::readJournal(kHost, &entries), "reading the journal");
    for (auto& entry : entries)
        if (call.empty() || entry.call == call) wanted.push_back(std::move(entry));
    return wanted;
}

void HubserveTest::clearJournal() { expectOk(ysdk::admin::clearJournal(kHost), "clearing the journal"); }

std::string HubserveTest::defaultToken() {
    std::string token;
    EXPECT_EQ(ysdk::readTokenFile(ysdk::defaultTokenPath(), &token), 0);
    return token;
}

}  // namespace ytest
