#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "ysdk/Answer.h"
#include "ysdk/Errors.h"

namespace listing_test {

using Names = std::vector<std::string>;

class ListingTest : public ytest::HubserveSessionTest {};

// The names of an answer; the array is released here, as a caller does.
template <typename Element>
Names namesOf(Element* records, int32_t count) {
    Names names;
    for (int32_t i = 0; i < count; ++i) names.push_back(records[i].name);
    delete[] records;
    return names;
}

// The names a listing call answers for a request that it accepts.
template <typename Request, typename Element>
Names listedNames(YSDKResult (*call)(const Request*, Element**, int32_t*), const Request& request) {
    Element* records = nullptr;
    int32_t count = -1;
    EXPECT_EQ(call(&request, &records, &count), 0);
    return namesOf(records, count);
}

Names clients(const std::string& group, int flag, YSDKResult* code) {
    _YClientInfo* records = nullptr;
    int32_t count = -1;
    *code = YSDKGetClients(&records, &count, group, flag);
    return *code == 0 ? namesOf(records, count) : Names{};
}

TEST_F(ListingTest, ClientsAreAllClientsOrTheMembersOfAGroup) {
    struct Case {
        std::string group;
        int flag;
        YSDKResult code;
        Names names;
    } cases[] = {
        {"", 0, 0, {"linux01", "winsrv01", "mixed13", "mixed12", "oldhost", "OLDHOST"}},
        {"Empty Group", 0, 0, {"linux01", "winsrv01", "mixed13", "mixed12", "oldhost", "OLDHOST"}},
        {"Linux Servers", 1, 0, {"linux01", "mixed13", "mixed12"}},
        // Of the twins Linux Servers and LINUX SERVERS, the one spelled so, else the last.
        {"LINUX SERVERS", 1, 0, {"OLDHOST"}},
        {"linux servers", 1, 0, {"OLDHOST"}},
        {"Windows Servers", 1, 0, {"winsrv01"}},
        {"Empty Group", 1, 0, {}},
        {"No Such Group", 1, ysdk::kCode<"NoSuchClientGroup">, {}},
        {"", 2, ysdk::kCode<"BadRequest">, {}},
    };
    for (const Case& c : cases) {
        YSDKResult code = -1;
        EXPECT_EQ(clients(c.group, c.flag, &code), c.names) << c.group << " " << c.flag;
        EXPECT_EQ(code, c.code) << c.group << " " << c.flag;
    }
}

TEST_F(ListingTest, ClientRecordsCarryTheirFields) {
    _YClientInfo* records = nullptr;
    int32_t count = -1;
    ASSERT_EQ(YSDKGetClients(&records, &count, "", 0), 0);
    ASSERT_EQ(count, 6);
    EXPECT_STREQ(records[1].operatingSystem, "Windows Server 2019");
    EXPECT_EQ(records[3].release, 12);
    EXPECT_EQ(records[4].inactive, 1);
    EXPECT_EQ(records[0].inactive, 0);
    delete[] records;
}

TEST_F(ListingTest, DrillDownRequestsSelectByIdElseByName) {
    auto instances = [](int clientId, const char* client, int type) {
        _YGetInstancesParameters request;
        request.clientId = clientId;
        std::strcpy(request.clientName, client);
        request.appType = type;
        return listedNames(YSDKGetInstances, request);
    };
    EXPECT_EQ(instances(1, "", 22), (Names{"ORCL", "orcltest"}));
    EXPECT_EQ(instances(0, "LINUX01", 22), (Names{"ORCL", "orcltest"}));
    EXPECT_EQ(instances(1, "winsrv01", 0), (Names{"DefaultInstanceName", "ORCL", "orcltest"}));
    EXPECT_EQ(instances(0, "nobody", 0), Names{});

    auto backupSets = [](const char* client, int type, int instanceId, const char* instance) {
        _YGetBackupSetsParameters request;
        std::strcpy(request.clientName, client);
        request.appType = type;
        request.instanceId = instanceId;
        std::strcpy(request.instanceName, instance);
        return listedNames(YSDKGetBackupSets, request);
    };
    EXPECT_EQ(backupSets("linux01", 29, 1, ""), (Names{"defaultBackupSet", "Archive", "archive"}));
    EXPECT_EQ(backupSets("linux01", 22, 0, "orcl"), Names{"default"});
    EXPECT_EQ(backupSets("linux01", 22, 0, ""), Names{"default"});

    auto subclients = [](const char* client, int type, int backupSetId, const char* backupSet) {
        _YGetSubclientsParameters request;
        std::strcpy(request.clientName, client);
        request.appType = type;
        request.backupSetId = backupSetId;
        std::strcpy(request.backupSetName, backupSet);
        return listedNames(YSDKGetSubclients, request);
    };
    EXPECT_EQ(subclients("linux01", 29, 1, ""), (Names{"default", "home", "etc"}));
    EXPECT_EQ(subclients("linux01", 22, 0, "default"), (Names{"default", "(command line)", "archivelogs"}));
    EXPECT_EQ(subclients("linux01", 29, 3, ""), Names{});
}

TEST_F(ListingTest, ElementsThatOwnStorageAreReleasedByTheCaller) {
    _YGetMediaLibrariesParameters libraryRequest;
    _YMediaLibraryInfo* libraries = nullptr;
    int32_t count = -1;
    ASSERT_EQ(YSDKGetMediaLibraries(&libraryRequest, &libraries, &count), 0);
    ASSERT_EQ(count, 3);
    EXPECT_STREQ(libraries[0].name, "Tape Library 1");
    EXPECT_EQ(libraries[0].driveIds, (std::vector<int>{1, 2}));
    EXPECT_EQ(libraries[2].enabled, 0);
    EXPECT_EQ(libraries[2].driveIds, std::vector<int>{3});
    delete[] libraries;

    _YClientGroupInfo* groups = nullptr;
    ASSERT_EQ(YSDKGetClientGroups(&groups, &count), 0);
    ASSERT_EQ(count, 4);
    EXPECT_STREQ(groups[2].name, "Empty Group");
    EXPECT_TRUE(groups[2].members.empty());
    ASSERT_EQ(groups[0].members.size(), 3u);
    EXPECT_EQ(groups[0].members[2].clientId, 4);
    delete[] groups;

    _YGlobalFilterInfo* filters = nullptr;
    ASSERT_EQ(YSDKGetGlobalFilters(&filters, &count), 0);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(filters[0].filterType, 21);
    ASSERT_EQ(filters[0].filters.size(), 3u);
    EXPECT_STREQ(filters[0].filters[1].pattern, "C:\\pagefile.sys");
    EXPECT_EQ(filters[1].filterType, 20);
    delete[] filters;

    _YGetSubclientsParameters subclientRequest;
    subclientRequest.backupSetId = 2;
    _YSubclientInfo* subclients = nullptr;
    ASSERT_EQ(YSDKGetSubclients(&subclientRequest, &subclients, &count), 0);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(subclients[0].content, (std::vector<std::string>{"/srv/projects", "/srv/shared"}));
    EXPECT_STREQ(subclients[0].storagePolicy, "SP_Weekly");
    delete[] subclients;
}

// An answer array's memory is zero whatever it held before (a job's texts
// rely on it): a small block zeroed by hand, a large one's whole pages
// handed back, with the partial pages at both ends and nothing beyond.
TEST(AnswerArrayTest, ABlockIsZeroedToItsEdgesAndNoFurther) {
    for (size_t size : {size_t{4096}, size_t{256} << 10, (size_t{5} << 20) + 123}) {
        SCOPED_TRACE(size);
        std::vector<unsigned char> memory(size + 2 * 4096, 0xab);
        unsigned char* block = memory.data() + 4096 + 17;  // not on a page boundary
        ysdk::zeroBlock(block, size);
        EXPECT_EQ(std::count(block, block + size, 0), static_cast<std::ptrdiff_t>(size));
        EXPECT_EQ(block[-1], 0xab);
        EXPECT_EQ(block[size], 0xab);
    }
}

TEST_F(ListingTest, NoRowsGiveAnEmptyArrayAndAFaultANullOne) {
    // SP_Empty loses its primary copy, as a store of an older build may hold a policy without copies.
    leaveInvariantUnchecked("policy_has_one_primary_copy", "SP_Empty is planted without copies, to list none");
    changeHubcell("DELETE FROM storage_policy_copies WHERE policy_id = 5;");
    _YGetStoragePolicycopiesParameters request;
    std::strcpy(request.storagePolicyName, "SP_Empty");
    _YStoragePolicyCopyInfo* copies = nullptr;
    int32_t count = -1;
    ASSERT_EQ(YSDKGetStoragePolicyCopies(&request, &copies, &count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_NE(copies, nullptr);
    delete[] copies;

    answerNullArray("YSDKGetStoragePolicyCopies", 1);
    copies = nullptr;
    count = -1;
    ASSERT_EQ(YSDKGetStoragePolicyCopies(&request, &copies, &count), 0);
    EXPECT_EQ(copies, nullptr);
    EXPECT_EQ(count, 0);
    std::strcpy(request.storagePolicyName, "sp_daily");
    ASSERT_EQ(YSDKGetStoragePolicyCopies(&request, &copies, &count), 0);
    EXPECT_EQ(namesOf(copies, count), (Names{"Primary", "Offsite", "Primary", "Secondary"}))
        << "a name alone selects without regard to case";
    request.storagePolicyId = 3;
    ASSERT_EQ(YSDKGetStoragePolicyCopies(&request, &copies, &count), 0);
    EXPECT_EQ(namesOf(copies, count), (Names{"Primary", "Secondary"})) << "an id selects one policy";
}

TEST_F(ListingTest, SchedulePoliciesFollowTheirTargets) {
    struct Case {
        const char* what;
        int client, type, instance, group;
        Names names;
    } cases[] = {
        {"no level", 0, 0, 0, 0, {"Daily Incremental", "Weekly Full", "Oracle Logs", "Unused Policy"}},
        {"a client", 1, 0, 0, 0, {"Daily Incremental", "Weekly Full", "Oracle Logs"}},
        {"a client outside the group", 2, 0, 0, 0, {"Daily Incremental"}},
        {"a client and an agent type", 1, 29, 0, 0, {"Daily Incremental", "Weekly Full"}},
        {"an instance", 1, 22, 3, 0, {"Daily Incremental"}},
        {"the targeted instance", 1, 22, 2, 0, {"Daily Incremental", "Oracle Logs"}},
        {"a client group", 0, 0, 0, 1, {"Daily Incremental", "Weekly Full", "Oracle Logs"}},
        {"a group without members", 0, 0, 0, 3, {}},
    };
    for (const Case& c : cases) {
        _YGetSchedulePoliciesParameters request;
        request.clientId = c.client;
        request.appType = c.type;
        request.instanceId = c.instance;
        request.clientGroupId = c.group;
        _YSchedulePolicyInfo* records = nullptr;
        int32_t count = -1;
        ASSERT_EQ(YSDKGetSchedulePolicies(&request, &records, &count), 0) << c.what;
        if (count > 0 && std::string(records[0].name) == "Daily Incremental") {
            EXPECT_EQ(records[0].flags, 8);
        }
        EXPECT_EQ(namesOf(records, count), c.names) << c.what;
    }
}

TEST_F(ListingTest, ScheduleSlotsAndSnapshotsFollowTheirRequests) {
    auto slots = [](int day, int hour) {
        _YGetSchedulesParameters request;
        request.dayOfWeek = day;
        request.hour = hour;
        _YScheduleInfo* records = nullptr;
        int32_t count = -1;
        EXPECT_EQ(YSDKGetSchedules(&request, &records, &count), 0);
        Names labels;
        for (int32_t i = 0; i < count; ++i)
            labels.push_back(records[i].slotLabel + " " + std::to_string(records[i].backupJobs));
        delete[] records;
        return labels;
    };
    EXPECT_EQ(slots(-1, -1), (Names{"Sun 00 4", "Mon 09 3", "Mon 09 9", "sun 01 5", "Sat 23 0"}));
    EXPECT_EQ(slots(1, -1), (Names{"Mon 09 3", "Mon 09 9"}));
    EXPECT_EQ(slots(-1, 23), Names{"Sat 23 0"});
    EXPECT_EQ(slots(2, 5), Names{});

    auto snaps = [](const char* job, const char* copy, int hubcell) {
        _YGetSnapsParameters request;
        request.jobId = job;
        request.storagePolicyCopy = copy;
        request.hubcellId = hubcell;
        _YSnapInfo* records = nullptr;
        int32_t count = -1;
        EXPECT_EQ(YSDKGetSnaps(&request, &records, &count), 0);
        Names volumes;
        for (int32_t i = 0; i < count; ++i)
            volumes.push_back(std::to_string(records[i].volumeId) + " " + records[i].mountPath);
        delete[] records;
        return volumes;
    };
    EXPECT_EQ(snaps("1001", "", 2), (Names{"501 ", "502 /mnt/snap502"}));
    EXPECT_EQ(snaps("1002", "snap copy", 2), Names{"601 "});
    EXPECT_EQ(snaps("1001", "", 0), Names{});
    EXPECT_EQ(snaps("abc", "", 2), Names{});
}

TEST_F(ListingTest, MediaPoolsAndDrivesOfALibrary) {
    _YGetMasterDrivePoolsParameters poolRequest;
    poolRequest.libraryId = 1;
    _YMasterDrivePoolInfo* pools = nullptr;
    int32_t count = -1;
    ASSERT_EQ(YSDKGetMasterDrivePools(&poolRequest, &pools, &count), 0);
    EXPECT_EQ(namesOf(pools, count), Names{"MDP_Tape1"});

    _YGetDrivesParameters driveRequest;
    std::strcpy(driveRequest.mediaAgentName, "MA02");
    _YDriveInfo* drives = nullptr;
    ASSERT_EQ(YSDKGetDrives(&driveRequest, &drives, &count), 0);
    EXPECT_EQ(namesOf(drives, count), Names{});
    driveRequest = _YGetDrivesParameters{};
    driveRequest.masterDrivePoolId = 1;
    ASSERT_EQ(YSDKGetDrives(&driveRequest, &drives, &count), 0);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(drives[1].driveValue, 11);
    EXPECT_EQ(namesOf(drives, count), (Names{"Drive 1", "Drive 2"}));

    _YGetScratchPoolsParameters scratchRequest;
    std::strcpy(scratchRequest.libraryName, "old library");
    _YScratchPoolInfo* scratch = nullptr;
    ASSERT_EQ(YSDKGetScratchPools(&scratchRequest, &scratch, &count), 0);
    EXPECT_EQ(namesOf(scratch, count), Names{"Old Scratch"});

    _YGetMediaParameters mediaRequest;
    mediaRequest.selector = 2;
    mediaRequest.libraryId = 1;
    _YMediaInfo* media = nullptr;
    ASSERT_EQ(YSDKGetMedia(&mediaRequest, &media, &count), 0);
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(media[0].barcode, "BC0001");
    EXPECT_EQ(media[1].barcodeCheckValue, 102);
    EXPECT_STREQ(media[1].scratchPool, "Default Scratch");
    EXPECT_STREQ(media[0].library, "Tape Library 1");
    delete[] media;
    mediaRequest.selector = 4;
    EXPECT_EQ(YSDKGetMedia(&mediaRequest, &media, &count), ysdk::kCode<"BadRequest">);
}

TEST_F(ListingTest, AgentTypesOfAClient) {
    _YGetApplicationTypesParameters request;
    std::strcpy(request.clientName, "WINSRV01");
    _YAppTypeInfo* agents = nullptr;
    int32_t count = -1;
    ASSERT_EQ(YSDKGetApplicationTypes(&request, &agents, &count), 0);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(agents[0].id, 33);
    EXPECT_EQ(agents[0].inactive, 0);
    EXPECT_EQ(agents[1].id, 81);
    EXPECT_EQ(agents[1].inactive, 1);
    EXPECT_STREQ(agents[1].name, "SQL Server");
    delete[] agents;
}

}  // namespace listing_test
