// Every road on which a command stores a number reads its value whole: a
// value that is no whole number (letters, digits and letters, a decimal, a
// hexadecimal, a list, a number beyond the int range) is refused, naming it,
// with the usage code, before anything is sent; a number at the edge of what
// the road takes reaches the call that stores it. The roads are found from the
// commands' option tables and argument-file keys, so that a road that stores a
// number and is not in the table below, or is in it and reads another way,
// fails.

#include <functional>
#include <tuple>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "commands/mediacontrol/LibraryWorld.h"
#include "services/CommandFrame.h"
#include "services/RecordFields.h"
#include "support/CommandTest.h"
#include "ycommand/Commands.h"

namespace stored_numbers_test {

// A road that stores a number, named as the roads are found: "<command>
// -<word>" for an option, "<command> [<key>]" for an argument file's key.
struct StoringRoad {
    std::string road;
    ytest::CommandFunction command;
    std::function<std::string(const std::string& value)> args;  // the options that give the number as the value
    std::string word;  // the command's word in its error lines
    std::string what;  // what the refusal calls the number
    std::string call;  // the call that stores it
    std::string field;  // its field in the journal
    std::string edge;  // the number at the edge of what the road takes
    std::string sent;  // that field for the edge number
};

// The words of ylibrary take every option of the scratch pool, and read its
// numbers as it does, whatever word they serve: only scratchpool stores them.
const std::set<std::string> kReadingRoads = {
    "ylibrary discover -hwk", "ylibrary discover -lwk", "ylibrary discover -type",
    "ylibrary fullscan -hwk", "ylibrary fullscan -lwk", "ylibrary fullscan -type",
    "ylibrary import -hwk",   "ylibrary import -lwk",   "ylibrary import -type",
    "ylibrary reset -hwk",    "ylibrary reset -lwk",    "ylibrary reset -type",
};

class StoredNumbersTest : public ytest::CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        changeHubcell(ytest::readFile(ytest::fixturePath("tracking.sql")));
        changeHubcell(ytest::readFile(ytest::fixturePath("library_control.sql")));
        // A DB2 agent on linux01, for a DB2 instance's keys.
        changeHubcell("INSERT INTO agents(id, client_id, type_id, name) VALUES (50, 1, 37, 'DB2');");
        traceCalls();
        // A running job, whose priority a road changes.
        ysdk::jobs::NewJob backup;
        backup.target = {1, "linux01", 29, "Y_LINUX_FS", 1, "DefaultInstanceName", 1, "defaultBackupSet", 2, "home"};
        backup.storagePolicyName = "SP_Daily";
        job = std::to_string(startJob(backup));
    }

    std::string fresh(std::string args) {
        const size_t at = args.find("{new}");
        if (at != std::string::npos) args.replace(at, 5, "New" + std::to_string(++created));
        return args;
    }

    std::string argsFile(const std::string& key, const std::string& value) {
        const std::string path = root + "/stored.args";
        ytest::writeFile(path, "[" + key + "]\n" + value + "\n");
        return path;
    }

    std::vector<StoringRoad> storingRoads() {
        // A creation's options name what it creates as {new}: a name no run has given yet.
        const auto option = [this](const std::string& before, const std::string& word) {
            return [=, this](const std::string& value) { return fresh(before) + " -" + word + " " + value; };
        };
        const auto key = [this](const std::string& before, const std::string& name) {
            return [=, this](const std::string& value) { return fresh(before) + " -af " + argsFile(name, value); };
        };
        const std::string policies = " -dsp SP_Daily -csp SP_Weekly -lsp SP_Logs";
        const std::string oracle = " -c linux01 -a Y_ORACLE -n {new}" + policies +
                                   " -hu oracle -oh /u01 -ocu sys -ocp connectPw -ocs orcl -ct no";
        const std::string db2 = " -c linux01 -a Y_DB2 -n {new}" + policies + " -dh /db2 -du u -dp p";
        const std::string subclient = " -c linux01 -a Y_LINUX_FS -b defaultBackupSet";
        const std::string home = subclient + " -s home -sp SP_Daily";
        const std::string newSubclient = subclient + " -n {new} -f /x -sp SP_Daily";
        const std::string pool = " -l \"Robot Tape\" -srp \"Spare Pool\" -o 2 -dmt LTO-7";
        const std::string shelf = " -shelf \"Shelf A\" -o 2 -p SH1# -loc Cellar -srp \"Shelf Scratch\"";
        const std::string limit = "2147483647";
        // The rule without a due-back rule: its id, 0x60010 third, the media count sixth, -1 thirteenth.
        const auto rule = [&](const std::string& id) { return id + "|0|393232|0|0|" + limit + "|0|0|0|0|0|0|-1|0|0"; };
        const ytest::CommandFunction scratchPool = ytest::LibraryCommand("scratchpool");
        std::vector<StoringRoad> roads = {
            {"ycreate container -cap", yclCreateContainer, option(" -container {new}", "cap"), "container",
             "Container capacity", "YSDKSetContainer", "capacity", limit, limit},
            {"ymodify container -cap", yclModifyContainer, option(" -container Crate", "cap"), "container",
             "Container capacity", "YSDKSetContainer", "capacity", limit, limit},
            {"ymodify shelf -n", yclModifyMediaShelf, option(shelf, "n"), "shelf", "Number of media",
             "YSDKSetMediaShelf", "mediaCount", limit, limit},
            {"ylibrary scratchpool -type", scratchPool, option(pool, "type"), "scratchpool", "Scratch pool type",
             "YSDKLibraryControl", "pool.typeFlags", "4", "64"},
            {"ylibrary scratchpool -hwk", scratchPool, option(pool + " -type 1", "hwk"), "scratchpool",
             "High water mark", "YSDKLibraryControl", "pool.highWatermark", limit, limit},
            {"ylibrary scratchpool -lwk", scratchPool, option(pool + " -type 1", "lwk"), "scratchpool",
             "Low water mark", "YSDKLibraryControl", "pool.lowWatermark", limit, limit},
            {"yoperation jobcontrol -p", yclJobControl, option(" -o changepriority -j " + job, "p"), "jobcontrol",
             "Job priority", "YSDKJobControl", "priority", "999", "999"},
            {"yoperation jobcontrol -autoResumeInt", yclJobControl, option(" -o suspend -all", "autoResumeInt"),
             "jobcontrol", "Auto resume interval", "YSDKJobControl", "autoResumeInterval", limit, limit},
            {"ycreate sp -nstr", yclCreateSP, option(" -sp {new} -m ma02 -l \"Disk Library\"", "nstr"), "sp",
             "Number of streams", "YSDKSetStoragePolicy_XML", "streams", limit, limit},
            // The data readers of a subclient are 1 to 10.
            {"ymodify subclient -drs", yclModifySubclient, option(home, "drs"), "subclient", "Number of data readers",
             "YSDKSetSubclients", "dataReaders", "10", "10"},
            {"ymodify subclient [datareaders]", yclModifySubclient, key(home, "datareaders"), "subclient",
             "Number of data readers", "YSDKSetSubclients", "dataReaders", "1", "1"},
            {"ycreate subclient [datareaders]", yclCreateSubclient, key(newSubclient, "datareaders"), "subclient",
             "Number of data readers", "YSDKSetSubclients", "dataReaders", "10", "10"},
            {"ycreate subclient [networkagents]", yclCreateSubclient, key(newSubclient, "networkagents"), "subclient",
             "Number of network agents", "YSDKSetSubclients", "networkAgents", limit, limit},
            {"ycreate backupset [networkagents]", yclCreateBackupSet,
             key(" -c linux01 -a Y_LINUX_FS -n {new}", "networkagents"), "backupset", "Number of network agents",
             "YSDKSetBackupSets", "networkAgents", limit, limit},
            {"ycreate instance [blockSize]", yclCreateInstance, key(oracle, "blockSize"), "instance", "Block size",
             "YSDKSetInstances", "oracle.blockSize", limit, limit},
            {"ycreate instance [logstreamcount]", yclCreateInstance, key(oracle, "logstreamcount"), "instance",
             "Log backup stream count", "YSDKSetInstances", "oracle.logStreams", limit, limit},
            {"ycreate instance [networkbandwidth]", yclCreateInstance, key(oracle, "networkbandwidth"), "instance",
             "Network bandwidth", "YSDKSetInstances", "oracle.bandwidth", limit, limit},
            {"ycreate instance [networkagents]", yclCreateInstance, key(db2, "networkagents"), "instance",
             "Number of network agents", "YSDKSetInstances", "db2.networkAgents", limit, limit},
            {"ycreate instance [networkbandwidth]", yclCreateInstance, key(db2, "networkbandwidth"), "instance",
             "Network bandwidth", "YSDKSetInstances", "db2.bandwidth", limit, limit},
        };
        // A Tapetrail policy's numbers, on its creation and on its modification.
        for (const auto& [tool, command, before, ruleId] :
             std::vector<std::tuple<std::string, ytest::CommandFunction, std::string, std::string>>{
                 {"ycreate trp", yclCreateTapetrailPolicy, " -trp {new}", "0"},
                 {"ymodify trp", yclModifyTRPolicy, " -trp Weekly", "12"}}) {
            roads.push_back({tool + " -delaytime", command, option(before, "delaytime"), "trp", "Export delay minutes",
                             "YSDKSetTapetrailPolicy", "delayTime", limit, limit});
            roads.push_back({tool + " -quittime", command, option(before, "quittime"), "trp",
                             "Minutes before pend export", "YSDKSetTapetrailPolicy", "quitTime", limit, limit});
            roads.push_back({tool + " -limitcount", command, option(before, "limitcount"), "trp",
                             "Number of media to move", "YSDKSetTapetrailPolicy", "rule", limit, rule(ruleId)});
            roads.push_back({tool + " -cap", command, option(before + " -pattern VAULT-##", "cap"), "trp",
                             "Container capacity", "YSDKSetTapetrailPolicy", "container.capacity", limit, limit});
        }
        return roads;
    }

    std::string job;
    int created = 0;
};

TEST_F(StoredNumbersTest, AValueThatIsNoWholeNumberIsRefusedOnEveryRoadThatStoresIt) {
    const std::vector<std::string> refused = {
        "abc",  // no digits: atoi would store 0
        "12abc",  // digits and letters: atoi would store 12
        "1.5",  // a decimal number
        "0x10",  // hexadecimal
        "1,2",  // a list
        "2147483648",  // one beyond the largest int
        "+-1",  // a sign before a sign
    };
    for (const StoringRoad& road : storingRoads()) {
        for (const std::string& value : refused) {
            SCOPED_TRACE(road.road + ":" + road.args(value));
            clearJournal();
            const ytest::CommandRun run = ytest::runCommand(road.command, road.args(value));
            EXPECT_EQ(run.code, 1);
            EXPECT_EQ(run.err, road.word + ": Error 0x303: Invalid " + road.what + " " + value +
                                   ": a whole number is needed\n");
            EXPECT_EQ(calls(), std::vector<std::string>{}) << "nothing is sent";
        }
    }
}

// The other side: the number at the edge of what the road takes, as it
// stands and with a plus sign, reaches the call; so does an option's value
// that a blank follows, as a value in quotes may.
TEST_F(StoredNumbersTest, AWholeNumberReachesTheCallOnEveryRoadThatStoresIt) {
    for (const StoringRoad& road : storingRoads()) {
        std::vector<std::string> values = {road.edge, "+" + road.edge};
        if (road.road.find(" [") == std::string::npos) values.push_back("\"" + road.edge + " \"");
        for (const std::string& value : values) {
            SCOPED_TRACE(road.road + ":" + road.args(value));
            clearJournal();
            const ytest::CommandRun run = ytest::runCommand(road.command, road.args(value));
            const std::vector<ysdk::admin::JournalEntry> sent = journal(road.call);
            ASSERT_FALSE(sent.empty()) << road.call << " was not called: " << run.err;
            EXPECT_EQ(sent.back().field(road.field), road.sent);
        }
    }
}

// The roads that read a stored number, as the commands' option tables and
// the argument files' keys show them: each stores it, and is a road above, or
// only reads it by the same row.
TEST_F(StoredNumbersTest, EveryRoadThatStoresANumberIsKnown) {
    std::set<std::string> found;
    for (const ytest::ToolCommand& command : ytest::everyCommandWithAWord()) {
        for (const OptionWords& words : ytest::optionTablesOf(command.command))
            for (const std::string& word : words.storedNumbers) found.insert(command.name + " -" + word);
    }
    for (const ytest::ArgumentFileRow& row : ytest::argumentFileRows())
        if (row.line.find("(a whole number; any other value is refused)") != std::string::npos)
            found.insert(row.command + " [" + row.line.substr(3, row.line.find('`', 3) - 3) + "]");
    std::set<std::string> known = kReadingRoads;
    for (const StoringRoad& road : storingRoads()) known.insert(road.road);
    EXPECT_EQ(found, known);
}

}  // namespace stored_numbers_test
