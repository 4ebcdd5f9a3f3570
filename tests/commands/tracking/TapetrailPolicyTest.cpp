// ycreate trp and ymodify trp: the checks before the session, the places,
// containers, storage policies and copies resolved into the request, and
// what the request carries: sources in the order libraries, shelves,
// export locations; the words "all" and "any"; the flags and the rule.

#include <string>
#include <utility>
#include <vector>

#include "commands/tracking/TrackingFixture.h"

namespace tapetrail_policy_test {

using ytest::Error;
using ytest::Text;

const std::string kCreateUsage =
    "Usage: trp [-hs hubserver] -trp trpolicyname [-desc description] [-autoack autoack] [-dueback dueback] "
    "-srctype sourcetype -srcname sourcename [-transit transitlocation] -desttype desttype -destname destname "
    "[-silocontainer silocontainer] [-delaytime delaytime] [-quittime quittime] [-limitcount nummediatomove] "
    "[-usevms usevms] [-sp sp] [-spc spc] [-container sourcename] [-cap capacity] [-pattern pattern] "
    "[-tf tokenfile] [-tk token] [-h]\n";
const std::string kModifyUsage =
    "Usage: trp [-hs hubserver] -trp trpolicyname [-newname newname] [-desc description] [-autoack autoack] "
    "[-dueback dueback] [-srctype sourcetype] [-srcname sourcename] [-transit transitlocation] "
    "[-desttype desttype] [-destname destname] [-silocontainer silocontainer] [-delaytime delaytime] "
    "[-quittime quittime] [-limitcount nummediatomove] [-usevms usevms] [-sp sp] [-spc spc] "
    "[-container sourcename] [-cap capacity] [-pattern pattern] [-tf tokenfile] [-tk token] [-h]\n";
const std::string kCreated = "Created TapetrailPolicy successfully.\n";
const std::string kModified = "Modified TapetrailPolicy successfully.\n";

std::vector<ytest::HelpOption> PolicyHelp(bool modify) {
    std::vector<ytest::HelpOption> options = {
        {"trp", "Tapetrail Policy name to be created"},
        {"desc", "Description"},
        {"autoack", "Auto Acknowledge"},
        {"dueback", "Due Back Policy"},
        {"srctype", "Source Location Type. 100:Lib 200:Loc 300:Shelf"},
        {"srcname", "Source Location Name"},
        {"transit", "Transit Location"},
        {"desttype", "Destination Type. 100:Lib 200:Loc 300:Shelf"},
        {"destname", "Destination Name"},
        {"silocontainer", "Separate container for SILO"},
        {"delaytime", "Export delay minutes"},
        {"quittime", "Minutes before pend export"},
        {"limitcount", "Number of media to move"},
        {"usevms", "Use Virtual Mail Slots"},
        {"sp", modify ? "Storage Policy. Pass ALL to select all sp" : "Storage Policy. Pass ALL to select all"},
        {"spc", "Storage Policy Copy. Pass ALL to select all"},
        {"container", "Container Name"},
        {"cap", "Container Capacity"},
        {"pattern", "Container Pattern"},
    };
    if (modify) options.insert(options.begin() + 1, {"newname", "New TR Policy name"});
    return options;
}

// The rule without a due-back rule: 0x60010 third, the media count sixth, -1 thirteenth.
std::string Rule(int mediaCount, int ruleId = 0) {
    return std::to_string(ruleId) + "|0|393232|0|0|" + std::to_string(mediaCount) + "|0|0|0|0|0|0|-1|0|0";
}
const std::string kDueBackRule = "0|0|0|0|0|0|0|0|0|0|0|0|0|0|0";

class TapetrailPolicyTest : public ytest::TrackingTest {};

TEST_F(TapetrailPolicyTest, CreationRefusesBeforeTheSession) {
    const std::string usage = kCreateUsage + ytest::kUsageHint;
    const std::string p1023(1023, 'p');
    const ytest::RunCase cases[] = {
        {"help", " -h", 0,
         {Text(ytest::SessionHelpPage("Creates a new export Tapetrail Policy", kCreateUsage, PolicyHelp(false)))}},
        {"no policy name", " -srctype 100 -srcname \"Tape Library 1\"", 1,
         {Error("trp: Error 0x302: TapetrailPolicy name not specified\n"), Text(usage)}},
        {"a name of 129 characters", " -trp " + std::string(129, 'n'), 1,
         {Error("trp: Error 0x305: TapetrailPolicy name cannot be more than 128 characters\n")}},
        {"a source kind outside the three", " -trp P -srctype 150", 1,
         {Error("trp: Error 0x301: Unsupported source type -150\n")}},
        {"a destination kind without a number", " -trp P -desttype library", 1,
         {Error("trp: Error 0x301: Unsupported source type -0\n")}},
        {"a bad kind ends the reading before a later -h", " -trp P -srctype 400 -h", 1,
         {Error("trp: Error 0x301: Unsupported source type -400\n")}},
        {"-h before a bad kind prints the help", " -h -srctype 400", 0,
         {Text(ytest::SessionHelpPage("Creates a new export Tapetrail Policy", kCreateUsage, PolicyHelp(false)))}},
        {"-newname belongs to the modification", " -trp P -newname Q", 1,
         {Error("trp: Error 0x301: Unsupported option -newname\n"), Text(usage)}},
        {"a source name that does not fit", " -trp P -srctype 100 -srcname " + p1023 + "p", 1,
         {Error("trp: Error 0x305: Source Location Name cannot be more than 1023 characters\n")}},
        {"a storage policy name that does not fit", " -trp P -sp " + p1023 + "p -spc Primary", 1,
         {Error("trp: Error 0x305: Storage Policy cannot be more than 1023 characters\n")}},
        {"a copy name that does not fit", " -trp P -sp SP_Daily -spc " + p1023 + "p", 1,
         {Error("trp: Error 0x305: Storage Policy Copy cannot be more than 1023 characters\n")}},
        {"a description that does not fit", " -trp P -desc " + p1023 + "p", 1,
         {Error("trp: Error 0x305: Description cannot be more than 1023 characters\n")}},
        {"a container pattern that does not fit", " -trp P -pattern " + p1023 + "p", 1,
         {Error("trp: Error 0x305: Container Pattern cannot be more than 1023 characters\n")}},
        // The longest names that fit are looked up.
        {"a source name of 1023 characters", " -trp P -srctype 100 -srcname " + p1023, 2,
         {Error("trp: Error 0x303: Invalid source library name " + p1023 + "\n")}},
        {"a storage policy name of 1023 characters", " -trp P -sp " + p1023 + " -spc Primary", 2,
         {Error("trp: Error 0x303: Invalid Storage Policy name " + p1023 + "\n")}},
        {"the token conflict", " -trp P -tf /tmp/token -tk abc", 2,
         {Error("trp: Error 0x303: Options -t and -tf cannot be used together. Either give the token or the token "
                "file\n")}},
    };
    expectRuns(yclCreateTapetrailPolicy, cases, [&](const ytest::RunCase& c) {
        expectNoCallOnUsageError(c);
        EXPECT_TRUE(journal("YSDKSetTapetrailPolicy").empty()) << c.what;
    });
    EXPECT_EQ(listed(yclListTRPs), (std::vector<std::string>{"Nightly Vault", "Weekly", "WEEKLY"}));
}

// What a successful creation sends, field by field, and which lists it did not read.
struct SentCase {
    const char* what;
    std::string args;  // after -trp
    std::vector<std::pair<std::string, std::string>> sent;
    std::vector<std::string> unread;  // lists the command did not ask for
};

TEST_F(TapetrailPolicyTest, CreationSendsTheDefinitionResolved) {
    const SentCase cases[] = {
        {"sources in the order libraries, shelves, export locations; one before any kind is left out",
         " -srcname stray -srctype 300 -srcname \"shelf a\" -srctype 200 -srcname \"courier van\" -srctype 100 "
         "-srcname \"Tape Library 1\" -srcname \"OLD LIBRARY\" -desttype 200 -destname \"Offsite Vault\"",
         {{"sources", "0x11:1:Tape Library 1|0x11:3:OLD LIBRARY|0x21:61:shelf a|0x2:2:courier van"},
          {"destination", "0x2:1:Offsite Vault"}},
         {}},
        {"a long name, then a short one", " -srctype 100 -srcname \"Tape Library 1\" -srcname \"Disk Library\"",
         {{"sources", "0x11:1:Tape Library 1|0x11:2:Disk Library"}},
         {}},
        {"all of a kind alone is sent, the others neither looked up nor sent",
         " -srctype 100 -srcname L1 -srcname ALL -srcname L2 -srctype 300 -srcname all -srctype 200 -srcname All "
         "-srcname nowhere -desttype 100 -destname any",
         {{"sources", "0x11:-1:ALL|0x21:-1:all|0x2:-1:All"}},
         {"YSDKGetMediaLibraries", "YSDKGetMediaShelves", "YSDKGetLocations"}},
        {"any library as the destination", " -desttype 100 -destname ANY",
         {{"destination", "0x11:0:ANY"}},
         {"YSDKGetMediaLibraries"}},
        {"a library destination", " -desttype 100 -destname \"disk library\"",
         {{"destination", "0x11:2:disk library"}},
         {}},
        {"two destination kinds: both looked up, the last decides",
         " -desttype 300 -destname \"Shelf A\" -desttype 100 -destname \"Shelf A\"",
         {{"destination", "0x21:60:Shelf A"}},
         {}},
        {"a specific copy together with all copies sends only the all entry",
         " -sp SP_Daily -spc Primary -sp all -spc primary",
         {{"copies", "0:all/0:primary"}},
         {"YSDKGetStoragePolicies", "YSDKGetStoragePolicyCopies"}},
        {"every copy of one policy and one copy of another",
         " -sp SP_Daily -spc ALL -sp sp_weekly -spc primary",
         {{"copies", "1:SP_Daily/0:ALL|2:sp_weekly/3:primary"}},
         {}},
        {"-sp without -spc sends no copy", " -sp SP_Daily", {{"copies", ""}}, {"YSDKGetStoragePolicies"}},
        {"-spc without any -sp sends no copy", " -spc Primary", {{"copies", ""}}, {"YSDKGetStoragePolicies"}},
        {"a transit location", " -transit \"COURIER VAN\"",
         {{"transit", "0x0:2:COURIER VAN"}, {"flags", "0x3"}},
         {}},
        {"the flag bits", " -autoack -silocontainer -usevms YES -usevms maybe -transit \"Courier Van\"",
         {{"flags", "0x37"}},
         {}},
        {"-usevms without a value leaves the flag off", " -usevms", {{"flags", "0x1"}}, {}},
        {"-usevms no turns it off again", " -usevms 1 -usevms no", {{"flags", "0x1"}}, {}},
        {"the rule without a due-back rule", " -limitcount 7 -delaytime 30 -quittime 45",
         {{"rule", Rule(7)}, {"delayTime", "30"}, {"quitTime", "45"}},
         {}},
        {"the rule's media count defaults to 10", "", {{"rule", Rule(10)}}, {}},
        {"with -dueback the media count has no effect", " -dueback -limitcount 5", {{"rule", kDueBackRule}}, {}},
        {"a container: its pattern and capacity are not sent", " -container \"box 1\" -pattern VAULT-## -cap 20",
         {{"container.id", "1"}, {"container.name", "box 1"}, {"container.capacity", "0"}},
         {}},
        {"a pattern without -cap sends the capacity 50", " -pattern VAULT-##",
         {{"container.id", "0"}, {"container.name", "VAULT-##"}, {"container.capacity", "50"}},
         {"YSDKGetContainers"}},
        {"-cap without a value sends 0", " -pattern VAULT-## -cap", {{"container.capacity", "0"}}, {}},
    };
    int n = 0;
    for (const SentCase& c : cases) {
        clearJournal();
        const std::string name = "Policy " + std::to_string(++n);
        std::string args = " -trp \"" + name + "\"" + c.args;
        if (c.args.find("-desttype") == std::string::npos) args += " -desttype 200 -destname \"Offsite Vault\"";
        runOnce(yclCreateTapetrailPolicy, {c.what, args, 0, {Text(kCreated)}});
        EXPECT_EQ(lastSent("YSDKSetTapetrailPolicy", "operation"), "1") << c.what;
        EXPECT_EQ(lastSent("YSDKSetTapetrailPolicy", "policy.name"), name) << c.what;
        for (const auto& [field, value] : c.sent) EXPECT_EQ(lastSent("YSDKSetTapetrailPolicy", field), value) << c.what;
        for (const std::string& list : c.unread) EXPECT_TRUE(journal(list).empty()) << c.what << ": " << list;
    }
}

TEST_F(TapetrailPolicyTest, AFirstCreationOnlyNeedsItsName) {
    const std::string name(128, 'n');
    runOnce(yclCreateTapetrailPolicy, {"a name of 128 characters alone", " -trp " + name, 0, {Text(kCreated)}});
    EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKGetTapetrailPolicies",
                                                 "YSDKSetTapetrailPolicy", "YSDKDeInitialize"}));
    const std::vector<std::pair<std::string, std::string>> sent = {
        {"policy.id", "0"},  {"policy.name", name},  {"flags", "0x1"},         {"description", ""},
        {"sources", ""},     {"destination", "0x0:0:"}, {"transit", "0x0:0:"}, {"copies", ""},
        {"rule", Rule(10)},  {"container.id", "0"},  {"container.name", ""},   {"container.capacity", "0"},
    };
    for (const auto& [field, value] : sent) EXPECT_EQ(lastSent("YSDKSetTapetrailPolicy", field), value) << field;
}

TEST_F(TapetrailPolicyTest, CreationFailsOnWhatItCannotResolve) {
    const std::string dest = " -desttype 200 -destname \"Offsite Vault\"";
    const ytest::RunCase cases[] = {
        {"a duplicate in another case", " -trp \"NIGHTLY VAULT\"", 2,
         {Error("trp: Error 0x303: Duplicate TapetrailPolicy name NIGHTLY VAULT\n")}},
        {"an unknown container", " -trp P -container Barrel -pattern X", 2,
         {Error("trp: Error 0x303: Invalid container name Barrel\n")}},
        {"a stationary transit location", " -trp P -transit \"offsite VAULT\"" + dest, 2,
         {Error("trp: Error 0x303: Location is not transit: offsite VAULT\n")}},
        {"an unknown transit location", " -trp P -transit Lorry" + dest, 2,
         {Error("trp: Error 0x303: Invalid transit location name Lorry\n")}},
        {"an unknown destination location beside a good transit location",
         " -trp P -transit \"Courier Van\" -desttype 200 -destname Cellar", 2,
         {Error("trp: Error 0x303: Invalid destination location name Cellar\n")}},
        {"an unknown source location", " -trp P -srctype 200 -srcname Attic" + dest, 2,
         {Error("trp: Error 0x303: Invalid source export location name Attic\n")}},
        {"an unknown destination library", " -trp P -desttype 100 -destname \"Tape Library\"", 2,
         {Error("trp: Error 0x303: Invalid destination library name Tape Library\n")}},
        {"an unknown source library: a name that another extends", " -trp P -srctype 100 -srcname \"Tape\"" + dest,
         2, {Error("trp: Error 0x303: Invalid source library name Tape\n")}},
        {"any is a word of library destinations only", " -trp P -desttype 300 -destname any", 2,
         {Error("trp: Error 0x303: Invalid destination shelf name any\n")}},
        {"an unknown source shelf", " -trp P -srctype 300 -srcname \"Shelf B\"" + dest, 2,
         {Error("trp: Error 0x303: Invalid source shelf name Shelf B\n")}},
        {"a copy before any storage policy, a storage policy after it", " -trp P -spc Primary -sp SP_Daily" + dest,
         2, {Error("trp: Error 0x303: Invalid Storage Policy name \n")}},
        {"an unknown copy", " -trp P -sp SP_Daily -spc Tertiary" + dest, 2,
         {Error("trp: Error 0x303: Invalid Storage Policy Copy name Tertiary\n")}},
    };
    for (const ytest::RunCase& c : cases) {
        clearJournal();
        runOnce(yclCreateTapetrailPolicy, c);
        EXPECT_TRUE(journal("YSDKSetTapetrailPolicy").empty()) << c.what;
    }
    EXPECT_EQ(listed(yclListTRPs), (std::vector<std::string>{"Nightly Vault", "Weekly", "WEEKLY"}));
}

TEST_F(TapetrailPolicyTest, TheHubserveRefusesWhatItCannotCarryOut) {
    // A library source that lies in another library list than the shelves.
    runOnce(yclCreateTapetrailPolicy,
            {"a shelf named as a library", " -trp P -srctype 100 -srcname \"Shelf A\"", 2,
             {Error("trp: Error 0x40000090: The Hubcell holds no library of that id or name.\n")}});
    failCall("YSDKSetTapetrailPolicy", 0x202, 1);
    runOnce(yclCreateTapetrailPolicy,
            {"a failing set", " -trp P", 2, {Error("trp: Error 0x202: The Hubserve cannot be reached\n")}});
    failCall("YSDKDeInitialize", 0x202, 1);
    runOnce(yclCreateTapetrailPolicy,
            {"a failing close after the success line", " -trp P", 0,
             {Text(kCreated), Error(ytest::CloseFailedWarning("trp", ytest::kUnreachable))}});
    EXPECT_EQ(listed(yclListTRPs), (std::vector<std::string>{"Nightly Vault", "Weekly", "WEEKLY", "P"}));
}

// A modification starts from the stored definition of Nightly Vault (Tape
// Library 1 to Offsite Vault, SP_Daily's Primary copy, rule 11 of 10 media)
// and changes only what its options name; each case starts from the one
// before it. What it keeps goes with the names the Hubserve holds.
TEST_F(TapetrailPolicyTest, ModificationChangesWhatItsOptionsName) {
    struct Case {
        const char* what;
        std::string args;  // after -trp "Nightly Vault"
        std::vector<std::pair<std::string, std::string>> sent;
    } cases[] = {
        {"no option but the name: the stored definition as it stands", "",
         {{"operation", "3"},
          {"policy.id", "1"},
          {"policy.name", "Nightly Vault"},
          {"flags", "0x1"},
          {"description", ""},
          {"sources", "0x11:1:Tape Library 1"},
          {"destination", "0x2:1:Offsite Vault"},
          {"transit", "0x0:0:"},
          {"copies", "1:SP_Daily/1:Primary"},
          {"rule", Rule(10, 11)},
          {"container.id", "0"},
          {"container.name", ""},
          {"container.capacity", "0"}}},
        {"a description and a transit location", " -desc \"To the vault\" -transit \"courier van\"",
         {{"description", "To the vault"},
          {"transit", "0x0:2:courier van"},
          {"flags", "0x3"},
          {"sources", "0x11:1:Tape Library 1"},
          {"rule", Rule(10, 11)}}},
        {"the media count, flags and times", " -limitcount 3 -autoack -delaytime 5",
         {{"rule", Rule(3, 11)},
          {"flags", "0x13"},
          {"delayTime", "5"},
          {"quitTime", "0"},
          {"description", "To the vault"},
          {"transit", "0x0:2:Courier Van"}}},
        {"an empty -transit takes the transit location away", " -transit \"\" -usevms yes",
         {{"transit", "0x0:0:"}, {"flags", "0x15"}, {"delayTime", "5"}}},
        {"the sources", " -srctype 300 -srcname \"shelf a\" -srctype 100 -srcname all",
         {{"sources", "0x11:-1:all|0x21:61:shelf a"}, {"destination", "0x2:1:Offsite Vault"}}},
        {"the destination", " -desttype 100 -destname any",
         {{"destination", "0x11:0:any"}, {"sources", "0x11:-1:all|0x21:61:SHELF A"}, {"copies", "1:SP_Daily/1:Primary"}}},
        {"the copies", " -sp all -spc all", {{"copies", "0:all/0:all"}, {"rule", Rule(3, 11)}}},
        {"a pattern without -cap sends the capacity 50", " -pattern VT##",
         {{"container.name", "VT##"}, {"container.capacity", "50"}}},
        {"-cap alone changes the pattern's capacity", " -cap 20",
         {{"container.name", "VT##"}, {"container.capacity", "20"}}},
        {"a container", " -container crate", {{"container.id", "3"}, {"container.name", "crate"}}},
        {"the due-back rule", " -dueback", {{"rule", "11|0|0|0|0|0|0|0|0|0|0|0|0|0|0"}}},
        {"a rename keeps the definition",
         " -newname \"Vault Run\"",
         {{"policy.name", "Vault Run"},
          {"description", "To the vault"},
          {"flags", "0x15"},
          {"sources", "0x11:-1:all|0x21:61:SHELF A"},
          {"destination", "0x11:0:any"},
          {"copies", "0:all/0:all"},
          {"rule", "11|0|0|0|0|0|0|0|0|0|0|0|0|0|0"},
          {"container.id", "3"},
          {"delayTime", "5"}}},
    };
    std::string name = "Nightly Vault";
    for (const Case& c : cases) {
        clearJournal();
        runOnce(yclModifyTRPolicy, {c.what, " -trp \"" + name + "\"" + c.args, 0, {Text(kModified)}});
        for (const auto& [field, value] : c.sent) EXPECT_EQ(lastSent("YSDKSetTapetrailPolicy", field), value) << c.what;
        EXPECT_EQ(lastSent("YSDKGetTapetrailPolicyDefinition", "policy.id"), "1") << c.what;
        name = lastSent("YSDKSetTapetrailPolicy", "policy.name");
    }
    EXPECT_EQ(listed(yclListTRPs), (std::vector<std::string>{"Vault Run", "Weekly", "WEEKLY"}));
}

// Each stored field of a policy, set apart from the value a policy made with
// its name alone has, stays as it was through a modification that names
// another field; the field named changes.
TEST_F(TapetrailPolicyTest, ModificationKeepsEveryStoredFieldItDoesNotName) {
    changeHubcell(
        "UPDATE tapetrail_policies SET description = 'To the vault', quit_time = 30, delay_time = 5 "
        "WHERE id = 1;");
    struct Field {
        const char* name;
        std::string query;  // the value stored
        std::string stored;  // before any modification
        std::string option;  // changes this field alone
    };
    const std::string policy = " FROM tapetrail_policies WHERE id = 1";
    const Field fields[] = {
        {"source",
         "SELECT group_concat(type || ':' || place_id, '|') FROM "
         "(SELECT * FROM tapetrail_sources WHERE policy_id = 1 ORDER BY position)",
         "17:1", " -srctype 300 -srcname \"Shelf A\""},
        {"copy",
         "SELECT group_concat(storage_policy_id || ':' || copy_id, '|') FROM "
         "(SELECT * FROM tapetrail_copies WHERE policy_id = 1 ORDER BY position)",
         "1:1", " -sp all -spc all"},
        {"destination", "SELECT destination_type || ':' || destination_id" + policy, "2:1",
         " -desttype 100 -destname any"},
        {"media count",
         "SELECT r.media_count FROM tapetrail_policies p JOIN tapetrail_rules r ON r.id = p.rule_id WHERE p.id = 1",
         "10", " -limitcount 3"},
        {"delay time", "SELECT delay_time" + policy, "5", " -delaytime 7"},
        {"quit time", "SELECT quit_time" + policy, "30", " -quittime 45"},
        {"description", "SELECT description" + policy, "To the vault", " -desc \"Other words\""},
    };
    for (const Field& field : fields) EXPECT_EQ(hubcellText(field.query), field.stored) << field.name;
    for (const Field& named : fields) {
        std::vector<std::string> before;
        for (const Field& field : fields) before.push_back(hubcellText(field.query));
        runOnce(yclModifyTRPolicy, {named.name, " -trp \"Nightly Vault\"" + named.option, 0, {Text(kModified)}});
        for (size_t i = 0; i < std::size(fields); ++i) {
            const std::string after = hubcellText(fields[i].query);
            if (&fields[i] == &named) {
                EXPECT_NE(after, before[i]) << named.name << " is changed";
            } else {
                EXPECT_EQ(after, before[i]) << fields[i].name << " is kept when only " << named.name << " is named";
            }
        }
    }
}

// A modification that names no new name writes the policy's own spelling,
// whatever case the policy was named in.
TEST_F(TapetrailPolicyTest, ModificationPicksThePolicyOfTheExactNameFirst) {
    const std::string refused =
        "trp: Error 0x40000088: A changed Tapetrail policy needs a destination and at least one source.\n";
    const std::string complete = " -srctype 100 -srcname all -desttype 200 -destname \"Offsite Vault\"";
    struct Case {
        const char* what;
        std::string args;
        int code;
        std::string id;    // of the policy changed
        std::string name;  // the name it is sent with
    } cases[] = {
        {"a policy without a source or destination keeps none: refused", " -trp WEEKLY -desc D", 2, "3", "WEEKLY"},
        {"a source alone is not enough", " -trp WEEKLY -srctype 100 -srcname all", 2, "3", "WEEKLY"},
        {"the exact name of the later of two", " -trp WEEKLY" + complete, 0, "3", "WEEKLY"},
        {"a name that only case twins bear, neither spelled so: the later of them",
         " -trp weekly -newname Biweekly" + complete, 0, "3", "Biweekly"},
        {"the renamed policy, now complete, named in other case", " -trp biweekly -dueback", 0, "3", "Biweekly"},
    };
    for (const Case& c : cases) {
        clearJournal();
        runOnce(yclModifyTRPolicy,
                {c.what, c.args, c.code, c.code == 0 ? std::vector{Text(kModified)} : std::vector{Error(refused)}});
        EXPECT_EQ(lastSent("YSDKSetTapetrailPolicy", "policy.id"), c.id) << c.what;
        EXPECT_EQ(lastSent("YSDKSetTapetrailPolicy", "policy.name"), c.name) << c.what;
    }
    EXPECT_EQ(lastSent("YSDKSetTapetrailPolicy", "rule"), "13|0|0|0|0|0|0|0|0|0|0|0|0|0|0");
    EXPECT_EQ(lastSent("YSDKSetTapetrailPolicy", "sources"), "0x11:-1:all");
}

TEST_F(TapetrailPolicyTest, ModificationRefusals) {
    const std::string usage = kModifyUsage + ytest::kUsageHint;
    const ytest::RunCase cases[] = {
        {"help", " -h", 0,
         {Text(ytest::SessionHelpPage("Modifies Tapetrail Policy", kModifyUsage, PolicyHelp(true)))}},
        {"no policy name", " -newname X", 1,
         {Error("trp: Error 0x302: TapetrailPolicy name not specified\n"), Text(usage)}},
        {"a policy name of 129 characters", " -trp " + std::string(129, 'n'), 1,
         {Error("trp: Error 0x305: TapetrailPolicy name cannot be more than 128 characters\n")}},
        {"a new name of 129 characters", " -trp Weekly -newname " + std::string(129, 'n'), 1,
         {Error("trp: Error 0x305: TapetrailPolicy name cannot be more than 128 characters\n")}},
        {"no such policy", " -trp Monthly", 2, {Error("trp: Error 0x303: Invalid TapetrailPolicy name Monthly\n")}},
        {"a rename to its own name in another case", " -trp \"Nightly Vault\" -newname \"nightly vault\"", 2,
         {Error("trp: Error 0x303: New TapetrailPolicy name is in use: nightly vault\n")}},
        {"a rename to the name of another policy", " -trp WEEKLY -newname \"Nightly Vault\"", 2,
         {Error("trp: Error 0x303: New TapetrailPolicy name is in use: Nightly Vault\n")}},
        {"-newname without a value asks for an empty name, which the Hubserve refuses", " -trp Weekly -newname",
         2, {Error("trp: Error 0x40000006: The Hubserve cannot carry out a request of this kind.\n")}},
    };
    expectRuns(yclModifyTRPolicy, cases, [&](const ytest::RunCase& c) { expectNoCallOnUsageError(c); });
    EXPECT_EQ(listed(yclListTRPs), (std::vector<std::string>{"Nightly Vault", "Weekly", "WEEKLY"}));
}

}  // namespace tapetrail_policy_test
