#include <gtest/gtest-spi.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "ysdk/Errors.h"
#include "ysdk/TokenFile.h"

namespace fault_journal_test {

class FaultJournalTest : public ytest::HubserveTest {
protected:
    YSDKResult openSession() {
        _YInitializeParameters request;
        return YSDKInitialize(&request);
    }
    YSDKResult listAgents() {
        _YMediaAgentInfo* agents = nullptr;
        int32_t count = -1;
        YSDKResult code = YSDKGetMediaAgents(&agents, &count);
        delete[] agents;
        return code;
    }
};

TEST_F(FaultJournalTest, AFaultAnswersItsCodeForItsCalls) {
    constexpr YSDKResult kCode = 0x303;
    struct Case {
        const char* what;
        int64_t times, fromCall;
        std::vector<YSDKResult> answers;  // of four calls in a row
    } cases[] = {
        {"every call", 0, 1, {kCode, kCode, kCode, kCode}},
        {"the next two calls", 2, 1, {kCode, kCode, 0, 0}},
        {"from the third call on", 0, 3, {0, 0, kCode, kCode}},
        {"the second call only", 1, 2, {0, kCode, 0, 0}},
    };
    ASSERT_EQ(openSession(), 0);
    for (const Case& c : cases) {
        clearFaults();
        failCall("YSDKGetMediaAgents", kCode, c.times, c.fromCall);
        std::vector<YSDKResult> answers;
        for (int i = 0; i < 4; ++i) answers.push_back(listAgents());
        EXPECT_EQ(answers, c.answers) << c.what;
    }
}

TEST_F(FaultJournalTest, SessionCallsCanBeMadeToFail) {
    failCall("YSDKInitialize", ysdk::kCode<"StoreFailure">, 1);
    EXPECT_EQ(openSession(), ysdk::kCode<"StoreFailure">);
    EXPECT_EQ(listAgents(), ysdk::kCode<"NotSignedIn">);
    ASSERT_EQ(openSession(), 0);

    failCall("YSDKDeInitialize", 0x202, 1);
    EXPECT_EQ(YSDKDeInitialize(), 0x202);
    EXPECT_EQ(listAgents(), ysdk::kCode<"NotSignedIn">) << "a failed close still ends the session";
}

TEST_F(FaultJournalTest, EveryCodeHasAFixedTextWithoutAFormat) {
    struct Case {
        YSDKResult code;
        const char* text;
    } cases[] = {
        {ysdk::kCode<"NotSignedIn">, "Not signed in to the Hubserve, or the session has ended. Sign in with ylogin."},
        {ysdk::kCode<"NoSuchClientGroup">, "The client group does not exist."},
        {0x202, "The Hubserve cannot be reached"},
        {0x308, "The Datapod is deconfigured on the client."},
        {0x12345, "The Hubserve answered an error that has no description."},
        {-1, "The Hubserve answered an error that has no description."},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(YSDKGetErrorString(&c.code), c.text) << std::hex << c.code;
        EXPECT_EQ(std::strchr(YSDKGetErrorString(&c.code), '%'), nullptr);
    }
    for (YSDKResult code = ysdk::kCode<"NotSignedIn">; code <= ysdk::kCode<"FixtureFailed">; ++code) {
        std::string text = YSDKGetErrorString(&code);
        EXPECT_NE(text, ysdk::errorText(0x12345)) << std::hex << code;
        EXPECT_EQ(text.find('%'), std::string::npos) << std::hex << code;
    }
}

TEST_F(FaultJournalTest, AFaultSetInAnotherProcessIsAnsweredHere) {
    ASSERT_EQ(openSession(), 0);
    ytest::ProcessRun set =
        ytest::runTool("ysdkadmin", {"fault", kHost, "YSDKGetMediaAgents", "0x4000000e", "-times", "1"});
    ASSERT_EQ(set.status, 0) << set.err;
    YSDKResult code = listAgents();
    EXPECT_EQ(code, ysdk::kCode<"FixtureFailed">);
    EXPECT_STREQ(YSDKGetErrorString(&code), "The Hubcell fixture cannot be read or loaded.");
    EXPECT_EQ(listAgents(), 0);

    ytest::ProcessRun nullArray = ytest::runTool("ysdkadmin", {"fault", kHost, "YSDKGetMediaAgents", "null"});
    ASSERT_EQ(nullArray.status, 0) << nullArray.err;
    _YMediaAgentInfo notAnArray;
    _YMediaAgentInfo* agents = &notAnArray;
    int32_t count = -1;
    EXPECT_EQ(YSDKGetMediaAgents(&agents, &count), 0);
    ASSERT_EQ(agents, nullptr);
    EXPECT_EQ(count, 0);

    ytest::ProcessRun cleared = ytest::runTool("ysdkadmin", {"clearfaults", kHost});
    ASSERT_EQ(cleared.status, 0) << cleared.err;
    EXPECT_EQ(YSDKGetMediaAgents(&agents, &count), 0);
    EXPECT_EQ(count, 3);
    delete[] agents;
}

// The test store does not trace, as a user's does not: a test that reads the
// journal without switching tracing on would read an empty one, so the
// fixture fails it rather than let "nothing was sent" pass unseen.
TEST_F(FaultJournalTest, ReadingTheJournalWithTracingOffFailsTheTest) {
    ASSERT_EQ(openSession(), 0);
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter intercept(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        EXPECT_TRUE(journal().empty());
        clearJournal();
    }
    ASSERT_EQ(failures.size(), 2);
    for (int i = 0; i < failures.size(); ++i) {
        EXPECT_TRUE(failures.GetTestPartResult(i).nonfatally_failed());
        EXPECT_NE(std::string(failures.GetTestPartResult(i).message()).find("while tracing is off"),
                  std::string::npos)
            << failures.GetTestPartResult(i).message();
    }

    traceCalls();
    ASSERT_EQ(listAgents(), 0);
    EXPECT_EQ(journal("YSDKGetMediaAgents").size(), 1u) << "with tracing on the journal is read as it is";
}

TEST_F(FaultJournalTest, TheJournalRecordsWhatWasSentButNeverTheToken) {
    traceCalls();
    std::string token = defaultToken();
    clearJournal();
    _YInitializeParameters request;
    request.token = token;
    std::strcpy(request.hubserveHost, "HS1.example.com");
    ASSERT_EQ(YSDKInitialize(&request), 0);
    _YClientInfo* clients = nullptr;
    int32_t count = -1;
    ASSERT_EQ(YSDKGetClients(&clients, &count, "Linux Servers", 1), 0);
    delete[] clients;
    _YGetSubclientsParameters subclients;
    subclients.clientId = 1;
    std::strcpy(subclients.clientName, "linux01");
    std::strcpy(subclients.backupSetName, "Archive");
    _YSubclientInfo* found = nullptr;
    ASSERT_EQ(YSDKGetSubclients(&subclients, &found, &count), 0);
    delete[] found;
    ASSERT_EQ(YSDKDeInitialize(), 0);

    std::vector<ysdk::admin::JournalEntry> entries = journal();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].call, "YSDKInitialize");
    EXPECT_EQ(entries[0].field("host"), "HS1.example.com");
    EXPECT_EQ(entries[0].field("tokenGiven"), "yes");
    EXPECT_EQ(entries[1].call, "YSDKGetClients");
    EXPECT_EQ(entries[1].field("group"), "Linux Servers");
    EXPECT_EQ(entries[1].field("groupFlag"), "1");
    EXPECT_EQ(entries[2].field("client.id"), "1");
    EXPECT_EQ(entries[2].field("client.name"), "linux01");
    EXPECT_EQ(entries[2].field("backupSet.name"), "Archive");
    EXPECT_EQ(entries[3].call, "YSDKDeInitialize");

    ysdk::TokenParts parts;
    ASSERT_TRUE(ysdk::parseTokenText(token, &parts));
    for (const auto& entry : entries)
        for (const auto& field : entry.fields) EXPECT_EQ(field.value.find(parts.secret), std::string::npos);

    // Another process reads the same journal.
    ytest::ProcessRun printed = ytest::runTool("ysdkadmin", {"journal", kHost});
    ASSERT_EQ(printed.status, 0) << printed.err;
    EXPECT_NE(printed.out.find("\tYSDKGetClients\t"), std::string::npos);
    EXPECT_NE(printed.out.find("\tgroup=Linux Servers\tgroupFlag=1"), std::string::npos);
    EXPECT_EQ(printed.out.find(parts.secret), std::string::npos);
}

TEST_F(FaultJournalTest, ARefusedCallIsJournalledWithItsAnswer) {
    traceCalls();
    ASSERT_EQ(openSession(), 0);
    clearJournal();
    failCall("YSDKGetMediaAgents", 0x303, 1);
    EXPECT_EQ(listAgents(), 0x303);
    std::vector<ysdk::admin::JournalEntry> entries = journal("YSDKGetMediaAgents");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].answer, 0x303);
    EXPECT_EQ(entries[0].pid, static_cast<int64_t>(getpid()));
}

}  // namespace fault_journal_test
