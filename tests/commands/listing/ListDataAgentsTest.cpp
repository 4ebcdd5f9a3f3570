#include <algorithm>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "services/AppTypes.h"
#include "support/CommandTest.h"
#include "ycommand/Commands.h"

namespace list_data_agents_test {

using ytest::Error;
using ytest::Line;
using ytest::Text;

class ListDataAgentsTest : public ytest::CommandTest {};

const std::string kUsage =
    "Usage: dataagent [-hs hubserver] [-all] -c client [-tf tokenfile] [-tk token] [-h]\n";
const std::vector<std::string> kCalls{"YSDKInitialize", "YSDKGetClients", "YSDKGetApplicationTypes",
                                      "YSDKDeInitialize"};

// The agent table with the widths of its name and description columns.
std::string AgentTable(size_t nameWidth, size_t descriptionWidth, const std::vector<std::vector<std::string>>& rows) {
    std::string table = Line({{"NAME", nameWidth}, {"DESCRIPTION", descriptionWidth}, {"ACTIVE", 10}}) +
                        Line({{"----", nameWidth}, {"-----------", descriptionWidth}, {"------", 10}});
    for (const auto& row : rows) table += Line({{row[0], nameWidth}, {row[1], descriptionWidth}, {row[2], 10}});
    return table;
}

TEST_F(ListDataAgentsTest, ListsTheAgentsOfOneClient) {
    traceCalls();
    const std::string helpPage =
        ytest::SessionHelpPage("Lists down all the Datapods installed on the given client computer", kUsage,
                               {{"all", "Lists all Datapods available in hubserve"}, {"c", "Client computer name"}});
    const std::string missing = "dataagent: Error 0x302: Client name not specified\n";
    struct Case : ytest::RunCase {
        std::vector<std::string> client;  // id and name sent in the agent request; none when empty
    } cases[] = {
        // Agents 33, 1, 22, 29: the file-system agents fold into one row on a current client.
        {"a current client", " -c mixed13", 0,
         {Text(AgentTable(16, 23, {{"Y_FILESYSTEM", "Windows File System", "Yes"}, {"Y_ORACLE", "Oracle", "Yes"}}))},
         {"3", "mixed13"}},
        {"a client of release 12", " -c mixed12", 0,
         {Text(AgentTable(16, 23, {{"Y_WINXP32_FS", "Windows File System", "Yes"},
                                   {"Y_FS", "File System", "Yes"},
                                   {"Y_ORACLE", "Oracle", "Yes"},
                                   {"Y_LINUX_FS", "Linux File System", "Yes"}}))},
         {"4", "mixed12"}},
        {"the name in another case; an inactive agent", " -c WINSRV01", 0,
         {Text(AgentTable(16, 23,
                          {{"Y_FILESYSTEM", "Windows File System", "Yes"}, {"Y_MSSQL", "SQL Server", "No"}}))},
         {"2", "WINSRV01"}},
        // oldhost (release 11) and OLDHOST (release 13) both match: the one
        // spelled as typed wins, else the later one.
        {"of that name, none spelled as typed: the later client wins", " -c OldHost", 0,
         {Text(AgentTable(16, 21, {{"Y_FILESYSTEM", "Linux File System", "Yes"}}))}, {"6", "OldHost"}},
        {"of that name, the earlier spelled as typed", " -c oldhost", 0,
         {Text(AgentTable(14, 21, {{"Y_LINUX_FS", "Linux File System", "Yes"}}))}, {"5", "oldhost"}},
        {"no such client", " -c nobody", 2, {Error("dataagent: Error 0x303: Invalid Client name nobody\n")}, {}},
        {"no -c", "", 1, {Error(missing), Text(kUsage + ytest::kUsageHint)}, {}},
        {"-c without a value", " -c", 1, {Error(missing), Text(kUsage + ytest::kUsageHint)}, {}},
        {"a name longer than its field", " -c " + std::string(1024, 'c'), 1,
         {Error("dataagent: Error 0x305: Client name cannot be more than 1023 characters\n")}, {}},
        {"help", " -h", 0, {Text(helpPage)}, {}},
    };
    expectRuns(yclListDataAgents, cases, [&](const Case& c) {
        expectSent("YSDKGetApplicationTypes", {"client.id", "client.name"}, c.client, c.what);
    });
    clearJournal();
    ytest::runCommand(yclListDataAgents, " -c mixed13");
    EXPECT_EQ(calls(), kCalls);
    EXPECT_EQ(firstCall("YSDKGetClients").field("group"), "mixed13");
    EXPECT_EQ(firstCall("YSDKGetClients").field("groupFlag"), "0");
}

TEST_F(ListDataAgentsTest, AnAgentTypeTheCatalogueLacks) {
    changeHubcell("INSERT INTO agents(id, client_id, type_id, name, inactive) VALUES (15, 1, 9999, 'Mystery', 1);");
    expectRun(yclListDataAgents, " -c linux01", 0,
              {Text(AgentTable(17, 21, {{"Y_FILESYSTEM", "Linux File System", "Yes"},
                                        {"Y_ORACLE", "Oracle", "Yes"},
                                        {"Y_UNSUPPORTED", "Mystery", "No"}}))});
}

TEST_F(ListDataAgentsTest, AClientWithoutAgentsPrintsNothing) {
    answerNullArray("YSDKGetApplicationTypes");
    expectRun(yclListDataAgents, " -c mixed13", 0, {}, "no array");
    clearFaults();
    changeHubcell("INSERT INTO clients(id, name, os) VALUES (7, 'bare', 'Linux');");
    expectRun(yclListDataAgents, " -c bare", 0, {}, "an empty array");
    answerNullArray("YSDKGetClients");
    expectRun(yclListDataAgents, " -c bare", 2, {Error("dataagent: Error 0x303: Invalid Client name bare\n")},
              "no client array");
}

TEST_F(ListDataAgentsTest, AllListsTheCatalogueWithoutTheHubserve) {
    traceCalls();
    const std::vector<std::string> cases{" -all", " -all -tf /tmp/token -tk abc", " -c mixed13 -all",
                                         " -hs nowhere -all", " -ALL -hs " + std::string(300, 'h')};
    for (const std::string& args : cases) {
        clearJournal();
        ytest::CommandRun run = ytest::runCommand(yclListDataAgents, args);
        EXPECT_EQ(run.code, 0) << args;
        EXPECT_EQ(run.err, "") << args;
        // The column is as wide as the longest name plus 4.
        std::vector<std::string> lines;
        for (size_t start = 0, end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(run.out.substr(start, end - start));
        ASSERT_EQ(lines.size(), 83u) << args << ": header, underline and 81 names";
        const size_t width = lines[0].size();
        EXPECT_EQ(lines[0], ytest::Cell("NAME", width)) << args;
        EXPECT_EQ(lines[1], ytest::Cell("----", width)) << args;
        EXPECT_EQ(lines[2], ytest::Cell("Y_SHAREPOINT_SERVER", width)) << args;
        EXPECT_EQ(lines[3], ytest::Cell("Y_SHAREPOINT_SERVER", width)) << args;
        EXPECT_NE(std::find(lines.begin(), lines.end(), ytest::Cell("Y_FILESYSTEM", width)), lines.end()) << args;
        EXPECT_TRUE(calls().empty()) << args << ": no SDK call";
    }
}

// The README's table of agent words: each word names its type's number, is
// printed by -all as the table says (folded into Y_FILESYSTEM or as itself),
// and every word of the catalogue that -all leaves out is in the table.
TEST_F(ListDataAgentsTest, TheReadmeListsTheWordsAllFoldsWithTheirTypeNumbers) {
    const ytest::CommandRun run = ytest::runCommand(yclListDataAgents, " -all");
    ASSERT_EQ(run.code, 0) << run.err;
    std::set<std::string> printed;
    for (size_t start = 0, end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = run.out.substr(start, end - start);
        printed.insert(line.substr(0, line.find(' ')));
    }
    const std::string readme = ytest::readmeText();
    const size_t table = readme.find("| word | type | `ylist dataagent -all` prints |");
    ASSERT_NE(table, std::string::npos);
    const std::regex row("^\\| (`Y_[A-Z0-9_]+`(?:, `Y_[A-Z0-9_]+`)*) \\| ([0-9]+) \\| `(Y_[A-Z0-9_]+)` \\|$");
    const std::regex word("`(Y_[A-Z0-9_]+)`");
    std::set<std::string> listed;
    std::istringstream lines(readme.substr(table, readme.find("\n\n", table) - table));
    for (std::string line; std::getline(lines, line);) {
        std::smatch cells;
        if (!std::regex_match(line, cells, row)) continue;
        const std::string words = cells[1];
        for (std::sregex_iterator at(words.begin(), words.end(), word), end; at != end; ++at) {
            const std::string name = (*at)[1];
            listed.insert(name);
            EXPECT_EQ(GetAppType(name), std::stoi(cells[2])) << name;
            EXPECT_TRUE(printed.count(cells[3])) << name << ": -all prints " << cells[3];
            EXPECT_EQ(printed.count(name) == 1, name == cells[3]) << name;
        }
    }
    EXPECT_GT(listed.size(), 20u);
    for (const YCLAppType& type : YCL_suppAppTypes) {
        if (type.appType == 0) break;
        if (!printed.count(type.name)) {
            EXPECT_TRUE(listed.count(type.name)) << type.name << " is not in the README";
        }
    }
}

TEST_F(ListDataAgentsTest, AFailingCallPrintsOnlyItsError) {
    traceCalls();
    expectFailuresPrintNothing(yclListDataAgents, "dataagent", " -c mixed13", kCalls);
}

}  // namespace list_data_agents_test
