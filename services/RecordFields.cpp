#include "services/RecordFields.h"

#include <algorithm>
#include <set>

#include "kslib/YEvDebug.h"
#include "services/Messages.h"
#include "services/OutputFormatter.h"

Stop ArgumentFileUnread(OutputFormatter& out, YSDKResult code, const std::string& file, const std::string& refusal,
                        bool readerText) {
    if ((code == kErrInvalidArgument || code == kErrTooLong || readerText) && !refusal.empty())
        out.DisplayError(ShownCode(code), "%s", refusal.c_str());
    else
        ReportArgumentFileError(out, code, file);
    return StopWith(kUsageError);
}

int ReadStoredNumberKey(InputFileParser& file, const std::string& key, const char* what, int& number,
                        std::string& error) {
    std::string text;
    if (file.GetValue(key, text) != 0 || ReadWholeInt(text, number)) return 0;
    error = WholeNumberNeeded(what, text);
    return kErrInvalidArgument;
}

Stop TakeStoredNumber(CommandFrame& frame, const char* what, bool valueNeeded, int& number) {
    std::string text;
    frame.parser->getArgument(text, false);
    if (text.empty() && !valueNeeded) {
        number = 0;
        return kGoOn;
    }
    return ReadStoredNumber(frame.out, text, what, number);
}

void WarnUnreadKeys(OutputFormatter& out, const std::string& file, const std::vector<std::string>& keys) {
    for (const std::string& key : keys)
        out.DisplayWarning("The argument file [" + file + "] holds the key [" + key +
                           "], which this command does not read: it is ignored.");
}

void LogArgumentFileRead(const std::string& file, const std::string& record) {
    g_evDebug.debugLvl(1, "Input from File[%s]:%s", file.c_str(), record.c_str());
}

void LogCommandLineInput(const std::string& record, int level) {
    g_evDebug.debugLvl(level, "Command Line Input:%s", record.c_str());
}

namespace {

std::vector<ArgumentFileListing>& Listings() {
    static std::vector<ArgumentFileListing> listings;
    return listings;
}

// A dump label as a name: "\nRetry Hours: [" is "Retry Hours".
std::string LabelName(const char* label) {
    std::string name = label;
    const size_t first = name.find_first_not_of("\n ");
    const size_t last = name.find_last_not_of(":[ ");
    return first == std::string::npos || last == std::string::npos || last < first ? ""
                                                                                    : name.substr(first, last - first + 1);
}

// A text in a table cell: its bars escaped.
std::string TableCell(const std::string& text) {
    std::string cell;
    for (char c : text) cell += c == '|' ? std::string("\\|") : std::string(1, c);
    return cell;
}

}  // namespace

std::string KeyHolds(const char* type, FieldKind kind, bool ownReader, const char* about, const char* help,
                     const char* label) {
    std::string meaning = about ? about : help ? help : label ? LabelName(label) : "";
    if (ownReader) return meaning;
    std::string form;
    switch (kind) {
    case FieldKind::Hubserve: return "the Hubserve host name";
    case FieldKind::Password: form = "a password in the substitution form"; break;
    case FieldKind::Time: form = "a date and time, mm/dd/yyyy hh:mm:ss or yyyy/mm/dd hh:mm:ss"; break;
    case FieldKind::StoredNumber: form = "a whole number; any other value is refused"; break;
    default:
        form = std::string(type) == "list"   ? "one value a line"
               : std::string(type) == "flag" ? "y, yes or 1; n, no or 0"
                                             : type;
    }
    return meaning.empty() ? form : meaning + " (" + form + ")";
}

bool ListArgumentFileKeys(const ArgumentFileListing& listing) {
    Listings().push_back(listing);
    return true;
}

std::string ArgumentFilesDocument() {
    std::vector<ArgumentFileSection> sections;
    for (const ArgumentFileListing& listing : Listings())
        sections.push_back({listing.command, listing.heading, listing.keys(listing.fields(), listing.prefix)});
    std::stable_sort(sections.begin(), sections.end(),
                     [](const ArgumentFileSection& a, const ArgumentFileSection& b) { return a.command < b.command; });
    std::string text =
        "# Argument files\n\n"
        "<!-- Made from the commands' field rows by the test ArgumentFilesDoc; edit the rows, not this file. -->\n\n"
        "A command that takes `-af <file>` reads its values from an argument file: a line `[key]` opens a key,\n"
        "the lines after it are its values, and a line that starts with `#` is a comment. A text or number key\n"
        "takes its first value line, a list key every line. Keys match with case. A key that is absent or has\n"
        "no value leaves its value as the options before -af set it; an option after -af replaces the file's\n"
        "value (the database restore and the DR backup read no option after -af). A key the command does not\n"
        "read is named in a warning on standard error, and the command goes on without it: one this\n"
        "document does not list for it (a misspelt key, a key of another command), and one it lists that the\n"
        "command does not read for this file (the keys of another agent's part, a key read only as an earlier\n"
        "key leaves it).\n\n"
        "Passwords are stored in the argument files' substitution form: the character at position i of the\n"
        "password (counting from 0), of code c from 32 (blank) to 123 (`{`), is written as the character at\n"
        "position c - 32 of alphabet i mod 16, the alphabets being the 16 lines of `share/argfile-alphabets`\n"
        "that are not comments (each counted from 0). A password with another character cannot be written in\n"
        "this form. `scramble-password` (in `bin/` beside the tools) writes it: it prints the form of the\n"
        "password on the first line of its standard input. The library reads the alphabets from\n"
        "`share/ycommand/argfile-alphabets` beside its own `lib/` folder, where a build and an installation\n"
        "put them, unless the setting `ArgumentFile`/`sAlphabetFile` names another file.\n\n"
        "The sign-in's argument file holds its password as `ylogin -oli` writes it: the strong form, with\n"
        "`[passwordstrong]` `yes`.\n";
    std::string command;
    for (const ArgumentFileSection& section : sections) {
        if (section.command != command) {
            command = section.command;
            text += "\n## " + command + "\n";
        }
        if (!section.heading.empty()) text += "\n" + section.heading + "\n";
        text += "\n| key | option | holds |\n|---|---|---|\n";
        for (const ArgumentFileKey& key : section.keys)
            text += "| `" + key.key + "` | " + (key.option.empty() ? "" : "`" + key.option + "`") + " | " +
                    TableCell(key.holds) + " |\n";
    }
    return text;
}

namespace {

// Of `keys`, those that no record listed for the commands that list `fields`
// names; for a record no command lists, those that `rowKeys` does not name.
std::vector<std::string> KeysNotListed(const std::vector<std::string>& keys, const void* fields,
                                       const std::vector<ArgumentFileKey>& rowKeys) {
    std::set<std::string> commands;
    for (const ArgumentFileListing& listing : Listings())
        if (listing.fields() == fields) commands.insert(listing.command);
    std::set<std::string> read;
    for (const ArgumentFileKey& key : rowKeys) read.insert(key.key);
    for (const ArgumentFileListing& listing : Listings())
        if (commands.count(listing.command))
            for (const ArgumentFileKey& key : listing.keys(listing.fields(), listing.prefix)) read.insert(key.key);
    std::vector<std::string> unread;
    for (const std::string& key : keys)
        if (!read.count(key)) unread.push_back(key);
    return unread;
}

}  // namespace

std::vector<std::string> KeysNotRead(const InputFileParser& file, bool readWhole, const void* fields,
                                     const std::vector<ArgumentFileKey>& rowKeys) {
    const std::vector<std::string> notAsked = file.KeysNotAsked();
    return readWhole ? notAsked : KeysNotListed(notAsked, fields, rowKeys);
}
