#include "support/Harness.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>
#include <utility>

#include "kslib/Files.h"
#include "kslib/Platform.h"
#include "ycommand/Commands.h"
#include "ycommand/Subcommands.h"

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

namespace {

// Runs body with standard input reading a pipe that holds input.
void withInput(const std::string& input, const std::function<void()>& body) {
    int ends[2];
    if (pipe(ends) != 0) ADD_FAILURE() << "no pipe for standard input";
    // The answers are small: they fit the pipe before anyone reads them.
    if (write(ends[1], input.data(), input.size()) != static_cast<ssize_t>(input.size()))
        ADD_FAILURE() << "the input does not fit the pipe";
    close(ends[1]);
    const int saved = dup(STDIN_FILENO);
    dup2(ends[0], STDIN_FILENO);
    close(ends[0]);
    body();
    dup2(saved, STDIN_FILENO);
    close(saved);
}

}  // namespace

CommandRun runCommandWithInput(CommandFunction command, const std::string& args, const std::string& input,
                               YAPI_OutputMode mode) {
    CommandRun run;
    withInput(input, [&] { run = runCommand(command, args, mode); });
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

CommandRun runCommandArgvWithInput(CommandFunction command, const std::vector<std::string>& words,
                                   const std::string& input, YAPI_OutputMode mode) {
    CommandRun run;
    withInput(input, [&] { run = runCommandArgv(command, words, mode); });
    return run;
}

namespace {

int RestoreBody(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    return Restore(std::move(args), true, mode, out, argvMode, argv, argc);
}
int OracleRestoreBody(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    return DBRestore(std::move(args), 22, mode, out, argvMode, argv, argc);
}

// ycurl's command, which takes a request text and flags besides.
int CurlCommand(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    return yclCurl(std::move(args), mode, out, argvMode, argv, argc, nullptr, 0);
}

}  // namespace

std::vector<ToolCommand> everyCommandWithAWord() {
    std::vector<ToolCommand> commands = {{"ylogin", yclLogin}, {"ylogout", yclLogout}, {"ycurl", CurlCommand}};
    for (const char* tool :
         {"ylist", "yinfo", "ycreate", "ydelete", "ymodify", "yoperation", "ylibrary", "ymedia", "ydrive"}) {
        for (const std::string& word : SubcommandWords(tool))
            commands.push_back({std::string(tool) + " " + word, FindSubcommand(tool, word.c_str())->command});
    }
    commands.push_back({"restore body", RestoreBody});
    commands.push_back({"database restore body", OracleRestoreBody});
    return commands;
}

std::string toolPath(const std::string& name) { return binFolder() + "/" + name; }

std::string sourcePath(const std::string& relative) { return std::string(YCMD_SOURCE_DIR) + "/" + relative; }

std::string binFolder() { return YCMD_BIN_DIR; }

EnvironmentValue::EnvironmentValue(const char* name, const char* value) : name_(name) {
    const char* before = std::getenv(name);
    had_ = before != nullptr;
    if (before) before_ = before;
    setenv(name, value, 1);
}

EnvironmentValue::~EnvironmentValue() {
    if (had_)
        setenv(name_, before_.c_str(), 1);
    else
        unsetenv(name_);
}

PinnedZone::PinnedZone(const char* zone) {
    zone_.emplace("TZ", zone);
    tzset();
}

PinnedZone::~PinnedZone() {
    zone_.reset();
    tzset();
}

std::vector<std::string> answersOfChild(const std::function<std::vector<std::string>()>& body) {
    int ends[2];
    if (pipe(ends) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        std::string answers;
        for (const std::string& answer : body()) answers += answer + '\0';
        const bool written = write(ends[1], answers.data(), answers.size()) == static_cast<ssize_t>(answers.size());
        _exit(written ? 0 : 1);
    }
    close(ends[1]);
    // Read before waiting, so that a child whose answers fill the pipe ends.
    std::string answers = child > 0 ? slurp(ends[0]) : "";
    close(ends[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    std::vector<std::string> texts;
    for (size_t start = 0, end; (end = answers.find('\0', start)) != std::string::npos; start = end + 1)
        texts.push_back(answers.substr(start, end - start));
    return texts;
}

FileSizeLimit::FileSizeLimit(size_t bytes) {
    handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    before_ = limit.rlim_cur;
    limit.rlim_cur = bytes;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit limit{};
    EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    limit.rlim_cur = before_;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    std::signal(SIGXFSZ, handler_);
}

std::string fixturePath(const std::string& name) {
    return sourcePath("tests/fixtures/" + name);
}

std::string readmeText() { return readFile(sourcePath("README.md")); }

std::vector<CodeBlock> readmeCodeBlocks() {
    const std::string text = readmeText();
    const std::string fence = "```";
    std::vector<CodeBlock> blocks;
    for (size_t open = text.find(fence); open != std::string::npos;) {
        size_t body = text.find('\n', open);
        if (body == std::string::npos) break;
        size_t close = text.find("\n" + fence, body);
        if (close == std::string::npos) break;
        blocks.push_back({text.substr(open + fence.size(), body - open - fence.size()),
                          text.substr(body + 1, close - body)});
        open = text.find(fence, close + 1 + fence.size());
    }
    return blocks;
}

std::string readmeCodeBlock(const std::string& holding) {
    for (const CodeBlock& block : readmeCodeBlocks())
        if (block.body.find(holding) != std::string::npos) return block.body;
    return "";
}

namespace {

// Writes a tool's standard input. A tool that ends before it has read all of
// it makes the write fail here, not stop the test process with SIGPIPE.
void writeInput(int pipe, const std::string& input) {
    sigset_t brokenPipe, before;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &brokenPipe, &before);
    size_t written = 0;
    while (written < input.size()) {
        const ssize_t n = write(pipe, input.data() + written, input.size() - written);
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    // The SIGPIPE a failed write raised is taken while it is blocked.
    const timespec now{};
    while (sigtimedwait(&brokenPipe, nullptr, &now) == SIGPIPE) {
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace

StartedTool startTool(const ToolCall& call, const std::map<std::string, std::string>& env, int output) {
    const std::string path = call.name.find('/') == std::string::npos ? toolPath(call.name) : call.name;
    StartedTool started{-1, output < 0 ? tempFile() : -1, tempFile()};
    int inPipe[2];
    if (pipe2(inPipe, O_CLOEXEC) != 0) return started;
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const auto& arg : call.args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        if (env.count(std::string(text.substr(0, text.find('=')))) == 0) entries.emplace_back(text);
    }
    for (const auto& [key, value] : env) entries.push_back(key + "=" + value);
    std::vector<char*> envp;
    for (std::string& entry : entries) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::fflush(stdout);
    std::fflush(stderr);
    // Spawned, not forked: a fork copies the address space of this
    // instrumented process (its page tables, then a page at a time as either
    // side writes), only for the child to throw it away when it execs; that
    // cost this process three times all else it does to run a tool.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inPipe[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output < 0 ? started.outFile : output, 1);
    posix_spawn_file_actions_adddup2(&actions, started.errFile, 2);
    pid_t child = -1;
    if (posix_spawn(&child, path.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) started.pid = child;
    posix_spawn_file_actions_destroy(&actions);
    close(inPipe[0]);
    if (started.pid > 0) writeInput(inPipe[1], call.input);
    close(inPipe[1]);
    return started;
}

bool toolEnded(const StartedTool& started) {
    siginfo_t info{};
    return started.pid <= 0 ||
           (waitid(P_PID, static_cast<id_t>(started.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == started.pid);
}

ProcessRun finishTool(const StartedTool& started) {
    ProcessRun run;
    int raw = 0;
    if (started.pid > 0 && waitpid(started.pid, &raw, 0) == started.pid)
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    if (started.outFile >= 0) {
        run.out = slurp(started.outFile);
        close(started.outFile);
    }
    run.err = slurp(started.errFile);
    close(started.errFile);
    return run;
}


ProcessRun runTool(const std::string& name, const std::vector<std::string>& args,
                   const std::string& input, const std::map<std::string, std::string>& env) {
    return finishTool(startTool({name, args, input}, env));
}

std::string succeeds(const std::string& name, const std::vector<std::string>& args, const std::string& input) {
    const ProcessRun run = runTool(name, args, input);
    const std::string called = name + (args.empty() ? "" : " " + args.front());
    EXPECT_EQ(run.status, 0) << called << ": " << run.err;
    EXPECT_EQ(run.err, "") << called;
    return run.out;
}

std::vector<ProcessRun> runToolsAtOnce(const std::vector<ToolCall>& calls) {
    std::vector<StartedTool> started;
    for (const ToolCall& call : calls) started.push_back(startTool(call, {}));
    std::vector<ProcessRun> runs;
    for (const StartedTool& each : started) runs.push_back(finishTool(each));
    return runs;
}

ProcessRun runToolOnTerminal(const std::string& name, const std::vector<std::string>& args) {
    kslib::Descriptor terminal(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (terminal.get() < 0 || grantpt(terminal.get()) != 0 || unlockpt(terminal.get()) != 0) return {};
    const char* screenName = ptsname(terminal.get());
    kslib::Descriptor screen(screenName ? open(screenName, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1);
    termios raw{};
    if (screen.get() < 0 || tcgetattr(screen.get(), &raw) != 0) return {};
    // Raw: what the tool writes arrives as written, line ends untranslated.
    cfmakeraw(&raw);
    if (tcsetattr(screen.get(), TCSANOW, &raw) != 0) return {};
    const StartedTool started = startTool({name, args}, {}, screen.get());
    // A terminal keeps only what fits its buffer: it is read while the tool
    // runs, and once the tool, which holds the other end, is gone, the read
    // answers the end.
    screen.close();
    const std::string shown = slurp(terminal.get());
    ProcessRun run = finishTool(started);
    run.out = shown;
    return run;
}

ToolAtTerminal::ToolAtTerminal(const std::string& name, const std::vector<std::string>& args) {
    terminal_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal_ < 0 || grantpt(terminal_) != 0 || unlockpt(terminal_) != 0) return;
    const char* screenName = ptsname(terminal_);
    kslib::Descriptor screen(screenName ? open(screenName, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1);
    termios modes{};
    if (screen.get() < 0 || tcgetattr(screen.get(), &modes) != 0) return;
    modesFound_ = modes.c_lflag;
    const std::string path = toolPath(name);
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::fflush(stdout);
    std::fflush(stderr);
    pid_ = fork();
    if (pid_ == 0) {
        // A group of its own whose parent stays in the session: a group
        // without one (orphaned) would not be stopped by a stop signal.
        setpgid(0, 0);
        for (int fd : {0, 1, 2}) dup2(screen.get(), fd);
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    // Only the tool holds the terminal's other end, so that reading this end
    // answers its end once the tool has gone.
}

ToolAtTerminal::~ToolAtTerminal() {
    if (pid_ > 0 && !ended_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (terminal_ >= 0) close(terminal_);
}

bool ToolAtTerminal::showsNext(const std::string& text) {
    shown_.clear();
    constexpr int kLongestSilenceMs = 30000;
    while (terminal_ >= 0 && shown_.find(text) == std::string::npos) {
        pollfd ready{terminal_, POLLIN, 0};
        if (poll(&ready, 1, kLongestSilenceMs) <= 0) return false;
        char block[256];
        const ssize_t n = read(terminal_, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        shown_.append(block, static_cast<size_t>(n));
    }
    return terminal_ >= 0;
}

void ToolAtTerminal::type(const std::string& text) {
    EXPECT_EQ(write(terminal_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

unsigned ToolAtTerminal::localModes() const {
    termios modes{};
    EXPECT_EQ(tcgetattr(terminal_, &modes), 0);
    return modes.c_lflag;
}

void ToolAtTerminal::signal(int number) { EXPECT_EQ(kill(pid_, number), 0); }

int ToolAtTerminal::waitStatus() {
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, WUNTRACED) != pid_) return -1;
    ended_ = !WIFSTOPPED(status);
    return status;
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

std::string scramblePassword(const std::string& clear) {
    std::ifstream in(sourcePath("share/argfile-alphabets"));
    std::vector<std::string> alphabets;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') alphabets.push_back(line);
    std::string stored;
    for (size_t i = 0; i < clear.size(); ++i) stored += alphabets.at(i % 16).at(clear[i] - 32);
    return stored;
}

}  // namespace ytest
