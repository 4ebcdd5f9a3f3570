// The subclient calls of the stand-in Hubserve, called directly: what a
// server refuses whatever the command checked before.

#include <cstdio>
#include <string>
#include <vector>

#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "ysdk/Admin.h"
#include "ysdk/Errors.h"

namespace subclient_calls_test {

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

// What a subclient's content may be, as the subclient calls store it: the
// paths a backup indexes are whole paths of the agent's family without a "."
// or ".." segment, the wildcard marker the tools append aside; the entries of
// the agents whose content names no paths are left as they are. A refusal
// has the restore's code and names the path, and nothing is stored.
class SubclientContentCallsTest : public ytest::HubserveSessionTest {
protected:
    SubclientContentCallsTest() : HubserveSessionTest({"subclients.sql"}) {}
};

// A subclient's SQL Server databases are databases of its instance: each is
// kept by its id with the name its row bears, whatever the request spelled;
// one its instance lacks (no such id, or another instance's) is refused,
// naming it, and the databases stay as they were.
TEST_F(SubclientContentCallsTest, ASubclientsDatabasesAreDatabasesOfItsInstance) {
    changeHubcell("INSERT INTO sql_databases(id, instance_id, name) VALUES (4, 202, 'elsewhere');");
    const auto databases = [this] {
        return hubcellText("SELECT group_concat(database_id || ':' || name, ' ') FROM (SELECT * FROM "
                           "subclient_databases WHERE subclient_id = 201 ORDER BY position)");
    };
    _YSetSubclientParameters request;
    request.operation = 3;
    request.clientId = 201;
    request.appType = 81;
    request.instanceId = 201;
    request.backupSetId = 201;
    request.subclientId = 201;
    request.storagePolicyId = -1;
    request.sqlDatabases.resize(2);
    request.sqlDatabases[0].id = 3;
    std::snprintf(request.sqlDatabases[0].name, sizeof request.sqlDatabases[0].name, "%s", "SALES");
    request.sqlDatabases[1].id = 1;
    std::snprintf(request.sqlDatabases[1].name, sizeof request.sqlDatabases[1].name, "%s", "master");
    _YSetSubclientInfo info;
    ASSERT_EQ(YSDKSetSubclients(&request, &info), 0);
    EXPECT_EQ(databases(), "3:sales 1:master");
    for (int id : {99, 4}) {
        request.sqlDatabases[1].id = id;
        EXPECT_EQ(YSDKSetSubclients(&request, &info), ysdk::kCode<"NoSuchEntity">) << id;
        EXPECT_EQ(YSDKGetLastErrorString(), "The subclient's instance holds no SQL Server database of the id " +
                                                std::to_string(id) + " (master).");
        EXPECT_EQ(databases(), "3:sales 1:master") << id;
    }
}

TEST_F(SubclientContentCallsTest, ContentIsStoredOnlyAsPathsItsOwnRestoreCanAskFor) {
    const std::string dot = ": give the path without \".\" and \"..\" segments.";
    const struct {
        const char* what;
        int backupSetId;  // linux01's (Posix), winsrv01's (Windows), of the agents without paths
        std::vector<std::string> content;
        std::string refusal;  // empty: stored
    } cases[] = {
        {"Linux paths", 1, {"/srv", "/srv/*.log\\/\\/"}, ""},
        {"a climbing segment among them", 1, {"/srv", "/srv/../etc"},
         "The content path /srv/../etc holds the segment \"..\"" + dot},
        {"a climbing segment before the marker", 1, {"/srv/..\\/\\/"},
         "The content path /srv/.. holds the segment \"..\"" + dot},
        {"a relative path", 1, {"srv"}, "The content path srv is not a whole Posix path: give it from the root (/...)."},
        {"Windows paths", 5, {"D:\\Shares", "\\\\fs01\\share"}, ""},
        {"two dots and a blank last", 5, {"D:\\Shares\\.. "},
         "The content path D:\\Shares\\..  holds the segment \".. \"" + dot},
        {"a Linux path on Windows", 5, {"/srv"},
         "The content path /srv is not a whole Windows path: give it from a drive (D:\\...) or a network share "
         "(\\\\server\\share\\...)."},
        {"an Exchange database's names", 202, {"SG1\\DB1"}, ""},
        {"an Exchange mailbox's names", 203, {"user1", ".."}, ""},
        {"a virtual server's machines", 204, {"vm01"}, ""},
        {"an image-level agent's volumes", 205, {"sda1"}, ""},
        {"an SRM agent's Windows paths", 206, {"D:\\Data"}, ""},
        {"an SRM agent's relative path", 206, {"Data"},
         "The content path Data is not a whole Windows path: give it from a drive (D:\\...) or a network share "
         "(\\\\server\\share\\...)."},
    };
    int made = 0;
    for (const auto& c : cases) {
        _YSetSubclientParameters request;
        request.operation = 1;
        request.backupSetId = c.backupSetId;
        request.clientId = static_cast<int>(hubcellNumber(
            "SELECT i.client_id FROM backup_sets b JOIN instances i ON i.id = b.instance_id WHERE b.id = " +
            std::to_string(c.backupSetId)));
        request.subclientId = -1;
        const std::string name = "content" + std::to_string(++made);
        std::snprintf(request.subclientName, sizeof request.subclientName, "%s", name.c_str());
        request.storagePolicyId = 2;
        request.content = c.content;
        _YSetSubclientInfo info;
        YSDKResult code = YSDKSetSubclients(&request, &info);
        EXPECT_EQ(code, c.refusal.empty() ? 0 : ysdk::kCode<"DotSegmentPath">) << c.what;
        if (!c.refusal.empty()) {
            EXPECT_EQ(YSDKGetErrorString(&code), c.refusal) << c.what;
        }
        EXPECT_EQ(hubcellNumber("SELECT count(*) FROM subclients WHERE name = '" + name + "'"), c.refusal.empty())
            << c.what;
    }
    // A modify is refused the same way and changes nothing, its storage policy included.
    _YSetSubclientParameters request;
    request.operation = 3;
    request.subclientId = 2;
    request.storagePolicyId = 3;
    request.content = {"/x", "x/../y"};
    _YSetSubclientInfo info;
    EXPECT_EQ(YSDKSetSubclients(&request, &info), ysdk::kCode<"DotSegmentPath">);
    EXPECT_EQ(hubcellText("SELECT group_concat(path) FROM subclient_content WHERE subclient_id = 2"), "/home");
    EXPECT_EQ(hubcellText("SELECT storage_policy FROM subclients WHERE id = 2"), "SP_Daily");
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

}  // namespace subclient_calls_test
