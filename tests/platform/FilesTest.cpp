#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "kslib/Files.h"
#include "support/FailingClose.h"
#include "support/Harness.h"

namespace files_test {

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
    // the open but refuses the bytes; a FIFO that nobody reads is refused at
    // once instead of holding the writer.
    const std::string fifo = root + "/unread-fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::vector<std::pair<std::string, int>> failures = {
        {root, EISDIR}, {root + "/missing/output", ENOENT}, {"/dev/full", ENOSPC}, {fifo, ENXIO}};
    for (const auto& [path, code] : failures) {
        EXPECT_EQ(setData(path, "text"), code) << path;
        EXPECT_EQ(writeToFile(path, "text", 0600), code) << path;
    }
}

// A close that fails, as on a network file system whose server refused a
// write it had taken, fails the replacement with its code: the path keeps its
// old content and no new file is left beside it. Both the replacing file and
// the private file written through it say so.
TEST_F(FilesTest, AReplacementWhoseCloseFailsKeepsTheOldFileAndLeavesNothing) {
    const std::string folder = root + "/remote";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    const std::string path = folder + "/answer";
    const auto leftInFolder = [&folder] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        return names;
    };
    for (const bool privately : {false, true}) {
        SCOPED_TRACE(privately ? "writePrivateFile" : "ReplacingFile");
        writeFile(path, "old");
        ASSERT_EQ(chmod(path.c_str(), 0600), 0);
        int failedCloses = 0;
        int replaced = 0;
        kslib::PrivateWrite written = kslib::PrivateWrite::Written;
        {
            ytest::FailingClose failing(folder);
            if (privately) {
                written = kslib::writePrivateFile(path, "new");
                replaced = errno;
            } else {
                kslib::ReplacingFile file(path, 0600);
                ASSERT_EQ(file.failure(), 0);
                EXPECT_EQ(file.write("new"), 0);
                replaced = file.replace();
            }
            failedCloses = failing.failed();
        }
        EXPECT_EQ(failedCloses, 1);
        EXPECT_EQ(replaced, EIO);
        if (privately) {
            EXPECT_EQ(written, kslib::PrivateWrite::NotWritten);
        }
        EXPECT_EQ(readFile(path), "old");
        EXPECT_EQ(leftInFolder(), std::vector<std::string>{"answer"});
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

// The entries of a folder whose names start with a dot: the temporary files
// the private-file writer makes beside its target.
std::vector<std::string> hiddenEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name[0] == '.') names.push_back(name);
    }
    return names;
}

// A listening Unix socket at the path, closed with the test.
struct Socket {
    explicit Socket(const std::string& path) : fd(socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        bound = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~Socket() {
        if (fd >= 0) close(fd);
    }
    int fd;
    bool bound = false;
};

TEST_F(FilesTest, OnlyARegularFileIsRead) {
    // Each is refused at once: a FIFO without a writer would hold a blocking
    // open for ever.
    const std::string fifo = root + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string socketPath = root + "/socket";
    Socket listening(socketPath);
    ASSERT_TRUE(listening.bound);
    const std::vector<std::pair<std::string, int>> refused = {
        {fifo, EINVAL}, {socketPath, ENXIO}, {"/dev/null", EINVAL}, {root, EISDIR}};
    for (const auto& [path, code] : refused) {
        std::string read = "left over";
        EXPECT_EQ(getData(path, read), code) << path;
        EXPECT_EQ(read, "") << path;
    }

    // A descriptor of a regular file blocks again, as the caller expects.
    writeFile(root + "/plain", "text");
    const int fd = kslib::openRegularFile(root + "/plain");
    ASSERT_GE(fd, 0);
    EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    close(fd);
    EXPECT_EQ(kslib::openRegularFile(fifo), -1);
    EXPECT_EQ(errno, EINVAL);

    // A symbolic link to a regular file is read, unless the caller forbids links.
    ASSERT_EQ(symlink((root + "/plain").c_str(), (root + "/link").c_str()), 0);
    std::string read;
    EXPECT_EQ(getData(root + "/link", read), 0);
    EXPECT_EQ(read, "text");
    EXPECT_EQ(kslib::openRegularFile(root + "/link", O_NOFOLLOW), -1);
    EXPECT_EQ(errno, ELOOP);
}

TEST_F(FilesTest, APrivateFileNeverReplacesWhatIsNotARegularFileOfItsOwn) {
    const std::string folder = root + "/targets";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    writeFile(root + "/linked", "linked text");
    writeFile(root + "/pointed", "pointed text");
    struct Case {
        const char* what;
        std::function<bool(const std::string& path)> make;
        // Whether the path still is what was made, and what it held is unchanged.
        std::function<bool(const std::string& path)> untouched;
    };
    auto typeIs = [](const std::string& path, mode_t type) {
        struct stat st {};
        return lstat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == type;
    };
    const Case cases[] = {
        {"fifo", [](const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; },
         [&](const std::string& path) { return typeIs(path, S_IFIFO); }},
        {"hard link",
         [&](const std::string& path) { return link((root + "/linked").c_str(), path.c_str()) == 0; },
         [&](const std::string& path) {
             struct stat st {};
             return typeIs(path, S_IFREG) && stat(path.c_str(), &st) == 0 && st.st_nlink == 2 &&
                    readFile(path) == "linked text" && readFile(root + "/linked") == "linked text";
         }},
        {"symbolic link",
         [&](const std::string& path) { return symlink((root + "/pointed").c_str(), path.c_str()) == 0; },
         [&](const std::string& path) {
             return typeIs(path, S_IFLNK) && readFile(root + "/pointed") == "pointed text";
         }},
        {"dangling symbolic link",
         [&](const std::string& path) { return symlink((root + "/nothing").c_str(), path.c_str()) == 0; },
         [&](const std::string& path) {
             return typeIs(path, S_IFLNK) && !std::filesystem::exists(root + "/nothing");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder + "/" + c.what;
        ASSERT_TRUE(c.make(path));
        EXPECT_EQ(kslib::writePrivateFile(path, "secret"), kslib::PrivateWrite::NotWritten);
        EXPECT_TRUE(c.untouched(path));
        EXPECT_TRUE(hiddenEntries(folder).empty()) << "a temporary file was left";
    }

    // A device node, where the process may make one: the full device.
    const std::string device = folder + "/device";
    if (mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 7)) == 0) {
        EXPECT_EQ(kslib::writePrivateFile(device, "secret"), kslib::PrivateWrite::NotWritten);
        EXPECT_TRUE(typeIs(device, S_IFCHR));
        EXPECT_TRUE(hiddenEntries(folder).empty());
    }

    // A regular file of its own is still replaced.
    const std::string plain = folder + "/plain";
    writeFile(plain, "old");
    EXPECT_EQ(kslib::writePrivateFile(plain, "new"), kslib::PrivateWrite::Written);
    EXPECT_EQ(readFile(plain), "new");
    // Below a file there is nothing to replace and nothing can be made.
    EXPECT_EQ(kslib::writePrivateFile(plain + "/secret", "text"), kslib::PrivateWrite::NotCreated);
}

// The output files of the commands (result, destination and request files)
// are written only into a regular file or a new one. Everything else is
// refused at once and left as it is: a FIFO with or without a reader, a
// device, a socket, a folder.
TEST_F(FilesTest, AnOutputFileIsARegularFileOrANewOne) {
    const std::string fifo = root + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string readFifo = root + "/read-fifo";
    ASSERT_EQ(mkfifo(readFifo.c_str(), 0600), 0);
    const int reader = open(readFifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const std::string socketPath = root + "/socket";
    Socket listening(socketPath);
    ASSERT_TRUE(listening.bound);
    ASSERT_EQ(symlink(fifo.c_str(), (root + "/link-to-fifo").c_str()), 0);
    const std::vector<std::pair<std::string, int>> refused = {
        {fifo, EINVAL},     {readFifo, EINVAL},       {socketPath, EINVAL},
        {"/dev/null", EINVAL}, {"/dev/full", EINVAL}, {root + "/link-to-fifo", EINVAL},
        {root, EISDIR},     {root + "/missing/output", ENOENT}};
    for (const auto& [path, code] : refused) {
        for (int access : {O_WRONLY, O_RDWR}) {
            errno = 0;
            EXPECT_EQ(kslib::openOutputFile(path, 0666, access), -1) << path;
            EXPECT_EQ(errno, code) << path;
        }
        EXPECT_EQ(kslib::writeOutputFile(path, "text", 0600), code) << path;
    }
    char unread = 0;
    EXPECT_LE(read(reader, &unread, 1), 0) << "nothing reached the FIFO's reader";
    close(reader);
    EXPECT_EQ(kslib::fileErrorText(EINVAL), "not a regular file");
    EXPECT_EQ(kslib::fileErrorText(ENOENT), std::strerror(ENOENT));

    // A new file takes the mode less the umask; an existing one is emptied and
    // keeps its mode; a link to a regular file writes that file.
    const std::string fresh = root + "/fresh";
    const int fd = kslib::openOutputFile(fresh, 0666, O_RDWR);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(fcntl(fd, F_GETFL) & (O_NONBLOCK | O_ACCMODE), O_RDWR) << "blocking again, read and write";
    close(fd);
    EXPECT_EQ(fileMode(fresh), 0644);
    writeFile(fresh, std::string(1000, 'x'));
    ASSERT_EQ(chmod(fresh.c_str(), 0600), 0);
    EXPECT_EQ(kslib::writeOutputFile(fresh, "short", 0644), 0);
    EXPECT_EQ(readFile(fresh), "short");
    EXPECT_EQ(fileMode(fresh), 0600);
    ASSERT_EQ(symlink(fresh.c_str(), (root + "/link").c_str()), 0);
    EXPECT_EQ(kslib::writeOutputFile(root + "/link", everyByte(100000), 0644), 0);
    EXPECT_EQ(readFile(fresh), everyByte(100000));
}

TEST_F(FilesTest, AnOutputFileThatCannotTakeItsTextIsReported) {
    const std::string path = root + "/output";
    {
        ytest::FileSizeLimit limit(10);
        EXPECT_EQ(kslib::writeOutputFile(path, std::string(11, 'x'), 0644), EFBIG);
        EXPECT_EQ(kslib::writeOutputFile(path, std::string(10, 'x'), 0644), 0);
    }
    EXPECT_EQ(readFile(path), std::string(10, 'x'));
}

}  // namespace files_test
