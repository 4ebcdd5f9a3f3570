#include <string>
#include <vector>

#include "sdk/FieldText.h"
#include "sdk/YSDK.h"
#include "support/CommandTest.h"
#include "ycommand/Commands.h"

namespace modify_global_filters_test {

using ytest::Error;
using ytest::Text;

const std::string kUsage =
    "Usage: globalfilter [-hs hubserver] -o append|overwrite -t filter type -ff filter file [-tf tokenfile] "
    "[-tk token] [-h]\n";
const std::string kUpdated = "Updated global filters successfully.\n";

class ModifyGlobalFiltersTest : public ytest::CommandTest {
protected:
    std::string filterFile(const std::string& text) {
        const std::string file = root + "/filters.txt";
        ytest::writeFile(file, text);
        return file;
    }
    // What `ylist globalfilter -t <family>` prints, one pattern a line.
    std::string listed(const std::string& family) {
        ytest::CommandRun run = ytest::runCommand(yclListGlobalFilters, " -t " + family);
        EXPECT_EQ(run.code, 0) << run.err;
        // The listing pads each pattern to 20 columns.
        std::string patterns;
        size_t start = 0;
        for (size_t end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1) {
            std::string line = run.out.substr(start, end - start);
            while (!line.empty() && line.back() == ' ') line.pop_back();
            patterns += line + "\n";
        }
        return patterns;
    }
    // The stored patterns of a filter type, in order, as the Hubserve lists them.
    std::vector<std::string> storedPatterns(int filterType) {
        _YInitializeParameters connection;
        EXPECT_EQ(YSDKInitialize(&connection), 0);
        _YGlobalFilterInfo* families = nullptr;
        int32_t count = -1;
        EXPECT_EQ(YSDKGetGlobalFilters(&families, &count), 0);
        std::vector<std::string> patterns;
        for (int32_t i = 0; i < count; ++i)
            if (families[i].filterType == filterType)
                for (const _YFilterInfo& filter : families[i].filters) patterns.push_back(FieldText(filter.pattern));
        delete[] families;
        YSDKDeInitialize();
        return patterns;
    }
    // The patterns of the last YSDKSetGlobalFilters request, in order.
    std::vector<std::string> sentPatterns() {
        std::vector<ysdk::admin::JournalEntry> sets = journal("YSDKSetGlobalFilters");
        if (sets.empty()) return {};
        const ysdk::admin::JournalEntry& last = sets.back();
        std::vector<std::string> patterns;
        const int count = std::stoi(last.field("count"));
        for (int i = 0; i < count; ++i) patterns.push_back(last.field("pattern" + std::to_string(i)));
        return patterns;
    }
};

// The Hubcell holds Windows (21) *.tmp, C:\pagefile.sys, *\Temp\* and Unix
// (20) *.o, /tmp/*, /proc.
TEST_F(ModifyGlobalFiltersTest, SendsTheCompleteListOfTheFamily) {
    traceCalls();
    struct Case {
        const char* what;
        const char* operation;
        const char* family;
        std::string file;
        std::vector<std::string> sent;
        std::string unixAfter;     // ylist globalfilter -t unix afterwards
        std::string windowsAfter;  // ylist globalfilter -t windows afterwards
    } cases[] = {
        {"append: new patterns first, a stored duplicate dropped", "append", "unix", "/home/*\n/proc\n*.O\n",
         {"/home/*", "/proc", "*.O", "*.o", "/tmp/*"}, "/home/*\n/proc\n*.O\n*.o\n/tmp/*\n",
         "*.tmp\nC:\\pagefile.sys\n*\\Temp\\*\n"},
        {"append: equal file lines keep the upper one", "append", "Windows", "*.bak\n  *.bak  \n*.BAK\n",
         {"*.bak", "*.BAK", "*.tmp", "C:\\pagefile.sys", "*\\Temp\\*"}, "*.o\n/tmp/*\n/proc\n",
         "*.bak\n*.BAK\n*.tmp\nC:\\pagefile.sys\n*\\Temp\\*\n"},
        {"append of an empty file keeps the stored list", "append", "UNIX", "", {"*.o", "/tmp/*", "/proc"},
         "*.o\n/tmp/*\n/proc\n", "*.tmp\nC:\\pagefile.sys\n*\\Temp\\*\n"},
        {"overwrite: the file alone", "overwrite", "unix", "/var/tmp\n# not a comment\n[x]\n/var/tmp\n",
         {"/var/tmp", "# not a comment", "[x]"}, "/var/tmp\n# not a comment\n[x]\n",
         "*.tmp\nC:\\pagefile.sys\n*\\Temp\\*\n"},
        {"overwrite with an empty file removes every filter of the family", "overwrite", "windows", "\n   \n", {},
         "*.o\n/tmp/*\n/proc\n", ""},
        {"a CRLF file reads as its LF twin", "overwrite", "Unix", "/a\r\n\r\n  \r\n /b c \r\n", {"/a", "/b c"},
         "/a\n/b c\n", "*.tmp\nC:\\pagefile.sys\n*\\Temp\\*\n"},
        {"a pattern that just fits its field", "overwrite", "Windows", std::string(1023, 'p') + "\n",
         {std::string(1023, 'p')}, "*.o\n/tmp/*\n/proc\n", std::string(1023, 'p') + "\n"},
        {"Netware, which has no filters yet", "append", "netware", "SYS:/tmp\n", {"SYS:/tmp"}, "*.o\n/tmp/*\n/proc\n",
         "*.tmp\nC:\\pagefile.sys\n*\\Temp\\*\n"},
    };
    for (const Case& c : cases) {
        changeHubcell(
            "DELETE FROM global_filters; INSERT INTO global_filters(id, kind, pattern) VALUES "
            "(1, 21, '*.tmp'), (2, 20, '*.o'), (3, 21, 'C:\\pagefile.sys'), (4, 20, '/tmp/*'), (5, 21, '*\\Temp\\*'), "
            "(6, 20, '/proc');");
        clearJournal();
        ytest::CommandRun run = ytest::runCommand(
            yclModifyGlobalFilters,
            std::string(" -t ") + c.family + " -o " + c.operation + " -ff " + filterFile(c.file));
        EXPECT_EQ(run.code, 0) << c.what << run.err;
        EXPECT_EQ(run.out, kUpdated) << c.what;
        EXPECT_EQ(sentPatterns(), c.sent) << c.what;
        EXPECT_EQ(journal("YSDKGetGlobalFilters").size(), std::string(c.operation) == "append" ? 1u : 0u) << c.what;
        EXPECT_EQ(listed("unix"), c.unixAfter) << c.what;
        EXPECT_EQ(listed("windows"), c.windowsAfter) << c.what;
    }
    EXPECT_EQ(listed("netware"), "SYS:/tmp\n");
    // Each removed duplicate is named in the debug log.
    const std::string log = ytest::readFile(instance + "/Log/ycommand.log");
    for (const char* removed : {"Duplicate entry in list [/proc]", "Duplicate entry in list [*.bak]",
                                "Duplicate entry in list [/var/tmp]"})
        EXPECT_NE(log.find(removed), std::string::npos) << removed;
    EXPECT_EQ(log.find("Duplicate entry in list [*.BAK]"), std::string::npos);
}

TEST_F(ModifyGlobalFiltersTest, RefusesBeforeTheSession) {
    traceCalls();
    const std::string usage = kUsage + ytest::kUsageHint;
    const std::string file = filterFile("*.iso\n");
    const std::string tooLong = root + "/long.txt";
    ytest::writeFile(tooLong, "*.iso\n" + std::string(1024, 'p') + "\n");
    const std::string helpPage = ytest::HelpPage(
        "Modifies globalfilters", kUsage,
        {{"hs", "Hubserver host name"},
         {"o", "Operation to be performed on the globalfilters"},
         {"t", "Filter type (Windows|Unix|Netware)"},
         {"ff", "Reads files/folders/patterns to be excluded from a file"},
         {"tf", "Reads token from a file"},
         {"tk", "Token string"},
         {"h", "Displays help"}});
    const ytest::RunCase cases[] = {
        {"no operation", " -t unix -ff " + file, 1,
         {Error("globalfilter: Error 0x302: Operation not specified\n"), Text(usage)}},
        {"Append in another case", " -t unix -o Append -ff " + file, 1,
         {Error("globalfilter: Error 0x303: Invalid operation type\n"), Text(usage)}},
        {"an operation with a suffix", " -t unix -o appends -ff " + file, 1,
         {Error("globalfilter: Error 0x303: Invalid operation type\n"), Text(usage)}},
        {"no type", " -o append -ff " + file, 1,
         {Error("globalfilter: Error 0x302: Subclient type not specified\n"), Text(usage)}},
        {"an unknown type", " -t linux -o append -ff " + file, 1,
         {Error("globalfilter: Error 0x303: Invalid subclient type\n"), Text(usage)}},
        {"a type with a prefix", " -t xunix -o overwrite -ff " + file, 1,
         {Error("globalfilter: Error 0x303: Invalid subclient type\n"), Text(usage)}},
        {"a missing file", " -t unix -o append -ff " + root + "/none.txt", 1,
         {Error("globalfilter: Error 0x303: Input filter file, " + root +
                "/none.txt, does not exist, please specify a valid file name\n")}},
        {"no file", " -t unix -o append", 1,
         {Error("globalfilter: Error 0x303: Input filter file, , does not exist, please specify a valid file "
                "name\n")}},
        {"a pattern that does not fit its field", " -t unix -o append -ff " + tooLong, 1,
         {Error("globalfilter: Error 0x305: Filter pattern cannot be more than 1023 characters\n")}},
        {"help", " -h", 0, {Text(helpPage)}},
    };
    expectRuns(yclModifyGlobalFilters, cases, [&](const ytest::RunCase& c) {
        expectNoCallOnUsageError(c);
        EXPECT_TRUE(journal("YSDKSetGlobalFilters").empty()) << c.what;
    });
}

// A long list keeps the first of each pattern, in order, with the stored ones
// after the file's; each later copy is logged once.
TEST_F(ModifyGlobalFiltersTest, ALongListKeepsTheFirstOfEachPatternInOrder) {
    // 10,000 patterns, then the same again.
    std::string text;
    std::vector<std::string> expected;
    for (int i = 0; i < 20000; ++i) {
        const int n = i % 10000;
        const std::string pattern = "/data/p" + std::to_string(n) + (n % 3 == 0 ? "/*" : "/x");
        text += pattern + "\n";
        if (i < 10000) expected.push_back(pattern);
    }
    ytest::CommandRun run = ytest::runCommand(yclModifyGlobalFilters, " -t unix -o append -ff " + filterFile(text));
    EXPECT_EQ(run.code, 0) << run.err;
    expected.insert(expected.end(), {"*.o", "/tmp/*", "/proc"});
    EXPECT_EQ(storedPatterns(20), expected);
}

// A listing that answers a null array holds no stored patterns to keep: an
// append over it fails and changes nothing, while an empty list appends.
TEST_F(ModifyGlobalFiltersTest, AnAppendOverANullListingChangesNothing) {
    traceCalls();
    const std::string file = filterFile("/new\n");
    answerNullArray("YSDKGetGlobalFilters");
    expectRun(yclModifyGlobalFilters, " -t unix -o append -ff " + file, 2,
              {Error("globalfilter: Error 0x304: The Hubserve answered a list without its entries.\n")});
    EXPECT_TRUE(journal("YSDKSetGlobalFilters").empty());
    clearFaults();
    EXPECT_EQ(listed("unix"), "*.o\n/tmp/*\n/proc\n");

    changeHubcell("DELETE FROM global_filters;");
    expectRun(yclModifyGlobalFilters, " -t unix -o append -ff " + file, 0, {Text(kUpdated)});
    EXPECT_EQ(listed("unix"), "/new\n");
}

TEST_F(ModifyGlobalFiltersTest, HubserveFailuresChangeNothing) {
    traceCalls();
    const std::string file = filterFile("/new\n");
    for (const char* call : {"YSDKGetGlobalFilters", "YSDKSetGlobalFilters"}) {
        failCall(call, 0x202);
        clearJournal();
        ytest::CommandRun run = ytest::runCommand(yclModifyGlobalFilters, " -t unix -o append -ff " + file);
        EXPECT_EQ(run.code, 2) << call;
        EXPECT_EQ(run.err, "globalfilter: Error 0x202: The Hubserve cannot be reached\n") << call;
        EXPECT_EQ(run.out, "") << call;
        EXPECT_EQ(calls().back(), "YSDKDeInitialize") << call;
        clearFaults();
        EXPECT_EQ(listed("unix"), "*.o\n/tmp/*\n/proc\n") << call;
    }
}

}  // namespace modify_global_filters_test
