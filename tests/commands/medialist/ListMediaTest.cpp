#include <map>
#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ycommand/Commands.h"

namespace list_media_test {

using ytest::Error;
using ytest::Text;

const std::string kUsage =
    "Usage: media\n"
    " [-hs hubserver] -j jobid -sp storage policy name [-spc storage policy copy] [-tf tokenfile] [-tk token]\n"
    " [-hs hubserver] -l library [-srp scratchpool] [-tf tokenfile] [-tk token]\n"
    " [-hs hubserver] -loc ExportLocation [-tf tokenfile] [-tk token]\n"
    " [-hs hubserver] -sp storage policy name [-spc storage policy copy] [-tf tokenfile] [-tk token]\n";

// One option line of the grouped help page: the longest option is three characters.
std::string HelpLine(const std::string& option, const std::string& description) {
    return " -" + ytest::Cell(option, 6) + " " + description + "\n";
}

const std::string kHelpPage =
    "List Media used by a Job/Library/ScratchPool/Location\n\n" + kUsage + "\nOptions:\n" +
    HelpLine("hs", "Hubserver host name") + HelpLine("j", "Job Id") + HelpLine("sp", "Storage policy") +
    HelpLine("spc", "Storage policy copy") + HelpLine("tf", "Reads token from a file") +
    HelpLine("tk", "Token string") + HelpLine("hs", "Hubserver host name") + HelpLine("l", "Library Name") +
    HelpLine("srp", "ScratchPool Name") + HelpLine("tf", "Reads token from a file") +
    HelpLine("tk", "Token string") + HelpLine("hs", "Hubserver host name") + HelpLine("loc", "Location") +
    HelpLine("tf", "Reads token from a file") + HelpLine("tk", "Token string") +
    HelpLine("hs", "Hubserver host name") + HelpLine("sp", "Storage policy") +
    HelpLine("spc", "Storage policy copy") + HelpLine("tf", "Reads token from a file") +
    HelpLine("tk", "Token string");

// The media of the test Hubcell and tests/fixtures/media.sql as the Hubserve
// answers them: barcode, location, library, storage policy, copy, status,
// retain until date, last export time, creation time, scratch pool, media
// type, total data, last backup time, last restore time.
const std::map<std::string, std::vector<std::string>> kMedia = {
    {"BC0001", {"BC0001", "Slot 1", "Tape Library 1", "SP_Daily", "Primary", "Active", "", "", "", "", "LTO-8", "",
                "", ""}},
    {"BC0002", {"BC0002", "Slot 2", "Tape Library 1", "", "", "Spare", "", "", "", "Default Scratch", "LTO-8", "", "",
                ""}},
    {"MD0001", {"MD0001", "Slot 3", "Tape Library 1", "SP_Media", "Primary", "Active", "04/30/2026 00:00:00", "",
                "01/02/2026 08:00:00", "", "LTO-8", "812.50", "03/27/2026 09:15:30", "03/28/2026 11:00:00"}},
    {"MD0002", {"MD0002", "Offsite Vault", "Tape Library 1", "SP_Media", "Primary", "Full", "04/30/2026 00:00:00",
                "03/29/2026 07:00:00", "01/02/2026 08:00:00", "", "LTO-8", "12000.00", "03/26/2026 22:00:00", ""}},
    {"VT0001", {"VT0001", "Courier Van", "Robot Library", "SP_Media", "Vault", "Full", "12/31/2026 00:00:00",
                "03/30/2026 07:00:00", "02/01/2026 08:00:00", "", "LTO-6", "2400.00", "03/29/2026 04:00:00", ""}},
    {"VT0002", {"VT0002", "offsite vault", "Robot Library", "SP_Media", "Vault", "Full", "12/31/2026 00:00:00",
                "03/31/2026 07:00:00", "02/01/2026 08:00:00", "", "LTO-6", "2400.00", "", ""}},
    {"vt0001", {"vt0001", "Slot 3", "Robot Library", "SP_Media", "Vault", "Active", "", "", "02/01/2026 08:00:00", "",
                "LTO-6", "10.00", "", ""}},
    {"VT0009", {"VT0009", "Slot 9", "Robot Library", "", "", "Spare", "", "", "02/01/2026 08:00:00", "Robot Scratch",
                "LTO-6", "0.00", "", ""}},
};

// A table of the media given, showing the fields of these positions of kMedia's rows.
std::string MediaTable(const std::vector<std::string>& titles, const std::vector<size_t>& fields,
                       const std::vector<std::string>& barcodes) {
    std::vector<std::vector<std::string>> rows;
    for (const std::string& barcode : barcodes) {
        std::vector<std::string> row;
        for (size_t field : fields) row.push_back(kMedia.at(barcode)[field]);
        rows.push_back(row);
    }
    return ytest::Table(titles, rows);
}

// The tables of the queries: of a job and of a scratch pool; of a library; of
// a copy; of an export location.
std::string JobTable(const std::vector<std::string>& barcodes) {
    return MediaTable({"BARCODE", "LOCATION", "LIBRARY", "STORAGEPOLICY", "COPYNAME"}, {0, 1, 2, 3, 4}, barcodes);
}
std::string LibraryTable(const std::vector<std::string>& barcodes) {
    return MediaTable({"BARCODE", "LOCATION", "LIBRARY", "STORAGEPOLICY", "COPYNAME", "STATUS", "RETAIN UNTILL DATE",
                       "LAST EXPORT TIME", "CREATION TIME", "SCRATCH POOL", "MEDIA TYPE", "TOTAL DATA(GB)",
                       "LAST BACKUP TIME", "LAST RESTORE TIME"},
                      {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, barcodes);
}
std::string CopyTable(const std::vector<std::string>& barcodes) {
    return MediaTable({"BARCODE", "LOCATION", "LIBRARY", "STATUS"}, {0, 1, 2, 5}, barcodes);
}
std::string LocationTable(const std::vector<std::string>& barcodes) {
    return MediaTable({"BARCODE", "LOCATION", "LIBRARY"}, {0, 1, 2}, barcodes);
}

const std::string kNoCombination = "media: Error 0x302: Atleast one argument has to be specified\n";

struct Case : ytest::RunCase {
    // The fields of the media requests sent, each request alike; none when empty.
    std::vector<std::pair<std::string, std::string>> sent;
    // Lookups the case must not make.
    std::vector<std::string> notCalled = {};
};

class ListMediaTest : public ytest::CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        traceCalls();
        changeHubcell(ytest::readFile(ytest::fixturePath("media.sql")));
    }

    // Runs a case in both output modes and checks the media requests it sent.
    void expectCase(const Case& c) {
        clearJournal();
        expectRun(yclListMedia, c.args, c.code, c.printed, c.what);
        const std::vector<ysdk::admin::JournalEntry> sent = journal("YSDKGetMedia");
        EXPECT_EQ(sent.empty(), c.sent.empty()) << c.what;
        for (const auto& request : sent)
            for (const auto& [field, value] : c.sent)
                EXPECT_EQ(request.field(field), value) << c.what << ": " << field;
        for (const std::string& call : c.notCalled) EXPECT_TRUE(journal(call).empty()) << c.what << ": " << call;
        expectNoCallOnUsageError(c);
    }
};

TEST_F(ListMediaTest, TheOptionsGivenChooseTheQuery) {
    // SP_Empty loses its primary copy, as a store of an older build may hold a policy without copies.
    leaveInvariantUnchecked("policy_has_one_primary_copy", "SP_Empty is planted without copies, to list it");
    changeHubcell("DELETE FROM storage_policy_copies WHERE policy_id = 5;");
    traceCalls();
    const Case cases[] = {
        {"a job", " -j 12", 0, {Text(JobTable({"MD0001", "MD0002", "VT0001"}))},
         {{"selector", "1"}, {"job.id", "12"}, {"storagePolicy.id", "0"}, {"copy.id", "0"}}},
        {"a job id ends at its first letter", " -j 12abc", 0, {Text(JobTable({"MD0001", "MD0002", "VT0001"}))},
         {{"selector", "1"}, {"job.id", "12"}}},
        {"a job id of 0", " -j 0", 2, {Error("media: Error 0x303: Invalid job Id 0\n")}, {}},
        {"a job id without digits", " -j abc", 2, {Error("media: Error 0x303: Invalid job Id abc\n")}, {}},
        {"a negative job id selects no query", " -j \"-5\"", 2, {Error(kNoCombination), Text(kUsage + ytest::kUsageHint)},
         {}},
        {"a negative job id with a library lists the library", " -j \"-5\" -l \"Tape Library 1\"", 0,
         {Text(LibraryTable({"BC0001", "BC0002", "MD0001", "MD0002"}))}, {{"selector", "2"}, {"library.id", "1"}}},
        {"a job with a library lists the job; the library is not looked up", " -j 12 -l Nowhere", 0,
         {Text(JobTable({"MD0001", "MD0002", "VT0001"}))}, {{"selector", "1"}, {"library.id", "0"}},
         {"YSDKGetMediaLibraries"}},
        {"a job on no medium", " -j 13", 0, {Text("No media have been allocated for this job\n")},
         {{"selector", "1"}, {"job.id", "13"}}},
        {"a job on one copy of its policy", " -j 12 -sp sp_media -spc PRIMARY", 0,
         {Text(JobTable({"MD0001", "MD0002"}))},
         {{"selector", "1"}, {"storagePolicy.id", "40"}, {"storagePolicy.name", "sp_media"}, {"copy.id", "40"},
          {"copy.name", "PRIMARY"}}},
        {"a job's copy named without its policy is looked up among every copy", " -j 12 -spc vault", 0,
         {Text(JobTable({"VT0001"}))},
         {{"selector", "1"}, {"storagePolicy.id", "0"}, {"storagePolicy.name", ""}, {"copy.id", "42"}}},
        {"a scratch pool of a library; -exp has no effect", " -l \"robot library\" -srp \"ROBOT SCRATCH\" -exp", 0,
         {Text(JobTable({"VT0009"}))},
         {{"selector", "3"}, {"library.id", "41"}, {"scratchPool.id", "40"}, {"scratchPool.name", "ROBOT SCRATCH"}}},
        {"an empty scratch pool", " -l \"Tape Library 1\" -srp \"Cleaning Media\"", 0,
         {Text("No media found for this library.\n")}, {{"selector", "3"}, {"scratchPool.id", "2"}}},
        {"a library with -exp asks for the exported media; the library is not looked up",
         " -l \"Tape Library 1\" -exp", 0, {Text(LocationTable({"MD0002", "VT0001", "VT0002"}))},
         {{"selector", "8"}, {"location.id", "2"}, {"library.id", "0"}, {"library.name", ""}},
         {"YSDKGetMediaLibraries"}},
        {"a library with -exp keeps the rows of the location named exactly",
         " -l Nowhere -exp -loc \"Offsite Vault\"", 0, {Text(LocationTable({"MD0002"}))},
         {{"selector", "8"}, {"location.id", "2"}}},
        {"a library", " -l \"Tape Library 1\"", 0, {Text(LibraryTable({"BC0001", "BC0002", "MD0001", "MD0002"}))},
         {{"selector", "2"}, {"library.id", "1"}, {"library.name", "Tape Library 1"}}},
        {"of two libraries named alike the later is listed", " -l \"robot library\"", 0,
         {Text(LibraryTable({"VT0001", "VT0002", "vt0001", "VT0009"}))},
         {{"selector", "2"}, {"library.id", "41"}, {"library.name", "robot library"}}},
        {"a library without media", " -L \"Disk Library\"", 0, {Text("No media found for this library.\n")},
         {{"selector", "2"}, {"library.id", "2"}}},
        {"an export location", " -loc \"courier van\"", 0, {Text(LocationTable({"VT0001"}))},
         {{"selector", "7"}, {"location.id", "2"}}},
        {"of two locations named alike, neither spelled so, the later is asked for", " -loc \"OFFSITE VAULT\"", 0,
         {Text(LocationTable({"VT0002"}))}, {{"selector", "7"}, {"location.id", "3"}}},
        {"of two locations named alike the one spelled so is asked for", " -loc \"Offsite Vault\"", 0,
         {Text(LocationTable({"MD0002"}))}, {{"selector", "7"}, {"location.id", "1"}}},
        {"an export location with -exp keeps its rows among the exported media", " -loc \"Offsite Vault\" -exp", 0,
         {Text(LocationTable({"MD0002"}))}, {{"selector", "8"}, {"location.id", "2"}}},
        {"no exported medium lies at a location of that exact name", " -loc \"courier van\" -exp", 0, {},
         {{"selector", "8"}, {"location.id", "2"}}},
        {"a copy holding three", " -sp sp_media -spc vault", 0, {Text(CopyTable({"VT0001", "VT0002", "vt0001"}))},
         {{"selector", "5"}, {"storagePolicy.id", "40"}, {"storagePolicy.name", "sp_media"}, {"copy.id", "42"},
          {"copy.name", "vault"}}},
        {"a copy holding none", " -sp SP_Media -spc Empty", 0, {Text("No media have been allocated for this spc\n")},
         {{"selector", "5"}, {"copy.id", "41"}}},
        {"a storage policy's copies holding two, none and three", " -sp SP_MEDIA", 0,
         {Text(ytest::Table({"BARCODE", "LOCATION", "LIBRARY", "STATUS", "COPY"},
                            {{"MD0001", "Slot 3", "Tape Library 1", "Active", "Primary"},
                             {"MD0002", "Offsite Vault", "Tape Library 1", "Full", "Primary"},
                             {"VT0001", "Courier Van", "Robot Library", "Full", "Vault"},
                             {"VT0002", "offsite vault", "Robot Library", "Full", "Vault"},
                             {"vt0001", "Slot 3", "Robot Library", "Active", "Vault"}}))},
         {{"selector", "5"}, {"storagePolicy.id", "40"}, {"storagePolicy.name", "SP_MEDIA"}}},
        {"a storage policy whose copy holds no media", " -sp SP_Weekly", 0,
         {Text("No media have been allocated for this storage policy\n")}, {{"selector", "5"}, {"copy.id", "3"}}},
        {"a storage policy without copies", " -sp SP_Empty", 0,
         {Text("No media have been allocated for this storage policy\n")}, {}},
        {"a copy alone", " -spc Primary", 2, {Error(kNoCombination), Text(kUsage + ytest::kUsageHint)}, {}},
        {"a scratch pool alone", " -srp \"Robot Scratch\"", 2,
         {Error(kNoCombination), Text(kUsage + ytest::kUsageHint)}, {}},
        {"-exp alone", " -exp", 2, {Error(kNoCombination), Text(kUsage + ytest::kUsageHint)}, {}},
        {"no option", "", 2, {Error(kNoCombination), Text(kUsage + ytest::kUsageHint)}, {}},
    };
    for (const Case& c : cases) expectCase(c);
}

// SP_Weekly's one copy holding no medium, then exactly one, then two (its
// tapes holding job 16, moved to it): a table from the first medium on.
TEST_F(ListMediaTest, AStoragePolicyOfNoneOneAndTwoMedia) {
    const std::vector<std::string> titles = {"BARCODE", "LOCATION", "LIBRARY", "STATUS", "COPY"};
    const struct {
        const char* what;
        const char* change;
        std::string printed;
    } cases[] = {
        {"no medium", "", "No media have been allocated for this storage policy\n"},
        {"one medium",
         "UPDATE job_copies SET copy_id = 3 WHERE job_id = 16; UPDATE media SET copy_id = 3 WHERE barcode = 'BC0001';"
         "UPDATE jobs SET storage_policy_name = 'SP_Weekly' WHERE id = 16;",
         ytest::Table(titles, {{"BC0001", "Slot 1", "Tape Library 1", "Active", "Primary"}})},
        {"two media",
         "UPDATE media SET copy_id = 3, status = 'Active', scratch_pool_id = NULL WHERE barcode = 'BC0002';"
         "INSERT INTO media_jobs(media_id, job_id) VALUES (2, 16);",
         ytest::Table(titles, {{"BC0001", "Slot 1", "Tape Library 1", "Active", "Primary"},
                               {"BC0002", "Slot 2", "Tape Library 1", "Active", "Primary"}})},
    };
    for (const auto& c : cases) {
        if (*c.change) changeHubcell(c.change);
        expectRun(yclListMedia, " -sp SP_Weekly", 0, {Text(c.printed)}, c.what);
    }
}

TEST_F(ListMediaTest, NamesThatMatchNothingAndADisabledLibraryAreRefused) {
    traceCalls();
    const Case cases[] = {
        // Vault Library (disabled) comes before VAULT LIBRARY (enabled).
        {"the library spelled as typed is disabled", " -l \"Vault Library\"", 2,
         {Error("media: Error 0x31c: The library Vault Library is disabled\n")}, {}},
        {"a scratch pool of a disabled library", " -l \"Old Library\" -srp \"Old Scratch\"", 2,
         {Error("media: Error 0x31c: The library Old Library is disabled\n")}, {}},
        {"a library name that nearly matches", " -l \"Tape Library\"", 2,
         {Error("media: Error 0x303: Invalid Library name Tape Library\n")}, {}},
        {"a scratch pool of another library", " -l \"Tape Library 1\" -srp \"Robot Scratch\"", 2,
         {Error("media: Error 0x303: Invalid ScratchPool name Robot Scratch\n")}, {}},
        {"an export location", " -loc \"Offsite\"", 2,
         {Error("media: Error 0x303: Invalid Export Location name Offsite\n")}, {}},
        {"the location of a library with -exp", " -l \"Tape Library 1\" -exp -loc Attic", 2,
         {Error("media: Error 0x303: Invalid Export Location name Attic\n")}, {}},
        {"a storage policy", " -sp SP_Med", 2, {Error("media: Error 0x303: Invalid Storage Policy name SP_Med\n")}, {}},
        {"a copy of the policy", " -sp SP_Media -spc Offsite", 2,
         {Error("media: Error 0x303: Invalid Storage Policy Copy name Offsite\n")}, {}},
        {"the storage policy of a job", " -j 12 -sp Nope", 2,
         {Error("media: Error 0x303: Invalid Storage Policy name Nope\n")}, {}},
        {"a job the Hubserve does not know", " -j 99", 2,
         {Error("media: Error 0x40000012: The job controller holds no job of that id, or none that the request "
                "selects.\n")},
         {{"selector", "1"}, {"job.id", "99"}}},
    };
    for (const Case& c : cases) expectCase(c);
}

TEST_F(ListMediaTest, OptionsAndHelp) {
    traceCalls();
    const std::string longest(1023, 'n');
    const Case cases[] = {
        {"help", " -H", 0, {Text(kHelpPage)}, {}},
        {"help after the options", " -l \"Tape Library 1\" -h", 0, {Text(kHelpPage)}, {}},
        {"an option of another listing", " -l \"Tape Library 1\" -m ma01", 1,
         {Error("media: Error 0x301: Unsupported option -m\n"), Text(kUsage + ytest::kUsageHint)}, {}},
        {"an unsupported option before -h", " -x -h", 1,
         {Error("media: Error 0x301: Unsupported option -x\n"), Text(kUsage + ytest::kUsageHint)}, {}},
        {"the token conflict comes before the job id", " -tf /tmp/token -tk abc -j 0", 2,
         {Error("media: Error 0x303: Options -t and -tf cannot be used together. Either give the token or the "
                "token file\n")},
         {}},
        {"the job id comes before the combination", " -j abc -spc x", 2,
         {Error("media: Error 0x303: Invalid job Id abc\n")}, {}},
        {"the combination comes before the field sizes", " -spc " + longest + "n", 2,
         {Error(kNoCombination), Text(kUsage + ytest::kUsageHint)}, {}},
        {"a library name longer than its field", " -l " + longest + "n", 1,
         {Error("media: Error 0x305: Library name cannot be more than 1023 characters\n")}, {}},
        {"a storage policy name longer than its field", " -sp " + longest + "n", 1,
         {Error("media: Error 0x305: Storage Policy name cannot be more than 1023 characters\n")}, {}},
        {"a copy name longer than its field", " -sp SP_Media -spc " + longest + "n", 1,
         {Error("media: Error 0x305: Storage Policy Copy name cannot be more than 1023 characters\n")}, {}},
        {"a scratch pool name longer than its field, even when unused", " -j 12 -srp " + longest + "n", 1,
         {Error("media: Error 0x305: ScratchPool name cannot be more than 1023 characters\n")}, {}},
        {"names as long as their fields go on", " -sp " + longest + " -spc " + longest, 2,
         {Error("media: Error 0x303: Invalid Storage Policy name " + longest + "\n")}, {}},
    };
    for (const Case& c : cases) expectCase(c);
}

TEST_F(ListMediaTest, AFailingCallPrintsOnlyItsErrorAndTheSessionIsClosed) {
    traceCalls();
    struct Query {
        const char* args;
        std::vector<std::string> calls;
    } queries[] = {
        {" -j 12 -sp SP_Media -spc Vault",
         {"YSDKInitialize", "YSDKGetStoragePolicies", "YSDKGetStoragePolicyCopies", "YSDKGetMedia",
          "YSDKDeInitialize"}},
        {" -l \"Tape Library 1\"", {"YSDKInitialize", "YSDKGetMediaLibraries", "YSDKGetMedia", "YSDKDeInitialize"}},
        {" -l \"Robot Library\" -srp \"Robot Scratch\"",
         {"YSDKInitialize", "YSDKGetMediaLibraries", "YSDKGetScratchPools", "YSDKGetMedia", "YSDKDeInitialize"}},
        {" -sp SP_Media -spc Vault",
         {"YSDKInitialize", "YSDKGetStoragePolicies", "YSDKGetStoragePolicyCopies", "YSDKGetMedia",
          "YSDKDeInitialize"}},
        // SP_Weekly has one copy, so one media request.
        {" -sp SP_Weekly",
         {"YSDKInitialize", "YSDKGetStoragePolicies", "YSDKGetStoragePolicyCopies", "YSDKGetMedia",
          "YSDKDeInitialize"}},
        {" -loc \"Courier Van\"", {"YSDKInitialize", "YSDKGetLocations", "YSDKGetMedia", "YSDKDeInitialize"}},
    };
    for (const Query& q : queries) {
        SCOPED_TRACE(q.args);
        expectFailuresPrintNothing(yclListMedia, "media", q.args, q.calls);
    }
}

// The media requests of a storage policy's copies: one failing ends the query before anything is printed.
TEST_F(ListMediaTest, AFailingRequestForALaterCopyPrintsNoRowOfTheEarlierOnes) {
    traceCalls();
    failCall("YSDKGetMedia", 0x202, 0, 2);
    expectRun(yclListMedia, " -sp SP_Media", 2, {Error("media: Error 0x202: The Hubserve cannot be reached\n")});
    clearFaults();
    failCall("YSDKGetMedia", 0x202, 0, 2);
    clearJournal();
    ytest::runCommand(yclListMedia, " -sp SP_Media");
    EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKGetStoragePolicies",
                                                 "YSDKGetStoragePolicyCopies", "YSDKGetMedia", "YSDKGetMedia",
                                                 "YSDKDeInitialize"}));
}

// A null array that claims media is refused; one of no media is an empty list.
TEST_F(ListMediaTest, ANullArrayOfNoMediaIsAnEmptyList) {
    answerNullArray("YSDKGetMedia");
    expectRun(yclListMedia, " -l \"Tape Library 1\"", 0, {Text("No media found for this library.\n")});
    expectRun(yclListMedia, " -sp SP_Media", 0, {Text("No media have been allocated for this storage policy\n")});
}

}  // namespace list_media_test
