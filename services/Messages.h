#pragma once
// The messages many commands share, each with the same text every time.

#include <string>

#include "services/CommandFrame.h"

// 0x302 "<what> not specified"; stops with 1. With a help record, the usage
// line and its hint follow, as the command's output mode says.
Stop NotSpecified(OutputFormatter& out, const char* what);
Stop NotSpecified(OutputFormatter& out, YCMDHelp& help, const char* what);

// The error line of code and message, then the usage line with its hint;
// stops with 1.
Stop RefuseWithUsage(CommandFrame& frame, int code, const char* message);

// 0x303 "Invalid <kind> name <name>"; stops with code.
Stop InvalidName(OutputFormatter& out, const char* kind, const std::string& name, int code = kFailure);

// 0x303 "<kind> name <name> is ambiguous: ..." for a name that no record has
// exactly while several have it in another case; stops with 2.
Stop AmbiguousName(OutputFormatter& out, const char* kind, const std::string& name);

// 0x303 "Invalid <what> <value>"; stops with code.
Stop InvalidValue(OutputFormatter& out, const char* what, const std::string& value, int code = kUsageError);

// A number that a command stores: decimal digits after an optional sign,
// within the int range, blanks around them allowed. True with the number in
// `number`; false, the number unchanged, for any other text ("", "abc",
// "12abc", "1.5", "+-1", one beyond the range).
bool ReadWholeInt(const std::string& text, int& number);

// "Invalid <what> <text>: a whole number is needed", the refusal of a text
// that ReadWholeInt does not read.
std::string WholeNumberNeeded(const char* what, const std::string& text);

// A stored number as its option gave it, read into `number`. A value that is
// no whole number is refused, naming it, with 0x303 WholeNumberNeeded, an
// empty value with 0x302 "<what> not specified"; each stops with 1.
Stop ReadStoredNumber(OutputFormatter& out, const std::string& text, const char* what, int& number);

// 0x303 "Unsupported Datapod Type <name>"; stops with 1.
Stop UnsupportedAgentType(OutputFormatter& out, const std::string& name);

// "The <what> stays deconfigured: it was not deleted.\n", after the error of
// a deletion that failed once its first step had deconfigured what it deletes;
// stops with the code the failure gave.
Stop LeftDeconfigured(OutputFormatter& out, const char* what, Stop failed);

// "\nPlease check the path of the file[<file>].Failed to write the output to
// the file: <reason>", the line of an output file that could not be written,
// printed as data whatever the file's name; the caller goes on with what its
// line adds (the output itself).
void OutputFileNotWritten(OutputFormatter& out, const std::string& file, int code);

// The letter codes of the columns a listing shows: none given takes
// `defaults`; the first letter that is not one of `codes` (case counts) is
// refused with 0x303 "Invalid column code '<letter>'" and the usage line;
// stops with 1.
Stop CheckColumnCodes(CommandFrame& frame, std::string& columns, const char* codes, const char* defaults);
