#pragma once
// Helpers for the tool executables: choosing the parsing of the argument
// vector, joining words into one option text, copying word arrays, and
// rendering a command line for a log without its secrets.

#include <string>

#include "ycommand/Export.h"

// out = " " followed by each word from index first on, each converted to the
// wide-string form and followed by one blank.
YCMD_API void GenerateCLString(int argc, char** argv, std::string& out, int first);
// The same without the conversion.
YCMD_API void GenerateCLStringNew(int argc, char** argv, std::string& out, int first);

// True when the new (argv-mode) parsing is selected: no word starts with a
// single quote and the setting EventManager/nCmdOldParsing is missing or 0.
YCMD_API bool isNewParse(char** argv, int argc);

// Fills out[0..n-1] with new copies of the first n words of in (a null word
// stays null). The caller releases the copies with deleteCmdLineArgs.
YCMD_API void getCmdLineArgs(char** in, int n, char** out);
// The same into a new array of n pointers, which the caller releases with delete[].
YCMD_API void getCmdLineArgsNew(char** in, int& n, char**& out);
// Releases each of the first n words that is not null; the array itself stays.
YCMD_API void deleteCmdLineArgs(char** words, int n);

// True when the word is an option whose value is a password.
YCMD_API bool isPasswordOption(const char* word);
// True when the word is an option whose value is a password or a token: its
// value is the next word whatever that begins with, and is never shown.
bool isMaskedOption(const char* word);

// "Command Line Parameters: " followed by every word and one blank after each.
YCMD_API std::string RetCmdLineString(int argc, char** argv);
// The same with "*****" in place of each value of a password or token option.
YCMD_API std::string RetCmdLineStringExcludingPAssword(int argc, char** argv);

// Overwrites with 'x' the values of the password and token options among the
// words (the word right after such an option, whatever it begins with, and
// every further word up to the next word that starts with '-', since in string
// mode a value can span words), leaving their lengths.
// The process table shows a process's own words to every user for the whole
// run: a tool copies its words for the command and then wipes its own.
YCMD_API void WipeSecretArguments(int argc, char** argv);

// Ends the console's last line: when what the command printed on standard
// output in console mode ends within a line, a line end follows, so that the
// shell's prompt, and the last line a script reads, stand on lines of their
// own. The text a caller's output string receives is not touched.
YCMD_API void EndConsoleLine();
