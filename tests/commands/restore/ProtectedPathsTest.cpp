// Which protected files a path asked for selects, on a Windows and on a Linux
// agent alike, through every road that reads the index: yoperation restore
// (the files a restore job would write), yoperation find (its result file),
// ylist backupfiles and a browse request sent with yoperation execute (the
// files they list). Each case puts one file in the index of the agent's
// client and asks for one path: a plain path selects the file and what lies
// below it, and a file below the protected folder is restored and found too
// (the browse lists index entries only); a path with * or ? is a pattern,
// which also selects a folder below which a match may lie; a browse of a
// folder alone shows the folder on the way to what lies deeper; a path with a
// "." or ".." segment is refused by every road. The cases of several paths
// follow: a restore is refused when one of them is not held.

#include <set>
#include <string>
#include <vector>

#include "services/AppTypes.h"
#include "support/CommandTest.h"
#include "xmlmsg/BrowseMessages.h"
#include "ycommand/Commands.h"
#include "ysdk/Paths.h"

namespace protected_paths_test {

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

// The roads that read the index of protected files.
enum class Road { Restore, Find, BackupFiles, ExecuteBrowse };
constexpr Road kRoads[] = {Road::Restore, Road::Find, Road::BackupFiles, Road::ExecuteBrowse};
const char* NameOf(Road road) {
    switch (road) {
    case Road::Restore: return "yoperation restore";
    case Road::Find: return "yoperation find";
    case Road::BackupFiles: return "ylist backupfiles";
    case Road::ExecuteBrowse: return "yoperation execute";
    }
    return "";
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
    Yes,         // the protected file itself, by every road
    BelowEntry,  // the path asked for, below the protected folder: restored and found, never listed
    Leading,     // restored and found as the file itself; a browse of the folder alone lists the folder on the way
    Refused,     // a "." or ".." segment: every road refuses the path
};
constexpr Selected kSelections[] = {Selected::No, Selected::Yes, Selected::BelowEntry, Selected::Leading,
                                    Selected::Refused};

// How the browse roads ask for a path: a pattern always as a Find (patterns,
// recursing); a plain path as a Browse of the folder and all below it, of
// the folder alone, or as a Find.
enum class Browse { Recursing, FolderAlone, Find };

struct PathCase {
    Family family;
    const char* protectedPath;
    const char* asked;
    Selected selected;
    bool inBackupSet = true;  // false: the file has no backup set, and no request names one
    const char* named = nullptr;  // Leading: the folder a browse lists; Refused: the segment refused
    Browse browse = Browse::Recursing;
};

const PathCase kCases[] = {
    // Windows: '\' and '/' separate, drives and names by case alone.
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
    {Family::Windows, "D:\\Straße", "D:\\STRAẞE\\x", Selected::BelowEntry},
    // No compatibility form, nothing dropped or expanded, no ASCII letter from beyond ASCII.
    {Family::Windows, "D:\\Shares", "D:\\ＳＨＡＲＥＳ\\x", Selected::No},
    {Family::Windows, "D:\\Shares", "D:\\Sha\u200Bres", Selected::No},
    {Family::Windows, "D:\\Shares", "D:\\Shareſ\\x", Selected::No},
    {Family::Windows, "D:\\files", "D:\\ﬁles", Selected::No},
    {Family::Windows, "D:\\Straße", "D:\\STRASSE", Selected::No},
    // Patterns: whole paths, and what may lie below a protected path.
    {Family::Windows, "D:\\Shares\\Finance\\budget.xlsx", "\\**\\*", Selected::Yes},
    {Family::Windows, "D:\\Shares\\Finance\\budget.xlsx", "D:\\Shares\\*\\*.XLSX", Selected::Yes},
    {Family::Windows, "D:\\Shares\\Finance\\budget.xlsx", "?:/shares/finance/budget.xls?", Selected::Yes},
    {Family::Windows, "D:\\Shares\\Finance\\budget.xlsx", "D:\\Shares\\Finance\\budget.xl?", Selected::No},
    // '*' crosses separators: a match may lie below any protected path.
    {Family::Windows, "D:\\Shares\\Finance\\budget.xlsx", "D:\\Shares\\*.xls", Selected::Yes},
    {Family::Windows, "D:\\Shares\\Finance\\budget.xlsx", "C:\\*", Selected::No},
    {Family::Windows, "D:\\Shares", "D:\\Shares\\*", Selected::Yes},
    {Family::Windows, "D:\\Shares", "*.xlsx", Selected::Yes},
    {Family::Windows, "D:\\Shares", "d:\\shares\\finance\\*.XLSX", Selected::Yes},
    {Family::Windows, "D:\\Shares", "E:\\*", Selected::No},
    {Family::Windows, "D:\\Shares", "D:\\Share\\*", Selected::No},
    {Family::Windows, "D:\\Shares", "D:\\ＳＨＡＲＥＳ\\*", Selected::No},
    // '?' is one character as typed: ß is one.
    {Family::Windows, "D:\\Straße", "D:\\Stra?e", Selected::Yes},
    {Family::Windows, "D:\\Straße", "D:\\STRA?E", Selected::Yes},
    {Family::Windows, "D:\\Straße", "D:\\Stra??e", Selected::No},
    // A browse of the folder alone shows the folders on the way; a Find of a folder searches below it.
    {Family::Windows, "D:\\Shares\\Finance", "D:\\", Selected::Leading, true, "D:\\Shares", Browse::FolderAlone},
    {Family::Windows, "D:\\Shares\\Finance", "\\", Selected::Leading, true, "D:", Browse::FolderAlone},
    {Family::Windows, "D:\\Shares", "\\", Selected::Leading, true, "D:", Browse::FolderAlone},
    {Family::Windows, "D:\\Shares", "d:", Selected::Yes, true, nullptr, Browse::FolderAlone},
    {Family::Windows, "D:\\Shares", "D:\\", Selected::Yes, true, nullptr, Browse::Find},
    {Family::Windows, "D:\\Shares", "D:", Selected::Yes, true, nullptr, Browse::Find},
    {Family::Windows, "D:\\Shares", "\\", Selected::Yes, true, nullptr, Browse::Find},
    // Without a backup set.
    {Family::Windows, "D:\\Shares", "d:\\shares\\Finance", Selected::BelowEntry, false},
    {Family::Windows, "D:\\Shares\\Finance\\budget.xlsx", "d:\\*\\BUDGET.xlsx", Selected::Yes, false},
    {Family::Windows, "D:\\Shares", "D:\\Shares\\..\\Windows", Selected::Refused, false, ".."},
    // "." and ".." segments, '/' separating too, and after a drive.
    {Family::Windows, "D:\\Shares", "D:\\Shares\\..\\Windows\\System32\\config\\SAM", Selected::Refused, true, ".."},
    {Family::Windows, "D:\\Shares", "D:\\Shares\\.\\Finance", Selected::Refused, true, "."},
    {Family::Windows, "D:\\Shares", "d:/shares/../x", Selected::Refused, true, ".."},
    {Family::Windows, "D:\\Shares", "D:..\\Windows", Selected::Refused, true, ".."},
    {Family::Windows, "D:\\Shares", "D:\\Shares\\..\\*", Selected::Refused, true, ".."},
    {Family::Windows, "D:\\Shares", "D:\\Shares\\..\\Windows", Selected::Refused, true, "..", Browse::FolderAlone},
    {Family::Windows, "D:\\Shares", "D:\\Shares\\a..b", Selected::BelowEntry},
    // Linux: '/' alone separates, names in their case, and '\' is a character of names.
    {Family::Posix, "/var/www", "/var/www/html/index.html", Selected::BelowEntry},
    {Family::Posix, "/var/www", "/var/www", Selected::Yes},
    {Family::Posix, "/var/www", "/var/www/", Selected::Yes},
    {Family::Posix, "/var/www", "/", Selected::Yes},
    {Family::Posix, "/var/www", "/var/WWW", Selected::No},
    {Family::Posix, "/var/wwwX", "/var/www", Selected::No},
    {Family::Posix, "/var/www", "/var/wwwX/a", Selected::No},
    {Family::Posix, "/var/www", "\\var\\www", Selected::No},
    {Family::Posix, "/var/www", "/var/w\u200Bww", Selected::No},
    {Family::Posix, "/srv/Straße", "/srv/STRASSE", Selected::No},
    {Family::Posix, "/srv/Straße", "/srv/straße", Selected::No},
    {Family::Posix, "/var/www/a\\b.txt", "/var/www/a\\b.txt", Selected::Yes},
    {Family::Posix, "/var/www/a\\b.txt", "/var/www/a\\*", Selected::Yes},
    {Family::Posix, "/var/www/html/index.html", "/var/*/index.html", Selected::Yes},
    {Family::Posix, "/var/www/html/index.html", "/var/www/html/index.htm?", Selected::Yes},
    {Family::Posix, "/var/www/html/index.html", "/var/www/html/INDEX.*", Selected::No},
    {Family::Posix, "/var/www", "/var/www/*", Selected::Yes},
    {Family::Posix, "/var/www", "*.html", Selected::Yes},
    {Family::Posix, "/var/www", "/var/WWW/*", Selected::No},
    {Family::Posix, "/srv/Straße", "/srv/Stra?e", Selected::Yes},
    {Family::Posix, "/srv/Straße", "/srv/Stra??e", Selected::No},
    {Family::Posix, "/var/www", "/", Selected::Leading, true, "/var", Browse::FolderAlone},
    {Family::Posix, "/var/www", "/var", Selected::Yes, true, nullptr, Browse::FolderAlone},
    {Family::Posix, "/var/www", "/var", Selected::Yes, true, nullptr, Browse::Find},
    {Family::Posix, "/var/www", "/", Selected::Yes, true, nullptr, Browse::Find},
    {Family::Posix, "/var/www", "/var/www/html", Selected::BelowEntry, false},
    {Family::Posix, "/var/www", "/var/www/../../etc/shadow", Selected::Refused, true, ".."},
    {Family::Posix, "/var/www", "/var/www/./html", Selected::Refused, true, "."},
    {Family::Posix, "/var/www", "/var/www/..", Selected::Refused, false, ".."},
    {Family::Posix, "/var/www", "/var/www/../*", Selected::Refused, true, ".."},
    {Family::Posix, "/var/www", "/var/www/a\\..\\b", Selected::BelowEntry},
    {Family::Posix, "/var/www", "/var/www/.hidden", Selected::BelowEntry},
};

bool HasWildcard(const std::string& path) { return path.find_first_of("*?") != std::string::npos; }

std::string Trimmed(std::string path) {
    while (path.size() > 1 && (path.ends_with('\\') || path.ends_with('/'))) path.pop_back();
    return path;
}

// A path as ylist backupfiles writes it in a CSV line: a backslash before each backslash.
std::string CsvPath(const std::string& path) {
    std::string escaped;
    for (char c : path) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return escaped;
}

std::string DotSegmentText(const std::string& path, const std::string& segment) {
    return "The path " + path + " holds the segment \"" + segment + "\": give the path without \".\" and \"..\" "
           "segments.";
}

// What the Hubserve answers a restore whose first path not held is `first`.
std::string NotFoundText(const std::string& first, bool noneHeld) {
    return noneHeld ? "None of the paths to restore was found among the protected files, the first being " + first + "."
                    : "Not every path to restore was found among the protected files, the first not found being " +
                          first + ".";
}

class ProtectedPathsTest : public ytest::CommandTest {
protected:
    // Makes the files the only ones in the index of both clients.
    void protect(const Agent& agent, const std::vector<std::string>& paths, bool inBackupSet) {
        changeHubcell("DELETE FROM protected_files WHERE client_id IN (1, 2)");
        const std::string backupSet = inBackupSet ? std::to_string(agent.backupSetId) : "NULL";
        const std::string subclient = inBackupSet ? std::to_string(agent.subclientId) : "NULL";
        for (const std::string& path : paths)
            changeHubcell("INSERT INTO protected_files(client_id, backup_set_id, subclient_id, job_id, path, "
                          "backup_time, size, version) VALUES (" + std::to_string(agent.clientId) + ", " + backupSet +
                          ", " + subclient + ", NULL, '" + path + "', 1700000000, 7, 1)");
    }

    ytest::CommandRun restore(const Agent& agent, const std::vector<std::string>& asked, bool inBackupSet) {
        std::vector<std::string> words = {"yoperation", "restore", "-sc", agent.client, "-a", agent.typeName, "-i",
                                          "DefaultInstanceName"};
        if (inBackupSet) words.insert(words.end(), {"-b", "defaultBackupSet"});
        for (const std::string& path : asked) words.insert(words.end(), {"-spath", path});
        words.insert(words.end(), {"-dpath", agent.destination});
        return ytest::runCommandArgv(Restore, words);
    }

    // Runs a find; answers the run and its result file.
    std::pair<ytest::CommandRun, std::string> find(const Agent& agent, const std::vector<std::string>& asked,
                                                   bool inBackupSet) {
        const std::string arguments = root + "/find.txt";
        const std::string results = root + "/results.txt";
        std::string text = std::string("[sourceclient]\n") + agent.client + "\n[dataagent]\n" + agent.typeName + "\n" +
                           (inBackupSet ? "[backupset]\ndefaultBackupSet\n" : "") + "[options]\nYR_BROWSE\n[sourcepaths]\n";
        for (const std::string& path : asked) text += path + "\n";
        ytest::writeFile(arguments, text);
        ytest::writeFile(results, "left from before\n");
        ytest::CommandRun run = ytest::runCommandArgv(Find, {"yoperation", "find", "-af", arguments, "-rf", results});
        return {run, ytest::readFile(results)};
    }

    // The file of a browse request of the paths: a Find of patterns, else a
    // Browse of each folder, recursing unless it is browsed alone.
    std::string browseRequest(const Agent& agent, const std::vector<std::string>& asked, bool inBackupSet,
                              Browse browse) {
        const bool find = browse == Browse::Find || HasWildcard(asked.front());
        const std::string backupSet = inBackupSet ? "\" backupsetName=\"defaultBackupSet" : "";
        std::string options = "<options recurse=\"1\"/>";
        if (find) options = "<options recurse=\"1\" pathsArePatterns=\"1\"/>";
        else if (browse == Browse::FolderAlone) options = "";
        std::string text = std::string("<databrowse_BrowseRequest opType=\"") + (find ? "Find" : "Browse") +
                           "\"><entity _type_=\"0\" appName=\"" + agent.agentName + backupSet + "\" clientName=\"" +
                           agent.client + "\"/>" + options;
        for (const std::string& path : asked) text += "<paths path=\"" + path + "\"/>";
        const std::string request = root + "/request.xml";
        ytest::writeFile(request, text + "</databrowse_BrowseRequest>");
        return request;
    }

    // Runs ylist backupfiles into a CSV file; answers the run and the file.
    std::pair<ytest::CommandRun, std::string> backupFiles(const std::string& request) {
        const std::string listed = root + "/listed.csv";
        ytest::CommandRun run = ytest::runCommandArgv(
            yclListIndexFiles, {"ylist", "backupfiles", "-af", request, "-dpath", listed, "-opfrmt", "csv"});
        return {run, ytest::readFile(listed)};
    }

    // Runs yoperation execute; answers the run and the responses it wrote.
    std::pair<ytest::CommandRun, std::string> execute(const std::string& request) {
        const std::string answered = root + "/answered.xml";
        ytest::CommandRun run =
            ytest::runCommandArgv(Execute, {"yoperation", "execute", "-af", request, "-file", answered});
        return {run, ytest::readFile(answered)};
    }

    void expectRoad(Road road, const PathCase& c, const Agent& agent);
};

// The path restore and find name a selected file by.
std::string Shown(const PathCase& c) { return c.selected == Selected::BelowEntry ? Trimmed(c.asked) : c.protectedPath; }

// The CSV line of ylist backupfiles for what a browse lists; empty for nothing.
std::string ListedLine(const PathCase& c) {
    switch (c.selected) {
    case Selected::Yes: return "\"" + CsvPath(c.protectedPath) + "\",7,1700000000\r\n";
    case Selected::Leading: return "\"" + CsvPath(c.named) + "\",0,1700000000\r\n";
    default: return "";
    }
}

void ProtectedPathsTest::expectRoad(Road road, const PathCase& c, const Agent& agent) {
    const bool refused = c.selected == Selected::Refused;
    const std::string refusal = refused ? DotSegmentText(c.asked, c.named) : "";
    switch (road) {
    case Road::Restore: {
        const int64_t jobs = hubcellNumber("SELECT count(*) FROM jobs");
        const ytest::CommandRun run = restore(agent, {c.asked}, c.inBackupSet);
        if (refused) {
            EXPECT_EQ(run.code, 2);
            EXPECT_EQ(run.err, "restore: Error 0x40000027: " + refusal + "\n");
            EXPECT_EQ(hubcellNumber("SELECT count(*) FROM jobs"), jobs) << "no job carries the path";
        } else if (c.selected == Selected::No) {
            EXPECT_EQ(run.code, 2);
            EXPECT_EQ(run.err, "restore: Error 0x4000001a: " + NotFoundText(c.asked, true) + "\n");
        } else {
            ASSERT_EQ(run.code, 0) << run.err;
            const ysdk::jobs::JobRecord job = readJob(std::stoll(run.out));
            EXPECT_EQ(job.target.clientName, agent.client);
            EXPECT_NE(job.options.find(" files=1"), std::string::npos) << job.options;
        }
        return;
    }
    case Road::Find: {
        const auto [run, results] = find(agent, {c.asked}, c.inBackupSet);
        EXPECT_EQ(run.code, refused ? 2 : 0) << run.err;
        if (refused) {
            EXPECT_EQ(run.err, "find: Error 0x40000027: " + refusal + "\n");
        }
        const bool found = c.selected != Selected::No && !refused;
        EXPECT_EQ(results, found ? Shown(c) + "\t7\t1\t2023-11-14T22:13:20Z\t0\n" : std::string());
        return;
    }
    case Road::BackupFiles: {
        const auto [run, listed] = backupFiles(browseRequest(agent, {c.asked}, c.inBackupSet, c.browse));
        EXPECT_EQ(run.code, refused ? 2 : 0) << run.err;
        if (refused) {
            EXPECT_EQ(run.err, std::string("backupfiles: Error 0x10c: The index refused the browse of client [") +
                                   agent.client + "]: " + refusal + "\n");
        }
        EXPECT_EQ(listed, ListedLine(c));
        return;
    }
    case Road::ExecuteBrowse: {
        // The index answers a refusal in its response, as it does an unknown client.
        const auto [run, answered] = execute(browseRequest(agent, {c.asked}, c.inBackupSet, c.browse));
        EXPECT_EQ(run.code, 0) << run.err;
        if (refused) {
            databrowse::BrowseResponse response;
            ASSERT_EQ(response.unserialize(answered), 0) << answered;
            using namespace xmlmsg::browse;
            EXPECT_EQ(response.getint64(kResponseResult.field, kResponseClass, kResponseResult.id), kPathRefused);
            EXPECT_EQ(response.getstring(kResponseReason.field, kResponseClass, kResponseReason.id), refusal);
            return;
        }
        const auto listed = [&answered](const std::string& path) {
            return answered.find(">" + path + "</Text>") != std::string::npos;
        };
        EXPECT_EQ(listed(c.protectedPath), c.selected == Selected::Yes) << answered;
        if (c.selected == Selected::Leading) {
            EXPECT_TRUE(listed(c.named)) << answered;
        }
        return;
    }
    }
}

TEST_F(ProtectedPathsTest, APathSelectsTheSameFilesThroughEveryRoadInTheFamilyOfItsAgent) {
    std::set<std::pair<Family, Selected>> covered;
    for (const PathCase& c : kCases) {
        const Agent agent = AgentOf(c.family);
        covered.insert({c.family, c.selected});
        protect(agent, {c.protectedPath}, c.inBackupSet);
        for (Road road : kRoads) {
            SCOPED_TRACE(std::string(NameOf(road)) + " on " + agent.client + ": " + c.protectedPath + " asked as " +
                         c.asked);
            expectRoad(road, c, agent);
        }
    }
    // Every family has a case of every selection, and every family an agent
    // type of the catalogue reads its paths in is one of them.
    for (Family family : ysdk::paths::kFamilies)
        for (Selected selected : kSelections)
            EXPECT_TRUE(covered.contains({family, selected})) << static_cast<int>(family) << " " << static_cast<int>(selected);
    for (const YCLAppType& type : YCL_suppAppTypes) {
        const Family family = ysdk::paths::familyOf(type.appType);
        EXPECT_NE(std::find(std::begin(ysdk::paths::kFamilies), std::end(ysdk::paths::kFamilies), family),
                  std::end(ysdk::paths::kFamilies))
            << type.name;
    }
}

// On a client with agents of both families, each index entry's path compares
// in the family of its own agent, whichever agent the request names:
// linux01 with a Windows agent beside its Linux one, a request of either
// agent and no backup set, so that it reads the entries of both.
TEST_F(ProtectedPathsTest, AnEntryComparesInTheFamilyOfItsOwnAgentWhicheverAgentTheRequestNames) {
    changeHubcell(
        "DELETE FROM protected_files WHERE client_id = 1;"
        "INSERT INTO agents(id, client_id, type_id, name, inactive) VALUES (90, 1, 33, 'Windows File System', 0);"
        "INSERT INTO instances(id, client_id, type_id, name, commandline_sp, log_sp, on_demand, description) "
        "VALUES (90, 1, 33, 'DefaultInstanceName', '', '', 0, '');"
        "INSERT INTO backup_sets(id, instance_id, name, is_default, inherited, on_demand, description) "
        "VALUES (90, 90, 'windowsSet', 0, 0, 0, '');"
        "INSERT INTO protected_files(client_id, backup_set_id, subclient_id, job_id, path, backup_time, size, "
        "version) VALUES (1, 90, NULL, NULL, 'D:\\Shares', 1700000000, 7, 1), "
        "(1, 1, NULL, NULL, '/var/www', 1700000000, 7, 1);");
    const Agent linux = {"linux01", "Y_LINUX_FS", "Linux File System", 1, 1, 2, "/tmp/r"};
    const Agent windows = {"linux01", "Y_WINDOWS_FS", "Windows File System", 1, 90, 0, "E:\\r"};
    const struct {
        const Agent& agent;
        const char* asked;
        const char* found;  // what find lists; empty for nothing
    } cases[] = {
        {linux, "d:\\shares\\Finance", "d:\\shares\\Finance"},
        {linux, "D:\\Shares", "D:\\Shares"},
        {linux, "/var/www", "/var/www"},
        {windows, "D:/SHARES", "D:\\Shares"},
        {windows, "/VAR/WWW", ""},
        {windows, "/var/www/html", "/var/www/html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.agent.typeName) + " asking " + c.asked);
        const std::string found = *c.found ? std::string(c.found) + "\t7\t1\t2023-11-14T22:13:20Z\t0\n" : "";
        const auto [run, results] = find(c.agent, {c.asked}, false);
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(results, found);
        const ytest::CommandRun restored = restore(c.agent, {c.asked}, false);
        EXPECT_EQ(restored.code, *c.found ? 0 : 2) << restored.err;
    }
}

// Several paths: the roads that list go on with the paths held; a restore is
// refused when one is not held, naming the first, and else restores the
// newest version of each.
struct SeveralCase {
    Family family;
    std::vector<std::string> asked;
    const char* firstNotHeld;         // none when every path is held
    std::vector<std::string> found;   // what find lists
    std::vector<std::string> listed;  // what a browse lists
};

// The two protected folders of each agent's index.
std::vector<std::string> ProtectedOf(Family family) {
    return family == Family::Windows ? std::vector<std::string>{"D:\\Data", "D:\\Shares\\Finance"}
                                     : std::vector<std::string>{"/srv/data", "/var/www"};
}

const SeveralCase kSeveralCases[] = {
    {Family::Windows, {"D:\\Shares\\Finance", "D:\\Nope\\important.xlsx"}, "D:\\Nope\\important.xlsx",
     {"D:\\Shares\\Finance"}, {"D:\\Shares\\Finance"}},
    {Family::Windows, {"D:\\Nope\\a", "d:\\shares\\finance"}, "D:\\Nope\\a", {"D:\\Shares\\Finance"},
     {"D:\\Shares\\Finance"}},
    {Family::Windows, {"D:\\Nope\\a", "E:\\b"}, "D:\\Nope\\a", {}, {}},
    {Family::Windows, {"D:\\Shares\\Finance", "d:\\data\\x.txt"}, nullptr, {"D:\\Shares\\Finance", "d:\\data\\x.txt"},
     {"D:\\Shares\\Finance"}},
    {Family::Windows, {"D:\\*", "\\"}, nullptr, {"D:\\Data", "D:\\Shares\\Finance"},
     {"D:\\Data", "D:\\Shares\\Finance"}},
    {Family::Posix, {"/var/www", "/etc/shadow-typo"}, "/etc/shadow-typo", {"/var/www"}, {"/var/www"}},
    {Family::Posix, {"/srv/data/x", "/var/www"}, nullptr, {"/srv/data/x", "/var/www"}, {"/var/www"}},
};

TEST_F(ProtectedPathsTest, ARestoreOfSeveralPathsIsRefusedWhenOneIsNotHeld) {
    std::set<Family> covered;
    for (const SeveralCase& c : kSeveralCases) {
        const Agent agent = AgentOf(c.family);
        covered.insert(c.family);
        protect(agent, ProtectedOf(c.family), true);
        for (Road road : kRoads) {
            SCOPED_TRACE(std::string(NameOf(road)) + " on " + agent.client + ": " + c.asked[0] + " and " + c.asked[1]);
            const std::string request = browseRequest(agent, c.asked, true, Browse::Recursing);
            std::string expectedListing;
            for (const std::string& path : c.listed) {
                const std::string csvPath = CsvPath(path);
                expectedListing += "\"" + csvPath + "\",7,1700000000\r\n";
            }
            switch (road) {
            case Road::Restore: {
                const int64_t before = hubcellNumber("SELECT count(*) FROM jobs");
                const ytest::CommandRun run = restore(agent, c.asked, true);
                if (c.firstNotHeld) {
                    EXPECT_EQ(run.code, 2);
                    EXPECT_EQ(run.err, "restore: Error 0x4000001a: " + NotFoundText(c.firstNotHeld, c.found.empty()) +
                                           "\n");
                    EXPECT_EQ(hubcellNumber("SELECT count(*) FROM jobs"), before) << "no job is started";
                } else {
                    ASSERT_EQ(run.code, 0) << run.err;
                    const ysdk::jobs::JobRecord job = readJob(std::stoll(run.out));
                    EXPECT_NE(job.options.find(" files=" + std::to_string(c.found.size())), std::string::npos)
                        << job.options;
                }
                break;
            }
            case Road::Find: {
                const auto [run, results] = find(agent, c.asked, true);
                EXPECT_EQ(run.code, 0) << run.err;
                std::string lines;
                for (const std::string& path : c.found) lines += path + "\t7\t1\t2023-11-14T22:13:20Z\t0\n";
                EXPECT_EQ(results, lines);
                break;
            }
            case Road::BackupFiles: {
                const auto [run, listed] = backupFiles(request);
                EXPECT_EQ(run.code, 0) << run.err;
                EXPECT_EQ(listed, expectedListing);
                break;
            }
            case Road::ExecuteBrowse: {
                const auto [run, answered] = execute(request);
                EXPECT_EQ(run.code, 0) << run.err;
                for (const std::string& path : ProtectedOf(c.family)) {
                    const bool listed = std::find(c.listed.begin(), c.listed.end(), path) != c.listed.end();
                    EXPECT_EQ(answered.find(">" + path + "</Text>") != std::string::npos, listed) << path;
                }
                break;
            }
            }
        }
    }
    for (Family family : ysdk::paths::kFamilies) EXPECT_TRUE(covered.contains(family)) << static_cast<int>(family);
}

}  // namespace protected_paths_test
