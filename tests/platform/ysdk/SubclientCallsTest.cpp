// The subclient calls of the stand-in Hubserve, called directly: what a
// server refuses whatever the command checked before.

#include <cstdio>
#include <string>
#include <vector>

#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "ysdk/Admin.h"
#include "ysdk/Errors.h"

namespace {

class SubclientCallsTest : public ytest::HubserveSessionTest {
protected:
    // A create request for linux01's default backup set.
    static _YSetSubclientParameters creation(const char* name) {
        _YSetSubclientParameters request;
        request.operation = 1;
        request.clientId = 1;
        request.appType = 29;
        request.backupSetId = 1;
        request.subclientId = -1;
        std::snprintf(request.subclientName, sizeof request.subclientName, "%s", name);
        request.storagePolicyId = 2;
        request.content = {"/a"};
        return request;
    }
};

TEST_F(SubclientCallsTest, ACreateIsRefusedForATakenNameAndAnUnknownLevel) {
    struct Case {
        const char* what;
        _YSetSubclientParameters request;
        YSDKResult code;
    } cases[] = {
        {"a name taken in another case", creation("HOME"), ysdk::kCode<"NameTaken">},
        {"a backup set of another client", [] { auto r = creation("x"); r.backupSetId = 5; return r; }(),
         ysdk::kCode<"NoSuchEntity">},
        {"no such storage policy", [] { auto r = creation("x"); r.storagePolicyId = 99; return r; }(),
         ysdk::kCode<"NoSuchEntity">},
        {"an unknown operation", [] { auto r = creation("x"); r.operation = 2; return r; }(), ysdk::kCode<"BadRequest">},
        {"a new name", creation("fresh"), 0},
    };
    for (const Case& c : cases) {
        _YSetSubclientInfo info;
        EXPECT_EQ(YSDKSetSubclients(&c.request, &info), c.code) << c.what;
        EXPECT_EQ(info.subclientId > 0, c.code == 0) << c.what;
    }
}

TEST_F(SubclientCallsTest, DeleteRefusesTheDefaultAndAnUnknownSubclient) {
    _YDeleteSubclientParameters request;
    request.subclientId = 1;
    EXPECT_EQ(YSDKDeleteSubclient(&request), 0x30c);
    request.subclientId = 999;
    EXPECT_EQ(YSDKDeleteSubclient(&request), ysdk::kCode<"NoSuchEntity">);
    request.subclientId = 3;
    EXPECT_EQ(YSDKDeleteSubclient(&request), 0);
    EXPECT_EQ(YSDKDeleteSubclient(&request), ysdk::kCode<"NoSuchEntity">) << "deleted once";
}

TEST_F(SubclientCallsTest, AModifyKeepsTheContentWithoutEntriesAndReplacesItWithSome) {
    _YSetSubclientParameters request;
    request.operation = 3;
    request.subclientId = 2;
    request.storagePolicyId = -1;
    _YSetSubclientInfo info;
    ASSERT_EQ(YSDKSetSubclients(&request, &info), 0);
    _YGetSubclientsParameters listing;
    listing.clientId = 1;
    listing.backupSetId = 1;
    auto contentOfHome = [&] {
        _YSubclientInfo* records = nullptr;
        int32_t count = 0;
        EXPECT_EQ(YSDKGetSubclients(&listing, &records, &count), 0);
        std::vector<std::string> content;
        for (int32_t i = 0; i < count; ++i)
            if (records[i].id == 2) content = records[i].content;
        delete[] records;
        return content;
    };
    EXPECT_EQ(contentOfHome(), (std::vector<std::string>{"/home"}));
    request.content = {"/x", "/y"};
    ASSERT_EQ(YSDKSetSubclients(&request, &info), 0);
    EXPECT_EQ(contentOfHome(), (std::vector<std::string>{"/x", "/y"}));
    request.subclientId = 999;
    EXPECT_EQ(YSDKSetSubclients(&request, &info), ysdk::kCode<"NoSuchEntity">);
}

// The admin tool finds a subclient by the names the tools give: each level
// within the one before, by its name's key, the Datapod by its type number.
TEST_F(SubclientCallsTest, TheAdminToolFindsASubclientByTheNamesOfItsLevels) {
    const struct {
        const char* what;
        ysdk::admin::SubclientNames names;
        int64_t found;  // 0: none
    } cases[] = {
        {"as stored", {"linux01", 29, "DefaultInstanceName", "defaultBackupSet", "home"}, 2},
        {"every name in another case", {"LINUX01", 29, "defaultinstancename", "DEFAULTBACKUPSET", "Home"}, 2},
        {"a backup set of another instance", {"linux01", 22, "ORCL", "default", "archivelogs"}, 6},
        {"another Datapod type", {"linux01", 33, "DefaultInstanceName", "defaultBackupSet", "home"}, 0},
        {"a subclient of another backup set", {"linux01", 29, "DefaultInstanceName", "Archive", "home"}, 0},
        {"a name with a suffix", {"linux01", 29, "DefaultInstanceName", "defaultBackupSet", "homes"}, 0},
        {"another client", {"winsrv01", 29, "DefaultInstanceName", "defaultBackupSet", "home"}, 0},
        {"no such client", {"nobody", 29, "DefaultInstanceName", "defaultBackupSet", "home"}, 0},
    };
    for (const auto& c : cases) {
        int64_t id = 0;
        const ysdk::admin::Status status = ysdk::admin::findSubclient(kHost, c.names, &id);
        EXPECT_EQ(status.ok(), c.found != 0) << c.what << ": " << status.message;
        EXPECT_EQ(c.found != 0 ? id : status.code, c.found != 0 ? c.found : ysdk::kCode<"NoSuchEntity">) << c.what;
    }
}

}  // namespace
