// The stand-in's generic requests (YSDKQExecute) and their help (YSDKGetHelp):
// what the Hubserve answers the requests it knows, how name and value pairs
// change a request, the formats, the errors of the call and of the request,
// and what the journal shows.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "sdk/ResultCodes.h"
#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "xmlmsg/BrowseMessages.h"
#include "xmlmsg/JobMessages.h"
#include "ysdk/Admin.h"
#include "ysdk/Errors.h"

namespace execute_calls_test {

using ysdk::kCode;

constexpr const char* kDeclaration = "<?xml version=\"1.0\"?>\n";

std::string ErrorResponse(YSDKResult code, const std::string& text) {
    return std::string(kDeclaration) + "<App_GenericResp errorCode=\"" + std::to_string(code) + "\" errorMessage=\"" +
           text + "\" />\n";
}

class ExecuteCallsTest : public ytest::HubserveSessionTest {
protected:
    // Sends a request; answers the call's code.
    YSDKResult send(const _YExecuteParams& request) {
        info = _YExecuteInfo();
        info.exitValue = -7;
        return YSDKQExecute(&request, &info);
    }
    static _YExecuteParams Tagged(const std::string& tag, std::vector<_optVal> pairs = {}) {
        _YExecuteParams request;
        request.requestTag = tag;
        request.options.assign(pairs.begin(), pairs.end());
        return request;
    }
    static _YExecuteParams Text(const std::string& text, std::vector<_optVal> pairs = {}) {
        _YExecuteParams request;
        request.requestText = text;
        request.options.assign(pairs.begin(), pairs.end());
        return request;
    }

    _YExecuteInfo info;
};

TEST_F(ExecuteCallsTest, TheClientListAnswersFromTheStoreInEitherForm) {
    EXPECT_EQ(send(Tagged("App_GetClientListRequest", {{"clientName", "LINUX01"}})), 0);
    EXPECT_EQ(info.exitValue, 0);
    EXPECT_EQ(info.response, std::string(kDeclaration) +
                                 "<App_GetClientListResponse>\n"
                                 "  <clients clientId=\"1\" clientName=\"linux01\" />\n"
                                 "</App_GetClientListResponse>\n");

    _YExecuteParams elements = Tagged("App_GetClientListRequest", {{"clientName", "oldhost"}});
    elements.responseFormat = "EXML";
    EXPECT_EQ(send(elements), 0);
    EXPECT_EQ(info.response, std::string(kDeclaration) +
                                 "<App_GetClientListResponse>\n"
                                 "  <clients>\n    <clientId>5</clientId>\n    <clientName>oldhost</clientName>\n"
                                 "  </clients>\n"
                                 "  <clients>\n    <clientId>6</clientId>\n    <clientName>OLDHOST</clientName>\n"
                                 "  </clients>\n"
                                 "</App_GetClientListResponse>\n")
        << "a name in any case";

    // A client added later is listed.
    changeHubcell("INSERT INTO clients(id, name) VALUES(40, 'new01')");
    EXPECT_EQ(send(Text("<App_GetClientListRequest/>")), 0);
    EXPECT_NE(info.response.find("<clients clientId=\"40\" clientName=\"new01\" />"), std::string::npos)
        << info.response;
    EXPECT_NE(info.response.find("clientId=\"1\""), std::string::npos) << "no pair: every client";
}

TEST_F(ExecuteCallsTest, PairsSetAttributesAndInsertAddsTheMissingOnes) {
    const std::string text =
        "<App_GetClientListRequest clientName=\"winsrv01\"><x clientName=\"y\"/></App_GetClientListRequest>";
    struct Case {
        const char* what;
        _YExecuteParams request;
        bool insert;
        const char* listed;  // the one client id listed; null: every client
    };
    const Case cases[] = {
        {"the attribute as written", Text(text), false, "2"},
        {"a pair sets it", Text(text, {{"clientName", "linux01"}}), false, "1"},
        {"the later of two pairs", Text(text, {{"clientName", "linux01"}, {"clientName", "mixed13"}}), false, "3"},
        {"a pair of another name changes nothing", Text(text, {{"clientname", "linux01"}}), false, "2"},
        {"a missing attribute is not added", Text("<App_GetClientListRequest/>", {{"clientName", "linux01"}}), false,
         nullptr},
        {"unless inserted", Text("<App_GetClientListRequest/>", {{"clientName", "linux01"}}), true, "1"},
        {"a request built from its tag takes every pair",
         Tagged("App_GetClientListRequest", {{"clientName", "mixed12"}}), false, "4"},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.what);
        c.request.insert = c.insert;
        ASSERT_EQ(send(c.request), 0);
        EXPECT_EQ(info.exitValue, 0);
        if (!c.listed) {
            EXPECT_NE(info.response.find("clientId=\"6\""), std::string::npos) << info.response;
            continue;
        }
        EXPECT_NE(info.response.find(std::string("clientId=\"") + c.listed + "\""), std::string::npos) << info.response;
        EXPECT_EQ(info.response.find("<clients", info.response.find("<clients") + 1), std::string::npos)
            << "one client only: " << info.response;
    }
}

TEST_F(ExecuteCallsTest, TheJobListIsTheJobsReplyMessage) {
    ysdk::jobs::NewJob job;
    job.target.clientName = "linux01";
    const int64_t running = startJob(job);
    job.state = "Completed";
    const int64_t done = startJob(job);
    job.state = "Running";
    job.target.clientName = "winsrv01";
    const int64_t other = startJob(job);

    const auto listed = [&](const _YExecuteParams& request) {
        EXPECT_EQ(send(request), 0);
        EXPECT_EQ(info.exitValue, 0);
        OrvantaUtilities::YGetJobsRespMsg reply;
        EXPECT_EQ(reply.unserialize(info.response), 0) << info.response;
        std::vector<int64_t> ids;
        auto* jobs =
            reply.getlistobject<OrvantaUtilities::YJob>(xmlmsg::jobs::kJobList.index, xmlmsg::jobs::kJobList.field,
                                                        xmlmsg::jobs::kReplyClass, xmlmsg::jobs::kJobList.id, false);
        if (jobs)
            for (const auto& one : *jobs)
                ids.push_back(
                    one.getint64(xmlmsg::jobs::kJobId.field, xmlmsg::jobs::kJobClass, xmlmsg::jobs::kJobId.id));
        EXPECT_EQ(reply.getint64(xmlmsg::jobs::kJobCount.field, xmlmsg::jobs::kReplyClass, xmlmsg::jobs::kJobCount.id),
                  static_cast<int64_t>(ids.size()));
        return ids;
    };
    EXPECT_EQ(listed(Tagged("JobManager_GetJobsRequest")), (std::vector<int64_t>{running, other})) << "active jobs";
    EXPECT_EQ(listed(Tagged("JobManager_GetJobsRequest", {{"jobId", std::to_string(done)}})),
              (std::vector<int64_t>{done}))
        << "one job in any state";
    EXPECT_EQ(listed(Tagged("JobManager_GetJobsRequest", {{"clientName", "WINSRV01"}})), (std::vector<int64_t>{other}));
    EXPECT_EQ(listed(Tagged("JobManager_GetJobsRequest", {{"jobId", "99999"}})), (std::vector<int64_t>{}));
}

TEST_F(ExecuteCallsTest, ATaskRequestStartsAJobOnItsClient) {
    const std::string task =
        "<TMMsg_CreateTaskReq><taskInfo><associations clientName=\"linux01\" appName=\"File System\"/>"
        "<subTasks><subTask subTaskType=\"3\"/></subTasks><subTasks><subTask subTaskType=\"4\"/></subTasks>"
        "</taskInfo></TMMsg_CreateTaskReq>";
    ASSERT_EQ(send(Text(task)), 0);
    EXPECT_EQ(info.exitValue, 0);
    const size_t at = info.response.find("jobId=\"");
    ASSERT_NE(at, std::string::npos) << info.response;
    const int64_t id = std::stoll(info.response.substr(at + 7));
    EXPECT_EQ(info.response, std::string(kDeclaration) + "<TMMsg_CreateTaskResp taskId=\"" + std::to_string(id) +
                                 "\" jobId=\"" + std::to_string(id) + "\" />\n");
    const ysdk::jobs::JobRecord job = readJob(id);
    EXPECT_EQ(job.operation, "Task");
    EXPECT_EQ(job.state, "Running");
    EXPECT_EQ(job.target.clientName, "linux01");
    EXPECT_EQ(job.description, "Task of 2 subtasks");

    // The generic form is the same request; a task the layer cannot read is refused.
    ASSERT_EQ(send(Text("<Message type=\"12\" subtype=\"175\"/>")), 0);
    EXPECT_NE(info.response.find("<TMMsg_CreateTaskResp"), std::string::npos) << info.response;
    ASSERT_EQ(send(Text("<TMMsg_CreateTaskReq><nothing/></TMMsg_CreateTaskReq>")), 0);
    EXPECT_EQ(info.exitValue, kCode<"RequestNotReadable">);
    EXPECT_EQ(info.response, ErrorResponse(kCode<"RequestNotReadable">, ysdk::errorText(kCode<"RequestNotReadable">)));
}

// A task works on the client of its first association, named by its id or
// by its name as every look-up names a client (the twin spelled so, else the
// last): one the Hubcell lacks, or a deconfigured one, is refused and no job
// starts; the job keeps its client by id, and holds it while it runs, however
// the request named it.
TEST_F(ExecuteCallsTest, ATaskWorksOnAConfiguredClientAndHoldsItWhileItRuns) {
    const auto task = [](const std::string& association) {
        return "<TMMsg_CreateTaskReq><taskInfo><associations " + association +
               " appName=\"File System\"/><subTasks><subTask subTaskType=\"3\"/></subTasks></taskInfo>"
               "</TMMsg_CreateTaskReq>";
    };
    struct Case {
        const char* what;
        std::string association;
        YSDKResult code;
        std::string refusal;  // the refusal's text; empty for the code's own
        int64_t client;  // the client id the job keeps
    };
    const Case cases[] = {
        {"a name in another case", "clientName=\"LINUX01\"", 0, "", 1},
        {"an id", "clientId=\"3\"", 0, "", 3},
        {"case twins, neither spelled so: the later", "clientName=\"Oldhost\"", 0, "", 6},
        {"a name the Hubcell lacks", "clientName=\"nosuch77\"", kCode<"NoSuchEntity">,
         "The Hubcell holds no client named nosuch77.", 0},
        {"a name that is a suffix of a client's", "clientName=\"inux01\"", kCode<"NoSuchEntity">,
         "The Hubcell holds no client named inux01.", 0},
        {"an id the Hubcell lacks", "clientId=\"77\"", kCode<"NoSuchEntity">, "The Hubcell holds no client of id 77.",
         0},
        {"the deconfigured twin spelled so", "clientName=\"oldhost\"", kSdkClientDeconfigured, "", 0},
        {"a deconfigured client by its id", "clientId=\"5\" clientName=\"OLDHOST\"", kSdkClientDeconfigured, "", 0},
    };
    std::vector<int64_t> started;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int64_t jobs = hubcellNumber("SELECT count(*) FROM jobs");
        YSDKResult code = send(Text(task(c.association)));
        EXPECT_EQ(code, c.code);
        if (code != 0) {
            EXPECT_EQ(YSDKGetErrorString(&code), c.refusal.empty() ? ysdk::errorText(code) : c.refusal);
            EXPECT_EQ(hubcellNumber("SELECT count(*) FROM jobs"), jobs) << "no job started";
            continue;
        }
        const size_t at = info.response.find("jobId=\"");
        ASSERT_NE(at, std::string::npos) << info.response;
        const int64_t id = std::stoll(info.response.substr(at + 7));
        EXPECT_EQ(hubcellNumber("SELECT client_id FROM jobs WHERE id = " + std::to_string(id)), c.client);
        started.push_back(id);
    }

    // The task on linux01, named by its name alone, holds it while it runs.
    for (int64_t id : started) ASSERT_TRUE(ysdk::admin::setJobState(kHost, id, "Killed").ok());
    ASSERT_EQ(send(Text(task("clientName=\"linux01\""))), 0);
    const int64_t job = std::stoll(info.response.substr(info.response.find("jobId=\"") + 7));
    _YConfigureClientParameters deconfigure;
    deconfigure.clientId = 1;
    deconfigure.operation = 4;
    YSDKResult refused = YSDKConfigureClient(&deconfigure);
    EXPECT_EQ(refused, kCode<"EntityHasActiveJob">);
    EXPECT_EQ(YSDKGetErrorString(&refused),
              "The client linux01 is in use by an active job (" + std::to_string(job) +
                  ", Task, Running), which works on the client linux01. Let the job finish, or kill it "
                  "(yoperation jobcontrol -o kill -j " + std::to_string(job) + ").");
    EXPECT_EQ(hubcellNumber("SELECT inactive FROM clients WHERE id = 1"), 0);

    // A task without an association works on no client.
    ASSERT_EQ(send(Text("<TMMsg_CreateTaskReq><taskInfo/></TMMsg_CreateTaskReq>")), 0);
    const int64_t clientless = std::stoll(info.response.substr(info.response.find("jobId=\"") + 7));
    EXPECT_EQ(hubcellText("SELECT COALESCE(client_id, 'none') FROM jobs WHERE id = " + std::to_string(clientless)),
              "none");
}

TEST_F(ExecuteCallsTest, ABrowseRequestListsIntoTheOutputFileWithAValidToken) {
    ysdk::admin::Status loaded = ysdk::admin::loadHubcell(kHost, ytest::fixturePath("indexbrowse.sql"));
    ASSERT_TRUE(loaded.ok()) << loaded.message;
    const std::string file = root + "/browse.out";
    const auto request = [&](const std::string& token) {
        databrowse::BrowseRequest browse;
        EXPECT_EQ(browse.unserialize("<databrowse_BrowseRequest opType=\"Browse\"><entity clientName=\"linux01\"/>"
                                     "<paths path=\"/data/sub\"/></databrowse_BrowseRequest>"),
                  0);
        if (!token.empty())
            browse.setstring(xmlmsg::browse::kRequestToken.index, xmlmsg::browse::kRequestToken.field, token,
                             xmlmsg::browse::kRequestClass, xmlmsg::browse::kRequestToken.id);
        _YExecuteParams params;
        browse.serialize(params.requestText, false);
        params.outputFile = file;
        return params;
    };
    const auto results = [&]() {
        databrowse::BrowseResponse response;
        EXPECT_EQ(response.unserialize(ytest::readFile(file)), 0);
        return response.getint64(xmlmsg::browse::kResponseResult.field, xmlmsg::browse::kResponseClass,
                                 xmlmsg::browse::kResponseResult.id);
    };
    traceCalls();
    ASSERT_EQ(send(request(defaultToken())), 0);
    EXPECT_EQ(info.exitValue, 0);
    EXPECT_EQ(info.response, "") << "the results are in the file";
    EXPECT_NE(ytest::readFile(file).find("/data/sub/b.bin"), std::string::npos) << ytest::readFile(file);
    EXPECT_EQ(results(), xmlmsg::browse::kAnswered);
    std::vector<ysdk::admin::JournalEntry> run = journal("Hubserve::RunRequest");
    ASSERT_EQ(run.size(), 1u);
    EXPECT_EQ(run[0].field("token"), "valid");
    const std::string sent = journal("YSDKQExecute").at(0).field("requestText");
    EXPECT_EQ(sent.find(defaultToken()), std::string::npos) << "never the token in the journal";
    EXPECT_EQ(sent.find("linux01"), std::string::npos) << sent;
    EXPECT_NE(sent.find(">*****</Text>"), std::string::npos) << sent;

    struct Case {
        const char* what;
        std::string token;
        const char* secure;
        int64_t result;
        const char* journalled;
    };
    const Case cases[] = {
        {"no token", "", "1", xmlmsg::browse::kNotSecured, "none"},
        {"a token of no session", "hs1.example.com:1:AAAA", "1", xmlmsg::browse::kNotSecured, "not valid"},
        {"no token, an index that does not need one", "", "0", xmlmsg::browse::kAnswered, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        changeHubcell(std::string("INSERT OR REPLACE INTO settings(key, value) VALUES('index_secure', '") + c.secure +
                      "')");
        clearJournal();
        ASSERT_EQ(send(request(c.token)), 0);
        EXPECT_EQ(results(), c.result);
        EXPECT_EQ(journal("Hubserve::RunRequest").at(0).field("token"), c.journalled);
    }

    _YExecuteParams noFile = request(defaultToken());
    noFile.outputFile.clear();
    EXPECT_EQ(send(noFile), kCode<"ResponseFileNotWritten">);
}

TEST_F(ExecuteCallsTest, OtherRequestsAndFaultsGetAnErrorResponse) {
    const std::string unknown = ysdk::errorText(kCode<"UnknownRequest">);
    const std::string unreadable = ysdk::errorText(kCode<"RequestNotReadable">);
    struct Case {
        const char* what;
        _YExecuteParams request;
        int64_t exitValue;
        std::string response;
    };
    _YExecuteParams moniker;
    moniker.moniker = "App_Nothing";
    _YExecuteParams elements = Tagged("App_Nothing");
    elements.responseFormat = "exml";
    const Case cases[] = {
        {"an unknown tag", Tagged("App_Nothing"), kCode<"UnknownRequest">,
         ErrorResponse(kCode<"UnknownRequest">, unknown)},
        {"an unknown moniker", moniker, kCode<"UnknownRequest">, ErrorResponse(kCode<"UnknownRequest">, unknown)},
        {"an unknown message", Text("<Message type=\"6\" subtype=\"151\"/>"), kCode<"UnknownRequest">,
         ErrorResponse(kCode<"UnknownRequest">, unknown)},
        {"a known name in another case", Tagged("app_getclientlistrequest"), kCode<"UnknownRequest">,
         ErrorResponse(kCode<"UnknownRequest">, unknown)},
        {"not XML", Text("<App_GetClientListRequest"), kCode<"RequestNotReadable">,
         ErrorResponse(kCode<"RequestNotReadable">, unreadable)},
        {"a tag that is no name", Tagged("a b=\""), kCode<"RequestNotReadable">,
         ErrorResponse(kCode<"RequestNotReadable">, unreadable)},
        {"a document type", Text("<!DOCTYPE a [<!ENTITY e \"x\">]><App_GetClientListRequest clientName=\"&e;\"/>"),
         kCode<"RequestNotReadable">, ErrorResponse(kCode<"RequestNotReadable">, unreadable)},
        {"in elements", elements, kCode<"UnknownRequest">,
         std::string(kDeclaration) + "<App_GenericResp>\n  <errorCode>" + std::to_string(kCode<"UnknownRequest">) +
             "</errorCode>\n  <errorMessage>" + unknown + "</errorMessage>\n</App_GenericResp>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(send(c.request), 0);
        EXPECT_EQ(info.exitValue, c.exitValue);
        EXPECT_EQ(info.response, c.response);
    }

    // A fault of the Hubserve's run of a request: any 64-bit exit value.
    failCall("Hubserve::RunRequest", 0x100000000LL, 1);
    ASSERT_EQ(send(Tagged("App_GetClientListRequest")), 0);
    EXPECT_EQ(info.exitValue, 0x100000000LL);
    EXPECT_NE(info.response.find("errorCode=\"4294967296\""), std::string::npos) << info.response;
    ASSERT_EQ(send(Tagged("App_GetClientListRequest")), 0);
    EXPECT_EQ(info.exitValue, 0) << "the fault was for one request";

    failCall("YSDKQExecute", 0x202, 1);
    EXPECT_EQ(send(Tagged("App_GetClientListRequest")), 0x202);
    EXPECT_EQ(info.exitValue, -7) << "a failed call fills nothing";
    EXPECT_EQ(YSDKQExecute(nullptr, &info), kCode<"BadRequest">);
}

TEST_F(ExecuteCallsTest, BinaryRequestsAndResponsesAreFiles) {
    const std::string requestFile = root + "/request.bin";
    const std::string responseFile = root + "/response.bin";
    ytest::writeFile(requestFile, "<App_GetClientListRequest clientName=\"mixed13\"/>");
    _YExecuteParams request = Text("<App_Nothing/>");
    request.requestFormat = "BIN";
    request.binaryRequestFile = requestFile;
    ASSERT_EQ(send(request), 0);
    EXPECT_NE(info.response.find("clientName=\"mixed13\""), std::string::npos) << "the file, not the text";

    request.responseFormat = "bin";
    request.outputFile = responseFile;
    ASSERT_EQ(send(request), 0);
    EXPECT_EQ(info.response, "");
    EXPECT_NE(ytest::readFile(responseFile).find("clientName=\"mixed13\""), std::string::npos);

    // Only "bin" as written is a binary response.
    std::remove(responseFile.c_str());
    request.responseFormat = "Bin";
    ASSERT_EQ(send(request), 0);
    EXPECT_NE(info.response.find("clientName=\"mixed13\""), std::string::npos);
    EXPECT_EQ(ytest::fileMode(responseFile), -1) << "nothing written";
    request.responseFormat = "bin";

    request.outputFile = root + "/no/such/folder/response.bin";
    EXPECT_EQ(send(request), kCode<"ResponseFileNotWritten">);
    request.binaryRequestFile = root + "/missing.bin";
    EXPECT_EQ(send(request), kCode<"RequestFileUnreadable">);
}

// A request may carry a secret under any name: the journal shows no value of
// its text or its pairs, only the names and the layout.
TEST_F(ExecuteCallsTest, TheJournalShowsNoValue) {
    traceCalls();
    _YExecuteParams request = Text(
        "<?xml version=\"1.0\"?>\n<App_CreateUserRequest pin='1234' userPassword=\"p1\">\n  <secret>s1</secret>"
        "<![CDATA[c1]]><!-- note n1 --><name>ann &amp; bob</name><empty/>\r\n</App_CreateUserRequest>",
        {{"Password", "p2"}, {"pin", "5678"}, {"name", "bob"}});
    request.insert = true;
    request.flags = 3;
    request.moniker = "m";
    ASSERT_EQ(send(request), 0);
    const ysdk::admin::JournalEntry entry = journal("YSDKQExecute").at(0);
    std::vector<std::string> shown;
    for (const ysdk::Field& field : entry.fields) shown.push_back(field.name + "=" + field.value);
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "requestTag=",
                         "requestText=<?xml version=\"*****\"?>\n<App_CreateUserRequest pin='*****' "
                         "userPassword=\"*****\">\n  <secret>*****</secret><![CDATA[*****]]><!--*****--><name>*****"
                         "</name><empty/>\r\n</App_CreateUserRequest>",
                         "option=Password", "value=*****", "option=pin", "value=*****", "option=name",
                         "value=*****", "insert=yes", "moniker=m", "flags=3",
                         "requestFormat=", "responseFormat=", "outputFile=", "binaryRequestFile="}));
    for (const char* call : {"YSDKQExecute", "Hubserve::RunRequest"}) {
        const ysdk::admin::JournalEntry sent = journal(call).at(0);
        for (const char* value : {"1234", "p1", "s1", "c1", "n1", "ann", "p2", "5678", "bob"})
            for (const ysdk::Field& field : sent.fields)
                EXPECT_EQ(field.value.find(value), std::string::npos) << call << " " << field.name;
    }

    // Help requests show their text the same way.
    _YHelpParams help;
    help.kind = 2;
    help.requestText = "<JobManager_GetJobsRequest jobId=\"77\"/>";
    _YHelpInfo options;
    ASSERT_EQ(YSDKGetHelp(&help, &options), 0);
    EXPECT_EQ(journal("YSDKGetHelp").at(0).field("requestText"), "<JobManager_GetJobsRequest jobId=\"*****\"/>");
}

TEST_F(ExecuteCallsTest, HelpListsThePairsOfAKnownRequest) {
    const auto help = [&](int kind, const std::string& tag, const std::string& text, YSDKResult code) {
        _YHelpParams request;
        request.kind = kind;
        request.requestTag = tag;
        request.requestText = text;
        _YHelpInfo answer;
        EXPECT_EQ(YSDKGetHelp(&request, &answer), code);
        std::vector<std::string> names;
        for (const _YHelpOptions& option : answer.options) names.push_back(option.name);
        return names;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(help(2, "JobManager_GetJobsRequest", "", 0), (Names{"jobId"}));
    EXPECT_EQ(help(3, "JobManager_GetJobsRequest", "", 0), (Names{"jobId", "clientName"}));
    EXPECT_EQ(help(2, "App_Nothing", "<databrowse_BrowseRequest/>", 0), (Names{"clientName", "path"}))
        << "the request text names the request";
    EXPECT_EQ(help(3, "", "<Message type=\"12\" subtype=\"175\"/>", 0),
              (Names{"clientName", "appName", "clientId", "appType", "subTaskType"}));
    EXPECT_EQ(help(2, "App_Nothing", "", kCode<"UnknownRequest">), Names{});
    EXPECT_EQ(help(2, "", "<App_GetClientListRequest", kCode<"RequestNotReadable">), Names{});
    EXPECT_EQ(help(1, "App_GetClientListRequest", "", kCode<"BadRequest">), Names{});
    EXPECT_EQ(help(4, "App_GetClientListRequest", "", kCode<"BadRequest">), Names{});
}

}  // namespace execute_calls_test
