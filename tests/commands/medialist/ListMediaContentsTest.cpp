// ylist mediacontents against the jobs on the test media: 12 (linux01
// default) on MD0001, MD0002 and VT0001, 14 (linux01 home) on MD0001. On
// MD0001 job 12's chunk (1, marker 1) has the key "k1", NUL, line end, "z" and
// job 14's (4, marker 2) the key "ABCDEFGH"; job 12's chunk on MD0002 (2) has
// no key.

#include <string>
#include <utility>
#include <vector>

#include "support/CommandTest.h"
#include "ycommand/Commands.h"

namespace list_media_contents_test {

using ytest::Error;
using ytest::Text;

const std::string kUsage =
    "Usage: mediacontents [-hs hubserver] [-b Media Barcode] -o getJobs|getJobsAndEncKeys|getEncKeysForJobs "
    "[-tf tokenfile] [-tk token] [-j JobIds] [-af jobFile]\n";
const std::string kUsageWithHint = kUsage + ytest::kUsageHint;

const std::vector<std::string> kTitles = {
    "JobID",      "JobStatus",    "ClientName", "PODNAME",    "BackupSetName", "InstanceName", "SubclientName",
    "BackupLevel", "Cycles/Seq",  "ArchFileType", "DataStatus", "BackupTime",  "RetainTill",   "MediaSideName",
    "ArchFileName", "StoragePolicy/Copy", "DataWritten", "SizeOfBackup", "MediaId"};

// A job on a medium as the table shows it: job id, the seventeen texts and the media id.
using Row = std::vector<std::string>;
const Row kJob12OnMd1 = {"12", "Completed", "linux01", "Y_LINUX_FS", "defaultBackupSet", "DefaultInstanceName",
                         "default", "Full", "1/1", "Data", "Valid", "2026/03/27 08:00:00", "04/30/2026 00:00:00",
                         "MD0001", "Data_12", "SP_Media/Primary", "1048576", "1048576", "40"};
const Row kJob14OnMd1 = {"14", "Completed", "linux01", "Y_LINUX_FS", "defaultBackupSet", "DefaultInstanceName",
                         "home", "Incremental", "1/1", "Data", "Valid", "2026/03/28 08:00:00", "04/30/2026 00:00:00",
                         "MD0001", "Data_14", "SP_Media/Primary", "2048", "2048", "40"};
// Job 12's second medium on its copy.
const Row kJob12OnMd2 = {"12", "Completed", "linux01", "Y_LINUX_FS", "defaultBackupSet", "DefaultInstanceName",
                         "default", "Full", "1/2", "Data", "Valid", "2026/03/27 08:00:00", "04/30/2026 00:00:00",
                         "MD0002", "Data_12", "SP_Media/Primary", "1048576", "1048576", "41"};

// Job 11 on vt0001, the second medium of the Vault that holds it.
const Row kJob11OnVt1 = {"11", "Completed", "mixed13", "Y_LINUX_FS", "defaultBackupSet", "DefaultInstanceName",
                         "default", "Full", "1/2", "Data", "Valid", "2026/03/26 08:00:00", "", "vt0001", "Data_11",
                         "SP_Media/Vault", "0", "0", "44"};
// Job 12 aux copied to VT0001, the Vault's first medium.
const Row kJob12OnVt1 = {"12", "Completed", "linux01", "Y_LINUX_FS", "defaultBackupSet", "DefaultInstanceName",
                         "default", "Full", "1/1", "Data", "Valid", "2026/03/27 08:00:00", "12/31/2026 00:00:00",
                         "VT0001", "Data_12", "SP_Media/Vault", "1048576", "1048576", "42"};

std::string Contents(const std::vector<Row>& rows) { return ytest::Table(kTitles, rows); }

// The chunk section of one job: its heading, one line a chunk, a blank line.
std::string Chunks(const std::vector<std::string>& lines) {
    std::string text = "\nArchChunkId, FileMarkerNo, HwEncKey\n";
    for (const std::string& line : lines) text += line + "\n";
    return text + "\n";
}
const std::string kKey12(std::string("k1\0\nz", 5));

class ListMediaContentsTest : public ytest::CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        traceCalls();
        changeHubcell(ytest::readFile(ytest::fixturePath("media.sql")));
        changeHubcell(ytest::readFile(ytest::fixturePath("medialists.sql")));
    }

    // The request of the media contents calls made since the journal was cleared, each alike.
    ysdk::admin::JournalEntry request() {
        const std::vector<ysdk::admin::JournalEntry> sent = journal("YSDKGetMediaContents");
        EXPECT_FALSE(sent.empty());
        for (const auto& entry : sent)
            for (const char* field : {"barcodes", "byJobIds", "withEncryptionKeys", "getJobs", "jobIds",
                                      "storagePolicy.id", "copy.id"})
                EXPECT_EQ(entry.field(field), sent.front().field(field)) << field;
        return sent.empty() ? ysdk::admin::JournalEntry{} : sent.front();
    }

    // Runs a listing with keys in both modes: the tables go where the output
    // mode says, the chunk sections (the second of each pair) to standard
    // output only, the warnings (whole lines) before the tables in the output string.
    void expectKeys(const std::string& args, const std::vector<std::pair<std::string, std::string>>& jobs,
                    const std::string& warnings = "") {
        std::string both, tables, chunks;
        for (const auto& [table, section] : jobs) {
            both += table + section;
            tables += table;
            chunks += section;
        }
        ytest::CommandRun console = ytest::runCommand(yclListMediaContents, args, YAPI_CONSOLE);
        EXPECT_EQ(console.code, 0) << args << "\n" << console.err;
        EXPECT_EQ(console.out, both) << args;
        EXPECT_EQ(console.output, warnings) << args;
        ytest::CommandRun api = ytest::runCommand(yclListMediaContents, args, YAPI_API);
        EXPECT_EQ(api.code, 0) << args;
        EXPECT_EQ(api.output, warnings + tables) << args << ": the keys stay out of the output string";
        EXPECT_EQ(api.out, chunks) << args;
        EXPECT_EQ(api.err, "") << args;
    }
};

TEST_F(ListMediaContentsTest, TheJobsOnTheMediaNamed) {
    struct Case : ytest::RunCase {
        std::string barcodes;  // as the request carries them, joined by "|"
    } cases[] = {
        {{"the jobs on a medium", " -b MD0001", 0, {Text(Contents({kJob12OnMd1, kJob14OnMd1}))}}, "MD0001"},
        {{"the output word in capitals", " -b MD0001 -o GETJOBS", 0,
          {Text(Contents({kJob12OnMd1, kJob14OnMd1}))}},
         "MD0001"},
        {{"media in the order named", " -b MD0002 -B MD0001", 0,
          {Text(Contents({kJob12OnMd2, kJob12OnMd1, kJob14OnMd1}))}},
         "MD0002|MD0001"},
        // VT0001 and its twin vt0001 (a store kept both): the barcode names the one spelled so, else the
        // last, vt0001, which holds job 11, where VT0001 holds job 12.
        {{"a barcode of twins names the one spelled so", " -b VT0001", 0, {Text(Contents({kJob12OnVt1}))}}, "VT0001"},
        {{"a barcode of twins, neither spelled so, names the last", " -b Vt0001", 0, {Text(Contents({kJob11OnVt1}))}},
         "Vt0001"},
        {{"a comma is part of the barcode", " -b MD0001,MD0002", 2,
          {Error("mediacontents: Error 0x400000a8: The Hubcell holds no medium of barcode MD0001,MD0002.\n")}},
         "MD0001,MD0002"},
        {{"a medium without jobs prints nothing", " -b BC0002 -o getjobs", 0, {}}, "BC0002"},
    };
    for (const Case& c : cases) {
        clearJournal();
        expectRun(yclListMediaContents, c.args, c.code, c.printed, c.what);
        const ysdk::admin::JournalEntry sent = request();
        EXPECT_EQ(sent.field("barcodes"), c.barcodes) << c.what;
        EXPECT_EQ(sent.field("getJobs"), "yes") << c.what;
        EXPECT_EQ(sent.field("withEncryptionKeys"), "no") << c.what;
        EXPECT_EQ(sent.field("byJobIds"), "no") << c.what;
    }
}

TEST_F(ListMediaContentsTest, OptionsOutputWordsAndTheirRefusals) {
    const std::string help = ytest::HelpPage(
        "List Jobs and/or Chunk info with hardware encryption keys on Media.", kUsage,
        {{"hs", "Hubserver host name"}, {"b", "Media Barcode"}, {"o", "Option of output"},
         {"tf", "Reads token from a file"}, {"tk", "Token string"}, {"j", "JobIds"},
         {"af", "Read jobIds from a file"}});
    const std::string either =
        "mediacontents: Error 0x303: Either barcode or Storage Policy Copy details must be passed for operation - ";
    const std::string noBarcode = "mediacontents: Error 0x302: Media Barcode should be specified for this operation.\n";
    struct Case : ytest::RunCase {
        bool session = false;  // whether the refusal comes once the session is open
    } cases[] = {
        {{"help", " -h", 0, {Text(help)}}},
        {{"-h is taken in lower case only", " -H", 1,
          {Error("mediacontents: Error 0x301: Unsupported option -H\n"), Text(kUsageWithHint)}}},
        {{"an unsupported option before -h", " -x -h", 1,
          {Error("mediacontents: Error 0x301: Unsupported option -x\n"), Text(kUsageWithHint)}}},
        {{"the token conflict", " -b MD0001 -tf /tmp/t -tk abc", 2,
          {Error("mediacontents: Error 0x303: Options -t and -tf cannot be used together. Either give the token or "
                 "the token file\n")}}},
        {{"an output word that nearly matches", " -b MD0001 -o getjob", 1,
          {Error("mediacontents: Error 0x303: Invalid operation - getjob\n"), Text(kUsageWithHint)}}},
        {{"the output word before the barcode", " -o getjobsandenckey", 1,
          {Error("mediacontents: Error 0x303: Invalid operation - getjobsandenckey\n"), Text(kUsageWithHint)}}},
        {{"no barcode", "", 1, {Error(noBarcode), Text(kUsageWithHint)}}},
        {{"no barcode for the keys of the jobs on it", " -o getJobsAndEncKeys -j 12", 1,
          {Error(noBarcode), Text(kUsageWithHint)}}},
        {{"the keys of no job", " -o getEncKeysForJobs -b MD0001", 1,
          {Error("mediacontents: Error 0x303: No Job Id passed for operation - getEncKeysForJobs\n"),
           Text(kUsageWithHint)}},
         true},
        {{"the keys of jobs on a policy without its copy", " -o getenckeysforjobs -j 12 -sp SP_Media", 1,
          {Error(either + "getenckeysforjobs\n"), Text(kUsageWithHint)}},
         true},
        {{"the keys of jobs on a copy without its policy", " -o getenckeysforjobs -j 12 -spc Primary", 1,
          {Error(either + "getenckeysforjobs\n"), Text(kUsageWithHint)}},
         true},
        {{"a storage policy that nearly matches", " -o getenckeysforjobs -j 12 -sp SP_Medi -spc Primary", 1,
          {Error("mediacontents: Error 0xffffffff: Invalid Storage Policy name \n")}},
         true},
        {{"a copy that nearly matches", " -o getenckeysforjobs -j 12 -sp sp_media -spc Primar", 1,
          {Error("mediacontents: Error 0xffffffff: Invalid Storage Policy Copy name\n")}},
         true},
        {{"a storage policy name longer than its field", " -b MD0001 -sp " + std::string(1024, 'p'), 1,
          {Error("mediacontents: Error 0x305: Storage Policy name cannot be more than 1023 characters\n")}}},
        {{"a medium the Hubserve does not hold", " -b MD0009", 2,
          {Error("mediacontents: Error 0x400000a8: The Hubcell holds no medium of barcode MD0009.\n")}},
         true},
        {{"the largest job id is asked for", " -o getenckeysforjobs -b MD0001 -j 9223372036854775807", 2,
          {Error("mediacontents: Error 0x40000012: The job controller holds no job 9223372036854775807.\n")}},
         true},
        {{"a -j value that is a word", " -b MD0001 -j 12 -j abc -x", 1,
          {Error("mediacontents: Error 0x303: Invalid job Id abc\n"), Text(kUsageWithHint)}}},
        {{"a -j value of a job id and a word", " -b MD0001 -j 14,abc", 1,
          {Error("mediacontents: Error 0x303: Invalid job Id 14,abc\n"), Text(kUsageWithHint)}}},
        {{"a -j value that is a list", " -b MD0001 -j 12,13", 1,
          {Error("mediacontents: Error 0x303: Invalid job Id 12,13\n"), Text(kUsageWithHint)}}},
        {{"a -j value of a number and letters", " -b MD0001 -j 14abc", 1,
          {Error("mediacontents: Error 0x303: Invalid job Id 14abc\n"), Text(kUsageWithHint)}}},
        {{"a -j value of zero", " -b MD0001 -j 0", 1,
          {Error("mediacontents: Error 0x303: Invalid job Id 0\n"), Text(kUsageWithHint)}}},
        {{"a -j value with a sign", " -b MD0001 -j +14", 1,
          {Error("mediacontents: Error 0x303: Invalid job Id +14\n"), Text(kUsageWithHint)}}},
        {{"a -j value with a blank before it", " -b MD0001 -j \" 14\"", 1,
          {Error("mediacontents: Error 0x303: Invalid job Id  14\n"), Text(kUsageWithHint)}}},
        {{"a -j value one above the largest job id", " -b MD0001 -j 9223372036854775808", 1,
          {Error("mediacontents: Error 0x303: Invalid job Id 9223372036854775808\n"), Text(kUsageWithHint)}}},
        {{"a -j value of twenty digits", " -b MD0001 -j 99999999999999999999", 1,
          {Error("mediacontents: Error 0x303: Invalid job Id 99999999999999999999\n"), Text(kUsageWithHint)}}},
    };
    for (const Case& c : cases) {
        clearJournal();
        expectRun(yclListMediaContents, c.args, c.code, c.printed, c.what);
        EXPECT_EQ(journal("YSDKInitialize").empty(), !c.session) << c.what;
    }
}

TEST_F(ListMediaContentsTest, KeysGoToStandardOutputOnlyOneTablePerJob) {
    setSetting("Log", "level", "10");
    expectKeys(" -b MD0001 -o getjobsandenckeys", {{Contents({kJob12OnMd1}), Chunks({"1, 1, " + kKey12})},
                                                   {Contents({kJob14OnMd1}), Chunks({"7, 2, ABCDEFGH"})}});
    const ysdk::admin::JournalEntry sent = request();
    EXPECT_EQ(sent.field("withEncryptionKeys"), "yes");
    EXPECT_EQ(sent.field("getJobs"), "yes");
    EXPECT_EQ(sent.field("byJobIds"), "no");
    const std::string log = ytest::readFile(instance + "/Log/ycommand.log");
    EXPECT_NE(log.find("OUTPUT:"), std::string::npos) << "the tables are logged";
    EXPECT_EQ(log.find("ABCDEFGH"), std::string::npos) << "a key reached the log";
    EXPECT_EQ(log.find("HwEncKey"), std::string::npos) << "a chunk section reached the log";
    // A chunk without a key.
    expectKeys(" -b MD0002 -o GetJobsAndEncKeys", {{Contents({kJob12OnMd2}), Chunks({"2, 1, N/A"})}});
}

TEST_F(ListMediaContentsTest, TheKeysOfJobsOnACopyOrOnTheMediaNamed) {
    // On a copy the Hubserve answers each job on each of the copy's media, without the job's details.
    const Row job12OnMd1 = {"12", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "40"};
    const Row job12OnMd2 = {"12", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "41"};
    clearJournal();
    expectKeys(" -o getenckeysforjobs -j 12 -sp sp_media -spc PRIMARY",
               {{Contents({job12OnMd1}), Chunks({"1, 1, " + kKey12})},
                {Contents({job12OnMd2}), Chunks({"2, 1, N/A"})}});
    ysdk::admin::JournalEntry sent = request();
    EXPECT_EQ(sent.field("byJobIds"), "yes");
    EXPECT_EQ(sent.field("getJobs"), "no");
    EXPECT_EQ(sent.field("storagePolicy.id"), "40");
    EXPECT_EQ(sent.field("copy.id"), "40");
    EXPECT_EQ(sent.field("barcodes"), "");

    // Job ids from -j and the job-id file in the order given, repeats kept; a line of the file ends at its
    // first character that is no digit; another key's values are no job ids, and the key is named in a warning.
    const std::string file = root + "/jobs.txt";
    ytest::writeFile(file, "# jobs of the night\n[other]\n99\n[jobid]\n12\n14abc\n");
    clearJournal();
    expectKeys(" -o getenckeysforjobs -b MD0001 -j 14 -af " + file + " -j 12",
               {{Contents({kJob12OnMd1}), Chunks({"1, 1, " + kKey12})},
                {Contents({kJob14OnMd1}), Chunks({"7, 2, ABCDEFGH"})}},
               "mediacontents: Warning: The argument file [" + file +
                   "] holds the key [other], which this command does not read: it is ignored.\n");
    sent = request();
    EXPECT_EQ(sent.field("jobIds"), "14,12,14,12");
    EXPECT_EQ(sent.field("byJobIds"), "yes");
    EXPECT_EQ(sent.field("getJobs"), "yes");
    EXPECT_EQ(sent.field("storagePolicy.id"), "0");
}

TEST_F(ListMediaContentsTest, AJobIdFileWithoutJobIdsIsRefusedAsItIsRead) {
    const std::string file = root + "/jobs.txt";
    const std::string noValue =
        "mediacontents: Error 0x302: The argument file [" + file + "] holds no value for the key [jobid].\n";
    struct Case {
        const char* what;
        std::string content;
        std::string args;
        const char* unreadKey;  // named in a warning before the refusal
    } cases[] = {
        {"no jobid key", "[jobids]\n12\n", " -af " + file + " -b MD0001", "jobids"},
        // The file is read where -af stands, before the unsupported option after it.
        {"a jobid key without values", "[jobid]\n[other]\n12\n", " -b MD0001 -af " + file + " -x", "other"},
    };
    for (const Case& c : cases) {
        ytest::writeFile(file, c.content);
        clearJournal();
        const std::string unread = "mediacontents: Warning: The argument file [" + file + "] holds the key [" +
                                   c.unreadKey + "], which this command does not read: it is ignored.\n";
        expectRun(yclListMediaContents, c.args, 1, {Error(unread), Error(noValue)}, c.what);
        EXPECT_EQ(calls(), std::vector<std::string>{}) << c.what;
    }
    const std::string missing = root + "/none.txt";
    ytest::CommandRun unreadable = ytest::runCommand(yclListMediaContents, " -o getenckeysforjobs -af " + missing);
    EXPECT_EQ(unreadable.code, 1);
    EXPECT_EQ(unreadable.err.rfind("mediacontents: Error 0x30a: ", 0), 0u) << unreadable.err;
    EXPECT_NE(unreadable.err.find(missing), std::string::npos) << unreadable.err;
    // An unsupported option typed before the file wins.
    expectRun(yclListMediaContents, " -x -af " + missing, 1,
              {Error("mediacontents: Error 0x301: Unsupported option -x\n"), Text(kUsageWithHint)});
}

TEST_F(ListMediaContentsTest, AFailingCallPrintsOnlyItsErrorAndTheSessionIsClosed) {
    expectFailuresPrintNothing(yclListMediaContents, "mediacontents", " -b MD0001",
                               {"YSDKInitialize", "YSDKGetMediaContents", "YSDKDeInitialize"});
    // The look-ups of the copy report the SDK's failure with code 1.
    for (const char* call : {"YSDKGetStoragePolicies", "YSDKGetStoragePolicyCopies"}) {
        clearFaults();
        failCall(call, 0x202);
        clearJournal();
        expectRun(yclListMediaContents, " -o getenckeysforjobs -j 12 -sp SP_Media -spc Primary", 1,
                  {Error("mediacontents: Error 0x202: The Hubserve cannot be reached\n")}, call);
        EXPECT_TRUE(journal("YSDKGetMediaContents").empty()) << call;
    }
    // A null array: of no entries, an empty list in which no name is found; one
    // that claims entries, 0x304 with code 1, as every failed look-up here.
    const std::string kWithoutEntries =
        "mediacontents: Error 0x304: The Hubserve answered a list without its entries.\n";
    const struct {
        const char* call;
        int32_t claims;
        std::string printed;
    } nullArrays[] = {
        {"YSDKGetStoragePolicies", 0, "mediacontents: Error 0xffffffff: Invalid Storage Policy name \n"},
        {"YSDKGetStoragePolicies", 3, kWithoutEntries},
        {"YSDKGetStoragePolicyCopies", 0, "mediacontents: Error 0xffffffff: Invalid Storage Policy Copy name\n"},
        {"YSDKGetStoragePolicyCopies", 1, kWithoutEntries},
    };
    for (const auto& answer : nullArrays) {
        clearFaults();
        answerNullArray(answer.call, 0, answer.claims);
        clearJournal();
        const std::string what = std::string(answer.call) + " claiming " + std::to_string(answer.claims);
        expectRun(yclListMediaContents, " -o getenckeysforjobs -j 12 -sp SP_Media -spc Primary", 1,
                  {Error(answer.printed)}, what);
        EXPECT_TRUE(journal("YSDKGetMediaContents").empty()) << what;
    }
}

}  // namespace list_media_contents_test
