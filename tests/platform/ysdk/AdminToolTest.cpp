#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "sdk/YSDK.h"
#include "support/Harness.h"
#include "support/Hubserve.h"
#include "support/OldStores.h"
#include "tools/AdminVerbs.h"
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

// Every verb of the admin tool that names a row by its name follows the one
// rule of names, as the list of verbs says of it: one that reads takes the
// twin spelled as given, else the last; one that acts on a row or as it takes
// the twin spelled so, and refuses a name no twin spells as ambiguous; one
// that makes a row refuses a name a twin holds in any spelling. Each pair of
// twins here is a row "first" and a later row "second"; the table has a row
// for every verb of the list, so that a verb left out fails.
class AdminVerbTwinsTest : public ytest::StoreCheckTest {
protected:
    static constexpr const char* kHost = "twins.example.com";

    void SetUp() override {
        StoreCheckTest::SetUp();
        if (HasFatalFailure()) return;
        const std::string fixture = root + "/twins.sql";
        ytest::writeFile(
            fixture,
            "INSERT INTO users(id, name, password_hash, full_name) VALUES (1, 'bob', '', 'first'), "
            "(2, 'Bob', '', 'second');"
            "INSERT INTO user_groups(id, name) VALUES (1, 'Night Shift'), (2, 'NIGHT SHIFT');"
            "INSERT INTO storage_policies(id, name, type, incremental, flags) VALUES (1, 'Daily', 1, 0, 0), "
            "(2, 'DAILY', 1, 0, 0);"
            "INSERT INTO storage_policy_copies(id, policy_id, name, is_primary, is_snap) VALUES "
            "(1, 1, 'Primary', 1, 0), (2, 2, 'Primary', 1, 0);"
            "INSERT INTO clients(id, name, platform, os, inactive, release) VALUES (1, 'web01', 1, 'Linux', 0, 13), "
            "(2, 'WEB01', 1, 'Linux', 0, 13);"
            "INSERT INTO agents(id, client_id, type_id, name, inactive) VALUES (1, 1, 29, 'Linux File System', 0), "
            "(2, 2, 29, 'Linux File System', 0);"
            "INSERT INTO instances(id, client_id, type_id, name, commandline_sp, log_sp, on_demand, description) "
            "VALUES (1, 1, 29, 'DefaultInstanceName', '', '', 0, ''), (2, 2, 29, 'DefaultInstanceName', '', '', 0, '');"
            "INSERT INTO backup_sets(id, instance_id, name, is_default, inherited, on_demand, description) VALUES "
            "(1, 1, 'defaultBackupSet', 1, 0, 0, ''), (2, 2, 'defaultBackupSet', 1, 0, 0, '');"
            "INSERT INTO subclients(id, backup_set_id, name, is_default, storage_policy, description) VALUES "
            "(1, 1, 'www', 0, 'Daily', 'first'), (2, 2, 'www', 0, 'Daily', 'second');");
        ASSERT_TRUE(ysdk::admin::createStore(kHost).ok());
        const ysdk::admin::Status loaded = ysdk::admin::loadHubcell(kHost, fixture);
        ASSERT_TRUE(loaded.ok()) << loaded.message;
    }

    static int64_t number(const std::string& sql) {
        std::unique_ptr<ysdk::Store> store;
        if (ysdk::Store::open(kHost, &store) != 0) return -1;
        ysdk::Statement query(store->handle(), sql, {});
        return query.step() == ysdk::Statement::Step::Row ? query.integer(0) : -1;
    }
    static void change(const std::string& sql) {
        std::unique_ptr<ysdk::Store> store;
        ASSERT_EQ(ysdk::Store::open(kHost, &store), 0);
        ysdk::WriteTransaction write(*store);
        ASSERT_TRUE(write.begun());
        ASSERT_TRUE(store->executeScript(sql));
        ASSERT_TRUE(write.commit());
    }
    // Which of the pair of twins (ids 1 and 2) a condition on `twin`, their
    // id, holds of: "first", "second", "first second" or "".
    static std::string twinsWhere(const std::string& condition) {
        std::string reached;
        for (const char* twin : {"1", "2"})
            if (number("SELECT " + condition + " FROM (SELECT " + twin + " AS twin)") > 0)
                reached += std::string(reached.empty() ? "" : " ") + (twin[0] == '1' ? "first" : "second");
        return reached;
    }
    // The twin a printed field names.
    static std::string twinPrinted(const ytest::ProcessRun& run, const std::string& field) {
        if (run.out.find(field + "\tfirst\n") != std::string::npos) return "first";
        return run.out.find(field + "\tsecond\n") != std::string::npos ? "second" : "";
    }
};

// How a verb of the list names rows, as this test expects it, and how a run
// of it shows which twin it reached (after `prepare`, run before each run).
struct VerbTwins {
    const char* verb;
    ysdkadmin::Naming naming;
    // Its words with "*" where the twins' name goes; empty for a verb that names none.
    std::vector<std::string> words = {};
    std::string spelled = "";  // the first twin's own spelling
    std::string unspelled = "";  // a spelling no twin has
    std::string input = "";
    std::function<void()> prepare = {};
    std::function<std::string(const ytest::ProcessRun&)> reached = {};
};

TEST_F(AdminVerbTwinsTest, EveryVerbThatNamesARowFollowsTheOneRuleOfNames) {
    using ysdkadmin::Naming;
    const auto sessionsWhere = [](const std::string& condition) {
        return twinsWhere("(SELECT count(*) FROM sessions s WHERE s.user_id = twin AND " + condition + ")");
    };
    const auto bothSignedIn = [] {
        change("DELETE FROM sessions;");
        std::string token;
        for (const char* user : {"bob", "Bob"}) ASSERT_TRUE(ysdk::admin::openSession(kHost, user, 600, &token).ok());
    };
    const VerbTwins cases[] = {
        {"create", Naming::None},
        {"load", Naming::None},
        {"adduser", Naming::Makes, {"adduser", kHost, "*"}, "bob", "BOB", "pass word\n", {},
         [](const ytest::ProcessRun&) { return number("SELECT count(*) FROM users") == 2 ? "" : "made"; }},
        {"signin", Naming::ActsOn, {"signin", kHost, "*"}, "bob", "BOB", "", [] { change("DELETE FROM sessions;"); },
         [&](const ytest::ProcessRun&) { return sessionsWhere("s.revoked = 0"); }},
        {"revoke", Naming::ActsOn, {"revoke", kHost, "*"}, "bob", "BOB", "", bothSignedIn,
         [&](const ytest::ProcessRun&) { return sessionsWhere("s.revoked = 1"); }},
        {"addgroup", Naming::Makes, {"addgroup", kHost, "*"}, "Night Shift", "night shift", "", {},
         [](const ytest::ProcessRun&) { return number("SELECT count(*) FROM user_groups") == 2 ? "" : "made"; }},
        {"user", Naming::Reads, {"user", kHost, "*"}, "bob", "BOB", "", {},
         [](const ytest::ProcessRun& run) { return twinPrinted(run, "fullName"); }},
        {"fault", Naming::None},
        {"clearfaults", Naming::None},
        {"trace", Naming::None},
        {"journal", Naming::None},
        {"clearjournal", Naming::None},
        {"jobstate", Naming::None},
        {"archived", Naming::None},
        {"drpolicy", Naming::ActsOn, {"drpolicy", kHost, "*"}, "Daily", "daily", "",
         [] { change("DELETE FROM settings WHERE key = 'dr_storage_policy';"); },
         [](const ytest::ProcessRun&) {
             return twinsWhere("(SELECT count(*) FROM settings e JOIN storage_policies p ON p.name = e.value "
                               "WHERE e.key = 'dr_storage_policy' AND p.id = twin)");
         }},
        {"cleardrpolicy", Naming::None},
        {"copies", Naming::None},
        {"mounts", Naming::None},
        {"retention", Naming::None},
        {"subclient", Naming::Reads, {"subclient", kHost, "*", "29", "DefaultInstanceName", "defaultBackupSet", "www"},
         "web01", "Web01", "", {}, [](const ytest::ProcessRun& run) { return twinPrinted(run, "description"); }},
        {"encryption", Naming::None},
        {"check", Naming::None},
        {"repair", Naming::None},
    };
    for (const ysdkadmin::Verb& verb : ysdkadmin::kVerbs) {
        SCOPED_TRACE(std::string(verb.word));
        const auto c = std::find_if(std::begin(cases), std::end(cases),
                                    [&](const VerbTwins& row) { return verb.word == row.verb; });
        if (c == std::end(cases)) {
            ADD_FAILURE() << "the verb " << verb.word << " has no row here";
            continue;
        }
        EXPECT_EQ(verb.naming, c->naming) << "the list of verbs says another rule";
        EXPECT_EQ(c->words.empty(), c->naming == Naming::None) << "a verb that names a row by its name is run here";
        if (c->words.empty()) continue;
        const auto run = [&](const std::string& name) {
            if (c->prepare) c->prepare();
            std::vector<std::string> words = c->words;
            std::replace(words.begin(), words.end(), std::string("*"), name);
            return ytest::runTool("ysdkadmin", words, c->input);
        };
        const ytest::ProcessRun spelled = run(c->spelled);
        const std::string spelledReached = c->reached(spelled);
        const ytest::ProcessRun unspelled = run(c->unspelled);
        const std::string unspelledReached = c->reached(unspelled);
        switch (c->naming) {
        case Naming::Reads:
        case Naming::ActsOn:
            EXPECT_EQ(spelled.status, 0) << spelled.err;
            EXPECT_EQ(spelledReached, "first") << "the twin spelled as given";
            if (c->naming == Naming::Reads) {
                EXPECT_EQ(unspelled.status, 0) << unspelled.err;
                EXPECT_EQ(unspelledReached, "second") << "no twin spelled so: the last";
            } else {
                EXPECT_EQ(unspelled.status, 2);
                EXPECT_NE(unspelled.err.find(" is ambiguous: none is spelled so"), std::string::npos) << unspelled.err;
                EXPECT_EQ(unspelledReached, "") << "a refused name acts on no twin";
            }
            break;
        case Naming::Makes:
            for (const ytest::ProcessRun* made : {&spelled, &unspelled}) {
                EXPECT_EQ(made->status, 2);
                EXPECT_NE(made->err.find("already exists"), std::string::npos) << made->err;
            }
            EXPECT_EQ(spelledReached + unspelledReached, "") << "no row made";
            break;
        case Naming::None: break;
        }
    }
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

// `ysdkadmin check` says what mends each break: the repair (`ysdkadmin
// repair`), or what the administrator does where no repair mends it.
// `ysdkadmin repair` mends what a repair mends, prints each row it mended,
// and names what is left with what to do. Any verb that opens a store an
// earlier build wrote last prints what opening it repaired.
TEST_F(AdminToolTest, RepairMendsWhatARepairMendsAndCheckSaysWhatToDoAboutTheRest) {
    const std::string host = "demo.example.com";
    ASSERT_EQ(ytest::runTool("ysdkadmin", {"create", host}).status, 0);
    ASSERT_EQ(ytest::runTool("ysdkadmin", {"load", host, ytest::fixturePath("demo.sql")}).status, 0);
    // Job 2 pinned and retained nowhere; a box of capacity 1 holding OFF002 and BR0001.
    std::string error;
    ASSERT_TRUE(ytest::writeOldStore(host,
                                     "UPDATE jobs SET pinned = 1 WHERE id = 2;"
                                     "INSERT INTO containers(id, name, capacity) VALUES (1, 'Box', 1);"
                                     "UPDATE media SET container_id = 1 WHERE id IN (2, 5);",
                                     &error))
        << error;
    const std::string pinned =
        "broken: pinned_job_retained: A pinned job is retained on some copy.\n"
        "    id=2\n"
        "    mended by: ysdkadmin repair demo.example.com\n";
    const std::string box =
        "broken: container_within_its_capacity: A container of a capacity holds no more media than its capacity.\n"
        "    id=1, name=Box, capacity=1, media=2\n"
        "    no repair mends 1 of them: Give the container the capacity of the media it holds (ymodify container "
        "-container <name> -cap <media>), or take the media beyond its capacity out of it; no repair chooses which "
        "tapes leave a box.\n";
    const ytest::ProcessRun check = ytest::runTool("ysdkadmin", {"check", host});
    EXPECT_EQ(check.status, 2);
    EXPECT_EQ(check.out, box + pinned);
    const ytest::ProcessRun repair = ytest::runTool("ysdkadmin", {"repair", host});
    EXPECT_EQ(repair.status, 2);
    EXPECT_EQ(repair.out, "repaired: pinned_job_retained: id=2\n" + box);
    const ytest::ProcessRun retention = ytest::runTool("ysdkadmin", {"retention", host, "2"});
    EXPECT_EQ(retention.out, "Nightly\tPrimary\tinfinite\n");

    ASSERT_EQ(ytest::runTool("ysdkadmin", {"mounts", host}).err, "");
    ASSERT_TRUE(ytest::writeOldStore(host,
                                     "UPDATE containers SET capacity = 2; PRAGMA application_id = 0;"
                                     "UPDATE jobs SET pinned = 1 WHERE id = 3;",
                                     &error))
        << error;
    const ytest::ProcessRun opened = ytest::runTool("ysdkadmin", {"mounts", host});
    EXPECT_EQ(opened.status, 0);
    EXPECT_EQ(opened.err, "ysdkadmin: repaired on opening: pinned_job_retained: id=3\n");
    const ytest::ProcessRun whole = ytest::runTool("ysdkadmin", {"repair", host});
    EXPECT_EQ(whole.status, 0);
    EXPECT_EQ(whole.out.rfind("All ", 0), 0u) << whole.out;
    EXPECT_NE(ytest::runTool("ysdkadmin", {"--help"}).out.find("  repair <host>"), std::string::npos);
}

// A store that breaks invariants already (as an earlier build left it: a
// tape in two drives, an agent of a client that is gone) still loads a
// fixture that adds no break, and one that adds a break is refused naming
// only what it adds.
TEST_F(HubcellLoadTest, ALoadIsRefusedOnlyForWhatItBreaksItself) {
    std::string error;
    ASSERT_TRUE(ytest::writeOldStore(kHost,
                                     "UPDATE drives SET media_id = 1 WHERE id IN (1, 2);"
                                     "INSERT INTO agents(id, client_id, type_id, name) VALUES (90, 999, 29, 'fs');",
                                     &error))
        << error;
    std::string fixture;
    const ysdk::admin::Status clean =
        load("INSERT INTO locations(id, name, type) VALUES (90, 'Dock Nine', 6);", &fixture);
    EXPECT_TRUE(clean.ok()) << clean.message;
    EXPECT_EQ(hubcellNumber("SELECT count(*) FROM locations WHERE id = 90"), 1);

    const int64_t user = hubcellNumber("SELECT id FROM users WHERE name = 'tester'");
    const ysdk::admin::Status refused =
        load("UPDATE users SET email = 'op' || char(27) || '@example.com' WHERE id = " + std::to_string(user) +
                 "; INSERT INTO agents(id, client_id, type_id, name) VALUES (91, 998, 29, 'fs');",
             &fixture);
    EXPECT_EQ(refused.message, std::string(ysdk::errorText(ysdk::kCode<"FixtureFailed">)) + " (" + fixture +
                                   ", nothing loaded: agents row id 91: client_id 998 names no row of clients)");
    const ysdk::admin::Status refusedToo =
        load("UPDATE users SET email = 'op' || char(27) || '@example.com' WHERE id = " + std::to_string(user) + ";",
             &fixture);
    EXPECT_EQ(refusedToo.message,
              std::string(ysdk::errorText(ysdk::kCode<"FixtureFailed">)) + " (" + fixture +
                  ", nothing loaded: it would break user_texts_plain (A user's full name and e-mail hold no control "
                  "character, nor does the description but between its lines.): id=" +
                  std::to_string(user) + ")");
    EXPECT_EQ(hubcellText("SELECT email FROM users WHERE id = " + std::to_string(user)).find('\x1b'),
              std::string::npos);

    // The test leaves the store as the Hubcell had it.
    ASSERT_TRUE(
        ytest::writeOldStore(kHost, "UPDATE drives SET media_id = NULL; DELETE FROM agents WHERE id = 90;", &error))
        << error;
}

// A fixture runs inside the load's own transaction, which it cannot end: a
// statement that begins, commits or rolls back a transaction, or sets or
// releases a savepoint, refuses the load, and nothing of it stays, neither
// what came before that statement nor what came after.
TEST_F(HubcellLoadTest, AFixtureCannotEndTheLoadsTransaction) {
    ysdk::jobs::NewJob backup;
    backup.operation = "Backup";
    backup.target = {1, "linux01", 29, "Y_LINUX_FS", 1, "DefaultInstanceName", 1, "defaultBackupSet", 2, "home"};
    backup.storagePolicyName = "SP_Daily";
    const int64_t job = startJob(backup);
    const std::string refusal =
        "a fixture may not begin, commit or roll back a transaction, nor set or release a savepoint: the load is one "
        "transaction of its own";
    for (const char* statement : {"COMMIT;", "commit transaction;", "END;", "ROLLBACK; BEGIN;", "BEGIN IMMEDIATE;",
                                  "SAVEPOINT inner; RELEASE inner;", "ROLLBACK TO joined_write;"}) {
        std::string fixture;
        const ysdk::admin::Status loaded =
            load(std::string("INSERT INTO locations(id, name, type) VALUES (90, 'Dock Nine', 6);") + statement +
                     "DELETE FROM jobs WHERE id = " + std::to_string(job) + ";",
                 &fixture);
        EXPECT_EQ(loaded.message, std::string(ysdk::errorText(ysdk::kCode<"FixtureFailed">)) + " (" + fixture +
                                      ", nothing loaded: " + refusal + ")")
            << statement;
        EXPECT_EQ(hubcellText("SELECT state FROM jobs WHERE id = " + std::to_string(job)), "Running") << statement;
        EXPECT_EQ(hubcellNumber("SELECT count(*) FROM locations WHERE id = 90"), 0) << statement;
    }
}

// A load checks every invariant over two moments with the values it read
// before it: a running restore keeps the job it reads, a finished job its
// state, a job's id its job. A fixture's job may take an id below one given
// before, in a gap: the store's own job starts keep ids rising.
TEST_F(HubcellLoadTest, ALoadChecksEveryInvariantOverTwoMoments) {
    changeHubcell(
        "INSERT INTO jobs(id, category, operation, state, client_id, client_name, app_type, subclient_id, "
        "subclient_name, start_time, end_time) VALUES (50, 2, 'Backup', 'Completed', 1, 'linux01', 29, 2, 'home', 1, "
        "2);"
        "INSERT INTO job_copies(job_id, copy_id, library_id) VALUES (50, 1, 2);"
        "INSERT INTO jobs(id, category, operation, state, client_id, client_name, app_type, destination_client_id, "
        "destination_client_name, start_time) VALUES (51, 4, 'Restore', 'Running', 1, 'linux01', 29, 1, 'linux01', 1);"
        "INSERT INTO jobs_read VALUES (51, 50);");
    const struct {
        const char* sql;
        const char* breaks;
    } cases[] = {
        {"DELETE FROM jobs WHERE id = 50;",
         "active_reader_keeps_what_it_reads (An active restore or aux copy never loses a job it reads.): "
         "reader_job=51, job=50"},
        {"DELETE FROM jobs_read WHERE reader_job_id = 51;",
         "active_reader_keeps_what_it_reads (An active restore or aux copy never loses a job it reads.): "
         "reader_job=51, job=50"},
        {"UPDATE jobs SET state = 'Killed' WHERE id = 50;",
         "finished_job_keeps_its_state (A finished job keeps its state.): id=50, was=Completed, state=Killed"},
        // The backup the restore reads deleted and another put under its id,
        // with all the first one had.
        {"DELETE FROM jobs WHERE id = 50;"
         "INSERT INTO jobs(id, category, operation, state, client_id, client_name, app_type, subclient_id, "
         "subclient_name, start_time, end_time) VALUES (50, 2, 'Backup', 'Completed', 1, 'linux01', 29, 2, 'home', 7, "
         "8);"
         "INSERT INTO job_copies(job_id, copy_id, library_id) VALUES (50, 1, 2);"
         "INSERT INTO jobs_read VALUES (51, 50);",
         "job_id_names_one_job (A job's id keeps naming the job it was given to.): id=50, was=Backup started 1, "
         "now=Backup started 7"},
    };
    for (const auto& c : cases) {
        std::string fixture;
        const ysdk::admin::Status loaded = load(c.sql, &fixture);
        EXPECT_EQ(loaded.code, ysdk::kCode<"FixtureFailed">) << c.sql;
        EXPECT_NE(loaded.message.find(c.breaks), std::string::npos) << c.sql << ": " << loaded.message;
        EXPECT_EQ(hubcellText("SELECT group_concat(id || ' ' || state || ' ' || start_time, ', ') FROM jobs"),
                  "50 Completed 1, 51 Running 1")
            << c.sql;
        EXPECT_EQ(hubcellNumber("SELECT count(*) FROM jobs_read WHERE reader_job_id = 51 AND job_id = 50"), 1) << c.sql;
    }    std::string fixture;
    const ysdk::admin::Status history = load(
        "INSERT INTO jobs(id, category, operation, state, client_id, client_name, app_type, start_time, end_time) "
        "VALUES (49, 2, 'Backup', 'Failed', 1, 'linux01', 29, 1, 2);",
        &fixture);
    EXPECT_TRUE(history.ok()) << history.message;
}

}  // namespace admin_tool_test
