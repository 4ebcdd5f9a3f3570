// The stand-in's client services: readiness follows a report set for the
// client or its state; a registration adds a client that docking confirms;
// update jobs run one at a time per target; collected logs are written at
// the destination; and the requestor check of the quick-run process.

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "ysdk/Errors.h"

namespace client_services_calls_test {

using ysdk::kCode;

class ClientServicesCallsTest : public ytest::HubserveSessionTest {
protected:
    ClientServicesCallsTest() : HubserveSessionTest({"clientservices.sql"}) {}

    YSDKResult readiness(int clientId, _YCheckReadinessInfo* info) {
        _YCheckReadiness request;
        request.clientId = clientId;
        return YSDKCheckReadiness(&request, info);
    }

    YSDKResult update(int clientId, const std::string& name, int64_t* jobId, bool upgrade = false) {
        _YYendralUpdateParameters request;
        request.clientId = clientId;
        std::snprintf(request.clientName, sizeof request.clientName, "%s", name.c_str());
        if (upgrade) request.options[17] = '1';
        request.options[19] = '\0';
        _YYendralUpdateInfo info;
        const YSDKResult result = YSDKYendralUpdate(&request, &info);
        *jobId = info.jobId;
        return result;
    }

    YSDKResult registerClient(const std::string& host, const std::string& file, const std::string& display, int port,
                              int flags) {
        _YRegisterParameters request;
        std::snprintf(request.clientHostName, sizeof request.clientHostName, "%s", host.c_str());
        std::snprintf(request.xmlFilePath, sizeof request.xmlFilePath, "%s", file.c_str());
        std::snprintf(request.displayName, sizeof request.displayName, "%s", display.c_str());
        request.port = port;
        request.flags = flags;
        return YSDKRegister(&request);
    }

    int clientIdOf(const std::string& name) {
        _YClientInfo* clients = nullptr;
        int32_t count = 0;
        EXPECT_EQ(YSDKGetClients(&clients, &count, "", 0), 0);
        int id = 0;
        for (int i = 0; i < count; ++i)
            if (name == clients[i].name) id = clients[i].id;
        delete[] clients;
        return id;
    }
};

// A summary is one line: a set summary without its line end gets one, one
// with it keeps it alone, and an empty one stays empty.
TEST_F(ClientServicesCallsTest, ReadinessIsTheReportSetElseFollowsTheClientsState) {
    changeHubcell("UPDATE client_readiness SET summary = 'TWIN01 is not ready' || char(10) WHERE client_id = 35;");
    struct Case {
        int client;
        YSDKResult code;
        bool ready, partlyReady;
        std::string summary;
    } cases[] = {
        {30, 0, true, true, "All services of ready01 are up\n"},
        {31, 0, false, true, "Some services of partly01 are down\n"},
        {32, 0, false, false, "notready01 cannot be reached\n"},
        {33, 0, true, false, ""},
        {35, 0, false, false, "TWIN01 is not ready\n"},
        {1, 0, true, true, "Client linux01 is ready.\n"},
        {5, 0, false, false, "Client oldhost is not ready: it is deconfigured.\n"},
        {20, 0, false, true, "Client web01 is partly ready: its registration is not confirmed.\n"},
        {99, kCode<"NoSuchEntity">, true, true, ""},
    };
    for (const Case& c : cases) {
        _YCheckReadinessInfo info;
        EXPECT_EQ(readiness(c.client, &info), c.code) << c.client;
        EXPECT_EQ(info.ready, c.ready) << c.client;
        EXPECT_EQ(info.partlyReady, c.partlyReady) << c.client;
        EXPECT_EQ(info.summary, c.summary) << c.client;
    }
    _YCheckReadinessInfo info;
    ASSERT_EQ(readiness(1, &info), 0);
    EXPECT_EQ(info.detailedReport,
              "Client linux01\n  Release: 13\n  Registration: confirmed\n  Datapods: Linux File System, Oracle\n");
}

TEST_F(ClientServicesCallsTest, ARegistrationWaitsForItsDockingUnlessDocked) {
    const std::string file = root + "/install.xml";
    ytest::writeFile(file, "<Installation clientName=\"xml01\" hostName=\"xml01.example.com\"/>");
    const std::string noHost = root + "/nohost.xml";
    ytest::writeFile(noHost, "<Installation clientName=\"xml02\"/>");
    const std::string other = root + "/other.xml";
    ytest::writeFile(other, "<Setup hostName=\"xml03.example.com\"/>");
    struct Case {
        const char* what;
        std::string host, file, display;
        int flags;
        YSDKResult code;
        std::string client;  // the client registered
    } cases[] = {
        {"neither a host nor a file", "", "", "x", 0, kCode<"NoRegistrationTarget">, ""},
        {"a host name that is no plain host name", "web 03", "", "", 0, kCode<"BadClientHostName">, ""},
        {"a file that does not exist", "", root + "/none.xml", "", 0, kCode<"InstallationFileUnread">, ""},
        {"a file without a host name", "", noHost, "", 0, kCode<"InstallationFileUnread">, ""},
        {"a file of another element", "", other, "", 0, kCode<"InstallationFileUnread">, ""},
        {"a name taken in another case", "LINUX01", "", "", 0, kCode<"ClientExists">, ""},
        {"a display name taken", "web03.example.com", "", "Linux01", 0, kCode<"ClientExists">, ""},
        {"a host", "web03.example.com", "", "", 0, 0, "web03.example.com"},
        {"a host named otherwise, docked", "web04.example.com", "", "web04", 1, 0, "web04"},
        {"the file's client", "", file, "", 0, 0, "xml01"},
        {"a file without a host name, with one given", "xml02.example.com", noHost, "", 2, 0, "xml02"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(registerClient(c.host, c.file, c.display, 0, c.flags), c.code) << c.what;
        if (!c.client.empty()) {
            EXPECT_NE(clientIdOf(c.client), 0) << c.what;
        }
    }
    // The docked one is ready; the others wait for their docking.
    _YCheckReadinessInfo info;
    EXPECT_EQ(readiness(clientIdOf("web04"), &info), 0);
    EXPECT_TRUE(info.ready);
    const int waiting = clientIdOf("xml01");
    EXPECT_EQ(readiness(waiting, &info), 0);
    EXPECT_FALSE(info.ready);
    EXPECT_TRUE(info.partlyReady);
    EXPECT_EQ(YSDKDockClient(waiting, 1), 0);
    EXPECT_EQ(readiness(waiting, &info), 0);
    EXPECT_TRUE(info.ready);
    EXPECT_EQ(YSDKDockClient(waiting, 0), kCode<"AlreadyDocked">);
    EXPECT_EQ(YSDKDockClient(clientIdOf("web04"), 0), kCode<"AlreadyDocked">);
    EXPECT_EQ(YSDKDockClient(1, 0), kCode<"AlreadyDocked">);
    EXPECT_EQ(YSDKDockClient(99, 0), kCode<"NoSuchEntity">);
    // A deconfigured client's registration is not confirmed.
    changeHubcell("UPDATE clients SET inactive = 1 WHERE id = 22;");
    EXPECT_EQ(YSDKDockClient(22, 0), 0x307);
    EXPECT_EQ(readiness(22, &info), 0);
    EXPECT_FALSE(info.ready);
    // A deleted client takes its registration along: a client made again
    // under its id was never registered here.
    changeHubcell("DELETE FROM clients WHERE id = 20; INSERT INTO clients(id, name) VALUES (20, 'fresh20');");
    EXPECT_EQ(readiness(20, &info), 0);
    EXPECT_TRUE(info.ready);
    EXPECT_EQ(info.summary, "Client fresh20 is ready.\n");
}

TEST_F(ClientServicesCallsTest, UpdatesRunOneAtATimePerTarget) {
    struct Case {
        const char* what;
        int id;
        std::string name;
        YSDKResult code;
        std::string operation, client;  // of the job started
    } cases[] = {
        {"a client", 1, "linux01", 0, "Automatic Update", "linux01"},
        {"the same client while its job runs", 1, "LINUX01", kCode<"UpdateJobRunning">, "", ""},
        {"a media agent of the id", 1, "ma01", 0, "Automatic Update", "ma01"},
        {"the Hubserve: id 2 of another name", 2, "hubserve01", 0, "Automatic Update", "hs1.example.com"},
        {"client 2 by its name", 2, "winsrv01", 0, "Automatic Update", "winsrv01"},
        {"a deconfigured client", 5, "oldhost", 0x307, "", ""},
        {"an id of another name", 3, "linux01", kCode<"NoSuchEntity">, "", ""},
    };
    int64_t linuxJob = 0;
    for (const Case& c : cases) {
        int64_t jobId = 0;
        EXPECT_EQ(update(c.id, c.name, &jobId), c.code) << c.what;
        if (c.code != 0) continue;
        ASSERT_GT(jobId, 0) << c.what;
        if (c.client == "linux01") linuxJob = jobId;
        const ysdk::jobs::JobRecord job = readJob(jobId);
        EXPECT_EQ(job.operation, c.operation) << c.what;
        EXPECT_EQ(job.target.clientName, c.client) << c.what;
        EXPECT_EQ(job.state, "Running") << c.what;
    }
    // The refusal names the job that runs; once it ended, an upgrade starts.
    int64_t jobId = 0;
    YSDKResult running = update(1, "linux01", &jobId);
    ASSERT_EQ(running, kCode<"UpdateJobRunning">);
    EXPECT_EQ(std::string(YSDKGetErrorString(&running)),
              "The Automatic Update job " + std::to_string(linuxJob) +
                  " of linux01 is running already: wait for it to end, or kill it.");
    changeHubcell("UPDATE jobs SET state = 'Completed', end_time = start_time WHERE client_name = 'linux01'");
    ASSERT_EQ(update(1, "linux01", &jobId, true), 0);
    ASSERT_GT(jobId, 0);
    EXPECT_EQ(readJob(jobId).operation, "Upgrade");
}

TEST_F(ClientServicesCallsTest, LogsAreWrittenIntoAFolderGivenInFull) {
    ysdk::jobs::NewJob started;
    started.target.clientName = "linux01";
    started.reasons = {{17, "Media not found"}};
    const int64_t jobId = startJob(started);
    const std::string folder = root + "/logs";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    ytest::writeFile(root + "/plain", "");
    struct Case {
        const char* what;
        std::string path;
        int64_t job;
        YSDKResult code;
    } cases[] = {
        {"no such job", folder, jobId + 1, kCode<"NoSuchJob">},
        {"job 0", folder, 0, kCode<"NoSuchJob">},
        {"an empty path", "", jobId, kCode<"NoLogDestination">},
        {"a relative path", "logs", jobId, kCode<"NoLogDestination">},
        {"a file", root + "/plain", jobId, kCode<"NoLogDestination">},
        {"a folder that does not exist", folder + "/none", jobId, kCode<"NoLogDestination">},
        {"the folder", folder, jobId, 0},
    };
    for (const Case& c : cases) {
        _YSendLogs request;
        request.destinationPath = c.path;
        request.jobId = c.job;
        EXPECT_EQ(YSDKSendLogs(&request), c.code) << c.what;
    }
    const std::string job = std::to_string(jobId);
    const std::string saved = ytest::readFile(folder + "/Job" + job + "_logs.txt");
    EXPECT_EQ(saved.rfind("Job " + job + "\nOperation: Backup\nState: Running\nClient: linux01\nStarted: ", 0), 0u)
        << saved;
    EXPECT_NE(saved.find("\nReason 17: Media not found\n"), std::string::npos) << saved;
}

// The destination is a folder given in full, whatever the current folder
// holds; a link in the file's place is not followed.
TEST_F(ClientServicesCallsTest, LogsGoOnlyIntoAFolderGivenInFullAndNeverThroughALink) {
    ysdk::jobs::NewJob started;
    started.target.clientName = "linux01";
    const int64_t jobId = startJob(started);
    const std::string folder = root + "/logs";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string file = folder + "/Job" + std::to_string(jobId) + "_logs.txt";
    _YSendLogs request;
    request.jobId = jobId;

    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(root.c_str()), 0);
    for (const char* relative : {"logs", "./logs", "logs/"}) {
        request.destinationPath = relative;
        EXPECT_EQ(YSDKSendLogs(&request), kCode<"NoLogDestination">) << relative;
    }
    ASSERT_EQ(chdir(previous), 0);
    EXPECT_EQ(ytest::fileMode(file), -1) << "nothing written";

    const std::string target = root + "/target";
    ytest::writeFile(target, "keep");
    ASSERT_EQ(symlink(target.c_str(), file.c_str()), 0);
    request.destinationPath = folder;
    EXPECT_EQ(YSDKSendLogs(&request), kCode<"LogsNotWritten">);
    EXPECT_EQ(ytest::readFile(target), "keep");
    ASSERT_EQ(unlink(file.c_str()), 0);
    ASSERT_EQ(symlink((root + "/none").c_str(), file.c_str()), 0);
    EXPECT_EQ(YSDKSendLogs(&request), kCode<"LogsNotWritten">) << "a dangling link";
    EXPECT_EQ(ytest::fileMode(root + "/none"), -1);
    ASSERT_EQ(unlink(file.c_str()), 0);
    EXPECT_EQ(YSDKSendLogs(&request), 0);
    EXPECT_NE(ytest::readFile(file).find("Client: linux01\n"), std::string::npos);
}

TEST_F(ClientServicesCallsTest, TheRequestorIsAnAdministratorOfTheConfiguredHubserve) {
    traceCalls();
    addUser("operator", "op-secret");
    struct Case {
        const char* what;
        std::string user, secret;
        YSDKResult code;
    } cases[] = {
        {"an administrator", kUser, password, 0},
        {"the user and password of a user who is no administrator", "operator", "op-secret", kCode<"NotAdministrator">},
        {"an administrator's wrong password", kUser, password + "x", kCode<"SignInRefused">},
        {"a wrong password", "operator", "op-secreT", kCode<"SignInRefused">},
        {"a longer password", "operator", "op-secret1", kCode<"SignInRefused">},
        {"an unknown user", "operator1", "op-secret", kCode<"SignInRefused">},
        {"the user in another case is the user", "Operator", "op-secret", kCode<"NotAdministrator">},
        {"no password", "operator", "", kCode<"SignInRefused">},
        {"no user", "", "op-secret", kCode<"SignInRefused">},
    };
    for (const Case& c : cases) EXPECT_EQ(YSDKVerifyUser(c.user, c.secret), c.code) << c.what;
    // The journal never holds the password.
    for (const auto& entry : journal("YSDKVerifyUser"))
        for (const auto& field : entry.fields) EXPECT_EQ(field.value.find("op-secret"), std::string::npos);
    // Without a configured Hubserve nobody is accepted.
    setSetting("Hubserve", "host", "");
    EXPECT_EQ(YSDKVerifyUser("operator", "op-secret"), kCode<"NoHost">);
}

}  // namespace client_services_calls_test
