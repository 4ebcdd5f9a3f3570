#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ycommand/Commands.h"
#include "ysdk/Errors.h"
#include "ysdk/TokenFile.h"

namespace list_clients_test {

using ytest::Error;
using ytest::Line;
using ytest::Text;

class ListClientsTest : public ytest::CommandTest {};

const std::string kUsage = "Usage: client [-hs hubserver] [-cg clientgroup] [-tf tokenfile] [-tk token] [-h]\n";
const std::string kHelpPage =
    "Lists down all the client computers configured in the hubcell\n\n" + kUsage +
    "\nOptions:\n"
    " -hs   Hubserver host name\n"
    " -cg   ClientGroup name\n"
    " -tf   Reads token from a file\n"
    " -tk   Token string\n"
    " -h    Displays help\n";
const std::string kConflict =
    "client: Error 0x303: Options -t and -tf cannot be used together. Either give the token or the token file\n";

// Every client of the fixture, sorted by name without regard to case.
const std::string kAllClients = Line({{"NAME", 12}, {"OS", 23}, {"ACTIVE", 10}}) +
                                Line({{"----", 12}, {"--", 23}, {"------", 10}}) +
                                Line({{"linux01", 12}, {"Linux 5.10 x86_64", 23}, {"Yes", 10}}) +
                                Line({{"mixed12", 12}, {"Linux 3.10 x86_64", 23}, {"Yes", 10}}) +
                                Line({{"mixed13", 12}, {"Linux 4.18 x86_64", 23}, {"Yes", 10}}) +
                                Line({{"oldhost", 12}, {"Solaris 10", 23}, {"No", 10}}) +
                                Line({{"OLDHOST", 12}, {"Solaris 11", 23}, {"Yes", 10}}) +
                                Line({{"winsrv01", 12}, {"Windows Server 2019", 23}, {"Yes", 10}});

// The members of "Linux Servers", sorted by name.
const std::string kLinuxServers =
    Line({{"NAME", 11}}) + Line({{"----", 11}}) + Line({{"linux01", 11}}) + Line({{"mixed12", 11}}) +
    Line({{"mixed13", 11}});
// The member of its twin "LINUX SERVERS", which a name that neither spells reaches, the last of the name.
const std::string kLinuxServersTwin = Line({{"NAME", 11}}) + Line({{"----", 11}}) + Line({{"OLDHOST", 11}});

TEST_F(ListClientsTest, FrameReadsOptionsAndSessionOptions) {
    traceCalls();
    const std::string longHost(256, 'h');
    const std::string longestHost(255, 'h');
    struct Case : ytest::RunCase {
        bool sessionOpened;
        std::string host;  // the host the session was asked for
    } cases[] = {
        {"option words in any case", " -HS hs1.example.com -Cg Empty Group", 0, {}, true, "hs1.example.com"},
        {"help in any case", " -H", 0, {Text(kHelpPage)}, false, ""},
        {"unsupported option before help", " -x -h", 1,
         {Error("client: Error 0x301: Unsupported option -x\n"), Text(kUsage + ytest::kUsageHint)}, false, ""},
        {"unsupported option after help", " -h -x", 0, {Text(kHelpPage)}, false, ""},
        {"a word matches only whole", " -hsx hs1.example.com", 1,
         {Error("client: Error 0x301: Unsupported option -hsx\n"), Text(kUsage + ytest::kUsageHint)}, false, ""},
        {"token file with token", " -tf /tmp/token -tk abc", 2, {Error(kConflict)}, false, ""},
        {"token file with token, then help", " -tf /tmp/token -tk abc -h", 0, {Text(kHelpPage)}, false, ""},
        {"token file with a bare token option", " -tf /tmp/token -tk", 2, {Error(kConflict)}, false, ""},
        {"a second -hs wins", " -hs nowhere.example.com -cg Linux Servers -hs hs1.example.com", 0,
         {Text(kLinuxServers)}, true, "hs1.example.com"},
        {"-hs as the last word leaves the host empty", " -cg Linux Servers -hs", 0, {Text(kLinuxServers)}, true,
         ""},
        {"a host longer than its field", " -hs " + longHost, 1,
         {Error("client: Error 0x305: Hubserver host name cannot be more than 255 characters\n")}, false, ""},
        {"the longest host that fits reaches the SDK", " -hs " + longestHost, 2,
         {Error("client: Error 0x40000004: " + unknownHostText(longestHost) + "\n")}, false,
         ""},
    };
    expectRuns(yclListClients, cases, [&](const Case& c) {
        std::vector<ysdk::admin::JournalEntry> opens = journal("YSDKInitialize");
        EXPECT_EQ(!opens.empty(), c.sessionOpened) << c.what;
        for (const auto& open : opens) EXPECT_EQ(open.field("host"), c.host) << c.what;
        if (c.code != 0) {
            EXPECT_TRUE(journal("YSDKGetClients").empty()) << c.what;
        }
    });
}

TEST_F(ListClientsTest, ArgvModeReadsFromTheThirdWord) {
    struct Case {
        std::vector<std::string> words;
        int code;
        std::string out, err;
    } cases[] = {
        {{"ylist", "client", "-cg", "Linux Servers"}, 0, kLinuxServers, ""},
        {{"ylist", "client", "-x"}, 1, kUsage + ytest::kUsageHint, "client: Error 0x301: Unsupported option -x\n"},
        // A word that begins with a dash is never a value.
        {{"ylist", "client", "-cg", "-h"}, 0, kHelpPage, ""},
        {{"ylist", "client"}, 0, kAllClients, ""},
    };
    for (const Case& c : cases) {
        ytest::CommandRun run = ytest::runCommandArgv(yclListClients, c.words);
        EXPECT_EQ(run.code, c.code) << c.words.back();
        EXPECT_EQ(run.out, c.out) << c.words.back();
        EXPECT_EQ(run.err, c.err) << c.words.back();
    }
}

TEST_F(ListClientsTest, ListsEveryClientSortedAndClosesTheSessionAfterPrinting) {
    traceCalls();
    expectRun(yclListClients, "", 0, {Text(kAllClients)});
    clearJournal();
    ytest::CommandRun run = ytest::runCommand(yclListClients, " -cg");
    EXPECT_EQ(run.out, kAllClients) << "an empty group lists every client";
    EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKGetClients", "YSDKDeInitialize"}));
    EXPECT_EQ(firstCall("YSDKGetClients").field("groupFlag"), "0");
}

// Names at the edges of the alphabet: every letter is folded, 'A' and 'Z'
// included, and other characters keep their place between and around them.
TEST_F(ListClientsTest, NamesSortWithEveryLetterFoldedAndOtherCharactersInPlace) {
    const std::vector<std::string> inserted = {"zulu", "{web}", "Yankee", "`tick", "Zebra", "[rack]", "alpha",
                                               "9lives", "Alpha2", "_svc", "@home", "yacht", "0node", "AZURE",
                                               "azalea", "xZa", "xzb"};
    const std::vector<std::string> sorted = {"0node", "9lives", "@home", "[rack]", "_svc", "`tick", "alpha",
                                             "Alpha2", "azalea", "AZURE", "xZa", "xzb", "yacht", "Yankee",
                                             "Zebra", "zulu", "{web}"};
    // The clients go with the volume mounted on one of them.
    std::string sql = "DELETE FROM clients; DELETE FROM client_group_members; UPDATE snapshots SET mounted = 'No', "
                      "mount_host = '', mount_path = '';";
    for (size_t i = 0; i < inserted.size(); ++i) {
        sql += "INSERT INTO clients(id, name, os) VALUES (" + std::to_string(i + 1) + ", '" + inserted[i] + "', 'os');";
        sql += "INSERT INTO client_group_members(group_id, client_id) VALUES (3, " + std::to_string(i + 1) + ");";
    }
    changeHubcell(sql);
    std::string all = Line({{"NAME", 10}, {"OS", 6}, {"ACTIVE", 10}}) + Line({{"----", 10}, {"--", 6}, {"------", 10}});
    std::string members = Line({{"NAME", 10}}) + Line({{"----", 10}});
    for (const std::string& name : sorted) {
        all += Line({{name, 10}, {"os", 6}, {"Yes", 10}});
        members += Line({{name, 10}});
    }
    expectRun(yclListClients, "", 0, {Text(all)}, "every client");
    expectRun(yclListClients, " -cg Empty Group", 0, {Text(members)}, "the members of a group");
}

TEST_F(ListClientsTest, ListsTheMembersOfAGroup) {
    traceCalls();
    struct Case {
        std::string group;
        int code;
        std::vector<ytest::Printed> printed;
    } cases[] = {
        {"Linux Servers", 0, {Text(kLinuxServers)}},
        {"linux servers", 0, {Text(kLinuxServersTwin)}},
        {"Empty Group", 0, {}},
        {"No Such Group", 2, {Error("client: Error 0x40000007: The client group does not exist.\n")}},
    };
    for (const Case& c : cases) {
        clearJournal();
        expectRun(yclListClients, " -cg " + c.group, c.code, c.printed, c.group);
        ysdk::admin::JournalEntry sent = firstCall("YSDKGetClients");
        EXPECT_EQ(sent.field("group"), c.group);
        EXPECT_EQ(sent.field("groupFlag"), "1");
        EXPECT_EQ(calls().back(), "YSDKDeInitialize") << c.group;
    }
}

TEST_F(ListClientsTest, AnswersWhatTheHubserveHandsBack) {
    traceCalls();
    const std::string kNoClients = "client: Error 0xc: There are no clients returned by Server.\n";
    const std::string kUnreachable = "client: Error 0x202: The Hubserve cannot be reached\n";
    const std::string kNotSignedIn =
        "client: Error 0x40000001: Not signed in to the Hubserve, or the session has ended. Sign in with ylogin.\n";
    struct Case {
        const char* what;
        std::string args;
        bool nullArray;
        std::string failingCall;
        YSDKResult failure;
        int code;
        std::vector<ytest::Printed> printed;
        std::vector<std::string> calls;
    } cases[] = {
        {"no array", "", true, "", 0, 2, {Error(kNoClients)},
         {"YSDKInitialize", "YSDKGetClients", "YSDKDeInitialize"}},
        {"no array and the close fails", "", true, "YSDKDeInitialize", 0x202, 2,
         {Error(kNoClients), Error(kUnreachable)}, {"YSDKInitialize", "YSDKGetClients", "YSDKDeInitialize"}},
        {"no member array", " -cg Linux Servers", true, "", 0, 0, {},
         {"YSDKInitialize", "YSDKGetClients", "YSDKDeInitialize"}},
        {"the listing fails", "", false, "YSDKGetClients", 0x202, 2, {Error(kUnreachable)},
         {"YSDKInitialize", "YSDKGetClients", "YSDKDeInitialize"}},
        {"the close fails after the table", "", false, "YSDKDeInitialize", 0x202, 2,
         {Text(kAllClients), Error(kUnreachable)}, {"YSDKInitialize", "YSDKGetClients", "YSDKDeInitialize"}},
        {"the session is refused", "", false, "YSDKInitialize", ysdk::kCode<"NotSignedIn">, 2, {Error(kNotSignedIn)},
         {"YSDKInitialize"}},
    };
    for (const Case& c : cases) {
        clearFaults();
        if (c.nullArray) answerNullArray("YSDKGetClients");
        if (!c.failingCall.empty()) failCall(c.failingCall, c.failure);
        expectRun(yclListClients, c.args, c.code, c.printed, c.what);
        clearJournal();
        ytest::runCommand(yclListClients, c.args);
        EXPECT_EQ(calls(), c.calls) << c.what;
    }
}

// A null array that claims entries: without a group it is the listing's own
// "no clients" error, whatever it claims; a group's member listing, which
// takes a null array of no entries as no members, reports it as a list
// without its entries.
TEST_F(ListClientsTest, ANullArrayThatClaimsEntries) {
    answerNullArray("YSDKGetClients", 0, 4);
    expectRun(yclListClients, "", 2, {Error("client: Error 0xc: There are no clients returned by Server.\n")},
              "all clients");
    expectRun(yclListClients, " -cg Linux Servers", 2,
              {Error("client: Error 0x304: The Hubserve answered a list without its entries.\n")}, "members");
}

// A token file the caller names and that cannot be read is named with the
// reason; the instance's own token file missing means only that nobody has
// signed in, and a token no session has means the session has ended.
TEST_F(ListClientsTest, ATokenFileThatCannotBeReadIsNamed) {
    const std::string fifo = root + "/token.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string empty = root + "/empty.token";
    ytest::writeFile(empty, " \n");
    const std::string large = root + "/large.token";
    ytest::writeFile(large, std::string(5000, 'a'));
    const std::string stale = root + "/stale.token";
    ytest::writeFile(stale, "ytk1:hs1.example.com:" + std::string(64, '0') + "\n");
    const auto unread = [](const std::string& file, const std::string& reason) {
        return "client: Error 0x40000001: Not signed in to the Hubserve: the token file " + file +
               " cannot be read (" + reason + "). Sign in with ylogin, or name a token file it wrote.\n";
    };
    const std::string notSignedIn =
        "client: Error 0x40000001: Not signed in to the Hubserve, or the session has ended. Sign in with ylogin.\n";
    struct Case {
        const char* what;
        std::string args;
        std::string err;
    } cases[] = {
        {"a missing file", " -tf " + root + "/missing.token", unread(root + "/missing.token", "No such file or directory")},
        {"a folder", " -tf " + root, unread(root, "not a regular file")},
        {"a FIFO", " -tf " + fifo, unread(fifo, "not a regular file")},
        {"a file of blanks", " -tf " + empty, unread(empty, "it holds no token")},
        {"a file larger than a token", " -tf " + large, unread(large, "larger than a token file can be")},
        {"a token no session has", " -tf " + stale, notSignedIn},
    };
    for (const Case& c : cases) expectRun(yclListClients, c.args, 2, {Error(c.err)}, c.what);

    // Without a token file named, a missing default token means not signed in.
    ASSERT_EQ(unlink(ysdk::defaultTokenPath().c_str()), 0);
    expectRun(yclListClients, "", 2, {Error(notSignedIn)}, "no default token");
}

TEST_F(ListClientsTest, AnEmptyHubcellPrintsNothing) {
    changeHubcell("DELETE FROM clients; UPDATE snapshots SET mounted = 'No', mount_host = '', mount_path = '';");
    expectRun(yclListClients, "", 0, {});
}

}  // namespace list_clients_test
