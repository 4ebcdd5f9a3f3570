#pragma once
// Help records and their printers: the usage line shown after a usage error
// and the help page shown for -h. Each command file holds its own record as
// constant-initialised static data, built from the shared entries of
// services/CommandFrame.h where its texts are theirs, for example
//
//   static YCMDHelp ylistClientInfo = {
//       .name = "client",
//       .description = "Lists down all the client computers configured in the hubcell",
//       .hasOptions = true,
//       .count = 3,
//       .entries = {kHubserverHelpEntry,
//                   {"cg", "clientgroup", "ClientGroup name", true, true},
//                   kHelpHelpEntry}};

#include <cstdint>
#include <string>
#include <vector>

#include "ycommand/OutputMode.h"

constexpr int kHelpEntries = 64;
constexpr int kHelpGroups = 64;

// One option of a command, or one subcommand of a tool-level record.
struct YCMDHelpEntry {
    const char* option = nullptr;       // the word without its dash ("hs"); may be null
    const char* argumentName = nullptr; // placeholder after the word in the usage line; may be null
    const char* description = nullptr; // the explanation on the help line; may be null
    bool dash = false;                  // the word is written with a leading "-"
    bool optional = false;              // the usage line shows the entry in square brackets
};

// The help of one command (hasOptions true) or of one tool (hasOptions false,
// the entries are its subcommand words). Only the first count entries print.
struct YCMDHelp {
    const char* name = "";               // the command word, or the tool's name
    const char* description = nullptr;   // the paragraph that opens the help page; may be null
    bool hasOptions = true;
    int32_t count = 0;                   // 0 to 64
    YCMDHelpEntry entries[kHelpEntries] = {};
};

// One valid combination of options of a grouped record.
struct YCMDHelpGroup {
    int32_t count = 0;  // 0 to 64
    YCMDHelpEntry entries[kHelpEntries] = {};
};

// The help of a command whose valid option sets form alternative groups; the
// usage shows one line per group.
struct YCMDDetailHelp {
    const char* name = "";
    const char* description = nullptr;
    bool hasOptions = true;
    int32_t groupCount = 0;  // 0 to 64
    YCMDHelpGroup groups[kHelpGroups] = {};
};

// One option of a request described in XML by the management server.
struct YXMLOption {
    std::string name;
    std::string description;
    std::string reserved;  // carried with the option; nothing fills or reads it
};

// The help page of a request described in XML, built at run time.
struct YCMDXMLHelp {
    std::string description;
    std::vector<YXMLOption> options;
};

// The usage line, with the hint line when hint is true.
void YUsage(YCMDHelp& help, bool hint, YAPI_OutputMode mode, std::string* out);
// The help page. A tool-level record has its entries sorted with scomp first.
void YHelp(YCMDHelp& help, YAPI_OutputMode mode, std::string* out);
// The grouped usage, one line per group, with the hint line when hint is true.
void YDetailUsage(const YCMDDetailHelp& help, bool hint, YAPI_OutputMode mode, std::string* out);
// The grouped help page.
void YDetailHelp(const YCMDDetailHelp& help, YAPI_OutputMode mode, std::string* out);
// The help page of an XML-described request, on standard output in every mode.
void YHelp(YCMDXMLHelp& help);
// Orders two entries (const YCMDHelpEntry*): entries without a dash first, by
// their words byte by byte; entries with a dash after them.
int scomp(const void* a, const void* b);
