#include <string>
#include <vector>

#include "sdk/YSDK.h"
#include "support/CommandTest.h"
#include "ycommand/Commands.h"
#include "ysdk/Admin.h"
#include "ysdk/Session.h"

namespace delete_client_test {

using ytest::Error;
using ytest::Text;

const std::string kUsage =
    "Usage: client [-hs hubserver] -c client [-deconfigure] [-y] [-tf tokenfile] [-tk token] [-af clientfile] "
    "[-h]\n";
// Before the first yes, the question says what a later no to the archived-data question leaves behind.
const std::string kDeleteQuestion =
    "The client is deconfigured first, which cannot be undone: a no to the question about archived data that may "
    "follow leaves it deconfigured, not deleted.\n"
    "This command deconfigures and deletes the client, do you want to continue (y/n) ? [n]: \n";
const std::string kDeconfigureQuestion =
    "This command deconfigures the client, do you want to continue (y/n) ? [n]: \n";
const std::string kArchiverPrompt =
    "Deleting this entity will result in pruning archiver jobs. \nTo confirm this action ,type yes or no: \n";
const std::string kDeconfigured = "Deconfigured the client successfully.\n";
const std::string kDeleted = "Deleted the client successfully.\n";
const std::string kLeftDeconfigured = "The client stays deconfigured: it was not deleted.\n";

// A configure request as the journal shows it.
std::string Sent(int clientId, int operation, int stepFlag) {
    return "client=" + std::to_string(clientId) + " operation=" + std::to_string(operation) +
           " appType=0 reserved=0 step=" + std::to_string(stepFlag) + " force=no";
}
std::string Deconfigure(int clientId) { return Sent(clientId, 4, 1); }
std::string Delete(int clientId) { return Sent(clientId, 2, 0); }

enum class State { Active, Deconfigured, Gone };

class DeleteClientTest : public ytest::CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        ASSERT_TRUE(ysdk::admin::loadHubcell(kHost, ytest::fixturePath("client_retirement.sql")).ok());
    }

    // Every configure step the journal holds, each as the list of its requests.
    std::vector<std::vector<std::string>> steps() {
        std::vector<std::vector<std::string>> sent;
        for (const ysdk::admin::JournalEntry& entry : journal()) {
            if (entry.call == "YSDKConfigureClient") sent.push_back({entry.field("request")});
            if (entry.call != "YSDKConfigureClients") continue;
            std::vector<std::string> requests;
            for (const auto& field : entry.fields) requests.push_back(field.value);
            sent.push_back(requests);
        }
        return sent;
    }

    // How the Hubcell holds a client, asked in a session of the test's own.
    State stateOf(int clientId) {
        _YInitializeParameters connection;
        EXPECT_EQ(YSDKInitialize(&connection), 0);
        _YClientInfo* clients = nullptr;
        int32_t count = -1;
        EXPECT_EQ(YSDKGetClients(&clients, &count, "", 0), 0);
        State state = State::Gone;
        for (int i = 0; i < count; ++i)
            if (clients[i].id == clientId) state = clients[i].inactive ? State::Deconfigured : State::Active;
        delete[] clients;
        YSDKDeInitialize();
        return state;
    }
};

// Deconfiguring only changes nothing the second time, so each case runs in both modes.
TEST_F(DeleteClientTest, NamesAreSortedDeduplicatedAndResolvedBeforeAnythingIsChanged) {
    traceCalls();
    struct Case : ytest::RunCase {
        std::vector<std::vector<std::string>> steps;  // of one run
    };
    const std::string file = root + "/clients.args";
    ytest::writeFile(file, "# retired this week\n[client]\ndept02\nHost1\n[other]\ndept01\n");
    const std::string withoutKey = root + "/nokey.args";
    ytest::writeFile(withoutKey, "[clients]\ndept01\n");
    // dept02 followed by a NUL byte and more: the name must not shrink to dept02.
    const std::string withNul = root + "/nul.args";
    ytest::writeFile(withNul, std::string("[client]\ndept01\ndept02\0zzz\n", 27));
    const std::string usage = kUsage + ytest::kUsageHint;
    const std::string helpPage = ytest::HelpPage("Deconfigures and Deletes a client, along with the Datapods in it",
                                                 kUsage,
                                                 {{"hs", "Hubserver host name"},
                                                  {"c", "Client computer name"},
                                                  {"deconfigure", "Only deconfigures a Client"},
                                                  {"y", "Delete without confirmation"},
                                                  {"tf", "Reads token from a file"},
                                                  {"tk", "Token string"},
                                                  {"af", "Read clients Name from a file"},
                                                  {"h", "Displays help"}}) +
                                 "\nDeconfiguring cannot be undone: no command configures a deconfigured client "
                                 "again, and registering\nits name answers that it is registered already. Its "
                                 "backups can still be restored to another client\n(yoperation restore -dc); to "
                                 "back it up again, delete it (which takes its backups off their copies)\nand "
                                 "register it anew (yoperation register). A deletion deconfigures first: a no to "
                                 "its question\nabout archived data leaves the client deconfigured.\n";
    const auto notRead = [](const std::string& file, const std::string& key) {
        return "client: Warning: The argument file [" + file + "] holds the key [" + key +
               "], which this command does not read: it is ignored.\n";
    };
    const std::string y = " -y -deconfigure";
    const Case cases[] = {
        {{"one client: the single call", y + " -c dept01", 0, {Text(kDeconfigured)}}, {{Deconfigure(401)}}},
        {{"sorted, a repeat dropped: the sequence call", y + " -c dept02 -c dept01 -c dept02", 0,
          {Text(kDeconfigured)}},
         {{Deconfigure(401), Deconfigure(402)}}},
        {{"two spellings of one client are asked for once", y + " -c DEPT01 -c dept01", 0, {Text(kDeconfigured)}},
         {{Deconfigure(401)}}},
        {{"the exact spelling wins over the first in another case", y + " -c OLDHOST", 0, {Text(kDeconfigured)}},
         {{Deconfigure(6)}}},
        // Two clients differ from the name only in case and none has it exactly:
        // which was meant cannot be told.
        {{"no exact spelling and two in another case", y + " -c OldHost -c dept01", 2,
          {Error("client: Error 0x303: Client name OldHost is ambiguous: none has exactly this name and several "
                 "differ from it only in case\n")}},
         {}},
        {{"twins that differ only in case are both named", y + " -c host1 -c Host1", 0, {Text(kDeconfigured)}},
         {{Deconfigure(403), Deconfigure(404)}}},
        {{"the file replaces earlier names", y + " -c dept01 -af " + file, 0,
          {Error(notRead(file, "other")), Text(kDeconfigured)}},
         {{Deconfigure(403), Deconfigure(402)}}},
        {{"later names add to the file's", y + " -af " + file + " -c dept01", 0,
          {Error(notRead(file, "other")), Text(kDeconfigured)}},
         {{Deconfigure(403), Deconfigure(401), Deconfigure(402)}}},
        {{"one unknown name configures nothing", y + " -c dept01 -c nosuch -c zed", 2,
          {Error("client: Error 0x303: Invalid Client names nosuch ,zed ,\n")}},
         {}},
        {{"a prefix and a longer name", y + " -c dept0 -c dept011", 2,
          {Error("client: Error 0x303: Invalid Client names dept0 ,dept011 ,\n")}},
         {}},
        {{"no name", " -y", 1, {Error("client: Error 0x302: Client name not specified\n"), Text(usage)}}, {}},
        {{"a file without the client key", y + " -af " + withoutKey, 1,
          {Error(notRead(withoutKey, "clients")), Error("client: Error 0x302: The argument file [" + withoutKey +
                 "] holds no value for the key [client].\n")}},
         {}},
        {{"a name with a NUL byte in the file", y + " -af " + withNul, 1,
          {Error("client: Error 0x303: Line 3 of the argument file [" + withNul + "] holds a NUL byte.\n")}},
         {}},
        {{"a file that cannot be read", y + " -af /nonexistent/clients", 1,
          {Error("client: Error 0x30a: Unable to open the file [/nonexistent/clients] given with the option -af.\n")}},
         {}},
        {{"token file and token", y + " -c dept01 -tf a -tk b", 2,
          {Error("client: Error 0x303: Options -t and -tf cannot be used together. Either give the token or the token "
                 "file\n")}},
         {}},
        {{"a host that does not fit", y + " -c dept01 -hs " + std::string(256, 'h'), 1,
          {Error("client: Error 0x305: Hubserver host name cannot be more than 255 characters\n")}},
         {}},
        {{"help", " -h", 0, {Text(helpPage)}}, {}},
    };
    expectRuns(yclDeleteClient, cases, [&](const Case& c) {
        expectNoCallOnUsageError(c);
        std::vector<std::vector<std::string>> twice = c.steps;
        twice.insert(twice.end(), c.steps.begin(), c.steps.end());
        EXPECT_EQ(steps(), twice) << c.what;
        EXPECT_TRUE(journal("YSDKArchiveDataExistanceCheck").empty()) << c.what;
    });
}

// Each case retires other clients, so the Hubcell needs no reset between them.
TEST_F(DeleteClientTest, DeconfiguresThenDeletesAsTheOperatorAnswers) {
    traceCalls();
    struct Case {
        const char* what;
        std::string args;
        std::string input;  // what the operator types
        YAPI_OutputMode mode;
        int code;
        std::string prompts;  // standard error
        std::string printed;  // standard output (console) or the output string (API)
        std::vector<std::vector<std::string>> steps;
        std::vector<std::pair<int, State>> after;
    } cases[] = {
        {"no at the question: no session", " -c dept01", "n\n", YAPI_CONSOLE, 0, kDeleteQuestion,
         "Operation aborted.\n", {}, {{401, State::Active}}},
        {"end of input at the question aborts", " -c dept01 -deconfigure", "", YAPI_CONSOLE, 0, kDeconfigureQuestion,
         "Operation aborted.\n", {}, {{401, State::Active}}},
        {"asked before the names are checked", "", "y\n", YAPI_CONSOLE, 1,
         kDeleteQuestion + "client: Error 0x302: Client name not specified\n", kUsage + ytest::kUsageHint, {}, {}},
        // The clients are deconfigured before the archived-data question: a
        // "no" says that they stay so, and ends apart as a declined deletion.
        {"no at the archive prompt leaves the client deconfigured and says so", " -c dept01", "y\nno\n",
         YAPI_CONSOLE, 3, kDeleteQuestion + kArchiverPrompt, kLeftDeconfigured, {{Deconfigure(401)}},
         {{401, State::Deconfigured}}},
        {"no at the archive prompt in API mode", " -y -c DEPT01", "No\n", YAPI_API, 3, kArchiverPrompt,
         kLeftDeconfigured, {{Deconfigure(401)}}, {{401, State::Deconfigured}}},
        {"a failed read at the archive prompt deletes nothing", " -c dept01 -y", "maybe\n", YAPI_CONSOLE, 2,
         kArchiverPrompt + kArchiverPrompt,
         "Invalid input please enter yes or no\nError: Failed to read user option\n" + kLeftDeconfigured,
         {{Deconfigure(401)}}, {{401, State::Deconfigured}}},
        {"yes at the archive prompt deletes", " -c dept01", "yes\nYES\n", YAPI_CONSOLE, 0,
         kDeleteQuestion + kArchiverPrompt, kDeleted, {{Deconfigure(401)}, {Delete(401)}}, {{401, State::Gone}}},
        {"only reference copy data: no prompt", " -y -c DEPT02", "", YAPI_API, 0, "", kDeleted,
         {{Deconfigure(402)}, {Delete(402)}}, {{402, State::Gone}}},
        // Each has a twin in case, which stays; each deletion names the client it removed.
        {"two clients: the sequence call in both steps", " -c oldhost -c Host1", "y\n", YAPI_CONSOLE, 0,
         kDeleteQuestion,
         kDeleted + "The client deleted is Host1 (id 403); its twin host1 (id 404) stays.\n"
                    "The client deleted is oldhost (id 5); its twin OLDHOST (id 6) stays.\n",
         {{Deconfigure(403), Deconfigure(5)}, {Delete(403), Delete(5)}},
         {{403, State::Gone}, {5, State::Gone}, {404, State::Active}, {6, State::Active}}},
    };
    for (const Case& c : cases) {
        clearJournal();
        const ytest::CommandRun run = ytest::runCommandWithInput(yclDeleteClient, c.args, c.input, c.mode);
        EXPECT_EQ(run.code, c.code) << c.what;
        EXPECT_EQ(run.err, c.prompts) << c.what;
        if (c.mode == YAPI_API) {
            EXPECT_EQ(run.output, c.printed) << c.what;
            EXPECT_EQ(run.out, "") << c.what;
        } else {
            EXPECT_EQ(run.out, c.printed) << c.what;
        }
        EXPECT_EQ(steps(), c.steps) << c.what;
        if (c.steps.empty()) {
            EXPECT_TRUE(calls().empty()) << c.what;
        } else {
            // Every road that opened the session ends with it closed.
            EXPECT_EQ(calls().back(), "YSDKDeInitialize") << c.what;
        }
        EXPECT_EQ(ysdk::currentSession(), nullptr) << c.what;
        for (const auto& [id, state] : c.after) EXPECT_EQ(stateOf(id), state) << c.what << ": client " << id;
    }
}

TEST_F(DeleteClientTest, FailuresOfTheHubserveAreShownAndStopTheDeletion) {
    struct Case {
        const char* call;
        int64_t fromCall;
        State after;
    } cases[] = {
        {"YSDKInitialize", 1, State::Active},
        {"YSDKGetClients", 1, State::Active},
        {"YSDKConfigureClient", 1, State::Active},
        {"YSDKArchiveDataExistanceCheck", 1, State::Deconfigured},
        {"YSDKConfigureClient", 2, State::Deconfigured},
        {"YSDKDeInitialize", 1, State::Gone},
    };
    for (const Case& c : cases) {
        changeHubcell("UPDATE clients SET inactive = 0 WHERE id = 6;");
        failCall(c.call, 0x202, 1, c.fromCall);
        const ytest::CommandRun run = ytest::runCommandWithInput(yclDeleteClient, " -y -c OLDHOST", "");
        // Only a close after the deletion fails with the client gone: it warns, and the code is 0.
        const bool deleted = c.after == State::Gone;
        EXPECT_EQ(run.code, deleted ? 0 : 2) << c.call;
        EXPECT_EQ(run.err, deleted ? ytest::CloseFailedWarning("client", ytest::kUnreachable)
                                   : "client: Error 0x202: The Hubserve cannot be reached\n")
            << c.call;
        // A failure once the client was deconfigured says that it stays so.
        EXPECT_EQ(run.out, deleted ? kDeleted + "The client deleted is OLDHOST (id 6); its twin oldhost (id 5) stays.\n"
                           : c.after == State::Deconfigured ? kLeftDeconfigured
                                                            : "")
            << c.call;
        clearFaults();
        EXPECT_EQ(stateOf(6), c.after) << c.call;
        if (c.after == State::Gone) break;
    }
}

}  // namespace delete_client_test
