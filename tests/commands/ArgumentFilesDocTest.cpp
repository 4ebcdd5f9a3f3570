// docs/argument-files.md is made from the commands' field rows; this test
// fails while the document differs from what the rows make, and with
// YCMD_WRITE_DOCS=1 in its environment writes the document anew.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "services/RecordFields.h"
#include "support/Harness.h"

namespace argument_files_doc_test {

const std::string kPath = ytest::sourcePath("docs/argument-files.md");

TEST(ArgumentFilesDoc, TheDocumentIsWhatTheFieldRowsMake) {
    const std::string made = ArgumentFilesDocument();
    if (std::getenv("YCMD_WRITE_DOCS")) std::ofstream(kPath, std::ios::binary) << made;
    std::ifstream file(kPath, std::ios::binary);
    std::stringstream stored;
    stored << file.rdbuf();
    EXPECT_EQ(stored.str(), made) << kPath
                                  << " is out of date. Write it anew with\n  YCMD_WRITE_DOCS=1 build/test/bin/"
                                     "test_commands --gtest_filter=ArgumentFilesDoc.*";
}

TEST(ArgumentFilesDoc, EveryCommandThatReadsAnArgumentFileIsListed) {
    const std::string made = ArgumentFilesDocument();
    for (const char* command : {"yoperation auxcopy", "yoperation drbackup", "yoperation agedata"})
        EXPECT_NE(made.find(std::string("\n## ") + command + "\n"), std::string::npos) << command;
    EXPECT_NE(made.find("| `server` | `-hs` | the Hubserve host name |"), std::string::npos);
}

}  // namespace argument_files_doc_test
