// ylist quickmedia against the media that hold linux01's jobs: 12 (default)
// on MD0001, MD0002 and VT0001; 14 (home, a day later) on MD0001; 15 (Oracle
// archivelogs, another day later) on VT0002; and OLDHOST's job 16 on BC0001.

#include <map>
#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ycommand/Commands.h"

namespace list_quick_media_test {

using ytest::Error;
using ytest::Text;

const std::string kUsage =
    "Usage: quickmedia [-hs hubserver] [-co e|b|c|l|t|p|o|s|r] -c client [-a Datapod] [-i instance] [-b backupset] "
    "[-s subclient] [-bf browsefrom] [-bt browseto] [-syp syncprecedence] [-sep selprecedence] [-tf tokenfile] "
    "[-tk token] [-h]\n";
const std::string kUsageWithHint = kUsage + ytest::kUsageHint;

// The columns in their order: code and title.
const std::vector<std::pair<char, std::string>> kColumns = {
    {'e', "EXPORTLOCATION"}, {'b', "BARCODE"},  {'c', "CONTAINER"}, {'l', "LIBRARY"},        {'t', "MEDIATYPE"},
    {'p', "STORAGEPOLICY"},  {'o', "COPYNAME"}, {'s', "SUBCLIENT"}, {'r', "COPYPRECEDENCE"},
};

// One medium of a subclient, its cells in the order of the columns.
using Medium = std::vector<std::string>;
const Medium kMd1Default = {"", "MD0001", "", "Tape Library 1", "LTO-8", "SP_Media", "Primary", "default", "1"};
const Medium kMd1Home = {"", "MD0001", "", "Tape Library 1", "LTO-8", "SP_Media", "Primary", "home", "1"};
const Medium kMd2Default = {"Offsite Vault", "MD0002", "Crate 7", "Tape Library 1", "LTO-8", "SP_Media", "Primary",
                            "default", "1"};
const Medium kVt1Default = {"Courier Van", "VT0001", "", "Robot Library", "LTO-6", "SP_Media", "Vault", "default", "3"};
const Medium kVt2Logs = {"offsite vault", "VT0002", "", "Robot Library", "LTO-6", "SP_Media", "Vault", "archivelogs",
                         "3"};
const Medium kBc1OldHost = {"", "BC0001", "", "Tape Library 1", "LTO-8", "SP_Daily", "Primary", "default", "1"};

// The table of the media under the columns of the codes given.
std::string MediaTable(const std::string& codes, const std::vector<Medium>& media) {
    std::vector<std::string> titles;
    std::vector<std::vector<std::string>> rows(media.size());
    for (size_t c = 0; c < kColumns.size(); ++c) {
        if (codes.find(kColumns[c].first) == std::string::npos) continue;
        titles.push_back(kColumns[c].second);
        for (size_t m = 0; m < media.size(); ++m) rows[m].push_back(media[m][c]);
    }
    return ytest::Table(titles, rows);
}
std::string DefaultTable(const std::vector<Medium>& media) { return MediaTable("bclpos", media); }

const std::string kNoMedia = "No media information to display.\n";

struct Case : ytest::RunCase {
    std::map<std::string, std::string> sent = {};  // fields of the quick media request
    bool inSession = false;                         // a refusal (code 1) that comes once the session is open
};

class ListQuickMediaTest : public ytest::CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        traceCalls();
        changeHubcell(ytest::readFile(ytest::fixturePath("media.sql")));
        changeHubcell(ytest::readFile(ytest::fixturePath("medialists.sql")));
    }

    void expectCases(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            clearJournal();
            expectRun(yclListQuickMedia, c.args, c.code, c.printed, c.what);
            const std::vector<ysdk::admin::JournalEntry> sent = journal("YSDKGetQuickMedia");
            EXPECT_TRUE(c.sent.empty() || !sent.empty()) << c.what;
            for (const auto& request : sent)
                for (const auto& [field, value] : c.sent)
                    EXPECT_EQ(request.field(field), value) << c.what << ": " << field;
            if (!c.inSession) expectNoCallOnUsageError(c);
        }
    }

    ytest::PinnedZone zone{"UTC0"};
};

TEST_F(ListQuickMediaTest, ColumnCodesShowTheirColumnsInTheirOwnOrder) {
    const std::string all = "ebcltposr";
    const std::vector<Medium> every = {kMd1Default, kMd1Home, kMd2Default, kVt1Default, kVt2Logs};
    const std::string badCode = "quickmedia: Error 0x303: Invalid column code '";
    expectCases({
        {"the default columns", " -c linux01", 0, {Text(DefaultTable(every))}},
        {"an empty -co is the default", " -c linux01 -co \"\"", 0, {Text(DefaultTable(every))}},
        {"every column", " -c linux01 -co " + all, 0, {Text(MediaTable(all, every))}},
        {"rb shows the barcode before the precedence", " -c linux01 -co rb", 0, {Text(MediaTable("rb", every))}},
        {"a letter twice shows its column once", " -c linux01 -co ee", 0, {Text(MediaTable("e", every))}},
        {"an upper-case code", " -c linux01 -co bB", 1, {Error(badCode + "B'\n"), Text(kUsageWithHint)}},
        {"the first bad code is named", " -c linux01 -co bxq", 1, {Error(badCode + "x'\n"), Text(kUsageWithHint)}},
        {"a bad code before a missing client", " -co z", 1, {Error(badCode + "z'\n"), Text(kUsageWithHint)}},
    });
}

TEST_F(ListQuickMediaTest, NamesNarrowTheMediaInTheOrderClientAgentInstanceBackupSetSubclient) {
    const std::string datapod = "quickmedia: Error 0x302: Datapod not specified\n";
    expectCases({
        {"a client in another case", " -c LINUX01 -a Y_LINUX_FS", 0,
         {Text(DefaultTable({kMd1Default, kMd1Home, kMd2Default, kVt1Default}))},
         {{"client.id", "1"}, {"client.name", "LINUX01"}, {"appType.id", "29"}, {"appType.name", "Y_LINUX_FS"},
          {"instance.id", "0"}, {"subclient.id", "0"}, {"copyPrecedence", "0"}}},
        // oldhost and OLDHOST: the one spelled as typed, else the later of the two.
        {"of clients of the name, none spelled so: the later", " -c OldHost", 0, {Text(DefaultTable({kBc1OldHost}))},
         {{"client.id", "6"}}},
        {"of clients of the name, the earlier spelled so", " -c oldhost", 0, {Text("No media information to display.\n")},
         {{"client.id", "5"}}},
        {"an instance", " -c linux01 -a Y_ORACLE -i orcl", 0, {Text(DefaultTable({kVt2Logs}))},
         {{"appType.id", "22"}, {"instance.id", "2"}, {"instance.name", "orcl"}}},
        {"a backup set without an instance", " -c linux01 -a Y_LINUX_FS -b DEFAULTBACKUPSET", 0,
         {Text(DefaultTable({kMd1Default, kMd1Home, kMd2Default, kVt1Default}))},
         {{"instance.id", "0"}, {"instance.name", ""}, {"backupSet.id", "1"}, {"backupSet.name", "DEFAULTBACKUPSET"}}},
        {"a subclient", " -c linux01 -a Y_LINUX_FS -i DefaultInstanceName -b defaultBackupSet -s HOME", 0,
         {Text(DefaultTable({kMd1Home}))},
         {{"instance.id", "1"}, {"backupSet.id", "1"}, {"subclient.id", "2"}, {"subclient.name", "HOME"}}},
        {"a client without media", " -c winsrv01", 0, {Text(kNoMedia)}, {{"client.id", "2"}}},
        {"no client", " -a Y_LINUX_FS", 1,
         {Error("quickmedia: Error 0x302: Client name not specified\n"), Text(kUsageWithHint)}},
        {"an agent type the catalogue lacks", " -c linux01 -a Y_LINUX", 1,
         {Error("quickmedia: Error 0x303: Unsupported Datapod Type Y_LINUX\n")}},
        {"an agent type the client lacks", " -c linux01 -a Y_MSSQL", 2,
         {Error("quickmedia: Error 0x303: Datapod Y_MSSQL is not installed on the client\n")}},
        {"a client that nearly matches", " -c linux0", 2,
         {Error("quickmedia: Error 0x303: Invalid Client name linux0\n")}},
        {"an instance that nearly matches", " -c linux01 -a Y_ORACLE -i ORC", 2,
         {Error("quickmedia: Error 0x303: Invalid Instance name ORC\n")}},
        {"a backup set that nearly matches", " -c linux01 -a Y_LINUX_FS -b defaultBackupSe", 2,
         {Error("quickmedia: Error 0x303: Invalid BackupSet name defaultBackupSe\n")}},
        {"a subclient that nearly matches", " -c linux01 -a Y_LINUX_FS -s hom", 2,
         {Error("quickmedia: Error 0x303: Invalid SubClient name hom\n")}},
        {"an instance without an agent type", " -c linux01 -i ORCL", 1, {Error(datapod), Text(kUsageWithHint)}, {},
         true},
        {"a backup set without an agent type", " -c linux01 -b x", 1, {Error(datapod), Text(kUsageWithHint)}, {},
         true},
    });
}

// The missing agent type of -s is found only after the session has looked the client up.
TEST_F(ListQuickMediaTest, ASubclientWithoutAnAgentTypeIsRefusedAfterTheClientLookup) {
    expectRun(yclListQuickMedia, " -c linux01 -s home", 1,
              {Error("quickmedia: Error 0x302: Datapod not specified\n"), Text(kUsageWithHint)});
    clearJournal();
    ytest::runCommand(yclListQuickMedia, " -c linux01 -s home");
    EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKGetClients", "YSDKDeInitialize"}));
    EXPECT_EQ(firstCall("YSDKGetClients").field("group"), "") << "every client is asked for";
    // A client that is not found wins over the missing agent type.
    expectRun(yclListQuickMedia, " -c nobody -s home", 2,
              {Error("quickmedia: Error 0x303: Invalid Client name nobody\n")});
}

TEST_F(ListQuickMediaTest, CopyPrecedences) {
    const std::string onlyOne =
        "quickmedia: Error 0x303: Only one out of selective/synchronous copy precedence can be specified\n";
    const std::string invalid = "quickmedia: Error 0x303: Invalid copy precedence no, must be greater than 0\n";
    expectCases({
        {"a synchronous precedence", " -c linux01 -syp 1", 0,
         {Text(DefaultTable({kMd1Default, kMd1Home, kMd2Default}))}, {{"copyPrecedence", "1"}}},
        // The Vault copy (precedence 3) is selective.
        {"a selective precedence is raised by 1000", " -c linux01 -sep 3", 0,
         {Text(DefaultTable({kVt1Default, kVt2Logs}))}, {{"copyPrecedence", "1003"}}},
        {"a selective copy's precedence asked for as synchronous", " -c linux01 -syp 3", 0, {Text(kNoMedia)},
         {{"copyPrecedence", "3"}}},
        {"the highest selective precedence that can be raised", " -c linux01 -sep 2147482647", 0, {Text(kNoMedia)},
         {{"copyPrecedence", "2147483647"}}},
        {"one more would overflow", " -c linux01 -sep 2147482648", 1, {Error(invalid)}},
        {"both precedences, before their values are compared", " -c linux01 -sep 0 -syp 0", 1, {Error(onlyOne)}},
        {"both precedences", " -c linux01 -sep 2 -syp 3", 1, {Error(onlyOne)}},
        {"a synchronous precedence that is no number", " -c linux01 -syp abc", 1, {Error(invalid)}},
        {"a selective precedence of 0", " -c linux01 -sep 0", 1, {Error(invalid)}},
        {"the precedence is checked after the agent type", " -c linux01 -a Y_NONE -syp 0", 1,
         {Error("quickmedia: Error 0x303: Unsupported Datapod Type Y_NONE\n")}},
    });
}

TEST_F(ListQuickMediaTest, BrowseTimes) {
    expectCases({
        {"jobs started from a time", " -c linux01 -bf \"03/28/2026 00:00:00\"", 0,
         {Text(DefaultTable({kMd1Home, kVt2Logs}))}, {{"browseFrom", "03/28/2026 00:00:00"}, {"browseTo", ""}}},
        {"jobs started up to a time", " -c linux01 -bt \"2026/03/28 00:00:00\"", 0,
         {Text(DefaultTable({kMd1Default, kMd2Default, kVt1Default}))}, {{"browseTo", "2026/03/28 00:00:00"}}},
        {"a field out of range", " -c linux01 -bf \"13/01/2026 00:00:00\"", 1,
         {Error("quickmedia: Error 0x315: The date-time is out of range. Give it as mm/dd/yyyy hh:mm:ss or yyyy/mm/dd hh:mm:ss.\n")}},
        {"the end checked after the start", " -c linux01 -bf \"03/28/2026 00:00:00\" -bt \"02/30/2026 10:00:00\"", 1,
         {Error("quickmedia: Error 0x316: The date-time does not exist.\n")}},
    });
}

TEST_F(ListQuickMediaTest, OptionsAndHelp) {
    const std::string help = ytest::SessionHelpPage(
        "Quicklist of media", kUsage,
        {{"co", "Columns to display (e|b|c|l|t|p|o|s|r)"}, {"c", "Client computer name"},
         {"a", "Datapod type installed on client computer"}, {"i", "Instance name"}, {"b", "Backupset name"},
         {"s", "Subclient name"}, {"bf", "Browse From"}, {"bt", "Browse To"}, {"syp", "Synchronous copy precedence"},
         {"sep", "Selective copy precedence"}});
    expectCases({
        {"help", " -H", 0, {Text(help)}},
        {"an unsupported option before -h", " -x -h", 1,
         {Error("quickmedia: Error 0x301: Unsupported option -x\n"), Text(kUsageWithHint)}},
        {"the later of two values", " -c nobody -c linux01 -co b -co l", 0,
         {Text(MediaTable("l", {kMd1Default, kMd1Home, kMd2Default, kVt1Default, kVt2Logs}))}},
        {"the token conflict before the columns", " -tf /tmp/t -tk abc -co z", 2,
         {Error("quickmedia: Error 0x303: Options -t and -tf cannot be used together. Either give the token or the "
                "token file\n")}},
        {"a client name longer than its field", " -c " + std::string(1024, 'c'), 1,
         {Error("quickmedia: Error 0x305: Client name cannot be more than 1023 characters\n")}},
        {"a subclient name longer than its field", " -c linux01 -a Y_LINUX_FS -s " + std::string(1024, 's'), 1,
         {Error("quickmedia: Error 0x305: Subclient name cannot be more than 1023 characters\n")}},
    });
}

TEST_F(ListQuickMediaTest, AFailingCallPrintsOnlyItsErrorAndTheSessionIsClosed) {
    expectFailuresPrintNothing(yclListQuickMedia, "quickmedia",
                               " -c linux01 -a Y_ORACLE -i ORCL -b default -s archivelogs",
                               {"YSDKInitialize", "YSDKGetClients", "YSDKGetApplicationTypes", "YSDKGetInstances",
                                "YSDKGetBackupSets", "YSDKGetSubclients", "YSDKGetQuickMedia", "YSDKDeInitialize"});
    answerNullArray("YSDKGetQuickMedia");
    expectRun(yclListQuickMedia, " -c linux01", 0, {Text(kNoMedia)});
}

}  // namespace list_quick_media_test
