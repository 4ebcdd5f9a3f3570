// Texts that say why a request failed, as the tools show them: the cause of
// a failed web request, the token file that cannot be read, the forms a
// date-time takes, the job a restore finds no data of, a word that is no job
// id, a time range that ends before it starts, a password missing after
// -clp, the host a sign-in reads, an output file that cannot be written; and
// the lines that end where they should (a prompt answered from a pipe, the
// readiness summary, the refused erase confirmation).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "support/HttpServer.h"
#include "ysdk/Admin.h"

namespace cause_texts_session_test {

using ytest::ProcessRun;
using ytest::runTool;

class CauseTextsSessionTest : public ytest::HubserveTest {};

TEST_F(CauseTextsSessionTest, EachRefusalSaysWhy) {
    ytest::LoopbackHttpServer server;
    server.answer("/gone", {404, "Not Found", {}, "", false});
    const std::string refusingPort = std::to_string(ytest::refusingPort());
    const std::string missingToken = root + "/missing.token";
    struct Case {
        const char* what;
        std::string tool;
        std::vector<std::string> args;
        std::string input;
        int status;
        std::optional<std::string> out;  // none where the usage follows
        std::string err;    // the whole of standard error, or its beginning when `holds` is given
        std::string holds;  // what the rest of standard error holds (libcurl's words vary in their times)
    } cases[] = {
        {"a refused connection", "ycurl", {"-op", "GET", "-url", "http://127.0.0.1:" + refusingPort + "/items"}, "", 2,
         "", "Curl: Error 0x281: The web request failed. Could not connect (", "port " + refusingPort},
        {"an unknown host", "ycurl", {"-op", "GET", "-url", "http://nosuch.invalid/items"}, "", 2, "",
         "Curl: Error 0x281: The web request failed. Could not resolve the host (", "nosuch.invalid"},
        {"a failing status", "ycurl", {"-op", "GET", "-url", server.url("/gone")}, "", 2, "",
         "Curl: Error 0x281: The web request failed. The web server answered the status 404.\n", ""},
        {"a token file that cannot be read", "ylist", {"client", "-tf", missingToken}, "", 2, "",
         "client: Error 0x40000001: Not signed in to the Hubserve: the token file " + missingToken +
             " cannot be read (No such file or directory). Sign in with ylogin, or name a token file it wrote.\n",
         ""},
        {"a date-time with dashes", "ylist", {"jobhistory", "-st", "2026-12-15", "-et", "2026-12-16"}, "", 1, "",
         "jobhistory: Error 0x315: The date-time is out of range. Give it as mm/dd/yyyy hh:mm:ss or yyyy/mm/dd "
         "hh:mm:ss.\n",
         ""},
        {"a restore of a job without data", "yoperation",
         {"restore", "-sc", "linux01", "-a", "Y_LINUX_FS", "-b", "defaultBackupSet", "-j", "999"}, "", 2, "",
         "restore: Error 0x4000001a: None of the paths to restore was found among the protected files, the first "
         "being the data of job 999.\n",
         ""},
        {"a word for a job id", "ylist", {"mediacontents", "-b", "MD0001", "-j", "14,abc"}, "", 1, std::nullopt,
         "mediacontents: Error 0x303: Invalid job Id 14,abc\n", ""},
        {"an unknown barcode after a known one", "ymedia", {"markfull", "-b", "BC0002,NOPE01"}, "", 2, "",
         "media: Error 0x303: Invalid media barcode specified: NOPE01 is not in the library of BC0002\n", ""},
        {"a refused erase confirmation", "ymedia", {"deletecontents", "-b", "BC0001", "-srp", "Default Scratch"},
         "no\n", 1,
         "deleting contents results in the following:\n"
         "-You will not be able to recover previously stored data\n"
         "-Media will be moved to the specified Scratch or Saved pool\n"
         "To continue type \"erase and reuse media\" below\n"
         "Exiting delete contents:confirm string incorrect\n",
         "", ""},
        {"a password answered from a pipe", "ylogin", {"-u", kUser}, "not the password\n", 2, "",
         "Password: \nylogin: Error ", "\n"},
        {"a pipe that ends before the password", "ylogin", {"-u", kUser}, "", 1, "Error: Failed to read password\n",
         "Password: \n", ""},
        {"a job history that ends before it starts", "ylist",
         {"jobhistory", "-st", "12/17/2026 00:00", "-et", "12/15/2026 00:00"}, "", 2, "",
         "jobhistory: Error 0x40000023: The start time 12/17/2026 00:00 is after the end time 12/15/2026 00:00: give "
         "a start at or before the end.\n",
         ""},
        {"a report that ends before it starts", "yoperation",
         {"report", "-rt", "jobsummary", "-st", "12/17/2026 00:00", "-et", "12/15/2026 00:00"}, "", 2, "",
         "report: Error 0x40000023: The start time 12/17/2026 00:00 is after the end time 12/15/2026 00:00: give a "
         "start at or before the end.\n",
         ""},
        {"a start a minute before its end", "ylist",
         {"jobhistory", "-st", "12/15/2026 00:00", "-et", "12/15/2026 00:01"}, "", 0, std::nullopt, "", ""},
    };
    for (const Case& c : cases) {
        ProcessRun run = runTool(c.tool, c.args, c.input, {{"no_proxy", "127.0.0.1"}});
        EXPECT_EQ(run.status, c.status) << c.what << ": " << run.err;
        if (c.out) {
            EXPECT_EQ(run.out, *c.out) << c.what;
        }
        if (c.holds.empty()) {
            EXPECT_EQ(run.err, c.err) << c.what;
            continue;
        }
        EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << c.what << ": " << run.err;
        EXPECT_NE(run.err.find(c.holds, c.err.size()), std::string::npos) << c.what << ": " << run.err;
        EXPECT_TRUE(run.err.ends_with("\n")) << c.what << ": " << run.err;
    }
    EXPECT_EQ(server.requests().size(), 1u) << "only the failing status was asked for";
}

// A sign-in is refused before anything is asked or sent when its password
// is missing after -clp or its host has no Hubserve; the host is named.
TEST_F(CauseTextsSessionTest, ASignInSaysWhatIsMissingBeforeItAsks) {
    traceCalls();
    const std::string missing = "ylogin: Error 0x302: The password is missing: -clp takes the clear-text password as "
                                "its value.\n";
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int status;
        std::string err;
        bool sessionOpened;
    } cases[] = {
        {"-clp as the last word", {"-u", kUser, "-clp"}, 1, missing, false},
        {"-clp with an empty value", {"-u", kUser, "-clp", ""}, 1, missing, false},
        {"-clp with an empty value and a host", {"-clp", "", "-hs", kHost, "-u", kUser}, 1, missing, false},
        {"a host without a Hubserve", {"-hs", "nohost.example.com", "-hsn", "x", "-u", kUser}, 2,
         "ylogin: Error 0x40000004: " + unknownHostText("nohost.example.com") + "\n", false},
        {"a near miss of the host", {"-hs", std::string(kHost) + "x", "-hsn", "x"}, 2,
         "ylogin: Error 0x40000004: " + unknownHostText(std::string(kHost) + "x") + "\n", false},
        {"the host, and a password that is not the user's", {"-hs", kHost, "-hsn", "x", "-u", kUser}, 2,
         "Password: \nylogin: Error 0x40000008: Invalid user name or password.\n", true},
    };
    for (const Case& c : cases) {
        clearJournal();
        // An answer that a prompt would take; none comes before the host is known.
        ProcessRun run = runTool("ylogin", c.args, "not the password\n");
        EXPECT_EQ(run.status, c.status) << c.what;
        EXPECT_EQ(run.out, "") << c.what;
        EXPECT_EQ(run.err, c.err) << c.what;
        EXPECT_EQ(journal("YSDKInitializeWithLoginFlag").size(), c.sessionOpened ? 1u : 0u) << c.what;
    }
}

// Signed in, on an installation without a settings file: the commands that
// read the host only from -hs or the settings say so, and how to give it.
TEST_F(CauseTextsSessionTest, CommandsThatReadNoSignedInHostSayWhatTheyRead) {
    ASSERT_TRUE(std::filesystem::remove(instance + "/settings.ini"));
    const std::string noHost =
        ": Error 0x40000003: No Hubserve host is given with -hs or configured for this installation. Give the host "
        "with -hs, or configure it as host in the [Hubserve] section of the instance's settings.ini.\n";
    struct Case {
        const char* what;
        std::string tool;
        std::vector<std::string> args;
        std::string input;
        std::string err;
    } cases[] = {
        {"a password change", "ymodify", {"orvantapassword", "-u", "gina", "-p", "x"}, "", "orvantapassword" + noHost},
        {"a bare sign-in", "ylogin", {}, kUser + std::string("\n") + password + "\n", "ylogin" + noHost},
    };
    for (const Case& c : cases) {
        ProcessRun run = runTool(c.tool, c.args, c.input);
        EXPECT_EQ(run.status, 2) << c.what;
        EXPECT_EQ(run.out, "") << c.what;
        EXPECT_EQ(run.err, c.err) << c.what;
    }
    // The session of the default token is still there: a listing reaches its host.
    ProcessRun listed = runTool("ylist", {"client"});
    EXPECT_EQ(listed.status, 0) << listed.err;
}

// Every output file that cannot be written names the file and the system's
// reason, after the command's own text; the command fails.
TEST_F(CauseTextsSessionTest, AnOutputFileThatCannotBeWrittenIsNamedWithTheReason) {
    const std::string nodir = root + "/nodir";
    const std::string noSuch = ": No such file or directory";
    const std::string findArgs = root + "/find.args";
    ytest::writeFile(findArgs,
                     "[sourceclient]\nlinux01\n[dataagent]\nY_LINUX_FS\n[options]\nYR_BROWSE\n[sourcepaths]\n/etc\n");
    struct Case {
        const char* what;
        std::string tool;
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        // The command's text ends within its line; the tool ends the line.
        {"a job listing", "ylist", {"job", "-j", "1", "-file", nodir + "/jobs.txt"}, 2,
         "\nPlease check the path of the file[" + nodir + "/jobs.txt].Failed to write the output to the file" + noSuch +
             "\n",
         ""},
        {"a job summary report", "yoperation", {"report", "-rt", "jobsummary", "-dpath", nodir + "/report.html"}, 2,
         "",
         "report: Error 0x4000001c: The report cannot be written at the destination path (" + nodir + "/report.html" +
             noSuch + ").\n"},
        {"a sign-in file", "ylogin", {"-u", kUser, "-clp", password, "-oli", nodir + "/admin.args"}, 1,
         "User logged in successfully.\n",
         "ylogin: Error 0x303: Failed to create file " + nodir + "/admin.args" + noSuch + "\n"},
        {"a sign-in file that is a folder", "ylogin", {"-u", kUser, "-clp", password, "-oli", root}, 1,
         "User logged in successfully.\n", "ylogin: Error 0x303: Failed to create file " + root + ": Is a directory\n"},
        {"a SAML token", "ylogin", {"-u", kUser, "-clp", password, "-getSamlToken", "-f", nodir + "/saml.token"}, 2, "",
         "ylogin: Error 0x70c: Unable to write the file. " + nodir + "/saml.token" + noSuch + "\n"},
        {"a Hubcell fixture", "ysdkadmin", {"load", kHost, nodir + "/nosuch.sql"}, 2, "",
         "ysdkadmin: The Hubcell fixture cannot be read or loaded. (" + nodir + "/nosuch.sql" + noSuch + ")\n"},
        {"a search's result file", "yoperation",
         {"find", "-af", findArgs, "-rf", nodir + "/r.txt"}, 2, "",
         "find: Error 0x70c: Failed to open result file '" + nodir + "/r.txt'" + noSuch + "\n"},
        {"a script's output", "yoperation", {"execscript", "-sn", "GetVersionInfo", "-file", nodir + "/out.txt"}, 2,
         "\nPlease check the path of the file[" + nodir + "/out.txt].Failed to write the output to the file" + noSuch +
             ".\n\nOutput:\nComponent\tVersion\nHubserve\t11.0.0\nDatabase\t11.0.0\n",
         ""},
    };
    for (const Case& c : cases) {
        ProcessRun run = runTool(c.tool, c.args);
        EXPECT_EQ(run.status, c.status) << c.what;
        EXPECT_EQ(run.out, c.out) << c.what;
        EXPECT_EQ(run.err, c.err) << c.what;
    }
    EXPECT_FALSE(std::filesystem::exists(nodir)) << "no folder is made for a file";
}

// A token file is read up to 4096 bytes, whatever pads the token in it: a
// file of that size is taken, one byte more is refused saying why, by a
// command and by the sign-out alike (which, taking it, ends the session last).
TEST_F(CauseTextsSessionTest, ATokenFileOfTheLargestSizeIsTakenAndOneByteMoreIsRefused) {
    const std::string token = defaultToken();
    ASSERT_FALSE(token.empty());
    const std::string largest = root + "/largest.token";
    const std::string over = root + "/over.token";
    ytest::writeFile(largest, std::string(4096 - token.size() - 1, ' ') + token + "\n");
    ytest::writeFile(over, std::string(4097 - token.size() - 1, ' ') + token + "\n");
    ASSERT_EQ(ytest::readFile(largest).size(), 4096u);
    ASSERT_EQ(ytest::readFile(over).size(), 4097u);
    const auto refusal = [](const std::string& path) {
        return "Error 0x40000001: Not signed in to the Hubserve: the token file " + path +
               " cannot be read (larger than a token file can be). Sign in with ylogin, or name a token file it "
               "wrote.\n";
    };
    struct Case {
        const char* what;
        std::string tool;
        std::vector<std::string> args;
        int status;
        std::string out;  // its beginning
        std::string err;  // its end
    } cases[] = {
        {"a listing, 4097 bytes", "ylist", {"client", "-tf", over}, 2, "", refusal(over)},
        {"a listing, 4096 bytes", "ylist", {"client", "-tf", largest}, 0, "NAME ", ""},
        {"the sign-out, 4097 bytes", "ylogout", {"-tf", over}, 2, "", refusal(over)},
        {"the sign-out, 4096 bytes", "ylogout", {"-tf", largest}, 0, "User logged out successfully.\n", ""},
    };
    for (const Case& c : cases) {
        ProcessRun run = runTool(c.tool, c.args);
        EXPECT_EQ(run.status, c.status) << c.what << ": " << run.err;
        EXPECT_EQ(run.out.rfind(c.out, 0), 0u) << c.what << ": " << run.out;
        EXPECT_TRUE(run.err.ends_with(c.err)) << c.what << ": " << run.err;
    }
}

// The summary ends its line on every road: a report the Hubserve makes from
// the client's state, and one set for the client (ready, partly ready, not
// ready), alone or before the detailed report.
TEST_F(CauseTextsSessionTest, TheReadinessSummaryEndsItsLine) {
    const ysdk::admin::Status loaded = ysdk::admin::loadHubcell(kHost, ytest::fixturePath("clientservices.sql"));
    ASSERT_TRUE(loaded.ok()) << loaded.message;
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int status;
        std::string out;
    } cases[] = {
        {"made from the state, with the detail", {"-c", "linux01", "-sm", "-dt"}, 0,
         "Summary:Client linux01 is ready.\nDetailed Report:Client linux01\n  Release: 13\n  Registration: "
         "confirmed\n  Datapods: Linux File System, Oracle\n"},
        {"set: ready", {"-c", "ready01"}, 0, "Summary:All services of ready01 are up\n"},
        {"set: partly ready, with the detail", {"-c", "partly01", "-sm", "-dt"}, 3,
         "Summary:Some services of partly01 are down\nDetailed Report:Communications: up\nDatapods: down\n"},
        {"set: not ready", {"-c", "notready01", "-sm"}, 4, "Summary:notready01 cannot be reached\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"checkready"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ProcessRun run = runTool("yoperation", args);
        EXPECT_EQ(run.status, c.status) << c.what << ": " << run.err;
        EXPECT_EQ(run.out, c.out) << c.what;
    }
}

}  // namespace cause_texts_session_test
