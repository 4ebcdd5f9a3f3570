// The stand-in's replication calls refuse what the Hubserve refuses, whatever
// a command checked before, and keep the text of their last error.

#include <cstring>
#include <string>

#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "ysdk/Admin.h"
#include "ysdk/Errors.h"

namespace replication_calls_test {

class ReplicationCallsTest : public ytest::HubserveSessionTest {
protected:
    ReplicationCallsTest() : HubserveSessionTest({"replication.sql"}) {}
};

TEST_F(ReplicationCallsTest, SetCreationRefusesDuplicatesUnknownPoliciesAndHosts) {
    _YCLCreateRepsetParameters policy;
    policy.policyName = "RP_Files";
    policy.clientName = "winrep";
    policy.appType = 84;
    policy.replicationSetName = "Mail";
    EXPECT_EQ(YSDKCreateRepSet(&policy), ysdk::kCode<"ReplicationSetExists">);
    EXPECT_STREQ(YSDKGetLastErrorString(), ysdk::errorText(ysdk::kCode<"ReplicationSetExists">));
    policy.replicationSetName = "mail";  // names have regard to case
    EXPECT_EQ(YSDKCreateRepSet(&policy), 0);
    policy.replicationSetName = "Other";
    policy.policyName = "RP_Filez";
    EXPECT_EQ(YSDKCreateRepSet(&policy), ysdk::kCode<"NoSuchReplicationPolicy">);

    _YCLCreateRepsetNewParameters destination;
    destination.clientId = 30;
    destination.appType = 84;
    destination.replicationSetName = "Other";
    std::strcpy(destination.destinationHost, "nohost");
    EXPECT_EQ(YSDKCreateRepSetNew(&destination), ysdk::kCode<"NoSuchEntity">);
    std::strcpy(destination.destinationHost, "dest01");
    EXPECT_EQ(YSDKCreateRepSetNew(&destination), 0);
    EXPECT_EQ(YSDKCreateRepSetNew(&destination), ysdk::kCode<"ReplicationSetExists">);

    // A set is of a Datapod its client has: norep has no replication agent.
    destination.clientId = 26;
    destination.replicationSetName = "Nowhere";
    EXPECT_EQ(YSDKCreateRepSetNew(&destination), ysdk::kCode<"AgentNotInstalled">);
    policy.policyName = "RP_Files";
    policy.clientName = "norep";
    policy.replicationSetName = "Nowhere";
    EXPECT_EQ(YSDKCreateRepSet(&policy), ysdk::kCode<"AgentNotInstalled">);
    EXPECT_EQ(hubcellNumber("SELECT count(*) FROM replication_sets WHERE name = 'Nowhere'"), 0);
}

TEST_F(ReplicationCallsTest, PairsAndOperationsNeedTheirSetAndPair) {
    _YCLCreateReplicationPairParameters pair;
    pair.clientId = 30;
    pair.replicationSetId = 6;  // a set of another client
    EXPECT_EQ(YSDKCreateReplicationPair(&pair), ysdk::kCode<"NoSuchReplication">);

    _YReplicationParameters request;
    request.replicationSetId = 99;
    request.operation = 1;
    EXPECT_EQ(YSDKReplication(&request), ysdk::kCode<"NoSuchReplication">);
    request.replicationSetId = 3;
    request.replicationPairId = 1;  // a pair of another set
    request.operation = 3;
    EXPECT_EQ(YSDKReplication(&request), ysdk::kCode<"NoSuchReplication">);
    request.replicationPairId = 0;  // only suspend and resume act on a whole set
    EXPECT_EQ(YSDKReplication(&request), ysdk::kCode<"BadRequest">);
    request.operation = 2;  // Mail's one pair replicates: nothing to resume
    EXPECT_EQ(YSDKReplication(&request), ysdk::kCode<"ReplicationStateRefused">);
    EXPECT_STREQ(YSDKGetLastErrorString(), ysdk::errorText(ysdk::kCode<"ReplicationStateRefused">));
}

// A pair's set is looked up within the client's agent, by id or by exact
// name; between two sets of one exact name (twins a store kept from before)
// the last is taken.
TEST_F(ReplicationCallsTest, APairGoesToTheLastSetOfItsNameInItsAgent) {
    changeHubcell("INSERT INTO replication_sets(id, client_id, app_type, name, group_number, common_base_folder, "
                  "kept_twin) VALUES (50, 30, 84, 'Docs', 7, '', 1);");
    const auto pairSet = [this] {
        return hubcellNumber("SELECT set_id FROM replication_pairs ORDER BY id DESC LIMIT 1");
    };
    _YCLCreateReplicationPairParameters pair;
    pair.clientId = 30;
    pair.appType = 84;
    pair.replicationSetName = "Docs";
    pair.sourcePath = "E:\\src";
    pair.destinationPath = "F:\\dst";
    ASSERT_EQ(YSDKCreateReplicationPair(&pair), 0);
    EXPECT_EQ(pairSet(), 50) << "the last of the two sets named Docs";
    pair.replicationSetName = "DOCS";
    EXPECT_EQ(YSDKCreateReplicationPair(&pair), ysdk::kCode<"NoSuchReplication">) << "sets compare exactly";
    pair.replicationSetName = "Docs";
    pair.replicationSetId = 1;
    ASSERT_EQ(YSDKCreateReplicationPair(&pair), 0);
    EXPECT_EQ(pairSet(), 1) << "by id, the first";
    pair.appType = 107;
    EXPECT_EQ(YSDKCreateReplicationPair(&pair), ysdk::kCode<"NoSuchReplication">) << "a set of another agent";
}

}  // namespace replication_calls_test
