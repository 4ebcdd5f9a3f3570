#include <string>
#include <vector>

#include "sdk/YSDK.h"
#include "support/CommandTest.h"
#include "ycommand/Commands.h"
#include "ysdk/Admin.h"

namespace delete_agents_test {

using ytest::Error;
using ytest::Text;

const std::string kAgentUsage =
    "Usage: dataagent [-hs hubserver] -c client -a Datapod [-deconfigure] [-y] [-tf tokenfile] [-tk token] [-h]\n";
const std::string kMediaAgentUsage = "Usage: mediaagent [-hs hubserver] -m mediaagent [-y ] [-tf tokenfile] [-tk token] [-h]\n";
const std::string kDeconfigured = "Deconfigured the Datapod successfully.\n";
const std::string kDeleted = "Deleted the Datapod successfully.\n";

std::string Sent(int id, int operation, int appType, int stepFlag, bool force = false) {
    return "client=" + std::to_string(id) + " operation=" + std::to_string(operation) +
           " appType=" + std::to_string(appType) + " reserved=0 step=" + std::to_string(stepFlag) +
           " force=" + (force ? "yes" : "no");
}

class DeleteAgentsTest : public ytest::CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        ASSERT_TRUE(ysdk::admin::loadHubcell(kHost, ytest::fixturePath("client_retirement.sql")).ok());
    }

    std::vector<std::string> sent() {
        std::vector<std::string> requests;
        for (const auto& entry : journal("YSDKConfigureClient")) requests.push_back(entry.field("request"));
        return requests;
    }

    // The listed agent types of a client with their inactive flags, asked in a session of the test's own.
    std::vector<std::pair<int, int>> agentsOf(int clientId) {
        _YInitializeParameters connection;
        EXPECT_EQ(YSDKInitialize(&connection), 0);
        _YGetApplicationTypesParameters request;
        request.clientId = clientId;
        _YAppTypeInfo* records = nullptr;
        int32_t count = -1;
        EXPECT_EQ(YSDKGetApplicationTypes(&request, &records, &count), 0);
        std::vector<std::pair<int, int>> listed;
        for (int i = 0; i < count; ++i) listed.push_back({records[i].id, records[i].inactive});
        delete[] records;
        YSDKDeInitialize();
        return listed;
    }
    std::vector<std::string> mediaAgents() {
        _YInitializeParameters connection;
        EXPECT_EQ(YSDKInitialize(&connection), 0);
        _YMediaAgentInfo* records = nullptr;
        int32_t count = -1;
        EXPECT_EQ(YSDKGetMediaAgents(&records, &count), 0);
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) names.push_back(records[i].name);
        delete[] records;
        YSDKDeInitialize();
        return names;
    }
};

// The deconfigure and delete steps by the state of dept01 and of its Linux
// file system agent, with and without -deconfigure.
TEST_F(DeleteAgentsTest, DataAgentStepsFollowTheStatesOfClientAndAgent) {
    traceCalls();
    struct Case {
        const char* what;
        int clientInactive;
        int agentInactive;
        bool deconfigureOnly;
        std::string printed;
        std::vector<std::string> requests;
        std::vector<std::pair<int, int>> after;  // dept01's agents
    } cases[] = {
        {"configured, -deconfigure", 0, 0, true, kDeconfigured, {Sent(401, 4, 29, 1)}, {{29, 1}, {22, 1}}},
        {"configured", 0, 0, false, kDeleted, {Sent(401, 4, 29, 1), Sent(401, 2, 29, 0)}, {{22, 1}}},
        {"agent deconfigured, -deconfigure", 0, 1, true, "Agent already de-configured\n", {}, {{29, 1}, {22, 1}}},
        {"agent deconfigured: only the delete", 0, 1, false, kDeleted, {Sent(401, 2, 29, 0)}, {{22, 1}}},
        {"client deconfigured, -deconfigure", 1, 0, true, "Client already de-configured\n", {}, {{29, 0}, {22, 1}}},
        {"client deconfigured: on to the agent", 1, 0, false, kDeleted, {Sent(401, 4, 29, 1), Sent(401, 2, 29, 0)},
         {{22, 1}}},
    };
    for (const Case& c : cases) {
        const std::string flag = std::to_string(c.agentInactive);
        changeHubcell("UPDATE clients SET inactive = " + std::to_string(c.clientInactive) +
                      " WHERE id = 401; DELETE FROM agents WHERE id = 401; INSERT INTO agents(id, client_id, type_id, "
                      "name, inactive) VALUES (401, 401, 29, 'Linux File System', " + flag + ");");
        clearJournal();
        const ytest::CommandRun run = ytest::runCommand(
            yclDeleteDataAgent, std::string(" -y -c dept01 -a Y_LINUX_FS") + (c.deconfigureOnly ? " -deconfigure" : ""));
        EXPECT_EQ(run.code, 0) << c.what;
        EXPECT_EQ(run.out, c.printed) << c.what;
        EXPECT_EQ(run.err, "") << c.what;
        EXPECT_EQ(sent(), c.requests) << c.what;
        EXPECT_EQ(journal("YSDKGetApplicationTypes").empty(), c.clientInactive == 1 && c.deconfigureOnly) << c.what;
        EXPECT_EQ(agentsOf(401), c.after) << c.what;
    }
}

TEST_F(DeleteAgentsTest, DataAgentClientChoiceAndRefusals) {
    traceCalls();
    const std::string usage = kAgentUsage + ytest::kUsageHint;
    const std::string helpPage = ytest::HelpPage("Deconfigures and Deletes an Datapod in a given client", kAgentUsage,
                                                 {{"hs", "Hubserver host name"},
                                                  {"c", "Client computer name"},
                                                  {"a", "Datapod name "},
                                                  {"deconfigure", "Only deconfigures an Datapod"},
                                                  {"y", "Delete without confirmation"},
                                                  {"tf", "Reads token from a file"},
                                                  {"tk", "Token string"},
                                                  {"h", "Displays help"}});
    const std::string longest(1023, 'c');
    const std::string d = " -y -deconfigure -a Y_LINUX_FS";
    const ytest::RunCase cases[] = {
        // oldhost (5) is deconfigured, OLDHOST (6) later in the list is not.
        {"the exact spelling wins over the last in another case", d + " -c oldhost", 0,
          {Text("Client already de-configured\n")}},
        {"no client", " -y -a Y_LINUX_FS", 1, {Error("client: Error 0x302: Client name not specified\n"), Text(usage)}},
        {"no Datapod", " -y -c dept01", 1, {Error("client: Error 0x302: Datapod not specified\n"), Text(usage)}},
        {"an unknown Datapod", " -y -c dept01 -a y_linux_fs", 1,
          {Error("client: Error 0x303: Unsupported Datapod Type y_linux_fs\n")}},
        {"a Datapod the client lacks", " -y -c dept01 -a Y_MSSQL", 2,
          {Error("client: Error 0x303: Datapod Y_MSSQL is not installed on the client\n")}},
        {"an unknown client", d + " -c dept0", 2, {Error("client: Error 0x303: Invalid Client name dept0\n")}},
        {"a longer client name", d + " -c dept011", 2, {Error("client: Error 0x303: Invalid Client name dept011\n")}},
        {"the longest client name goes on", d + " -c " + longest, 2,
          {Error("client: Error 0x303: Invalid Client name " + longest + "\n")}},
        {"a client name that does not fit", d + " -c " + longest + "c", 1,
          {Error("client: Error 0x305: Client name cannot be more than 1023 characters\n")}},
        {"a Datapod that does not fit", " -y -c dept01 -a " + std::string(1024, 'A'), 1,
          {Error("client: Error 0x305: Datapod cannot be more than 1023 characters\n")}},
        {"help", " -h", 0, {Text(helpPage)}},
    };
    expectRuns(yclDeleteDataAgent, cases, [&](const ytest::RunCase& c) {
        expectNoCallOnUsageError(c);
        EXPECT_EQ(sent(), std::vector<std::string>{}) << c.what;
    });

    // No exact spelling and two clients in another case, oldhost and OLDHOST:
    // which was meant cannot be told.
    clearJournal();
    const ytest::CommandRun run = ytest::runCommand(yclDeleteDataAgent, d + " -c OldHost");
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, "client: Error 0x303: Client name OldHost is ambiguous: none has exactly this name and "
                       "several differ from it only in case\n");
    EXPECT_EQ(sent(), std::vector<std::string>{});
}

TEST_F(DeleteAgentsTest, TheQuestionComesFirstAndANoChangesNothing) {
    traceCalls();
    struct Case {
        const char* command;
        ytest::CommandFunction function;
        std::string args;
        std::string input;
        int code;
        std::string err;
        std::string out;
    } cases[] = {
        {"dataagent", yclDeleteDataAgent, " -c dept01 -a Y_LINUX_FS", "n\n", 0,
         "This command deconfigures and deletes the Datapod, do you want to continue (y/n) ? [n]: \n",
         "Operation aborted.\n"},
        {"dataagent", yclDeleteDataAgent, " -c dept01 -a Y_LINUX_FS -deconfigure", "", 0,
         "This command deconfigures the Datapod, do you want to continue (y/n) ? [n]: \n", "Operation aborted.\n"},
        {"dataagent", yclDeleteDataAgent, " -a y_linux_fs", "y\n", 1,
         "This command deconfigures and deletes the Datapod, do you want to continue (y/n) ? [n]: \n"
         "client: Error 0x302: Client name not specified\n",
         kAgentUsage + ytest::kUsageHint},
        {"mediaagent", yclDeleteMediaAgent, " -m ma03", "no\n", 0,
         "This command deconfigures and deletes a MediaAgent, do you want to continue (y/n) ? [n]: \n",
         "Operation aborted.\n"},
        {"mediaagent", yclDeleteMediaAgent, "", "yes\n", 1,
         "This command deconfigures and deletes a MediaAgent, do you want to continue (y/n) ? [n]: \n"
         "mediaagent: Error 0x302: MediaAgent name not specified\n",
         kMediaAgentUsage + ytest::kUsageHint},
    };
    for (const Case& c : cases) {
        clearJournal();
        const ytest::CommandRun run = ytest::runCommandWithInput(c.function, c.args, c.input);
        EXPECT_EQ(run.code, c.code) << c.command << c.args;
        EXPECT_EQ(run.err, c.err) << c.command << c.args;
        EXPECT_EQ(run.out, c.out) << c.command << c.args;
        EXPECT_TRUE(calls().empty()) << c.command << c.args;
    }
    EXPECT_EQ(agentsOf(401), (std::vector<std::pair<int, int>>{{29, 0}, {22, 1}}));
    EXPECT_EQ(mediaAgents(), (std::vector<std::string>{"ma01", "ma02", "MA01", "ma03"}));
}

TEST_F(DeleteAgentsTest, MediaAgentDeletionIsForcedOnlyWithTheFlag) {
    traceCalls();
    struct Case {
        const char* what;
        std::string args;
        int code;
        std::string out;
        std::string err;
        std::vector<std::string> requests;
        std::vector<std::string> after;
    } cases[] = {
        {"a media agent serving libraries", " -y -m ma01", 2, "",
         "mediaagent: Error 0x40000063: The media agent still serves libraries: only a forced deletion removes it "
         "(ydelete mediaagent -forceDelete), leaving its libraries without a media agent.\n",
         {Sent(1, 2, 0, 1)}, {"ma01", "ma02", "MA01", "ma03"}},
        {"no exact spelling and two in another case", " -y -m Ma01", 2, "",
         "mediaagent: Error 0x303: MediaAgent name Ma01 is ambiguous: none has exactly this name and several differ "
         "from it only in case\n",
         {}, {"ma01", "ma02", "MA01", "ma03"}},
        {"forced", " -y -forceDelete -m ma01", 0,
         "Deleted the MediaAgent successfully.\nThe MediaAgent deleted is ma01 (id 1); its twin MA01 (id 3) stays.\n",
         "", {Sent(1, 2, 0, 1, true)}, {"ma02", "MA01", "ma03"}},
        {"no exact spelling and one in another case", " -y -m Ma01", 0, "Deleted the MediaAgent successfully.\n", "",
         {Sent(3, 2, 0, 1)}, {"ma02", "ma03"}},
        {"an unknown media agent", " -y -m ma0", 2, "", "mediaagent: Error 0x303: Invalid MediaAgent name ma0\n", {},
         {"ma02", "ma03"}},
        {"a longer name", " -y -m ma033", 2, "", "mediaagent: Error 0x303: Invalid MediaAgent name ma033\n", {},
         {"ma02", "ma03"}},
    };
    for (const Case& c : cases) {
        clearJournal();
        const ytest::CommandRun run = ytest::runCommand(yclDeleteMediaAgent, c.args);
        EXPECT_EQ(run.code, c.code) << c.what;
        EXPECT_EQ(run.out, c.out) << c.what;
        EXPECT_EQ(run.err, c.err) << c.what;
        EXPECT_EQ(sent(), c.requests) << c.what;
        EXPECT_EQ(mediaAgents(), c.after) << c.what;
    }
    // The exact spelling wins: MA01 is gone, ma01 is the one left to delete.
    changeHubcell("INSERT INTO media_agents(id, name) VALUES (5, 'ma01'), (6, 'MA01');");
    clearJournal();
    EXPECT_EQ(ytest::runCommand(yclDeleteMediaAgent, " -y -m ma01").code, 0);
    EXPECT_EQ(sent(), (std::vector<std::string>{Sent(5, 2, 0, 1)}));
}

// The help record keeps the force flag out of its rows; the note after them,
// and the refusal it lifts, name it.
TEST_F(DeleteAgentsTest, MediaAgentHelpNamesTheForceFlagInItsNote) {
    const std::string helpPage = ytest::HelpPage("Deconfigures and Deletes a MediaAgent", kMediaAgentUsage,
                                                 {{"hs", "Hubserver host name"},
                                                  {"m", "MediaAgent name"},
                                                  {"y", "Delete without confirmation"},
                                                  {"tf", "Reads token from a file"},
                                                  {"tk", "Token string"},
                                                  {"h", "Displays help"}}) +
                                 "\nA MediaAgent that still serves libraries is deleted only with -forceDelete; its "
                                 "libraries stay, without a\nMediaAgent.\n";
    expectRun(yclDeleteMediaAgent, " -h", 0, {Text(helpPage)});
}

TEST_F(DeleteAgentsTest, FailuresOfTheHubserveAreShownWithCodeTwo) {
    struct Case {
        ytest::CommandFunction command;
        const char* word;
        const char* args;
        const char* call;
        int64_t fromCall;
        const char* printed = "";  // what was left done, once the error is shown
    } cases[] = {
        {yclDeleteDataAgent, "client", " -y -c dept02 -a Y_LINUX_FS", "YSDKGetClients", 1},
        {yclDeleteDataAgent, "client", " -y -c dept02 -a Y_LINUX_FS", "YSDKGetApplicationTypes", 1},
        {yclDeleteDataAgent, "client", " -y -c dept02 -a Y_LINUX_FS", "YSDKConfigureClient", 1},
        {yclDeleteDataAgent, "client", " -y -c dept02 -a Y_LINUX_FS", "YSDKConfigureClient", 2,
         "The Datapod stays deconfigured: it was not deleted.\n"},
        {yclDeleteMediaAgent, "mediaagent", " -y -m ma03", "YSDKGetMediaAgents", 1},
        {yclDeleteMediaAgent, "mediaagent", " -y -m ma03", "YSDKConfigureClient", 1},
    };
    for (const Case& c : cases) {
        failCall(c.call, 0x202, 1, c.fromCall);
        const ytest::CommandRun run = ytest::runCommand(c.command, c.args);
        EXPECT_EQ(run.code, 2) << c.call;
        EXPECT_EQ(run.err, std::string(c.word) + ": Error 0x202: The Hubserve cannot be reached\n") << c.call;
        EXPECT_EQ(run.out, c.printed) << c.call;
        clearFaults();
    }
    // The last data agent failure was the delete: the agent stays, deconfigured.
    EXPECT_EQ(agentsOf(402), (std::vector<std::pair<int, int>>{{29, 1}}));
    EXPECT_EQ(mediaAgents(), (std::vector<std::string>{"ma01", "ma02", "MA01", "ma03"}));
}

}  // namespace delete_agents_test
