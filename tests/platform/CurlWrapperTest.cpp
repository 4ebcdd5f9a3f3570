// The HTTP wrapper against the loopback web server: which statuses succeed,
// what reaches the wire of a header, where the body goes, and the libcurl it
// loads on its first request.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "curlwrap/KSCurlWrapper.h"
#include "support/Harness.h"
#include "support/HttpServer.h"

namespace ytest {
namespace curl_wrapper_test {

class CurlWrapperTest : public InstallTest {
protected:
    DirectLoopback direct;
    LoopbackHttpServer server;
    KSCurlWrapper wrapper;
};

TEST_F(CurlWrapperTest, StatusesBelow400Succeed) {
    struct Case {
        int status;
        bool succeeds;
    } cases[] = {{200, true}, {201, true},  {204, true},  {299, true},  {302, true},
                 {399, true}, {400, false}, {404, false}, {500, false}, {599, false}};
    for (const Case& c : cases) {
        const std::string path = "/status" + std::to_string(c.status);
        const std::string body = c.status == 204 ? "" : "body of " + std::to_string(c.status);
        server.answer(path, {c.status, "Reason", {}, body, false});
        std::string response = "stale";
        EXPECT_EQ(wrapper.KSSimpleHttpGetReqWithHeader(server.url(path), "", response), c.succeeds) << c.status;
        EXPECT_EQ(wrapper.lastStatus(), c.status);
        // A failed request may hold what the server answered; a success holds exactly the body.
        if (c.succeeds) {
            EXPECT_EQ(response, body) << c.status;
        }
    }
    EXPECT_EQ(server.requests().size(), std::size(cases));
}

TEST_F(CurlWrapperTest, ARedirectIsAnsweredAsItsOwnStatusWithItsLocation) {
    server.answer("/old", {301, "Moved Permanently", {"Location: /new?a=1"}, "moved", false});
    server.answer("/new", {200, "OK", {}, "new", false});
    std::string response;
    EXPECT_TRUE(wrapper.KSSimpleHttpGetReqWithHeader(server.url("/old"), "", response));
    EXPECT_EQ(wrapper.lastStatus(), 301);
    EXPECT_EQ(wrapper.lastRedirect(), server.url("/new?a=1"));
    EXPECT_EQ(response, "moved");
    ASSERT_EQ(server.requests().size(), 1u) << "the location was not asked for";

    // The next request forgets it.
    EXPECT_TRUE(wrapper.KSSimpleHttpGetReqWithHeader(server.url("/new"), "", response));
    EXPECT_EQ(wrapper.lastRedirect(), "");
}

TEST_F(CurlWrapperTest, AHeaderLineIsSentOnlyWhenItIsOneHeader) {
    server.answer("/items", {200, "OK", {}, "items", false});
    struct Case {
        const char* what;
        std::string header;
        bool sent;
    } cases[] = {
        {"lines ended by CR LF", "A: 1\r\nB: 2\r\n", true},
        {"a CR inside a line", "A: 1\rInjected: yes", false},
        {"a NUL inside a line", std::string("A: 1\0Injected: yes", 18), false},
        {"a CR at the end of the text", "A: 1\r", true},
        {"a CR before the line end, and one more", "A: 1\r\r\n", false},
        {"a line without a name", ": 1", false},
        {"a line without a colon", "A 1", false},
    };
    for (const Case& c : cases) {
        const size_t before = server.requests().size();
        std::string response;
        EXPECT_EQ(wrapper.KSSimpleHttpGetReqWithHeader(server.url("/items"), c.header, response), c.sent) << c.what;
        ASSERT_EQ(server.requests().size() - before, c.sent ? 1u : 0u) << c.what;
        if (c.sent) {
            EXPECT_EQ(server.requests().back().header("A"), "1") << c.what;
            EXPECT_FALSE(server.requests().back().hasHeader("Injected")) << c.what;
        }
    }
}

TEST_F(CurlWrapperTest, ASinkTakesTheBodyAsItArrivesWithItsStatus) {
    std::string body;
    for (int i = 0; i < 100000; ++i) body.push_back(static_cast<char>(i % 256));
    server.answer("/body", {200, "OK", {}, body, false});
    server.answer("/missing", {404, "Not Found", {}, "not here", false});
    std::string received;
    std::vector<long> statuses;
    wrapper.KSSetBodySink([&](long status, std::string_view piece) {
        statuses.push_back(status);
        received.append(piece);
        return true;
    });
    std::string response;
    EXPECT_TRUE(wrapper.KSSimpleHttpGetReqWithHeader(server.url("/body"), "", response));
    EXPECT_EQ(received, body);
    EXPECT_EQ(response, "") << "the sink took the body";
    for (long status : statuses) EXPECT_EQ(status, 200);

    received.clear();
    EXPECT_FALSE(wrapper.KSSimpleHttpGetReqWithHeader(server.url("/missing"), "", response));
    EXPECT_EQ(received, "not here") << "the sink decides what to do with a failure's body";

    // A sink that refuses stops the transfer, which fails.
    wrapper.KSSetBodySink([](long, std::string_view) { return false; });
    EXPECT_FALSE(wrapper.KSSimpleHttpGetReqWithHeader(server.url("/body"), "", response));

    // Without a sink the response collects the body again.
    wrapper.KSSetBodySink({});
    EXPECT_TRUE(wrapper.KSSimpleHttpGetReqWithHeader(server.url("/body"), "", response));
    EXPECT_EQ(response, body);
}

// A failed request keeps why it failed: the kind of transport failure with
// libcurl's own words, the status of a failing answer, or why nothing was sent.
TEST_F(CurlWrapperTest, AFailedRequestSaysWhy) {
    const TestCertificates certificates = makeTestCertificates(root);
    LoopbackHttpServer selfSigned(certificates.selfSigned);
    server.answer("/items", {200, "OK", {}, "items", false});
    server.answer("/gone", {404, "Not Found", {}, "", false});
    setSetting("Curl", "nConnectTimeout", "5");
    const std::string port = std::to_string(refusingPort());
    struct Case {
        const char* what;
        std::string url;
        std::string header;
        std::string putFile;  // a PUT of this file when not empty, else a GET
        std::string starts;   // how the failure begins
        std::string holds;    // what else it holds
    } cases[] = {
        {"a refused connection", "http://127.0.0.1:" + port + "/items", "", "", "Could not connect (", "port " + port},
        {"an unknown host", "http://nosuch.invalid/items", "", "", "Could not resolve the host (", "nosuch.invalid"},
        {"a certificate no authority signed", selfSigned.url("/items"), "", "", "The TLS connection failed (",
         "certificate"},
        {"a failing status", server.url("/gone"), "", "", "The web server answered the status 404", ""},
        {"a scheme other than http and https", "ftp://127.0.0.1/items", "", "", "Protocol \"ftp\" ", ""},
        {"a header line without a name", server.url("/items"), ": 1", "",
         "Nothing was sent: a header line is not of the form \"Name: value\" on one line", ""},
        {"a request file that is missing", server.url("/items"), "", root + "/missing.xml",
         "Nothing was sent: the request file cannot be read (No such file or directory)", ""},
    };
    for (const Case& c : cases) {
        std::string response;
        const bool sent = c.putFile.empty() ? wrapper.KSSimpleHttpGetReqWithHeader(c.url, c.header, response)
                                            : wrapper.KSSimpleHttpPutReqWithHeader(c.url, c.header, c.putFile, response);
        EXPECT_FALSE(sent) << c.what;
        const std::string failure = wrapper.lastFailure();
        EXPECT_EQ(failure.rfind(c.starts, 0), 0u) << c.what << ": " << failure;
        EXPECT_NE(failure.find(c.holds), std::string::npos) << c.what << ": " << failure;
        EXPECT_NE(failure.back(), '.') << c.what << ": the caller ends the sentence";

        // The next request that succeeds forgets it.
        EXPECT_TRUE(wrapper.KSSimpleHttpGetReqWithHeader(server.url("/items"), "", response)) << c.what;
        EXPECT_EQ(wrapper.lastFailure(), "") << c.what;
    }
    EXPECT_TRUE(selfSigned.requests().empty());
}

TEST_F(CurlWrapperTest, WithoutLibcurlNoRequestIsSentAndTheProblemIsNamed) {
    EXPECT_EQ(KSCurlWrapper::KSCurlLibraryProblem(), "");
    KSCurlWrapper::KSCurlUseLibrary("libycommand-no-such-curl.so.4");
    KSCurlWrapper withoutLibrary;
    std::string response;
    const bool sent = withoutLibrary.KSSimpleHttpGetReqWithHeader(server.url("/items"), "", response);
    const std::string problem = KSCurlWrapper::KSCurlLibraryProblem();
    KSCurlWrapper::KSCurlUseLibrary(KSCurlWrapper::kLibraryName);
    EXPECT_FALSE(sent);
    EXPECT_EQ(problem.rfind("libycommand-no-such-curl.so.4: cannot open shared object file", 0), 0u) << problem;
    EXPECT_TRUE(server.requests().empty());

    // Named again, the system's libcurl serves the next request.
    KSCurlWrapper again;
    EXPECT_FALSE(again.KSSimpleHttpGetReqWithHeader(server.url("/items"), "", response)) << "404: no such page";
    EXPECT_EQ(again.lastStatus(), 404);
    EXPECT_EQ(KSCurlWrapper::KSCurlLibraryProblem(), "");
}

}  // namespace curl_wrapper_test
}  // namespace ytest
