#include <string>
#include <vector>

#include "commands/listing/ListingCommandTest.h"
#include "ycommand/Commands.h"

namespace {

using ytest::Error;
using ytest::HelpLine;
using ytest::Line;
using ytest::Text;

class ListSubclientsTest : public ytest::ListingCommandTest {};

const std::string kUsage = "Usage: subclient [-hs hubserver] -c client -a Datapod -i instance -b backupset "
                           "[-tf tokenfile] [-tk token] [-h]\n";
const std::vector<std::string> kCalls{"YSDKInitialize",    "YSDKGetClients",    "YSDKGetApplicationTypes",
                                      "YSDKGetInstances",  "YSDKGetBackupSets", "YSDKGetSubclients",
                                      "YSDKDeInitialize"};

TEST_F(ListSubclientsTest, ListsTheSubclientsOfTheChosenBackupSet) {
    const std::string helpPage =
        "Lists down all the subclients under the given instance or backup set\n\n" + kUsage + "\nOptions:\n" +
        HelpLine("hs", 2, "Hubserver host name") + HelpLine("c", 2, "Client computer name") +
        HelpLine("a", 2, "Datapod type installed on client computer") + HelpLine("i", 2, "Instance name") +
        HelpLine("b", 2, "Backupset name") + HelpLine("tf", 2, "Reads token from a file") +
        HelpLine("tk", 2, "Token string") + HelpLine("h", 2, "Displays help");
    struct Case {
        const char* what;
        std::string args;
        int code;
        std::vector<ytest::Printed> printed;
        std::string backupSetId, backupSetName;  // sent in the subclients request; none when the id is empty
    } cases[] = {
        // Oracle agents have no backup sets: the first is taken; their "(command line)" subclient is left out.
        {"an Oracle backup set without its command-line subclient", " -c linux01 -a Y_ORACLE -i ORCL", 0,
         {Text(Line({{"default", 15}}) + Line({{"archivelogs", 15}}))}, "4", ""},
        {"a file-system agent lists its command-line subclient", " -c mixed13 -a Y_LINUX_FS", 0,
         {Text(Line({{"default", 18}}) + Line({{"(command line)", 18}}) + Line({{"logs", 18}}) +
               Line({{"LOGS", 18}}))},
         "0", ""},
        {"nothing but a command-line subclient", " -c mixed13 -a Y_ORACLE -i ORA13", 0, {}, "104", ""},
        {"the name in another case is listed", " -c mixed13 -a Y_ORACLE -i ORA13 -b EXTRA", 0,
         {Text(Line({{"(Command Line)", 18}}) + Line({{"nightly", 18}}))}, "105", "EXTRA"},
        // Archive and archive both match: the later backup set wins.
        {"the last backup set of that name", " -c linux01 -a Y_LINUX_FS -b ARCHIVE", 0, {}, "3", "ARCHIVE"},
        {"no such backup set", " -c linux01 -a Y_LINUX_FS -b nothing", 2,
         {Error("subclient: Error 0x303: Invalid BackupSet name nothing\n")}, "", ""},
        {"the instance is checked first", " -c linux01 -a Y_LINUX_FS -i nothing -b nothing", 2,
         {Error("subclient: Error 0x303: Invalid Instance name nothing\n")}, "", ""},
        {"-s is not an option here", " -c linux01 -a Y_LINUX_FS -s home", 1,
         {Error("subclient: Error 0x301: Unsupported option -s\n"), Text(kUsage + ytest::kUsageHint)}, "", ""},
        {"a backup set name longer than its field", " -c linux01 -a Y_LINUX_FS -b " + std::string(1024, 'b'), 1,
         {Error("subclient: Error 0x305: Backupset name cannot be more than 1023 characters\n")}, "", ""},
        {"help", " -h", 0, {Text(helpPage)}, "", ""},
    };
    for (const Case& c : cases) {
        clearJournal();
        expectRun(yclListSubclients, c.args, c.code, c.printed, c.what);
        std::vector<ysdk::admin::JournalEntry> sent = journal("YSDKGetSubclients");
        ASSERT_EQ(sent.empty(), c.backupSetId.empty()) << c.what;
        for (const auto& request : sent) {
            EXPECT_EQ(request.field("backupSet.id"), c.backupSetId) << c.what;
            EXPECT_EQ(request.field("backupSet.name"), c.backupSetName) << c.what;
        }
        if (c.code == 1) {
            EXPECT_TRUE(calls().empty()) << c.what << ": no SDK call";
        }
    }
    clearJournal();
    ytest::runCommand(yclListSubclients, " -c linux01 -a Y_ORACLE -i ORCL");
    EXPECT_EQ(calls(), kCalls);
}

TEST_F(ListSubclientsTest, NoSubclientsPrintNothing) {
    answerNullArray("YSDKGetSubclients");
    expectRun(yclListSubclients, " -c linux01 -a Y_LINUX_FS", 0, {});
}

TEST_F(ListSubclientsTest, AFailingCallPrintsOnlyItsError) {
    expectFailuresPrintNothing(yclListSubclients, "subclient", " -c linux01 -a Y_ORACLE -i ORCL", kCalls);
}

}  // namespace
