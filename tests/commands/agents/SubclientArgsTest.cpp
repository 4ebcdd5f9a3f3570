// The argument records of the subclient commands: their debug-log dumps and
// their argument files.

#include <gtest/gtest.h>

#include <string>

#include "commands/agents/SubclientArgs.h"
#include "support/Harness.h"

namespace subclient_args_test {

class SubclientArgsTest : public ytest::InstallTest {
protected:
    std::string argsFile(const std::string& text) {
        const std::string path = root + "/args.txt";
        ytest::writeFile(path, text);
        return path;
    }
};

TEST_F(SubclientArgsTest, TheCreateDumpShowsEveryRenderedField) {
    _YCLCreateSubclientArgs args;
    EXPECT_EQ(args.c_str(),
              "\nHubserv Name: []\nClient Name: []\nDatapod Name: []\nInstance Name: []\nBackupSet Name: []\n"
              "SubClient Name: []\nStorage Policy Name: []\nInput File: []\nContents of SubClient: []\n"
              "Compression at []\nNo of Network Agents: [2]\nPreBackup Process: []\nPostBackup Process: []\n"
              "PreScan Process: []\nPostScan Process: []\nLog Stream Count in SQL:[1]\n"
              "Data Stream Count in SQL:[1]\nSingle Instancing Option:[]\nDescription: []");
    args.hsName = "hs";
    args.clientName = "c";
    args.content = {"/a", "/b"};
    args.compressionAt = "MA";
    args.description = {"one", "two"};
    args.dataReaders = 7;
    args.wildcard = true;
    const std::string dump = args.c_str();
    EXPECT_NE(dump.find("\nHubserv Name: [hs]\nClient Name: [c]\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("Contents of SubClient: [/a /b ]\nCompression at [MA]\n"), std::string::npos) << dump;
    EXPECT_EQ(dump.substr(dump.find("Description")), "Description: [one\ntwo\n]");
    EXPECT_EQ(dump.find("7"), std::string::npos) << "the data reader count is not rendered";
}

// GCC 12 at -O2 takes the assignment of a literal to a string of a fresh
// record for a copy out of that string's own buffer (-Wmaybe-uninitialized,
// -Wstringop-overflow, -Wrestrict); a copy of a literal reads only the literal.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wrestrict"
TEST_F(SubclientArgsTest, TheModifyDumpShowsEveryRenderedField) {
    _YCLModifySubclientArgs args;
    args.subclientName = "home";
    args.storagePolicyName = "SP";
    args.content = {"/a"};
    args.wildcard = true;
    args.description = {"one", "two"};
    args.dataReaders = 7;
    EXPECT_EQ(args.c_str(),
              "\nHubserv Name: []\nClient Name:[]\nApplication Type:[]\nInstance Name:[]\nBackupSet Name :[]\n"
              "Sub Client Name:[home]\nSchedule policy Name:[SP]\nInput File :[]\nContents :[/a ]\n"
              "Wild Cards:[1]\nDescription:[one two ]");
}

TEST_F(SubclientArgsTest, TheDeleteDumpHasAnEmptyLineAfterTheHost) {
    YCLDeleteSubclientArgs args;
    args.hsName = "hs";
    args.subclientName = "s";
    EXPECT_EQ(args.c_str(), "\nHS Name: [hs]\n\nClient Name: []\nDatapod Name: []\nInstance Name: []\n"
                            "BackupSet Name: []\nSubClient Name: [s]\nInput File: []");
}
#pragma GCC diagnostic pop

TEST_F(SubclientArgsTest, TheCreateFileReadsItsKeysAndNoStreamCounts) {
    _YCLCreateSubclientArgs args;
    args.inputFile = argsFile("[client]\nc1\n[networkagents]\n5\n[datareaders]\n3\n[wildcard]\nY\n"
                              "[description]\nd1\nd2\n[instance]\ni1\n[singleinst]\noff\n");
    std::string error;
    EXPECT_EQ(ProcessInputFile(args, error), 0);
    EXPECT_EQ(args.clientName, "c1");
    EXPECT_EQ(args.networkAgents, 5);
    EXPECT_EQ(args.sqlDataStreams, 1) << "networkagents is the network agent count only";
    EXPECT_EQ(args.sqlLogStreams, 1);
    EXPECT_EQ(args.dataReaders, 3);
    EXPECT_TRUE(args.wildcard);
    EXPECT_EQ(args.description, (std::list<std::string>{"d1", "d2"}));
    EXPECT_EQ(args.instanceName, "i1");
    EXPECT_EQ(args.singleInstancing, "off");
}

TEST_F(SubclientArgsTest, WildcardValues) {
    const struct {
        const char* text;
        bool before;
        int code;
        bool after;
    } cases[] = {
        {"", true, 0, true},                       // no key: the flag stays
        {"[wildcard]\nno\n", true, 0, false},
        {"[wildcard]\n1\n", false, 0, true},
        {"[wildcard]\nmaybe\n", true, 0x303, true},
    };
    for (const auto& c : cases) {
        _YCLModifySubclientArgs args;
        args.inputFile = argsFile(std::string("[sp]\nSP\n") + c.text + "[description]\nlast\n");
        args.wildcard = c.before;
        std::string error;
        EXPECT_EQ(ProcessInputFile(args, error), c.code) << c.text;
        EXPECT_EQ(args.wildcard, c.after) << c.text;
        EXPECT_EQ(args.storagePolicyName, "SP") << c.text;
        EXPECT_EQ(args.description, std::list<std::string>{"last"}) << c.text << ": read after the flag";
        if (c.code) {
            EXPECT_EQ(error, "Invalid value for option -wildcard");
        }
    }
    _YCLModifySubclientArgs missing;
    missing.inputFile = root + "/none.txt";
    std::string error;
    EXPECT_EQ(ProcessInputFile(missing, error), 0x30a);
}

}  // namespace subclient_args_test
