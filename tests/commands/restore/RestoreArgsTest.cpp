#include <functional>
#include <list>
#include <string>
#include <vector>

#include "commands/restore/RestoreArgs.h"
#include "kslib/ErrorStrings.h"
#include "support/Harness.h"

namespace restore_args_test {

using ytest::InstallTest;

// The rendering of a default record, built from the labels in their order.
const std::string kDefaultRendering =
    "\nHubserv Name: []\nSource Client Name:[]\nDatapod:[]\nInstance Name:[]\nBackupSet Name:[]\n"
    "SubClient Name:[]\nDestination Client Name:[]\nDestination Path:[]\nDestination Instance Name:[]\n"
    "Input File :[]\nOptions:[]\nSource Paths:[]\nFilter Paths:[]\nJob Id:[]\nLevel Of SOP:[0]\n"
    "Current User Id:[0]\nStorage Policy Copy Precedence:[0]\nStream Count:[1]\nFrom Time:[]\nTo Time:[]\n"
    "Browse From:[]\nBrowse To:[]\nJob Status:[0]\nBackup Level:[0]\nUse Aged Data:[0]\n"
    "Device Files As Reg:[0]\nMedia Agent Name:[]\nLibrary NAme:[]\nDrive Pool Name:[]\nSuffix:[]\n"
    "destination Application Name:[]\nExtended Options:[]\nPriority:[66]\nAlert Name:[]\nAlert Id:[0]\n"
    "On Demand Input File: []\nMap File: []\nNo Mapping Data:[0]\nOne Touch:[0]\nfull POD:[0]\n"
    "Start Suspended:[0]\nNT User:[]\nPre Cmd:[]\nPost Cmd:[]\nPrepost User:[]\nSourcePaths File: []\n"
    "Filter Paths File: []\nRetry Hours:[-1]\nRetry No:[-1]\nJob Description:[]";

using ytest::scramblePassword;

class RestoreArgsTest : public InstallTest {
protected:
    // Writes a file below the instance folder; answers its path.
    std::string file(const std::string& name, const std::string& text) {
        const std::string path = instance + "/" + name;
        ytest::writeFile(path, text);
        return path;
    }
    // Reads text as the argument file into args; answers the reader's code.
    int read(_YCLRestoreArgs& args, const std::string& text, std::string* errorText = nullptr) {
        args.inputFile = file("args.txt", text);
        std::string error;
        const int code = ProcessInputFile(args, error);
        if (errorText) *errorText = error;
        return code;
    }
};

TEST_F(RestoreArgsTest, TheDefaultRecordRendersEveryLabelInOrder) {
    _YCLRestoreArgs args;
    EXPECT_EQ(args.c_str(), kDefaultRendering);
}

TEST_F(RestoreArgsTest, PasswordsDatabaseFilesAndInicAreNeverRendered) {
    _YCLRestoreArgs args;
    args.ntPassword = "nt-secret";
    args.prePostPassword = "pp-secret";
    args.databaseFiles = {"db1.mdf"};
    args.inic = 1;
    EXPECT_EQ(args.c_str(), kDefaultRendering);
}

TEST_F(RestoreArgsTest, ListsRenderEachElementWithABlankAndTheDescriptionEndsTheText) {
    _YCLRestoreArgs args;
    args.options = {"YR_BROWSE", "YR_WILDCARD"};
    args.sourcePaths = {"/home", "/etc"};
    args.jobDescription = {"first", "second"};
    const std::string rendering = args.c_str();
    EXPECT_NE(rendering.find("\nOptions:[YR_BROWSE YR_WILDCARD ]\nSource Paths:[/home /etc ]\n"), std::string::npos);
    EXPECT_TRUE(rendering.ends_with("\nJob Description:[first\nsecond\n]")) << rendering;
}

TEST_F(RestoreArgsTest, EveryKeyFillsItsField) {
    const std::string text =
        "[server]\nhs9\n[sourceclient]\nsrc\n[dataagent]\nY_LINUX_FS\n[instance]\ninst\n[backupset]\nbs\n"
        "[subclient]\nsc\n[options]\nYR_BROWSE\nYR_WILDCARD\n[destinationclient]\ndst\n[destinationpath]\n/dp\n"
        "[sourcepaths]\n/a\n/b\n[filterpaths]\n/f\n[jobid]\n77\n[level]\n3\n[currentuserid]\n4\n"
        "[copyprecedence]\n5\n[streamcount]\n6\n[fromtime]\n01/02/2024 10:00:00\n[totime]\n2024/01/03 11:00:00\n"
        "[browsefrom]\n01/04/2024 12:00:00\n[browseto]\n01/05/2024 13:00:00\n[jobstatus]\n7\n[backuplevel]\n8\n"
        "[useageddata]\n9\n[devfileasreg]\n1\n[mediaagent]\nma\n[library]\nlib\n[drivepool]\ndp\n[suffix]\n.s\n"
        "[destinationdataagent]\nY_FS\n[priority]\n10\n[alert]\nal\n[alertid]\n11\n[mapfile]\nmf\n[nomapdata]\n1\n"
        "[onetouch]\n1\n[fullpod]\n1\n[ntuser]\nnu\n[ntpassword]\n" +
        scramblePassword("ntpw") + "\n[precmd]\npre\n[postcmd]\npost\n[prepostuser]\nppu\n[prepostpassword]\n" +
        scramblePassword("pppw") +
        "\n[destinstancename]\ndi\n[startsuspended]\n1\n[retryno]\n12\n[retrytime]\n13\n"
        "[jobdescription]\nline 1\nline 2\n[databasefiles]\nd1\nd2\n";
    _YCLRestoreArgs args;
    ASSERT_EQ(read(args, text), 0);
    const std::vector<std::pair<std::string, std::string>> texts = {
        {args.hubservName, "hs9"}, {args.sourceClientName, "src"}, {args.appTypeName, "Y_LINUX_FS"},
        {args.instanceName, "inst"}, {args.backupSetName, "bs"}, {args.subclientName, "sc"},
        {args.destinationClientName, "dst"}, {args.destinationPath, "/dp"}, {args.jobId, "77"},
        {args.fromTime, "01/02/2024 10:00:00"}, {args.toTime, "2024/01/03 11:00:00"},
        {args.browseFrom, "01/04/2024 12:00:00"}, {args.browseTo, "01/05/2024 13:00:00"},
        {args.mediaAgentName, "ma"}, {args.libraryName, "lib"}, {args.drivePoolName, "dp"}, {args.suffix, ".s"},
        {args.destinationAppName, "Y_FS"}, {args.alertName, "al"}, {args.mapFile, "mf"}, {args.ntUser, "nu"},
        {args.ntPassword, "ntpw"}, {args.preCommand, "pre"}, {args.postCommand, "post"}, {args.prePostUser, "ppu"},
        {args.prePostPassword, "pppw"}, {args.destinationInstanceName, "di"}};
    for (const auto& [value, expected] : texts) EXPECT_EQ(value, expected);
    const std::vector<std::pair<int, int>> numbers = {
        {args.level, 3},         {args.currentUserId, 4},  {args.copyPrecedence, 5},
        {args.streamCount, 6},   {args.jobStatus, 7},      {args.backupLevel, 8},
        {args.useAgedData, 9},   {args.deviceFilesAsRegular, 1}, {args.priority, 10},
        {args.alertId, 11},      {args.noMappingData, 1},  {args.oneTouch, 1},
        {args.fullPod, 1},       {args.startSuspended, 1}, {args.retryNo, 12},
        {args.retryHours, 13}};
    for (size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i].first, numbers[i].second) << "number " << i;
    EXPECT_EQ(args.options, (std::list<std::string>{"YR_BROWSE", "YR_WILDCARD"}));
    EXPECT_EQ(args.sourcePaths, (std::list<std::string>{"/a", "/b"}));
    EXPECT_EQ(args.filterPaths, (std::list<std::string>{"/f"}));
    EXPECT_EQ(args.jobDescription, (std::list<std::string>{"line 1", "line 2"}));
    EXPECT_EQ(args.databaseFiles, (std::list<std::string>{"d1", "d2"}));
    EXPECT_EQ(args.inic, 0) << "no key fills the inic flag";
    const std::string rendering = args.c_str();
    EXPECT_EQ(rendering.find("ntpw"), std::string::npos) << rendering;
    EXPECT_EQ(rendering.find("pppw"), std::string::npos) << rendering;
    EXPECT_EQ(rendering.find(scramblePassword("ntpw")), std::string::npos) << rendering;
}

TEST_F(RestoreArgsTest, OneKeyLeavesEveryOtherFieldAtItsDefault) {
    _YCLRestoreArgs args;
    ASSERT_EQ(read(args, "[sourceclient]\nlinux01\n"), 0);
    _YCLRestoreArgs expected;
    expected.sourceClientName = "linux01";
    expected.inputFile = args.inputFile;
    EXPECT_EQ(args.c_str(), expected.c_str());
    EXPECT_EQ(args.streamCount, 1);
    EXPECT_EQ(args.priority, 66);
    EXPECT_EQ(args.retryHours, -1);
    EXPECT_EQ(args.retryNo, -1);
}

TEST_F(RestoreArgsTest, ValueRulesOfTheKeys) {
    struct Case {
        const char* what;
        std::string text;
        std::function<void(const _YCLRestoreArgs&)> check;
    } cases[] = {
        {"a text key takes its first line", "[instance]\none\ntwo\nthree\n",
         [](const _YCLRestoreArgs& a) { EXPECT_EQ(a.instanceName, "one"); }},
        {"a list key takes all lines", "[options]\nA\nB\nC\n",
         [](const _YCLRestoreArgs& a) { EXPECT_EQ(a.options, (std::list<std::string>{"A", "B", "C"})); }},
        {"onetouch yes is 0", "[onetouch]\nyes\n", [](const _YCLRestoreArgs& a) { EXPECT_EQ(a.oneTouch, 0); }},
        {"onetouch 1 is 1", "[onetouch]\n1\n", [](const _YCLRestoreArgs& a) { EXPECT_EQ(a.oneTouch, 1); }},
        {"streamcount 12abc is 12", "[streamcount]\n12abc\n",
         [](const _YCLRestoreArgs& a) { EXPECT_EQ(a.streamCount, 12); }},
        {"keys match with case", "[Server]\nhs\n[SourceClient]\nx\n",
         [](const _YCLRestoreArgs& a) {
             EXPECT_EQ(a.hubservName, "");
             EXPECT_EQ(a.sourceClientName, "");
         }},
        {"a key without a value line changes nothing", "[priority]\n[retryno]\n",
         [](const _YCLRestoreArgs& a) {
             EXPECT_EQ(a.priority, 66);
             EXPECT_EQ(a.retryNo, -1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        _YCLRestoreArgs args;
        ASSERT_EQ(read(args, c.text), 0);
        c.check(args);
    }
}

TEST_F(RestoreArgsTest, AFailingDateTimeStopsTheReading) {
    for (auto [time, code] : {std::pair{"13/45/2024 10:00:00", 789}, std::pair{"02/30/2024 10:00:00", 790}, std::pair{"not a time", 789}}) {
        SCOPED_TRACE(time);
        _YCLRestoreArgs args;
        std::string error;
        EXPECT_EQ(read(args, std::string("[sourceclient]\nsrc\n[fromtime]\n") + time +
                                 "\n[totime]\n01/01/2024 00:00:00\n[priority]\n5\n[jobdescription]\nx\n",
                       &error),
                  code);
        EXPECT_EQ(error, GetErrorString(code));
        EXPECT_EQ(args.sourceClientName, "src") << "keys before it are filled";
        EXPECT_EQ(args.fromTime, time) << "the failing field holds the bad text";
        EXPECT_EQ(args.toTime, "");
        EXPECT_EQ(args.priority, 66);
        EXPECT_TRUE(args.jobDescription.empty());
    }
}

TEST_F(RestoreArgsTest, PathsFilesAppendEveryTrimmedLineAsAPath) {
    const std::string sources = file("sources.txt", "  /third  \n\n# a comment line\n[bracketed]\n");
    const std::string filters = file("filters.txt", "/f2\n");
    _YCLRestoreArgs args;
    args.sourcePaths = {"/from-command-line"};
    ASSERT_EQ(read(args, "[sourcepaths]\n/first\n/second\n[sourcepathsfile]\n" + sources +
                             "\n[filterpaths]\n/f1\n[filterpathsfile]\n" + filters + "\n"),
              0);
    EXPECT_EQ(args.sourcePaths,
              (std::list<std::string>{"/first", "/second", "/third", "# a comment line", "[bracketed]"}));
    EXPECT_EQ(args.filterPaths, (std::list<std::string>{"/f1", "/f2"}));

    _YCLRestoreArgs kept;
    kept.sourcePaths = {"/from-command-line"};
    ASSERT_EQ(read(kept, "[sourcepathsfile]\n" + sources + "\n"), 0);
    EXPECT_EQ(kept.sourcePaths.front(), "/from-command-line") << "without the key the earlier paths stay";
    EXPECT_EQ(kept.sourcePaths.size(), 4u);
}

TEST_F(RestoreArgsTest, FilesThatCannotBeOpened) {
    const std::string missing = instance + "/missing.txt";
    const std::string sources = file("sources.txt", "/s\n");
    struct Case {
        const char* what;
        std::string text;
        int code;
        std::string error;
        std::list<std::string> sourcePaths;
        std::list<std::string> jobDescription;
    } cases[] = {
        {"no source paths file", "[sourcepathsfile]\n" + missing + "\n[filterpathsfile]\n" + missing +
                                     "\n[jobdescription]\nd\n",
         0x30b, GetFormattedErrorString(GetErrorString(0x30b), {missing}), {}, {}},
        {"no filter paths file", "[sourcepathsfile]\n" + sources + "\n[filterpathsfile]\n" + missing +
                                     "\n[jobdescription]\nd\n",
         0x318, GetFormattedErrorString(GetErrorString(0x318), {missing}), {"/s"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        _YCLRestoreArgs args;
        std::string error;
        EXPECT_EQ(read(args, c.text, &error), c.code);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(args.sourcePaths, c.sourcePaths);
        EXPECT_EQ(args.jobDescription, c.jobDescription);
    }
    for (const std::string& inputFile : {std::string(), missing}) {
        _YCLRestoreArgs args;
        args.inputFile = inputFile;
        args.sourceClientName = "kept";
        std::string error;
        EXPECT_EQ(ProcessInputFile(args, error), 0x30a) << inputFile;
        EXPECT_EQ(error, GetFormattedErrorString(GetErrorString(0x30a), {inputFile, "af"}));
        EXPECT_EQ(args.sourceClientName, "kept");
    }
}

}  // namespace restore_args_test
