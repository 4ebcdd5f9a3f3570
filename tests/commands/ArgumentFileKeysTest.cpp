// A key of an argument file that its command does not read is named in a
// warning, on every road that reads an argument file, and the command goes on
// with the keys it reads; a key the command reads draws no warning. A key
// that another command reads, or that this command reads only on another road
// (another agent's part, a key read only as an earlier one leaves it), is
// named all the same: here it is ignored.

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "services/RecordFields.h"
#include "support/Harness.h"
#include "ycommand/Commands.h"
#include "ycommand/Subcommands.h"

namespace argument_file_keys_test {

// One command that reads an argument file: the heading that lists its keys
// in docs/argument-files.md, its words before -af, and a key it reads.
struct Reader {
    const char* listed;
    std::vector<std::string> words;
    const char* keyRead;
};

const Reader kReaders[] = {
    {"yoperation setencryptionprops", {"yoperation", "setencryptionprops"}, "client"},
    {"yoperation register", {"yoperation", "register"}, "hostname"},
    {"ycreate user", {"ycreate", "user"}, "fullname"},
    {"yoperation report", {"yoperation", "report"}, "jobtype"},
    {"ycreate backupset", {"ycreate", "backupset"}, "client"},
    {"ycreate subclient", {"ycreate", "subclient"}, "client"},
    {"ymodify subclient", {"ymodify", "subclient"}, "client"},
    {"ydelete subclient", {"ydelete", "subclient"}, "client"},
    {"ycreate instance", {"ycreate", "instance"}, "client"},
    {"ymodify instance", {"ymodify", "instance"}, "client"},
    {"ydelete backupset", {"ydelete", "backupset"}, "client"},
    {"yoperation move", {"yoperation", "move"}, "sourceclient"},
    {"ydelete client", {"ydelete", "client", "-y"}, "client"},
    {"ymodify clientgroup", {"ymodify", "clientgroup"}, "clientgroup"},
    {"ymedia export, markbad, markfull, markappend", {"ymedia", "export"}, "barcodes"},
    {"ymedia export, markbad, markfull, markappend", {"ymedia", "markbad"}, "barcodes"},
    {"ymedia export, markbad, markfull, markappend", {"ymedia", "markfull"}, "barcodes"},
    {"ymedia export, markbad, markfull, markappend", {"ymedia", "markappend"}, "barcodes"},
    {"yoperation media", {"yoperation", "media"}, "barcodes"},
    {"ymedia discover", {"ymedia", "discover"}, "library"},
    {"yoperation snap", {"yoperation", "snap"}, "jobid"},
    {"yoperation backup", {"yoperation", "backup"}, "client"},
    {"ycreate repset", {"ycreate", "repset"}, "client"},
    {"yoperation drbackup", {"yoperation", "drbackup"}, "backuptype"},
    {"yoperation agedata", {"yoperation", "agedata"}, "sp"},
    {"yoperation auxcopy", {"yoperation", "auxcopy"}, "sp"},
    {"yoperation restore, yoperation find", {"yoperation", "restore", "-a", "Y_LINUX_FS"}, "sourceclient"},
    {"yoperation restore, yoperation find", {"yoperation", "find", "-a", "Y_LINUX_FS"}, "sourceclient"},
    {"yoperation restore (database agents)", {"yoperation", "restore", "-a", "Y_ORACLE"}, "sourceclient"},
    {"ylist mediacontents", {"ylist", "mediacontents"}, "jobid"},
    {"ylogin", {"ylogin"}, "user"},
};

class ArgumentFileKeysTest : public ytest::InstallTest {};

// The headings of docs/argument-files.md, each a command (or a few) that reads an argument file.
std::set<std::string> ListedCommands() {
    const std::string document = ArgumentFilesDocument();
    std::set<std::string> listed;
    for (size_t at = document.find("\n## "); at != std::string::npos; at = document.find("\n## ", at + 1)) {
        const size_t start = at + 4;
        listed.insert(document.substr(start, document.find('\n', start) - start));
    }
    return listed;
}

TEST_F(ArgumentFileKeysTest, EveryCommandThatReadsAnArgumentFileIsARow) {
    std::set<std::string> rows;
    for (const Reader& reader : kReaders) rows.insert(reader.listed);
    const std::set<std::string> listed = ListedCommands();
    ASSERT_GT(listed.size(), 20u);
    for (const std::string& command : listed) EXPECT_TRUE(rows.count(command)) << command << " has no row";
    for (const std::string& row : rows) EXPECT_TRUE(listed.count(row)) << row << " is listed nowhere";
}

// Each command is run as its tool runs it, on an installation that reaches no
// Hubserve: the file is read, whatever the command answers after it.
TEST_F(ArgumentFileKeysTest, AKeyTheCommandDoesNotReadIsNamedAndAKeyItReadsIsNot) {
    const std::string file = root + "/args.txt";
    for (const Reader& reader : kReaders) {
        // A key read misspelt, with an s more, and one written in another case.
        const std::string misspelt = std::string(reader.keyRead) + "s";
        std::string upper = reader.keyRead;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        ytest::writeFile(file, "# a comment\n[" + std::string(reader.keyRead) + "]\nvalue1\n[" + misspelt + "]\nvalue2\n[" +
                            upper + "]\nvalue3\n[]\nvalue4\n");
        std::vector<std::string> words = reader.words;
        words.insert(words.end(), {"-af", file});
        const ytest::CommandFunction command =
            words[0] == "ylogin" ? yclLogin : FindSubcommand(words[0].c_str(), words[1].c_str())->command;
        const ytest::CommandRun run = ytest::runCommandArgvWithInput(command, words, "");
        const std::string warning = "Warning: The argument file [" + file + "] holds the key [";
        const std::string notRead = "], which this command does not read: it is ignored.\n";
        EXPECT_NE(run.err.find(warning + misspelt + notRead), std::string::npos) << reader.listed << "\n" << run.err;
        EXPECT_NE(run.err.find(warning + upper + notRead), std::string::npos) << reader.listed << "\n" << run.err;
        EXPECT_EQ(run.err.find(warning + reader.keyRead + "]"), std::string::npos) << reader.listed << "\n" << run.err;
        EXPECT_EQ(run.err.find(warning + "]"), std::string::npos) << "the empty key: " << reader.listed;
    }
}

// The keys docs/argument-files.md lists under each heading.
std::map<std::string, std::set<std::string>> ListedKeys() {
    std::map<std::string, std::set<std::string>> listed;
    std::istringstream document(ArgumentFilesDocument());
    std::string heading;
    for (std::string line; std::getline(document, line);) {
        if (line.starts_with("## ")) heading = line.substr(3);
        if (line.starts_with("| `") && !heading.empty())
            listed[heading].insert(line.substr(3, line.find('`', 3) - 3));
    }
    return listed;
}

// Runs a command as its tool runs it, with `-af <file>` after its words; answers standard error.
std::string ReadingError(const std::vector<std::string>& words, const std::string& file) {
    std::vector<std::string> all = words;
    all.insert(all.end(), {"-af", file});
    const ytest::CommandFunction command =
        all[0] == "ylogin" ? yclLogin : FindSubcommand(all[0].c_str(), all[1].c_str())->command;
    return ytest::runCommandArgvWithInput(command, all, "").err;
}

std::string UnreadWarning(const std::string& file, const std::string& key) {
    return "Warning: The argument file [" + file + "] holds the key [" + key +
           "], which this command does not read: it is ignored.\n";
}

// A key that another command reads, spelled right, is no key of this one: a
// restore file holding [client] where [destinationclient] was meant.
TEST_F(ArgumentFileKeysTest, AKeyAnotherCommandReadsIsNamedToo) {
    const std::string file = root + "/args.txt";
    const std::map<std::string, std::set<std::string>> listed = ListedKeys();
    for (const Reader& reader : kReaders) {
        const std::set<std::string>& own = listed.at(reader.listed);
        std::string other;
        for (const char* preferred : {"client", "sourceclient", "jobid"})
            if (other.empty() && !own.count(preferred)) other = preferred;
        ASSERT_FALSE(other.empty()) << reader.listed;
        bool readElsewhere = false;
        for (const auto& [heading, keys] : listed)
            readElsewhere = readElsewhere || (heading != reader.listed && keys.count(other));
        ASSERT_TRUE(readElsewhere) << other << " is read by another command";
        ytest::writeFile(file, "[" + other + "]\nvalue1\n[" + std::string(reader.keyRead) + "]\nvalue2\n");
        const std::string err = ReadingError(reader.words, file);
        EXPECT_NE(err.find(UnreadWarning(file, other)), std::string::npos) << reader.listed << "\n" << err;
        EXPECT_EQ(err.find(UnreadWarning(file, reader.keyRead)), std::string::npos) << reader.listed << "\n" << err;
    }
}

// A key the command reads on another road than this one is ignored here, and named.
TEST_F(ArgumentFileKeysTest, AKeyOfAnotherRoadOfTheCommandIsNamed) {
    const std::string file = root + "/road.txt";
    const struct {
        const char* what;
        std::vector<std::string> words;
        std::string text;
        std::vector<std::string> named;
        std::vector<std::string> read;
    } roads[] = {
        {"a restore of files: [client] where [destinationclient] was meant",
         {"yoperation", "restore", "-a", "Y_LINUX_FS"},
         "[sourceclient]\nweb01\n[client]\ndb01\n[sourcepaths]\n/var/www\n",
         {"client"},
         {"sourceclient", "sourcepaths"}},
        {"an Oracle restore: the keys of the other database families",
         {"yoperation", "restore", "-a", "Y_ORACLE"},
         "[sourceclient]\ndb01\n[changeddbs]\nshop\n[targetdb]\nshop\n[logicallogno]\n4\n[restoretag]\nnightly\n",
         {"changeddbs", "targetdb", "logicallogno"},
         {"sourceclient", "restoretag"}},
        {"an Oracle instance: a SQL Server key",
         {"ycreate", "instance", "-a", "Y_ORACLE"},
         "[client]\ndb01\n[sqluser]\nsa\n[hostuser]\noracle\n",
         {"sqluser"},
         {"client", "hostuser"}},
        {"an Oracle instance that uses no catalog: a catalog key",
         {"ycreate", "instance", "-a", "Y_ORACLE"},
         "[usecatalog]\nno\n[cataloguser]\nrman\n",
         {"cataloguser"},
         {"usecatalog"}},
        {"an Oracle instance that uses the catalog", {"ycreate", "instance", "-a", "Y_ORACLE"},
         "[usecatalog]\nyes\n[cataloguser]\nrman\n", {}, {"usecatalog", "cataloguser"}},
        {"a registration whose host name is given: the override",
         {"yoperation", "register"},
         "[hostname]\nweb09\n[overridehostname]\nweb10\n",
         {"overridehostname"},
         {"hostname"}},
    };
    for (const auto& road : roads) {
        ytest::writeFile(file, road.text);
        const std::string err = ReadingError(road.words, file);
        for (const std::string& key : road.named)
            EXPECT_NE(err.find(UnreadWarning(file, key)), std::string::npos) << road.what << ": " << key << "\n" << err;
        for (const std::string& key : road.read)
            EXPECT_EQ(err.find(UnreadWarning(file, key)), std::string::npos) << road.what << ": " << key << "\n" << err;
    }
}

// In API mode the warning goes to the caller's output, as every warning does.
TEST_F(ArgumentFileKeysTest, InApiModeTheWarningIsInTheOutput) {
    const std::string file = root + "/args.txt";
    ytest::writeFile(file, "[sourceclient]\nweb01\n[destinationpaths]\n/restored\n");
    const ytest::CommandRun run = ytest::runCommandArgvWithInput(
        FindSubcommand("yoperation", "restore")->command,
        {"yoperation", "restore", "-a", "Y_LINUX_FS", "-af", file}, "", YAPI_API);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.output.rfind("restore: Warning: The argument file [" + file +
                                   "] holds the key [destinationpaths], which this command does not read: it is "
                                   "ignored.\n",
                               0),
              0u)
        << run.output;
}

}  // namespace argument_file_keys_test
