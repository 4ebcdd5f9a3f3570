#include "support/Harness.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "kslib/Platform.h"

namespace ytest {

namespace {

std::string slurp(int fd) {
    std::string text;
    char block[4096];
    lseek(fd, 0, SEEK_SET);
    for (ssize_t n; (n = read(fd, block, sizeof block)) > 0;) text.append(block, static_cast<size_t>(n));
    return text;
}

int tempFile() {
    char name[] = "/tmp/ycmd-capture-XXXXXX";
    int fd = mkstemp(name);
    if (fd >= 0) unlink(name);
    return fd;
}

}  // namespace

Captured capture(const std::function<void()>& body) {
    std::fflush(stdout);
    std::fflush(stderr);
    int outFile = tempFile(), errFile = tempFile();
    int savedOut = dup(1), savedErr = dup(2);
    dup2(outFile, 1);
    dup2(errFile, 2);
    body();
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(savedOut, 1);
    dup2(savedErr, 2);
    close(savedOut);
    close(savedErr);
    Captured result{slurp(outFile), slurp(errFile)};
    close(outFile);
    close(errFile);
    return result;
}

CommandRun runCommand(CommandFunction command, const std::string& args, YAPI_OutputMode mode) {
    CommandRun run;
    Captured io = capture([&] { run.code = command(args, mode, &run.output, false, nullptr, 0); });
    run.out = io.out;
    run.err = io.err;
    return run;
}

CommandRun runCommandArgv(CommandFunction command, const std::vector<std::string>& words,
                          YAPI_OutputMode mode) {
    std::vector<std::vector<char>> storage;
    std::vector<char*> argv;
    for (const auto& word : words) storage.emplace_back(word.begin(), word.end()), storage.back().push_back('\0');
    for (auto& word : storage) argv.push_back(word.data());
    argv.push_back(nullptr);
    CommandRun run;
    Captured io = capture([&] {
        run.code = command("", mode, &run.output, true, argv.data(), static_cast<int>(words.size()));
    });
    run.out = io.out;
    run.err = io.err;
    return run;
}

std::string toolPath(const std::string& name) { return std::string(YCMD_BIN_DIR) + "/" + name; }

PinnedZone::PinnedZone(const char* zone) {
    const char* before = std::getenv("TZ");
    hadZone_ = before != nullptr;
    if (before) before_ = before;
    setenv("TZ", zone, 1);
    tzset();
}

PinnedZone::~PinnedZone() {
    if (hadZone_)
        setenv("TZ", before_.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

std::string fixturePath(const std::string& name) {
    return std::string(YCMD_SOURCE_DIR) + "/tests/fixtures/" + name;
}

ProcessRun runTool(const std::string& name, const std::vector<std::string>& args,
                   const std::string& input, const std::map<std::string, std::string>& env) {
    std::string path = name.find('/') == std::string::npos ? toolPath(name) : name;
    int inPipe[2], outFile = tempFile(), errFile = tempFile();
    if (pipe(inPipe) != 0) return {};
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t child = fork();
    if (child == 0) {
        dup2(inPipe[0], 0);
        dup2(outFile, 1);
        dup2(errFile, 2);
        close(inPipe[0]);
        close(inPipe[1]);
        for (const auto& [key, value] : env) setenv(key.c_str(), value.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(path.c_str())};
        for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    close(inPipe[0]);
    size_t written = 0;
    while (written < input.size()) {
        ssize_t n = write(inPipe[1], input.data() + written, input.size() - written);
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    close(inPipe[1]);
    int raw = 0;
    waitpid(child, &raw, 0);
    ProcessRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    run.out = slurp(outFile);
    run.err = slurp(errFile);
    close(outFile);
    close(errFile);
    return run;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

int fileMode(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

void InstallTest::SetUp() {
    char name[] = "/tmp/ycmd-test-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    root = name;
    setenv("YCOMMAND_HOME", root.c_str(), 1);
    KSPI_Focus::setFocus("Instance001");
    instance = root + "/Instance001";
    ASSERT_TRUE(kslib::makePrivateFolder(instance));
    settings_.clear();
    setSetting("Base", "dBASEHOME", instance);
    setSetting("Log", "level", "10");
    setSetting("ArgumentFile", "sAlphabetFile", std::string(YCMD_SOURCE_DIR) + "/share/argfile-alphabets");
}

void InstallTest::TearDown() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    unsetenv("YCOMMAND_HOME");
}

void InstallTest::setSetting(const std::string& section, const std::string& key,
                             const std::string& value) {
    settings_[section][key] = value;
    writeSettings();
}

void InstallTest::writeSettings() {
    std::ostringstream text;
    for (const auto& [section, keys] : settings_) {
        text << "[" << section << "]\n";
        for (const auto& [key, value] : keys) text << key << " = " << value << "\n";
    }
    // A new file under the same name, so that the settings reader sees a new
    // inode even when two writes fall within one clock tick.
    writeFile(instance + "/settings.ini.new", text.str());
    std::filesystem::rename(instance + "/settings.ini.new", instance + "/settings.ini");
}

}  // namespace ytest
