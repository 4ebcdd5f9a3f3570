#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "kslib/Files.h"
#include "support/Harness.h"

namespace {

using ytest::fileMode;
using ytest::readFile;
using ytest::writeFile;

class FilesTest : public ytest::InstallTest {
protected:
    void SetUp() override {
        InstallTest::SetUp();
        savedMask_ = umask(022);
    }
    void TearDown() override {
        umask(savedMask_);
        InstallTest::TearDown();
    }

private:
    mode_t savedMask_ = 0;
};

// A text larger than one read, with every byte value in it.
std::string everyByte(size_t size) {
    std::string text(size, '\0');
    for (size_t i = 0; i < size; ++i) text[i] = static_cast<char>(i * 7 % 256);
    return text;
}

TEST_F(FilesTest, GetDataReadsTheWholeFileInPlaceOfTheText) {
    const std::string texts[] = {"", "one line\n", std::string("nul\0inside", 10), everyByte(200000)};
    for (const std::string& text : texts) {
        const std::string path = root + "/input";
        writeFile(path, text);
        std::string read = "left over";
        EXPECT_EQ(getData(path, read), 0) << text.size();
        EXPECT_EQ(read, text) << text.size();
    }
}

TEST_F(FilesTest, GetDataAnswersTheCodeOfWhatFailed) {
    // Each path with the code reading it answers.
    const std::vector<std::pair<std::string, int>> failures = {
        {root + "/missing", ENOENT}, {root, EISDIR}, {root + "/missing/input", ENOENT}};
    for (const auto& [path, code] : failures) {
        std::string read = "left over";
        EXPECT_EQ(getData(path, read), code) << path;
        EXPECT_EQ(read, "") << path;
    }
}

TEST_F(FilesTest, BothWritersReplaceTheWholeContent) {
    using Writer = int (*)(const std::string&, const std::string&, mode_t);
    const Writer writers[] = {setData, writeToFile};
    for (Writer write : writers) {
        const std::string path = root + "/output";
        writeFile(path, std::string(300000, 'x'));
        for (const std::string& text : {everyByte(150000), std::string("short"), std::string()}) {
            EXPECT_EQ(write(path, text, 0644), 0) << text.size();
            EXPECT_EQ(readFile(path), text) << text.size();
        }
    }
}

TEST_F(FilesTest, ANewFileGetsTheModeAndAnOldOneKeepsItsOwn) {
    struct Case {
        const char* what;
        bool exists;
        mode_t asked;
        int result;
    } cases[] = {
        {"new, by default", false, 0, 0644},
        {"new, private", false, 0600, 0600},
        {"new, less the mask", false, 0666, 0644},
        {"existing private file", true, 0644, 0600},
    };
    for (const Case& c : cases) {
        const std::string path = root + "/" + c.what;
        if (c.exists) {
            writeFile(path, "old");
            ASSERT_EQ(chmod(path.c_str(), 0600), 0);
        }
        const int code = c.asked == 0 ? setData(path, "new") : setData(path, "new", c.asked);
        EXPECT_EQ(code, 0) << c.what;
        EXPECT_EQ(fileMode(path), c.result) << c.what;
        EXPECT_EQ(readFile(path), "new") << c.what;
    }
}

TEST_F(FilesTest, AFailedWriteIsReported) {
    // Each path with the code writing to it answers; the full device takes
    // the open but refuses the bytes.
    const std::vector<std::pair<std::string, int>> failures = {
        {root, EISDIR}, {root + "/missing/output", ENOENT}, {"/dev/full", ENOSPC}};
    for (const auto& [path, code] : failures) {
        EXPECT_EQ(setData(path, "text"), code) << path;
        EXPECT_EQ(writeToFile(path, "text", 0600), code) << path;
    }
}

TEST_F(FilesTest, APrivateFileIsOnlyEverReadableByItsOwner) {
    const std::string path = instance + "/secret";
    writeFile(path, "old text that is longer");
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    EXPECT_EQ(kslib::writePrivateFile(path, "new"), kslib::PrivateWrite::Written);
    EXPECT_EQ(readFile(path), "new");
    EXPECT_EQ(fileMode(path), 0600);

    EXPECT_EQ(kslib::writePrivateFile(instance, "text"), kslib::PrivateWrite::NotCreated);
    EXPECT_EQ(kslib::writePrivateFile(root + "/missing/secret", "text"), kslib::PrivateWrite::NotCreated);
    EXPECT_EQ(kslib::writePrivateFile(instance + "/", "text"), kslib::PrivateWrite::NotCreated);
}

}  // namespace
