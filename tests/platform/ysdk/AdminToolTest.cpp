#include <memory>
#include <string>
#include <vector>

#include "sdk/YSDK.h"
#include "support/Harness.h"
#include "support/Hubserve.h"
#include "ysdk/Admin.h"
#include "ysdk/Errors.h"
#include "ysdk/Jobs.h"
#include "ysdk/Session.h"
#include "ysdk/Store.h"
#include "ysdk/TokenFile.h"

namespace admin_tool_test {

class AdminToolTest : public ytest::StoreCheckTest {};

TEST_F(AdminToolTest, BuildsAHubserveThatASessionCanUse) {
    const std::string dangling = root + "/dangling.sql";
    ytest::writeFile(dangling, "INSERT INTO agents(client_id, type_id, name) VALUES(999, 1, 'fs');\n");
    const std::string twins = root + "/twins.sql";
    ytest::writeFile(twins,
                     "INSERT INTO locations(id, name, type) VALUES (90, 'Dock Nine', 6), (91, 'DOCK NINE', 6);\n");
    // A second medium of the demo's OFF001, in another case and with a blank.
    const std::string barcodeTwin = root + "/barcode-twin.sql";
    ytest::writeFile(barcodeTwin,
                     "INSERT INTO locations(id, name, type) VALUES (94, 'Dock Twelve', 6);\n"
                     "INSERT INTO media(id, library_id, barcode, location, status) VALUES "
                     "(71, 1, 'off001 ', 'Slot 71', 'Spare');\n");
    // The same medium marked as a kept twin of OFF001, as a store made before the barcode rule keeps it.
    const std::string keptBarcodeTwin = root + "/kept-barcode-twin.sql";
    ytest::writeFile(keptBarcodeTwin,
                     "INSERT INTO media(id, library_id, barcode, location, status, scratch_pool_id, kept_barcode_twin) "
                     "VALUES (72, 1, 'off001 ', 'Slot 72', 'Spare', 1, 1);\n");
    const std::string broken = root + "/broken.sql";
    ytest::writeFile(broken,
                     "INSERT INTO locations(id, name, type) VALUES (92, 'Dock Ten', 6), "
                     "(93, 'Bad' || char(10) || 'Dock', 6);\n");
    struct Step {
        std::vector<std::string> args;
        std::string input;
        int status;
        std::string outputHas;  // in standard output, or standard error on failure
    } steps[] = {
        {{"--help"}, "", 0, "usage: ysdkadmin <command> [arguments]"},
        {{"create", "demo.example.com"}, "", 0, ""},
        {{"create", "demo.example.com"}, "", 2, "already exists"},
        {{"create", "../demo"}, "", 2, "not valid"},
        {{"load", "demo.example.com", ytest::fixturePath("demo.sql")}, "", 0, ""},
        {{"load", "demo.example.com", "/no/such/file.sql"}, "", 2, "cannot be read or loaded"},
        {{"load", "demo.example.com", dangling}, "", 2, "nothing loaded: agents row id "},
        {{"load", "demo.example.com", dangling}, "", 2, ": client_id 999 names no row of clients)\n"},
        {{"load", "demo.example.com", twins}, "", 0, "kept twin: locations row 91 \"DOCK NINE\"\n"},
        {{"load", "demo.example.com", barcodeTwin},
         "",
         2,
         "nothing loaded: media row 71 gives the barcode \"off001 \", which media row 1 \"OFF001\" bears: a barcode "
         "names one medium, in any ASCII case and whatever blanks surround it)\n"},
        // Nothing was loaded: the location it gave first is not there, and the same refusal follows.
        {{"load", "demo.example.com", barcodeTwin}, "", 2, "nothing loaded: media row 71 gives the barcode"},
        {{"load", "demo.example.com", keptBarcodeTwin}, "", 0, "kept twin: media row 72 \"off001 \"\n"},
        {{"load", "demo.example.com", broken},
         "",
         2,
         "nothing loaded: locations row 93 holds the name \"Bad\\nDock\": A name or barcode cannot hold a line end"},
        {{"adduser", "demo.example.com", "ops"}, "", 1, "no password on standard input"},
        {{"adduser", "demo.example.com", "ops", "-admin"}, "s3cret pass\n", 0, ""},
        {{"adduser", "demo.example.com", "ops"}, "other\n", 2, "already exists"},
        {{"signin", "demo.example.com", "nobody"}, "", 2, "does not exist"},
        {{"signin", "demo.example.com", "ops", "-minutes", "0"}, "", 1, "-minutes"},
        {{"signin", "demo.example.com", "ops", "-minutes", "999999999999999999"}, "", 0, "Default token written to"},
        {{"signin", "demo.example.com", "ops"}, "", 0, "Default token written to"},
        {{"addgroup", "demo.example.com", "Night Shift"}, "", 0, ""},
        {{"addgroup", "demo.example.com", "Night Shift"}, "", 2, "already exists"},
        {{"addgroup", "demo.example.com", "night shift"}, "", 2, "already exists"},
        {{"addgroup", "demo.example.com", "Night\tShift"}, "", 2, "control character"},
        {{"user", "demo.example.com", "ops"}, "", 0, "loginEnabled\tyes\npasswordAgingDays\t0\n"},
        {{"user", "demo.example.com", "nobody"}, "", 2, "does not exist"},
        {{"trace", "demo.example.com", "maybe"}, "", 1, "trace needs on or off"},
        {{"trace", "demo.example.com"}, "", 1, "wrong number of arguments"},
        {{"trace", "nosuch.example.com", "on"}, "", 2, "nosuch.example.com"},
        {{"trace", "demo.example.com", "on"}, "", 0, ""},
        {{"fault", "demo.example.com", "YSDKGetClients", "0"}, "", 1, "non-zero code"},
        {{"fault", "demo.example.com", "YSDKGetClients", "12", "-times", "1"}, "", 0, ""},
        {{"drpolicy", "demo.example.com"}, "", 1, "wrong number of arguments"},
        {{"drpolicy", "demo.example.com", ""}, "", 1, "drpolicy needs a storage policy name"},
        {{"drpolicy", "demo.example.com", "Nightl"}, "", 2, "holds no storage policy named Nightl."},
        {{"drpolicy", "demo.example.com", "Nightly2"}, "", 2, "holds no storage policy named Nightly2."},
        {{"drpolicy", "demo.example.com", "Logs"}, "", 0, ""},
        {{"cleardrpolicy", "demo.example.com", "Logs"}, "", 1, "wrong number of arguments"},
        {{"cleardrpolicy", "demo.example.com"}, "", 0, ""},
        {{"drpolicy", "demo.example.com", "ＮＩＧＨＴＬＹ"}, "", 0, ""},
        {{"retention", "demo.example.com", "0"}, "", 1, "the job id needs a whole number"},
        {{"retention", "demo.example.com", "99"}, "", 2, "(job 99)"},
        {{"frobnicate", "demo.example.com"}, "", 1, "unknown command"},
        {{"journal", "demo.example.com", "-x"}, "", 1, "unknown option -x"},
    };
    for (const Step& step : steps) {
        ytest::ProcessRun run = ytest::runTool("ysdkadmin", step.args, step.input);
        std::string where = step.args[0] + (step.args.size() > 1 ? " " + step.args.back() : "");
        EXPECT_EQ(run.status, step.status) << where << "\n" << run.err;
        const std::string& shown = step.status == 0 ? run.out : run.err;
        EXPECT_NE(shown.find(step.outputHas), std::string::npos) << where << "\n" << shown;
    }

    std::unique_ptr<ysdk::Store> store;
    ASSERT_EQ(ysdk::Store::open("demo.example.com", &store), 0);
    ysdk::UserRecord user;
    EXPECT_EQ(ysdk::checkPassword(*store, "ops", "s3cret pass", &user), 0);
    EXPECT_TRUE(user.admin);
    {
        // A store made by the tools hashes passwords at the full cost (64 MiB, two passes).
        ysdk::Statement stored(store->handle(), "SELECT password_hash FROM users WHERE name = 'ops'");
        ASSERT_EQ(stored.step(), ysdk::Statement::Step::Row);
        EXPECT_EQ(stored.text(0).rfind("$argon2id$v=19$m=65536,t=2,p=1$", 0), 0u) << stored.text(0);
    }
    {
        // The DR storage policy is kept as the policy spells it, whatever spelling named it.
        ysdk::Statement setting(store->handle(), "SELECT value FROM settings WHERE key = 'dr_storage_policy'");
        ASSERT_EQ(setting.step(), ysdk::Statement::Step::Row);
        EXPECT_EQ(setting.text(0), "Nightly");
    }
    store.reset();

    // The session the tool wrote is the instance's default token; the fault answers once.
    _YInitializeParameters request;
    ASSERT_EQ(YSDKInitialize(&request), 0);
    _YClientInfo* clients = nullptr;
    int32_t count = -1;
    EXPECT_EQ(YSDKGetClients(&clients, &count, "", 0), 12);
    ASSERT_EQ(YSDKGetClients(&clients, &count, "", 0), 0);
    ASSERT_EQ(count, 3);
    EXPECT_STREQ(clients[0].name, "web01");
    delete[] clients;
    EXPECT_EQ(YSDKDeInitialize(), 0);

    ytest::ProcessRun journal = ytest::runTool("ysdkadmin", {"journal", "demo.example.com"});
    EXPECT_EQ(journal.status, 0);
    EXPECT_NE(journal.out.find("\tYSDKGetClients\tpid="), std::string::npos);
    EXPECT_NE(journal.out.find("answer=0xc\tgroup=\tgroupFlag=0"), std::string::npos) << journal.out;
    EXPECT_EQ(journal.err, "");

    // With tracing off the journal says so, and keeps what it held.
    EXPECT_EQ(ytest::runTool("ysdkadmin", {"trace", "demo.example.com", "off"}).status, 0);
    ytest::ProcessRun untraced = ytest::runTool("ysdkadmin", {"journal", "demo.example.com"});
    EXPECT_EQ(untraced.status, 0);
    EXPECT_EQ(untraced.out, journal.out);
    EXPECT_EQ(untraced.err,
              "ysdkadmin: tracing is off for demo.example.com: calls are not journalled "
              "(ysdkadmin trace demo.example.com on)\n");
}

// Nothing the admin tool prints acts on a terminal: an error quotes a typed
// or stored text with its control characters and its bytes that are no UTF-8
// escaped wherever it goes, as the tools' errors do, and so do the rows of a
// broken invariant; a lone 0x9b, which a terminal that reads bytes alone takes
// for CSI, is shown as \x9b.
TEST_F(AdminToolTest, NothingItPrintsActsOnATerminal) {
    const std::string host = "escape.example.com";
    ASSERT_TRUE(ysdk::admin::createStore(host).ok());
    ASSERT_TRUE(ysdk::admin::loadHubcell(host, ytest::fixturePath("demo.sql")).ok());
    const std::string acting =
        "Vault\x1b]0;title\a\x1b[2J\x9b"
        "2J";
    const std::string shown = "Vault\\x1b]0;title\\x07\\x1b[2J\\x9b2J";
    const auto actsOnNothing = [](const std::string& text) {
        return text.find_first_of(std::string("\x1b\a\x9b", 3)) == std::string::npos;
    };

    const ytest::ProcessRun refused = ytest::runTool("ysdkadmin", {"drpolicy", host, acting});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("holds no storage policy named " + shown + ".\n"), std::string::npos) << refused.err;
    EXPECT_TRUE(actsOnNothing(refused.err)) << refused.err;
    const ytest::ProcessRun unknown = ytest::runTool("ysdkadmin", {"user" + acting, host});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.err.rfind("ysdkadmin: unknown command or wrong number of arguments: user" + shown + "\n", 0), 0u)
        << unknown.err;
    EXPECT_TRUE(actsOnNothing(unknown.err)) << unknown.err;

    leaveInvariantUnchecked("job_state_known",
                            "the test plants a job whose state holds control characters and a byte that is no "
                            "UTF-8, to see how the check quotes it");
    {
        std::unique_ptr<ysdk::Store> store;
        ASSERT_EQ(ysdk::Store::open(host, &store), 0);
        ysdk::WriteTransaction write(*store);
        ASSERT_TRUE(write.begun());
        ysdk::Statement plant(store->handle(),
                              "INSERT INTO jobs(category, operation, state, start_time) VALUES (2, 'Backup', ?1, 1)",
                              {acting});
        ASSERT_TRUE(plant.run());
        ASSERT_TRUE(write.commit());
    }
    const ytest::ProcessRun check = ytest::runToolOnTerminal("ysdkadmin", {"check", host});
    EXPECT_EQ(check.status, 2);
    EXPECT_NE(check.out.find("state=" + shown + "\n"), std::string::npos) << check.out;
    EXPECT_TRUE(actsOnNothing(check.out)) << check.out;
}

// A subclient's paths are printed as they are stored, to a pipe as to a
// terminal, so that a path copied from the output is the subclient's path;
// a control character is still shown escaped.
TEST_F(AdminToolTest, ASubclientsPathsArePrintedAsStored) {
    const std::string host = "paths.example.com";
    ASSERT_TRUE(ysdk::admin::createStore(host).ok());
    ASSERT_TRUE(ysdk::admin::loadHubcell(host, ytest::fixturePath("demo.sql")).ok());
    {
        std::unique_ptr<ysdk::Store> store;
        ASSERT_EQ(ysdk::Store::open(host, &store), 0);
        ysdk::WriteTransaction write(*store);
        ASSERT_TRUE(write.begun());
        ysdk::Statement plant(store->handle(), "UPDATE subclients SET description = ?1 WHERE id = 7",
                              {std::string("Dept \\ shares\x1b[2J")});
        ASSERT_TRUE(plant.run());
        ASSERT_TRUE(write.commit());
    }
    const ytest::ProcessRun byId = ytest::runTool("ysdkadmin", {"subclient", host, "7"});
    EXPECT_EQ(byId.status, 0) << byId.err;
    EXPECT_NE(byId.out.find("\ncontent\tD:\\Shares\n"), std::string::npos) << byId.out;
    EXPECT_NE(byId.out.find("\ndescription\tDept \\ shares\\x1b[2J\n"), std::string::npos) << byId.out;
    const ytest::ProcessRun byName = ytest::runTool(
        "ysdkadmin", {"subclient", host, "files01", "33", "DefaultInstanceName", "defaultBackupSet", "shares"});
    EXPECT_EQ(byName.out, byId.out);
    const ytest::ProcessRun onTerminal = ytest::runToolOnTerminal("ysdkadmin", {"subclient", host, "7"});
    EXPECT_NE(onTerminal.out.find("content\tD:\\Shares"), std::string::npos) << onTerminal.out;
}

// A load checks references when it ends: a fixture may give a row before the
// row it names, and one that leaves a reference naming no row is refused
// whole, naming the first few.
TEST_F(AdminToolTest, ALoadChecksReferencesWhenItEnds) {
    const std::string client = "INSERT INTO clients(id, name) VALUES(3, 'c3');";
    auto agent = [](int id, int clientId) {
        return "INSERT INTO agents(id, client_id, type_id, name) VALUES(" + std::to_string(id) + ", " +
               std::to_string(clientId) + ", 1, 'fs');";
    };
    auto noClient = [](int agentId) {
        return "agents row id " + std::to_string(agentId) + ": client_id 99 names no row of clients";
    };
    struct Case {
        const char* what;
        std::string sql;
        std::string refusal;  // empty when the fixture loads
        int64_t rows;  // clients, agents and group members after the load
    } cases[] = {
        {"children first", agent(7, 3) + client, "", 2},
        {"a parent that comes later in another table",
         client + "INSERT INTO client_group_members(group_id, client_id) VALUES(5, 3);"
                  "INSERT INTO client_groups(id, name) VALUES(5, 'g');",
         "", 2},
        {"a dangling id", client + agent(7, 99), noClient(7), 0},
        {"0 for none", client + "INSERT INTO client_group_members(group_id, client_id) VALUES(0, 3);",
         "client_group_members row id 1: group_id 0 names no row of client_groups (0 for none is NULL now)", 0},
        {"three dangling ids", agent(11, 99) + agent(12, 99) + agent(13, 99),
         noClient(11) + ", " + noClient(12) + " and " + noClient(13), 0},
        {"more than three", client + agent(11, 99) + agent(12, 99) + agent(13, 3) + agent(14, 99) + agent(15, 99),
         noClient(11) + ", " + noClient(12) + ", " + noClient(14) + " and 1 more", 0},
    };
    int number = 0;
    for (const Case& c : cases) {
        const std::string host = "load" + std::to_string(++number) + ".example.com";
        ASSERT_TRUE(ysdk::admin::createStore(host).ok()) << c.what;
        const std::string fixture = root + "/" + host + ".sql";
        ytest::writeFile(fixture, c.sql);
        const ysdk::admin::Status loaded = ysdk::admin::loadHubcell(host, fixture);
        if (c.refusal.empty()) {
            EXPECT_TRUE(loaded.ok()) << c.what << ": " << loaded.message;
        } else {
            EXPECT_EQ(loaded.code, ysdk::kCode<"FixtureFailed">) << c.what;
            EXPECT_EQ(loaded.message, std::string(ysdk::errorText(ysdk::kCode<"FixtureFailed">)) + " (" + fixture +
                                          ", nothing loaded: " + c.refusal + ")")
                << c.what;
        }
        std::unique_ptr<ysdk::Store> store;
        ASSERT_EQ(ysdk::Store::open(host, &store), 0);
        ysdk::Statement rows(
            store->handle(),
            "SELECT (SELECT COUNT(*) FROM clients) + (SELECT COUNT(*) FROM agents) + "
            "(SELECT COUNT(*) FROM client_group_members), (SELECT COUNT(*) FROM pragma_foreign_key_check)");
        ASSERT_EQ(rows.step(), ysdk::Statement::Step::Row);
        EXPECT_EQ(rows.integer(0), c.rows) << c.what;
        EXPECT_EQ(rows.integer(1), 0) << c.what;
    }
}

class HubcellLoadTest : public ytest::HubserveTest {
protected:
    // Loads SQL over the test Hubcell through a fixture file of its own.
    ysdk::admin::Status load(const std::string& sql, std::string* fixture) {
        *fixture = root + "/load" + std::to_string(++loads_) + ".sql";
        ytest::writeFile(*fixture, sql);
        return ysdk::admin::loadHubcell(kHost, *fixture);
    }

private:
    int loads_ = 0;
};

// A load keeps what holds of every store: one whose SQL would leave an
// invariant broken, or take a job in flight (a running backup, by the
// cascade of its subclient's deletion), is rolled back whole, naming each
// invariant it would break with its first rows. A test that plants such rows
// through a load says which invariant it breaks, and that load goes through.
TEST_F(HubcellLoadTest, ALoadThatBreaksAnInvariantOrTakesAJobInFlightLoadsNothing) {
    ysdk::jobs::NewJob backup;
    backup.category = ysdk::jobs::kBackupJobs;
    backup.operation = "Backup";
    backup.target = {1, "linux01", 29, "Y_LINUX_FS", 1, "DefaultInstanceName", 1, "defaultBackupSet", 2, "home"};
    backup.storagePolicyName = "SP_Daily";
    const int64_t job = startJob(backup);
    const std::string jobGone =
        "active_job_stays (An active job is never deleted.): job=" + std::to_string(job) + ", operation=Backup";
    const std::string twoDrives =
        "medium_in_one_drive (A medium is loaded in one drive at most.): media_id=1, drives=1,2";
    struct Case {
        const char* what;
        std::string sql;
        std::string refusal;
    } cases[] = {
        {"a cascade that takes a running backup", "DELETE FROM subclients WHERE id = 2;", jobGone},
        {"a medium in two drives", "UPDATE drives SET media_id = 1 WHERE id IN (1, 2);", twoDrives},
        {"both, the list's order", "UPDATE drives SET media_id = 1 WHERE id IN (1, 2); DELETE FROM subclients;",
         twoDrives + "; " + jobGone},
        {"the job finished and deleted in one load", "UPDATE jobs SET state = 'Completed', end_time = start_time; "
         "DELETE FROM jobs;", jobGone},
        {"rows that keep every invariant", "INSERT INTO locations(id, name, type) VALUES (90, 'Dock Nine', 6);", ""},
    };
    for (const Case& c : cases) {
        std::string fixture;
        const ysdk::admin::Status loaded = load(c.sql, &fixture);
        if (c.refusal.empty()) {
            EXPECT_TRUE(loaded.ok()) << c.what << ": " << loaded.message;
            continue;
        }
        EXPECT_EQ(loaded.code, ysdk::kCode<"FixtureFailed">) << c.what;
        EXPECT_EQ(loaded.message, std::string(ysdk::errorText(ysdk::kCode<"FixtureFailed">)) + " (" + fixture +
                                      ", nothing loaded: it would break " + c.refusal + ")")
            << c.what;
        EXPECT_EQ(hubcellText("SELECT state FROM jobs WHERE id = " + std::to_string(job)), "Running") << c.what;
        EXPECT_EQ(hubcellNumber("SELECT count(*) FROM drives WHERE media_id IS NOT NULL"), 0) << c.what;
    }

    leaveInvariantUnchecked("medium_in_one_drive", "a load plants BC0001 in both drives of Tape Library 1");
    std::string fixture;
    const ysdk::admin::Status planted = load("UPDATE drives SET media_id = 1 WHERE id IN (1, 2);", &fixture);
    EXPECT_TRUE(planted.ok()) << planted.message;
    EXPECT_EQ(hubcellNumber("SELECT count(*) FROM drives WHERE media_id = 1"), 2);
}

}  // namespace admin_tool_test
