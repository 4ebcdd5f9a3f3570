// Which protected files a path asked for selects, on a Windows and on a Linux
// agent alike through every command that reads the index: yoperation restore
// (the files a restore job would write), yoperation find (its result file),
// ylist backupfiles and a browse request sent with yoperation execute (the
// files they list). Each case puts one file in the index of the agent's
// client and asks for one path: a plain path selects the file and what lies
// below it, and a file below the protected folder is restored and found too
// (the browse lists index entries only); a path with * or ? is a pattern.

#include <set>
#include <string>
#include <vector>

#include "services/AppTypes.h"
#include "support/CommandTest.h"
#include "ycommand/Commands.h"
#include "ysdk/Paths.h"

namespace {

using ysdk::paths::Family;

int Restore(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    return yclRestore(std::move(args), true, mode, out, argvMode, argv, argc);
}
int Find(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    return yclRestore(std::move(args), false, mode, out, argvMode, argv, argc);
}
int Execute(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    return yclExecute(std::move(args), mode, out, argvMode, argv, argc, nullptr, 0);
}

// The client of the test Hubcell whose agent's paths are of a family, with
// the agent's backup set and subclient that hold the file.
struct Agent {
    const char* client;
    const char* typeName;   // the -a word
    const char* agentName;  // the name a browse request's entity gives
    int clientId, backupSetId, subclientId;
    const char* destination;
};
Agent AgentOf(Family family) {
    switch (family) {
    case Family::Windows: return {"winsrv01", "Y_WINDOWS_FS", "Windows File System", 2, 5, 7, "E:\\r"};
    case Family::Posix: return {"linux01", "Y_LINUX_FS", "Linux File System", 1, 1, 2, "/tmp/r"};
    }
    return {};
}

enum class Selected {
    No,
    Yes,         // the protected file itself, by every command
    BelowEntry,  // the path asked for, below the protected folder: restored and found, never listed
};

struct PathCase {
    Family family;
    const char* protectedPath;
    const char* asked;
    Selected selected;
    bool inBackupSet = true;  // false: the file has no backup set, and no request names one
};

const PathCase kCases[] = {
    // Windows: '\' and '/' separate, drives and names in any case.
    {Family::Windows, "D:\\Shares", "D:\\Shares\\Finance\\budget.xlsx", Selected::BelowEntry},
    {Family::Windows, "D:\\Shares", "d:\\shares\\Finance", Selected::BelowEntry},
    {Family::Windows, "D:\\Shares", "D:\\Shares", Selected::Yes},
    {Family::Windows, "D:\\Shares", "D:\\Shares\\", Selected::Yes},
    {Family::Windows, "D:\\Shares", "D:\\", Selected::Yes},
    {Family::Windows, "D:\\Shares", "d:", Selected::Yes},
    {Family::Windows, "D:\\Shares", "\\", Selected::Yes},
    {Family::Windows, "D:\\Shares", "C:\\", Selected::No},
    {Family::Windows, "D:\\Shares", "E:\\Shares", Selected::No},
    {Family::Windows, "D:\\SharesX", "D:\\Shares", Selected::No},
    {Family::Windows, "D:\\Shares", "D:\\SharesX\\a.txt", Selected::No},
    {Family::Windows, "D:\\Shares", "D:\\Share", Selected::No},
    {Family::Windows, "D:\\Shares\\Finance", "d:/SHARES/finance/", Selected::Yes},
    {Family::Windows, "D:\\Shares\\Finance", "D:/Shares", Selected::Yes},
    {Family::Windows, "C:\\", "c:\\Users\\me", Selected::BelowEntry},
    {Family::Windows, "D:\\Shares\\Ärger.txt", "d:\\shares\\ärger.txt", Selected::Yes},
    {Family::Windows, "D:\\Shares\\Finance\\budget.xlsx", "\\**\\*", Selected::Yes},
    {Family::Windows, "D:\\Shares\\Finance\\budget.xlsx", "D:\\Shares\\*\\*.XLSX", Selected::Yes},
    {Family::Windows, "D:\\Shares\\Finance\\budget.xlsx", "?:/shares/finance/budget.xls?", Selected::Yes},
    {Family::Windows, "D:\\Shares\\Finance\\budget.xlsx", "D:\\Shares\\*.xls", Selected::No},
    {Family::Windows, "D:\\Shares\\Finance\\budget.xlsx", "C:\\*", Selected::No},
    {Family::Windows, "D:\\Shares", "d:\\shares\\Finance", Selected::BelowEntry, false},
    {Family::Windows, "D:\\Shares\\Finance\\budget.xlsx", "d:\\*\\BUDGET.xlsx", Selected::Yes, false},
    // Linux: '/' alone separates, names in their case, and '\' is a character of names.
    {Family::Posix, "/var/www", "/var/www/html/index.html", Selected::BelowEntry},
    {Family::Posix, "/var/www", "/var/www", Selected::Yes},
    {Family::Posix, "/var/www", "/var/www/", Selected::Yes},
    {Family::Posix, "/var/www", "/", Selected::Yes},
    {Family::Posix, "/var/www", "/var/WWW", Selected::No},
    {Family::Posix, "/var/wwwX", "/var/www", Selected::No},
    {Family::Posix, "/var/www", "/var/wwwX/a", Selected::No},
    {Family::Posix, "/var/www", "\\var\\www", Selected::No},
    {Family::Posix, "/var/www/a\\b.txt", "/var/www/a\\b.txt", Selected::Yes},
    {Family::Posix, "/var/www/a\\b.txt", "/var/www/a\\*", Selected::Yes},
    {Family::Posix, "/var/www/html/index.html", "/var/*/index.html", Selected::Yes},
    {Family::Posix, "/var/www/html/index.html", "/var/www/html/index.htm?", Selected::Yes},
    {Family::Posix, "/var/www/html/index.html", "/var/www/html/INDEX.*", Selected::No},
    {Family::Posix, "/var/www", "/var/www/html", Selected::BelowEntry, false},
};

class ProtectedPathsTest : public ytest::CommandTest {
protected:
    // Makes the file the only one in the index of both clients.
    void protect(const PathCase& c, const Agent& agent) {
        changeHubcell("DELETE FROM protected_files WHERE client_id IN (1, 2)");
        const std::string backupSet = c.inBackupSet ? std::to_string(agent.backupSetId) : "NULL";
        const std::string subclient = c.inBackupSet ? std::to_string(agent.subclientId) : "NULL";
        changeHubcell("INSERT INTO protected_files(client_id, backup_set_id, subclient_id, job_id, path, backup_time, "
                      "size, version) VALUES (" + std::to_string(agent.clientId) + ", " + backupSet + ", " +
                      subclient + ", NULL, '" + c.protectedPath + "', 1700000000, 7, 1)");
    }

    // The request of a browse: a Find for a pattern, else a Browse of the
    // folder and all below it.
    std::string browseRequest(const PathCase& c, const Agent& agent) {
        const bool pattern = std::string(c.asked).find_first_of("*?") != std::string::npos;
        const std::string backupSet = c.inBackupSet ? "\" backupsetName=\"defaultBackupSet" : "";
        const std::string request = root + "/request.xml";
        ytest::writeFile(request, std::string("<databrowse_BrowseRequest opType=\"") + (pattern ? "Find" : "Browse") +
                                      "\"><entity _type_=\"0\" appName=\"" + agent.agentName + backupSet +
                                      "\" clientName=\"" + agent.client + "\"/>" +
                                      (pattern ? "<options recurse=\"1\" pathsArePatterns=\"1\"/>"
                                               : "<options recurse=\"1\"/>") +
                                      "<paths path=\"" + c.asked +
                                      "\"/></databrowse_BrowseRequest>");
        return request;
    }
};

// The path a command names a selected file by.
std::string Shown(const PathCase& c) {
    if (c.selected != Selected::BelowEntry) return c.protectedPath;
    std::string asked = c.asked;
    while (asked.ends_with('\\') || asked.ends_with('/')) asked.pop_back();
    return asked;
}

// A path as ylist backupfiles writes it in a CSV line: a backslash before each backslash.
std::string CsvPath(const std::string& path) {
    std::string escaped;
    for (char c : path) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return escaped;
}

TEST_F(ProtectedPathsTest, APathSelectsTheSameFilesThroughEveryCommandInTheFamilyOfItsAgent) {
    const std::string results = root + "/results.txt";
    const std::string listed = root + "/listed.csv";
    const std::string answered = root + "/answered.xml";
    std::set<Family> covered;
    for (const PathCase& c : kCases) {
        const Agent agent = AgentOf(c.family);
        SCOPED_TRACE(std::string(agent.client) + ": " + c.protectedPath + " asked as " + c.asked);
        covered.insert(c.family);
        protect(c, agent);
        const bool restored = c.selected != Selected::No;
        const bool browsed = c.selected == Selected::Yes;
        std::vector<std::string> backupSet;
        if (c.inBackupSet) backupSet = {"-b", "defaultBackupSet"};

        std::vector<std::string> words = {"yoperation", "restore", "-sc", agent.client, "-a", agent.typeName, "-i",
                                          "DefaultInstanceName"};
        words.insert(words.end(), backupSet.begin(), backupSet.end());
        words.insert(words.end(), {"-spath", c.asked, "-dpath", agent.destination});
        const ytest::CommandRun restore = ytest::runCommandArgv(Restore, words);
        if (restored) {
            EXPECT_EQ(restore.code, 0) << restore.err;
            const ysdk::jobs::JobRecord job = readJob(std::stoll(restore.out));
            EXPECT_EQ(job.target.clientName, agent.client);
            EXPECT_NE(job.options.find(" files=1"), std::string::npos) << job.options;
        } else {
            EXPECT_EQ(restore.code, 2);
            EXPECT_EQ(restore.err, std::string("restore: Error 0x4000001a: None of the paths to restore was found "
                                               "among the protected files, the first being ") +
                                       c.asked + ".\n");
        }

        const std::string arguments = root + "/find.txt";
        ytest::writeFile(arguments, std::string("[sourceclient]\n") + agent.client + "\n[dataagent]\n" +
                                        agent.typeName + "\n" + (c.inBackupSet ? "[backupset]\ndefaultBackupSet\n" : "") +
                                        "[options]\nYR_BROWSE\n[sourcepaths]\n" + c.asked + "\n");
        const ytest::CommandRun find =
            ytest::runCommandArgv(Find, {"yoperation", "find", "-af", arguments, "-rf", results});
        EXPECT_EQ(find.code, 0) << find.err;
        EXPECT_EQ(ytest::readFile(results),
                  restored ? Shown(c) + "\t7\t1\t2023-11-14T22:13:20Z\t0\n" : std::string())
            << "find";

        const std::string request = browseRequest(c, agent);
        const ytest::CommandRun list = ytest::runCommandArgv(
            yclListIndexFiles, {"ylist", "backupfiles", "-af", request, "-dpath", listed, "-opfrmt", "csv"});
        EXPECT_EQ(list.code, 0) << list.err;
        EXPECT_EQ(ytest::readFile(listed), browsed ? "\"" + CsvPath(c.protectedPath) + "\",7,1700000000\r\n" : "")
            << "ylist backupfiles";

        const ytest::CommandRun execute =
            ytest::runCommandArgv(Execute, {"yoperation", "execute", "-af", request, "-file", answered});
        EXPECT_EQ(execute.code, 0) << execute.err;
        EXPECT_EQ(ytest::readFile(answered).find(std::string(">") + c.protectedPath + "</Text>") != std::string::npos,
                  browsed)
            << "yoperation execute: " << ytest::readFile(answered);
    }
    // Every family an agent type of the catalogue reads its paths in has cases.
    for (const YCLAppType& type : YCL_suppAppTypes)
        EXPECT_TRUE(covered.contains(ysdk::paths::familyOf(type.appType))) << type.name;
}

}  // namespace
