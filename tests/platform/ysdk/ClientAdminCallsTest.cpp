// The stand-in's client administration calls refuse what the Hubserve refuses,
// whatever a command checked before, and change nothing when they refuse.

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "ysdk/Errors.h"

namespace client_admin_calls_test {

class ClientAdminCallsTest : public ytest::HubserveSessionTest {};

// Hubcell: policy 1 generic with targets on clients 1 and 2, policy 4 not
// generic; client 1 holds instance 1, backup sets 1 to 3 and subclient 2 in
// set 1; client 2 holds instance 4; group 3 exists.
TEST_F(ClientAdminCallsTest, SchedulePolicyAssociationsNeedAGenericPolicyAndOneEntity) {
    struct Case {
        const char* what;
        int policy, operation, client, instance, backupSet, subclient, group;
        YSDKResult code;
    } cases[] = {
        {"an unknown operation", 1, 2, 3, 0, 0, 0, 0, ysdk::kCode<"BadRequest">},
        {"no entity", 1, 1, 0, 0, 0, 0, 0, ysdk::kCode<"BadRequest">},
        {"a group with a client", 1, 1, 3, 0, 0, 0, 3, ysdk::kCode<"BadRequest">},
        {"a group with an instance", 1, 1, 0, 1, 0, 0, 3, ysdk::kCode<"BadRequest">},
        {"an instance without its client", 1, 1, 0, 1, 0, 0, 0, ysdk::kCode<"BadRequest">},
        {"an unknown policy", 99, 1, 3, 0, 0, 0, 0, ysdk::kCode<"NoSuchSchedulePolicy">},
        {"a policy that is not generic", 4, 1, 3, 0, 0, 0, 0, ysdk::kCode<"NotGenericPolicy">},
        {"an unknown client", 1, 1, 77, 0, 0, 0, 0, ysdk::kCode<"NoSuchEntity">},
        {"an unknown group", 1, 1, 0, 0, 0, 0, 77, ysdk::kCode<"NoSuchClientGroup">},
        {"an instance of another client", 1, 1, 2, 1, 0, 0, 0, ysdk::kCode<"NoSuchEntity">},
        {"a backup set of another instance", 1, 1, 2, 4, 1, 0, 0, ysdk::kCode<"NoSuchEntity">},
        {"a subclient of another backup set", 1, 1, 1, 1, 2, 2, 0, ysdk::kCode<"NoSuchEntity">},
        {"a target held already", 1, 1, 1, 0, 0, 0, 0, ysdk::kCode<"AlreadyAssociated">},
        {"a target not held", 1, 0, 3, 0, 0, 0, 0, ysdk::kCode<"NotAssociated">},
        {"a narrower target than the one held", 1, 0, 1, 1, 0, 0, 0, ysdk::kCode<"NotAssociated">},
        {"a subclient of the client", 1, 1, 1, 1, 1, 2, 0, 0},
        {"the same subclient again", 1, 1, 1, 1, 1, 2, 0, ysdk::kCode<"AlreadyAssociated">},
        {"the subclient dissociated", 1, 0, 1, 1, 1, 2, 0, 0},
        {"a group", 1, 1, 0, 0, 0, 0, 3, 0},
    };
    for (const Case& c : cases) {
        _YSetSchedulePolicyParameters request;
        request.schedulePolicyId = c.policy;
        request.operation = c.operation;
        request.clientId = c.client;
        request.instanceId = c.instance;
        request.backupSetId = c.backupSet;
        request.subclientId = c.subclient;
        request.clientGroupId = c.group;
        EXPECT_EQ(YSDKSetSchedulePolicy(&request), c.code) << c.what;
    }
    EXPECT_EQ(YSDKSetSchedulePolicy(nullptr), ysdk::kCode<"BadRequest">);
}

// An association that names an agent type names a Datapod of its client, and
// the instance it names is of that type: linux01 has Datapods of 29 and 22,
// its instance 1 is of 29.
TEST_F(ClientAdminCallsTest, AnAssociationOfAnAgentTypeNamesADatapodOfItsClient) {
    const struct {
        const char* what;
        int appType, instance;
        YSDKResult code;
    } cases[] = {
        {"a type the client has no Datapod of", 81, 0, ysdk::kCode<"NoSuchEntity">},
        {"an instance of another type", 22, 1, ysdk::kCode<"NoSuchEntity">},
        {"an instance of the type", 29, 1, 0},
        {"a Datapod of the client", 22, 0, 0},
    };
    for (const auto& c : cases) {
        _YSetSchedulePolicyParameters request;
        request.schedulePolicyId = 1;
        request.operation = 1;
        request.clientId = 1;
        request.appType = c.appType;
        request.instanceId = c.instance;
        EXPECT_EQ(YSDKSetSchedulePolicy(&request), c.code) << c.what;
    }
    EXPECT_EQ(hubcellText("SELECT group_concat(type_id || ':' || COALESCE(instance_id, '-'), ' ') FROM (SELECT * FROM "
                          "schedule_policy_targets WHERE policy_id = 1 AND type_id IS NOT NULL ORDER BY rowid)"),
              "29:1 22:-");
}

TEST_F(ClientAdminCallsTest, GlobalFiltersNeedAKnownFamilyAndPatternsThatFitAListing) {
    _YSetOSFilterParameters request;
    request.filterType = 21;
    request.patterns = {"*.iso", std::string(1024, 'p')};
    EXPECT_EQ(YSDKSetGlobalFilters(&request), ysdk::kCode<"PatternTooLong">);
    request.filterType = 22;
    request.patterns = {"*.iso"};
    EXPECT_EQ(YSDKSetGlobalFilters(&request), ysdk::kCode<"BadRequest">);

    // Nothing was stored: Windows keeps its three patterns.
    _YGlobalFilterInfo* families = nullptr;
    int32_t count = 0;
    ASSERT_EQ(YSDKGetGlobalFilters(&families, &count), 0);
    size_t windows = 0;
    for (int32_t i = 0; i < count; ++i)
        if (families[i].filterType == 21) windows += families[i].filters.size();
    delete[] families;
    EXPECT_EQ(windows, 3u);
}

TEST_F(ClientAdminCallsTest, GroupControlNeedsAKnownGroupAndSetsItsMembers) {
    _YClientGroupControlParams request;
    request.operation = 3;
    request.clientGroupId = 77;
    EXPECT_EQ(YSDKClientGroupControl(&request), ysdk::kCode<"NoSuchClientGroup">);
    request.clientGroupId = 3;
    request.operation = 2;
    EXPECT_EQ(YSDKClientGroupControl(&request), ysdk::kCode<"BadRequest">);
    request.operation = 3;
    // winsrv01 twice, in two spellings; 99 has no client record (deleted since it was listed).
    for (const auto& [id, name] : std::vector<std::pair<int, const char*>>{
             {2, "winsrv01"}, {99, ""}, {1, "linux01"}, {2, "WINSRV01"}}) {
        _YClientInfo member;
        member.id = id;
        std::strcpy(member.name, name);
        request.members.push_back(member);
    }
    EXPECT_EQ(YSDKClientGroupControl(&request), 0);

    _YClientGroupInfo* groups = nullptr;
    int32_t count = 0;
    ASSERT_EQ(YSDKGetClientGroups(&groups, &count), 0);
    std::vector<int64_t> members;
    for (int32_t i = 0; i < count; ++i)
        if (groups[i].id == 3)
            for (const _YClientGroupAssoc& member : groups[i].members) members.push_back(member.clientId);
    delete[] groups;
    EXPECT_EQ(members, (std::vector<int64_t>{1, 2})) << "each client once, and no member without a client";
}

}  // namespace client_admin_calls_test
