#include <cstring>
#include <string>

#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "ysdk/Errors.h"

namespace {

class DBRestoreCallsTest : public ytest::HubserveSessionTest {
protected:
    // A restore of an agent of linux01 (1) or winsrv01 (2).
    static void name(_YDBRestoreParameters& request, int clientId, const char* client, int appType) {
        request.sourceClientId = clientId;
        std::strcpy(request.sourceClientName, client);
        request.destinationClientId = clientId;
        std::strcpy(request.destinationClientName, client);
        request.appType = appType;
    }
};

TEST_F(DBRestoreCallsTest, ARestoreOfAnInstalledAgentStartsAJob) {
    struct Case {
        const char* what;
        int clientId;
        const char* client;
        int appType;
        YSDKResult code;
    } cases[] = {
        {"linux01's Oracle agent", 1, "linux01", 22, 0},
        {"an agent linux01 lacks", 1, "linux01", 80, ysdk::kCode<"AgentNotInstalled">},
        {"winsrv01's SQL Server agent", 2, "winsrv01", 81, 0},
        {"a client refused by a store rule", 4, "MIXED12", 22, 0x308},
    };
    changeHubcell("INSERT INTO restore_refusals(id, client_name, code) VALUES (1, 'mixed12', 776);");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        _YDBRestoreParameters request;
        name(request, c.clientId, c.client, c.appType);
        request.startSuspended = 1;
        YRestoreInfo info;
        YSDKResult code = YSDKDBRestore(&request, &info);
        ASSERT_EQ(code, c.code);
        // The refusal names the client, until the next call starts.
        if (code == ysdk::kCode<"AgentNotInstalled">) {
            EXPECT_STREQ(YSDKGetErrorString(&code), "The Datapod is not installed on the client linux01.");
            EXPECT_STREQ(YSDKGetLastErrorString(), "The Datapod is not installed on the client linux01.");
            _YDBRestoreParameters installed;
            name(installed, 2, "winsrv01", 81);
            ASSERT_EQ(YSDKDBRestore(&installed, &info), 0);
            EXPECT_STREQ(YSDKGetErrorString(&code), "The Datapod is not installed on the client.");
        }
        if (c.code != 0) continue;
        const ysdk::jobs::JobRecord job = readJob(info.jobId);
        EXPECT_EQ(job.category, ysdk::jobs::kRestoreJobs);
        EXPECT_EQ(job.state, "Suspended");
        EXPECT_EQ(job.target.clientName, c.client);
        EXPECT_EQ(job.target.appType, c.appType);
    }
}

TEST_F(DBRestoreCallsTest, TheXmlFlagHandsTheRequestBackAndStartsNothing) {
    traceCalls();
    _YDBRestoreParameters request;
    name(request, 1, "linux01", 22);
    request.inic = 1;
    std::strcpy(request.oracle.connectString, "sys/s3cret@orcl");
    std::strcpy(request.oracle.restoreTag, "TAG7");
    YRestoreInfo info;
    ASSERT_EQ(YSDKDBRestore(&request, &info), 0);
    EXPECT_EQ(info.jobId, 0);
    EXPECT_NE(info.xml.find("<DBRestoreRequest>"), std::string::npos) << info.xml;
    EXPECT_NE(info.xml.find("name=\"oracle.restoreTag\" value=\"TAG7\""), std::string::npos) << info.xml;
    EXPECT_EQ(info.xml.find("s3cret"), std::string::npos) << "a connect string is shown only as given";
    EXPECT_EQ(journal("YSDKDBRestore").back().field("oracle.connectStringGiven"), "yes");

    EXPECT_EQ(YSDKDBRestore(nullptr, &info), ysdk::kCode<"BadRequest">);
    EXPECT_EQ(YSDKDBRestore(&request, nullptr), ysdk::kCode<"BadRequest">);
}

}  // namespace
