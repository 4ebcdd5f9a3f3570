// The names the stand-in stores: every kind that keeps a name refuses one it
// could not show back whole (a control character, text that is no
// well-formed UTF-8, more bytes than the kind keeps) and writes nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "ysdk/Admin.h"
#include "ysdk/Errors.h"
#include "ysdk/Names.h"

namespace {

using ysdk::kCode;

// What a creator answers for a name its request's field cannot carry: the
// name never reaches the Hubserve.
constexpr YSDKResult kNotCarried = -1;

template <size_t N>
bool Put(char (&field)[N], const std::string& text) {
    if (text.size() >= N) return false;
    std::snprintf(field, N, "%s", text.c_str());
    return true;
}

class StoredNamesTest : public ytest::HubserveSessionTest {
protected:
    StoredNamesTest() : HubserveSessionTest({"tracking.sql", "replication.sql"}) {}

    int64_t rows(const std::string& table) { return hubcellNumber("SELECT count(*) FROM " + table); }
};

// The call that stores a new row of each kind under the name, with what else
// the request needs taken from the test Hubcell and its tracking and
// replication data.
using Creator = std::function<YSDKResult(const std::string&)>;

std::map<std::string, Creator> creators() {
    return {
        {"users",
         [](const std::string& name) {
             _YSetOrvantaUserParameters request;
             request.operation = 1;
             if (!Put(request.loginName, name)) return kNotCarried;
             Put(request.password, "Stored#1");
             return YSDKSetOrvantaUser(&request);
         }},
        {"user_groups", [](const std::string& name) { return ysdk::admin::addUserGroup(YCMD_TEST_HOST, name).code; }},
        {"clients",
         [](const std::string& name) {
             _YRegisterParameters request;
             if (!Put(request.clientHostName, name)) return kNotCarried;
             request.port = 8400;
             return YSDKRegister(&request);
         }},
        {"instances",
         [](const std::string& name) {
             _YSetInstanceParameters request;
             request.operation = 1;
             request.clientId = 1;
             request.appType = 22;
             request.instanceId = -1;
             if (!Put(request.instanceName, name)) return kNotCarried;
             request.defaultStoragePolicyId = 1;
             request.logStoragePolicyId = 4;
             _YSetInstanceInfo info;
             return YSDKSetInstances(&request, &info);
         }},
        {"backup_sets",
         [](const std::string& name) {
             _YSetBackupSetParameters request;
             request.operation = 1;
             request.clientId = 1;
             request.appType = 29;
             if (!Put(request.backupSetName, name)) return kNotCarried;
             _YSetBackupSetInfo info;
             return YSDKSetBackupSets(&request, &info);
         }},
        {"subclients",
         [](const std::string& name) {
             _YSetSubclientParameters request;
             request.operation = 1;
             request.clientId = 1;
             request.appType = 29;
             request.backupSetId = 1;
             request.subclientId = -1;
             if (!Put(request.subclientName, name)) return kNotCarried;
             request.storagePolicyId = 2;
             request.content = {"/a"};
             _YSetSubclientInfo info;
             return YSDKSetSubclients(&request, &info);
         }},
        {"storage_policies",
         [](const std::string& name) {
             _YSetStoragePolicyParameters request;
             request.operation = 1;
             if (!Put(request.storagePolicyName, name)) return kNotCarried;
             request.mediaAgentId = 2;
             request.libraryId = 2;
             _YSetStoragePolicyInfo info;
             return YSDKSetStoragePolicy_XML(&request, &info);
         }},
        {"storage_policy_copies",
         [](const std::string& name) {
             _YSetStoragePolicyCopyParameters request;
             request.operation = 1;
             if (!Put(request.copyName, name)) return kNotCarried;
             request.storagePolicyId = 1;
             request.mediaAgentId = 2;
             request.libraryId = 2;
             _YSetStoragePolicyCopyInfo info;
             return YSDKSetStoragePolicyCopies_XML(&request, &info);
         }},
        {"replication_sets",
         [](const std::string& name) {
             _YCLCreateRepsetParameters request;
             request.policyName = "RP_Files";
             request.clientName = "winrep";
             request.appType = 84;
             request.replicationSetName = name;
             return YSDKCreateRepSet(&request);
         }},
        {"libraries",
         [](const std::string& name) {
             _YSetMediaShelfParameters request;
             request.operation = 0x10;
             if (!Put(request.name, name)) return kNotCarried;
             _YSetMediaShelfInfo info;
             return YSDKSetMediaShelf(&request, &info);
         }},
        {"scratch_pools",
         [](const std::string& name) {
             _YLibraryControlParams request;
             request.libraryId = 1;
             request.libraryType = 1;
             request.operation = 0x10;
             request.scratchPool.libraryId = 1;
             request.scratchPool.typeFlags = 0x20;
             if (!Put(request.scratchPool.name, name)) return kNotCarried;
             return YSDKLibraryControl(&request);
         }},
        {"locations",
         [](const std::string& name) {
             _YSetLocationParameters request;
             request.operation = 1;
             if (!Put(request.name, name)) return kNotCarried;
             request.type = 4;
             _YSetLocationInfo info;
             return YSDKSetLocation(&request, &info);
         }},
        {"containers",
         [](const std::string& name) {
             _YSetContainerParameters request;
             request.operation = 1;
             if (!Put(request.name, name)) return kNotCarried;
             request.capacity = 1;
             _YSetContainerInfo info;
             return YSDKSetContainer(&request, &info);
         }},
        {"iron_mountain_ids",
         [](const std::string& name) {
             _YSetIronMountainParameters request;
             request.operation = 0x10;
             if (!Put(request.name, name)) return kNotCarried;
             _YSetIronMountainInfo info;
             return YSDKSetIronMountain(&request, &info);
         }},
        {"tapetrail_policies",
         [](const std::string& name) {
             _YSetTapetrailPolicyParameters request;
             request.operation = 1;
             if (!Put(request.name, name)) return kNotCarried;
             request.sources.push_back({1, "Tape Library 1", 0x11});
             request.destination = {1, "Offsite Vault", 2};
             request.copies.push_back({1, 1, "SP_Daily", "Primary"});
             _YSetTapetrailPolicyInfo info;
             return YSDKSetTapetrailPolicy(&request, &info);
         }},
    };
}

// Whether the answer refuses the name itself (not something else the request holds).
bool refusesTheName(YSDKResult code) {
    for (YSDKResult name : {kCode<"BadName">, kCode<"BadLoginName">, kCode<"NameNotUtf8">, kCode<"NameTooLong">,
                            kCode<"BadClientHostName">})
        if (code == name) return true;
    return false;
}

// Every kind that keeps a name, each hostile name: refused with the name's
// own code, and no row written. A name of the kind's longest length is
// stored, one byte more refused. A kind of the stand-in's list without its
// call here fails.
TEST_F(StoredNamesTest, EveryKindRefusesABrokenNameAndWritesNothing) {
    const struct {
        const char* what;
        std::string name;
    } hostile[] = {
        {"a line end", "a\nb"},
        {"a tab", "a\tb"},
        {"DEL", "ab\x7f"},
        {"a terminal escape sequence", "\x1b]0;owned\x07x"},
        {"a cut character", "ab\xc3"},
        {"an overlong form", "a\xc0\xaf"},
        {"a surrogate", "a\xed\xa0\x80"},
        {"a value above U+10FFFF", "a\xf4\x90\x80\x80"},
        {"bytes of no character", "\xff\xfe"},
    };
    const std::map<std::string, Creator> calls = creators();
    for (const ysdk::NamedKind& kind : ysdk::namedKinds()) {
        const auto call = calls.find(kind.table);
        ASSERT_NE(call, calls.end()) << "a kind without its call: " << kind.table;
        const Creator& create = call->second;
        const int64_t before = rows(kind.table);
        for (const auto& h : hostile) {
            const YSDKResult answer = create(h.name);
            EXPECT_TRUE(refusesTheName(answer)) << kind.table << ", " << h.what << ": " << std::hex << answer;
        }
        const YSDKResult tooLong = create(std::string(kind.longestName + 1, 'x'));
        EXPECT_TRUE(tooLong == kNotCarried || refusesTheName(tooLong)) << kind.table << ", one byte too long";
        EXPECT_EQ(rows(kind.table), before) << kind.table;

        // A client's name is its host name: the host names' rule is the shorter.
        const size_t longest = std::string(kind.table) == "clients" ? 255 : kind.longestName;
        EXPECT_EQ(create(std::string(longest, 'y')), 0) << kind.table << ", the longest name";
        EXPECT_EQ(rows(kind.table), before + 1) << kind.table;
    }
    EXPECT_EQ(calls.size(), ysdk::namedKinds().size());
}

// A name stored before names were checked stays as it is: it is listed, and
// a change that keeps it is not refused for it.
TEST_F(StoredNamesTest, ANameStoredBeforeStaysReadableAndKept) {
    changeHubcell("INSERT INTO locations(id, name, type) VALUES (90, 'old' || char(10) || 'name', 4);");
    _YLocationInfo* locations = nullptr;
    int32_t count = 0;
    ASSERT_EQ(YSDKGetLocations(&locations, &count), 0);
    std::vector<std::string> names;
    for (int32_t i = 0; i < count; ++i) names.emplace_back(locations[i].name);
    delete[] locations;
    EXPECT_NE(std::find(names.begin(), names.end(), "old\nname"), names.end());

    _YSetLocationParameters request;
    request.operation = 3;
    request.id = 90;
    Put(request.name, "old\nname");
    Put(request.description, "kept");
    _YSetLocationInfo info;
    EXPECT_EQ(YSDKSetLocation(&request, &info), 0);
    EXPECT_EQ(hubcellText("SELECT description FROM locations WHERE id = 90"), "kept");
    Put(request.name, "new\nname");
    EXPECT_EQ(YSDKSetLocation(&request, &info), kCode<"BadName">);
    EXPECT_EQ(hubcellText("SELECT name FROM locations WHERE id = 90"), "old\nname");
}

// Twins in every kind the stand-in keeps unique without regard to case:
// the same name in another case or spelled otherwise is refused whoever
// asks, a name of another letter is stored.
TEST_F(StoredNamesTest, EveryKeyedKindRefusesATwinOfAName) {
    const std::map<std::string, Creator> calls = creators();
    for (const ysdk::NamedKind& kind : ysdk::namedKinds()) {
        if (!kind.keyed || std::string(kind.table) == "clients") continue;  // host names are ASCII alone
        const Creator& create = calls.at(kind.table);
        for (const ytest::NameTwins& twins : ytest::twinNames()) {
            const std::string what = std::string(kind.table) + ", " + twins.what;
            const int64_t before = rows(kind.table);
            ASSERT_EQ(create(twins.name), 0) << what;
            EXPECT_NE(create(twins.twin), 0) << what;
            EXPECT_EQ(create(twins.another), 0) << what;
            EXPECT_EQ(rows(kind.table), before + 2) << what;
        }
    }
}

}  // namespace
