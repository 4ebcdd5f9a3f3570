// One typed name reaches one row on every road. In a store holding twins
// (rows of one kind and parent whose names differ in case alone, kept from an
// older store: tests/fixtures/twins.sql and the test Hubcell's own), every
// road that names a row of a kind (a look-up, a listing, a modification, a
// deletion, a job's start, an administrator's verb), given the name as one
// twin spells it, reaches that twin. Given a spelling of neither, a road that
// takes one takes the last, as the Hubserve's own look-ups do, and a deletion
// or a privileged change refuses the name as ambiguous, naming no row. A
// deletion that removes a twin names it, by its spelling and id, and the
// twin that stays.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <ostream>
#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ycommand/Commands.h"
#include "ysdk/Admin.h"
#include "ysdk/Names.h"
#include "ysdk/Session.h"
#include "ysdk/Store.h"

namespace twin_names_test {

// A kind with a pair of twins: its table (a named kind's, ysdk/Names.h), the
// spelling and id of each (the first, then the last, the twin kept), and a
// spelling of neither.
struct Twins {
    const char* kind;
    const char* table;
    std::string first;
    int64_t firstId;
    std::string last;
    int64_t lastId;
    std::string neither;
};

const Twins kClients{"client", "clients", "web01", 90, "WEB01", 91, "Web01"};
const Twins kInstances{"instance", "instances", "ORA13", 102, "ora13", 103, "Ora13"};
const Twins kBackupSets{"backup set", "backup_sets", "Archive", 2, "archive", 3, "ARCHIVE"};
const Twins kSubclients{"subclient", "subclients", "logs", 103, "LOGS", 107, "Logs"};
const Twins kPolicies{"storage policy", "storage_policies", "SP_Daily", 1, "sp_daily", 3, "Sp_Daily"};
const Twins kCopies{"storage policy copy", "storage_policy_copies", "Offsite", 2, "OFFSITE", 90, "offsite"};
const Twins kLocations{"export location", "locations", "Offsite Vault", 1, "offsite vault", 3, "OFFSITE VAULT"};
const Twins kContainers{"container", "containers", "Box", 90, "BOX", 91, "box"};
const Twins kIronMountains{"Iron Mountain ID", "iron_mountain_ids", "IM-1", 90, "im-1", 91, "Im-1"};
const Twins kTapetrailPolicies{"Tapetrail policy", "tapetrail_policies", "Twin", 90, "TWIN", 91, "twin"};
const Twins kShelves{"media shelf", "libraries", "Shelf", 90, "SHELF", 91, "shelf"};
const Twins kUsers{"user", "users", "bob", 90, "BOB", 91, "Bob"};
const Twins kUserGroups{"user group", "user_groups", "Night Shift", 90, "NIGHT SHIFT", 91, "night shift"};
const Twins kScratchPools{"scratch pool", "scratch_pools", "Twinpool", 90, "TWINPOOL", 91, "twinpool"};
const Twins kMediaAgents{"media agent", "media_agents", "ma01", 1, "MA01", 3, "Ma01"};
const Twins kClientGroups{"client group", "client_groups", "Linux Servers", 1, "LINUX SERVERS", 4, "linux servers"};

// What a road does with a spelling of neither twin.
enum class Neither {
    Last,       // takes the last twin, as every look-up that takes one does
    Ambiguous,  // refuses the name as ambiguous (a deletion, a privileged change)
};

struct Road {
    const char* name;
    const Twins* twins;
    ytest::CommandFunction command;
    std::string args;  // "{}" stands for the typed name
    // Where the run shows the row it reached: the id field of the last request of a
    // call; "Name" for the name an info command shows.
    const char* call;
    const char* field;
    Neither neither;
    bool deletes = false;
};

void PrintTo(const Road& road, std::ostream* out) { *out << road.name; }

const std::string kLinuxFs = " -a Y_LINUX_FS";

const Road kRoads[] = {
    {"ClientListingOfSubclients", &kClients, yclListSubclients, "-c {}" + kLinuxFs, "YSDKGetSubclients",
     "client.id", Neither::Last},
    {"ClientLookUpOfASubclient", &kClients, yclInfoSubclients, "-c {}" + kLinuxFs + " -s www", "YSDKGetSubclients",
     "client.id", Neither::Last},
    {"ClientModificationOfASubclient", &kClients, yclModifySubclient, "-c {}" + kLinuxFs + " -s www -f /srv/www",
     "YSDKSetSubclients", "client.id", Neither::Last},
    {"ClientBackup", &kClients, yclBackup, "-c {}" + kLinuxFs + " -s www -t Y_FULL", "YSDKBackup", "client.id",
     Neither::Last},
    {"ClientDatapodDeconfiguring", &kClients, yclDeleteDataAgent, "-c {}" + kLinuxFs + " -deconfigure -y",
     "YSDKConfigureClient", "request", Neither::Ambiguous},
    {"ClientDeconfiguring", &kClients, yclDeleteClient, "-c {} -deconfigure -y", "YSDKConfigureClient", "request",
     Neither::Ambiguous},
    {"InstanceListingOfBackupSets", &kInstances, yclListBackupSets, "-c mixed13 -a Y_ORACLE -i {}",
     "YSDKGetBackupSets", "instance.id", Neither::Last},
    {"InstanceLookUp", &kInstances, yclInfoInstances, "-c mixed13 -a Y_ORACLE -i {}", "", "Name", Neither::Last},
    {"InstanceModification", &kInstances, yclModifyInstance, "-c mixed13 -a Y_ORACLE -i {} -csp SP_Logs -lsp SP_Logs",
     "YSDKSetInstances", "instance.id", Neither::Last},
    {"BackupSetListingOfSubclients", &kBackupSets, yclListSubclients, "-c linux01" + kLinuxFs + " -b {}",
     "YSDKGetSubclients", "backupSet.id", Neither::Last},
    {"BackupSetLookUp", &kBackupSets, yclInfoBackupSets, "-c linux01" + kLinuxFs + " -b {}", "", "Name",
     Neither::Last},
    {"BackupSetDeletion", &kBackupSets, yclDeleteBackupSet, "-c linux01" + kLinuxFs + " -b {} -skc",
     "YSDKDeleteBackupSet", "backupSet.id", Neither::Ambiguous, true},
    {"SubclientLookUp", &kSubclients, yclInfoSubclients, "-c mixed13" + kLinuxFs + " -s {}", "", "Name",
     Neither::Last},
    {"SubclientModification", &kSubclients, yclModifySubclient, "-c mixed13" + kLinuxFs + " -s {} -f /var/log",
     "YSDKSetSubclients", "subclient.id", Neither::Last},
    {"SubclientBackup", &kSubclients, yclBackup, "-c mixed13" + kLinuxFs + " -s {} -t Y_FULL", "YSDKBackup",
     "subclient.id", Neither::Last},
    {"SubclientDeletion", &kSubclients, yclDeleteSubclient, "-c mixed13" + kLinuxFs + " -s {}", "YSDKDeleteSubclient",
     "subclient.id", Neither::Ambiguous, true},
    {"StoragePolicyListingOfCopies", &kPolicies, yclListSPCopies, "-sp {}", "YSDKGetStoragePolicyCopies",
     "storagePolicy.id", Neither::Last},
    {"StoragePolicyAuxCopy", &kPolicies, yclAuxCopy, "-sp {}", "YSDKAuxCopy", "storagePolicy.id", Neither::Last},
    {"StoragePolicyDeletion", &kPolicies, yclDeleteSP, "-sp {} -skc", "YSDKDeleteStoragePolicy_XML",
     "storagePolicy.id", Neither::Ambiguous, true},
    {"CopyAuxCopy", &kCopies, yclAuxCopy, "-sp SP_Daily -spc {}", "YSDKAuxCopy", "copy.id", Neither::Last},
    {"CopyDeletion", &kCopies, yclDeleteSPCopy, "-sp SP_Daily -spc {}", "YSDKDeleteStoragePolicyCopy_XML", "copy.id",
     Neither::Ambiguous, true},
    {"LocationModification", &kLocations, yclModifyLocation, "-loc {} -desc moved", "YSDKSetLocation", "location.id",
     Neither::Last},
    {"LocationDeletion", &kLocations, yclDeleteLocation, "-loc {}", "YSDKDeleteLocation", "location.id",
     Neither::Ambiguous, true},
    {"ContainerModification", &kContainers, yclModifyContainer, "-container {} -desc moved", "YSDKSetContainer",
     "container.id", Neither::Last},
    {"ContainerDeletion", &kContainers, yclDeleteContainer, "-container {}", "YSDKDeleteContainer", "container.id",
     Neither::Ambiguous, true},
    {"IronMountainDeletion", &kIronMountains, yclDeleteIronMountain, "-iron {}", "YSDKDeleteIronMountain",
     "ironMountain.id", Neither::Ambiguous, true},
    {"TapetrailPolicyDeletion", &kTapetrailPolicies, yclDeleteTapetrailPolicy, "-trp {}", "YSDKDeleteTapetrailPolicy",
     "policy.id", Neither::Ambiguous, true},
    {"MediaShelfDeletion", &kShelves, yclDeleteMediaShelf, "-shelf {}", "YSDKDeleteMediaShelf", "shelf.id",
     Neither::Ambiguous, true},
    {"UserPasswordChange", &kUsers, yclModifyOrvantaPassword, "-u {} -p Changed-9", "YSDKSetOrvantaUser", "user.id",
     Neither::Ambiguous},
    {"UserGroupMembership", &kUserGroups, yclAddUserToGroup, "-u tester -ug {}", "YSDKSetOrvantaUser", "groupIds",
     Neither::Ambiguous},
    {"ScratchPoolListingOfMedia", &kScratchPools, yclListMedia, "-l \"Tape Library 1\" -srp {}", "YSDKGetMedia",
     "scratchPool.id", Neither::Last},
    {"MediaAgentDeletion", &kMediaAgents, yclDeleteMediaAgent, "-m {} -forceDelete -y", "YSDKConfigureClient",
     "request", Neither::Ambiguous, true},
    {"ClientGroupMembership", &kClientGroups, yclModifyClientGroup, "-o add -c winsrv01 -cg {}",
     "YSDKClientGroupControl", "clientGroup.id", Neither::Ambiguous},
};

std::string withName(std::string args, const std::string& name) {
    const size_t at = args.find("{}");
    // A name with a blank is given as one word; the options follow a blank, as the entry points pass them.
    return " " + args.replace(at, 2, name.find(' ') == std::string::npos ? name : "\"" + name + "\"");
}

class TwinNamesTest : public ytest::CommandTest, public ::testing::WithParamInterface<Road> {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        if (HasFatalFailure()) return;
        changeHubcell(ytest::readFile(ytest::fixturePath("twins.sql")));
        traceCalls();
        ASSERT_EQ(ysdk::storePath(kHost, &store_), 0);
        std::filesystem::copy_file(store_, store_ + ".twins", std::filesystem::copy_options::overwrite_existing);
    }

    // The store as the fixture left it, for the next spelling: no process holds it between commands, and
    // a session a failing command left open is closed first.
    void restoreStore() {
        YSDKDeInitialize();
        std::filesystem::copy_file(store_ + ".twins", store_, std::filesystem::copy_options::overwrite_existing);
        for (const char* side : {"-wal", "-shm"}) std::filesystem::remove(store_ + side);
    }

    // The id of the row a run reached, as it shows it; 0 for none.
    int64_t reached(const Road& road, const ytest::CommandRun& run) {
        if (std::string(road.field) == "Name") {
            for (int64_t id : {road.twins->firstId, road.twins->lastId}) {
                const std::string& spelling = id == road.twins->firstId ? road.twins->first : road.twins->last;
                if (run.output.find("\t:\t" + spelling + "\n") != std::string::npos) return id;
            }
            return 0;
        }
        const std::vector<ysdk::admin::JournalEntry> requests = journal(road.call);
        if (requests.empty()) return 0;
        const std::string value = requests.back().field(road.field);
        // A configure request shows its client as "client=<id> ..."; a list of ids ends with the one asked for.
        const size_t at = std::string(road.field) == "request" ? std::string("client=").size()
                                                               : value.find_last_of(',') + 1;
        return value.empty() ? 0 : std::stoll(value.substr(at));
    }

private:
    std::string store_;
};

TEST_P(TwinNamesTest, ATypedNameReachesOneRow) {
    const Road& road = GetParam();
    const Twins& twins = *road.twins;
    struct Spelling {
        const std::string& name;
        int64_t id;  // the row reached; 0 for none
        int64_t twin;  // the twin that stays
    } spellings[] = {
        {twins.first, twins.firstId, twins.lastId},
        {twins.last, twins.lastId, twins.firstId},
        {twins.neither, road.neither == Neither::Last ? twins.lastId : 0, twins.firstId},
    };
    for (const Spelling& spelling : spellings) {
        SCOPED_TRACE(spelling.name);
        restoreStore();
        clearJournal();
        const ytest::CommandRun run = ytest::runCommand(road.command, withName(road.args, spelling.name), YAPI_API);
        EXPECT_EQ(reached(road, run), spelling.id) << run.output;
        if (spelling.id == 0) {
            EXPECT_NE(run.code, 0);
            EXPECT_NE(run.output.find(" is ambiguous: "), std::string::npos) << run.output;
            continue;
        }
        if (!road.deletes || run.code != 0) continue;
        const std::string& stays = spelling.twin == twins.firstId ? twins.first : twins.last;
        EXPECT_NE(run.output.find(" " + (spelling.id == twins.firstId ? twins.first : twins.last) + " (id " +
                                  std::to_string(spelling.id) + "); its twin " + stays + " (id " +
                                  std::to_string(spelling.twin) + ") stays.\n"),
                  std::string::npos)
            << "a deletion names the row it removed and the twin that stays:\n"
            << run.output;
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, TwinNamesTest, ::testing::ValuesIn(kRoads),
                         [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });

// The roads come from the one lists: every named kind of the store (its
// table, ysdk/Names.h) has a road above or says why it has none, and so does
// every deletion of the command table (each ydelete subcommand), whose road
// refuses a spelling of neither twin as ambiguous. A new kind or deletion
// without a road fails here.
const std::map<std::string, const char*> kKindsWithoutARoad = {
    {"replication_sets",
     "replication sets compare names exactly: twins are spelled alike, so no spelling tells them apart, and "
     "every road takes the last (the stand-in's look-up, whose order StoredNamesTest checks for every kind)"},
    {"replication_policies",
     "a replication policy is sent by its name alone, never by its row, so no run shows which twin a road took: "
     "the Hubserve's look-up takes it (StoredNamesTest checks its order for every kind)"},
    {"media",
     "a barcode's twins follow the barcode rule, not the name key: their roads are the barcode calls' "
     "(BarcodeCallsTest, MediaContentsCallsTest)"},
};
const std::map<std::string, const char*> kDeletionsWithoutARoad = {};

TEST(TwinRoadsTable, EveryNamedKindAndEveryDeletionHasARoadOrSaysWhyNone) {
    std::set<std::string> kinds;
    for (const ysdk::NamedKind& kind : ysdk::namedKinds()) {
        kinds.insert(kind.table);
        const bool road = std::any_of(std::begin(kRoads), std::end(kRoads), [&](const Road& road) {
            return std::string(road.twins->table) == kind.table;
        });
        EXPECT_NE(road, kKindsWithoutARoad.count(kind.table) > 0)
            << kind.table << ": a kind has a road of its twins, or says why it has none";
    }
    for (const auto& [table, why] : kKindsWithoutARoad) EXPECT_TRUE(kinds.count(table)) << table << " is no kind";
    for (const Road& road : kRoads) EXPECT_TRUE(kinds.count(road.twins->table)) << road.name << ": no kind's table";

    std::set<std::string> deletions;
    for (const ytest::Subcommand& subcommand : ytest::listedSubcommands()) {
        if (subcommand.tool != "ydelete" || !subcommand.word) continue;
        deletions.insert(subcommand.word);
        const ytest::CommandFunction command = ytest::toolCommand(subcommand.tool, subcommand.word);
        const bool road = std::any_of(std::begin(kRoads), std::end(kRoads), [&](const Road& road) {
            return road.command == command && road.neither == Neither::Ambiguous;
        });
        EXPECT_NE(road, kDeletionsWithoutARoad.count(subcommand.word) > 0)
            << "ydelete " << subcommand.word << ": a deletion has a road that refuses a spelling of neither twin, "
            << "or says why it has none";
    }
    // The table sees the deletions it is meant to judge.
    EXPECT_GT(deletions.size(), 10u);
    for (const auto& [word, why] : kDeletionsWithoutARoad)
        EXPECT_TRUE(deletions.count(word)) << "ydelete " << word << " is no deletion";
}

// The Hubserve's own look-ups by name take the same twin: a backup whose
// request names its client by name alone, the DR storage policy the
// administrator names (a privileged change: a spelling of neither is
// refused), and a user named for a session.
class HubserveTwinNamesTest : public ytest::HubserveTest {
protected:
    void SetUp() override {
        HubserveTest::SetUp();
        if (HasFatalFailure()) return;
        changeHubcell(ytest::readFile(ytest::fixturePath("twins.sql")));
    }
};

TEST_F(HubserveTwinNamesTest, TheHubservesLookUpsByNameTakeTheSameTwin) {
    for (const auto& [typed, id] : std::vector<std::pair<std::string, int64_t>>{
             {kClients.first, kClients.firstId}, {kClients.last, kClients.lastId}, {kClients.neither, kClients.lastId}}) {
        _YInitializeParameters session;
        ASSERT_EQ(YSDKInitialize(&session), 0);
        _YBackupParameters request;
        request.levelAndOptions = 1;
        std::snprintf(request.clientName, sizeof request.clientName, "%s", typed.c_str());
        YBackupInfo info;
        EXPECT_EQ(YSDKBackup(&request, &info), 0) << typed;
        EXPECT_EQ(hubcellNumber("SELECT client_id FROM jobs WHERE id = " + std::to_string(info.jobId)), id) << typed;
        EXPECT_EQ(YSDKDeInitialize(), 0);
    }

    for (const auto& [typed, stored] : std::vector<std::pair<std::string, std::string>>{
             {kPolicies.first, kPolicies.first}, {kPolicies.last, kPolicies.last}, {kPolicies.neither, ""}}) {
        const ysdk::admin::Status set = ysdk::admin::setDrStoragePolicy(kHost, typed);
        if (stored.empty()) {
            EXPECT_EQ(set.code, ysdk::kCode<"AmbiguousName">) << typed;
            EXPECT_EQ(set.message, "The storage policy name Sp_Daily is ambiguous: none is spelled so, and sp_daily "
                                   "(id 3) and SP_Daily (id 1) differ from it only in case or spelling. Give the "
                                   "name as one of them spells it.");
            continue;
        }
        EXPECT_TRUE(set.ok()) << typed << ": " << set.message;
        EXPECT_EQ(hubcellText("SELECT value FROM settings WHERE key = 'dr_storage_policy'"), stored) << typed;
    }

    for (const auto& [typed, id] : std::vector<std::pair<std::string, int64_t>>{
             {"bob", 90}, {"BOB", 91}, {"Bob", 91}}) {
        std::unique_ptr<ysdk::Store> store;
        ASSERT_EQ(ysdk::Store::open(kHost, &store), 0);
        ysdk::UserRecord user;
        ASSERT_EQ(ysdk::findUser(*store, typed, &user), 0) << typed;
        EXPECT_EQ(user.id, id) << typed;
    }
}

}  // namespace twin_names_test
