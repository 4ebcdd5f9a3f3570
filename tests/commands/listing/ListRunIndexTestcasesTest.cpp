// ylist submitXML against the stand-in index: each check PASSED and FAILED,
// what the destination file holds, the failures inside a check (code 0) and
// outside it.

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/CommandTest.h"
#include "xmlmsg/BrowseMessages.h"
#include "ycommand/Commands.h"

namespace list_run_index_testcases_test {

using namespace xmlmsg::browse;
using ytest::Error;
using ytest::Text;

const std::string kUsage = "Usage: submitXML -spath Source Paths -dpath Destination Path -n test case list [-h]\n";
const std::string kRequest =
    "<databrowse_BrowseRequest opType=\"Find\"><entity clientName=\"linux01\"/><paths path=\"/data/*\"/>"
    "</databrowse_BrowseRequest>";

// The results of the responses a destination file holds: of a response list
// (checks 1 and 2) or of one response (check 3).
std::vector<int64_t> ListResults(const std::string& text) {
    databrowse::BrowseResponseList list;
    if (list.unserialize(text) != 0) return {-1};
    std::vector<int64_t> results;
    auto* responses = list.getlistobject<databrowse::BrowseResponse>(kResponses.index, kResponses.field,
                                                                      kResponseListClass, kResponses.id, false);
    if (responses)
        for (const auto& response : *responses)
            results.push_back(response.getint64(kResponseResult.field, kResponseClass, kResponseResult.id));
    return results;
}
int64_t ResponseResult(const std::string& text) {
    databrowse::BrowseResponse response;
    if (response.unserialize(text) != 0) return -1;
    return response.getint64(kResponseResult.field, kResponseClass, kResponseResult.id);
}

class ListRunIndexTestcasesTest : public ytest::CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        ysdk::admin::Status status = ysdk::admin::loadHubcell(kHost, ytest::fixturePath("indexbrowse.sql"));
        ASSERT_TRUE(status.ok()) << status.message;
        source = root + "/browse.xml";
        destination = root + "/answer.xml";
        std::ofstream(source) << kRequest;
    }
    std::string args(const std::string& check) {
        return " -spath " + source + " -dpath " + destination + " -n" + (check.empty() ? "" : " " + check);
    }
    void setStoreSetting(const std::string& key, const std::string& value) {
        changeHubcell("INSERT OR REPLACE INTO settings(key, value) VALUES('" + key + "', '" + value + "')");
    }

    std::string source;
    std::string destination;
};

TEST_F(ListRunIndexTestcasesTest, EachCheckPassesAndFails) {
    traceCalls();
    struct Case {
        const char* what;
        std::string check;
        std::string secure;        // the store setting index_secure
        std::string requestText;
        const char* faultCall;
        std::string verdict;
        std::vector<int64_t> listResults;  // checks 1 and 2: the destination's response list
        int64_t responseResult;            // check 3: the destination's one response
        std::string printed;               // the error line, if any
    };
    const std::string unknownClient =
        "<databrowse_BrowseRequest opType=\"Find\"><entity clientName=\"nosuch\"/></databrowse_BrowseRequest>";
    const Case cases[] = {
        {"1 answered", "1", "1", kRequest, nullptr, "PASSED\n", {0}, 0, ""},
        {"2 answered", "2", "1", kRequest, nullptr, "PASSED\n", {0}, 0, ""},
        {"3 refused by a secure server", "3", "1", kRequest, nullptr, "PASSED\n", {}, 3, ""},
        {"3 answered by an open server", "3", "0", kRequest, nullptr, "FAILED\n", {}, 0, ""},
        {"1 for an unknown client", "1", "1", unknownClient, nullptr, "FAILED\n", {1}, 0, ""},
        {"1 with the browse failing", "1", "1", kRequest, "IdxBrowseClient::Browse", "FAILED\n", {}, 0,
         "submitXML: Error 0x10c: Browse operation failed,check browse.log on mediaAgent for further details\n"},
        {"4", "4", "1", kRequest, nullptr, "FAILED\n", {}, 0, ""},
        {"no number", "", "1", kRequest, nullptr, "FAILED\n", {}, 0, ""},
    };
    for (const Case& c : cases) {
        setStoreSetting("index_secure", c.secure);
        std::ofstream(source) << c.requestText;
        std::remove(destination.c_str());
        clearFaults();
        if (c.faultCall) failCall(c.faultCall, 0x40000042);
        clearJournal();
        ytest::CommandRun run = ytest::runCommand(yclListRunIndexTestcases, args(c.check), YAPI_API);
        EXPECT_EQ(run.code, 0) << c.what;
        EXPECT_EQ(run.out, c.verdict) << c.what << ": the verdict goes to standard output in every mode";
        EXPECT_EQ(run.output, c.printed) << c.what;
        const std::vector<std::string> made = calls();
        EXPECT_EQ(made.front(), "YSDKInitialize") << c.what;
        EXPECT_EQ(made.back(), "YSDKDeInitialize") << c.what;
        if (c.check == "3") {
            EXPECT_EQ(ResponseResult(ytest::readFile(destination)), c.responseResult) << c.what;
        } else if (!c.listResults.empty()) {
            EXPECT_EQ(ListResults(ytest::readFile(destination)), c.listResults) << c.what;
        }
    }
    // Check 1 carries the token, check 2 does not.
    for (const std::string check : {"1", "2"}) {
        clearJournal();
        ytest::CommandRun run = ytest::runCommand(yclListRunIndexTestcases, args(check));
        EXPECT_EQ(run.out, "PASSED\n") << "check " << check;
        expectSent("IdxBrowseClient::Browse", {"tokenGiven", "tokenEmpty", "responseList"},
                   {check == "1" ? "yes" : "no", check == "1" ? "no" : "yes", "yes"}, "check " + check);
        expectSent("IdxBrowseClient::Initialize", {"host", "filesPerResponse", "sink", "interrupt"},
                   {"", "2000", "no", "no"}, "check " + check);
    }
}

TEST_F(ListRunIndexTestcasesTest, CheckTwoGoesOnWithoutASession) {
    traceCalls();
    failCall("YSDKInitialize", 0x10b);
    ytest::CommandRun run = ytest::runCommand(yclListRunIndexTestcases, args("2"));
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "PASSED\n");
    // The empty token record builds an empty token without reaching a Hubserve.
    EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "IdxBrowseClient::Initialize",
                                                 "IdxBrowseClient::Browse"}))
        << "the session is not closed";

    clearJournal();
    run = ytest::runCommand(yclListRunIndexTestcases, args("1"));
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize"}));
}

TEST_F(ListRunIndexTestcasesTest, ReportsFailuresOutsideAndInsideTheCheck) {
    const std::string fifo = root + "/response.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string missing =
        "submitXML: Error 0x303: Source xml path, destination xml path or testcase id (1/2/3) not set.\n";
    struct Case {
        const char* what;
        std::string args;
        std::string sourceText;
        int code;
        std::string verdict;
        std::vector<ytest::Printed> printed;
    };
    const Case cases[] = {
        {"no -n", " -spath " + source + " -dpath " + destination, kRequest, 2, "",
         {Error(missing), Text(kUsage + ytest::kUsageHint)}},
        {"no -spath", " -dpath " + destination + " -n 1", kRequest, 2, "",
         {Error(missing), Text(kUsage + ytest::kUsageHint)}},
        {"-hs is not an option", args("1") + " -hs x", kRequest, 1, "",
         {Error("submitXML: Error 0x301: Unsupported option -hs\n"), Text(kUsage + ytest::kUsageHint)}},
        {"not a request", args("1"), "<x/>", 0, "FAILED\n",
         {Error("submitXML: Error 0x304: Failed to unserialize xml file [" + source + "].\n")}},
        {"unreadable source", " -spath " + root + "/none -dpath " + destination + " -n 3", kRequest, 0, "FAILED\n",
         {Error("submitXML: Error 0x304: Failed to read the input file [" + root + "/none].\n")}},
        {"destination in a missing folder", " -spath " + source + " -dpath " + root + "/no/x -n 2", kRequest, 0,
         "FAILED\n",
         {Error("submitXML: Error 0x10c: Unable to open destination file [" + root +
                "/no/x], error [No such file or directory]\n")}},
        // Only a regular file or a new one is a destination: a FIFO is refused
        // at once, for the first and the third check alike.
        {"a FIFO as the destination", " -spath " + source + " -dpath " + fifo + " -n 1", kRequest, 0, "FAILED\n",
         {Error("submitXML: Error 0x10c: Unable to open destination file [" + fifo +
                "], error [not a regular file]\n")}},
        {"a FIFO as the destination of check 3", " -spath " + source + " -dpath " + fifo + " -n 3", kRequest, 0,
         "FAILED\n",
         {Error("submitXML: Error 0x10c: Unable to open destination file [" + fifo +
                "], error [not a regular file]\n")}},
    };
    for (const Case& c : cases) {
        std::ofstream(source) << c.sourceText;
        for (YAPI_OutputMode mode : {YAPI_CONSOLE, YAPI_API}) {
            ytest::CommandRun run = ytest::runCommand(yclListRunIndexTestcases, c.args, mode);
            EXPECT_EQ(run.code, c.code) << c.what;
            std::string errors, texts;
            for (const ytest::Printed& p : c.printed) (p.error ? errors : texts) += p.text;
            if (mode == YAPI_CONSOLE) {
                EXPECT_EQ(run.out, texts + c.verdict) << c.what;
                EXPECT_EQ(run.err, errors) << c.what;
            } else {
                EXPECT_EQ(run.out, c.verdict) << c.what;
                std::string all;
                for (const ytest::Printed& p : c.printed) all += p.text;
                EXPECT_EQ(run.output, all) << c.what;
            }
        }
    }
}

TEST_F(ListRunIndexTestcasesTest, HelpPage) {
    expectRun(yclListRunIndexTestcases, " -h", 0,
              {Text(ytest::HelpPage(" Run Indexing Testcases ", kUsage,
                                    {{"spath", "Source browse xml"},
                                     {"dpath", "Destination response xml"},
                                     {"n", "Test cases to run"},
                                     {"h", "Displays help"}}))});
}

}  // namespace list_run_index_testcases_test
