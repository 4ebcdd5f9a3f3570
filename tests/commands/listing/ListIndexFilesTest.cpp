// ylist backupfiles against the stand-in index: the three forms of the
// destination file, the failures of each step, local users' access, the
// samples of -example and the SIGINT handler.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "commands/listing/IndexBrowse.h"
#include "support/CommandTest.h"
#include "xmlmsg/BrowseMessages.h"
#include "ycommand/Commands.h"

namespace list_index_files_test {

using namespace xmlmsg::browse;
using ytest::Error;
using ytest::Text;

const std::string kUsage =
    "Usage: backupfiles [-af argsfile] [-dpath Destination path] [-tf tokenfile] [-tk token] [-opfrmt format] "
    "[-example Example xml Request] [-h]        \n";

std::string Request(const std::string& opType, const std::string& inside) {
    return "<databrowse_BrowseRequest opType=\"" + opType + "\"><entity _type_=\"0\" appName=\"Linux File System\" "
           "backupsetName=\"defaultBackupSet\" clientName=\"linux01\"/>" + inside + "</databrowse_BrowseRequest>";
}
const std::string kFindData = Request("Find", "<paths path=\"/data/*\"/>");
const std::string kBrowseData = Request("Browse", "<paths path=\"/data\"/>");

// The CSV lines of the files below /data, latest versions, by path.
const std::string kA = "\"/data/a.txt\",20,1700086400\r\n";
const std::string kSay = "\"/data/say \\\"hi\\\"\\\\ok.txt\",7,1700000000\r\n";
const std::string kB = "\"/data/sub/b.bin\",-1294967296,1700000000\r\n";

// The paths of each browse response of a text of serialized responses, in order.
std::vector<std::vector<std::string>> ResponsesIn(const std::string& text) {
    std::vector<std::vector<std::string>> responses;
    size_t at = 0;
    while (at < text.size()) {
        const std::string end = "\n</Message>\n";
        size_t stop = text.find(end, at);
        if (text.compare(at, 8, "<Message") != 0 || stop == std::string::npos) {
            ADD_FAILURE() << "not a sequence of messages: " << text.substr(at);
            break;
        }
        stop += end.size();
        databrowse::BrowseResponse response;
        EXPECT_EQ(response.unserialize(text.substr(at, stop - at)), 0) << text.substr(at, stop - at);
        std::vector<std::string> paths;
        HNMessageBase* result =
            response.getObjectAccessor(true, false, kResponseBrowseResult.index, kResponseBrowseResult.field,
                                       kResponseClass, kResponseBrowseResult.id, kResultType, kResultSubtype);
        auto* files = result ? result->getlistobject<databrowse::BrowseData>(kResultFiles.index, kResultFiles.field,
                                                                              kResultClass, kResultFiles.id, false)
                             : nullptr;
        if (files)
            for (const auto& file : *files) paths.push_back(file.getstring(kDataPath.field, kDataClass, kDataPath.id));
        responses.push_back(paths);
        at = stop;
    }
    return responses;
}

// The find and the browse sample of what -example prints; none when the text
// is not the two samples.
std::vector<std::string> SamplesIn(const std::string& out) {
    const std::string find = " \nFind Example : \n ";
    const std::string browse = "\n \nBrowse Example : \n ";
    const size_t middle = out.find(browse);
    if (!out.starts_with(find) || middle == std::string::npos || !out.ends_with("\n")) return {};
    return {out.substr(find.size(), middle - find.size()),
            out.substr(middle + browse.size(), out.size() - middle - browse.size() - 1)};
}

class ListIndexFilesTest : public ytest::CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        ysdk::admin::Status status = ysdk::admin::loadHubcell(kHost, ytest::fixturePath("indexbrowse.sql"));
        ASSERT_TRUE(status.ok()) << status.message;
        request = root + "/request.xml";
        destination = root + "/files.out";
        writeRequest(kFindData);
    }

    void writeRequest(const std::string& text) { std::ofstream(request) << text; }
    std::string files(const std::string& more) { return " -af " + request + " -dpath " + destination + more; }
    bool destinationExists() {
        struct stat status {};
        return ::stat(destination.c_str(), &status) == 0;
    }
    void setStoreSetting(const std::string& key, const std::string& value) {
        changeHubcell("INSERT OR REPLACE INTO settings(key, value) VALUES('" + key + "', '" + value + "')");
    }

    std::string request;
    std::string destination;
};

TEST_F(ListIndexFilesTest, WritesTheResponsesInTheFormTheFormatAsks) {
    struct Case {
        const char* what;
        std::string request;
        std::string format;
        bool framed;
        bool csv;
        std::vector<std::vector<std::string>> responses;  // when not csv
        std::string lines;                                // when csv
    };
    const std::vector<std::string> all = {"/data/a.txt", "/data/say \"hi\"\\ok.txt", "/data/sub/b.bin"};
    const Case cases[] = {
        {"find as csv", kFindData, " -opfrmt csv", false, true, {}, kA + kSay + kB},
        {"browse lists the folder only, and the folder in it on the way to /data/sub/b.bin", kBrowseData,
         " -opfrmt csv", false, true, {}, kA + kSay + "\"/data/sub\",0,1700000000\r\n"},
        {"no format: framed", kFindData, "", true, false, {all}, ""},
        {"-opfrmt without a value: framed", kFindData, " -opfrmt", true, false, {all}, ""},
        {"another format: not framed", kFindData, " -opfrmt xml", false, false, {all}, ""},
        {"CSV in capitals is not csv", kFindData, " -opfrmt CSV", false, false, {all}, ""},
        {"a page of two files per response",
         Request("Find", "<paging pageSize=\"2\" skipNode=\"0\"/><paths path=\"/data/*\"/>"), " -opfrmt xml", false,
         false, {{all[0], all[1]}, {all[2]}}, ""},
        {"every version", Request("Find", "<mode mode=\"4\"/><paths path=\"/data/a*\"/>"), " -opfrmt csv", false, true,
         {}, "\"/data/a.txt\",10,1700000000\r\n" + kA},
        {"as of a time", Request("Find", "<paths path=\"/data/a*\"/><timeRange fromTime=\"0\" toTime=\"1700000000\"/>"),
         " -opfrmt csv", false, true, {}, "\"/data/a.txt\",10,1700000000\r\n"},
        {"nothing matches", Request("Find", "<paths path=\"/none/*\"/>"), " -opfrmt csv", false, true, {}, ""},
        {"nothing matches: one response without files", Request("Find", "<paths path=\"/none/*\"/>"),
         " -opfrmt xml", false, false, {{}}, ""},
    };
    for (const Case& c : cases) {
        writeRequest(c.request);
        expectRun(yclListIndexFiles, files(c.format), 0, {}, c.what);
        std::string written = ytest::readFile(destination);
        if (c.framed) {
            ASSERT_TRUE(written.starts_with("<OUTPUT>") && written.ends_with("</OUTPUT>")) << c.what << written;
            written = written.substr(8, written.size() - 17);
        }
        if (c.csv)
            EXPECT_EQ(written, c.lines) << c.what;
        else
            EXPECT_EQ(ResponsesIn(written), c.responses) << c.what;
    }
}

TEST_F(ListIndexFilesTest, SendsTheTokenAndTheFindSettingsOfKindThree) {
    traceCalls();
    struct Case {
        const char* what;
        std::string request;
        std::string kind;
        std::string findSettings;  // the request options recurse and pathsArePatterns
    };
    const Case cases[] = {
        {"find", kFindData, "3", "1"},
        {"browse", kBrowseData, "2", "0"},
    };
    for (const Case& c : cases) {
        writeRequest(c.request);
        clearJournal();
        expectRun(yclListIndexFiles, files(" -opfrmt csv"), 0, {}, c.what);
        expectSent("IdxBrowseClient::Initialize",
                   {"kind", "recurse", "pathsArePatterns", "tokenGiven", "tokenEmpty", "filesPerResponse", "sink",
                    "interrupt"},
                   {c.kind, c.findSettings, c.findSettings, "yes", "no", "1000", "yes", "yes"}, c.what);
        EXPECT_EQ(calls(), (std::vector<std::string>{
                               "YSDKInitialize", "getYSDKTokenInfoWrapper", "YSDKConstructTokenWrapper",
                               "IdxBrowseClient::Initialize", "IdxBrowseClient::Browse",
                               "IdxBrowseClient::cleanUpConfigurationOnHS", "YSDKDeInitialize",
                               "YSDKInitialize", "getYSDKTokenInfoWrapper", "YSDKConstructTokenWrapper",
                               "IdxBrowseClient::Initialize", "IdxBrowseClient::Browse",
                               "IdxBrowseClient::cleanUpConfigurationOnHS", "YSDKDeInitialize"}))
            << c.what;
    }
    EXPECT_EQ(xmlmsg::registeredSubsystems(), (std::vector<std::string>{"EVGui", "databrowse", "Indexing"}));
}

TEST_F(ListIndexFilesTest, AnswersEachFailureWithItsCodeAndMessage) {
    traceCalls();
    const std::string unreadable = "backupfiles: Error 0x304: Failed to read the input file[" + request + "].\n";
    struct Case {
        const char* what;
        std::string requestText;
        std::string args;
        const char* faultCall;
        YSDKResult faultCode;
        int code;
        std::vector<ytest::Printed> printed;
        std::string file;  // "-" when no destination file may be created
    };
    const Case cases[] = {
        // An interrupted listing is a failure, and its file stays unclosed so
        // that a script can tell it from a whole one.
        {"an interrupted browse leaves the frame open", kFindData, files(""), "IdxBrowseClient::Browse", 2, 2,
         {Error("backupfiles: Error 0x10c: The listing was interrupted: the destination file [" + destination +
                "] holds only part of it\n")},
         "<OUTPUT>"},
        {"browse failing", kFindData, files(""), "IdxBrowseClient::Browse", 5, 2,
         {Error("backupfiles: Error 0x10c: Browse operation failed,check browse.log on mediaAgent for further "
                "details\n")},
         "<OUTPUT></OUTPUT>"},
        {"initialize failing", kFindData, files(""), "IdxBrowseClient::Initialize", 0x40000040, 2,
         {Error("backupfiles: Error 0x10c: Unable to prepare browse request, check browse.log on hubserve for "
                "further details\n")},
         "<OUTPUT></OUTPUT>"},
        {"not a request", "<Message type=\"6\" subtype=\"151\"/>", files(""), nullptr, 0, 1, {Error(unreadable)}, "-"},
        {"not XML", "<databrowse_BrowseRequest", files(""), nullptr, 0, 1, {Error(unreadable)}, "-"},
        {"an unknown element", Request("Find", "<colour red=\"1\"/>"), files(""), nullptr, 0, 1, {Error(unreadable)},
         "-"},
        {"no argument file", kFindData, " -af " + root + "/none.xml -dpath " + destination, nullptr, 0, 1,
         {Error("backupfiles: Error 0x304: Failed to read the input file[" + root + "/none.xml].\n")}, "-"},
        {"argument file without destination", kFindData, " -af " + request, nullptr, 0, 2,
         {Error("backupfiles: Error 0x10c: No destination file given: -dpath names the file the listing is "
                "written to\n")},
         "-"},
        {"destination in a missing folder", kFindData, " -af " + request + " -dpath " + root + "/no/such", nullptr, 0,
         2,
         {Error("backupfiles: Error 0x10c: Unable to open destination file [" + root +
                "/no/such], error [No such file or directory]\n")},
         "-"},
        {"-tf with -tk", kFindData, files(" -tf a -tk b"), nullptr, 0, 2,
         {Error("backupfiles: Error 0x303: Options -t and -tf cannot be used together. Either give the token or "
                "the token file\n")},
         "-"},
    };
    for (const Case& c : cases) {
        std::remove(destination.c_str());
        writeRequest(c.requestText);
        clearFaults();
        if (c.faultCall) failCall(c.faultCall, c.faultCode);
        clearJournal();
        expectRun(yclListIndexFiles, c.args, c.code, c.printed, c.what);
        if (c.file == "-")
            EXPECT_FALSE(destinationExists()) << c.what;
        else
            EXPECT_EQ(ytest::readFile(destination), c.file) << c.what;
        const std::vector<std::string> made = calls();
        const bool opened = !made.empty() && made.front() == "YSDKInitialize";
        EXPECT_EQ(opened, made.size() > 0 && made.back() == "YSDKDeInitialize") << c.what << ": closed as opened";
        const bool browsed = std::find(made.begin(), made.end(), "IdxBrowseClient::Browse") != made.end();
        EXPECT_EQ(browsed, std::find(made.begin(), made.end(), "IdxBrowseClient::cleanUpConfigurationOnHS") !=
                               made.end())
            << c.what;
    }
}

// A browse the index refuses (an unknown client, one since deleted, a path
// that climbs) fails naming the client, in every form of the destination
// file, which is left without its closing tag.
TEST_F(ListIndexFilesTest, ARefusedBrowseFailsNamingTheClientInEveryForm) {
    changeHubcell("INSERT INTO clients(id, name, platform, os, inactive, release) VALUES (60, 'gone', 1, 'Linux', 0, 13);"
                  "DELETE FROM clients WHERE id = 60;");
    const struct {
        const char* what;
        std::string requestText;
        std::string client;
        std::string reason;
    } refusals[] = {
        {"an unknown client", "<databrowse_BrowseRequest opType=\"Find\"><entity clientName=\"web1\"/></databrowse_BrowseRequest>",
         "web1", "The index holds no client of that name."},
        {"a client since deleted",
         "<databrowse_BrowseRequest opType=\"Browse\"><entity clientName=\"gone\"/><paths path=\"/\"/>"
         "</databrowse_BrowseRequest>",
         "gone", "The index holds no client of that name."},
        {"a path that climbs", Request("Browse", "<paths path=\"/data/../etc\"/>"), "linux01",
         "The path /data/../etc holds the segment \"..\": give the path without \".\" and \"..\" segments."},
    };
    // Each form of the destination file, and what it holds after the refusal.
    const struct {
        const char* format;
        const char* file;
    } forms[] = {{"", "<OUTPUT>"}, {" -opfrmt", "<OUTPUT>"}, {" -opfrmt xml", ""}, {" -opfrmt csv", ""}};
    for (const auto& refusal : refusals) {
        writeRequest(refusal.requestText);
        for (const auto& form : forms) {
            const std::string what = std::string(refusal.what) + ", form" + form.format;
            expectRun(yclListIndexFiles, files(form.format), 2,
                      {Error("backupfiles: Error 0x10c: The index refused the browse of client [" + refusal.client +
                             "]: " + refusal.reason + "\n")},
                      what.c_str());
            EXPECT_EQ(ytest::readFile(destination), form.file) << what;
        }
    }
}

// The destination is a regular file or a new one: anything else is refused
// at once and left as it was, a FIFO held the command for ever.
TEST_F(ListIndexFilesTest, OnlyARegularFileIsADestination) {
    traceCalls();
    const std::string fifo = root + "/files.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string refused = "backupfiles: Error 0x10c: Unable to open destination file [";
    const ytest::RunCase cases[] = {
        {"a FIFO", " -af " + request + " -dpath " + fifo, 2,
         {Error(refused + fifo + "], error [not a regular file]\n")}},
        {"a FIFO, csv", " -af " + request + " -dpath " + fifo + " -opfrmt csv", 2,
         {Error(refused + fifo + "], error [not a regular file]\n")}},
        {"a device", " -af " + request + " -dpath /dev/full", 2,
         {Error(refused + "/dev/full], error [not a regular file]\n")}},
        {"a folder", " -af " + request + " -dpath " + root, 2, {Error(refused + root + "], error [Is a directory]\n")}},
    };
    expectRuns(yclListIndexFiles, cases, [&](const ytest::RunCase& c) {
        const std::vector<std::string> made = calls();
        EXPECT_EQ(std::find(made.begin(), made.end(), "IdxBrowseClient::Browse"), made.end()) << c.what;
    });
    struct stat status {};
    EXPECT_TRUE(::lstat(fifo.c_str(), &status) == 0 && S_ISFIFO(status.st_mode));
}

// A write that fails names the destination file, in both forms; it is no
// failure of the browse. The store takes some room of its own while the size
// limit holds, so the index gets enough files to pass it.
TEST_F(ListIndexFilesTest, AFailedWriteNamesTheDestinationFile) {
    changeHubcell(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
        "INSERT INTO protected_files(client_id, backup_set_id, subclient_id, job_id, path, backup_time, size, version) "
        "SELECT 1, 1, 2, 9101, '/data/bulk/file' || i, 1700000000, 10, 1 FROM n;");
    ASSERT_TRUE(ysdk::admin::setTracing(kHost, false).ok());
    const std::string failed = "backupfiles: Error 0x10c: Unable to write to destination file [" + destination +
                               "], error [" + std::strerror(EFBIG) + "]\n";
    for (const char* format : {" -opfrmt csv", " -opfrmt xml", ""}) {
        SCOPED_TRACE(format);
        ytest::CommandRun run;
        {
            ytest::FileSizeLimit limit(100000);
            run = ytest::runCommand(yclListIndexFiles, files(format), YAPI_API);
        }
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.output, failed);
        EXPECT_FALSE(ytest::readFile(destination).ends_with("</OUTPUT>"));
    }
}

TEST_F(ListIndexFilesTest, UsageHelpSamplesAndTheHostAlone) {
    traceCalls();
    // The record counts fifteen entries, of which the last eight are empty.
    expectRun(yclListIndexFiles, " -h", 0,
              {Text(ytest::HelpPage(" Find Protected/Failed/Deleted Files ", kUsage,
                                    {{"af", "Input xml request"},
                                     {"dpath", "Destination path where the output needs to be saved"},
                                     {"tf", "Reads token from a file"},
                                     {"tk", "Token string"},
                                     {"opfrmt", "Output file format"},
                                     {"example", "Sample Input xml requests"},
                                     {"h", "Displays help"}}) +
                    std::string(8, ' '))});
    expectRun(yclListIndexFiles, "", 1, {Text(kUsage + ytest::kUsageHint)}, "none of -hs, -af, -dpath");
    expectRun(yclListIndexFiles, " -opfrmt csv -tf x", 1, {Text(kUsage + ytest::kUsageHint)}, "only others");
    EXPECT_TRUE(calls().empty());
    expectRun(yclListIndexFiles, " -colour", 1,
              {Error("backupfiles: Error 0x301: Unsupported option -colour\n"), Text(kUsage + ytest::kUsageHint)});

    clearJournal();
    expectRun(yclListIndexFiles, " -hs " + std::string(kHost), 0, {}, "-hs alone");
    EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "getYSDKTokenInfoWrapper",
                                                 "YSDKConstructTokenWrapper", "YSDKDeInitialize",
                                                 "YSDKInitialize", "getYSDKTokenInfoWrapper",
                                                 "YSDKConstructTokenWrapper", "YSDKDeInitialize"}));

    clearJournal();
    for (YAPI_OutputMode mode : {YAPI_CONSOLE, YAPI_API}) {
        ytest::CommandRun run = ytest::runCommand(yclListIndexFiles, files(" -example -opfrmt csv"), mode);
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.output, "") << "the samples go to standard output only";
        const std::vector<std::string> samples = SamplesIn(run.out);
        ASSERT_EQ(samples.size(), 2u) << run.out;
        const int64_t kinds[] = {kFindKind, kBrowseKind};
        for (int i = 0; i < 2; ++i) {
            databrowse::BrowseRequest decoded;
            EXPECT_EQ(decoded.unserialize(samples[i]), 0) << samples[i];
            EXPECT_EQ(decoded.getint64(kRequestKind.field, kRequestClass, kRequestKind.id), kinds[i]);
        }
        EXPECT_TRUE(samples[0].find("<paths path=\"\\**\\*\"/>") != std::string::npos) << samples[0];
        EXPECT_TRUE(samples[1].find("<paths path=\"C:\\\"/>") != std::string::npos) << samples[1];
    }
    EXPECT_TRUE(calls().empty()) << "-example makes no SDK call";
    EXPECT_FALSE(destinationExists());
}

TEST_F(ListIndexFilesTest, LocalUsersListOnlyWhatTheirAccessInformationShows) {
    traceCalls();
    addUser("localuser", "Secret-123");
    ASSERT_TRUE(ysdk::admin::signIn(kHost, "localuser").ok());
    const std::string refused = "backupfiles: Error 0x10c: GetUserAccesInfo failed. [";
    struct Case {
        const char* what;
        std::string v2;
        std::string access;
        YSDKResult fault;
        int code;
        std::vector<ytest::Printed> printed;
        std::string file;
    };
    const Case cases[] = {
        {"V2 with access text", "1", "/data/sub", 0, 0, {}, kB},
        {"V2 with an empty access text", "1", "", 0, 2,
         {Error(refused + "no user access information for the user]\n")}, "<OUTPUT>"},
        {"not V2", "0", "/data/sub", 0, 2, {Error(refused + "the index does not take user access information]\n")},
         "<OUTPUT>"},
        {"access information failing", "1", "/data/sub", 0x40000041, 2,
         {Error(refused + "The Hubserve answered an error that has no description.]\n")}, "<OUTPUT>"},
    };
    for (const Case& c : cases) {
        setStoreSetting("index_v2", c.v2);
        setStoreSetting("user_access:localuser", c.access);
        clearFaults();
        if (c.fault) failCall("KSSIDINFO::GetUserAccesInfo", c.fault);
        clearJournal();
        const std::string format = c.code == 0 ? " -opfrmt csv" : "";
        expectRun(yclListIndexFiles, files(format), c.code, c.printed, c.what);
        EXPECT_EQ(ytest::readFile(destination), c.file) << c.what;
        if (c.code == 0)
            expectSent("IdxBrowseClient::Browse", {"userAccess", "applyUserAccess"}, {c.access, "yes"}, c.what);
        else
            for (const std::string& call : calls())
                EXPECT_TRUE(call != "IdxBrowseClient::Browse" && call != "IdxBrowseClient::cleanUpConfigurationOnHS")
                    << c.what << ": no browse, no clean-up";
    }

    // Another user is browsed without access settings.
    ASSERT_TRUE(ysdk::admin::signIn(kHost, kUser).ok());
    clearFaults();
    clearJournal();
    expectRun(yclListIndexFiles, files(" -opfrmt csv"), 0, {}, "an administrator");
    EXPECT_EQ(ytest::readFile(destination), kA + kSay + kB);
    expectSent("IdxBrowseClient::Browse", {"userAccess", "applyUserAccess"}, {"", "no"}, "an administrator");
}

TEST_F(ListIndexFilesTest, DestinationFilesTakeTheUmask) {
    const mode_t saved = ::umask(0);
    const mode_t cases[][2] = {{0, 0666}, {022, 0644}, {077, 0600}};
    for (const auto& [mask, expected] : cases) {
        std::remove(destination.c_str());
        ::umask(mask);
        ytest::CommandRun run = ytest::runCommand(yclListIndexFiles, files(" -opfrmt csv"));
        EXPECT_EQ(run.code, 0) << run.err;
        struct stat status {};
        ASSERT_EQ(::stat(destination.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, expected) << std::oct << mask;
    }
    ::umask(saved);
}

// The samples, given to the Windows client they name, find its files: the
// find sample every file of the subclient sub1 below any drive, the browse
// sample what lies in C:\ itself and the folder there on the way to a file
// deeper in it.
TEST_F(ListIndexFilesTest, TheSamplesListTheFilesOfTheWindowsClientTheyName) {
    changeHubcell(
        "INSERT INTO clients(id, name, platform, os, inactive, release) VALUES (50, 'client1', 0, 'Windows', 0, 13);"
        "INSERT INTO agents(id, client_id, type_id, name, inactive) VALUES (50, 50, 33, 'Windows File System', 0);"
        "INSERT INTO instances(id, client_id, type_id, name) VALUES (50, 50, 33, 'DefaultInstanceName');"
        "INSERT INTO backup_sets(id, instance_id, name, is_default) VALUES (50, 50, 'defaultBackupSet', 1);"
        "INSERT INTO subclients(id, backup_set_id, name, is_default, storage_policy) VALUES"
        " (50, 50, 'default', 1, 'SP_Daily'), (51, 50, 'sub1', 0, 'SP_Daily');"
        "INSERT INTO protected_files(client_id, backup_set_id, subclient_id, path, backup_time, size) VALUES"
        " (50, 50, 51, 'C:\\Users\\me\\notes.txt', 1300000000, 1),"
        " (50, 50, 51, 'D:\\Data\\plan.doc', 1300000000, 2),"
        " (50, 50, 50, 'C:\\pagefile.sys', 1300000000, 3),"
        " (50, 50, 50, 'C:\\Windows', 1300000000, 4);");
    const std::vector<std::string> samples = SamplesIn(ytest::runCommand(yclListIndexFiles, " -example").out);
    ASSERT_EQ(samples.size(), 2u);
    const std::string listed[] = {"\"C:\\\\Users\\\\me\\\\notes.txt\",1,1300000000\r\n"
                                  "\"D:\\\\Data\\\\plan.doc\",2,1300000000\r\n",
                                  "\"C:\\\\Users\",0,1300000000\r\n"
                                  "\"C:\\\\Windows\",4,1300000000\r\n"
                                  "\"C:\\\\pagefile.sys\",3,1300000000\r\n"};
    for (int i = 0; i < 2; ++i) {
        writeRequest(samples[i]);
        expectRun(yclListIndexFiles, files(" -opfrmt csv"), 0, {}, samples[i].c_str());
        EXPECT_EQ(ytest::readFile(destination), listed[i]) << samples[i];
    }
}

TEST_F(ListIndexFilesTest, SigintOnlySetsTheQuitFlagWhichStopsTheBrowse) {
    traceCalls();
    struct sigaction previous {};
    ASSERT_EQ(::sigaction(SIGINT, nullptr, &previous), 0);
    InterruptCallback.resetQuitFlag();
    ytest::CommandRun run = ytest::runCommand(yclListIndexFiles, " -example");
    EXPECT_EQ(run.code, 0);
    // The handler stays installed after the command and only sets the flag.
    EXPECT_FALSE(InterruptCallback.quitRequested());
    ASSERT_EQ(std::raise(SIGINT), 0);
    EXPECT_TRUE(InterruptCallback.quitRequested());

    // A set flag stops the browse before its first response: Browse answers 2
    // and the partial file is left unclosed.
    clearJournal();
    run = ytest::runCommand(yclListIndexFiles, files(""));
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, "backupfiles: Error 0x10c: The listing was interrupted: the destination file [" + destination +
                           "] holds only part of it\n");
    EXPECT_EQ(ytest::readFile(destination), "<OUTPUT>");
    const std::vector<std::string> made = calls();
    EXPECT_NE(std::find(made.begin(), made.end(), "IdxBrowseClient::cleanUpConfigurationOnHS"), made.end());

    InterruptCallback.resetQuitFlag();
    ASSERT_EQ(::sigaction(SIGINT, &previous, nullptr), 0);
    EXPECT_TRUE(m_ksEvent.isSet()) << "the command signals its event at its end";
}

}  // namespace list_index_files_test
