// The names the stand-in stores and looks rows up by: every kind that keeps a
// name (a medium's barcode among them), on every road that stores one,
// refuses a name it could not show back whole (a control character: C0, DEL
// or C1; text that is no well-formed UTF-8; more bytes than the kind keeps)
// and writes nothing, a Hubcell fixture's included; every look-up of a kind
// by name compares as the kind's rule says.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kslib/PlainText.h"
#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "ysdk/Admin.h"
#include "ysdk/Errors.h"
#include "ysdk/Names.h"
#include "ysdk/Store.h"

namespace stored_names_test {

using ysdk::kCode;
using ysdk::NamedKind;
using ysdk::NameRule;

// What a road answers for a name its request's field cannot carry: the
// name never reaches the Hubserve.
constexpr YSDKResult kNotCarried = -1;

template <size_t N>
bool Put(char (&field)[N], const std::string& text) {
    if (text.size() >= N) return false;
    std::snprintf(field, N, "%s", text.c_str());
    return true;
}

// The bytes of a text in hexadecimal, as SQLite's hex() writes them.
std::string hexOf(const std::string& text) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char c : text) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 0xf];
    }
    return hex;
}

// The text as an SQL expression, whatever bytes it holds.
std::string sqlText(const std::string& text) { return "CAST(X'" + hexOf(text) + "' AS TEXT)"; }

// Each ASCII letter of the text in the other case.
std::string otherCase(std::string text) {
    for (char& c : text)
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    return text;
}

// The ASCII text in fullwidth forms (U+FF01 to U+FF5E, U+3000 for a blank),
// which normalisation form KC takes back to ASCII.
std::string fullwidth(const std::string& text) {
    std::string wide;
    for (unsigned char c : text) {
        const unsigned point = c == ' ' ? 0x3000 : 0xff01 + (c - '!');
        wide += static_cast<char>(0xe0 | (point >> 12));
        wide += static_cast<char>(0x80 | ((point >> 6) & 0x3f));
        wide += static_cast<char>(0x80 | (point & 0x3f));
    }
    return wide;
}

// Whether a listing call answers rows for the request; it releases them.
template <typename Request, typename Record>
bool listsRows(YSDKResult (*call)(const Request*, Record**, int32_t*), const Request& request) {
    Record* records = nullptr;
    int32_t found = 0;
    const YSDKResult code = call(&request, &records, &found);
    delete[] records;
    return code == 0 && found > 0;
}

// Whether the answer refuses the name itself (not something else the request holds).
bool refusesTheName(YSDKResult code) {
    for (YSDKResult name : {kCode<"BadName">, kCode<"BadLoginName">, kCode<"NameNotUtf8">, kCode<"NameTooLong">,
                            kCode<"BadClientHostName">})
        if (code == name) return true;
    return false;
}

// Names no kind keeps, one for each fault of the one check.
struct Hostile {
    const char* what;
    std::string name;
};
const std::vector<Hostile>& hostileNames() {
    static const std::vector<Hostile> names = {
        {"a line end", "a\nb"},
        {"a tab", "a\tb"},
        {"DEL", "ab\x7f"},
        {"a terminal escape sequence", "\x1b]0;owned\x07x"},
        {"U+0080, the first C1 control", "a\u0080b"},
        {"NEL, a C1 control", "a\u0085b"},
        {"CSI, the C1 control that starts a sequence", "\u009b2Jx"},
        {"U+009F, the last C1 control", "ab\u009f"},
        {"a cut character", "ab\xc3"},
        {"an overlong form", "a\xc0\xaf"},
        {"a surrogate", "a\xed\xa0\x80"},
        {"a value above U+10FFFF", "a\xf4\x90\x80\x80"},
        {"bytes of no character", "\xff\xfe"},
    };
    return names;
}

class StoredNamesTest : public ytest::HubserveSessionTest {
protected:
    StoredNamesTest() : HubserveSessionTest({"tracking.sql", "replication.sql"}) {}

    int64_t rows(const std::string& table) { return hubcellNumber("SELECT count(*) FROM " + table); }

    // Copies row `id` of the table as its last row, with the assignments `set`
    // ("name = ..."), foreign keys unchecked; the copy's id.
    int64_t copyRow(const std::string& table, int64_t id, const std::string& set) {
        changeHubcellUnchecked("CREATE TEMP TABLE copied AS SELECT * FROM " + table + " WHERE id = " +
                               std::to_string(id) + ";UPDATE copied SET id = (SELECT max(id) + 1 FROM " + table +
                               "), " + set + ";INSERT INTO " + table + " SELECT * FROM copied;DROP TABLE copied");
        return hubcellNumber("SELECT max(id) FROM " + table);
    }

    // Whether medium 2 of library 1 is exported to the location of that name.
    static bool exportsTo(const std::string& location) {
        _YMediaExportParams request;
        request.operation = 5;
        request.libraryId = 1;
        request.mediaIds = {2};
        request.exportLocation = location;
        return YSDKMediaExport(&request) == 0;
    }

    // How many rows of the kind hold the name, byte for byte.
    int64_t holding(const NamedKind& kind, const std::string& name) {
        return hubcellNumber(std::string("SELECT count(*) FROM ") + kind.table + " WHERE hex(" + kind.column + ") = '" +
                             hexOf(name) + "'");
    }

    // Loads a fixture of the SQL text over the test Hubcell.
    ysdk::admin::Status load(const std::string& sql, std::vector<std::string>* twins = nullptr) {
        const std::string path = root + "/names.sql";
        ytest::writeFile(path, sql);
        return ysdk::admin::loadHubcell(kHost, path, twins);
    }

    // A call that stores a row of a kind under a name (a new row, or a new
    // barcode for a medium), with what else the request needs taken from the
    // test Hubcell and its tracking and replication data: Drive 1 of Tape
    // Library 1 holds BC0002, and BC0001's label carries the unique id
    // UID-0001 (roadsReady()).
    using Store = std::function<YSDKResult(const std::string&)>;
    struct Road {
        const char* what;
        Store store;
    };
    void roadsReady() {
        changeHubcell(
            "UPDATE drives SET media_id = 2 WHERE id = 1; "
            "UPDATE media SET unique_id = 'UID-0001' WHERE id = 1;");
    }
    std::map<std::string, std::vector<Road>> roads();
};

std::map<std::string, std::vector<StoredNamesTest::Road>> StoredNamesTest::roads() {
    return {
        {"users",
         {{"a new user",
           [](const std::string& name) {
               _YSetOrvantaUserParameters request;
               request.operation = 1;
               if (!Put(request.loginName, name)) return kNotCarried;
               Put(request.password, "Stored#1");
               return YSDKSetOrvantaUser(&request);
           }}}},
        {"user_groups",
         {{"a new user group",
           [](const std::string& name) { return ysdk::admin::addUserGroup(YCMD_TEST_HOST, name).code; }}}},
        {"clients",
         {{"a registration",
           [](const std::string& name) {
               _YRegisterParameters request;
               if (!Put(request.clientHostName, name)) return kNotCarried;
               request.port = 8400;
               return YSDKRegister(&request);
           }}}},
        {"instances",
         {{"a new instance",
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
           }}}},
        {"backup_sets",
         {{"a new backup set",
           [](const std::string& name) {
               _YSetBackupSetParameters request;
               request.operation = 1;
               request.clientId = 1;
               request.appType = 29;
               if (!Put(request.backupSetName, name)) return kNotCarried;
               _YSetBackupSetInfo info;
               return YSDKSetBackupSets(&request, &info);
           }}}},
        {"subclients",
         {{"a new subclient",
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
           }}}},
        {"storage_policies",
         {{"a new storage policy",
           [](const std::string& name) {
               _YSetStoragePolicyParameters request;
               request.operation = 1;
               if (!Put(request.storagePolicyName, name)) return kNotCarried;
               request.mediaAgentId = 2;
               request.libraryId = 2;
               _YSetStoragePolicyInfo info;
               return YSDKSetStoragePolicy_XML(&request, &info);
           }}}},
        {"storage_policy_copies",
         {{"a new copy",
           [](const std::string& name) {
               _YSetStoragePolicyCopyParameters request;
               request.operation = 1;
               if (!Put(request.copyName, name)) return kNotCarried;
               request.storagePolicyId = 1;
               request.mediaAgentId = 2;
               request.libraryId = 2;
               _YSetStoragePolicyCopyInfo info;
               return YSDKSetStoragePolicyCopies_XML(&request, &info);
           }}}},
        {"replication_sets",
         {{"a new replication set",
           [](const std::string& name) {
               _YCLCreateRepsetParameters request;
               request.policyName = "RP_Files";
               request.clientName = "winrep";
               request.appType = 84;
               request.replicationSetName = name;
               return YSDKCreateRepSet(&request);
           }}}},
        {"libraries",
         {{"a new media shelf",
           [](const std::string& name) {
               _YSetMediaShelfParameters request;
               request.operation = 0x10;
               if (!Put(request.name, name)) return kNotCarried;
               _YSetMediaShelfInfo info;
               return YSDKSetMediaShelf(&request, &info);
           }}}},
        {"scratch_pools",
         {{"a new scratch pool",
           [](const std::string& name) {
               _YLibraryControlParams request;
               request.libraryId = 1;
               request.libraryType = 1;
               request.operation = 0x10;
               request.scratchPool.libraryId = 1;
               request.scratchPool.typeFlags = 0x20;
               if (!Put(request.scratchPool.name, name)) return kNotCarried;
               return YSDKLibraryControl(&request);
           }}}},
        {"locations",
         {{"a new export location",
           [](const std::string& name) {
               _YSetLocationParameters request;
               request.operation = 1;
               if (!Put(request.name, name)) return kNotCarried;
               request.type = 4;
               _YSetLocationInfo info;
               return YSDKSetLocation(&request, &info);
           }}}},
        {"containers",
         {{"a new container",
           [](const std::string& name) {
               _YSetContainerParameters request;
               request.operation = 1;
               if (!Put(request.name, name)) return kNotCarried;
               request.capacity = 1;
               _YSetContainerInfo info;
               return YSDKSetContainer(&request, &info);
           }}}},
        {"iron_mountain_ids",
         {{"a new Iron Mountain ID",
           [](const std::string& name) {
               _YSetIronMountainParameters request;
               request.operation = 0x10;
               if (!Put(request.name, name)) return kNotCarried;
               _YSetIronMountainInfo info;
               return YSDKSetIronMountain(&request, &info);
           }}}},
        {"tapetrail_policies",
         {{"a new Tapetrail policy",
           [](const std::string& name) {
               _YSetTapetrailPolicyParameters request;
               request.operation = 1;
               if (!Put(request.name, name)) return kNotCarried;
               request.sources.push_back({1, "Tape Library 1", 0x11});
               request.destination = {1, "Offsite Vault", 2};
               request.copies.push_back({1, 1, "SP_Daily", "Primary"});
               _YSetTapetrailPolicyInfo info;
               return YSDKSetTapetrailPolicy(&request, &info);
           }}}},
        // No call makes a media agent, a client group or a replication
        // policy: a Hubcell fixture's load alone names one
        // (AFixtureKeepsTheTwinsOfAKindNoCallNames).
        {"media_agents", {}},
        {"client_groups", {}},
        {"replication_policies", {}},
        {"media",
         {{"discovery",
           [](const std::string& name) {
               _YDiscoverMediaParameters request;
               request.operation = 0x23;
               request.libraryId = 1;
               request.scratchPoolId = 1;
               request.barcodes = {name};
               return YSDKDiscoverMedia(&request);
           }},
          {"a drive's stamp",
           [](const std::string& name) {
               _YDriveControlParams request;
               request.libraryId = 1;
               request.driveId = 1;
               request.operation = 0x74;
               request.mediaIdentifier = name;
               return YSDKDriveControl(&request);
           }},
          {"the relabelling of a medium whose label was found under another barcode",
           [this](const std::string& name) {
               _YExecuteScriptParams script;
               script.databaseName = "hubserv";
               script.scriptName = "SetMediaBarcode";
               script.mode = 1;
               script.outputFormat = "xls";
               script.inputs = {{0, name}, {0, hubcellText("SELECT barcode FROM media WHERE id = 1")}, {0, "UID-0001"}};
               _YExecuteScriptInfo info;
               return YSDKExecuteScript(&script, &info);
           }},
          {"new media of a media shelf",
           [](const std::string& name) {
               _YSetMediaShelfParameters request;
               request.operation = 0x77;
               request.id = 60;
               Put(request.name, "Shelf A");
               request.scratchPoolId = 60;
               request.barcodes = {name};
               _YSetMediaShelfInfo info;
               return YSDKSetMediaShelf(&request, &info);
           }}}},
    };
}

// Every kind that keeps a name, every road that stores one, each hostile
// name: refused with the name's own code, and no row holds it. A name of the
// kind's longest length is stored, one byte more refused; so is a name that
// holds a no-break space, which is no control character (host names aside,
// which hold ASCII alone). A kind of the stand-in's list without its roads
// here fails.
TEST_F(StoredNamesTest, EveryRoadThatStoresANameRefusesABrokenOneAndWritesNothing) {
    roadsReady();
    const std::map<std::string, std::vector<Road>> all = roads();
    for (const NamedKind& kind : ysdk::namedKinds()) {
        const auto found = all.find(kind.table);
        ASSERT_NE(found, all.end()) << "a kind without its roads: " << kind.table;
        char letter = 'a';
        for (const Road& road : found->second) {
            const std::string what = std::string(kind.table) + ", " + road.what;
            for (const Hostile& hostile : hostileNames()) {
                const YSDKResult answer = road.store(hostile.name);
                EXPECT_TRUE(refusesTheName(answer)) << what << ", " << hostile.what << ": " << std::hex << answer;
                EXPECT_EQ(holding(kind, hostile.name), 0) << what << ", " << hostile.what;
            }
            const std::string tooLong(kind.longestName + 1, 'x');
            const YSDKResult tooLongAnswer = road.store(tooLong);
            EXPECT_TRUE(tooLongAnswer == kNotCarried || refusesTheName(tooLongAnswer)) << what << ", one byte too long";
            EXPECT_EQ(holding(kind, tooLong), 0) << what << ", one byte too long";

            // A client's name is its host name: the host names' rule is the shorter, and ASCII alone.
            const bool hostName = std::string(kind.table) == "clients";
            const std::string longest = std::string((hostName ? 255 : kind.longestName) - 1, 'y') + letter;
            EXPECT_EQ(road.store(longest), 0) << what << ", the longest name";
            EXPECT_EQ(holding(kind, longest), 1) << what << ", the longest name";
            if (!hostName) {
                const std::string noBreak = std::string("no") + letter + "\u00a0break";
                EXPECT_EQ(road.store(noBreak), 0) << what << ", a no-break space";
                EXPECT_EQ(holding(kind, noBreak), 1) << what << ", a no-break space";
            }
            ++letter;
        }
    }
    EXPECT_EQ(all.size(), ysdk::namedKinds().size());
}

// A name stored before names were checked stays as it is: it is listed, and
// a change that keeps it is not refused for it.
TEST_F(StoredNamesTest, ANameStoredBeforeStaysReadableAndKept) {
    leaveInvariantUnchecked("names_pass_the_name_check",
                            "the test stores a name holding a line feed, as a store made before names were checked "
                            "holds it");
    changeHubcellUnchecked(
        "INSERT INTO locations(id, name, name_key, type) "
        "VALUES (90, 'old' || char(10) || 'name', 'old' || char(10) || 'name', 4);");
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

// Twins in every kind the stand-in keeps unique by the names' keys: the
// same name in another case or spelled otherwise is refused whoever asks, a
// name of another letter is stored.
TEST_F(StoredNamesTest, EveryKeyedKindRefusesATwinOfAName) {
    const std::map<std::string, std::vector<Road>> all = roads();
    for (const NamedKind& kind : ysdk::namedKinds()) {
        if (kind.rule != NameRule::Key || std::string(kind.table) == "clients") continue;  // host names are ASCII alone
        if (all.at(kind.table).empty()) continue;  // a kind no call names
        const Store& store = all.at(kind.table).front().store;
        for (const ytest::NameTwins& twins : ytest::twinNames()) {
            const std::string what = std::string(kind.table) + ", " + twins.what;
            const int64_t before = rows(kind.table);
            ASSERT_EQ(store(twins.name), 0) << what;
            EXPECT_NE(store(twins.twin), 0) << what;
            EXPECT_EQ(store(twins.another), 0) << what;
            EXPECT_EQ(rows(kind.table), before + 2) << what;
        }
    }
}

// A Hubcell fixture that gives a row of any kind a broken name, or a tape
// in an import/export port a broken barcode, loads nothing; the refusal
// names the table, the row and the name, its control characters escaped.
TEST_F(StoredNamesTest, AFixtureGivingABrokenNameLoadsNothingAndNamesTheRow) {
    ASSERT_TRUE(ysdk::admin::addUserGroup(kHost, "Night Shift").ok());
    const Hostile broken[] = {
        {"a line end", "a\nb"},
        {"CSI", "\u009b2J"},
        {"bytes of no character", "\xff\xfe"},
        {"a name too long for any kind", std::string(1024, 'x')},
    };
    const std::string marker = "INSERT INTO locations(name, type) VALUES ('Loaded Before', 6);";
    struct Written {
        std::string table, column, sql;  // "%" stands for the name
    };
    std::vector<Written> written;
    for (const NamedKind& kind : ysdk::namedKinds())
        written.push_back({kind.table, kind.column,
                           std::string("UPDATE ") + kind.table + " SET " + kind.column + " = % WHERE rowid = " +
                               std::to_string(hubcellNumber(std::string("SELECT min(rowid) FROM ") + kind.table)) +
                               ";"});
    written.push_back({"port_media", "barcode", "INSERT INTO port_media(library_id, barcode) VALUES (1, %);"});
    for (const Written& each : written) {
        for (const Hostile& name : broken) {
            std::string sql = each.sql;
            sql.replace(sql.find('%'), 1, sqlText(name.name));
            const std::string what = each.table + ", " + name.what;
            const ysdk::admin::Status loaded = load(marker + sql);
            EXPECT_EQ(loaded.code, kCode<"FixtureFailed">) << what;
            const std::string row =
                each.table == "port_media"
                    ? std::to_string(hubcellNumber("SELECT COALESCE(max(rowid), 0) + 1 FROM port_media"))
                    : std::to_string(hubcellNumber("SELECT min(rowid) FROM " + each.table));
            EXPECT_NE(loaded.message.find("nothing loaded: " + each.table + " row " + row + " holds the " +
                                          each.column + " \"" + kslib::escapeControls(name.name) + "\": "),
                      std::string::npos)
                << what << ": " << loaded.message;
            EXPECT_EQ(hubcellNumber("SELECT count(*) FROM locations WHERE name = 'Loaded Before'"), 0) << what;
        }
    }
}

// A fixture that gives a name's twin (by the names' key) loads it, kept as a
// twin, and says so; a barcode's twin it keeps when the fixture marks it so.
// A trailing blank makes a twin both ways or neither: a blank is not a
// no-break space's twin in one order alone.
TEST_F(StoredNamesTest, AFixtureSaysWhichTwinsItKeeps) {
    const struct {
        const char* what;
        std::string first, second;
        bool twins;
    } cases[] = {
        {"another case", "Ward 7", "WARD 7", true},
        {"fullwidth letters", "Dock", fullwidth("DOCK"), true},
        {"a trailing blank after", "Ward 8", "Ward 8 ", false},
        {"a trailing blank before", "Ward 9 ", "Ward 9", false},
        {"a no-break space after a blank", "Hall ", "hall\u00a0", true},
        {"a blank after a no-break space", "Gate\u00a0", "gate ", true},
    };
    for (const auto& c : cases) {
        const int64_t next = hubcellNumber("SELECT max(id) + 1 FROM locations");
        std::vector<std::string> twins{"stale"};
        const ysdk::admin::Status loaded =
            load("INSERT INTO locations(id, name, type) VALUES (" + std::to_string(next) + ", " + sqlText(c.first) +
                     ", 6); INSERT INTO locations(id, name, type) VALUES (" + std::to_string(next + 1) + ", " +
                     sqlText(c.second) + ", 6);",
                 &twins);
        ASSERT_TRUE(loaded.ok()) << c.what << ": " << loaded.message;
        const std::vector<std::string> said =
            c.twins ? std::vector<std::string>{"locations row " + std::to_string(next + 1) + " \"" + c.second + "\""}
                    : std::vector<std::string>{};
        EXPECT_EQ(twins, said) << c.what;
    }

    std::vector<std::string> twins;
    ASSERT_TRUE(load("INSERT INTO media(id, library_id, barcode, location, kept_barcode_twin) "
                     "VALUES (70, 1, 'bc0001 ', 'Slot 70', 1);",
                     &twins)
                    .ok());
    EXPECT_EQ(twins, std::vector<std::string>{"media row 70 \"bc0001 \""});
    ASSERT_TRUE(load("INSERT INTO locations(name, type) VALUES ('Pier', 6);", &twins).ok());
    EXPECT_EQ(twins, std::vector<std::string>{}) << "no twin, nothing said";
}

// A kind no call names (media agents, client groups, replication policies)
// is named by a fixture's load alone, which keeps it unique as it keeps every
// keyed kind: a row whose name is another's twin is kept as a twin and said
// so, and keyed; the first stands for the name.
TEST_F(StoredNamesTest, AFixtureKeepsTheTwinsOfAKindNoCallNames) {
    const std::map<std::string, std::vector<Road>> all = roads();
    size_t kinds = 0;
    for (const NamedKind& kind : ysdk::namedKinds()) {
        if (!all.at(kind.table).empty()) continue;
        ++kinds;
        const std::string table = kind.table;
        const int64_t next = hubcellNumber("SELECT max(id) + 1 FROM " + table);
        std::vector<std::string> twins;
        const ysdk::admin::Status loaded =
            load("INSERT INTO " + table + "(id, name) VALUES (" + std::to_string(next) + ", 'Stra\u00dfe'), (" +
                     std::to_string(next + 1) + ", 'STRASSE'), (" + std::to_string(next + 2) + ", 'Strasse 2');",
                 &twins);
        ASSERT_TRUE(loaded.ok()) << table << ": " << loaded.message;
        EXPECT_EQ(twins, std::vector<std::string>{table + " row " + std::to_string(next + 1) + " \"STRASSE\""});
        EXPECT_EQ(hubcellText("SELECT group_concat(kept_twin || ':' || name_key, ' ') FROM (SELECT * FROM " + table +
                              " WHERE id >= " + std::to_string(next) + " ORDER BY id)"),
                  "0:strasse 1:strasse 0:strasse 2")
            << table;
    }
    EXPECT_EQ(kinds, 3u);
}

// Every look-up of a kind by name, fed other spellings of a name the kind
// stores, and a name that nearly matches: by the names' key (another case,
// the fullwidth forms) in every keyed kind, exactly for replication sets,
// by the barcode rule for media (another case, every blank around it). A
// kind without a look-up here fails.
TEST_F(StoredNamesTest, EveryLookUpByNameComparesAsItsKindSays) {
    ASSERT_TRUE(ysdk::admin::addUserGroup(kHost, "Night Shift").ok());
    // A completed job that SP_Daily's Primary holds in Disk Library.
    ysdk::jobs::NewJob completed;
    completed.state = "Completed";
    const int64_t job = startJob(completed);
    changeHubcell("INSERT INTO job_copies(job_id, copy_id, library_id) VALUES (" + std::to_string(job) + ", 1, 2);");
    // A kind looked up by a new row's name, which the road refuses as taken.
    const std::map<std::string, std::vector<Road>> all = roads();
    auto taken = [&all](const char* kind, YSDKResult refusal) {
        return
            [store = all.at(kind).front().store, refusal](const std::string& name) { return store(name) == refusal; };
    };
    struct Lookup {
        const char* kind;
        const char* what;
        std::string stored;
        std::function<bool(const std::string&)> finds;
    };
    const Lookup lookups[] = {
        {"users", "sign-in", kUser,
         [this](const std::string& name) {
             YSDKDeInitialize();
             _YInitializeParameters opening;
             _YLoginParameters request;
             Put(request.userName, name);
             Put(request.password, password);
             _YLoginResp response;
             const bool signedIn =
                 YSDKInitializeWithLoginFlag(&opening, 1, 1, 0) == 0 && YSDKLoginApi(&request, &response) == 0;
             YSDKDeInitialize();
             _YInitializeParameters again;
             EXPECT_EQ(YSDKInitialize(&again), 0);
             return signedIn;
         }},
        {"user_groups", "a new group's name taken", "Night Shift", taken("user_groups", kCode<"UserGroupExists">)},
        {"clients", "the instances of a client", "linux01",
         [](const std::string& name) {
             _YGetInstancesParameters request;
             Put(request.clientName, name);
             return listsRows(YSDKGetInstances, request);
         }},
        {"instances", "the backup sets of an instance", "DefaultInstanceName",
         [](const std::string& name) {
             _YGetBackupSetsParameters request;
             request.clientId = 1;
             request.appType = 29;
             Put(request.instanceName, name);
             return listsRows(YSDKGetBackupSets, request);
         }},
        {"backup_sets", "the subclients of a backup set", "defaultBackupSet",
         [](const std::string& name) {
             _YGetSubclientsParameters request;
             request.clientId = 1;
             request.appType = 29;
             request.instanceId = 1;
             Put(request.backupSetName, name);
             return listsRows(YSDKGetSubclients, request);
         }},
        {"subclients", "a new subclient's name taken", "home", taken("subclients", kCode<"NameTaken">)},
        {"storage_policies", "the copies of a storage policy", "SP_Weekly",
         [](const std::string& name) {
             _YGetStoragePolicycopiesParameters request;
             Put(request.storagePolicyName, name);
             return listsRows(YSDKGetStoragePolicyCopies, request);
         }},
        {"storage_policy_copies", "the media of a copy", "Primary",
         [](const std::string& name) {
             _YGetMediaParameters request;
             request.selector = 5;
             Put(request.storagePolicyName, "SP_Weekly");
             Put(request.copyName, name);
             _YMediaInfo* records = nullptr;
             int32_t found = 0;
             const YSDKResult code = YSDKGetMedia(&request, &records, &found);
             delete[] records;
             return code == 0;
         }},
        {"storage_policy_copies", "a retention of a job on a copy", "Primary",
         [job](const std::string& name) {
             _YJobRetentionParameters request;
             request.operation = 0x67;
             request.retainForever = -1;
             request.jobId = job;
             Put(request.storagePolicyName, "SP_Daily");
             Put(request.copyName, name);
             return YSDKJobRetention(&request) == 0;
         }},
        {"replication_sets", "a new pair of a set", "Mail",
         [](const std::string& name) {
             _YCLCreateReplicationPairParameters request;
             Put(request.clientName, "winrep");
             request.appType = 84;
             request.replicationSetName = name;
             request.sourcePath = "D:\\mail";
             request.destinationPath = "E:\\mail";
             return YSDKCreateReplicationPair(&request) == 0;
         }},
        {"libraries", "the media of a library", "Tape Library 1",
         [](const std::string& name) {
             _YGetMediaParameters request;
             request.selector = 2;
             Put(request.libraryName, name);
             return listsRows(YSDKGetMedia, request);
         }},
        {"scratch_pools", "the media of a scratch pool", "Default Scratch",
         [](const std::string& name) {
             _YGetMediaParameters request;
             request.selector = 3;
             Put(request.libraryName, "Tape Library 1");
             Put(request.scratchPoolName, name);
             return listsRows(YSDKGetMedia, request);
         }},
        {"locations", "an export to a location", "Courier Van",
         [this](const std::string& name) {
             const bool exported = exportsTo(name);
             changeHubcell("UPDATE media SET exported = 0, location = 'Slot 2' WHERE id = 2;");
             return exported;
         }},
        {"containers", "a new container's name taken", "Box 1", taken("containers", kCode<"ContainerExists">)},
        {"iron_mountain_ids", "a new Iron Mountain ID taken", "IM-0001",
         taken("iron_mountain_ids", kCode<"IronMountainExists">)},
        {"tapetrail_policies", "a new Tapetrail policy's name taken", "Nightly Vault",
         taken("tapetrail_policies", kCode<"TapetrailPolicyExists">)},
        {"media_agents", "the libraries of a media agent", "ma02",
         [](const std::string& name) {
             _YGetMediaLibrariesParameters request;
             Put(request.mediaAgentName, name);
             return listsRows(YSDKGetMediaLibraries, request);
         }},
        {"client_groups", "the clients of a group", "Windows Servers",
         [](const std::string& name) {
             _YClientInfo* clients = nullptr;
             int32_t found = 0;
             const YSDKResult code = YSDKGetClients(&clients, &found, name, 1);
             delete[] clients;
             return code == 0 && found > 0;
         }},
        {"replication_policies", "a new set of a policy", "RP_Files",
         [sets = 0](const std::string& name) mutable {
             _YCLCreateRepsetParameters request;
             request.policyName = name;
             request.clientName = "winrep";
             request.appType = 84;
             request.replicationSetName = "By Policy " + std::to_string(++sets);
             return YSDKCreateRepSet(&request) == 0;
         }},
        {"media", "the media of a barcode", "BC0001",
         [](const std::string& name) {
             _YGetMediaParameters request;
             request.selector = 9;
             Put(request.barcode, name);
             return listsRows(YSDKGetMedia, request);
         }},
    };
    for (const NamedKind& kind : ysdk::namedKinds()) {
        const std::string table = kind.table;
        bool looked = false;
        for (const Lookup& lookup : lookups) {
            if (table != lookup.kind) continue;
            looked = true;
            const std::string what = table + ", " + lookup.what;
            const std::string& name = lookup.stored;
            EXPECT_TRUE(lookup.finds(name)) << what << ": " << name;
            EXPECT_FALSE(lookup.finds(name + "0")) << what << ": one character longer";
            switch (kind.rule) {
            case NameRule::Key:
                EXPECT_TRUE(lookup.finds(otherCase(name))) << what << ": another case";
                EXPECT_TRUE(lookup.finds(fullwidth(name))) << what << ": fullwidth";
                break;
            case NameRule::Exact: EXPECT_FALSE(lookup.finds(otherCase(name))) << what << ": another case"; break;
            case NameRule::Barcode:
                EXPECT_TRUE(lookup.finds(otherCase(name) + "\u00a0")) << what << ": a no-break space after";
                EXPECT_TRUE(lookup.finds("\t" + name + "\u3000")) << what << ": a tab before, a wide blank after";
                EXPECT_FALSE(lookup.finds(fullwidth(name))) << what << ": fullwidth";
                break;
            }
        }
        EXPECT_TRUE(looked) << "a kind without a look-up: " << table;
    }
}

// An export names its location by name: of the location's twins, the one
// spelled as asked, though the first; else the last.
TEST_F(StoredNamesTest, AnExportGoesToTheLocationSpelledSoElseTheLastOfItsName) {
    const int64_t first = hubcellNumber("SELECT id FROM locations WHERE name = 'Courier Van'");
    const int64_t twin = copyRow("locations", first, "name = 'COURIER VAN', kept_twin = 1");
    ASSERT_GT(twin, first);
    ASSERT_TRUE(exportsTo("Courier Van"));
    EXPECT_EQ(hubcellNumber("SELECT export_location_id FROM media WHERE id = 2"), first);
    _YMediaExportParams neither;
    neither.operation = 5;
    neither.libraryId = 1;
    neither.mediaIds = {1};
    neither.exportLocation = "courier van";
    ASSERT_EQ(YSDKMediaExport(&neither), 0);
    EXPECT_EQ(hubcellNumber("SELECT export_location_id FROM media WHERE id = 1"), twin);
}

// A kept twin stays one only while it keeps its own name: renamed to its own
// spelling it is the twin it was; renamed to a name of its own it is held by
// the one-name rule as every other row is, so that no later row takes its
// name in another case.
TEST_F(StoredNamesTest, ARenamedTwinIsHeldByTheOneNameRule) {
    const int64_t first = hubcellNumber("SELECT id FROM locations WHERE name = 'Courier Van'");
    const int64_t twin = copyRow("locations", first, "name = 'COURIER VAN', kept_twin = 1");
    const auto rename = [](int64_t id, const char* name) {
        _YSetLocationParameters request;
        request.operation = kTrackingModify;
        request.id = static_cast<int>(id);
        Put(request.name, name);
        _YSetLocationInfo info;
        return YSDKSetLocation(&request, &info);
    };
    const std::string mark = "SELECT kept_twin FROM locations WHERE id = " + std::to_string(twin);
    ASSERT_EQ(rename(twin, "COURIER VAN"), 0);
    EXPECT_EQ(hubcellNumber(mark), 1) << "renamed to its own spelling";
    ASSERT_EQ(rename(twin, "Courier Truck"), 0);
    EXPECT_EQ(hubcellText("SELECT name FROM locations WHERE id = " + std::to_string(twin)), "Courier Truck");
    EXPECT_EQ(hubcellNumber(mark), 0) << "renamed to a name of its own";
    const ysdk::admin::Status secondRow =
        load("INSERT INTO locations(name, name_key, type) VALUES ('courier truck', 'courier truck', 1);");
    EXPECT_FALSE(secondRow.ok()) << "a row took the renamed row's name in another case";
    EXPECT_EQ(rows("locations WHERE name_key = 'courier truck'"), 1);
}

// Every kind an index keeps unique by a name (the keyed kinds, and
// replication sets by the exact name) keeps each of its names held by that
// index, whatever road changes its rows: when the row the index holds is
// renamed away or deleted, the first twin left is held in its place; a kept
// twin renamed to a name of its own is held as any row; one renamed to its
// own spelling stays a kept twin.
TEST_F(StoredNamesTest, EveryKeyedKindKeepsEachNameHeldWhenItsHeldRowGoes) {
    const char* bySql = "the test copies, renames and deletes rows of every kind by SQL, past what refers to them";
    for (const char* invariant : {"foreign_keys_hold", "job_names_its_entities", "policy_has_one_primary_copy",
                                  "mounted_volume_on_a_configured_client"})
        leaveInvariantUnchecked(invariant, bySql);
    ASSERT_TRUE(ysdk::admin::addUserGroup(kHost, "Night Shift").ok());
    for (const NamedKind& kind : ysdk::namedKinds()) {
        if (kind.rule == NameRule::Barcode) continue;
        const bool keyed = kind.rule == NameRule::Key;
        const std::string table = kind.table, column = kind.column, key = keyed ? "name_key" : column;
        // A row with no twin, whose name its copies alone will share: one of the Hubcell's, else one made so.
        int64_t held = hubcellNumber("SELECT min(id) FROM " + table + " a WHERE NOT EXISTS (SELECT 1 FROM " + table +
                                     " b WHERE b." + key + " = a." + key + " AND b.id <> a.id)");
        if (held == 0)
            held = copyRow(table, hubcellNumber("SELECT max(id) FROM " + table),
                           column + " = 'Solo', " + (keyed ? "name_key = 'solo', " : "") + "kept_twin = 0");
        ASSERT_GT(held, 0) << "no row of " << table;
        const std::string name = hubcellText("SELECT " + column + " FROM " + table + " WHERE id = " +
                                             std::to_string(held));
        const auto marked = [&](int64_t id) {
            return hubcellNumber("SELECT kept_twin FROM " + table + " WHERE id = " + std::to_string(id));
        };
        const auto rename = [&](int64_t id, const std::string& to) {
            changeHubcellUnchecked("UPDATE " + table + " SET " + column + " = " + sqlText(to) +
                                   (keyed ? ", name_key = folded_name(" + sqlText(to) + ")" : "") + " WHERE id = " +
                                   std::to_string(id));
        };
        // Twins in other spellings of the name's key; replication sets' twins are spelled alike.
        const std::string otherSpelling = keyed ? otherCase(name) : name;
        const int64_t first = copyRow(table, held, column + " = " + sqlText(otherSpelling) + ", kept_twin = 1");
        const int64_t second =
            copyRow(table, held, column + " = " + sqlText(keyed ? name + "\u200b" : name) + ", kept_twin = 1");
        rename(held, name + " away");
        EXPECT_EQ(marked(first), 0) << table << ": the first twin left, once the row held is renamed away";
        EXPECT_EQ(marked(second), 1) << table << ": the second twin";
        changeHubcellUnchecked("DELETE FROM " + table + " WHERE id = " + std::to_string(first));
        EXPECT_EQ(marked(second), 0) << table << ": the twin left, once the row held is deleted";
        const int64_t third = copyRow(table, second, column + " = " + sqlText(otherSpelling) + ", kept_twin = 1");
        rename(third, otherSpelling);
        EXPECT_EQ(marked(third), 1) << table << ": a kept twin renamed to its own spelling";
        rename(third, name + " own");
        EXPECT_EQ(marked(third), 0) << table << ": a kept twin renamed to a name of its own";
    }
}

// The scope columns of a kind, in their order.
std::vector<std::string> scopeOf(const NamedKind& kind) {
    std::vector<std::string> columns;
    for (const char* column : kind.scope)
        if (column) columns.emplace_back(column);
    return columns;
}

// The scope of every keyed kind is what its unique index keeps names unique
// within, and every unique index of a key is a kind's: a kind missing from the
// table, or a scope column left out of a row, fails here.
TEST_F(StoredNamesTest, EveryKindsScopeIsTheScopeOfItsUniqueIndex) {
    std::set<std::string> keyIndexes;
    for (const NamedKind& kind : ysdk::namedKinds()) {
        if (kind.rule != NameRule::Key) continue;
        std::string columns;
        for (const std::string& column : scopeOf(kind)) columns += column + ", ";
        const std::string index = std::string(kind.table) + "_name_key";
        EXPECT_EQ(hubcellText("SELECT sql FROM sqlite_master WHERE name = '" + index + "'"),
                  "CREATE UNIQUE INDEX " + index + " ON " + kind.table + "(" + columns +
                      "name_key) WHERE kept_twin = 0")
            << kind.table;
        keyIndexes.insert(index);
    }
    std::unique_ptr<ysdk::Store> store;
    ASSERT_EQ(ysdk::Store::open(kHost, &store), 0);
    ysdk::Statement indexes(store->handle(),
                            "SELECT name FROM sqlite_master WHERE type = 'index' AND sql LIKE '%name_key)%'");
    size_t seen = 0;
    while (indexes.step() == ysdk::Statement::Step::Row) {
        ++seen;
        EXPECT_TRUE(keyIndexes.count(indexes.text(0))) << "a key index of no kind: " << indexes.text(0);
    }
    EXPECT_EQ(seen, keyIndexes.size());
    // A replication set's name is unique, exactly, within its client's agent: the call that makes one refuses a
    // second of the name there.
    const auto sets = std::find_if(ysdk::namedKinds().begin(), ysdk::namedKinds().end(), [](const NamedKind& kind) {
        return std::string(kind.table) == "replication_sets";
    });
    ASSERT_NE(sets, ysdk::namedKinds().end());
    EXPECT_EQ(scopeOf(*sets), (std::vector<std::string>{"client_id", "app_type"}));
    // Its index holds the exact names unique within that scope, as a keyed kind's holds the keys.
    EXPECT_EQ(hubcellText("SELECT sql FROM sqlite_master WHERE name = 'replication_sets_name'"),
              "CREATE UNIQUE INDEX replication_sets_name ON replication_sets(client_id, app_type, name) "
              "WHERE kept_twin = 0");
}

// The one look-up by id or by name, for every named kind, within its scope:
// a row of each is found by its id and by its name as the kind compares names
// (a keyed kind's in another case, or with a zero-width space inside, which
// the key drops); a near miss (the name cut short, or longer at either end),
// another parent, neither id nor name, or a deleted row is the caller's miss.
// Among twins (a kept twin in another case; replication sets of one exact
// name) the last is taken, though the first is spelled as asked; a kind
// whose twin spelled so comes first (storage policies) takes that one.
TEST_F(StoredNamesTest, EveryNamedKindIsFoundByIdOrNameThroughTheOneLookUp) {
    leaveInvariantUnchecked("foreign_keys_hold",
                            "the test deletes rows of every kind by SQL, past what refers to them, to look them up "
                            "once gone");
    ASSERT_TRUE(ysdk::admin::addUserGroup(kHost, "Night Shift").ok());
    constexpr YSDKResult kMissing = -7;
    for (const NamedKind& kind : ysdk::namedKinds()) {
        const std::string table = kind.table;
        // The last row: among twins a store kept (the fixture's Iron Mountain IDs) the look-up takes it.
        const int64_t id = hubcellNumber("SELECT max(id) FROM " + table);
        ASSERT_GT(id, 0) << "no row of " << table << " to look up";
        const std::string row = " FROM " + table + " WHERE id = " + std::to_string(id);
        const std::string name = hubcellText("SELECT " + std::string(kind.column) + row);
        ASSERT_GT(name.size(), 1u) << table;
        std::vector<int64_t> parent;
        for (const std::string& column : scopeOf(kind)) parent.push_back(hubcellNumber("SELECT " + column + row));
        std::vector<int64_t> otherParent = parent;
        if (!otherParent.empty()) otherParent[0] = -1;
        std::unique_ptr<ysdk::Store> store;
        ASSERT_EQ(ysdk::Store::open(kHost, &store), 0);
        const auto findsIn = [&](const std::vector<int64_t>& scope, int64_t byId, const std::string& byName,
                                 ysdk::AmongTwins among = ysdk::AmongTwins::TakeLast) {
            int64_t found = 0;
            YSDKResult answer = kCode<"StoreFailure">;
            switch (scope.size()) {
            case 0: answer = ysdk::findNamed(*store, table, {}, byId, byName, kMissing, &found, among); break;
            case 1:
                answer = ysdk::findNamed(*store, table, {scope[0]}, byId, byName, kMissing, &found, among);
                break;
            case 2:
                answer =
                    ysdk::findNamed(*store, table, {scope[0], scope[1]}, byId, byName, kMissing, &found, among);
                break;
            default: ADD_FAILURE() << table << ": a scope of " << scope.size() << " columns"; break;
            }
            return answer == 0 ? found : answer;
        };
        const auto finds = [&](int64_t byId, const std::string& byName) { return findsIn(parent, byId, byName); };
        // A deletion or a privileged change.
        const auto findsOnly = [&](int64_t byId, const std::string& byName) {
            return findsIn(parent, byId, byName, ysdk::AmongTwins::Refuse);
        };
        EXPECT_EQ(finds(id, ""), id) << table << ": by id";
        EXPECT_EQ(finds(id, "no such name"), id) << table << ": the id decides";
        EXPECT_EQ(finds(0, name), id) << table << ": by name " << name;
        EXPECT_EQ(finds(0, name.substr(0, name.size() - 1)), kMissing) << table << ": a prefix";
        EXPECT_EQ(finds(0, name.substr(1)), kMissing) << table << ": a suffix";
        EXPECT_EQ(finds(0, name + "0"), kMissing) << table << ": one character longer";
        EXPECT_EQ(finds(0, "0" + name), kMissing) << table << ": one character more before";
        EXPECT_EQ(finds(0, ""), kMissing) << table << ": neither id nor name";
        if (!parent.empty()) {
            EXPECT_EQ(findsIn(otherParent, id, ""), kMissing) << table << ": by id in another parent";
            EXPECT_EQ(findsIn(otherParent, 0, name), kMissing) << table << ": by name in another parent";
        }
        // One value more than the kind's scope, or for a scope of two columns one less.
        std::vector<int64_t> notItsScope = parent;
        if (parent.size() < 2)
            notItsScope.push_back(id);
        else
            notItsScope.pop_back();
        EXPECT_EQ(findsIn(notItsScope, id, ""), kCode<"StoreFailure">) << table << ": a scope not the kind's";
        if (!parent.empty()) {
            EXPECT_EQ(findsIn({}, id, ""), kCode<"StoreFailure">) << table << ": without the kind's scope";
        }
        const std::string zeroWidth = name.substr(0, 1) + "\u200b" + name.substr(1);
        // A twin of the row, after it: another case of its name for a kind that compares names in any case (a kept
        // twin), the very name for one that compares them exactly.
        std::string twinName = otherCase(name);
        std::string twinMark = ", kept_twin = 1";
        std::string neitherSpelling = zeroWidth;  // alike both twins, spelled as neither
        // Another case of the name reaches the row: a twin spelled so, when the fixture holds one, first.
        std::string sameParent;
        for (size_t i = 0; i < parent.size(); ++i)
            sameParent += " AND " + scopeOf(kind)[i] + " = " + std::to_string(parent[i]);
        const int64_t spelledSo = hubcellNumber("SELECT COALESCE(max(id), 0) FROM " + table + " WHERE " + kind.column +
                                                " = " + sqlText(otherCase(name)) + sameParent);
        switch (kind.rule) {
        case NameRule::Key:
            EXPECT_EQ(finds(0, otherCase(name)), spelledSo != 0 ? spelledSo : id) << table << ": another case";
            EXPECT_EQ(finds(0, zeroWidth), id) << table << ": a zero-width space inside is a twin";
            break;
        case NameRule::Exact:
            EXPECT_EQ(finds(0, otherCase(name)), kMissing) << table << ": another case";
            EXPECT_EQ(finds(0, zeroWidth), kMissing) << table << ": a zero-width space inside";
            twinName = name;
            neitherSpelling = name;
            break;
        case NameRule::Barcode:
            EXPECT_EQ(finds(0, otherCase(name) + "\u00a0"), id) << table << ": another case, a blank after";
            EXPECT_EQ(finds(0, zeroWidth), kMissing) << table << ": a zero-width space is no blank";
            twinMark = ", kept_barcode_twin = 1";
            neitherSpelling = name + "\u00a0";
            break;
        }
        if (kind.rule != NameRule::Exact) {
            ASSERT_NE(twinName, name) << table << ": a twin in another case";
        }
        store.reset();
        const int64_t twin = copyRow(table, id, std::string(kind.column) + " = " + sqlText(twinName) + twinMark);
        ASSERT_EQ(ysdk::Store::open(kHost, &store), 0);
        // Every kind takes its twins in the one order: the one spelled as asked, else the last.
        const bool exactTwins = twinName == name;
        EXPECT_EQ(finds(0, name), exactTwins ? twin : id) << table << ": the twin spelled as asked, though the first";
        EXPECT_EQ(finds(0, twinName), twin) << table << ": the last twin, by its own spelling";
        EXPECT_EQ(finds(0, neitherSpelling), twin) << table << ": the last twin, neither spelled as asked";
        EXPECT_EQ(finds(id, ""), id) << table << ": a twin by its id";
        EXPECT_EQ(findsOnly(0, name), exactTwins ? twin : id) << table << ": a deletion, spelled as the first";
        EXPECT_EQ(findsOnly(0, twinName), twin) << table << ": a deletion, spelled as the last";
        EXPECT_EQ(findsOnly(0, neitherSpelling), exactTwins ? twin : kCode<"AmbiguousName">)
            << table << ": a deletion, spelled as neither";
        EXPECT_EQ(findsOnly(id, ""), id) << table << ": a deletion by id";
        store.reset();
        changeHubcellUnchecked("DELETE FROM " + table + " WHERE id = " + std::to_string(twin));
        ASSERT_EQ(ysdk::Store::open(kHost, &store), 0);
        EXPECT_EQ(finds(0, name), id) << table << ": the twin deleted, the first again";
        EXPECT_EQ(finds(twin, ""), kMissing) << table << ": a deleted twin by its id";
        // A row of another name in the same parent, made and deleted: neither its name nor its id finds a row.
        const std::string goneName = name + " gone";
        store.reset();
        const std::string goneKey =
            kind.rule == NameRule::Key ? ", name_key = folded_name(" + sqlText(goneName) + ")" : "";
        const int64_t gone = copyRow(table, id, std::string(kind.column) + " = " + sqlText(goneName) + goneKey);
        ASSERT_EQ(ysdk::Store::open(kHost, &store), 0);
        ASSERT_EQ(finds(0, goneName), gone) << table;
        store.reset();
        changeHubcellUnchecked("DELETE FROM " + table + " WHERE id = " + std::to_string(gone));
        ASSERT_EQ(ysdk::Store::open(kHost, &store), 0);
        EXPECT_EQ(finds(0, goneName), kMissing) << table << ": a deleted name";
        EXPECT_EQ(finds(gone, ""), kMissing) << table << ": a deleted row by its id";
        EXPECT_EQ(finds(0, name), id) << table << ": the row beside it";
    }
    std::unique_ptr<ysdk::Store> store;
    ASSERT_EQ(ysdk::Store::open(kHost, &store), 0);
    int64_t found = 0;
    EXPECT_EQ(ysdk::findNamed(*store, "jobs", {}, 1, "", kMissing, &found), kCode<"StoreFailure">) << "no named kind";
}

}  // namespace stored_names_test
