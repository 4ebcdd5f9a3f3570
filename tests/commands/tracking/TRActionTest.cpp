// yoperation traction and ylist traction: the command words and the codes
// they send, the media by barcode, the container, and the actions listed.
// The actions are those that runs of the fixture's Nightly Vault make: each
// moves BC0001, SP_Daily's medium in Tape Library 1, to Offsite Vault.

#include <string>
#include <vector>

#include "commands/tracking/TrackingFixture.h"

namespace tr_action_test {

using ytest::Error;
using ytest::Text;

const std::string kUsage =
    "Usage: traction [-hs hubserver] -tra traction -cmd actioncmd [-b mediabarcode] [-container sourcename] "
    "[-tf tokenfile] [-tk token] [-h]\n";
const std::string kRan = "Tapetrail action command was run successfully.\n";
const std::string kListUsage = "Usage: traction [-hs hubserver] [-tf tokenfile] [-tk token] [-h]\n";
// The note after the help page's options: the words of -cmd, in the order they are compared.
const std::string kCommandNotes =
    "\n-cmd takes one of these words, in any case:\n"
    " reach      brings the media to the policy's destination\n"
    " pick       takes the media out, to the policy's transit location when it has one\n"
    " return     puts media that reached the destination back where they lay\n"
    " abort      puts the media of a pending or picked action back and ends it\n"
    " container  puts the media (those of -b, else all) in the -container, or without one out of their containers\n"
    " rollback   puts picked or reached media back; the action is pending again\n"
    " delete     deletes the action, leaving its media where they are\n"
    " suspend    holds the action until it is resumed\n"
    " resume     lets a suspended action go on\n"
    "Another word is sent as it is, for the Hubserve to answer.\n";

class TRActionTest : public ytest::TrackingTest {
protected:
    void SetUp() override {
        TrackingTest::SetUp();
        ASSERT_EQ(ytest::runCommand(yclTapetrail, " -trp \"Nightly Vault\"").code, 0);
        clearJournal();
    }

    // Where BC0001 lies, as its medium record says: exported (its export
    // location's name) or in its library.
    std::string whereBC0001Lies() {
        const ytest::CommandRun run = ytest::runCommand(yclInfoMedia, " -b BC0001");
        const size_t at = run.out.find("Location");
        return at == std::string::npos ? "" : run.out.substr(at, run.out.find('\n', at) - at);
    }
};

TEST_F(TRActionTest, RefusalsSendNothing) {
    const std::string usage = kUsage + ytest::kUsageHint;
    const std::string noId = "traction: Error 0x302: Tapetrail Action ID not specified\n";
    const ytest::RunCase cases[] = {
        {"help", " -h", 0,
         {Text(ytest::SessionHelpPage("Execute command on a Tapetrail action", kUsage,
                                      {{"tra", "Tapetrail action ID"},
                                       {"cmd", "Action Command"},
                                       {"b", "Media Barcode"},
                                       {"container", "Container Name"}}) +
               kCommandNotes)}},
        {"no action id", " -cmd reach", 1, {Error(noId), Text(usage)}},
        {"action id 0", " -tra 0 -cmd reach", 1, {Error(noId), Text(usage)}},
        {"an action id that is no number", " -tra abc -cmd reach", 1, {Error(noId), Text(usage)}},
        {"a missing id wins over the token conflict", " -cmd reach -tf /tmp/token -tk abc", 1,
         {Error(noId), Text(usage)}},
        {"no command word", " -tra 1", 1,
         {Error("traction: Error 0x302: Tapetrail Action Command not specified\n"), Text(usage)}},
        {"the token conflict", " -tra 1 -cmd reach -tf /tmp/token -tk abc", 2,
         {Error("traction: Error 0x303: Options -t and -tf cannot be used together. Either give the token or the "
                "token file\n")}},
        {"no such action", " -tra 99 -cmd reach", 2, {Error("traction: Error 0x303: Invalid action ID 99\n")}},
        {"an unknown barcode", " -tra 1 -cmd container -b BC0009", 2,
         {Error("traction: Error 0x303: Invalid media barcode specified: BC0009\n"),
          Error("traction: Error 0x303: Invalid input barcodes\n")}},
        {"a barcode in another case than it is stored", " -tra 1 -cmd container -b bc0001", 2,
         {Error("traction: Error 0x303: Invalid media barcode specified: bc0001\n"),
          Error("traction: Error 0x303: Invalid input barcodes\n")}},
        {"barcodes of two libraries: two errors", " -tra 1 -cmd container -b BC0001 -b BC9001", 2,
         {Error("traction: Error 0x303: Invalid media barcode specified: BC9001 is not in the library of BC0001\n"),
          Error("traction: Error 0x303: Invalid input barcodes\n")}},
        {"one -b holds one barcode, commas and all", " -tra 1 -cmd container -b BC0001,BC0002", 2,
         {Error("traction: Error 0x303: Invalid media barcode specified: BC0001,BC0002\n"),
          Error("traction: Error 0x303: Invalid input barcodes\n")}},
        {"an unknown container", " -tra 1 -cmd container -container Barrel", 2,
         {Error("traction: Error 0x303: Invalid container name Barrel\n")}},
    };
    expectRuns(yclTRAction, cases, [&](const ytest::RunCase& c) {
        expectNoCallOnUsageError(c);
        EXPECT_TRUE(journal("YSDKSetTRAction").empty()) << c.what;
    });
}

// The words of -cmd, as the help page's note lists them, are the words of
// the action commands, each in the README's list of them too.
TEST_F(TRActionTest, TheHelpPageAndTheReadmeListEveryWordOfCmd) {
    const std::vector<std::string> words = {"reach",    "pick",   "return",  "abort", "container",
                                            "rollback", "delete", "suspend", "resume"};
    const std::string page = ytest::runCommand(yclTRAction, " -h").out;
    const size_t notes = page.find("\n-cmd takes one of these words, in any case:\n");
    ASSERT_NE(notes, std::string::npos) << page;
    std::vector<std::string> listed;
    for (size_t line = page.find('\n', notes + 1) + 1; line < page.size() && page[line] == ' ';
         line = page.find('\n', line) + 1)
        listed.push_back(page.substr(line + 1, page.find(' ', line + 1) - line - 1));
    EXPECT_EQ(listed, words);
    const std::string readme = ytest::readmeText();
    const size_t item = readme.find("- `yoperation traction -cmd`:");
    ASSERT_NE(item, std::string::npos) << "the README does not list the words of yoperation traction -cmd";
    const std::string list = readme.substr(item, readme.find("\n- ", item + 1) - item);
    for (const std::string& word : words) EXPECT_NE(list.find("`" + word + "`"), std::string::npos) << word;
}

// One action through its life, then a second: each word sends its code,
// and the Hubserve answers as the action's state allows.
TEST_F(TRActionTest, EachWordSendsItsCode) {
    const std::string refused =
        "traction: Error 0x400000b4: The current state of the Tapetrail action does not allow this command.\n";
    struct Case : ytest::RunCase {
        std::string operation;  // sent
        std::string lies;       // where BC0001 lies afterwards
    } cases[] = {
        {{"suspend", " -tra 1 -cmd SUSPEND", 0, {Text(kRan)}}, "0x6f", "Slot 1"},
        {{"a suspended action takes no pick", " -tra 1 -cmd pick", 2, {Error(refused)}}, "0x5d", "Slot 1"},
        {{"resume", " -tra 1 -cmd Resume", 0, {Text(kRan)}}, "0x70", "Slot 1"},
        {{"pick", " -tra 1 -cmd pick", 0, {Text(kRan)}}, "0x5d", "Slot 1"},
        {{"container without -container takes the media out of containers", " -tra 1 -cmd container", 0,
          {Text(kRan)}},
         "0x78", "Slot 1"},
        {{"reach", " -tra 1 -cmd reach", 0, {Text(kRan)}}, "0x5c", "Offsite Vault"},
        {{"return only after a reach: not twice", " -tra 1 -cmd return", 0, {Text(kRan)}}, "0x5e", "Slot 1"},
        {{"rollback of a returned action", " -tra 1 -cmd rollback", 2, {Error(refused)}}, "0x61", "Slot 1"},
        {{"delete", " -tra 1 -cmd delete", 0, {Text(kRan)}}, "0x2", "Slot 1"},
        {{"the action is gone", " -tra 1 -cmd abort", 2, {Error("traction: Error 0x303: Invalid action ID 1\n")}},
         "", "Slot 1"},
    };
    for (const Case& c : cases) {
        clearJournal();
        runOnce(yclTRAction, c);
        if (c.operation.empty())
            EXPECT_TRUE(journal("YSDKSetTRAction").empty()) << c.what;
        else
            EXPECT_EQ(lastSent("YSDKSetTRAction", "operation"), c.operation) << c.what;
        EXPECT_NE(whereBC0001Lies().find(c.lies), std::string::npos) << c.what << ": " << whereBC0001Lies();
    }

    ASSERT_EQ(ytest::runCommand(yclTapetrail, " -trp \"Nightly Vault\"").code, 0);
    const Case second[] = {
        {{"an unknown word is sent as 0 and refused by the Hubserve", " -tra 2 -cmd restart", 2,
          {Error("traction: Error 0x400000bf: The request names an operation the Hubserve does not know.\n")}},
         "0x0", "Slot 1"},
        {{"reach", " -tra 2 -cmd REACH", 0, {Text(kRan)}}, "0x5c", "Offsite Vault"},
        {{"rollback", " -tra 2 -cmd rollback", 0, {Text(kRan)}}, "0x61", "Slot 1"},
        {{"abort", " -tra 2 -cmd abort", 0, {Text(kRan)}}, "0x60", "Slot 1"},
        {{"an aborted action is not picked", " -tra 2 -cmd pick", 2, {Error(refused)}}, "0x5d", "Slot 1"},
    };
    for (const Case& c : second) {
        clearJournal();
        runOnce(yclTRAction, c);
        EXPECT_EQ(lastSent("YSDKSetTRAction", "operation"), c.operation) << c.what;
        EXPECT_NE(whereBC0001Lies().find(c.lies), std::string::npos) << c.what << ": " << whereBC0001Lies();
    }
}

TEST_F(TRActionTest, MediaAndContainerGoWithTheCommand) {
    struct Case : ytest::RunCase {
        std::string media;
        std::string container;
    } cases[] = {
        {{"no -b sends no media", " -tra 1 -cmd container", 0, {Text(kRan)}}, "", "0"},
        {{"-container alone adds its id to any word", " -tra 1 -cmd suspend -container \"BOX 1\"", 0, {Text(kRan)}},
         "",
         "1"},
        {{"a barcode in another case is no barcode", " -tra 1 -cmd resume -b bc0001", 2,
          {Error("traction: Error 0x303: Invalid media barcode specified: bc0001\n"),
           Error("traction: Error 0x303: Invalid input barcodes\n")}},
         "",
         ""},
        // Crate and CRATE, neither spelled so: the later.
        {{"the medium and the container", " -tra 1 -cmd resume -b BC0001 -container crate", 0, {Text(kRan)}},
         "1",
         "3"},
        {{"a medium of no action of this one", " -tra 1 -cmd container -b BC0002", 2,
          {Error("traction: Error 0x400000b5: A medium named is not one of the media of the Tapetrail action.\n")}},
         "2",
         "0"},
    };
    for (const Case& c : cases) {
        clearJournal();
        runOnce(yclTRAction, c);
        if (c.container.empty()) {
            EXPECT_TRUE(journal("YSDKSetTRAction").empty()) << c.what;
            continue;
        }
        EXPECT_EQ(lastSent("YSDKSetTRAction", "media"), c.media) << c.what;
        EXPECT_EQ(lastSent("YSDKSetTRAction", "container.id"), c.container) << c.what;
        EXPECT_EQ(lastSent("YSDKSetTRAction", "action.id"), "1") << c.what;
    }
}

TEST_F(TRActionTest, ListsTheActionsWithTheirPolicies) {
    changeHubcell("INSERT INTO tapetrail_actions(id, policy_id, state) VALUES (7, 3, 'Reached');");
    const ytest::RunCase cases[] = {
        {"the actions in the Hubserve's order", "", 0,
         {Text(ytest::Table({"ACTIONID", "POLICYNAME"}, {{"1", "Nightly Vault"}, {"7", "WEEKLY"}}))}},
        {"help", " -h", 0,
         {Text(ytest::SessionHelpPage("Lists down all the export TRActions configured in the hubcell", kListUsage,
                                      {}))}},
    };
    expectRuns(yclListTRActions, cases);
    expectFailuresPrintNothing(yclListTRActions, "traction", "",
                               {"YSDKInitialize", "YSDKGetTRActions", "YSDKDeInitialize"});
    changeHubcell("DELETE FROM tapetrail_actions;");
    expectRun(yclListTRActions, "", 0, {}, "no action prints nothing, not even the header");
}

}  // namespace tr_action_test
