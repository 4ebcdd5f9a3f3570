#pragma once
// The fields of an argument record, each declared once in a row: the option
// word that fills it, the argument-file key that fills it, the label the
// debug-log dump shows it under, its help entry and its kind. The command's
// option table, the argument-file reader and the dump (the record's c_str())
// all come from the rows.
//
// A record names its rows in a static member function `fields`, which makes
// them when first asked for, so that a tool process builds only the rows of
// the command it runs, not every command's as it maps the library:
//
//   struct _YCLAuxcopyArgs {
//       std::string hsName;
//       std::string storagePolicy;
//       ...
//       static const RecordFields<_YCLAuxcopyArgs>& fields();
//       std::string c_str() const { return DumpFields(*this); }
//   };
//
//   const RecordFields<_YCLAuxcopyArgs>& _YCLAuxcopyArgs::fields() {
//       static const RecordFields<_YCLAuxcopyArgs> fields{{
//           {.option = "hs", .key = "server", .label = "\nHS Name:[", .field = &A::hsName, .kind = FieldKind::Hubserve},
//           {.option = "sp", .key = "sp", .label = "Storage Policy Name:[", .field = &A::storagePolicy,
//            .help = {"storagepolicy", "Storage policy name"}},
//           {.option = "af", .label = "Input File: [", .field = &A::inputFile, .kind = FieldKind::ArgumentFile},
//           {.key = "priority", .label = "Priority: [", .field = &A::priority},
//           ...
//       }};
//       return fields;
//   }
//
// The rows stand in the order the dump shows them; the file is read in the
// same order. The help shows the option words in the order the command lists
// them (RecordOptions), so one record can serve commands with other help pages.
//
// A row may fill a member of a struct the record holds (a data path's names,
// the names of a drill-down): `.field = Within<&A::path, &DataPathNames::library>`.

#include <cstdint>
#include <cstdlib>
#include <list>
#include <string>
#include <variant>
#include <vector>

#include "services/CommandFrame.h"
#include "services/InputFileParser.h"
#include "services/RecordDump.h"

// How a row's value is read from its option word and its key.
enum class FieldKind {
    AsTyped,       // as the member's type says: a text, a number (as atoi reads it), a list (the option's
                   // value split at commas; every line of the key), a bool flag (the option word alone
                   // sets it; the key takes y, yes, 1, n, no or 0), or a GivenText (a text that also
                   // records that its option word or its key was given)
    Flag,          // an int set to 1 by the option word alone
    StoredNumber,  // an int that the command stores: its option's value and its key's are read whole
                   // (ReadWholeInt), a value that is no whole number refused before anything is sent
    Password,      // a text whose key holds it in the scrambled form (GetPassword); a value that cannot
                   // be turned into clear text leaves the field as it was
    Time,          // a date-time text; a key whose value is no valid date-time ends the reading with its code
    Hubserve,      // the Hubserve host: its option is the frame's -hs and its key names the host
    ArgumentFile,  // the argument file's path: its option reads the file into the record
};

// How the dump shows a row's value after its label; the ending follows.
enum class FieldDump {
    Value,   // a text as it is, a number in decimal, a flag as 1 or 0, a list with one blank after each element
    Lines,   // a list with a line end after each element
    Masked,  // "*****" whatever the value (a secret)
};

// A member of a struct that the record holds, reached through the record:
// for a record that the row fills and for one that it only shows.
template <typename Record, typename Value>
struct NestedMember {
    Value& (*reach)(Record&);
    const Value& (*reachConst)(const Record&);
};

template <typename MemberPointer>
struct MemberPointerTraits;
template <typename Class, typename Value>
struct MemberPointerTraits<Value Class::*> {
    using Of = Class;
    using Type = Value;
};

// The member `member` of the record's member `part`, for a row's .field.
template <auto part, auto member, typename Record = typename MemberPointerTraits<decltype(part)>::Of,
          typename Value = typename MemberPointerTraits<decltype(member)>::Type>
inline constexpr NestedMember<Record, Value> Within{
    [](Record& record) -> Value& { return (record.*part).*member; },
    [](const Record& record) -> const Value& { return (record.*part).*member; }};

// The value a row's member names in the record.
template <typename Record, typename Value>
Value& Reach(Record& record, Value Record::*member) {
    return record.*member;
}
template <typename Record, typename Value>
const Value& Reach(const Record& record, Value Record::*member) {
    return record.*member;
}
template <typename Record, typename Value>
Value& Reach(Record& record, NestedMember<Record, Value> member) {
    return member.reach(record);
}
template <typename Record, typename Value>
const Value& Reach(const Record& record, NestedMember<Record, Value> member) {
    return member.reachConst(record);
}

// A row's member: of the record itself or of a struct it holds.
template <typename Record, typename... Values>
using MemberOfAny = std::variant<Values Record::*..., NestedMember<Record, Values>...>;

template <typename Record>
struct Field {
    using Member = MemberOfAny<Record, std::string, int, int64_t, bool, std::list<std::string>, GivenText>;

    const char* option = nullptr;  // the option word without its dash; null: no option
    const char* key = nullptr;     // the argument-file key, matched with case; null: no key
    const char* label = nullptr;   // the dump's text before the value; null: not dumped
    Member field;                  // the member the row fills; a row that only shows a value gives {}
    FieldKind kind = FieldKind::AsTyped;
    // A StoredNumber row: what its refusals call the value, "Invalid <what> <value>: ...".
    const char* what = nullptr;
    // A StoredNumber row: its option given without a value is refused as not specified (else it stores 0).
    bool valueNeeded = false;
    OptionHelp help{};             // the help entry of the option
    FieldDump dump = FieldDump::Value;
    const char* ending = "]\n";    // the dump's text after the value
    bool endsOptions = false;      // the option word ends the option loop once it is taken (-af)
    // Hand-written readers for the odd fields; each replaces what the kind would do.
    // The option: reads its own value with frame.parser.
    Stop (*take)(CommandFrame& frame, Record& record) = nullptr;
    // The key (or, for a row without a key, a part of the file read in the row's place): answers 0
    // or a code that ends the reading (error may explain it).
    int (*read)(InputFileParser& file, const char* key, Record& record, std::string& error) = nullptr;
    // The dump's value text.
    std::string (*show)(const Record& record) = nullptr;
    // The key is read only when this holds for the record as the keys before it left it.
    bool (*readIf)(const Record& record) = nullptr;
    // What the key holds, for docs/argument-files.md, where the help and the label do not say it.
    const char* about = nullptr;
};

// How the Password rows of a record read their keys.
enum class Passwords {
    Lenient,  // a value that cannot be turned into clear text leaves the field as it was
    Strict,   // such a value ends the reading with its code (0x303 the alphabets, 0x305 too long) and
              // the reader's text, which names the key and the file
};

template <typename Record>
struct RecordFields {
    std::vector<Field<Record>> rows;
    // Keys read after the rows (an agent family's part, a paths file); answers 0 or a code.
    int (*after)(InputFileParser& file, Record& record, std::string& error) = nullptr;
    // A failed argument file is reported with the reader's own text for every code (else only for a
    // refused value, 0x303, and with the SDK's text naming the file otherwise).
    bool readerTextForEveryFailure = false;
    Passwords passwords = Passwords::Lenient;
    // A key that, holding yes, says the passwords are written in clear (older files); null: none.
    const char* plainPasswordsKey = nullptr;
    // The debug-log level of the record as the options left it (AfterOptions).
    int inputLevel = 10;
};

// ---------------------------------------------------------------------------
// The dump

// One row's value as the dump shows it.
template <typename Record>
std::string DumpValue(const Field<Record>& row, const Record& record) {
    if (row.show) return row.show(record);
    if (row.dump == FieldDump::Masked) return kMaskedValue;
    return std::visit(
        [&](auto member) -> std::string {
            const auto& value = Reach(record, member);
            using Value = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, std::string>)
                return value;
            else if constexpr (std::is_same_v<Value, GivenText>)
                return value.value;
            else if constexpr (std::is_same_v<Value, bool>)
                return value ? "1" : "0";
            else if constexpr (std::is_same_v<Value, std::list<std::string>>)
                return DumpList(value, row.dump == FieldDump::Lines ? "\n" : " ");
            else
                return std::to_string(value);
        },
        row.field);
}

// The record as the debug log shows it: every row with a label, in order.
template <typename Record>
std::string DumpFields(const Record& record, const RecordFields<Record>& fields = Record::fields()) {
    std::string text;
    for (const Field<Record>& row : fields.rows)
        if (row.label) text += DumpLine(row.label, DumpValue(row, record), row.ending);
    return text;
}

// ---------------------------------------------------------------------------
// The argument file

// The argument file's path: the field of the ArgumentFile row.
template <typename Record>
std::string& InputFileOf(Record& record, const RecordFields<Record>& fields = Record::fields()) {
    for (const Field<Record>& row : fields.rows)
        if (row.kind == FieldKind::ArgumentFile) return record.*std::get<std::string Record::*>(row.field);
    std::abort();  // a record read from a file has an ArgumentFile row
}

// The Hubserve host the record names: the field of the Hubserve row.
template <typename Record>
std::string& HubserveOf(Record& record, const RecordFields<Record>& fields = Record::fields()) {
    for (const Field<Record>& row : fields.rows)
        if (row.kind == FieldKind::Hubserve) return record.*std::get<std::string Record::*>(row.field);
    std::abort();  // every record that opens a session has a Hubserve row
}

// Reads the key of a StoredNumber row: 0 (a key absent or without a value
// leaves the number as it was), or 0x303 with WholeNumberNeeded in `error`
// for a value that is no whole number, the number unchanged.
int ReadStoredNumberKey(InputFileParser& file, const std::string& key, const char* what, int& number,
                        std::string& error);

// Reads one row's key: 0, or a code that ends the reading; a bad flag value is
// answered in `flagFailure` and the reading goes on.
template <typename Record>
int ReadField(InputFileParser& file, const std::string& key, const Field<Record>& row, Record& record,
              std::string& error, int& flagFailure, const RecordFields<Record>& fields) {
    if (row.readIf && !row.readIf(record)) return 0;
    if (row.read) return row.read(file, key.c_str(), record, error);
    return std::visit(
        [&](auto member) -> int {
            auto& value = Reach(record, member);
            using Value = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, std::string>) {
                if (row.kind == FieldKind::Password) {
                    bool plain = false;
                    if (fields.plainPasswordsKey) file.GetValue(fields.plainPasswordsKey, plain);
                    if (plain) {
                        file.GetValue(key, value);
                        return 0;
                    }
                    const int code = file.GetPassword(key, value);
                    if (fields.passwords == Passwords::Lenient || code == 0 || code == kErrMissingValue) return 0;
                    file.GetLastError(error);
                    return code;
                }
                if (row.kind == FieldKind::Time) {
                    const int code = file.GetTime(key, value);
                    if (code) file.GetLastError(error);
                    return code;
                }
                file.GetValue(key, value);
            } else if constexpr (std::is_same_v<Value, bool>) {
                if (const int code = file.GetValue(key, value); code && !flagFailure) {
                    flagFailure = code;
                    file.GetLastError(error);
                }
            } else if constexpr (std::is_same_v<Value, std::list<std::string>>) {
                file.GetValues(key, value);
            } else if constexpr (std::is_same_v<Value, GivenText>) {
                if (file.GetValue(key, value.value) == 0) value.given = true;
            } else if constexpr (std::is_same_v<Value, int64_t>) {
                if (std::string text; file.GetValue(key, text) == 0) value = std::strtoll(text.c_str(), nullptr, 10);
            } else {
                if (row.kind == FieldKind::StoredNumber) return ReadStoredNumberKey(file, key, row.what, value, error);
                file.GetValue(key, value);
            }
            return 0;
        },
        row.field);
}

// Reads the keys of the rows (and the parts of rows with a reader of their
// own), in order, then the record's `after` step. A key
// that is absent or has no value leaves its field as it was. Keys are
// `prefix` followed by the row's key. Answers 0 or the code that ended the
// reading; a bad flag value is answered after the other keys are read.
template <typename Record>
int ReadFields(InputFileParser& file, Record& record, std::string& error,
               const RecordFields<Record>& fields = Record::fields(), const std::string& prefix = "") {
    int flagFailure = 0;
    for (const Field<Record>& row : fields.rows) {
        if (!row.key && !row.read) continue;
        const std::string key = row.key ? prefix + row.key : "";
        if (const int code = ReadField(file, key, row, record, error, flagFailure, fields)) return code;
    }
    if (fields.after)
        if (const int code = fields.after(file, record, error)) return code;
    return flagFailure;
}

// The keys of the file that its command did not read on this road, in file
// order: those the reading never asked for (a misspelt key, a key of another
// command, another agent's part, a key read only as an earlier one leaves
// it). When the reading stopped early, only those that no record listed for
// the command names either: the keys after the stop were never asked for.
template <typename Record>
std::vector<std::string> UnreadKeys(const InputFileParser& file, const RecordFields<Record>& fields, bool readWhole);

// Reads the argument file that the record's ArgumentFile row names: 0, the
// reader's code when the file cannot be read (with its text in error and the
// record unchanged), or the code that ended the reading of the keys. A file
// that was read puts in `unread`, when given, the keys its command did not
// read (UnreadKeys).
template <typename Record>
int ReadArgumentFile(Record& record, std::string& error, const RecordFields<Record>& fields = Record::fields(),
                     std::vector<std::string>* unread = nullptr) {
    InputFileParser file;
    if (const int code = file.Parse(InputFileOf(record, fields).c_str())) {
        file.GetLastError(error);
        return code;
    }
    const int code = ReadFields(file, record, error, fields);
    if (unread) *unread = UnreadKeys(file, fields, code == 0);
    return code;
}

// Names each key of an argument file that its command does not read in a
// warning, "<command>: Warning: The argument file [<file>] holds the key
// [<key>], which this command does not read: it is ignored.", so that a
// misspelt key, or one meant for another command, is not dropped without a
// word; the command goes on.
void WarnUnreadKeys(OutputFormatter& out, const std::string& file, const std::vector<std::string>& keys);

// ReadArgumentFile, each key of the file that its command does not read
// named in a warning (WarnUnreadKeys) before any error of the reading is
// reported: what every command that reads an argument file calls.
template <typename Record>
int ReadArgumentFile(OutputFormatter& out, Record& record, std::string& error,
                     const RecordFields<Record>& fields = Record::fields()) {
    std::vector<std::string> unread;
    const int code = ReadArgumentFile(record, error, fields, &unread);
    WarnUnreadKeys(out, InputFileOf(record, fields), unread);
    return code;
}

// ---------------------------------------------------------------------------
// The option table

// Reports an argument file that could not be read and stops with 1: by the
// reader's own text when it gave one and either the value was refused (0x303)
// or did not fit (0x305) or `readerText` says so; otherwise by the SDK's text
// of the code, which names the file.
Stop ArgumentFileUnread(OutputFormatter& out, YSDKResult code, const std::string& file, const std::string& refusal,
                        bool readerText = false);
// The debug log's line for an argument file read: its path and the record.
void LogArgumentFileRead(const std::string& file, const std::string& record);
// The debug log's line of the record the options filled, at level 10 unless told.
void LogCommandLineInput(const std::string& record, int level = 10);

constexpr OptionHelp kArgumentFileHelp{"argsfile", "Reads arguments from a file", Shown::Optional};

// Reads the argument file where -af stands among the options, starting from
// the -hs given before it, so that a -hs after -af replaces the file's value.
template <typename Record>
Stop TakeArgumentFile(CommandFrame& frame, Record& record, const RecordFields<Record>& fields) {
    std::string& path = InputFileOf(record, fields);
    frame.parser->getArgument(path, false);
    HubserveOf(record, fields) = frame.session.host;
    std::string error;
    if (const int code = ReadArgumentFile(frame.out, record, error, fields))
        return ArgumentFileUnread(frame.out, code, path, error, fields.readerTextForEveryFailure);
    frame.session.host = HubserveOf(record, fields);
    LogArgumentFileRead(path, DumpFields(record, fields));
    return kGoOn;
}

// Takes the value of a StoredNumber row's option (ReadStoredNumber); a value
// left out stores 0 unless `valueNeeded` says so.
Stop TakeStoredNumber(CommandFrame& frame, const char* what, bool valueNeeded, int& number);

// The option of one row.
template <typename Record>
Option FieldOption(CommandFrame& frame, Record& record, const RecordFields<Record>& fields, const Field<Record>& row) {
    const OptionHelp& help = row.help;
    Option option = [&]() -> Option {
        if (row.take) return {row.option, [&frame, &record, &row] { return row.take(frame, record); }, help};
        if (row.kind == FieldKind::Hubserve) return Option::Hubserver(help.description ? help : kHubserverHelp);
        if (row.kind == FieldKind::ArgumentFile)
            return {row.option, [&frame, &record, &fields] { return TakeArgumentFile(frame, record, fields); },
                    help.description ? help : kArgumentFileHelp};
        return std::visit(
            [&](auto member) -> Option {
                auto& value = Reach(record, member);
                using Value = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<Value, int>) {
                    if (row.kind == FieldKind::Flag)
                        return {row.option, [&value] { return (value = 1, kGoOn); }, help};
                    if (row.kind == FieldKind::StoredNumber) {
                        Option number{row.option, [&frame, &value, &row] {
                                          return TakeStoredNumber(frame, row.what, row.valueNeeded, value);
                                      }, help};
                        number.storedNumber = true;
                        return number;
                    }
                    return {row.option, value, help};
                } else if constexpr (std::is_same_v<Value, int64_t>) {
                    return {row.option, [&frame, &value] {
                                frame.parser->getArgument(value);
                                return kGoOn;
                            }, help};
                } else {
                    return {row.option, value, help};
                }
            },
            row.field);
    }();
    option.endsOptions = row.endsOptions;
    return option;
}

// The options of a record's rows that have option words: those of a part of
// a record go into its command's table as further options.
template <typename Record>
std::vector<Option> RowOptions(CommandFrame& frame, Record& record,
                               const RecordFields<Record>& fields = Record::fields()) {
    std::vector<Option> options;
    for (const Field<Record>& row : fields.rows)
        if (row.option) options.push_back(FieldOption(frame, record, fields, row));
    return options;
}

// The option table of a command whose record is declared in rows. The help
// shows the words of `shown`, in that order: each is an entry of `extra`, a
// row's option, or one of the frame's own (tf, tk, h). Every other row with an
// option word and every other entry of `extra` is taken but not shown.
template <typename Record>
CommandOptions RecordOptions(CommandFrame& frame, Record& record, const char* description,
                             const std::vector<const char*>& shown, std::vector<Option> extra = {},
                             const RecordFields<Record>& fields = Record::fields()) {
    std::vector<Option> all = std::move(extra);
    for (Option& option : RowOptions(frame, record, fields)) all.push_back(std::move(option));
    return OrderedOptions(description, shown, std::move(all));
}

// The grouped option table of a command whose record is declared in rows:
// `groups` as GroupedOptions takes them.
template <typename Record>
CommandOptions RecordGroupedOptions(CommandFrame& frame, Record& record, const char* description,
                                    std::vector<std::vector<const char*>> groups, std::vector<Option> extra = {},
                                    const RecordFields<Record>& fields = Record::fields()) {
    std::vector<Option> all = std::move(extra);
    for (Option& option : RowOptions(frame, record, fields)) all.push_back(std::move(option));
    return GroupedOptions(description, std::move(groups), std::move(all));
}

// After the options: a record with a Hubserve row names the Hubserve the
// session uses, and the debug log shows the record as the options left it.
template <typename Record>
void AfterOptions(CommandFrame& frame, Record& record, const RecordFields<Record>& fields = Record::fields()) {
    for (const Field<Record>& row : fields.rows)
        if (row.kind == FieldKind::Hubserve) record.*std::get<std::string Record::*>(row.field) = frame.session.host;
    LogCommandLineInput(DumpFields(record, fields), fields.inputLevel);
}

// AfterOptions, then the frame applies the session options.
template <typename Record>
    requires requires { Record::fields(); }
Stop ApplySession(CommandFrame& frame, Record& record, const RecordFields<Record>& fields = Record::fields()) {
    AfterOptions(frame, record, fields);
    return frame.ApplySession();
}

// ---------------------------------------------------------------------------
// docs/argument-files.md

// One key of an argument file as the document lists it.
struct ArgumentFileKey {
    std::string key;
    std::string option;  // the option word with its dash; empty when none
    std::string holds;   // what the key holds: its kind and its meaning
};

// What a key holds, in the document's words.
std::string KeyHolds(const char* type, FieldKind kind, bool ownReader, const char* about, const char* help,
                     const char* label);

// The keys of one record's rows, with `prefix` before each key.
template <typename Record>
std::vector<ArgumentFileKey> ArgumentFileKeys(const RecordFields<Record>& fields, const std::string& prefix = "") {
    std::vector<ArgumentFileKey> keys;
    for (const Field<Record>& row : fields.rows) {
        if (!row.key) continue;
        const char* type = std::visit(
            [](auto member) {
                using Value = std::decay_t<decltype(Reach(std::declval<Record&>(), member))>;
                if constexpr (std::is_same_v<Value, std::list<std::string>>) return "list";
                else if constexpr (std::is_same_v<Value, bool>) return "flag";
                else if constexpr (std::is_same_v<Value, std::string> || std::is_same_v<Value, GivenText>)
                    return "text";
                else return "number";
            },
            row.field);
        keys.push_back({prefix + row.key, row.option ? std::string("-") + row.option : "",
                        KeyHolds(type, row.kind, row.read != nullptr, row.about, row.help.description, row.label)});
    }
    return keys;
}

// One part of the document: a command's keys, or a part of them under a heading.
struct ArgumentFileSection {
    std::string command;
    std::string heading;  // empty for the command's own keys
    std::vector<ArgumentFileKey> keys;
};

// A record listed for the document. Its rows and keys are made only when the
// document or a check of an argument file's keys asks for them, not in every
// tool process as it starts.
struct ArgumentFileListing {
    const char* command;
    const char* heading;
    const char* prefix;
    const void* (*fields)();  // the record's RecordFields (its fields())
    std::vector<ArgumentFileKey> (*keys)(const void* fields, const std::string& prefix);
};

// Lists a record of a command for the document; answers true, so that a
// command file lists its record with one line beside its rows:
//   const bool kListed = ListArgumentFile<_YCLAuxcopyArgs::fields>("yoperation auxcopy");
bool ListArgumentFileKeys(const ArgumentFileListing& listing);
template <auto fields>
bool ListArgumentFile(const char* command, const char* heading = "", const char* prefix = "") {
    using Rows = std::remove_cvref_t<decltype(fields())>;
    const auto rows = []() -> const void* { return &fields(); };
    const auto keys = [](const void* listed, const std::string& keyPrefix) {
        return ArgumentFileKeys(*static_cast<const Rows*>(listed), keyPrefix);
    };
    return ListArgumentFileKeys({command, heading, prefix, rows, keys});
}

// The document docs/argument-files.md, made from every listed record.
std::string ArgumentFilesDocument();

// The keys of the file that the reading never asked for; when it did not
// read the whole file, only those that no record listed for the commands
// that list `fields` names (their own records and the parts they read, each
// key after its prefix), or for a record no command lists, that `rowKeys`
// does not name.
std::vector<std::string> KeysNotRead(const InputFileParser& file, bool readWhole, const void* fields,
                                     const std::vector<ArgumentFileKey>& rowKeys);

template <typename Record>
std::vector<std::string> UnreadKeys(const InputFileParser& file, const RecordFields<Record>& fields, bool readWhole) {
    return KeysNotRead(file, readWhole, &fields, readWhole ? std::vector<ArgumentFileKey>{} : ArgumentFileKeys(fields));
}
