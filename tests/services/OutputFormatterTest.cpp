#include "services/OutputFormatter.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "kslib/PlainText.h"
#include "services/PrintedInMode.h"
#include "support/Harness.h"
#include "ycommand/CmdLineHelpers.h"

namespace output_formatter_test {

using namespace ytest::modes;

// Runs body on a formatter named name in the given mode, with an output string.
Printed inMode(int mode, const std::function<void(OutputFormatter&)>& body, const char* name = "client") {
    return printWithOutput([&](std::string* output) {
        OutputFormatter sink(name, asMode(mode), output);
        body(sink);
    });
}

class OutputFormatterTest : public ytest::InstallTest {
protected:
    std::string log() { return ytest::readFile(instance + "/Log/ycommand.log"); }
};

void clientTable(OutputFormatter& sink) {
    sink.SetColumn(0, "NAME", COL_TEXT4, 0, true);
    sink.SetColumn(1, "OS", COL_TEXT, 0, true);
    sink.SetColumn(2, "ACTIVE", COL_TEXT, 0, true);
    sink.InsertRow(0, "client1", "Linux", "Yes");
    sink.InsertRow(1, "c2", "Windows Server", "No");
}

const std::string kClientTable =
    "NAME       OS                ACTIVE    \n"
    "----       --                ------    \n"
    "client1    Linux             Yes       \n"
    "c2         Windows Server    No        \n";

// A table's cells and texts are kept in blocks that grow with it: thousands
// of rows, inserted at either end, the first with a text longer than the
// first block, all print in their places.
TEST_F(OutputFormatterTest, ALargeTablePrintsEveryRowInItsPlace) {
    std::deque<std::pair<std::string, std::string>> rows;
    Printed run = inMode(kApi, [&rows](OutputFormatter& sink) {
        sink.SetColumn(0, "NAME", COL_TEXT, 0, true);
        sink.SetColumn(1, "NUMBER", COL_TEXT, 0, true);
        for (int i = 0; i < 3000; ++i) {
            const std::string name = i == 0 ? std::string(3000, 'x') : "row" + std::to_string(i);
            const std::string number = std::to_string(i * 37);
            const bool atFront = i % 2 == 1;
            sink.InsertRow(atFront ? 0 : static_cast<int>(rows.size()), name.c_str(), number.c_str());
            if (atFront)
                rows.emplace_front(name, number);
            else
                rows.emplace_back(name, number);
        }
        sink.Print();
    });
    size_t nameWidth = 4, numberWidth = 6;
    for (const auto& [name, number] : rows) {
        nameWidth = std::max(nameWidth, name.size());
        numberWidth = std::max(numberWidth, number.size());
    }
    const auto line = [&](const std::string& name, const std::string& number) {
        return name + std::string(nameWidth + 4 - name.size(), ' ') + number +
               std::string(numberWidth + 4 - number.size(), ' ') + "\n";
    };
    std::string expected = line("NAME", "NUMBER") + line("----", "------");
    for (const auto& [name, number] : rows) expected += line(name, number);
    EXPECT_TRUE(run.output == expected) << "the table differs from its rows";
}

TEST_F(OutputFormatterTest, TableGoesToConsoleOrOutputStringByMode) {
    struct Case {
        int mode;
        std::string out, output;
    } cases[] = {
        {kConsole, kClientTable, ""},
        {kApi, "", kClientTable},
        {kOtherMode, kClientTable, ""},  // any mode but API prints tables on the console
    };
    for (const auto& c : cases) {
        Printed run = inMode(c.mode, [](OutputFormatter& sink) {
            clientTable(sink);
            sink.Print();
        });
        EXPECT_EQ(run.out, c.out) << "mode " << c.mode;
        EXPECT_EQ(run.output, c.output) << "mode " << c.mode;
        EXPECT_EQ(run.err, "") << "mode " << c.mode;
    }
}

TEST_F(OutputFormatterTest, TableLayouts) {
    struct Case {
        const char* what;
        std::function<void(OutputFormatter&)> build;
        std::string expected;
    } cases[] = {
        {"no rows prints not even the header", [](OutputFormatter& s) { s.SetColumn(0, "NAME", COL_TEXT, 0, true); },
         ""},
        {"one unnamed column has no header",
         [](OutputFormatter& s) {
             s.SetColumn(0, nullptr, COL_INT, 0, true);
             s.InsertRow(0, 4711);
         },
         "4711    \n"},
        {"invisible column is measured but never shown",
         [](OutputFormatter& s) {
             s.SetColumn(0, "A", COL_TEXT, 0, true);
             s.SetColumn(1, "HIDDEN", COL_TEXT, 0, false);
             s.SetColumn(2, "C", COL_INT, 0, true);
             s.InsertRow(0, "x", "a very long hidden value", 7);
         },
         "A    C    \n-    -    \nx    7    \n"},
        {"unnamed visible column adds nothing to header and underline",
         [](OutputFormatter& s) {
             s.SetColumn(0, "ID", COL_INT, 0, true);
             s.SetColumn(1, "", COL_TEXT, 0, true);
             s.InsertRow(0, 1, "one");
         },
         "ID    \n--    \n1     one    \n"},
        {"numbers are measured with their sign",
         [](OutputFormatter& s) {
             s.SetColumn(0, "N", COL_INT, 99, true);
             s.SetColumn(1, "BIG", COL_INT64, 0, true);
             s.InsertRow(0, -5, int64_t{-1234567890123});
         },
         "N     BIG               \n-     ---               \n-5    -1234567890123    \n"},
        {"a text cell without text prints empty",
         [](OutputFormatter& s) {
             s.SetColumn(0, "NAME", COL_TEXT, 0, true);
             s.SetColumn(1, "V", COL_INT, 0, true);
             s.InsertRow(0, static_cast<const char*>(nullptr), 3);
         },
         "NAME    V    \n----    -    \n        3    \n"},
        {"rows go before the given position; a position past the end appends",
         [](OutputFormatter& s) {
             s.SetColumn(0, nullptr, COL_TEXT, 0, true);
             s.InsertRow(0, "b");
             s.InsertRow(0, "a");
             s.InsertRow(2, "d");
             s.InsertRow(2, "c");
             s.InsertRow(40, "e");
         },
         "a    \nb    \nc    \nd    \ne    \n"},
        // Cells pad by the columns they take, not their bytes: an é typed as one
        // character or as e and its accent takes one, a wide character two, a
        // byte that is no UTF-8 one.
        {"cells pad by their display width",
         [](OutputFormatter& s) {
             s.SetColumn(0, "NAME", COL_TEXT, 0, true);
             s.SetColumn(1, "NEXT", COL_TEXT, 0, true);
             s.InsertRow(0, "Cafe", "x");
             s.InsertRow(1, "Caf\xc3\xa9", "x");
             s.InsertRow(2, "Cafe\xcc\x81", "x");
             s.InsertRow(3, "\xe6\x9d\xb1\xe4\xba\xac", "x");
             s.InsertRow(4, "Caf\xe9", "x");
         },
         "NAME    NEXT    \n----    ----    \nCafe    x       \nCaf\xc3\xa9    x       \nCafe\xcc\x81    x       \n"
         "\xe6\x9d\xb1\xe4\xba\xac    x       \nCaf\xe9    x       \n"},
        {"a name wider than its cells sets the width by its columns",
         [](OutputFormatter& s) {
             s.SetColumn(0, "\xc3\x84NDERUNG", COL_TEXT, 0, true);
             s.SetColumn(1, "N", COL_INT, 0, true);
             s.InsertRow(0, "a", 1);
         },
         "\xc3\x84NDERUNG    N    \n--------    -    \na           1    \n"},
        {"columns go before the given position",
         [](OutputFormatter& s) {
             s.SetColumn(0, "B", COL_TEXT, 0, true);
             s.SetColumn(0, "A", COL_TEXT, 0, true);
             s.SetColumn(s.GetColumnSize(), "C", COL_TEXT, 0, true);
             s.InsertRow(0, "1", "2", "3");
         },
         "A    B    C    \n-    -    -    \n1    2    3    \n"},
    };
    for (const auto& c : cases) {
        auto printed = [&](OutputFormatter& s) {
            c.build(s);
            s.Print();
        };
        Printed api = inMode(kApi, printed);
        Printed console = inMode(kConsole, printed);
        EXPECT_EQ(api.output, c.expected) << c.what;
        EXPECT_EQ(api.out, "") << c.what;
        EXPECT_EQ(console.out, c.expected) << c.what;
        EXPECT_EQ(console.output, "") << c.what;
    }
}

TEST_F(OutputFormatterTest, CellsLongerThanTheOldAreaPrintWhole) {
    const std::string longText(5000, 'x');
    Printed run = inMode(kApi, [&](OutputFormatter& s) {
        s.SetColumn(0, longText.c_str(), COL_TEXT, 0, true);
        s.InsertRow(0, longText.c_str());
        s.Print();
    });
    const std::string pad(4, ' ');
    EXPECT_EQ(run.output, longText + pad + "\n" + std::string(5000, '-') + pad + "\n" + longText + pad + "\n");
}

TEST_F(OutputFormatterTest, SortOrdersByColumnType) {
    struct Case {
        int type;
        std::function<void(OutputFormatter&)> rows;
        std::string expected;
    } cases[] = {
        {COL_TEXT,
         [](OutputFormatter& s) {
             s.InsertRow(0, "beta");
             s.InsertRow(1, "Alpha");
             s.InsertRow(2, "gamma");
         },
         "Alpha    \nbeta     \ngamma    \n"},
        {COL_TEXT4,
         [](OutputFormatter& s) {
             s.InsertRow(0, "b");
             s.InsertRow(1, static_cast<const char*>(nullptr));
             s.InsertRow(2, "A");
         },
         "     \nA    \nb    \n"},
        {COL_INT,
         [](OutputFormatter& s) {
             s.InsertRow(0, 10);
             s.InsertRow(1, -2);
             s.InsertRow(2, 3);
         },
         "-2    \n3     \n10    \n"},
        {COL_INT64,
         [](OutputFormatter& s) {
             s.InsertRow(0, int64_t{5000000000});
             s.InsertRow(1, int64_t{-7});
             s.InsertRow(2, int64_t{900});
         },
         "-7            \n900           \n5000000000    \n"},
    };
    for (const auto& c : cases) {
        Printed run = inMode(kApi, [&](OutputFormatter& s) {
            s.SetColumn(0, nullptr, c.type, 0, true);
            c.rows(s);
            s.Sort(0);
            s.Print();
        });
        EXPECT_EQ(run.output, c.expected) << "type " << c.type;
    }
}

// Text columns sort with every ASCII letter folded, 'A' and 'Z' included, and
// every other byte in its own order: digits, '@', '[', '_' and '`' before the
// letters, '{' and '~' after them, bytes above 127 last. No two texts fold alike.
TEST_F(OutputFormatterTest, SortFoldsEveryLetterAndNothingElse) {
    const std::vector<const char*> inserted = {"zb", "{x", "Yb", "`x", "xZb", "Za",  "~x", "[x", "ab", "\xc3\xa9",
                                               "9x", "Aa", "_x", "@x", "yc",  "xza", "0x", "AZ", "az_"};
    const std::vector<const char*> sorted = {"0x",  "9x",  "@x", "[x", "_x", "`x", "Aa", "ab", "AZ",      "az_",
                                             "xza", "xZb", "Yb", "yc", "Za", "zb", "{x", "~x", "\xc3\xa9"};
    for (int type : {COL_TEXT, COL_TEXT4}) {
        Printed run = inMode(kApi, [&](OutputFormatter& s) {
            s.SetColumn(0, nullptr, type, 0, true);
            for (const char* text : inserted) s.InsertRow(0, text);
            s.Sort(0);
            s.Print();
        });
        std::string expected;
        // The column is as wide as its widest text (3 columns) plus 4; é takes one.
        for (const char* text : sorted) expected += text + std::string(7 - kslib::displayWidth(text), ' ') + "\n";
        EXPECT_EQ(run.output, expected) << "type " << type;
    }
}

TEST_F(OutputFormatterTest, RowsStayAfterPrintAndClearRowsKeepsColumns) {
    Printed run = inMode(kApi, [](OutputFormatter& s) {
        s.SetColumn(0, "JOB", COL_INT, 0, true);
        s.InsertRow(0, 1);
        s.Print();
        s.Print();
        s.clearRows();
        s.InsertRow(0, 22);
        s.Print();
        s.clearColumns();
        s.clearRows();
        s.SetColumn(0, "OTHER", COL_TEXT, 0, true);
        s.InsertRow(0, "z");
        s.Print();
    });
    EXPECT_EQ(run.output,
              "JOB    \n---    \n1      \n"
              "JOB    \n---    \n1      \n"
              "JOB    \n---    \n22     \n"
              "OTHER    \n-----    \nz        \n");
}

TEST_F(OutputFormatterTest, PropertyListsAlignTheirValues) {
    int32_t count = -3;
    int64_t size = 123456789012;
    std::list<Property> list(4);
    auto it = list.begin();
    std::strcpy(it->name, "Name");
    it->type = COL_TEXT;
    it->value = "client1";
    std::strcpy((++it)->name, "Last Backup Time");
    it->type = COL_TEXT4;
    it->value = "never";
    std::strcpy((++it)->name, "Count");
    it->type = COL_INT;
    it->value = &count;
    std::strcpy((++it)->name, "Size");
    it->type = COL_INT64;
    it->value = &size;
    const std::string expected =
        "Name            \t:\tclient1\n"
        "Last Backup Time\t:\tnever\n"
        "Count           \t:\t-3\n"
        "Size            \t:\t123456789012\n";

    Printed console = inMode(kConsole, [&](OutputFormatter& s) { s.DisplayProperties(list); });
    Printed api = inMode(kApi, [&](OutputFormatter& s) { s.DisplayProperties(list); });
    EXPECT_EQ(console.out, expected);
    EXPECT_EQ(console.output, "");
    EXPECT_EQ(api.out, "");
    EXPECT_EQ(api.output, expected);
}

// Property names pad by their display width too.
TEST_F(OutputFormatterTest, PropertyNamesPadByTheirDisplayWidth) {
    std::list<Property> list(2);
    std::strcpy(list.front().name, "Caf\xc3\xa9");
    list.front().type = COL_TEXT;
    list.front().value = "one";
    std::strcpy(list.back().name, "Name");
    list.back().type = COL_TEXT;
    list.back().value = "two";
    Printed api = inMode(kApi, [&](OutputFormatter& s) { s.DisplayProperties(list); });
    EXPECT_EQ(api.output, "Caf\xc3\xa9\t:\tone\nName\t:\ttwo\n");
}

TEST_F(OutputFormatterTest, SPrintfRewritesTextConversionsAndFollowsTheMode) {
    struct Case {
        int mode;
        std::string out, output;
    } cases[] = {
        {kConsole, "[ab    |cd|7]", ""},
        {kApi, "", "[ab    |cd|7]"},
        {kOtherMode, "", ""},
    };
    for (const auto& c : cases) {
        Printed run = inMode(c.mode, [](OutputFormatter& s) { s.SPrintf("[%-*S|%S|%d]", 6, "ab", "cd", 7); });
        EXPECT_EQ(run.out, c.out) << "mode " << c.mode;
        EXPECT_EQ(run.output, c.output) << "mode " << c.mode;
    }
}

// A tool ends the console's last line: a line end follows text that ended
// within one, and nothing follows a whole line; the caller's output string
// keeps the text as it was.
TEST_F(OutputFormatterTest, EndConsoleLineEndsOnlyALineLeftOpen) {
    const struct {
        const char* what;
        const char* text;
        const char* console;
    } cases[] = {
        {"text within a line", "Snap operation successful.", "Snap operation successful.\n"},
        {"a whole line", "Request successful.\n", "Request successful.\n"},
        {"a line and a piece", "one\ntwo", "one\ntwo\n"},
        {"nothing", "", ""},
    };
    for (const auto& c : cases) {
        EndConsoleLine();  // a line an earlier test left open ends before the case
        Printed console = inMode(kConsole, [&](OutputFormatter& s) {
            s.SPrintf("%s", c.text);
            EndConsoleLine();
            EndConsoleLine();
        });
        EXPECT_EQ(console.out, c.console) << c.what;
        Printed api = inMode(kApi, [&](OutputFormatter& s) {
            s.SPrintf("%s", c.text);
            EndConsoleLine();
        });
        EXPECT_EQ(api.output, c.text) << c.what;
        EXPECT_EQ(api.out, "") << c.what;
    }
}

TEST_F(OutputFormatterTest, SPrintfCutsOnlyApiTextAt1023) {
    const std::string text(1500, 'q');
    Printed console = inMode(kConsole, [&](OutputFormatter& s) { s.SPrintf("%s!", text.c_str()); });
    Printed api = inMode(kApi, [&](OutputFormatter& s) { s.SPrintf("%s!", text.c_str()); });
    EXPECT_EQ(console.out, text + "!");
    EXPECT_EQ(api.output, text.substr(0, 1023));
}

TEST_F(OutputFormatterTest, PrintfWritesToStandardOutputInEveryMode) {
    Printed run = inMode(kApi, [](OutputFormatter&) { OutputFormatter::Printf("%-*S|%S\n", 4, "a", "b"); });
    EXPECT_EQ(run.out, "a   |b\n");
    EXPECT_EQ(run.output, "");
}

TEST_F(OutputFormatterTest, SPrintfstringAnswersAndPrints) {
    const std::string empty;
    const std::string value = "spc1";
    const std::string longValue(6000, 'v');
    struct Case {
        int mode;
        const char* format;
        const std::string* value;
        bool answer;
        std::string out, output;
    } cases[] = {
        {kConsole, nullptr, &value, false, "", ""},
        {kApi, "Copy: %S\n", nullptr, false, "", ""},
        {kApi, "Copy: %S\n", &empty, false, "", ""},
        {kConsole, "Copy: %S\n", &value, true, "Copy: spc1\n", ""},
        {kApi, "Copy: %S\n", &value, true, "", "Copy: spc1\n"},
        {kOtherMode, "Copy: %S\n", &value, true, "", ""},
        {kApi, "<%s>", &longValue, true, "", "<" + longValue + ">"},
    };
    for (const auto& c : cases) {
        bool answer = !c.answer;
        Printed run = inMode(c.mode, [&](OutputFormatter& s) { answer = s.SPrintfstring(c.format, c.value); });
        EXPECT_EQ(answer, c.answer) << (c.format ? c.format : "null");
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.output, c.output);
    }
}

TEST_F(OutputFormatterTest, SPrintfYwstringConvertsAndAnswersLikeSPrintfstring) {
    const ywstring wide = yConvertStr2ywstr("pool");
    const ywstring empty;
    bool withValue = false, withEmpty = true, withNull = true;
    Printed run = inMode(kApi, [&](OutputFormatter& s) {
        withValue = s.SPrintfYwstring("Pool %S\n", &wide);
        withEmpty = s.SPrintfYwstring("Label %S\n", &empty);
        withNull = s.SPrintfYwstring("Label %S\n", nullptr);
    });
    EXPECT_TRUE(withValue);
    EXPECT_FALSE(withEmpty);
    EXPECT_FALSE(withNull);
    EXPECT_EQ(run.output, "Pool pool\n");
}

// Error lines and warnings go to the same places: standard error in console
// mode, the output string when the caller gives one.
TEST_F(OutputFormatterTest, ErrorLinesAndWarningsGoToStandardErrorAndTheOutputString) {
    struct Writer {
        const char* what;
        std::string line;
        std::function<void(OutputFormatter&)> write;
    } writers[] = {
        {"an error", "client: Error 0x303: Invalid Client name bogus\n",
         [](OutputFormatter& sink) { sink.DisplayError(0x303, "Invalid Client name %S", "bogus"); }},
        {"a warning", "client: Warning: only the closing of the session failed\n",
         [](OutputFormatter& sink) { sink.DisplayWarning("only the closing of the session failed"); }},
    };
    for (const Writer& writer : writers) {
        const std::string& line = writer.line;
        struct Case {
            int mode;
            bool withOutput;
            std::string err, output;
        } cases[] = {
            {kConsole, true, line, line}, {kConsole, false, line, ""},    {kApi, true, "", line},
            {kApi, false, "", ""},        {kOtherMode, true, line, line},
        };
        for (const auto& c : cases) {
            std::string output;
            ytest::Captured io = ytest::capture([&] {
                OutputFormatter sink("client", asMode(c.mode), c.withOutput ? &output : nullptr);
                writer.write(sink);
            });
            EXPECT_EQ(io.err, c.err) << writer.what << ", mode " << c.mode;
            EXPECT_EQ(io.out, "") << writer.what << ", mode " << c.mode;
            EXPECT_EQ(output, c.output) << writer.what << ", mode " << c.mode;
        }
    }
}

// A text that would retitle and clear a terminal: an error or a warning that
// quotes it shows its control characters escaped wherever it goes; a table or
// a text for standard output reaches a file or a pipe byte for byte (on a
// terminal it is escaped too: the tools' session tests show it).
TEST_F(OutputFormatterTest, ErrorsAndWarningsShowTheControlCharactersTheyQuoteEscaped) {
    const std::string retitling = "X\x1b]0;title\a\x1b[2J\r\n";
    const std::string shown = "X\\x1b]0;title\\x07\\x1b[2J\\r\\n";
    const std::string error = "user: Error 0x303: Invalid User name " + shown + "\n";
    const std::string warning = "user: Warning: closing " + shown + "\n";
    const auto write = [&](OutputFormatter& sink) {
        sink.DisplayError(0x303, "Invalid User name %S", retitling.c_str());
        sink.DisplayWarning("closing " + retitling);
        sink.SetColumn(0, "NAME", COL_TEXT, 0, true);
        sink.InsertRow(0, retitling.c_str());
        sink.Print();
        sink.SPrintf("Added user[%s]\n", retitling.c_str());
    };
    // The column is as wide as the cell's 17 bytes and 4 blanks.
    const std::string table =
        "NAME" + std::string(17, ' ') + "\n----" + std::string(17, ' ') + "\n" + retitling + "    \n";
    const Printed console = inMode(kConsole, write, "user");
    EXPECT_EQ(console.err, error + warning);
    EXPECT_EQ(console.out, table + "Added user[" + retitling + "]\n");
    const Printed api = inMode(kApi, write, "user");
    EXPECT_EQ(api.err, "");
    EXPECT_EQ(api.output, error + warning + table + "Added user[" + retitling + "]\n");
}

TEST_F(OutputFormatterTest, AWarningIsWrittenAsItStands) {
    // A per cent sign in the message is text, not a conversion.
    std::string output;
    (void)ytest::capture([&] { OutputFormatter("user", YAPI_API, &output).DisplayWarning("100% %s done"); });
    EXPECT_EQ(output, "user: Warning: 100% %s done\n");
}

TEST_F(OutputFormatterTest, DisplayErrorCutsLongMessagesAt2044) {
    const std::string text(3000, 'e');
    Printed run = inMode(
        kApi, [&](OutputFormatter& s) { s.DisplayError(0x1a2b, "%s", text.c_str()); }, "sp");
    EXPECT_EQ(run.output, "sp: Error 0x1a2b: " + text.substr(0, 2044) + "\n");
}

TEST_F(OutputFormatterTest, AssignmentRenamesTheSinkAndKeepsItsTable) {
    std::string first, second;
    ytest::Captured io = ytest::capture([&] {
        OutputFormatter sink("library", YAPI_CONSOLE, &first);
        sink.SetColumn(0, "DRIVE", COL_TEXT, 0, true);
        sink.InsertRow(0, "d1");
        sink = OutputFormatter("fullscan", YAPI_API, &second);
        sink.Print();
        sink.DisplayError(0x31c, "Library %S is disabled", "lib1");
        sink.setMode(YAPI_CONSOLE);
        sink.SPrintf("done\n");
    });
    EXPECT_EQ(first, "");
    EXPECT_EQ(second, "DRIVE    \n-----    \nd1       \nfullscan: Error 0x31c: Library lib1 is disabled\n");
    EXPECT_EQ(io.out, "done\n");
    EXPECT_EQ(io.err, "");
}

TEST_F(OutputFormatterTest, TablesPropertiesAndErrorsAreLogged) {
    std::list<Property> list(1);
    std::strcpy(list.front().name, "Name");
    list.front().value = "c1";
    inMode(kApi, [&](OutputFormatter& s) {
        clientTable(s);
        s.Print();
        s.DisplayProperties(list);
        s.DisplayError(0x303, "Invalid Client name %S", "bogus");
    });
    // One line per call: the line ends and tabs of a message are written escaped.
    const std::string text = log();
    const std::string table = kClientTable.substr(0, kClientTable.size() - 1);
    EXPECT_NE(text.find(" 10 " + kslib::escapeControls("OUTPUT:\n" + table) + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" 10 OUTPUT:\\nName\\t:\\tc1\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" 0 Command [client] failed with Error code [0x303] Error string "
                        "[Invalid Client name bogus\\n]\n"),
              std::string::npos)
        << text;
}

TEST_F(OutputFormatterTest, OutputCopiesNeedLevelTenErrorsDoNot) {
    setSetting("Log", "level", "9");
    inMode(kConsole, [](OutputFormatter& s) {
        clientTable(s);
        s.Print();
        s.DisplayError(0x301, "Unsupported option -%S", "zz");
    });
    const std::string text = log();
    EXPECT_EQ(text.find("OUTPUT:"), std::string::npos) << text;
    EXPECT_NE(text.find("Command [client] failed with Error code [0x301] Error string [Unsupported option -zz\\n]"),
              std::string::npos)
        << text;
}

}  // namespace output_formatter_test
