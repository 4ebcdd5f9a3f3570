// The entry points: the result record, the callback, the checks they make
// before a command runs, and start-up.

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "entry/EntrySupport.h"
#include "kslib/Platform.h"
#include "kslib/YEvDebug.h"
#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "ycommand/Commands.h"

namespace ytest {
namespace entry_points_test {

using Single = YAPI_Result (*)(const char*, const YAPI_Output*, uint64_t);

// The tools without subcommands in the shape of the others.
template <Single Entry>
YAPI_Result single(int, const char* args, const YAPI_Output* output, uint64_t userData) {
    return Entry(args, output, userData);
}

// One unsupported option of n letters, which the command names in its error line.
std::string unsupported(size_t n) { return " -" + std::string(n, 'x'); }

class EntryPointTest : public InstallTest {};

TEST_F(EntryPointTest, NumbersOutsideTheTableAnswerTheToolsMessage) {
    struct Case {
        EntryFunction entry;
        int size;
        const char* message;
    };
    const Case cases[] = {
        {YAPI_List, 36, "Not a valid ylist subcommand type"},
        {YAPI_Info, 4, "Not a valid yinfo subcommand type"},
        {YAPI_Create, 13, "Not a valid ycreate subcommand type"},
        {YAPI_Delete, 12, "Not a valid ydelete subcommand type"},
        {YAPI_Modify, 12, "Not a valid ymodify subcommand type"},
        {YAPI_Operation, 29, "Not a valid yoperation subcommand type"},
        {YAPI_Library, 7, "Not a valid ylibrary subcommand type"},
        {YAPI_Media, 10, "Not a valid ymedia subcommand type"},
        {YAPI_Drive, 7, "Not a valid ydrive subcommand type"},
    };
    for (const Case& c : cases) {
        for (int number : {c.size, c.size + 1, -1, INT_MIN, INT_MAX}) {
            SCOPED_TRACE(std::string(c.message) + " " + std::to_string(number));
            for (int mode : {static_cast<int>(YAPI_CONSOLE), static_cast<int>(YAPI_API)}) {
                Request request = runEntry(c.entry, number, " -h", mode);
                EXPECT_EQ(request.result.status, 1);
                EXPECT_EQ(request.message(), c.message);
                EXPECT_EQ(request.out, c.message);  // no line end
                EXPECT_EQ(request.err, "");
                EXPECT_TRUE(request.calls.empty());
            }
            // The number is checked before the descriptor.
            YAPI_Result result{};
            capture([&] { result = c.entry(number, "", nullptr, 0); });
            EXPECT_EQ(result.status, 1);
            EXPECT_STREQ(result.message, c.message);
        }
    }
}

TEST_F(EntryPointTest, AMissingDescriptorRunsNoCommand) {
    const EntryFunction entries[] = {YAPI_List, YAPI_Operation, single<YAPI_Login>, single<YAPI_Logout>,
                                     single<YAPI_Curl>};
    for (EntryFunction entry : entries) {
        YAPI_Result result{};
        Captured io = capture([&] { result = entry(3, " -h", nullptr, 0); });
        EXPECT_EQ(result.status, 2);
        EXPECT_STREQ(result.message, "Error: Output Object is not initialized.");
        EXPECT_EQ(io.out, "");
        EXPECT_EQ(io.err, "");
    }
}

TEST_F(EntryPointTest, ToolsWithoutSubcommandsRunTheirCommand) {
    struct Case {
        EntryFunction entry;
        const char* word;
    };
    for (const Case& c : {Case{single<YAPI_Login>, "ylogin"}, Case{single<YAPI_Logout>, "ylogout"},
                          Case{single<YAPI_Curl>, "Curl"}}) {
        Request request = runEntry(c.entry, 0, " -h", YAPI_API);
        ASSERT_EQ(request.calls.size(), 1u) << c.word;
        EXPECT_TRUE(fromCommand(request.calls[0].text, c.word)) << request.calls[0].text;
    }
}

TEST_F(EntryPointTest, OnlyApiModeWithACallbackCallsBack) {
    for (int mode : {static_cast<int>(YAPI_CONSOLE), 2, -1}) {
        Request request = runEntry(YAPI_Operation, 4, "", mode);
        EXPECT_EQ(request.result.status, 1) << mode;
        EXPECT_TRUE(request.calls.empty()) << mode;
    }
    // API mode without a callback: the request runs and nothing is called.
    for (int number : {12, 28}) {
        const YAPI_Output output{YAPI_API, nullptr};
        YAPI_Result result{};
        Captured io = capture([&] { result = YAPI_Operation(number, "", &output, 0); });
        EXPECT_EQ(result.status, number == 12 ? 1 : 0);
        EXPECT_STREQ(result.message, number == 12 ? "merge: Error 0x301: yoperation merge command is no longer "
                                                    "supported. This feature is available using 'Save As Script'\n"
                                                  : "");
        EXPECT_EQ(io.out, "");
        EXPECT_EQ(io.err, "");
    }
}

TEST_F(EntryPointTest, NumbersWithoutAWordRunTheirFixedAnswers) {
    struct Case {
        int number;
        int status;
    };
    for (const Case& c : {Case{23, 1}, Case{28, 0}}) {
        SCOPED_TRACE(c.number);
        Request request = runEntry(YAPI_Operation, c.number, " -h", YAPI_API);
        EXPECT_EQ(request.result.status, c.status);
        EXPECT_EQ(request.message(), "");
        ASSERT_EQ(request.calls.size(), 1u);
        EXPECT_EQ(request.calls[0].text, "");
        EXPECT_EQ(request.calls[0].length, 0);
        EXPECT_EQ(request.out + request.err, "");
    }
}

// The option parser needs a blank before a dash; the entry point supplies it.
TEST_F(EntryPointTest, OptionTextGetsOneLeadingBlank) {
    Request spaced = runEntry(YAPI_List, 5, " -h", YAPI_API);
    Request bare = runEntry(YAPI_List, 5, "-h", YAPI_API);
    ASSERT_EQ(spaced.calls.size(), 1u);
    ASSERT_EQ(bare.calls.size(), 1u);
    EXPECT_EQ(bare.result.status, 0);
    EXPECT_TRUE(fromCommand(bare.calls[0].text, "sp")) << bare.calls[0].text;
    EXPECT_EQ(bare.calls[0].text, spaced.calls[0].text);

    Request option = runEntry(YAPI_List, 5, "-x", YAPI_API);
    ASSERT_EQ(option.calls.size(), 1u);
    EXPECT_EQ(option.result.status, 1);
    EXPECT_EQ(option.calls[0].text.rfind("sp: Error 0x301: Unsupported option -x\n", 0), 0u)
        << option.calls[0].text;
}

TEST_F(EntryPointTest, ANullOptionTextCountsAsEmpty) {
    for (int number : {5, 0}) {
        EntryFunction entry = YAPI_List;
        Request empty = runEntry(entry, number, "", YAPI_API);
        Request null = runEntry(entry, number, nullptr, YAPI_API);
        ASSERT_EQ(null.calls.size(), 1u);
        ASSERT_EQ(empty.calls.size(), 1u);
        EXPECT_NE(null.result.status, 0);  // no Hubserve is configured here
        EXPECT_EQ(null.result.status, empty.result.status);
        EXPECT_EQ(null.calls[0].text, empty.calls[0].text);
        EXPECT_EQ(null.message(), empty.message());
    }
}

// ylist sp and ylist client answer an unsupported option with their error line
// and usage line: a text whose length grows with the option's. The output of
// sp is bounded and reaches the callback cut after 1023 bytes; that of client
// reaches it whole. The message holds the first 1023 bytes of either.
TEST_F(EntryPointTest, BoundedOutputIsCutAfter1023BytesAndUnboundedOutputIsNot) {
    struct Case {
        const char* word;
        int number;
        CommandFunction command;
        bool bounded;
        std::vector<size_t> totals;
    };
    const Case cases[] = {
        {"sp", 5, yclListSPs, true, {1022, 1023, 1024, 1500}},
        {"client", 0, yclListClients, false, {1023, 1024, 2000}},
    };
    for (const Case& c : cases) {
        Request probe = runEntry(YAPI_List, c.number, unsupported(1).c_str(), YAPI_API);
        ASSERT_EQ(probe.calls.size(), 1u) << c.word;
        const size_t base = probe.calls[0].text.size() - 1;
        ASSERT_LT(base, 1000u) << c.word;
        for (size_t total : c.totals) {
            SCOPED_TRACE(std::string(c.word) + " " + std::to_string(total));
            const std::string args = unsupported(total - base);
            const std::string whole = runCommand(c.command, args, YAPI_API).output;
            ASSERT_EQ(whole.size(), total);
            Request request = runEntry(YAPI_List, c.number, args.c_str(), YAPI_API);
            EXPECT_EQ(request.result.status, 1);
            const std::string kept = whole.substr(0, 1023);
            const std::string& handed = c.bounded ? kept : whole;
            ASSERT_EQ(request.calls.size(), 1u);
            EXPECT_EQ(request.calls[0].text, handed);
            EXPECT_EQ(request.calls[0].length, static_cast<int>(handed.size()));
            EXPECT_EQ(request.message(), kept);
        }
    }
}

TEST_F(EntryPointTest, AFailingCommandInConsoleModeLeavesItsErrorInTheMessage) {
    Request request = runEntry(YAPI_List, 5, " -x", YAPI_CONSOLE);
    EXPECT_EQ(request.result.status, 1);
    EXPECT_EQ(request.err, "sp: Error 0x301: Unsupported option -x\n");
    EXPECT_EQ(request.message().rfind("sp: Error 0x301: Unsupported option -x\n", 0), 0u) << request.message();
    EXPECT_TRUE(request.calls.empty());
}

TEST_F(EntryPointTest, InitFocusesTheNamedOrDefaultInstance) {
    struct Case {
        const char* name;
        const char* focus;
    };
    for (const Case& c : {Case{"Second", "Second"}, Case{nullptr, "Instance001"}, Case{"Second", "Second"},
                          Case{"", "Instance001"}}) {
        YAPI_InitParams params{};
        params.reserved = 0xffffffffffffffffu;  // never read
        params.instanceName = c.name;
        YAPI_Result result = YAPI_Init(params);
        EXPECT_EQ(result.status, 0);
        EXPECT_STREQ(result.message, "");
        EXPECT_EQ(KSPI_Focus::getFocus(), c.focus);
    }
    EXPECT_NE(readFile(YEvDebug().path()).find("YAPI"), std::string::npos);

    YAPI_Result done = YAPI_Exit();
    EXPECT_EQ(done.status, 0);
    EXPECT_STREQ(done.message, "");
}

TEST_F(EntryPointTest, InitializeLogLeavesTheFocusOnTheLastInstance) {
    initializeLog("First");
    initializeLog("Second");
    EXPECT_EQ(KSPI_Focus::getFocus(), "Second");
    initializeLog(nullptr);
    EXPECT_EQ(KSPI_Focus::getFocus(), "Instance001");
}

class SessionForwardTest : public HubserveTest {};

TEST_F(SessionForwardTest, DeInitializeEndsTheProcessSession) {
    traceCalls();
    deInitialize();  // nothing open: harmless
    EXPECT_TRUE(journal("YSDKDeInitialize").empty());

    _YInitializeParameters request;
    ASSERT_EQ(YSDKInitialize(&request), 0);
    deInitialize();
    EXPECT_EQ(journal("YSDKDeInitialize").size(), 1u);
    deInitialize();
    EXPECT_EQ(journal("YSDKDeInitialize").size(), 1u);
}

TEST_F(SessionForwardTest, ASuccessfulListingReachesTheCallbackWithAnEmptyMessage) {
    InitializeConnectionPool();
    Request request = runEntry(YAPI_List, 0, "", YAPI_API, 42);
    CleanupConnectionPool();
    EXPECT_EQ(request.result.status, 0);
    EXPECT_EQ(request.message(), "");
    ASSERT_EQ(request.calls.size(), 1u);
    EXPECT_EQ(request.calls[0].userData, 42u);
    EXPECT_EQ(request.calls[0].text.rfind("NAME", 0), 0u) << request.calls[0].text;
    EXPECT_EQ(request.out, "");
}

}  // namespace entry_points_test
}  // namespace ytest
