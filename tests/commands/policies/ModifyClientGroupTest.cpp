#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ycommand/Commands.h"

namespace modify_client_group_test {

using ytest::Error;
using ytest::Line;
using ytest::Text;

const std::string kUsage =
    "Usage: clientgroup [-hs hubserver] -o add|delete -c client -cg clientgroup [-af argsfile] [-tf tokenfile] "
    "[-tk token] [-h]\n";

class ModifyClientGroupTest : public ytest::CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        traceCalls();
    }
    // The Hubcell's groups and members, with a member id 99 in Linux Servers
    // whose client record is gone, as a Hubserve may list it.
    void resetGroups() {
        leaveInvariantUnchecked("foreign_keys_hold", "Linux Servers lists a member whose client is gone");
        changeHubcellUnchecked(
            "DELETE FROM client_group_members; INSERT INTO client_group_members(group_id, client_id) VALUES "
            "(1, 1), (1, 3), (1, 4), (1, 99), (2, 2), (4, 6);");
    }
    // What `ylist client -cg <group>` prints.
    std::string members(const std::string& group) {
        ytest::CommandRun run = ytest::runCommand(yclListClients, " -cg " + group);
        EXPECT_EQ(run.code, 0) << run.err;
        return run.out;
    }
};

std::string NameList(const std::vector<std::string>& names) {
    // The column is as wide as its longest name and four blanks.
    size_t width = 4;
    for (const std::string& name : names) width = std::max(width, name.size());
    width += 4;
    std::string list = Line({{"NAME", width}}) + Line({{"----", width}});
    for (const std::string& name : names) list += Line({{name, width}});
    return list;
}

TEST_F(ModifyClientGroupTest, SendsTheWholeNewMemberList) {
    struct Case {
        const char* what;
        std::string args;
        std::string group;        // clientGroup.id sent
        std::string groupName;    // clientGroup.name sent: as typed
        std::string sent;         // the member list sent, id:name
        std::string listedGroup;  // the group listed afterwards
        std::string listed;
    } cases[] = {
        {"add keeps the member without a record, the new one as typed", " -o add -c WINSRV01 -cg Linux Servers", "1",
         "Linux Servers", "1:linux01|3:mixed13|4:mixed12|99:|2:WINSRV01", "Linux Servers",
         NameList({"linux01", "mixed12", "mixed13", "winsrv01"})},
        {"delete keeps the member without a record", " -o delete -c Mixed13 -cg Linux Servers", "1", "Linux Servers",
         "1:linux01|4:mixed12|99:", "Linux Servers", NameList({"linux01", "mixed12"})},
        {"add to an empty group", " -o add -c winsrv01 -cg Empty Group", "3", "Empty Group", "2:winsrv01",
         "Empty Group", NameList({"winsrv01"})},
        {"a client named twice, in two spellings: the last one", " -o add -c winsrv01 -cg Empty Group -c WINSRV01",
         "3", "Empty Group", "2:WINSRV01", "Empty Group", NameList({"winsrv01"})},
        {"delete of the only member", " -o delete -c winsrv01 -cg WINDOWS SERVERS", "2", "WINDOWS SERVERS", "",
         "Windows Servers", ""},
        {"the client of exactly the typed name", " -o add -c oldhost -cg Empty Group", "3", "Empty Group",
         "5:oldhost", "Empty Group", NameList({"oldhost"})},
        // The listing takes the first group of the name in any case: Linux Servers is seen unchanged.
        {"the group of exactly the typed name", " -o add -c winsrv01 -cg LINUX SERVERS", "4", "LINUX SERVERS",
         "6:OLDHOST|2:winsrv01", "Linux Servers", NameList({"linux01", "mixed12", "mixed13"})},
    };
    for (const Case& c : cases) {
        resetGroups();
        clearJournal();
        ytest::CommandRun run = ytest::runCommand(yclModifyClientGroup, c.args);
        const std::string operation = c.args.substr(4, c.args.find(' ', 4) - 4);
        EXPECT_EQ(run.code, 0) << c.what << run.err;
        EXPECT_EQ(run.out, "ymodify clientgroup <" + operation + "> operation successful.\n") << c.what;
        expectSent("YSDKClientGroupControl",
                   {"reserved", "operation", "clientGroup.id", "clientGroup.name", "members", "description"},
                   {"0", "3", c.group, c.groupName, c.sent, ""}, c.what);
        EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKGetClientGroups", "YSDKGetClients",
                                                     "YSDKClientGroupControl", "YSDKDeInitialize"}))
            << c.what;
        EXPECT_EQ(members(c.listedGroup), c.listed) << c.what;
        // The same change again is refused: the store holds the new list.
        clearJournal();
        run = ytest::runCommand(yclModifyClientGroup, c.args);
        EXPECT_EQ(run.code, 1) << c.what;
        EXPECT_TRUE(journal("YSDKClientGroupControl").empty()) << c.what;
    }
    // The member kept without a record is named in the debug log.
    EXPECT_NE(ytest::readFile(instance + "/Log/ycommand.log")
                  .find("Client group member [99] has no client record; kept without a name"),
              std::string::npos);
}

TEST_F(ModifyClientGroupTest, Refusals) {
    resetGroups();
    const std::string usage = kUsage + ytest::kUsageHint;
    const std::string longName(1024, 'g');
    const std::string longestName(1023, 'g');
    const std::string helpPage = ytest::HelpPage(
        "Modifies the clientgroup", kUsage,
        {{"hs", "Hubserver host name"},
         {"o", "Operation to be performed on the clientgroup"},
         {"c", "Client computer name"},
         {"cg", "Client Group name"},
         {"af", "Reads arguments from a file"},
         {"tf", "Reads token from a file"},
         {"tk", "Token string"},
         {"h", "Displays help"}});
    const ytest::RunCase cases[] = {
        {"already a member, names in other cases", " -o add -c WINSRV01 -cg windows servers", 1,
         {Error("clientgroup: Error 0x303: Client <WINSRV01> is already part of ClientGroup <windows servers>\n")}},
        // Without a record of exactly the typed name, two in other cases leave unsaid which was meant.
        {"a group name that two groups have in other cases", " -o add -c winsrv01 -cg linux servers", 2,
         {Error("clientgroup: Error 0x303: ClientGroup name linux servers is ambiguous: none has exactly this name "
                "and several differ from it only in case\n")}},
        {"a client name that two clients have in other cases", " -o add -c OldHost -cg Empty Group", 2,
         {Error("clientgroup: Error 0x303: Client name OldHost is ambiguous: none has exactly this name and several "
                "differ from it only in case\n")}},
        {"not a member", " -o delete -c winsrv01 -cg Linux Servers", 1,
         {Error("clientgroup: Error 0x303: Client <winsrv01> is not part of ClientGroup <Linux Servers>\n")}},
        {"a group name with a suffix missing", " -o add -c winsrv01 -cg Linux Server", 1,
         {Error("clientgroup: Error 0x303: Invalid ClientGroup name Linux Server\n")}},
        {"a client name with a suffix missing", " -o add -c winsrv0 -cg Linux Servers", 2,
         {Error("clientgroup: Error 0x303: Invalid Client name winsrv0\n")}},
        {"a group name that just fits is looked up", " -o add -c winsrv01 -cg " + longestName, 1,
         {Error("clientgroup: Error 0x303: Invalid ClientGroup name " + longestName + "\n")}},
        {"no client", " -o add -cg Linux Servers", 1,
         {Error("clientgroup: Error 0x302: Client name not specified\n"), Text(usage)}},
        {"no group", " -o add -c winsrv01", 1,
         {Error("clientgroup: Error 0x302: ClientGroup name not specified\n"), Text(usage)}},
        {"no operation", " -c winsrv01 -cg Linux Servers", 1,
         {Error("clientgroup: Error 0x302: Operation not specified\n"), Text(usage)}},
        {"Add with a capital", " -o Add -c winsrv01 -cg Linux Servers", 1,
         {Error("clientgroup: Error 0x301: Unsupported operation\n"), Text(usage)}},
        {"remove", " -o remove -c winsrv01 -cg Linux Servers", 1,
         {Error("clientgroup: Error 0x301: Unsupported operation\n"), Text(usage)}},
        {"a group name that does not fit", " -o add -c winsrv01 -cg " + longName, 1,
         {Error("clientgroup: Error 0x305: ClientGroup name cannot be more than 1023 characters\n")}},
        {"a client name that does not fit", " -o add -c " + longName + " -cg Linux Servers", 1,
         {Error("clientgroup: Error 0x305: Client name cannot be more than 1023 characters\n")}},
        {"an unreadable argument file", " -af /nonexistent/args", 1,
         {Error("clientgroup: Error 0x30a: Unable to open the file [/nonexistent/args] given with the option -af.\n")}},
        {"help", " -h", 0, {Text(helpPage)}},
    };
    // Refusals of the member list come after the look-ups; every other code 1 before the session.
    const std::string afterLookups[] = {"already a member, names in other cases", "not a member",
                                        "a group name with a suffix missing",
                                        "a group name that just fits is looked up"};
    expectRuns(yclModifyClientGroup, cases, [&](const ytest::RunCase& c) {
        if (std::find(std::begin(afterLookups), std::end(afterLookups), c.what) == std::end(afterLookups))
            expectNoCallOnUsageError(c);
        else
            EXPECT_EQ(calls().back(), "YSDKDeInitialize") << c.what;
        EXPECT_TRUE(journal("YSDKClientGroupControl").empty()) << c.what;
    });
    EXPECT_EQ(members("Linux Servers"), NameList({"linux01", "mixed12", "mixed13"}));
}

TEST_F(ModifyClientGroupTest, ArgumentFileAloneDoesTheJob) {
    resetGroups();
    const std::string file = root + "/group.args";
    ytest::writeFile(file,
                     "[client]\nwinsrv01\n[clientgroup]\nEmpty Group\n[operation]\nadd\n"
                     "[description]\nfirst line\nsecond line\n");
    ytest::CommandRun run = ytest::runCommand(yclModifyClientGroup, " -af " + file);
    EXPECT_EQ(run.code, 0) << run.err;
    expectSent("YSDKClientGroupControl", {"clientGroup.name", "members", "description"},
               {"Empty Group", "2:winsrv01", "first line|second line"}, "the file alone");
    EXPECT_EQ(members("Empty Group"), NameList({"winsrv01"}));
    // An option after -af wins over the file; one before loses to it.
    clearJournal();
    run = ytest::runCommand(yclModifyClientGroup, " -af " + file + " -o delete");
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "ymodify clientgroup <delete> operation successful.\n");
    clearJournal();
    run = ytest::runCommand(yclModifyClientGroup, " -o delete -af " + file);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "ymodify clientgroup <add> operation successful.\n");
}

TEST_F(ModifyClientGroupTest, HubserveFailuresChangeNothing) {
    resetGroups();
    for (const char* call : {"YSDKGetClientGroups", "YSDKGetClients", "YSDKClientGroupControl"}) {
        failCall(call, 0x202);
        clearJournal();
        ytest::CommandRun run = ytest::runCommand(yclModifyClientGroup, " -o add -c winsrv01 -cg Empty Group");
        EXPECT_EQ(run.code, 2) << call;
        EXPECT_EQ(run.err, "clientgroup: Error 0x202: The Hubserve cannot be reached\n") << call;
        EXPECT_EQ(run.out, "") << call;
        EXPECT_EQ(calls().back(), "YSDKDeInitialize") << call;
        clearFaults();
        EXPECT_EQ(members("Empty Group"), "") << call;
    }
}

}  // namespace modify_client_group_test
