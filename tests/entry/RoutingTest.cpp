// Every subcommand number reaches the command of its word, and the tools'
// look-ups answer the same words and numbers.

#include <cstring>
#include <string>
#include <vector>

#include "entry/EntrySupport.h"
#include "ycommand/Commands.h"
#include "ycommand/Subcommands.h"
#include "ycommand/Wrappers.h"

namespace ytest {
namespace routing_test {

struct ToolTable {
    const char* tool;
    EntryFunction entry;
    std::vector<const char*> words;  // by number; null for a number without a word
};

const std::vector<ToolTable> kTables = {
    {"ylist", YAPI_List,
     {"client", "dataagent", "instance", "backupset", "subclient", "sp", "spcopy", "mediaagent", "library",
      "masterdrivepool", "job", "location", "trp", "drivepool", "media", "jobsummary", "quickmedia",
      "scratchpool", "drive", "jobhistory", "lastjob", "clientgroup", "globalfilter", "schedulepolicy",
      "schedule", "replicationset", "replicationpair", "usergroup", "snap", "container", "shelf", "iron",
      "traction", "backupfiles", "mediacontents", "submitXML"}},
    {"yinfo", YAPI_Info, {"backupset", "instance", "media", "subclient"}},
    {"ycreate", YAPI_Create,
     {"backupset", "instance", "repset", "sp", "spcopy", "subclient", "user", "replicationpair", "location",
      "container", "shelf", "iron", "trp"}},
    {"ydelete", YAPI_Delete,
     {"backupset", "client", "dataagent", "mediaagent", "sp", "spcopy", "subclient", "location", "container",
      "shelf", "iron", "trp"}},
    {"ymodify", YAPI_Modify,
     {"clientgroup", "orvantapassword", "globalfilter", "instance", "password", "schedulepolicy", "subclient",
      "spcopy", "container", "trp", "location", "shelf"}},
    {"yoperation", YAPI_Operation,
     {"adduser", "agedata", "auxcopy", "backup", "capture", "dock", "drbackup", "execscript", "find", "report",
      "jobcontrol", "jobretention", "merge", "move", "automaticupdate", "register", "replication", "restore",
      "snap", "tapetrail", "media", "execute", "checkready", nullptr, "sendlogs", "setpassphrase",
      "setencryptionprops", "traction", nullptr}},
    {"ylibrary", YAPI_Library, {"disable", "discover", "enable", "fullscan", "import", "reset", "scratchpool"}},
    {"ymedia", YAPI_Media,
     {"allowexport", "deletecontents", "discover", "export", "load", "markappend", "markbad", "markfull",
      "preventexport", "verify"}},
    {"ydrive", YAPI_Drive, {"clean", "disable", "enable", "reset", "stampmedia", "unload", "verify"}},
};

// The error line of a subcommand that yoperation no longer supports.
std::string retiredLine(const std::string& word) {
    return word + ": Error 0x301: yoperation " + word +
           " command is no longer supported. This feature is available using 'Save As Script'\n";
}

class RoutingTest : public InstallTest {};

TEST_F(RoutingTest, EveryNumberReachesTheCommandOfItsWord) {
    for (const ToolTable& table : kTables) {
        for (size_t number = 0; number < table.words.size(); ++number) {
            const char* word = table.words[number];
            if (!word) continue;
            SCOPED_TRACE(std::string(table.tool) + " " + std::to_string(number) + " " + word);
            Request request = runEntry(table.entry, static_cast<int>(number), " -h", YAPI_API);
            ASSERT_EQ(request.calls.size(), 1u);
            const std::string& text = request.calls[0].text;
            EXPECT_TRUE(fromCommand(text, word)) << text;
            EXPECT_EQ(request.calls[0].length, static_cast<int>(text.size()));
            EXPECT_EQ(request.calls[0].userData, 7u);
            // The message carries the output exactly when the command failed.
            EXPECT_EQ(request.message(), request.result.status == 0 ? "" : text.substr(0, 1023));
        }
    }
}

TEST_F(RoutingTest, LookupsAnswerTheWordsAndNumbersOfTheTables) {
    for (const ToolTable& table : kTables) {
        SCOPED_TRACE(table.tool);
        std::vector<std::string> expected;
        for (size_t number = 0; number < table.words.size(); ++number) {
            const char* word = table.words[number];
            if (!word) continue;
            expected.emplace_back(word);
            const YSubcommand* found = FindSubcommand(table.tool, word);
            ASSERT_NE(found, nullptr) << word;
            EXPECT_EQ(found->number, static_cast<int>(number)) << word;
            EXPECT_STREQ(found->word, word);
            EXPECT_NE(found->command, nullptr) << word;
        }
        EXPECT_EQ(SubcommandWords(table.tool), expected);
        EXPECT_EQ(FindToolEntryPoint(table.tool), table.entry);
    }
}

TEST_F(RoutingTest, LookupsRefuseWhatNoTableHolds) {
    struct Case {
        const char* tool;
        const char* word;
    };
    for (const Case& c : std::vector<Case>{{"ylist", "Client"},   // words compare exactly
                                           {"ylist", "submitxml"},
                                           {"ylist", ""},
                                           {"ylist", nullptr},
                                           {"ylist", "alert"},    // reached by no number
                                           {"ylogin", "client"},  // a tool without subcommands
                                           {"yfoo", "client"},
                                           {nullptr, "client"}}) {
        EXPECT_EQ(FindSubcommand(c.tool, c.word), nullptr) << (c.tool ? c.tool : "null") << " "
                                                           << (c.word ? c.word : "null");
    }
    EXPECT_EQ(FindToolEntryPoint("ylogin"), nullptr);
    EXPECT_TRUE(SubcommandWords("ylogin").empty());
}

// A tool runs a command with its argument vector through the same table.
TEST_F(RoutingTest, ArgvCommandsPassTheWordOfTheirSubcommand) {
    struct Case {
        const char* tool;
        const char* word;
    };
    for (const Case& c : std::vector<Case>{{"ylibrary", "discover"},
                                           {"ylibrary", "reset"},
                                           {"ylibrary", "enable"},
                                           {"ydrive", "verify"},
                                           {"ydrive", "disable"},
                                           {"ymedia", "markappend"},
                                           {"yoperation", "find"},
                                           {"yoperation", "restore"},
                                           {"yoperation", "execute"}}) {
        SCOPED_TRACE(std::string(c.tool) + " " + c.word);
        const YSubcommand* subcommand = FindSubcommand(c.tool, c.word);
        ASSERT_NE(subcommand, nullptr);
        CommandRun run = runCommandArgv(subcommand->command, {c.tool, c.word, "-h"}, YAPI_API);
        EXPECT_TRUE(fromCommand(run.output, c.word)) << run.output;
    }
}

struct WordWrapper {
    int (*wrapper)(const char*, YAPI_OutputMode, char*);
    const char* word;
};

TEST_F(RoutingTest, FixedWordWrappersPassTheirOperationWord) {
    const WordWrapper cases[] = {
        {CyclLibraryDisable, "disable"},   {CyclLibraryDiscover, "discover"},   {CyclLibraryEnable, "enable"},
        {CyclLibraryFullScan, "fullscan"}, {CyclLibraryImport, "import"},       {CyclLibraryReset, "reset"},
        {CyclLibraryScratchPool, "scratchpool"},
        {CyclDriveClean, "clean"},         {CyclDriveDisable, "disable"},       {CyclDriveEnable, "enable"},
        {CyclDriveReset, "reset"},         {CyclDriveStampMedia, "stampmedia"}, {CyclDriveUnload, "unload"},
        {CyclDriveVerfiy, "verify"},
        {CyclExportMedia, "export"},       {CyclMarkAppendable, "markappend"},  {CyclMarkBad, "markbad"},
        {CyclMarkFull, "markfull"},
        {CyclRestore, "restore"},          {CyclFind, "find"},
    };
    for (const WordWrapper& c : cases) {
        char buffer[1024];
        std::memset(buffer, 'Z', sizeof buffer);
        capture([&] { c.wrapper(" -h", YAPI_API, buffer); });
        ASSERT_NE(std::memchr(buffer, '\0', sizeof buffer), nullptr) << c.word;
        EXPECT_TRUE(fromCommand(buffer, c.word)) << c.word << ": " << buffer;
    }
}

TEST_F(RoutingTest, RetiredSubcommandsAnswerTheSameLineWhateverTheOptions) {
    for (const char* args : {" ", " -h", " -x -h", " -hs host"}) {
        for (auto [number, word] : {std::pair{4, "capture"}, std::pair{12, "merge"}}) {
            SCOPED_TRACE(std::string(word) + " with \"" + args + "\"");
            Request console = runEntry(YAPI_Operation, number, args, YAPI_CONSOLE);
            EXPECT_EQ(console.result.status, 1);
            EXPECT_EQ(console.err, retiredLine(word));
            EXPECT_EQ(console.out, "");
            EXPECT_EQ(console.message(), retiredLine(word));
            EXPECT_TRUE(console.calls.empty());

            Request api = runEntry(YAPI_Operation, number, args, YAPI_API);
            EXPECT_EQ(api.result.status, 1);
            ASSERT_EQ(api.calls.size(), 1u);
            EXPECT_EQ(api.calls[0].text, retiredLine(word));
            EXPECT_EQ(api.err, "");
        }
    }
}

}  // namespace routing_test
}  // namespace ytest
