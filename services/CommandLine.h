#pragma once
// The option parser of every command: string mode over one option text (words
// found as a dash after a blank) or argv mode over an argument vector.

#include <cstdint>
#include <list>
#include <memory>
#include <string>

class CommandLineW {
public:
    explicit CommandLineW(const std::string& text);
    CommandLineW(int argc, int firstWord, char** argv);
    ~CommandLineW();
    CommandLineW(const CommandLineW&) = delete;
    CommandLineW& operator=(const CommandLineW&) = delete;

    // The next option word without its dash; empty when none is left.
    const std::string& wordOption();     // string mode
    const std::string& getNextOption();  // argv mode

    // Values of the current option; each answers whether a value was taken.
    bool getArgument(std::string& value, bool keepQuotes);
    bool getArgument(int& value);
    // A number as atoi reads it, in 64 bits, so that a caller sees a value
    // beyond int rather than a saturated one.
    bool getArgument(int64_t& value);
    bool getArgument(std::list<std::string>& values);
    bool getArgument(bool& flag);

    // Building blocks of the typed forms; buffers hold at least getSize() bytes.
    bool getArgument(char* buffer, bool keepQuotes);  // string mode
    bool getArgsValue(char* buffer);                  // argv mode
    void getSize(unsigned long& size);

    // Whether the word getNextOption read last began with a dash; always
    // true in string mode, where only a dash starts a word.
    bool wordHadDash() const { return !argvMode_ || dashed_; }
    // The option (without its dash) whose secret value (a password, a token)
    // was taken right before the current option word; empty when none was.
    // A word that follows a secret's value may be the rest of that secret,
    // split off at a blank.
    const std::string& secretBefore() const { return secretBefore_; }
    // The option (without its dash) whose value was taken right before the
    // current option word; empty when none was. A word without a dash after
    // it is most often the rest of that value, split off at a blank.
    const std::string& valueBefore() const { return valueBefore_; }

    // The option text as given (string mode); empty in argv mode.
    const std::string& commandLine() const { return commandLine_; }
    bool isArgvMode() const { return argvMode_; }

private:
    void setCommandLine(const std::string& text);
    void setOption();
    // Whether the current option takes a password or token: its value is the
    // next word (argv mode) or text (string mode) even when it begins with a dash.
    bool secretValue() const;
    // Called once a value of the current option was taken, and as the next option word is read.
    void noteValueTaken();
    void noteNextWord();

    std::string commandLine_;
    std::unique_ptr<char[]> copy_;
    char* scan_ = nullptr;
    char* end_ = nullptr;
    std::string option_;
    int argc_ = 0;
    char** argv_ = nullptr;
    bool argvMode_ = false;
    int index_ = 0;
    bool dashed_ = false;
    std::string secretTaken_;  // the current option, when its secret value was taken
    std::string secretBefore_;  // see secretBefore()
    std::string valueTaken_;  // the current option, when its value was taken
    std::string valueBefore_;  // see valueBefore()
};
