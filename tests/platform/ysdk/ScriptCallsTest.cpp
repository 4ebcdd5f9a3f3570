// The stand-in runs the scripts its store knows and refuses what the Hubserve
// refuses, whatever a command checked before; and it frames the header of a
// web request with the token of a live session only.

#include <string>
#include <vector>

#include "sdk/YSDK.h"
#include "support/CommandTest.h"
#include "ysdk/Errors.h"

namespace script_calls_test {

using ysdk::kCode;

class ScriptCallsTest : public ytest::HubserveSessionTest {
protected:
    static _YExecuteScriptParams Request(const std::string& script, int mode, const std::string& format,
                                         std::vector<_YScriptInputParam> inputs = {}, int clientId = 0) {
        _YExecuteScriptParams request;
        request.databaseName = "hubserv";
        request.scriptName = script;
        request.clientId = clientId;
        request.mode = mode;
        request.inputs = std::move(inputs);
        request.outputFormat = format;
        return request;
    }
};

TEST_F(ScriptCallsTest, RequestsTheHubserveCannotAnswerAreRefused) {
    struct Case {
        const char* what;
        _YExecuteScriptParams request;
        YSDKResult code;
    } cases[] = {
        {"mode 0", Request("GetVersionInfo", 0, "xls"), kCode<"BadRequest">},
        {"two modes at once", Request("GetVersionInfo", 3, "xls"), kCode<"BadRequest">},
        {"mode 16", Request("GetVersionInfo", 16, "xls"), kCode<"BadRequest">},
        {"a format in another case", Request("GetVersionInfo", 1, "CSV"), kCode<"ScriptFormatRefused">},
        {"no format", Request("GetVersionInfo", 1, ""), kCode<"ScriptFormatRefused">},
        {"a name that nearly matches", Request("GetVersionInfos", 1, "xls"), kCode<"NoSuchScript">},
        {"an unknown client id", Request("GetClientStatus", 1, "xls", {}, 77), kCode<"NoSuchEntity">},
        {"a deconfigured client id", Request("GetClientStatus", 1, "xls", {}, 5), 0x307},
        {"a run of a script about a client, without one", Request("GetClientStatus", 1, "xls"),
         kCode<"ScriptNeedsClient">},
        {"an input type that is no kind of input", Request("SetServiceAccount", 1, "xls", {{0, "u"}, {4, "p"}}),
         kCode<"ScriptInputsRefused">},
        {"a password where a plain input goes", Request("SetServiceAccount", 1, "xls", {{1, "u"}, {1, "p"}}),
         kCode<"ScriptInputsRefused">},
        {"an input too many", Request("SetServiceAccount", 1, "xls", {{0, "u"}, {3, "p"}, {0, "x"}}),
         kCode<"ScriptInputsRefused">},
        {"inputs for a script without parameters", Request("GetVersionInfo", 1, "xls", {{0, "x"}}),
         kCode<"ScriptInputsRefused">},
        {"a help the script has not", Request("GetClientStatus", 8, "xls"), kCode<"ScriptModeRefused">},
    };
    for (const Case& c : cases) {
        _YExecuteScriptInfo info;
        EXPECT_EQ(YSDKExecuteScript(&c.request, &info), c.code) << c.what;
        EXPECT_EQ(info.output, "") << c.what;
    }
    _YExecuteScriptInfo info;
    EXPECT_EQ(YSDKExecuteScript(nullptr, &info), kCode<"BadRequest">);
}

// Values go into their cells after the cells are split: a value cannot add a
// cell or a row, is written as data in each format and is never read as a
// placeholder itself.
TEST_F(ScriptCallsTest, ValuesAreDataInEveryFormat) {
    const std::string site = "a,\"b\"|<c>&{2}";
    const std::vector<_YScriptInputParam> inputs = {{0, site}, {2, "secret"}, {0, "{client}"}};
    // Each column as wide as its widest cell, and two blanks, the last one not padded.
    const std::string kColumns = ytest::Cell("Site", site.size() + 2) + ytest::Cell("User", 10) + "Result\n" +
                                 ytest::Cell(site, site.size() + 2) + ytest::Cell("{client}", 10) + "Verified";
    struct Case {
        const char* format;
        std::string output;
    } cases[] = {
        {"xls", "Site\tUser\tResult\na,\"b\"|<c>&{2}\t{client}\tVerified"},
        {"unicode", "Site\tUser\tResult\na,\"b\"|<c>&{2}\t{client}\tVerified"},
        {"csv", "Site,User,Result\n\"a,\"\"b\"\"|<c>&{2}\",{client},Verified"},
        {"max", kColumns},
        {"maxunicode", kColumns},
        {"xml",
         "<ScriptOutput script=\"CheckLinkCredentials\">\n<Row><Column name=\"Site\">a,&quot;b&quot;|&lt;c&gt;"
         "&amp;{2}</Column><Column name=\"User\">{client}</Column><Column name=\"Result\">Verified</Column>"
         "</Row>\n</ScriptOutput>\n"},
    };
    for (const Case& c : cases) {
        _YExecuteScriptParams request = Request("CheckLinkCredentials", 1, c.format, inputs);
        _YExecuteScriptInfo info;
        ASSERT_EQ(YSDKExecuteScript(&request, &info), 0) << c.format;
        EXPECT_EQ(info.output, c.output) << c.format;
        EXPECT_EQ(info.output.find("secret"), std::string::npos) << c.format;
    }
    // The parameter list is a table of its own in the format asked.
    _YExecuteScriptParams request = Request("CheckLinkCredentials", 4, "max");
    _YExecuteScriptInfo info;
    ASSERT_EQ(YSDKExecuteScript(&request, &info), 0);
    EXPECT_EQ(info.output, "Parameter  Type\nsite       Text\npassword   Password\nuser       Text");
}

TEST_F(ScriptCallsTest, TheHeaderCarriesTheTokenOfALiveSessionOnALineOfItsOwn) {
    const std::string token = defaultToken();
    struct Case {
        std::string header;
        std::string framed;
    } cases[] = {
        {"", "Authtoken: " + token},
        {"Accept: text/xml", "Accept: text/xml\nAuthtoken: " + token},
        {"Accept: text/xml\n", "Accept: text/xml\nAuthtoken: " + token},
    };
    for (const Case& c : cases) {
        _YInitializeParameters session;
        std::string header = c.header;
        EXPECT_EQ(YSDKCurlFrameHeader(&header, &session, 1), 0) << c.header;
        EXPECT_EQ(header, c.framed) << c.header;
    }

    // Refused: the header is left as it was.
    _YInitializeParameters revoked;
    revoked.token = token;
    ASSERT_TRUE(ysdk::admin::signIn(kHost, kUser).ok());  // a new default token
    ASSERT_EQ(YSDKDeInitialize(), 0);
    _YLogoutParameters logout;
    _YInitializeParameters old;
    old.token = token;
    ASSERT_EQ(YSDKInitialize(&old), 0);
    ASSERT_EQ(YSDKLogout(&logout), 0);
    _YInitializeParameters missingFile;
    missingFile.tokenFile = root + "/none.token";
    for (const _YInitializeParameters* session : {&revoked, &missingFile}) {
        std::string header = "Accept: text/xml";
        EXPECT_NE(YSDKCurlFrameHeader(&header, session, 1), 0);
        EXPECT_EQ(header, "Accept: text/xml");
    }
}

}  // namespace script_calls_test
