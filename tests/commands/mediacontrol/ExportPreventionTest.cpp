// ymedia preventexport and allowexport against the media of
// tests/fixtures/media_operations.sql: the twins differ in the order of their
// checks and in the codes of a failed session or lookup.

#include <string>
#include <vector>

#include "commands/mediacontrol/LibraryWorld.h"
#include "ycommand/Commands.h"

namespace export_prevention_test {

using ytest::Error;
using ytest::Text;

const std::string kPreventUsage =
    "Usage: preventexport [-hs hubserver] -b barcode [-et expirytime] [-tf tokenfile] [-tk token] [-h]\n";
const std::string kAllowUsage = "Usage: allowexport [-hs hubserver] -b barcode [-tf tokenfile] [-tk token] [-h]\n";
const std::string kPrevented = "Prevent export operation on the media successful.\n";
const std::string kAllowed = "Allow export operation on the media successful.\n";
const std::string kTokenConflict =
    "verify: Error 0x303: Options -t and -tf cannot be used together. Either give the token or the token file\n";

class ExportPreventionTest : public ytest::MediaWorldTest {
protected:
    ytest::CommandFunction prevent = ytest::MediaCommand("preventexport");
    ytest::CommandFunction allow = ytest::MediaCommand("allowexport");
    ytest::CommandFunction exportMedia = ytest::MediaCommand("export");
};

TEST_F(ExportPreventionTest, TheTwinsCheckTheirValuesInTheirOwnOrder) {
    const std::string preventUsage = kPreventUsage + ytest::kUsageHint;
    const std::string allowUsage = kAllowUsage + ytest::kUsageHint;
    const ytest::RunCase preventCases[] = {
        {"help",
         " -h",
         0,
         {Text(ytest::SessionHelpPage("Prevents Media export operation", kPreventUsage,
                                      {{"b", "Media Barcode list( seperated by comma(,) )"},
                                       {"et", "Expiry date and time (default: Infinite)"}}))}},
        {"unsupported option",
         " -b BC0002 -el x",
         1,
         {Error("verify: Error 0x301: Unsupported option -el\n"), Text(preventUsage)}},
        {"no barcode, -tf with -tk", " -tk abc -tf /tmp/token", 2, {Error(kTokenConflict)}},
        {"no barcode",
         " -et \"1/1/2030 00:00:00\"",
         1,
         {Error("verify: Error 0x302: Media barcode not specified\n"), Text(preventUsage)}},
        {"a month out of range",
         " -b BC0002 -et \"13/13/2030 10:00:00\"",
         1,
         {Error("verify: Error 0x315: The date-time is out of range. Give it as mm/dd/yyyy hh:mm:ss or yyyy/mm/dd hh:mm:ss.\n")}},
        {"no real date",
         " -b BC0002 -et \"2/30/2030 10:00:00\"",
         1,
         {Error("verify: Error 0x316: The date-time does not exist.\n")}},
    };
    expectRuns(prevent, preventCases, [&](const ytest::RunCase& c) { EXPECT_TRUE(calls().empty()) << c.what; });
    const ytest::RunCase allowCases[] = {
        {"help",
         " -h",
         0,
         {Text(ytest::SessionHelpPage("Allows Media export operation", kAllowUsage, {{"b", "Media barcode"}}))}},
        {"unsupported option",
         " -b BC0002 -et x",
         1,
         {Error("verify: Error 0x301: Unsupported option -et\n"), Text(allowUsage)}},
        {"no barcode comes before -tf with -tk",
         " -tk abc -tf /tmp/token",
         1,
         {Error("verify: Error 0x302: Media barcode not specified\n"), Text(allowUsage)}},
        {"-tf with -tk", " -b BC0002 -tk abc -tf /tmp/token", 2, {Error(kTokenConflict)}},
    };
    expectRuns(allow, allowCases, [&](const ytest::RunCase& c) { EXPECT_TRUE(calls().empty()) << c.what; });
}

TEST_F(ExportPreventionTest, AFailedSessionOrLookupEndsPreventionWithOneAndPermissionWithTwo) {
    const std::string disabled = "verify: Error 0x31c: The barcode BC9001 belongs to a disabled Library Old Library\n";
    expectRun(prevent, " -b BC9001", 1, {Error(disabled)});
    expectRun(allow, " -b BC9001", 2, {Error(disabled)});
    expectRun(prevent, " -b BC0002,VR0001", 1, {Error("verify: Error 0x303: Invalid media barcode specified: VR0001 is not in the library of BC0002\n")});
    expectRun(allow, " -b BC0002,VR0001", 2, {Error("verify: Error 0x303: Invalid media barcode specified: VR0001 is not in the library of BC0002\n")});
    failCall("YSDKInitialize", 0x202, 2);
    const std::string noSession = "verify: Error 0x202: ";
    for (auto [command, code] : {std::pair{prevent, 1}, std::pair{allow, 2}}) {
        const ytest::CommandRun run = ytest::runCommand(command, " -b BC0002", YAPI_API);
        EXPECT_EQ(run.code, code);
        EXPECT_EQ(run.output.rfind(noSession, 0), 0u) << run.output;
    }
    clearFaults();
    failCall("YSDKMediaExport", 0x202);
    for (auto command : {prevent, allow}) {
        const ytest::CommandRun run = ytest::runCommand(command, " -b BC0002", YAPI_API);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.output.rfind(noSession, 0), 0u) << run.output;
    }
    EXPECT_EQ(journal("YSDKMediaExport").size(), 2u);
}

TEST_F(ExportPreventionTest, APreventedMediumIsNotExportedUntilItIsAllowedOrItsTimeHasPassed) {
    const std::string refused =
        "media: Error 0x40000095: Export of the medium EX0002 is prevented: allow it first (ymedia allowexport).\n";
    expectOnce(prevent, " -b BC0002,EX0002", 0, kPrevented);
    expectOnce(exportMedia, " -b EX0002 -el \"Courier Van\"", 2, refused);
    expectOnce(allow, " -b BC0002,EX0002", 0, kAllowed);
    expectOnce(exportMedia, " -b EX0002 -el \"Courier Van\"", 0, "Request successful.\n");
    EXPECT_EQ(mediumProperty("EX0002", "Location"), "Courier Van");

    // Until a time still to come (year first), then until one that has passed.
    expectOnce(prevent, " -b OLD001 -et \"2999/12/31 23:59:59\"", 0, kPrevented);
    expectOnce(exportMedia, " -b OLD001 -el \"Courier Van\"", 2,
               "media: Error 0x40000095: Export of the medium OLD001 is prevented: allow it first (ymedia "
               "allowexport).\n");
    expectOnce(prevent, " -b OLD001 -et \"1/2/2001 10:00:00\"", 0, kPrevented);
    expectOnce(exportMedia, " -b OLD001 -el \"Courier Van\"", 0, "Request successful.\n");
}

}  // namespace export_prevention_test
