// yoperation setpassphrase: the create and modify dialogues and their
// refusals, the options checked before the dialogue and the token options
// after it, the client of the exact name, the sealed forms sent and kept, and
// no pass-phrase anywhere in clear.

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/admin/PassPhraseCall.h"
#include "kslib/Password.h"
#include "support/CommandTest.h"
#include "support/FreedMemory.h"
#include "ycommand/Commands.h"
#include "ysdk/Admin.h"

namespace set_pass_phrase_test {

using ytest::Error;
using ytest::Text;

const std::string kUsage =
    "Usage: setpassphrase [-hs hubserver] -c client -o operation [-tf tokenfile] [-tk token] [-h help]\n";
const std::string kCreatePrompts = "Pass-Phrase: \nAgain: \n";
const std::string kModifyPrompts = "Old Pass-Phrase: \nNew Pass-Phrase: \nNew Pass-Phrase Again: \n";
const std::string kReadFailed = "Error: Failed to read passphrase\n";
const std::string kEmpty = "Error: Pass-phrases should be non empty.\n";
const std::string kMismatch = "Error: Pass-phrases do not match.\n";
const std::string kCreated = "Created Pass-Phrase Successfully.\n";
const std::string kModified = "Modified Pass-Phrase Successfully.\n";
const std::string kSameAsOld =
    "New pass-phrase you entered is same as the old pass-phrase you entered. Please enter new pass-phrase that is "
    "different from the old one.\n";
const std::vector<std::string> kCalls{"YSDKInitialize", "YSDKGetClients", "YSDKSetPassPhrase", "YSDKDeInitialize"};

class SetPassPhraseTest : public ytest::CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        traceCalls();
    }

    // The client's pass-phrase as the Hubserve keeps it, opened; "none" when it has none.
    std::string keptPassPhrase(int clientId) {
        ysdk::encryption::ClientEncryption kept;
        const ysdk::admin::Status status = ysdk::admin::readClientEncryption(kHost, clientId, &kept);
        EXPECT_TRUE(status.ok()) << status.message;
        if (kept.sealedPassPhrase.empty()) return "none";
        EXPECT_EQ(kept.sealedPassPhrase.rfind("KP1:", 0), 0u) << "kept in the pass-phrase form";
        std::vector<char> clear(kept.sealedPassPhrase.size() + 1);
        unsigned long size = clear.size();
        EXPECT_EQ(KSPassword().decrypt(kept.sealedPassPhrase.c_str(), clear.data(), &size), KSPW_OK);
        return clear.data();
    }

    // Runs the command once in console mode with the answers on standard input.
    ytest::CommandRun run(const std::string& args, const std::string& input) {
        return ytest::runCommandWithInput(yclSetPassPhrase, args, input);
    }

    void forgetPassPhrases() { changeHubcell("DELETE FROM client_pass_phrases;"); }
};

TEST_F(SetPassPhraseTest, TheCreateDialogueRefusesWhatCannotBeAPassPhrase) {
    struct Case {
        const char* what;
        std::string input;
        std::string prompts;
        std::string printed;
    };
    const std::string longest(127, 'p');
    const Case cases[] = {
        {"end of input at once: Again is not asked", "", "Pass-Phrase: \n", kReadFailed},
        {"end of input before the confirmation", "phrase\n", kCreatePrompts, kReadFailed},
        {"a phrase longer than 127 characters", longest + "p\n" + longest + "p\n", "Pass-Phrase: \n", kReadFailed},
        {"both empty", "\n\n", kCreatePrompts, kEmpty},
        {"an empty phrase with a confirmation", "\nphrase\n", kCreatePrompts, kEmpty},
        {"an empty confirmation after a phrase", "phrase\n\n", kCreatePrompts, kMismatch},
        {"a confirmation that differs in case", "phrase\nPhrase\n", kCreatePrompts, kMismatch},
        {"a confirmation that is a prefix", "phrase\nphras\n", kCreatePrompts, kMismatch},
        {"a confirmation with a blank more", "phrase\nphrase \n", kCreatePrompts, kMismatch},
    };
    for (const Case& c : cases) {
        clearJournal();
        expectDialogue(yclSetPassPhrase, " -c linux01 -o create", c.input, c.prompts, 1, {Text(c.printed)}, c.what);
        EXPECT_TRUE(calls().empty()) << c.what;
    }
    EXPECT_EQ(keptPassPhrase(1), "none");
    const std::string log = ytest::readFile(instance + "/Log/ycommand.log");
    for (const char* line :
         {"Error: Failed to read passphrase.\n", "Error: Pass-phrases is empty\n", "Error: Pass-phrases do not match.\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
}

TEST_F(SetPassPhraseTest, TheModifyDialogueRefusesWhatCannotChangeAPassPhrase) {
    struct Case {
        const char* what;
        std::string input;
        std::string prompts;
        std::string printed;
    };
    const Case cases[] = {
        {"end of input before the old phrase", "", "Old Pass-Phrase: \n", kReadFailed},
        {"end of input before the new phrase", "old\n", "Old Pass-Phrase: \nNew Pass-Phrase: \n",
         "Error: Failed to read pass-phrase\n"},
        {"end of input before the repeated phrase", "old\nnew\n", kModifyPrompts, kReadFailed},
        {"an empty old phrase", "\nnew\nnew\n", kModifyPrompts, kEmpty},
        {"an empty new phrase", "old\n\n\n", kModifyPrompts, kEmpty},
        {"an empty repeated phrase after a new one", "old\nnew\n\n", kModifyPrompts, kMismatch},
        {"a repeated phrase that differs", "old\nnew\nnew1\n", kModifyPrompts, kMismatch},
        {"the new phrase is the old one", "same\nsame\nsame\n", kModifyPrompts, kSameAsOld},
    };
    for (const Case& c : cases) {
        clearJournal();
        expectDialogue(yclSetPassPhrase, " -c linux01 -o modify", c.input, c.prompts, 1, {Text(c.printed)}, c.what);
        EXPECT_TRUE(calls().empty()) << c.what;
    }
    const std::string log = ytest::readFile(instance + "/Log/ycommand.log");
    for (const char* line : {"Error: Failed to read pass-phrase.\n", "Error: Pass-phrases is empty\n",
                             "Error: Pass-phrases do not match.\n", "Error: New pass-phrase is same as the old pass-phras.\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    EXPECT_EQ(log.find("Error: Failed to read passphrase."), std::string::npos) << "the create road's text";
}

TEST_F(SetPassPhraseTest, OptionsAreCheckedBeforeTheDialogueAndTheTokenOptionsAfterIt) {
    const std::string helpPage = ytest::SessionHelpPage("Creates a PassPhrase for the given client", kUsage,
                                                        {{"c", "Client computer name"}, {"o", "operation(create|modify)"}});
    const std::string tokenConflict =
        "setpassphrase: Error 0x303: Options -tk and -tf cannot be used together. Either give the token or the token "
        "file\n";
    const std::string badOperation = "setpassphrase: Error 0x303: Operation should be either create or modify\n";
    const std::string longHost(256, 'h');
    struct Case {
        const char* what;
        std::string args;
        std::string input;
        std::string prompts;
        int code;
        std::vector<ytest::Printed> printed;
    };
    const Case cases[] = {
        {"help", " -c linux01 -h", "", "", 0, {Text(helpPage)}},
        {"an unsupported option", " -c linux01 -o create -t x", "", "", 1,
         {Error("setpassphrase: Error 0x301: Unsupported option -t\n"), Text(kUsage + ytest::kUsageHint)}},
        {"no client, before no operation", " -o x", "", "", 1,
         {Error("setpassphrase: Error 0x302: Client name not specified\n"), Text(kUsage + ytest::kUsageHint)}},
        {"no operation", " -c linux01", "", "", 1,
         {Error("setpassphrase: Error 0x302: Operation not specified\n"), Text(kUsage + ytest::kUsageHint)}},
        {"an operation with a letter more", " -c linux01 -o creates", "", "", 2, {Error(badOperation)}},
        {"an operation cut short", " -c linux01 -o modif", "", "", 2, {Error(badOperation)}},
        {"a host of 256 characters, before the dialogue", " -c linux01 -o create -hs " + longHost, "", "", 1,
         {Error("setpassphrase: Error 0x305: Hubserver host name cannot be more than 255 characters\n")}},
        {"-tf with -tk, once the phrases are typed", " -c linux01 -o CREATE -tf t.token -tk abc", "p\np\n",
         kCreatePrompts, 2, {Error(tokenConflict)}},
        {"a refused dialogue comes before -tf with -tk", " -c linux01 -o Modify -tf t.token -tk abc", "",
         "Old Pass-Phrase: \n", 1, {Text(kReadFailed)}},
        {"a host of 255 characters goes to the session", " -c linux01 -o create -hs " + longHost.substr(1),
         "p\np\n", kCreatePrompts, 2,
         {Error("setpassphrase: Error 0x40000004: " + unknownHostText(longHost.substr(1)) + "\n")}},
    };
    for (const Case& c : cases) {
        clearJournal();
        expectDialogue(yclSetPassPhrase, c.args, c.input, c.prompts, c.code, c.printed, c.what);
        if (c.code == 1 || c.printed.front().text == tokenConflict || c.printed.front().text == badOperation) {
            EXPECT_TRUE(calls().empty()) << c.what;
        }
    }
}

TEST_F(SetPassPhraseTest, CreatesAndChangesThePassPhraseSentAndKeptSealed) {
    // The longest phrase the console takes.
    const std::string phrase(127, 'q');
    ytest::CommandRun created = run(" -c linux01 -o create", phrase + "\n" + phrase + "\n");
    EXPECT_EQ(created.code, 0) << created.err;
    EXPECT_EQ(created.out, kCreated);
    EXPECT_EQ(created.err, kCreatePrompts);
    EXPECT_EQ(calls(), kCalls);
    expectSent("YSDKSetPassPhrase", {"client.id", "passPhrase", "newPassPhrase"}, {"1", "sealed", "empty"},
               "create");
    EXPECT_EQ(keptPassPhrase(1), phrase);

    // A second create is refused by the Hubserve, which names the client.
    clearJournal();
    ytest::CommandRun again = run(" -c linux01 -o create", "other\nother\n");
    EXPECT_EQ(again.code, 2);
    EXPECT_EQ(again.err, kCreatePrompts +
                             "setpassphrase: Error 0x400000d9: Client linux01 has a pass-phrase already: change it "
                             "with the modify operation.\n");
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(calls().back(), "YSDKDeInitialize");

    // A wrong old phrase (one letter short) changes nothing; the right one changes it.
    ytest::CommandRun wrong = run(" -c linux01 -o modify", phrase.substr(1) + "\nnew phrase\nnew phrase\n");
    EXPECT_EQ(wrong.code, 2);
    EXPECT_EQ(wrong.err, kModifyPrompts +
                             "setpassphrase: Error 0x400000db: The old pass-phrase given is not the pass-phrase of "
                             "client linux01.\n");
    EXPECT_EQ(keptPassPhrase(1), phrase);
    clearJournal();
    ytest::CommandRun modified = ytest::runCommandWithInput(yclSetPassPhrase, " -c linux01 -o modify",
                                                            phrase + "\nnew phrase\nnew phrase\n", YAPI_API);
    EXPECT_EQ(modified.code, 0) << modified.output;
    EXPECT_EQ(modified.output, kModified);
    EXPECT_EQ(modified.out, "");
    EXPECT_EQ(calls(), kCalls);
    expectSent("YSDKSetPassPhrase", {"client.id", "passPhrase", "newPassPhrase"}, {"1", "sealed", "sealed"},
               "modify");
    EXPECT_EQ(keptPassPhrase(1), "new phrase");

    // A client without a pass-phrase has none to change.
    ytest::CommandRun none = run(" -c winsrv01 -o modify", "old\nnew\nnew\n");
    EXPECT_EQ(none.code, 2);
    EXPECT_EQ(none.err, kModifyPrompts + "setpassphrase: Error 0x400000da: Client winsrv01 has no pass-phrase yet: "
                                         "create one first.\n");
}

TEST_F(SetPassPhraseTest, NoPassPhraseIsShownLoggedOrKeptInClear) {
    setSetting("Log", "level", "10");
    const std::string oldPhrase = "Old-Clear-Phrase-4711";
    const std::string newPhrase = "New-Clear-Phrase-0815";
    std::string everything;
    for (YAPI_OutputMode mode : {YAPI_CONSOLE, YAPI_API}) {
        forgetPassPhrases();
        ytest::CommandRun created =
            ytest::runCommandWithInput(yclSetPassPhrase, " -o create -c linux01", oldPhrase + "\n" + oldPhrase + "\n", mode);
        ytest::CommandRun modified = ytest::runCommandWithInput(
            yclSetPassPhrase, " -c linux01 -o modify", oldPhrase + "\n" + newPhrase + "\n" + newPhrase + "\n", mode);
        EXPECT_EQ(created.code + modified.code, 0) << created.err << modified.err << modified.output;
        everything += created.out + created.err + created.output + modified.out + modified.err + modified.output;
    }
    EXPECT_EQ(keptPassPhrase(1), newPhrase);
    const std::string log = ytest::readFile(instance + "/Log/ycommand.log");
    EXPECT_NE(log.find("Command Line Input:\\nHubserve:[]\\nClient Name[linux01]\\nOperation[modify]\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("HubServer Host Name:[hs1.example.com]"), std::string::npos) << log;
    EXPECT_NE(log.find("Modified Pass-Phrase Successfully"), std::string::npos) << log;
    const std::string store = root + "/hubserve/hs1.example.com.db";
    everything += log + ytest::readFile(store) + ytest::readFile(store + "-wal");
    for (const auto& entry : journal())
        for (const auto& field : entry.fields) everything += field.value;
    for (const std::string& phrase : {oldPhrase, newPhrase})
        EXPECT_EQ(everything.find(phrase.substr(0, 12)), std::string::npos) << phrase;
}

TEST_F(SetPassPhraseTest, TheClientOfTheExactNameIsChanged) {
    struct Case {
        const char* name;
        int code;
        std::string error;
        int changed;  // the client id that has a pass-phrase afterwards; 0 for none
    };
    const Case cases[] = {
        {"OLDHOST", 0, "", 6},
        {"oldhost", 0, "", 5},
        {"LINUX01", 0, "", 1},
        {"OldHost", 2,
         "setpassphrase: Error 0x303: Client name OldHost is ambiguous: none has exactly this name and several "
         "differ from it only in case\n",
         0},
        {"linux0", 2, "setpassphrase: Error 0x303: Invalid Client name linux0\n", 0},
        {"linux011", 2, "setpassphrase: Error 0x303: Invalid Client name linux011\n", 0},
    };
    for (const Case& c : cases) {
        forgetPassPhrases();
        ytest::CommandRun created = run(" -c " + std::string(c.name) + " -o create", "phrase\nphrase\n");
        EXPECT_EQ(created.code, c.code) << c.name;
        EXPECT_EQ(created.err, kCreatePrompts + c.error) << c.name;
        for (int id : {1, 5, 6}) EXPECT_EQ(keptPassPhrase(id), id == c.changed ? "phrase" : "none") << c.name;
    }
}

TEST_F(SetPassPhraseTest, FailuresEndWithTwoAndAFailingCloseOnlyWarns) {
    const std::string unreachable = "setpassphrase: Error 0x202: The Hubserve cannot be reached\n";
    for (const std::string& call : kCalls) {
        forgetPassPhrases();
        failCall(call, 0x202);
        clearJournal();
        ytest::CommandRun failed = run(" -c linux01 -o create", "phrase\nphrase\n");
        clearFaults();
        // A failing close after the change: the success line, then the warning, and 0.
        const bool closing = call == "YSDKDeInitialize";
        EXPECT_EQ(failed.code, closing ? 0 : 2) << call;
        EXPECT_EQ(failed.out, closing ? kCreated : "") << call;
        EXPECT_EQ(failed.err,
                  kCreatePrompts + (closing ? ytest::CloseFailedWarning("setpassphrase", ytest::kUnreachable)
                                            : unreachable))
            << call;
        EXPECT_EQ(keptPassPhrase(1), call == "YSDKDeInitialize" ? "phrase" : "none") << call;
    }

    // A sealed form that cannot be made (the installation's key file is a
    // folder) is refused before anything is sent.
    forgetPassPhrases();
    setSetting("Password", "sKeyFile", instance);
    clearJournal();
    ytest::CommandRun unsealed = run(" -c linux01 -o create", "phrase\nphrase\n");
    EXPECT_EQ(unsealed.code, 2);
    EXPECT_EQ(unsealed.err, kCreatePrompts +
                                "setpassphrase: Error 0x201: The request cannot be prepared: memory or a resource it "
                                "needs is not available.\n");
    EXPECT_EQ(unsealed.out, "");
    EXPECT_TRUE(journal("YSDKSetPassPhrase").empty());
}

// Across processes: a pass-phrase created by one tool process is changed by
// another, which proves the old one against what the first sent.
TEST_F(SetPassPhraseTest, AToolProcessCreatesAndAnotherChanges) {
    ytest::ProcessRun created = ytest::runTool("yoperation", {"setpassphrase", "-c", "winsrv01", "-o", "create"},
                                               "first phrase\nfirst phrase\n");
    EXPECT_EQ(created.status, 0) << created.err;
    EXPECT_EQ(created.out, kCreated);
    ytest::ProcessRun modified = ytest::runTool("yoperation", {"setpassphrase", "-c", "winsrv01", "-o", "modify"},
                                                "first phrase\nsecond phrase\nsecond phrase\n");
    EXPECT_EQ(modified.status, 0) << modified.err;
    EXPECT_EQ(modified.out, kModified);
    EXPECT_EQ(keptPassPhrase(2), "second phrase");
}

// Each typed phrase and each sealed form the request carries is overwritten
// before the call's memory goes. The call lives on the heap here, so that the
// watch sees the blocks it leaves; the command keeps its call on the stack,
// and the same destructor wipes it.
TEST(PassPhraseCallTest, EveryPhraseAndSealedFormIsWipedWhenTheCallGoes) {
    ASSERT_TRUE(ytest::FreedMemoryWatch::watching());
    const std::string typed = "Typed phrase " + std::string(100, 't');
    const std::string sealed = "KP1:" + std::string(200, 's');
    {
        ytest::FreedMemoryWatch watch(sealed);
        auto plain = std::make_unique<_YCLSetPassPhraseParameters>();
        plain->passPhrase = sealed;
        plain.reset();
        ASSERT_TRUE(watch.seen()) << "the watch sees a sealed form freed unwiped";
    }
    struct Case {
        const char* field;
        std::string marker;
        std::function<void(PassPhraseCall&, const std::string&)> hold;
    } cases[] = {
        {"first", typed, [](PassPhraseCall& call, const std::string& m) { std::strcpy(call.first, m.c_str()); }},
        {"second", typed, [](PassPhraseCall& call, const std::string& m) { std::strcpy(call.second, m.c_str()); }},
        {"third", typed, [](PassPhraseCall& call, const std::string& m) { std::strcpy(call.third, m.c_str()); }},
        {"request.passPhrase", sealed, [](PassPhraseCall& call, const std::string& m) { call.request.passPhrase = m; }},
        {"request.newPassPhrase", sealed,
         [](PassPhraseCall& call, const std::string& m) { call.request.newPassPhrase = m; }},
    };
    for (const Case& c : cases) {
        ytest::FreedMemoryWatch watch(c.marker);
        auto call = std::make_unique<PassPhraseCall>();
        c.hold(*call, c.marker);
        call->request.clientId = 1;
        call.reset();
        EXPECT_FALSE(watch.seen()) << c.field;
    }
}

}  // namespace set_pass_phrase_test
