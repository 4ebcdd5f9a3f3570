#pragma once
// The console reader: prompts and answers typed by the operator.
//
// When standard input is a terminal (and the reader was made interactive) the
// answer is read from it, with echo switched off for hidden answers and the
// terminal's settings restored on every path. Otherwise the answer is read
// from standard input as it comes, so that scripts and tests can answer
// through a pipe. Prompts go to standard error, never into a command's output;
// when standard input is no terminal, whose echo would end it, the prompt's
// line is ended once the answer has been read.
//
// While echo is off, the signals that end or stop a process from its
// terminal (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP) first put the terminal
// back as it was found, then end or stop the process as they would have
// without the prompt; a process continued after a stop switches echo off
// again and shows the prompt anew. A signal the program ignores or handles
// itself is left to it. One hidden read at a time.
//
// One answer is one line; its line end (and a carriage return before it) is
// not part of it. A last line without a line end still counts. End of input
// before any character, a read error, a NUL byte or a line that does not fit
// the buffer is a read failure; the last two end the read where they are
// met, leaving the rest of the line unread.
//
// A hidden answer is a secret (a password, a pass-phrase): before the first
// one is read the process switches core dumps off and makes itself
// undumpable for the rest of its run, so that no core file and no other
// process of the user can read the secret from its memory.

#include <cstddef>

class YKsConsole {
public:
    // interactive: use the terminal (echo control) when standard input is one;
    // false reads standard input as a plain stream in every case.
    explicit YKsConsole(bool interactive);

    // Shows the prompt and reads one line into buffer, which holds size bytes.
    // hidden reads without echo. Answers the number of characters read (0 for
    // an empty line) or -1 on a read failure; the buffer then holds the empty text.
    int Read(char* buffer, int size, const char* prompt, bool hidden);

    // Reads a password without echo into buffer, which holds size bytes; a
    // null prompt shows "Password". Answers as Read.
    static constexpr size_t kPasswordBuffer = 128;
    int ReadPassword(char* buffer, const char* prompt, size_t size = kPasswordBuffer);

    // Asks until the answer is y, yes, n or no (in any case) or empty, which
    // takes defaultAnswer. Answers 1 for yes and 2 for no; a read failure
    // answers 2, so input that ends early never confirms anything.
    static constexpr int kYes = 1;
    static constexpr int kNo = 2;
    int ReadYesNo(const char* prompt, int defaultAnswer);

private:
    bool interactive_;
};
