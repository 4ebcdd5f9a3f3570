#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "commands/admin/ResponseFile.h"
#include "curlwrap/KSCurlWrapper.h"
#include "kslib/Platform.h"
#include "kslib/YEvDebug.h"
#include "support/CommandTest.h"
#include "support/FailingClose.h"
#include "support/FreedMemory.h"
#include "support/HttpServer.h"
#include "ycommand/Commands.h"
#include "ycommand/Wrappers.h"

namespace curl_test {

using ytest::CannedResponse;
using ytest::SeenRequest;

// A failed transfer: the SDK's text, then the cause.
const std::string kFailedBecause = "Curl: Error 0x281: The web request failed. ";

int curl(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    return yclCurl(std::move(args), mode, out, argvMode, argv, argc, nullptr, 0);
}

class CurlTest : public ytest::CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        ASSERT_GT(server.port(), 0);
        server.answer("/items", {200, "OK", {}, "<items><item>1</item></items>", false});
    }
    ytest::CommandRun send(const std::string& args, YAPI_OutputMode mode = YAPI_CONSOLE) {
        return ytest::runCommand(curl, args, mode);
    }
    // The one request the server read; fails the test when it read another number.
    SeenRequest onlyRequest() {
        std::vector<SeenRequest> seen = server.requests();
        EXPECT_EQ(seen.size(), 1u);
        return seen.empty() ? SeenRequest{} : seen.back();
    }
    std::string logText() { return ytest::readFile(YEvDebug().path()); }

    ytest::DirectLoopback direct;
    ytest::LoopbackHttpServer server;
};

TEST_F(CurlTest, TheHelpPageShowsEveryOption) {
    const std::string usage =
        "Usage: Curl [-hs hubserver] -url URL -header Header -req Request -reqFile Request XML file -op Operation "
        "[-tf tokenfile] [-tk token] [-file outFile] [-h]\n";
    const std::string page = ytest::HelpPage("Invokes CURL command to execute any operation.", usage,
                                             {{"hs", "Hubserver host name"},
                                              {"url", "Webserver URL"},
                                              {"header", "Header to the curl command"},
                                              {"req", "XML request to the curl command.(POST)"},
                                              {"reqFile", "XML request file to the curl command.(PUT/POST)"},
                                              {"op", "GET/POST/PUT/DELETE"},
                                              {"tf", "Reads token from a file"},
                                              {"tk", "Token string"},
                                              {"file", "File Name where output is to be written"},
                                              {"h", "Displays help"}});
    for (const char* args : {" -h", " -x y -H"}) expectRun(curl, args, 0, {ytest::Text(page)}, args);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(CurlTest, EachMethodSendsItsRequestWithTheFramedToken) {
    const std::string file = root + "/request.xml";
    ytest::writeFile(file, "<from file=\"yes\"/>");
    server.answer("/new", {201, "Created", {}, "<created/>", false});
    struct Case {
        const char* what;
        std::string args;
        std::string method;
        std::string target;
        std::string body;  // what the server read
        std::string out;  // what was printed
    } cases[] = {
        {"GET in any case", " -op get -url " + server.url("/items?all=1"), "GET", "/items?all=1", "",
         "<items><item>1</item></items>"},
        {"POST of the request text", " -op POST -url " + server.url("/new") + " -req \"<new a='1'/>\"", "POST", "/new",
         "<new a='1'/>", "<created/>"},
        {"POST from a file", " -op Post -url " + server.url("/new") + " -reqFile " + file, "POST", "/new",
         "<from file=\"yes\"/>", "<created/>"},
        {"POST: the text wins over the file",
         " -op POST -url " + server.url("/new") + " -reqFile " + file + " -req text", "POST", "/new", "text",
         "<created/>"},
        {"POST of nothing", " -op POST -url " + server.url("/new"), "POST", "/new", "", "<created/>"},
        {"PUT of the file", " -op put -url " + server.url("/new") + " -reqFile " + file + " -req unused", "PUT", "/new",
         "<from file=\"yes\"/>", "<created/>"},
        {"DELETE", " -op DELETE -url " + server.url("/items"), "DELETE", "/items", "", "<items><item>1</item></items>"},
        {"a repeated option replaces the earlier",
         " -op PUT -url " + server.url("/nowhere") + " -op GET -url " + server.url("/items"), "GET", "/items", "",
         "<items><item>1</item></items>"},
    };
    const std::string token = defaultToken();
    size_t seen = 0;
    for (const Case& c : cases) {
        ytest::CommandRun run = send(c.args);
        EXPECT_EQ(run.code, 0) << c.what;
        EXPECT_EQ(run.out, c.out) << c.what;
        EXPECT_EQ(run.err + run.output, "") << c.what;
        std::vector<SeenRequest> requests = server.requests();
        ASSERT_EQ(requests.size(), ++seen) << c.what;
        const SeenRequest& request = requests.back();
        EXPECT_EQ(request.method, c.method) << c.what;
        EXPECT_EQ(request.target, c.target) << c.what;
        EXPECT_EQ(request.body, c.body) << c.what;
        EXPECT_EQ(request.header("Content-Length"),
                  c.method == "GET" || c.method == "DELETE" ? "" : std::to_string(c.body.size()))
            << c.what;
        EXPECT_EQ(request.header("Authtoken"), token) << c.what;
    }
}

TEST_F(CurlTest, HeaderLinesAreSentAsGiven) {
    ytest::CommandRun run =
        send(" -op GET -url " + server.url("/items") +
             " -header \"Accept: application/xml\nX-Trace:  abc \r\nX-Authtoken: x\nAuthtokens: y\n\n\"");
    EXPECT_EQ(run.code, 0) << run.err;
    SeenRequest request = onlyRequest();
    EXPECT_EQ(request.header("Accept"), "application/xml");
    EXPECT_EQ(request.header("X-Trace"), "abc");
    EXPECT_EQ(request.header("X-Authtoken"), "x") << "a name that only holds the token's";
    EXPECT_EQ(request.header("Authtokens"), "y");
    EXPECT_EQ(request.header("Authtoken"), defaultToken());
    EXPECT_FALSE(request.hasHeader("Expect"));
}

// A line that is not one header, or that would carry a second token beside
// the session's, is refused before anything is sent, without showing it.
TEST_F(CurlTest, AHeaderLineThatIsNotOneHeaderOrCarriesATokenIsRefused) {
    const std::string notAHeader = "Curl: Error 0x303: A header line is not of the form \"Name: value\".\n";
    const std::string lineEnd =
        "Curl: Error 0x303: A header line holds a carriage return or a NUL character: give one header a line.\n";
    const std::string token =
        "Curl: Error 0x303: The header cannot carry an Authtoken line: the session's token is sent with every "
        "request.\n";
    struct Case {
        const char* header;
        std::string err;
    } cases[] = {
        {"Accept application/xml", notAHeader},
        {"Accept: a\n : empty name", notAHeader},
        {"Accept: a\rX-Injected: secret-value", lineEnd},
        {"Accept: a\r\r\n", lineEnd},
        {"Authtoken: ytk1:hs2.example.com:forged", token},
        {"Accept: a\nauthTOKEN: forged", token},
        {"  Authtoken :forged", token},
    };
    for (const Case& c : cases) {
        ytest::CommandRun run = send(" -op GET -url " + server.url("/items") + " -header \"" + c.header + "\"");
        EXPECT_EQ(run.code, 2) << c.header;
        EXPECT_EQ(run.err, c.err) << c.header;
        EXPECT_EQ(run.out, "") << c.header;
    }
    EXPECT_TRUE(server.requests().empty());
}

// The header that carries the session's token is overwritten before its
// memory goes back to the heap.
TEST_F(CurlTest, TheFramedHeaderIsWipedBeforeItsMemoryIsFreed) {
    ASSERT_TRUE(ytest::FreedMemoryWatch::watching());
    // Only the framed header holds the caller's line and the token's line
    // joined by a bare line feed: the lines on the wire end with CR LF.
    const std::string marker = "X-Check: wipe\nAuthtoken: " + defaultToken();
    {
        ytest::FreedMemoryWatch watch(marker);
        { std::string unwiped = marker + " and more"; }
        ASSERT_TRUE(watch.seen()) << "the watch sees a block freed unwiped";
    }
    ytest::FreedMemoryWatch watch(marker);
    ytest::CommandRun run = send(" -op POST -url " + server.url("/items") + " -header \"X-Check: wipe\" -req body");
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(onlyRequest().header("Authtoken"), defaultToken());
    EXPECT_FALSE(watch.seen());
}

TEST_F(CurlTest, TheTokenComesFromTheSignIn) {
    const std::string token = defaultToken();
    const std::string file = root + "/other.token";
    ytest::writeFile(file, token);
    for (const std::string& args : std::vector<std::string>{" -tk " + token, " -tf " + file, " -hs HS1.example.com"}) {
        ytest::CommandRun run = send(" -op GET -url " + server.url("/items") + args);
        EXPECT_EQ(run.code, 0) << args << run.err;
        EXPECT_EQ(server.requests().back().header("Authtoken"), token) << args;
    }
    const size_t sent = server.requests().size();
    struct Case {
        const char* what;
        std::string args;
        int code;
        std::string err;
    } refused[] = {
        {"token and token file", " -tk " + token + " -tf " + file, 2,
         "Curl: Error 0x303: Options -t and -tf cannot be used together. Either give the token or the token file\n"},
        {"a token that opens no session", " -tk ytk1:hs1.example.com:00", 2,
         "Curl: Error 0x40000001: Not signed in to the Hubserve, or the session has ended. Sign in with ylogin.\n"},
        {"another Hubserve than the token's", " -hs hs2.example.com", 2,
         "Curl: Error 0x40000001: Not signed in to the Hubserve, or the session has ended. Sign in with ylogin.\n"},
        {"a token file that cannot be read", " -tf " + root + "/missing.token", 2,
         "Curl: Error 0x40000001: Not signed in to the Hubserve: the token file " + root +
             "/missing.token cannot be read (No such file or directory). Sign in with ylogin, or name a token file "
             "it wrote.\n"},
        {"a host name that does not fit", " -hs " + std::string(256, 'h'), 1,
         "Curl: Error 0x305: Hubserver host name cannot be more than 255 characters\n"},
    };
    for (const Case& c : refused) {
        ytest::CommandRun run = send(" -op GET -url " + server.url("/items") + c.args);
        EXPECT_EQ(run.code, c.code) << c.what;
        EXPECT_EQ(run.err, c.err) << c.what;
        EXPECT_EQ(run.out, "") << c.what;
    }
    EXPECT_EQ(server.requests().size(), sent) << "a refused call sent nothing";
}

TEST_F(CurlTest, OnlyACompletedTransferWithASuccessStatusSucceeds) {
    server.answer("/old", {302, "Found", {"Location: /items?user=bob&key=s3cr3t"}, "moved", false});
    server.answer("/choices", {300, "Multiple Choices", {}, "choose", false});
    server.answer("/broken", {500, "Internal Server Error", {}, "stack trace", false});
    server.answer("/gone", {404, "Not Found", {}, "", false});
    server.answer("/slow", {200, "OK", {}, "late", true});
    setSetting("Curl", "nTimeout", "1");
    const std::string redirect = "Curl: Error 0x281: The web server answered the status 302 and redirects to " +
                                 server.url("/items?user=*****&key=*****") + "; redirects are not followed.\n";
    const std::string refusingPort = std::to_string(ytest::refusingPort());
    // The transfer's cause follows the SDK's text; libcurl's own words carry
    // what the case names (the times they hold, and their wording, vary).
    struct Case {
        const char* what;
        std::string url;
        std::string op;
        int code;
        std::string err;      // the whole error line, or its beginning when the cause follows
        std::string detail;   // what libcurl's words hold after the beginning; empty for a whole line
        size_t requests;      // how many the server read
    } cases[] = {
        {"a redirect is not followed", server.url("/old"), "GET", 2, redirect, "", 1},
        {"a redirect without a location", server.url("/choices"), "GET", 2,
         "Curl: Error 0x281: The web server answered the status 300 without a location; redirects are not "
         "followed.\n",
         "", 1},
        {"a server error", server.url("/broken"), "GET", 2,
         kFailedBecause + "The web server answered the status 500.\n", "", 1},
        {"not found", server.url("/gone"), "DELETE", 2,
         kFailedBecause + "The web server answered the status 404.\n", "", 1},
        {"a server that does not answer in time", server.url("/slow"), "GET", 2,
         kFailedBecause + "No answer in time (", "timed out", 1},
        {"a refused connection", "http://127.0.0.1:" + refusingPort + "/items", "GET", 2,
         kFailedBecause + "Could not connect (", "port " + refusingPort, 0},
        {"an unknown host", "http://nosuch.invalid/items", "GET", 2,
         kFailedBecause + "Could not resolve the host (", "nosuch.invalid", 0},
        {"a scheme other than http and https", "ftp://127.0.0.1:" + std::to_string(server.port()) + "/items", "GET", 2,
         kFailedBecause + "Protocol ", "\"ftp\" not supported", 0},
        {"an unknown operation", server.url("/items"), "PATCH", 2,
         "Curl: Error 0x301: The operation is not supported.\n", "", 0},
        {"no operation", server.url("/items"), "", 2, "Curl: Error 0x301: The operation is not supported.\n", "", 0},
        {"PUT without a request file", server.url("/items") + " -req text", "PUT", 2,
         "Curl: Error 0x302: PUT sends the content of a request file: give it with -reqFile.\n", "", 0},
    };
    for (const Case& c : cases) {
        const size_t before = server.requests().size();
        ytest::CommandRun run = send(" -url " + c.url + (c.op.empty() ? "" : " -op " + c.op));
        EXPECT_EQ(run.code, c.code) << c.what;
        EXPECT_EQ(run.out, "") << c.what << ": no body of a failure is shown";
        if (c.detail.empty()) {
            EXPECT_EQ(run.err, c.err) << c.what;
        } else {
            EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << c.what << ": " << run.err;
            EXPECT_NE(run.err.find(c.detail, c.err.size()), std::string::npos) << c.what << ": " << run.err;
            EXPECT_TRUE(run.err.ends_with(".\n")) << c.what << ": " << run.err;
        }
        EXPECT_EQ(run.output, run.err) << c.what;
        EXPECT_EQ(server.requests().size() - before, c.requests) << c.what;
    }
    EXPECT_EQ(server.requests()[0].target, "/old") << "the redirect's target was never asked for";
}

TEST_F(CurlTest, WithoutAUrlNothingIsSent) {
    for (const char* args : {" -op GET", " -op GET -url \"\"", " -op POST -req text -url \"\""}) {
        ytest::CommandRun run = send(args);
        EXPECT_EQ(run.code, 2) << args;
        EXPECT_EQ(run.err, "Curl: Error 0x302: Webserver URL not specified. Give it with -url.\n") << args;
        EXPECT_EQ(run.out, "") << args;
    }
    EXPECT_TRUE(server.requests().empty());
}

// A file:// URL is refused before anything is read or written: the file is
// neither printed nor changed.
TEST_F(CurlTest, ALocalFileIsNeitherReadNorWritten) {
    const std::string local = root + "/local.txt";
    const std::string upload = root + "/upload.txt";
    ytest::writeFile(local, "local secret content");
    ytest::writeFile(upload, "uploaded over it");
    for (const std::string& args :
         {" -op GET -url file://" + local, " -op PUT -url file://" + local + " -reqFile " + upload}) {
        ytest::CommandRun run = send(args);
        EXPECT_EQ(run.code, 2) << args;
        EXPECT_EQ(run.out, "") << args;
        EXPECT_EQ(run.err.rfind(kFailedBecause + "Protocol \"file\" not supported", 0), 0u) << run.err;
        EXPECT_EQ(ytest::readFile(local), "local secret content") << args;
    }
}

// A request file that is missing or no regular file is refused, saying why,
// without waiting on it and without sending anything.
TEST_F(CurlTest, ARequestFileThatCannotBeReadSendsNothing) {
    const std::string fifo = root + "/request.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto refusal = [](int code, const std::string& file, const std::string& why) {
        char shown[16];
        std::snprintf(shown, sizeof shown, "0x%x", static_cast<unsigned>(code));
        return "Curl: Error " + std::string(shown) + ": Failed to read the input file[" + file + "]: " + why + "\n";
    };
    struct Case {
        const char* op;
        std::string file;
        std::string err;
    } cases[] = {
        {"POST", root + "/missing.xml", refusal(ENOENT, root + "/missing.xml", "No such file or directory")},
        {"PUT", root + "/missing.xml", refusal(ENOENT, root + "/missing.xml", "No such file or directory")},
        {"POST", fifo, refusal(EINVAL, fifo, "not a regular file")},
        {"PUT", fifo, refusal(EINVAL, fifo, "not a regular file")},
        {"PUT", "/dev/zero", refusal(EINVAL, "/dev/zero", "not a regular file")},
        {"POST", root, refusal(EISDIR, root, "Is a directory")},
    };
    for (const Case& c : cases) {
        ytest::CommandRun run =
            send(" -op " + std::string(c.op) + " -url " + server.url("/items") + " -reqFile " + c.file);
        EXPECT_EQ(run.code, 2) << c.op << " " << c.file;
        EXPECT_EQ(run.err, c.err) << c.op;
        EXPECT_EQ(run.out, "") << c.op;
    }
    EXPECT_TRUE(server.requests().empty());
}

// A TLS server is trusted only with a certificate that an authority the
// installation trusts signed for the host the URL names; otherwise the
// handshake ends before the request, and the session's token, is sent.
TEST_F(CurlTest, ATlsServerIsTrustedOnlyWithAValidCertificateForItsName) {
    const ytest::TestCertificates certificates = ytest::makeTestCertificates(root);
    ytest::LoopbackHttpServer trusted(certificates.signedForLoopback);
    ytest::LoopbackHttpServer otherHost(certificates.signedForOtherHost);
    ytest::LoopbackHttpServer selfSigned(certificates.selfSigned);
    for (ytest::LoopbackHttpServer* tls : {&trusted, &otherHost, &selfSigned})
        tls->answer("/items", {200, "OK", {}, "<secret-body/>", false});
    ASSERT_EQ(trusted.url("/items").rfind("https://127.0.0.1:", 0), 0u);

    // The system's authorities do not know the test's.
    ytest::CommandRun unknown = send(" -op GET -url " + trusted.url("/items"));
    EXPECT_EQ(unknown.code, 2);
    EXPECT_EQ(unknown.err.rfind(kFailedBecause + "The TLS connection failed (", 0), 0u) << unknown.err;
    EXPECT_TRUE(trusted.requests().empty());

    setSetting("Curl", "sCAFile", certificates.authority);
    ytest::CommandRun run = send(" -op GET -url " + trusted.url("/items"));
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "<secret-body/>");
    ASSERT_EQ(trusted.requests().size(), 1u);
    EXPECT_EQ(trusted.requests()[0].header("Authtoken"), defaultToken());

    for (ytest::LoopbackHttpServer* refused : {&otherHost, &selfSigned}) {
        ytest::CommandRun failed = send(" -op POST -req text -url " + refused->url("/items"));
        EXPECT_EQ(failed.code, 2);
        EXPECT_EQ(failed.out, "");
        EXPECT_EQ(failed.err.rfind(kFailedBecause + "The TLS connection failed (", 0), 0u) << failed.err;
        EXPECT_TRUE(refused->requests().empty()) << "the server read no request";
    }
}

// The response goes to standard output in every mode, whole; the caller's
// output gets error lines only.
TEST_F(CurlTest, TheResponseIsPrintedOnStandardOutputInEveryMode) {
    const std::string big(5000, 'r');
    server.answer("/big", {200, "OK", {}, big, false});
    const std::string args = " -op GET -url " + server.url("/big");
    ytest::CommandRun api = send(args, YAPI_API);
    EXPECT_EQ(api.code, 0);
    EXPECT_EQ(api.out, big);
    EXPECT_EQ(api.output + api.err, "");

    char buffer[1024] = "untouched";
    ytest::Captured io = ytest::capture([&] { EXPECT_EQ(CyclCurl(args.c_str(), YAPI_API, buffer), 0); });
    EXPECT_EQ(io.out, big);
    EXPECT_STREQ(buffer, "");

    // An empty response prints nothing.
    server.answer("/empty", {204, "No Content", {}, "", false});
    ytest::CommandRun empty = send(" -op GET -url " + server.url("/empty"));
    EXPECT_EQ(empty.code, 0);
    EXPECT_EQ(empty.out + empty.err, "");
}

// A body is bytes: NUL bytes and every other byte value are written as they came.
TEST_F(CurlTest, ABinaryBodyIsWrittenWhole) {
    std::string body("head\0tail", 9);
    for (int i = 0; i < 300000; ++i) body.push_back(static_cast<char>(i * 7 % 256));
    server.answer("/binary", {200, "OK", {}, body, false});
    setSetting("Log", "level", "10");
    for (YAPI_OutputMode mode : {YAPI_CONSOLE, YAPI_API}) {
        ytest::CommandRun run = send(" -op GET -url " + server.url("/binary"), mode);
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out.size(), body.size());
        EXPECT_TRUE(run.out == body) << "the body differs";
        EXPECT_EQ(run.output + run.err, "");
    }
    EXPECT_NE(logText().find("Output Response:[" + std::to_string(body.size()) + " bytes]"), std::string::npos);
}

// A response that cannot be written fails: no script takes it for delivered.
TEST_F(CurlTest, AResponseThatCannotBeWrittenFails) {
    int code = -1;
    std::string output;
    ytest::Captured io = ytest::capture([&] {
        const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
        ASSERT_GE(full, 0);
        dup2(full, STDOUT_FILENO);
        close(full);
        code = curl(" -op GET -url " + server.url("/items"), YAPI_CONSOLE, &output, false, nullptr, 0);
    });
    std::clearerr(stdout);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(io.err, "Curl: Error 0x70c: Failed to write the response on standard output: No space left on device\n");
    EXPECT_EQ(onlyRequest().target, "/items");
}

// The names in a folder.
std::set<std::string> entriesOf(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// With -file, the answer takes the file's place only once it has arrived
// whole and succeeded: a request that fails leaves the file as it was, or
// absent, and no new file beside it.
TEST_F(CurlTest, OnlyAWholeSuccessfulAnswerReplacesTheOutputFile) {
    const std::string body = "<items>" + std::string(200000, 'i') + "</items>";
    server.answer("/whole", {200, "OK", {}, body, false});
    server.answer("/cut", {200, "OK", {"Content-Length: 400000"}, body, false});
    server.answer("/moved", {302, "Found", {"Location: /whole"}, "moved", false});
    const std::string folder = root + "/out";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    const std::string kept = folder + "/kept.xml";
    const std::string fresh = folder + "/fresh.xml";
    const std::string refusing = "http://127.0.0.1:" + std::to_string(ytest::refusingPort());
    struct Case {
        const char* what;
        std::string url;
        std::string err;  // the error line, or its beginning when libcurl's words follow
    } failures[] = {
        {"not found", server.url("/missing"), kFailedBecause + "The web server answered the status 404.\n"},
        {"no server", refusing + "/whole", kFailedBecause + "Could not connect ("},
        {"a transfer cut short", server.url("/cut"), kFailedBecause},
        {"a redirect", server.url("/moved"),
         "Curl: Error 0x281: The web server answered the status 302 and redirects to " + server.url("/whole") +
             "; redirects are not followed.\n"},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.what);
        ytest::writeFile(kept, "keep me\n");
        for (const std::string& file : {kept, fresh}) {
            const ytest::CommandRun run = send(" -op GET -url " + c.url + " -file " + file);
            EXPECT_EQ(run.code, 2);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
        }
        EXPECT_TRUE(ytest::readFile(kept) == "keep me\n") << "the file changed";
        EXPECT_EQ(entriesOf(folder), std::set<std::string>{"kept.xml"}) << "a new file was left or made";
    }
    for (const std::string& file : {kept, fresh}) {
        const ytest::CommandRun run = send(" -op GET -url " + server.url("/whole") + " -file " + file);
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out, "Results written to [" + file + "].\n");
        EXPECT_TRUE(ytest::readFile(file) == body) << file;
    }
    EXPECT_EQ(entriesOf(folder), (std::set<std::string>{"fresh.xml", "kept.xml"}));
}

// A file that cannot take the answer (a write or its close fails) is named
// with what failed and why; the file stays as it was and nothing is left.
TEST_F(CurlTest, AnOutputFileThatCannotBeWrittenIsNamedAndKept) {
    const std::string body(300000, 'b');
    server.answer("/big", {200, "OK", {}, body, false});
    const std::string folder = root + "/out";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    const std::string file = folder + "/answer.xml";
    ytest::writeFile(file, "keep me\n");
    const std::string args = " -op GET -url " + server.url("/big") + " -file " + file;
    ytest::CommandRun tooLarge;
    {
        ytest::FileSizeLimit limit(100000);
        tooLarge = send(args, YAPI_API);
    }
    EXPECT_EQ(tooLarge.code, 2);
    EXPECT_EQ(tooLarge.output,
              "Curl: Error 0x70c: Failed to write the output file[" + file + "]: " + std::strerror(EFBIG) + "\n");
    ytest::CommandRun closing;
    int failedCloses = 0;
    {
        ytest::FailingClose failing(folder);
        closing = send(args);
        failedCloses = failing.failed();
    }
    EXPECT_EQ(failedCloses, 1);
    EXPECT_EQ(closing.code, 2);
    EXPECT_EQ(closing.out, "");
    EXPECT_EQ(closing.err,
              "Curl: Error 0x70c: Failed to write the output file[" + file + "]: " + std::strerror(EIO) + "\n");
    EXPECT_TRUE(ytest::readFile(file) == "keep me\n") << "the file changed";
    EXPECT_EQ(entriesOf(folder), std::set<std::string>{"answer.xml"});
    EXPECT_EQ(server.requests().size(), 2u);
}

// A new output file is made 0666 less the umask; one that is replaced keeps
// its permissions, and a symbolic link stays and has its file replaced.
TEST_F(CurlTest, TheOutputFileHasTheModeOfANewFileOrOfTheFileItReplaces) {
    const std::string args = " -op GET -url " + server.url("/items") + " -file ";
    const std::string answer = "<items><item>1</item></items>";
    struct Case {
        mode_t umask;
        std::string file;
        int before;  // the file's mode before; -1 for none
        int after;
    } cases[] = {
        {022, root + "/new-022.xml", -1, 0644},
        {002, root + "/new-002.xml", -1, 0664},
        {077, root + "/new-077.xml", -1, 0600},
        {022, root + "/private.xml", 0600, 0600},
        {077, root + "/shared.xml", 0664, 0664},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.before >= 0) {
            ytest::writeFile(c.file, "old");
            ASSERT_EQ(chmod(c.file.c_str(), static_cast<mode_t>(c.before)), 0);
        }
        const mode_t before = umask(c.umask);
        const ytest::CommandRun run = send(args + c.file);
        umask(before);
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(ytest::fileMode(c.file), c.after);
        EXPECT_EQ(ytest::readFile(c.file), answer);
    }
    const std::string link = root + "/link.xml";
    ASSERT_EQ(symlink((root + "/private.xml").c_str(), link.c_str()), 0);
    ytest::writeFile(root + "/private.xml", "old");
    EXPECT_EQ(send(args + link).code, 0);
    struct stat st {};
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
    EXPECT_EQ(ytest::readFile(root + "/private.xml"), answer);
    EXPECT_EQ(ytest::fileMode(root + "/private.xml"), 0600);
}

// A file its user may not write is refused, as writing into it would be,
// though its folder would take a new file in its place.
TEST_F(CurlTest, AnOutputFileItsUserMayNotWriteIsRefused) {
    constexpr uid_t kOtherUser = 65534;
    // A folder the other user reaches: the test's own root is private.
    char made[] = "/tmp/ycurl-theirs-XXXXXX";
    ASSERT_NE(mkdtemp(made), nullptr);
    const std::string folder = made;
    const std::string readOnly = folder + "/read-only.xml";
    const std::string writable = folder + "/writable.xml";
    ytest::writeFile(readOnly, "keep me");
    ytest::writeFile(writable, "old");
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    if (geteuid() == 0) {
        for (const std::string& path : {folder, readOnly, writable})
            ASSERT_EQ(chown(path.c_str(), kOtherUser, kOtherUser), 0);
    }
    const std::vector<std::string> answers = ytest::answersOfChild([&]() -> std::vector<std::string> {
        if (geteuid() == 0 && (setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0)) return {"cannot change user"};
        ResponseFile refused(readOnly);
        ResponseFile taken(writable);
        return {std::to_string(refused.openFailure()), std::to_string(taken.openFailure()),
                std::to_string(taken.Write("new")), std::to_string(taken.Replace())};
    });
    EXPECT_EQ(answers, (std::vector<std::string>{std::to_string(EACCES), "0", "0", "0"}));
    EXPECT_EQ(ytest::readFile(readOnly), "keep me");
    EXPECT_EQ(ytest::readFile(writable), "new");
    EXPECT_EQ(entriesOf(folder), (std::set<std::string>{"read-only.xml", "writable.xml"}));
    std::filesystem::remove_all(folder);
}

TEST_F(CurlTest, WithoutLibcurlTheMessageSaysWhyAndNothingIsSent) {
    KSCurlWrapper::KSCurlUseLibrary("libycommand-no-such-curl.so.4");
    ytest::CommandRun run = send(" -op GET -url " + server.url("/items"));
    KSCurlWrapper::KSCurlUseLibrary(KSCurlWrapper::kLibraryName);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, "");
    const std::string start =
        "Curl: Error 0x281: The web request was not sent: the HTTP client library cannot be loaded "
        "(libycommand-no-such-curl.so.4: cannot open shared object file";
    EXPECT_EQ(run.err.rfind(start, 0), 0u) << run.err;
    EXPECT_EQ(run.err.substr(run.err.size() - 3), ").\n") << run.err;
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(CurlTest, WordsItDoesNotKnowAreIgnored) {
    ytest::CommandRun run = send(" -verbose -op GET -bogus x -url " + server.url("/items"));
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "<items><item>1</item></items>");
    // In a word vector only words with a dash are options: the value of an
    // ignored option is skipped, even when it reads like an option.
    ytest::CommandRun argv =
        ytest::runCommandArgv(curl, {"ycurl", "-y", "h", "-op", "GET", "-x", "url", "-url", server.url("/items")});
    EXPECT_EQ(argv.code, 0) << argv.err;
    EXPECT_EQ(argv.out, "<items><item>1</item></items>");
    EXPECT_EQ(server.requests().size(), 2u);
}

// The debug log holds the method, the URL without its user information and
// query values, and the lengths: never the token, a header or a body.
TEST_F(CurlTest, TheDebugLogHoldsNoTokenHeaderOrBody) {
    setSetting("Log", "level", "10");
    const std::string file = root + "/request.xml";
    ytest::writeFile(file, "<secret-file-body/>");
    server.answer("/secret", {200, "OK", {}, "secret-response-body", false});
    const std::string host = "127.0.0.1:" + std::to_string(server.port());
    const std::vector<std::string> calls = {
        " -op POST -url http://user:pa55word@" + host + "/secret -req secret-request-text -header \"X-Key: k3y\"",
        " -op POST -url " + server.url("/secret") + " -reqFile " + file,
        " -op PUT -url " + server.url("/secret") + " -reqFile " + file,
        " -op GET -url " + server.url("/secret") + " -tk " + defaultToken(),
        " -op DELETE -url \"" + server.url("/secret?user=bob&key=qu3ry-s3cret&bare-s3cret&empty=#part") + "\"",
    };
    for (const std::string& args : calls) EXPECT_EQ(send(args).code, 0) << args;
    EXPECT_EQ(server.requests().front().header("Authorization").empty(), false);
    const std::string log = logText();
    EXPECT_NE(log.find("URL[http://*****@" + host + "/secret] Operation[POST]"), std::string::npos) << log;
    EXPECT_NE(log.find("Invoking KSSimpleHttpPostReqWithHeader with params: URL[http://*****@" + host +
                       "/secret] request length[19]"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Output Response:[20 bytes]"), std::string::npos) << log;
    EXPECT_NE(log.find("URL[http://" + host + "/secret?user=*****&key=*****&*****&empty=#part] Operation[DELETE]"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Succeeded with ret code:[0]."), std::string::npos) << log;
    for (const std::string& secret :
         {defaultToken(), std::string("pa55word"), std::string("k3y"), std::string("secret-request-text"),
          std::string("bob"), std::string("qu3ry-s3cret"), std::string("bare-s3cret"), std::string("secret-file-body"),
          std::string("secret-response-body"), std::string("Authtoken")})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret << " reached the log";
}

TEST_F(CurlTest, WithoutTheInstallationNameNothingIsSent) {
    const std::string longName(1100, 'i');
    KSPI_Focus::setFocus(longName);
    ytest::CommandRun run = send(" -op GET -url " + server.url("/items"), YAPI_API);
    KSPI_Focus::setFocus("Instance001");
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, "yCurl: Error 0x40000006:The Hubserve cannot carry out a request of this kind. ");
    EXPECT_EQ(run.output + run.err, "");
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace curl_test
