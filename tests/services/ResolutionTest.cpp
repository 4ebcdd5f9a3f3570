#include "services/Resolution.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/CommandTest.h"

namespace resolution_test {

// The shapes of argument records whose names a resolution takes.
struct FullRecord {
    std::string clientName = "client1";
    std::string appTypeName = "Y_LINUX_FS";
    std::string instanceName = "instance1";
    std::string backupSetName = "set1";
};
struct WithoutInstance {
    std::string clientName = "client1";
    std::string appTypeName = "Y_LINUX_FS";
    std::string backupSetName = "set1";
};
struct RestoreRecord {
    std::string sourceClientName = "source1";
    std::string destinationClientName = "destination1";
    std::string appTypeName = "Y_ORACLE";
    std::string instanceName = "ORCL";
    std::string backupSetName = "default";
};

struct Names {
    std::string client, agentType, instance, backupSet;
    bool operator==(const Names&) const = default;
};
Names namesOf(const DrillDown& drill) {
    return {drill.clientName, drill.agentTypeName, drill.instanceName, drill.backupSetName};
}

TEST(TakeNamesTest, TakesEachLevelTheRecordHasAsFarAsAsked) {
    DrillDown all, throughInstance, agentOnly, noInstance, restore;
    TakeNames(all, FullRecord{});
    TakeNames(throughInstance, FullRecord{}, TypedNames::Instance);
    TakeNames(agentOnly, FullRecord{}, TypedNames::AgentType);
    TakeNames(noInstance, WithoutInstance{});
    TakeNames(restore, RestoreRecord{});
    EXPECT_EQ(namesOf(all), (Names{"client1", "Y_LINUX_FS", "instance1", "set1"}));
    EXPECT_EQ(namesOf(throughInstance), (Names{"client1", "Y_LINUX_FS", "instance1", ""}));
    EXPECT_EQ(namesOf(agentOnly), (Names{"client1", "Y_LINUX_FS", "", ""}));
    EXPECT_EQ(namesOf(noInstance), (Names{"client1", "Y_LINUX_FS", "", "set1"}));
    // A restore resolves the client that holds the data, never the destination.
    EXPECT_EQ(namesOf(restore), (Names{"source1", "Y_ORACLE", "ORCL", "default"}));
}

TEST(RefuseDeconfiguredTest, RefusesOnlyADeconfiguredClientOrAgentWithTheSdkCode) {
    struct Case {
        const char* name;
        int clientInactive, agentInactive;
        std::string clientError;
        std::string agentError;
    } cases[] = {
        {"both configured", 0, 0, "", ""},
        {"client deconfigured", 1, 0, "check: " + ytest::kClientDeconfigured + "\n", ""},
        {"agent deconfigured", 0, 1, "", "check: Error 0x308: The Datapod is deconfigured on the client.\n"},
    };
    for (const Case& c : cases) {
        _YClientInfo client;
        client.inactive = c.clientInactive;
        _YAppTypeInfo agent;
        agent.inactive = c.agentInactive;
        std::string clientErrors, agentErrors;
        OutputFormatter clientOut("check", YAPI_API, &clientErrors);
        OutputFormatter agentOut("check", YAPI_API, &agentErrors);
        const Stop clientStop = RefuseDeconfigured(clientOut, client);
        const Stop agentStop = RefuseDeconfigured(agentOut, agent);
        EXPECT_EQ(static_cast<bool>(clientStop), c.clientInactive == 1) << c.name;
        EXPECT_EQ(static_cast<bool>(agentStop), c.agentInactive == 1) << c.name;
        EXPECT_EQ(clientStop.code(), c.clientInactive == 1 ? kFailure : kSuccess) << c.name;
        EXPECT_EQ(agentStop.code(), c.agentInactive == 1 ? kFailure : kSuccess) << c.name;
        EXPECT_EQ(clientErrors, c.clientError) << c.name;
        EXPECT_EQ(agentErrors, c.agentError) << c.name;
    }
}

}  // namespace resolution_test
