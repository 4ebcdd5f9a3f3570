#include <cstdlib>
#include <string>
#include <vector>

#include "ClientServicesFixture.h"
#include "support/CommandTest.h"
#include "ycommand/Commands.h"
#include "ysdk/Admin.h"

namespace yendral_update_test {

using ytest::Error;
using ytest::Text;

const std::string kUsage =
    "Usage: automaticupdate [-hs hubserver] -c client [-upgrade] [-reboot] [-tf tokenfile] [-tk token] [-h]\n";
// The option text sent: nineteen characters, "1" at position 17 for an upgrade.
const std::string kUpdate(19, '0');
const std::string kUpgrade = std::string(17, '0') + "10";

class YendralUpdateTest : public ytest::ClientServicesTest {
protected:
    void SetUp() override {
        ClientServicesTest::SetUp();
        setSetting("Hubserve", "clientName", "hubserve01");
    }

    // Runs the command once; a job it started is printed alone on its line and
    // completed afterwards, so that the next update of its target starts a job.
    ytest::CommandRun runStarting(const std::string& args, int64_t* jobId) {
        ytest::CommandRun run = ytest::runCommand(yclYendralUpdate, args);
        *jobId = std::atoll(run.out.c_str());
        if (*jobId > 0) {
            EXPECT_EQ(run.out, ytest::Line({{std::to_string(*jobId), std::to_string(*jobId).size() + 4}}));
            EXPECT_TRUE(ysdk::admin::setJobState(kHost, *jobId, "Completed").ok());
        }
        return run;
    }
};

// The target of each name: a client, else a media agent, else the Hubserve
// for its configured client name; a record of exactly the name first, else
// the last in another case; several case twins without the exact spelling
// are refused as ambiguous.
TEST_F(YendralUpdateTest, TheTargetIsFoundInTheClientsTheMediaAgentsOrIsTheHubserve) {
    struct Case {
        const char* what;
        std::string args;
        std::string sentId;
        std::string jobClient;  // the client the job works on
        bool mediaAgentsListed;
        bool tokenAsked;
    } cases[] = {
        {"a client", " -c linux01", "1", "linux01", false, false},
        {"a client in another case", " -c LINUX01", "1", "linux01", false, false},
        {"the exact spelling wins", " -c web01", "20", "web01", false, false},
        {"the exact spelling wins over the later ones", " -c WEB01", "21", "WEB01", false, false},
        {"a name both a client and a media agent goes to the client", " -c ma02", "40", "ma02", false, false},
        {"a media agent", " -c ma01", "1", "ma01", true, false},
        {"the configured Hubserve client name", " -c hubserve01", "2", "hs1.example.com", true, true},
    };
    for (const Case& c : cases) {
        clearJournal();
        int64_t jobId = 0;
        const ytest::CommandRun run = runStarting(c.args, &jobId);
        EXPECT_EQ(run.code, 0) << c.what;
        EXPECT_EQ(run.err, "") << c.what;
        ASSERT_GT(jobId, 0) << c.what << ": " << run.out;
        expectSent("YSDKYendralUpdate", {"client.id", "client.name", "options", "reboot"},
                   {c.sentId, c.args.substr(4), kUpdate, "no"}, c.what);
        EXPECT_EQ(journal("YSDKGetMediaAgents").empty(), !c.mediaAgentsListed) << c.what;
        EXPECT_EQ(journal("getYSDKTokenInfoWrapper").empty(), !c.tokenAsked) << c.what;
        const ysdk::jobs::JobRecord job = readJob(jobId);
        EXPECT_EQ(job.operation, "Automatic Update") << c.what;
        EXPECT_EQ(job.target.clientName, c.jobClient) << c.what;
        EXPECT_EQ(calls().back(), "YSDKDeInitialize") << c.what;
    }
}

TEST_F(YendralUpdateTest, UpgradeAndRebootFillTheRequest) {
    struct Case {
        std::string args;
        std::string options;
        std::string reboot;
        std::string operation;
    } cases[] = {
        {" -c linux01", kUpdate, "no", "Automatic Update"},
        {" -c linux01 -upgrade", kUpgrade, "no", "Upgrade"},
        {" -c linux01 -reboot", kUpdate, "yes", "Automatic Update"},
        {" -reboot -UPGRADE -c linux01", kUpgrade, "yes", "Upgrade"},
    };
    for (const Case& c : cases) {
        clearJournal();
        int64_t jobId = 0;
        EXPECT_EQ(runStarting(c.args, &jobId).code, 0) << c.args;
        expectSent("YSDKYendralUpdate", {"options", "reboot"}, {c.options, c.reboot}, c.args);
        EXPECT_EQ(readJob(jobId).operation, c.operation) << c.args;
    }
    // The debug log shows the option text of an upgrade, nineteen characters.
    const std::string log = ytest::readFile(instance + "/Log/ycommand.log");
    EXPECT_NE(log.find("upgrade job[" + kUpgrade + "]\n"), std::string::npos);
}

// A name in neither list stands for the Hubserve only when it is exactly the
// configured Hubserve client name and the token information is valid.
TEST_F(YendralUpdateTest, ANameInNeitherListOrOfSeveralCaseTwinsUpdatesNothing) {
    const ytest::RunCase cases[] = {
        {"a mistyped name", " -c linux0", 2, {Error("automaticupdate: Error 0x303: Invalid Client name linux0\n")}},
        {"a longer name", " -c hubserve011", 2,
         {Error("automaticupdate: Error 0x303: Invalid Client name hubserve011\n")}},
        {"a prefix of the configured name", " -c hubserve0", 2,
         {Error("automaticupdate: Error 0x303: Invalid Client name hubserve0\n")}},
        {"the configured name in another case", " -c HUBSERVE01", 2,
         {Error("automaticupdate: Error 0x303: Invalid Client name HUBSERVE01\n")}},
        {"case twins without the exact spelling", " -c wEB01", 2,
         {Error("automaticupdate: Error 0x303: Client name wEB01 is ambiguous: none has exactly this name and "
                "several differ from it only in case\n")}},
        {"media agent case twins without the exact spelling", " -c Ma01", 2,
         {Error("automaticupdate: Error 0x303: Client name Ma01 is ambiguous: none has exactly this name and "
                "several differ from it only in case\n")}},
    };
    expectRuns(yclYendralUpdate, cases,
               [&](const ytest::RunCase& c) { EXPECT_TRUE(journal("YSDKYendralUpdate").empty()) << c.what; });

    // Without valid token information the configured name is refused too.
    failCall("getYSDKTokenInfoWrapper", 0x202);
    expectRun(yclYendralUpdate, " -c hubserve01", 2,
              {Error("automaticupdate: Error 0x303: Invalid Client name hubserve01\n")}, "no token information");
    clearFaults();
    // And so is every name when no Hubserve client name is configured.
    setSetting("Hubserve", "clientName", "");
    clearJournal();
    expectRun(yclYendralUpdate, " -c hubserve01", 2,
              {Error("automaticupdate: Error 0x303: Invalid Client name hubserve01\n")}, "none configured");
    EXPECT_TRUE(journal("YSDKYendralUpdate").empty());
}

TEST_F(YendralUpdateTest, AnUpdateWhileOneRunsIsRefusedNamingTheRunningJob) {
    const ytest::CommandRun first = ytest::runCommand(yclYendralUpdate, " -c mixed13");
    EXPECT_EQ(first.code, 0) << first.err;
    const int64_t running = std::atoll(first.out.c_str());
    ASSERT_GT(running, 0) << first.out;
    // The first job runs on: the Hubserve refuses the second request, naming it.
    expectRun(yclYendralUpdate, " -c MIXED13 -upgrade", 2,
              {Error("automaticupdate: Error 0x4000008a: The Automatic Update job " + std::to_string(running) +
                     " of mixed13 is running already: wait for it to end, or kill it.\n")},
              "a second update");
    EXPECT_EQ(readJob(running).state, "Running");
    // Another client is not held up.
    int64_t jobId = 0;
    EXPECT_EQ(runStarting(" -c mixed12", &jobId).code, 0);
}

TEST_F(YendralUpdateTest, TheHubserveHostComesFromThePlatformWithoutHs) {
    clearJournal();
    int64_t jobId = 0;
    EXPECT_EQ(runStarting(" -c linux01", &jobId).code, 0);
    EXPECT_EQ(calls().front(), "YSDKAPISetFocus");
    expectSent("YSDKInitialize", {"host"}, {kHost}, "the configured host");
    EXPECT_NE(ytest::readFile(instance + "/Log/ycommand.log").find("HubServer Host Name:[hs1.example.com]\n"),
              std::string::npos);

    // With -hs the platform is not asked.
    clearJournal();
    EXPECT_EQ(runStarting(std::string(" -hs ") + kHost + " -c linux01", &jobId).code, 0);
    EXPECT_TRUE(journal("YSDKAPISetFocus").empty());

    // A failing focus call ends the command before -tf and -tk are compared.
    failCall("YSDKAPISetFocus", 0x202);
    expectRun(yclYendralUpdate, " -c linux01 -tf t.token -tk abc", 2,
              {Error("automaticupdate: Error 0x202: The Hubserve cannot be reached\n")}, "focus fails");
}

TEST_F(YendralUpdateTest, RefusalsAndHelp) {
    const std::string helpPage =
        ytest::SessionHelpPage("Runs Automatic Update/Upgrade operation on a given client", kUsage,
                               {{"c", "Client computer name"},
                                {"upgrade", "Option to upgrade the client"},
                                {"reboot", "Option to reboot the client"}});
    const std::string longest(1023, 'c');
    const ytest::RunCase cases[] = {
        {"no client name", " -upgrade", 1,
         {Error("automaticupdate: Error 0x302: Client name not specified\n"), Text(kUsage + ytest::kUsageHint)}},
        {"-tf with -tk", " -c linux01 -tf t.token -tk abc", 2,
         {Error("automaticupdate: Error 0x303: Options -t and -tf cannot be used together. Either give the token or "
                "the token file\n")}},
        {"the longest name is looked up", " -c " + longest, 2,
         {Error("automaticupdate: Error 0x303: Invalid Client name " + longest + "\n")}},
        {"a name that does not fit", " -c " + longest + "c", 1,
         {Error("automaticupdate: Error 0x305: Client name cannot be more than 1023 characters\n")}},
        {"an unsupported option", " -c linux01 -up", 1,
         {Error("automaticupdate: Error 0x301: Unsupported option -up\n"), Text(kUsage + ytest::kUsageHint)}},
        {"help", " -h", 0, {Text(helpPage)}},
    };
    expectRuns(yclYendralUpdate, cases, [&](const ytest::RunCase& c) {
        if (c.code == 1) {
            EXPECT_TRUE(journal("YSDKInitialize").empty()) << c.what;
        }
        EXPECT_TRUE(journal("YSDKYendralUpdate").empty()) << c.what;
    });
}

TEST_F(YendralUpdateTest, EachFailingCallEndsWithTwoAndAFailingCloseOnlyWarns) {
    const std::string error = "automaticupdate: Error 0x202: The Hubserve cannot be reached\n";
    for (const char* call : {"YSDKInitialize", "YSDKGetClients", "YSDKGetMediaAgents", "YSDKYendralUpdate"}) {
        for (YAPI_OutputMode mode : {YAPI_CONSOLE, YAPI_API}) {
            clearFaults();
            failCall(call, 0x202);
            // A media agent's name reaches every call.
            const ytest::CommandRun run = ytest::runCommand(yclYendralUpdate, " -c ma01", mode);
            EXPECT_EQ(run.code, 2) << call;
            EXPECT_EQ(run.output, error) << call;
            EXPECT_EQ(run.err, mode == YAPI_CONSOLE ? error : "") << call;
            EXPECT_EQ(run.out, "") << call;
            // A job that started before the failing close has ended before the next run.
            changeHubcell("UPDATE jobs SET state = 'Completed', end_time = start_time WHERE end_time = 0");
        }
    }
    // A close that fails once the job started: the job id, then the warning, and 0.
    clearFaults();
    failCall("YSDKDeInitialize", 0x202);
    const std::string warning = ytest::CloseFailedWarning("automaticupdate", ytest::kUnreachable);
    const ytest::CommandRun closing = ytest::runCommand(yclYendralUpdate, " -c ma01");
    clearFaults();
    EXPECT_EQ(closing.code, 0);
    EXPECT_EQ(closing.err, warning);
    ASSERT_FALSE(journal("YSDKYendralUpdate").empty());
    EXPECT_NE(closing.out.find_first_of("0123456789"), std::string::npos) << closing.out;
}

}  // namespace yendral_update_test
