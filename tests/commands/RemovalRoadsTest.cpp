// The roads that remove a job's data or what it lies on (data::kRemovals)
// against the tools' command table and ysdkadmin's verbs: every subcommand
// that removes rows (its tool deletes, or its word or help page says that it
// deletes, prunes, erases, deconfigures or removes) and every verb of
// ysdkadmin (its one list of verbs) is a row below, with the roads it takes
// or with why it takes none; every road a row takes is one of
// data::kRemovals, which the tables of what a job in flight holds and of what
// becomes of a medium walk; and every road of data::kRemovals is taken by
// some subcommand. A new subcommand that removes rows, or a new verb, without
// a row here fails, and so does a road left out of data::kRemovals.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "tools/AdminVerbs.h"
#include "ysdk/JobData.h"

namespace removal_roads_test {

using ysdk::data::Removal;

const char* roadName(Removal road) {
    switch (road) {
    case Removal::PruneByJob: return "PruneByJob";
    case Removal::PruneByStore: return "PruneByStore";
    case Removal::PolicyDeletion: return "PolicyDeletion";
    case Removal::CopyDeletion: return "CopyDeletion";
    case Removal::ClientDeletion: return "ClientDeletion";
    case Removal::AgentDeletion: return "AgentDeletion";
    case Removal::BackupSetDeletion: return "BackupSetDeletion";
    case Removal::SubclientDeletion: return "SubclientDeletion";
    case Removal::MediumErase: return "MediumErase";
    case Removal::InstanceMove: return "InstanceMove";
    case Removal::LibraryDisabling: return "LibraryDisabling";
    case Removal::MediaAgentDeletion: return "MediaAgentDeletion";
    }
    return "";
}

// A subcommand that removes rows: the roads it takes, or why it takes none.
struct Remover {
    const char* subcommand;  // "<tool> <word>", or the tool of one command
    std::vector<Removal> roads;
    const char* noRoad;
};

const Remover kRemovers[] = {
    {"ydelete backupset", {Removal::BackupSetDeletion}, ""},
    {"ydelete client", {Removal::ClientDeletion}, ""},
    {"ydelete dataagent", {Removal::AgentDeletion}, ""},
    {"ydelete sp", {Removal::PolicyDeletion}, ""},
    {"ydelete spcopy", {Removal::CopyDeletion}, ""},
    {"ydelete subclient", {Removal::SubclientDeletion}, ""},
    {"yoperation agedata", {Removal::PruneByJob, Removal::PruneByStore}, ""},
    {"ymedia deletecontents", {Removal::MediumErase}, ""},
    {"yoperation move", {Removal::InstanceMove}, ""},
    {"ydelete mediaagent", {Removal::MediaAgentDeletion}, ""},
    {"ylibrary disable", {Removal::LibraryDisabling}, ""},
    {"ydelete location", {}, "refused while a medium is exported to it; no data lies in a location"},
    {"ydelete container", {}, "refused while a medium is in it; no data lies in a container"},
    {"ydelete shelf", {}, "refused while a medium lies on it"},
    {"ydelete iron", {}, "an Iron Mountain ID holds no data"},
    {"ydelete trp", {}, "a Tapetrail policy holds no data"},
    {"yoperation traction", {},
     "-cmd delete deletes a Tapetrail action, its media left where they are; an action holds no data"},
    {"ylibrary scratchpool", {}, "deleting a scratch pool is refused while a medium lies in it"},
    {"ymodify clientgroup", {}, "takes a client out of a group, not out of the Hubcell"},
    {"ymodify schedulepolicy", {}, "takes clients and subclients off a schedule policy, not out of the Hubcell"},
    {"ylist backupfiles", {}, "lists files, deleted ones among them; removes nothing"},
    {"ycurl", {}, "DELETE is a request it sends to a web server, not to the Hubserve's store"},
};

// Every verb of ysdkadmin, the stand-in's admin tool: the roads it takes, or
// why it takes none.
const Remover kAdminVerbs[] = {
    {"create", {}, "makes a store"},
    {"load", {},
     "a fixture's SQL removes what it says, past the roads; the store it leaves is checked against every "
     "invariant, those over two moments with what the store held before it, so that a job in flight and what it "
     "uses stay"},
    {"adduser", {}, "makes a user"},
    {"signin", {}, "opens a session"},
    {"revoke", {}, "ends a user's sessions, which hold no job's data"},
    {"addgroup", {}, "makes a user group"},
    {"user", {}, "reads a user"},
    {"fault", {}, "sets a call's fault"},
    {"clearfaults", {}, "removes faults, which hold no job's data"},
    {"trace", {}, "switches the journal of calls"},
    {"journal", {}, "reads the journal of calls"},
    {"clearjournal", {}, "empties the journal of calls, which holds no job's data"},
    {"jobstate", {}, "moves a job to a state; a job that completes writes its data, one that fails or is killed "
                     "leaves what it read"},
    {"archived", {}, "marks an entity as holding archived data, or takes the mark away; no data goes"},
    {"drpolicy", {}, "sets the DR storage policy"},
    {"cleardrpolicy", {}, "clears the DR storage policy setting; the policy stays"},
    {"copies", {}, "reads the copies that hold a job"},
    {"mounts", {}, "reads the snapshot volumes"},
    {"retention", {}, "reads a job's retention"},
    {"subclient", {}, "reads a subclient"},
    {"encryption", {}, "reads a client's encryption properties"},
    {"check", {}, "reads the store's invariants"},
    {"repair", {},
     "brings rows back to the invariants on the side that loses no data: a job whose client, policy or data is "
     "gone ends, a row naming a row that is gone forgets it or goes as that row's deletion would have taken it; "
     "it removes no entity a removal road removes"},
};

bool sayRemoving(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* stem : {"delet", "prun", "eras", "deconfig", "remov"})
        if (text.find(stem) != std::string::npos) return true;
    return false;
}

class RemovalRoadsTest : public ytest::InstallTest {};

// A table's rows against what must have one (`judged`, each of `listed`):
// each row once, of something listed, naming its roads or why it takes none;
// each judged one with its row.
void expectRows(std::span<const Remover> table, const std::set<std::string>& listed,
                const std::set<std::string>& judged) {
    std::set<std::string> rows;
    for (const Remover& remover : table) {
        SCOPED_TRACE(remover.subcommand);
        EXPECT_TRUE(rows.insert(remover.subcommand).second) << "a second row";
        EXPECT_TRUE(listed.count(remover.subcommand)) << "none of the list's";
        EXPECT_NE(remover.roads.empty(), std::string(remover.noRoad).empty())
            << "a row names the roads it takes, or why it takes none";
    }
    for (const std::string& name : judged)
        EXPECT_TRUE(rows.count(name)) << name
                                      << " has no row: give it one naming the removal roads it takes "
                                         "(data::Removal), or why it takes none";
}

// Every subcommand of the command list whose tool deletes, or whose word or
// help page says that it removes, has a row; every row names a listed one.
TEST_F(RemovalRoadsTest, EverySubcommandThatRemovesRowsTakesItsRoadsOrSaysWhyItTakesNone) {
    std::set<std::string> listed, removing;
    for (const ytest::Subcommand& subcommand : ytest::listedSubcommands()) {
        const ytest::CommandFunction command = ytest::toolCommand(subcommand.tool, subcommand.word);
        // The numbers no tool reaches by a word.
        if (!command) continue;
        const std::string name = ytest::subcommandName(subcommand.tool, subcommand.word);
        listed.insert(name);
        const ytest::CommandRun help = ytest::runCommand(command, " -h", YAPI_API);
        if (subcommand.tool == "ydelete" || sayRemoving(name) || sayRemoving(help.output)) removing.insert(name);
    }
    // The table sees the subcommands it is meant to judge.
    ASSERT_GT(listed.size(), 120u);
    for (const char* known : {"ydelete client", "yoperation agedata", "ymedia deletecontents", "ycurl"})
        EXPECT_TRUE(removing.count(known)) << known << " is not found to remove rows";
    expectRows(kRemovers, listed, removing);
}

// Every verb of ysdkadmin has a row; every row names a verb.
TEST(RemovalRoadsTable, EveryVerbOfTheAdminToolTakesItsRoadsOrSaysWhyItTakesNone) {
    std::set<std::string> verbs;
    for (const ysdkadmin::Verb& verb : ysdkadmin::kVerbs) verbs.emplace(verb.word);
    SCOPED_TRACE("the verbs of ysdkadmin");
    expectRows(kAdminVerbs, verbs, verbs);
}

// Every road a subcommand takes is in data::kRemovals, once, and every road
// there is taken by some subcommand.
TEST(RemovalRoadsTable, TheRoadsOfTheSubcommandsAreTheRoadsOfTheTable) {
    const std::vector<Removal> table(std::begin(ysdk::data::kRemovals), std::end(ysdk::data::kRemovals));
    std::set<Removal> taken;
    for (const std::span<const Remover> rows :
         {std::span<const Remover>(kRemovers), std::span<const Remover>(kAdminVerbs)})
        for (const Remover& remover : rows)
            for (Removal road : remover.roads) {
                taken.insert(road);
                EXPECT_EQ(std::count(table.begin(), table.end(), road), 1)
                    << remover.subcommand << " takes the road " << roadName(road)
                    << ", which data::kRemovals must list once";
            }
    for (Removal road : table) EXPECT_TRUE(taken.count(road)) << roadName(road) << " is taken by no subcommand";
}

}  // namespace removal_roads_test
