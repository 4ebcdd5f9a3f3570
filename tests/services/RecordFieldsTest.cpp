// Records declared in rows: the dump, the argument file and the option table
// that come from one row per field, and the grouped help printed from a table.

#include "services/RecordFields.h"

#include <gtest/gtest.h>

#include <list>
#include <string>

#include "support/Harness.h"

namespace record_fields_test {

// A record with a field of every kind.
struct SampleArgs {
    std::string host;
    std::string name;
    int count = 3;
    bool wildcard = false;
    int convert = 0;
    std::list<std::string> items;
    std::list<std::string> lines;
    std::string secret;
    std::string when;
    int64_t jobId = 0;
    std::string file;
    std::string tail;

    static const RecordFields<SampleArgs>& fields();
};

using S = SampleArgs;
const RecordFields<SampleArgs>& SampleArgs::fields() {
    static const RecordFields<SampleArgs> fields{{
        {.option = "hs", .key = "server", .label = "\nHost:[", .field = &S::host, .kind = FieldKind::Hubserve},
        {.option = "n", .key = "name", .label = "Name:[", .field = &S::name, .help = {"name", "The name"}},
        {.option = "cnt", .key = "count", .label = "Count: [", .field = &S::count, .help = Optional({"n", "How many"})},
        {.option = "w", .key = "wildcard", .label = "Wild:[", .field = &S::wildcard,
         .help = Optional({nullptr, "Wild"})},
        {.option = "cv", .label = "Convert:[", .field = &S::convert, .kind = FieldKind::Flag},
        {.option = "it", .key = "items", .label = "Items:[", .field = &S::items},
        {.key = "lines", .label = "Lines:[", .field = &S::lines, .dump = FieldDump::Lines},
        {.key = "secret", .label = "Secret:[", .field = &S::secret, .kind = FieldKind::Password,
         .dump = FieldDump::Masked},
        {.key = "when", .label = "When:[", .field = &S::when, .kind = FieldKind::Time},
        {.option = "j", .key = "jobid", .field = &S::jobId},
        {.option = "af", .label = "File:[", .field = &S::file, .kind = FieldKind::ArgumentFile},
        {.key = "tail", .label = "Tail:[", .field = &S::tail, .ending = "]"},
    }};
    return fields;
}

const std::string kDefaultDump =
    "\nHost:[]\nName:[]\nCount: [3]\nWild:[0]\nConvert:[0]\nItems:[]\nLines:[]\nSecret:[*****]\nWhen:[]\nFile:[]\n"
    "Tail:[]";

TEST(RecordFieldsDump, ShowsEveryLabelledRowInOrder) {
    SampleArgs args;
    EXPECT_EQ(DumpFields(args), kDefaultDump);
    args.name = "n1";
    args.count = -2;
    args.wildcard = true;
    args.items = {"a", "b"};
    args.lines = {"one", "two"};
    args.secret = "pw";
    args.jobId = 5000000000;
    args.tail = "t";
    EXPECT_EQ(DumpFields(args),
              "\nHost:[]\nName:[n1]\nCount: [-2]\nWild:[1]\nConvert:[0]\nItems:[a b ]\nLines:[one\ntwo\n]\n"
              "Secret:[*****]\nWhen:[]\nFile:[]\nTail:[t]");
}

class RecordFieldsFileTest : public ytest::InstallTest {
protected:
    int read(SampleArgs& args, const std::string& text, std::string& error) {
        args.file = root + "/sample.args";
        ytest::writeFile(args.file, text);
        return ReadArgumentFile(args, error);
    }
};

TEST_F(RecordFieldsFileTest, EveryKeyFillsItsRowAndAbsentKeysLeaveTheirFields) {
    SampleArgs args;
    args.items = {"kept"};
    std::string error;
    ASSERT_EQ(read(args,
                   "[server]\nhs9\n[name]\nfirst\nsecond\n[count]\n12x\n[wildcard]\nyes\n[lines]\nl1\nl2\n"
                   "[secret]\n" + ytest::scramblePassword("pw1") + "\n[when]\n01/02/2024 10:00:00\n"
                   "[jobid]\n5000000000\n[Tail]\nnot read: keys match with case\n",
                   error),
              0);
    EXPECT_EQ(args.host, "hs9");
    EXPECT_EQ(args.name, "first");
    EXPECT_EQ(args.count, 12);
    EXPECT_TRUE(args.wildcard);
    EXPECT_EQ(args.items, std::list<std::string>{"kept"}) << "a list without its key stays";
    EXPECT_EQ(args.lines, (std::list<std::string>{"l1", "l2"}));
    EXPECT_EQ(args.secret, "pw1");
    EXPECT_EQ(args.when, "01/02/2024 10:00:00");
    EXPECT_EQ(args.jobId, 5000000000);
    EXPECT_EQ(args.tail, "");
    EXPECT_EQ(args.convert, 0) << "a row without a key is not read";
}

TEST_F(RecordFieldsFileTest, ABadTimeEndsTheReadingWhileABadFlagIsAnsweredAfterTheOtherKeys) {
    {
        SampleArgs args;
        std::string error;
        EXPECT_EQ(read(args, "[name]\nn\n[when]\n13/45/2024 10:00:00\n[tail]\nt\n", error), kErrTimeOutOfRange);
        EXPECT_EQ(args.name, "n");
        EXPECT_EQ(args.when, "13/45/2024 10:00:00");
        EXPECT_EQ(args.tail, "") << "keys after the time are not read";
        EXPECT_FALSE(error.empty());
    }
    {
        SampleArgs args;
        std::string error;
        EXPECT_EQ(read(args, "[wildcard]\nmaybe\n[tail]\nt\n", error), kErrInvalidArgument);
        EXPECT_EQ(args.tail, "t") << "keys after the flag are read";
        EXPECT_EQ(error, "Invalid value for option -wildcard");
    }
    {
        SampleArgs args;
        args.name = "before";
        args.file = root + "/missing.args";
        std::string error;
        EXPECT_EQ(ReadArgumentFile(args, error), kErrArgumentFile);
        EXPECT_EQ(args.name, "before");
    }
}

// A command over the sample record: its options, then the dump.
struct Ran {
    int code;
    std::string output;
    SampleArgs args;
};

Ran runSample(const std::string& words, const std::vector<const char*>& shown) {
    Ran ran{};
    CommandFrame frame("sample", " " + words, YAPI_API, &ran.output, false, nullptr, 0);
    const CommandOptions options = RecordOptions(frame, ran.args, "A sample", shown);
    Stop stop = frame.ReadOptions(options);
    ran.code = stop.code();
    if (!stop) AfterOptions(frame, ran.args);
    return ran;
}

class RecordOptionsTest : public ytest::InstallTest {};

TEST_F(RecordOptionsTest, TheHelpShowsTheListedWordsInOrderAndTheOtherRowsAreTakenHidden) {
    const Ran help = runSample("-h", {"n", "hs", "cnt", "w", "af", "tf", "tk", "h"});
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.output,
              "A sample\n\n"
              "Usage: sample -n name [-hs hubserver] [-cnt n] [-w] [-af argsfile] [-tf tokenfile] [-tk token] [-h]\n"
              "\nOptions:\n"
              " -n     The name\n"
              " -hs    Hubserver host name\n"
              " -cnt   How many\n"
              " -w     Wild\n"
              " -af    Reads arguments from a file\n"
              " -tf    Reads token from a file\n"
              " -tk    Token string\n"
              " -h     Displays help\n");
    const Ran hidden = runSample("-cv -it a,b -it c -j 5000000000 -N name1 -w", {"n", "h"});
    EXPECT_EQ(hidden.code, 0) << hidden.output;
    EXPECT_EQ(hidden.args.convert, 1);
    EXPECT_EQ(hidden.args.items, (std::list<std::string>{"a", "b", "c"}));
    EXPECT_EQ(hidden.args.jobId, 5000000000);
    EXPECT_EQ(hidden.args.name, "name1") << "option words match in any case";
    EXPECT_TRUE(hidden.args.wildcard);
    const Ran unknown = runSample("-x", {"n", "h"});
    EXPECT_EQ(unknown.code, 1);
    EXPECT_EQ(unknown.output,
              "sample: Error 0x301: Unsupported option -x\nUsage: sample -n name [-h]\n"
              "(Use -h option to get more information about this command and its supported options)\n");
}

TEST_F(RecordOptionsTest, TheArgumentFileIsReadWhereItStandsAndALaterHubserveWins) {
    const std::string file = root + "/sample.args";
    ytest::writeFile(file, "[server]\nfilehost\n[name]\nfromfile\n[count]\n9\n");
    Ran ran = runSample("-hs first -n typed -af " + file + " -cnt 4", {"h"});
    ASSERT_EQ(ran.code, 0) << ran.output;
    EXPECT_EQ(ran.args.name, "fromfile") << "the file replaces a value typed before -af";
    EXPECT_EQ(ran.args.count, 4) << "an option after -af replaces the file's value";
    EXPECT_EQ(ran.args.host, "filehost");
    ran = runSample("-af " + file + " -hs later", {"h"});
    EXPECT_EQ(ran.args.host, "later");
    ran = runSample("-af " + root + "/missing.args", {"h"});
    EXPECT_EQ(ran.code, 1);
    EXPECT_EQ(ran.output, "sample: Error 0x30a: Unable to open the file [" + root +
                              "/missing.args] given with the option -af.\n");
}

TEST_F(RecordOptionsTest, AnOptionMarkedToEndTheLoopLeavesTheWordsAfterItUnread) {
    const std::string file = root + "/sample.args";
    ytest::writeFile(file, "[name]\nfromfile\n");
    std::string output;
    CommandFrame frame("sample", " -af " + file + " -n typed -unknown", YAPI_API, &output, false, nullptr, 0);
    SampleArgs args;
    CommandOptions options = RecordOptions(frame, args, "A sample", {"h"});
    for (Option& option : options.options)
        if (std::string(option.word) == "af") option.endsOptions = true;
    EXPECT_FALSE(frame.ReadOptions(options)) << output;
    EXPECT_EQ(args.name, "fromfile");
    EXPECT_EQ(output, "");
}

TEST_F(RecordOptionsTest, AWordTheTableLacksGoesToTheCommandWhenItTakesOtherWords) {
    std::string output;
    CommandFrame frame("sample", " -name1 v1 -n typed -name2", YAPI_API, &output, false, nullptr, 0);
    SampleArgs args;
    CommandOptions options = RecordOptions(frame, args, "A sample", {"h"});
    std::list<std::string> others;
    options.otherWord = [&](const std::string& word) {
        std::string value;
        frame.parser->getArgument(value, false);
        others.push_back(word + "=" + value);
        return kGoOn;
    };
    EXPECT_FALSE(frame.ReadOptions(options)) << output;
    EXPECT_EQ(others, (std::list<std::string>{"name1=v1", "name2="}));
    EXPECT_EQ(args.name, "typed");
}

// A record whose rows reach into the structs it holds, with a text whose
// presence matters and no Hubserve row; its input line is logged at level 1.
struct PathNames {
    std::string agent;
    std::string library;
};
struct NestedArgs {
    std::string name;
    PathNames path;
    PathNames silo;
    GivenText note;
    std::string file;

    static const RecordFields<NestedArgs>& fields();
};

using N = NestedArgs;
const RecordFields<NestedArgs>& NestedArgs::fields() {
    static const RecordFields<NestedArgs> fields{
        .rows = {
            {.option = "m", .key = "agent", .label = "\nAgent:[", .field = Within<&N::path, &PathNames::agent>},
            {.option = "n", .key = "name", .label = "Name:[", .field = &N::name},
            {.option = "sl", .key = "silolibrary", .label = "Silo Library:[",
             .field = Within<&N::silo, &PathNames::library>},
            {.option = "l", .key = "library", .label = "Library:[", .field = Within<&N::path, &PathNames::library>},
            {.option = "note", .key = "note", .label = "Note:[", .field = &N::note, .ending = "]"},
            {.option = "af", .field = &N::file, .kind = FieldKind::ArgumentFile},
        },
        .inputLevel = 1,
    };
    return fields;
}

struct NestedRan {
    int code;
    std::string output;
    NestedArgs args;
};

NestedRan runNested(const std::string& words) {
    NestedRan ran{};
    CommandFrame frame("nested", " " + words, YAPI_API, &ran.output, false, nullptr, 0);
    Stop stop = frame.ReadOptions(RecordOptions(frame, ran.args, "Nested", {"m", "l", "sl", "note", "h"}));
    ran.code = stop.code();
    if (!stop) AfterOptions(frame, ran.args);
    return ran;
}

TEST_F(RecordOptionsTest, RowsReachTheMembersOfTheStructsARecordHolds) {
    setSetting("Log", "level", "1");
    NestedRan ran = runNested("-l lib1 -m agent1 -sl silo1 -n name1");
    ASSERT_EQ(ran.code, 0) << ran.output;
    EXPECT_EQ(ran.args.path.agent, "agent1");
    EXPECT_EQ(ran.args.path.library, "lib1");
    EXPECT_EQ(ran.args.silo.library, "silo1") << "two parts of one type stay apart";
    EXPECT_EQ(ran.args.silo.agent, "");
    EXPECT_FALSE(ran.args.note.given);
    const std::string dump = "\nAgent:[agent1]\nName:[name1]\nSilo Library:[silo1]\nLibrary:[lib1]\nNote:[]";
    EXPECT_EQ(DumpFields(ran.args), dump);
    // A record without a Hubserve row is logged all the same, at its table's level.
    EXPECT_NE(ytest::readFile(instance + "/Log/ycommand.log").find("Command Line Input:\\nAgent:[agent1]\\nName:"),
              std::string::npos);

    ran = runNested("-note \"\"");
    EXPECT_TRUE(ran.args.note.given) << "an empty value is given all the same";
    EXPECT_EQ(ran.args.note.value, "");
}

TEST_F(RecordFieldsFileTest, KeysFillTheMembersOfTheStructsARecordHolds) {
    NestedArgs args;
    args.silo.agent = "kept";
    args.file = root + "/nested.args";
    ytest::writeFile(args.file, "[agent]\na1\n[silolibrary]\ns1\n[library]\nl1\n");
    std::string error;
    ASSERT_EQ(ReadArgumentFile(args, error), 0) << error;
    EXPECT_EQ(args.path.agent, "a1");
    EXPECT_EQ(args.path.library, "l1");
    EXPECT_EQ(args.silo.library, "s1");
    EXPECT_EQ(args.silo.agent, "kept");
    EXPECT_FALSE(args.note.given) << "a key that is absent gives nothing";

    ytest::writeFile(args.file, "[note]\nseen\n");
    ASSERT_EQ(ReadArgumentFile(args, error), 0) << error;
    EXPECT_TRUE(args.note.given);
    EXPECT_EQ(args.note.value, "seen");

    const std::vector<ArgumentFileKey> keys = ArgumentFileKeys(NestedArgs::fields());
    ASSERT_EQ(keys.size(), 5u);
    EXPECT_EQ(keys[2].key, "silolibrary");
    EXPECT_EQ(keys[2].option, "-sl");
    EXPECT_EQ(keys[2].holds, "Silo Library (text)");
    EXPECT_EQ(keys[4].holds, "Note (text)");
}

// A grouped help printed from a table: the media listing's four groups.
CommandOptions MediaTable(std::string& text) {
    const OptionHelp policy{"storage policy name", "Storage policy"};
    const OptionHelp copy = Optional({"storage policy copy", "Storage policy copy"});
    return GroupedOptions("List Media used by a Job/Library/ScratchPool/Location",
                          {{"hs", "j", "sp", "spc", "tf", "tk"},
                           {"hs", "l", "srp", "tf", "tk"},
                           {"hs", "loc", "tf", "tk"},
                           {"hs", "sp", "spc", "tf", "tk"}},
                          {{"j", text, {"jobid", "Job Id"}},
                           {"sp", text, policy},
                           {"spc", text, copy},
                           {"l", text, {"library", "Library Name"}},
                           {"srp", text, Optional({"scratchpool", "ScratchPool Name"})},
                           {"loc", text, {"ExportLocation", "Location"}},
                           {"exp", text, kHidden}});
}

const std::string kMediaUsage =
    "Usage: media"
    "\n [-hs hubserver] -j jobid -sp storage policy name [-spc storage policy copy] [-tf tokenfile] [-tk token]"
    "\n [-hs hubserver] -l library [-srp scratchpool] [-tf tokenfile] [-tk token]"
    "\n [-hs hubserver] -loc ExportLocation [-tf tokenfile] [-tk token]"
    "\n [-hs hubserver] -sp storage policy name [-spc storage policy copy] [-tf tokenfile] [-tk token]\n";
const std::string kHint = "(Use -h option to get more information about this command and its supported options)\n";

TEST_F(RecordOptionsTest, AGroupedTablePrintsItsHelpAndUsageGroupByGroup) {
    std::string text;
    std::string output;
    CommandFrame frame("media", " -H", YAPI_API, &output, false, nullptr, 0);
    EXPECT_EQ(frame.ReadOptions(MediaTable(text)).code(), 0);
    // The descriptions start one column after the longest word ("spc") and three for its dash and padding.
    const std::string shared = " -hs     Hubserver host name\n";
    const std::string token = " -tf     Reads token from a file\n -tk     Token string\n";
    EXPECT_EQ(output, "List Media used by a Job/Library/ScratchPool/Location\n\n" + kMediaUsage + "\nOptions:\n" +
                          shared + " -j      Job Id\n -sp     Storage policy\n -spc    Storage policy copy\n" + token +
                          shared + " -l      Library Name\n -srp    ScratchPool Name\n" + token + shared +
                          " -loc    Location\n" + token + shared +
                          " -sp     Storage policy\n -spc    Storage policy copy\n" + token);

    output.clear();
    CommandFrame unsupported("media", " -exp -sp SP -bad", YAPI_API, &output, false, nullptr, 0);
    EXPECT_EQ(unsupported.ReadOptions(MediaTable(text)).code(), 1);
    EXPECT_EQ(output, "media: Error 0x301: Unsupported option -bad\n" + kMediaUsage + kHint);
    EXPECT_EQ(text, "SP") << "a word in no group is taken";

    output.clear();
    unsupported.Usage();
    EXPECT_EQ(output, kMediaUsage + kHint);
}

}  // namespace record_fields_test
