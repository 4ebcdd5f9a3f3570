// yoperation setencryptionprops: the settings checked in order before the
// session opens, the values sent (-1 for what is not given), one request per
// client named exactly, between separator lines, the clients from an argument
// file, and the failures of the session.

#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ycommand/Commands.h"
#include "ysdk/Admin.h"

namespace set_encryption_props_test {

using ytest::Error;
using ytest::Text;

const std::string kUsage =
    "Usage: setencryptionprops [-hs hubserver] -c client -encryptdata encrypt [-cipher cipher] [-keylength keylength] "
    "[-synthfull synthfull] [-mediaaccess mediaaccess] [-tf tokenfile] [-tk token] [-af argsfile] [-h help]\n";
const std::string kSeparator = "******************************\n";
const std::vector<std::string> kSent{"client.id",     "encryptData",       "cipher",        "keyLength",
                                     "restoreAccess", "directMediaAccess", "syntheticFull", "passPhrase"};

std::string Updated(const std::string& name) {
    return "Updated client [" + name + "] encryption properties successfully.\n";
}
std::string Unknown(const std::string& name) {
    return "setencryptionprops: Error 0x303: Couldn't update client [" + name +
           "]  encryption properties. **Reason**: Invalid Client name " + name + "\n";
}
ytest::Printed Refused(const std::string& message) { return Error("setencryptionprops: Error 0x303: " + message + "\n"); }
ytest::Printed Missing(const std::string& message) { return Error("setencryptionprops: Error 0x302: " + message + "\n"); }

class SetEncryptionPropsTest : public ytest::CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        traceCalls();
    }

    // The client ids of the requests sent, in order.
    std::vector<std::string> updatedIds() {
        std::vector<std::string> ids;
        for (const auto& entry : journal("YSDKSetClientEncryptionProps")) ids.push_back(entry.field("client.id"));
        return ids;
    }
};

TEST_F(SetEncryptionPropsTest, SettingsAreCheckedInOrderBeforeTheSessionOpens) {
    const ytest::Printed usage = Text(kUsage + ytest::kUsageHint);
    const std::string c = " -c linux01";
    const ytest::RunCase cases[] = {
        {"-tf with -tk, before no client", " -tf t.token -tk abc", 1,
         {Refused("Options -tk and -tf cannot be used together. Either give the token or the token file")}},
        {"no client, before no encrypt data", " -encryptdata x", 1, {Missing("Client name not specified"), usage}},
        {"a -c without a name", " -c -encryptdata y", 1, {Missing("Client name not specified"), usage}},
        {"no encrypt data", c, 1, {Missing("Encrypt Data option not specified"), usage}},
        {"-encryptdata without a value", c + " -encryptdata", 1, {Missing("Encrypt Data option not specified"), usage}},
        {"encrypt data yes", c + " -encryptdata yes", 1, {Refused("Encrypt Data option should be either y or n")}},
        {"encrypt data Yes", c + " -encryptdata Yes", 1, {Refused("Encrypt Data option should be either y or n")}},
        {"encrypt data 1", c + " -encryptdata 1", 1, {Refused("Encrypt Data option should be either y or n")}},
        {"a bad encrypt data before a bad cipher", c + " -encryptdata 1 -cipher x", 1,
         {Refused("Encrypt Data option should be either y or n")}},
        {"a cipher with a suffix, as typed", c + " -encryptdata y -cipher AES256 -keylength 64", 1,
         {Refused("Invalid Data Encryption Algorithm AES256. Possible values are BLOWFISH, AES, SERPENT, TWOFISH, "
                  "3-DES and GOST.")}},
        {"3DES without its dash", c + " -encryptdata y -cipher 3DES", 1,
         {Refused("Invalid Data Encryption Algorithm 3DES. Possible values are BLOWFISH, AES, SERPENT, TWOFISH, "
                  "3-DES and GOST.")}},
        {"a key length with a leading zero, before bad media access", c + " -encryptdata y -keylength 0128 "
                                                                          "-mediaaccess none",
         1, {Refused("Invalid Key Length 0128")}},
        {"a key length of another size", c + " -encryptdata y -keylength 512", 1, {Refused("Invalid Key Length 512")}},
        {"media access as typed, before a bad synthetic full", c + " -encryptdata n -mediaaccess NoAccesS2 "
                                                                   "-synthfull x",
         1, {Refused("Invalid Direct Media Access Type NoAccesS2.")}},
        {"synthetic full yes answers 2", c + " -encryptdata n -synthfull yes", 2,
         {Refused("Enable Syntatic Full option should be either y or n")}},
        {"-cipher without a value", c + " -encryptdata y -cipher -keylength 128", 1,
         {Missing("cipher option not specified."), usage}},
        {"-keylength without a value", c + " -keylength", 1, {Missing("keylength option not specified."), usage}},
        {"-keylength with an empty value", c + " -keylength \"\" -encryptdata y", 1,
         {Missing("keylength option not specified."), usage}},
        {"-synthfull without a value, before no encrypt data", c + " -synthfull", 1,
         {Missing("synthfull option not specified."), usage}},
        {"-mediaaccess without a value", c + " -MEDIAACCESS -encryptdata y", 1,
         {Missing("mediaaccess option not specified."), usage}},
        {"a host of 256 characters", c + " -encryptdata y -hs " + std::string(256, 'h'), 1,
         {Error("setencryptionprops: Error 0x305: Hubserver host name cannot be more than 255 characters\n")}},
        {"an unsupported option", c + " -encryptdata y -passphrase x", 1,
         {Error("setencryptionprops: Error 0x301: Unsupported option -passphrase\n"), usage}},
    };
    expectRuns(yclSetEncryptionProps, cases, [&](const ytest::RunCase& run) {
        EXPECT_TRUE(calls().empty()) << run.what;
    });
}

TEST_F(SetEncryptionPropsTest, TheSettingsGivenAreSentAndTheOthersTravelAsMinusOne) {
    struct Case {
        const char* what;
        std::string settings;
        std::vector<std::string> sent;  // after the client id, in the order of kSent
    };
    const Case cases[] = {
        {"encrypt data alone", " -encryptdata y", {"1", "-1", "-1", "-1", "-1", "-1", "empty"}},
        {"N", " -encryptdata N", {"0", "-1", "-1", "-1", "-1", "-1", "empty"}},
        {"every setting", " -encryptdata Y -cipher Blowfish -keylength 256 -synthfull N -mediaaccess PASSWORD",
         {"1", "2", "256", "-1", "0", "0", "empty"}},
        {"aes, 128, y, noaccess", " -encryptdata n -cipher aes -keylength 128 -synthfull y -mediaaccess noaccess",
         {"0", "3", "128", "-1", "2", "1", "empty"}},
        {"serpent", " -encryptdata y -cipher SERPENT", {"1", "4", "-1", "-1", "-1", "-1", "empty"}},
        {"twofish", " -encryptdata y -cipher twofish", {"1", "5", "-1", "-1", "-1", "-1", "empty"}},
        {"3-des", " -encryptdata y -cipher 3-Des", {"1", "6", "-1", "-1", "-1", "-1", "empty"}},
        {"gost", " -encryptdata y -cipher gost", {"1", "8", "-1", "-1", "-1", "-1", "empty"}},
    };
    for (const Case& c : cases) {
        clearJournal();
        expectRun(yclSetEncryptionProps, " -c linux01" + c.settings, 0,
                  {Text(kSeparator), Text(Updated("linux01")), Text(kSeparator)}, c.what);
        std::vector<std::string> sent{"1"};
        sent.insert(sent.end(), c.sent.begin(), c.sent.end());
        expectSent("YSDKSetClientEncryptionProps", kSent, sent, c.what);
    }
    clearJournal();
    ytest::runCommand(yclSetEncryptionProps, " -c linux01 -encryptdata y");
    EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKGetClients", "YSDKSetClientEncryptionProps",
                                                 "YSDKDeInitialize"}));
}

TEST_F(SetEncryptionPropsTest, EachClientIsUpdatedBetweenSeparatorsAndABadNameStopsNoOther) {
    struct Case : ytest::RunCase {
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        {{"two -c options and a comma list", " -c linux01,,winsrv01 -encryptdata y -c mixed13", 0,
          {Text(kSeparator), Text(Updated("linux01")), Text(kSeparator), Text(Updated("winsrv01")), Text(kSeparator),
           Text(Updated("mixed13")), Text(kSeparator)}},
         {"1", "2", "3"}},
        {{"a name given twice is updated twice", " -c linux01,linux01 -encryptdata y", 0,
          {Text(kSeparator), Text(Updated("linux01")), Text(kSeparator), Text(Updated("linux01")), Text(kSeparator)}},
         {"1", "1"}},
        {{"one bad name among good ones", " -c linux01,nosuch,winsrv01 -encryptdata y", 2,
          {Text(kSeparator), Text(Updated("linux01")), Text(kSeparator), Error(Unknown("nosuch")), Text(kSeparator),
           Text(Updated("winsrv01")), Text(kSeparator)}},
         {"1", "2"}},
        {{"names match exactly, case included", " -c OLDHOST,oldhost,Linux01,linux0,linux011 -encryptdata y", 2,
          {Text(kSeparator), Text(Updated("OLDHOST")), Text(kSeparator), Text(Updated("oldhost")), Text(kSeparator),
           Error(Unknown("Linux01")), Text(kSeparator), Error(Unknown("linux0")), Text(kSeparator),
           Error(Unknown("linux011")), Text(kSeparator)}},
         {"6", "5"}},
    };
    expectRuns(yclSetEncryptionProps, cases, [&](const Case& c) {
        std::vector<std::string> twice = c.ids;
        twice.insert(twice.end(), c.ids.begin(), c.ids.end());
        EXPECT_EQ(updatedIds(), twice) << c.what;
        // The session is closed on every road, a bad name's included.
        EXPECT_EQ(calls().back(), "YSDKDeInitialize") << c.what;
    });
}

TEST_F(SetEncryptionPropsTest, ARefusedClientStopsNoOtherAndAFailingCloseAfterTheChangesOnlyWarns) {
    const std::string unreachableLine = "setencryptionprops: Error 0x202: The Hubserve cannot be reached\n";
    // The second request fails; the first and third clients are updated.
    failCall("YSDKSetClientEncryptionProps", 0x202, 1, 2);
    const ytest::CommandRun refused = ytest::runCommand(yclSetEncryptionProps, " -c linux01,winsrv01,mixed13 -encryptdata y");
    clearFaults();
    EXPECT_EQ(refused.code, 2);
    EXPECT_EQ(refused.out, kSeparator + Updated("linux01") + kSeparator + kSeparator + Updated("mixed13") + kSeparator);
    EXPECT_EQ(refused.err, unreachableLine);
    EXPECT_EQ(updatedIds(), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(calls().back(), "YSDKDeInitialize");

    const ytest::Printed unreachable = Error(unreachableLine);
    struct Case {
        const char* call;
        std::vector<ytest::Printed> printed;
    };
    const Case cases[] = {
        {"YSDKInitialize", {unreachable}},
        {"YSDKGetClients", {unreachable}},
    };
    for (const Case& c : cases) {
        failCall(c.call, 0x202);
        expectRun(yclSetEncryptionProps, " -c linux01 -encryptdata y", 2, c.printed, c.call);
        clearFaults();
    }
    // Every client updated: a failing close only warns. With a refused client
    // the code stays 2 and the close's error line follows.
    expectCloseFailureWarns(yclSetEncryptionProps, "setencryptionprops", " -c linux01 -encryptdata y",
                            {Text(kSeparator), Text(Updated("linux01")), Text(kSeparator)});
    failCall("YSDKDeInitialize", 0x202);
    expectRun(yclSetEncryptionProps, " -c linux01,nosuch -encryptdata y", 2,
              {Text(kSeparator), Text(Updated("linux01")), Text(kSeparator), Error(Unknown("nosuch")),
               Text(kSeparator), unreachable},
              "a refused client and a failing close");
    clearFaults();
    answerNullArray("YSDKGetClients");
    expectRun(yclSetEncryptionProps, " -c linux01 -encryptdata y", 2,
              {Text(kSeparator), Error(Unknown("linux01")), Text(kSeparator)}, "no clients listed");
}

TEST_F(SetEncryptionPropsTest, TheArgumentFileGivesTheSettingsAndReplacesTheClientsBeforeIt) {
    const std::string file = root + "/encryption.args";
    ytest::writeFile(file, "[server]\nhs1.example.com\n[client]\nwinsrv01\nmixed13,linux01\n[encryptdata]\ny\n"
                           "[cipher]\ngost\n[keylength]\n256\n[synthfull]\nn\n[mediaaccess]\nnoaccess\n");
    expectRun(yclSetEncryptionProps, " -c linux01 -af " + file + " -c mixed12", 2,
              {Text(kSeparator), Text(Updated("winsrv01")), Text(kSeparator), Error(Unknown("mixed13,linux01")),
               Text(kSeparator), Text(Updated("mixed12")), Text(kSeparator)});
    EXPECT_EQ(updatedIds(), (std::vector<std::string>{"2", "4", "2", "4"}));
    expectSent("YSDKSetClientEncryptionProps", {"encryptData", "cipher", "keyLength", "syntheticFull",
                                                "directMediaAccess"},
               {"1", "8", "256", "0", "2"}, "from the file");

    // Options after -af win over the file's keys.
    clearJournal();
    expectRun(yclSetEncryptionProps, " -af " + file + " -cipher aes -c linux01", 2,
              {Text(kSeparator), Text(Updated("winsrv01")), Text(kSeparator), Error(Unknown("mixed13,linux01")),
               Text(kSeparator), Text(Updated("linux01")), Text(kSeparator)});
    expectSent("YSDKSetClientEncryptionProps", {"cipher"}, {"3"}, "-cipher after -af");

    const std::string missing = root + "/none.args";
    expectRun(yclSetEncryptionProps, " -c linux01 -encryptdata y -af " + missing, 1,
              {Error("setencryptionprops: Error 0x30a: Unable to open the file [" + missing +
                     "] given with the option -af.\n")});
}

TEST_F(SetEncryptionPropsTest, HelpAndTheDebugLog) {
    const std::string helpPage = ytest::HelpPage(
        "Set encryption properties for the given client", kUsage,
        {{"hs", "Hubserver host name"},
         {"c", "Client computer name"},
         {"encryptdata", "Encrypt Data(y|n)"},
         {"cipher", "Data Encryption Algorithm(BLOWFISH|AES|SERPENT|TWOFISH|3-DES|GOST)"},
         {"keylength", "Key Length(128|256)"},
         {"synthfull", "Enable Syntetic Full (y|n)"},
         {"mediaaccess", "Direct Media Access (password|noaccess)"},
         {"tf", "Reads token from a file"},
         {"tk", "Token string"},
         {"af", "Reads arguments from a file"},
         {"h", "Displays help"}});
    expectRun(yclSetEncryptionProps, " -c linux01 -h", 0, {Text(helpPage)});

    setSetting("Log", "level", "10");
    ytest::runCommand(yclSetEncryptionProps, " -c linux01 -encryptdata y -cipher Aes -synthfull n");
    const std::string log = ytest::readFile(instance + "/Log/ycommand.log");
    // Each call is one line of the log, its own line ends written escaped.
    EXPECT_NE(log.find("Command Line Input:\\nHubserve:[]\\nEncrypt Data:[y]\\nCipher:[Aes]\\nKey Length:[]\\n"
                       "Restore Access:[]\\nsynthFull:[n]\\nDirect Media Access:[]\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("HubServer Host Name:[hs1.example.com]"), std::string::npos) << log;
    EXPECT_NE(log.find("Updated Client [linux01] encryption properties Successfully."), std::string::npos) << log;
}

// Across processes: a tool process sets the properties, and the admin tool
// shows them as the Hubserve keeps them.
TEST_F(SetEncryptionPropsTest, AToolProcessSetsWhatTheHubserveKeeps) {
    ytest::ProcessRun set = ytest::runTool(
        "yoperation", {"setencryptionprops", "-c", "winsrv01", "-encryptdata", "y", "-cipher", "twofish"});
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(set.out, kSeparator + Updated("winsrv01") + kSeparator);
    ytest::ProcessRun keylength = ytest::runTool(
        "yoperation", {"setencryptionprops", "-c", "winsrv01", "-encryptdata", "n", "-keylength", "128"});
    EXPECT_EQ(keylength.status, 0) << keylength.err;
    ytest::ProcessRun shown = ytest::runTool("ysdkadmin", {"encryption", kHost, "2"});
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.out, "encryptData\t0\ncipher\t5\nkeyLength\t128\nrestoreAccess\tnot set\n"
                         "directMediaAccess\tnot set\nsyntheticFull\tnot set\npassPhrase\tnone\n");
    EXPECT_EQ(ytest::runTool("ysdkadmin", {"encryption", kHost, "999"}).status, 2);
}

}  // namespace set_encryption_props_test
