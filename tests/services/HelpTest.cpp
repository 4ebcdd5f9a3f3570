#include "services/Help.h"

#include <functional>
#include <string>

#include "services/PrintedInMode.h"

namespace help_test {

using namespace ytest::modes;

Printed printIn(int mode, const std::function<void(int, std::string*)>& printer) {
    return printWithOutput([&](std::string* output) { printer(mode, output); });
}

constexpr YCMDHelpEntry kHs{"hs", "hubserver", "Hubserver host name", true, true};
constexpr YCMDHelpEntry kTf{"tf", "tokenfile", "Reads token from a file", true, true};
constexpr YCMDHelpEntry kTk{"tk", "token", "Token string", true, true};

// The client listing's record.
YCMDHelp clientHelp() {
    return YCMDHelp{
        .name = "client",
        .description = "Lists down all the client computers configured in the hubcell",
        .hasOptions = true,
        .count = 5,
        .entries = {kHs,
                    {"cg", "clientgroup", "ClientGroup name", true, true},
                    kTf,
                    kTk,
                    {"h", nullptr, "Displays help", true, true}},
    };
}

const std::string kClientUsage = "Usage: client [-hs hubserver] [-cg clientgroup] [-tf tokenfile] [-tk token] [-h]\n";
const std::string kHint = "(Use -h option to get more information about this command and its supported options)\n";
const std::string kClientPage =
    "Lists down all the client computers configured in the hubcell\n"
    "\n" +
    kClientUsage +
    "\n"
    "Options:\n"
    " -hs   Hubserver host name\n"
    " -cg   ClientGroup name\n"
    " -tf   Reads token from a file\n"
    " -tk   Token string\n"
    " -h    Displays help\n";

// The grouped media listing record.
constexpr YCMDHelpEntry kJob{"j", "jobid", "Job id", true, false};
constexpr YCMDHelpEntry kSp{"sp", "storage policy name", "Storage policy name", true, false};
constexpr YCMDHelpEntry kSpc{"spc", "storage policy copy", "Storage policy copy name", true, true};
constexpr YCMDHelpEntry kLib{"l", "library", "Library name", true, false};
constexpr YCMDHelpEntry kSrp{"srp", "scratchpool", "Scratch pool name", true, true};
constexpr YCMDHelpEntry kLoc{"loc", "ExportLocation", "Export location", true, false};

const YCMDDetailHelp kMediaHelp{
    .name = "media",
    .description = "Lists media",
    .hasOptions = true,
    .groupCount = 4,
    .groups = {{6, {kHs, kJob, kSp, kSpc, kTf, kTk}},
               {5, {kHs, kLib, kSrp, kTf, kTk}},
               {4, {kHs, kLoc, kTf, kTk}},
               {5, {kHs, kSp, kSpc, kTf, kTk}}},
};

const std::string kMediaUsage =
    "Usage: media\n"
    " [-hs hubserver] -j jobid -sp storage policy name [-spc storage policy copy] [-tf tokenfile] [-tk token]\n"
    " [-hs hubserver] -l library [-srp scratchpool] [-tf tokenfile] [-tk token]\n"
    " [-hs hubserver] -loc ExportLocation [-tf tokenfile] [-tk token]\n"
    " [-hs hubserver] -sp storage policy name [-spc storage policy copy] [-tf tokenfile] [-tk token]\n";
const std::string kMediaPage =
    "Lists media\n\n" + kMediaUsage +
    "\nOptions:\n"
    " -hs     Hubserver host name\n -j      Job id\n -sp     Storage policy name\n"
    " -spc    Storage policy copy name\n -tf     Reads token from a file\n -tk     Token string\n"
    " -hs     Hubserver host name\n -l      Library name\n -srp    Scratch pool name\n"
    " -tf     Reads token from a file\n -tk     Token string\n"
    " -hs     Hubserver host name\n -loc    Export location\n"
    " -tf     Reads token from a file\n -tk     Token string\n"
    " -hs     Hubserver host name\n -sp     Storage policy name\n -spc    Storage policy copy name\n"
    " -tf     Reads token from a file\n -tk     Token string\n";

TEST(HelpTest, WorkedExamplesFollowTheMode) {
    YCMDHelp client = clientHelp();
    struct Case {
        const char* what;
        std::function<void(int, std::string*)> printer;
        std::string text;
    } cases[] = {
        {"usage with hint", [&](int m, std::string* o) { YUsage(client, true, asMode(m), o); },
         kClientUsage + kHint},
        {"usage", [&](int m, std::string* o) { YUsage(client, false, asMode(m), o); }, kClientUsage},
        {"help page", [&](int m, std::string* o) { YHelp(client, asMode(m), o); }, kClientPage},
        {"grouped usage with hint", [](int m, std::string* o) { YDetailUsage(kMediaHelp, true, asMode(m), o); },
         kMediaUsage + kHint},
        {"grouped help page", [](int m, std::string* o) { YDetailHelp(kMediaHelp, asMode(m), o); }, kMediaPage},
    };
    for (const auto& c : cases) {
        Printed console = printIn(kConsole, c.printer);
        Printed api = printIn(kApi, c.printer);
        Printed other = printIn(kOtherMode, c.printer);
        EXPECT_EQ(console.out, c.text) << c.what;
        EXPECT_EQ(console.output, "") << c.what;
        EXPECT_EQ(api.out, "") << c.what;
        EXPECT_EQ(api.output, c.text) << c.what;
        EXPECT_EQ(other.out + other.output + other.err, "") << c.what;
    }
}

TEST(HelpTest, RecordEdgeCases) {
    YCMDHelp beyondCount{.name = "spcopy", .description = nullptr, .hasOptions = true, .count = 1,
                         .entries = {kHs, kTf}};
    YCMDHelp emptyEntries{.name = "job", .description = nullptr, .hasOptions = true, .count = 3,
                          .entries = {{"j", "jobid", "Job id", false, false},
                                      {},
                                      {nullptr, nullptr, nullptr, true, true}}};
    YCMDHelp noEntries{.name = "alert", .description = nullptr, .hasOptions = true, .count = 0, .entries = {}};
    YCMDHelp tooMany{.name = "many", .description = nullptr, .hasOptions = true, .count = 500, .entries = {}};
    YCMDHelp negative{.name = "neg", .description = nullptr, .hasOptions = true, .count = -4, .entries = {kHs}};
    struct Case {
        const char* what;
        YCMDHelp& help;
        std::string usage, page;
    } cases[] = {
        {"entries beyond count never print", beyondCount, "Usage: spcopy [-hs hubserver]\n",
         "Usage: spcopy [-hs hubserver]\n\nOptions:\n -hs   Hubserver host name\n"},
        {"empty entries within count print their blanks", emptyEntries, "Usage: job j jobid  [-]\n",
         "Usage: job j jobid  [-]\n\nOptions:\n j    Job id\n  -"},
        {"count 0", noEntries, "Usage: alert\n", "Usage: alert\n\nOptions:\n"},
        {"count beyond the entries is held to them", tooMany, "Usage: many" + std::string(64, ' ') + "\n",
         "Usage: many" + std::string(64, ' ') + "\n\nOptions:\n" + std::string(64, ' ')},
        {"negative count prints no entry", negative, "Usage: neg\n", "Usage: neg\n\nOptions:\n"},
    };
    for (const auto& c : cases) {
        Printed usage = printIn(kApi, [&](int m, std::string* o) { YUsage(c.help, false, asMode(m), o); });
        Printed page = printIn(kApi, [&](int m, std::string* o) { YHelp(c.help, asMode(m), o); });
        EXPECT_EQ(usage.output, c.usage) << c.what;
        EXPECT_EQ(page.output, c.page) << c.what;
    }
}

TEST(HelpTest, ToolLevelRecordIsSortedOnceAndStaysSorted) {
    YCMDHelp tool{.name = "ytool",
                  .description = "The tool",
                  .hasOptions = false,
                  .count = 5,
                  .entries = {{"list", nullptr, "Lists things", false, false},
                              {"h", nullptr, "Displays help", true, true},
                              {"Zeta", nullptr, "Zeta things", false, false},
                              {"apple", nullptr, "Apple things", false, false},
                              {"v", nullptr, "Version", true, false},
                              {"unprinted", nullptr, "Beyond count", false, false}}};
    const std::string page =
        "The tool\n\n"
        "Usage: ytool command <command-options-arguments>\n"
        "\nSupported commands:\n"
        " Zeta     Zeta things\n"
        " apple    Apple things\n"
        " list     Lists things\n"
        " -h       Displays help\n"
        " -v       Version\n";
    for (int round = 0; round < 2; ++round) {
        Printed printed = printIn(kApi, [&](int m, std::string* o) { YHelp(tool, asMode(m), o); });
        EXPECT_EQ(printed.output, page) << "round " << round;
    }
    EXPECT_STREQ(tool.entries[5].option, "unprinted");
    Printed usage = printIn(kConsole, [&](int m, std::string* o) { YUsage(tool, true, asMode(m), o); });
    EXPECT_EQ(usage.out, "Usage: ytool command <command-options-arguments>\n" + kHint);

    const YCMDDetailHelp toolGroups{.name = "ytool", .description = nullptr, .hasOptions = false,
                                    .groupCount = 1, .groups = {{2, {{"b", nullptr, "B", false, false},
                                                                     {"a", nullptr, "A", false, false}}}}};
    Printed grouped = printIn(kApi, [&](int m, std::string* o) { YDetailHelp(toolGroups, asMode(m), o); });
    EXPECT_EQ(grouped.output,
              "Usage: ytool command <command-options-arguments>\n\nSupported commands:\n b     B\n a     A\n");
}

TEST(HelpTest, ScompPutsDashedEntriesLast) {
    const YCMDHelpEntry upper{"Beta", nullptr, nullptr, false, false};
    const YCMDHelpEntry lower{"alpha", nullptr, nullptr, false, false};
    const YCMDHelpEntry dashed{"a", nullptr, nullptr, true, false};
    struct Case {
        const YCMDHelpEntry& a;
        const YCMDHelpEntry& b;
        int sign;
    } cases[] = {
        {dashed, upper, 1}, {upper, dashed, -1}, {dashed, dashed, 1}, {upper, lower, -1}, {lower, upper, 1},
        {lower, lower, 0},
    };
    for (const auto& c : cases) {
        int answer = scomp(&c.a, &c.b);
        EXPECT_EQ((answer > 0) - (answer < 0), c.sign) << c.a.option << " " << c.b.option;
    }
}

TEST(HelpTest, XmlHelpGoesToStandardOutputOnly) {
    YCMDXMLHelp help;
    help.description = "Runs a request";
    help.options = {{"client", "Client name", ""}, {"jobId", "The job", ""}, {"", "nameless", ""}};
    YCMDXMLHelp bare;
    bare.options = {{"x", "X value", ""}};
    struct Case {
        YCMDXMLHelp& help;
        std::string out;
    } cases[] = {
        {help, "Runs a request\n\n -client   Client name\n -jobId    The job\n -         nameless\n"},
        {bare, " -x   X value\n"},
    };
    for (const auto& c : cases) {
        ytest::Captured io = ytest::capture([&] { YHelp(c.help); });
        EXPECT_EQ(io.out, c.out);
    }
}

}  // namespace help_test
