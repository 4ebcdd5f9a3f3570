#pragma once
// The command shape that the media tracking commands share: creating,
// changing, deleting and listing export locations, containers, media shelves
// and Iron Mountain IDs, and deleting and listing Tapetrail policies. A family
// is a kind's row of services/EntityLookup.h (its record and listing) with
// its set and delete calls (Writes below); each command gives its words, its
// argument record declared in rows, and what it fills into its request.
//
// Every shape reads the options, writes the input line to the debug log,
// applies the session options, checks the name, opens the session, fetches
// the family's whole list and ends with its success line and the session's
// close. A text that does not fit its request field is refused (0x305, code
// 1) before the session opens. Deletions and modifications pick the element
// of exactly the typed name when one exists, otherwise the family's rule
// (first or last element of the name in any case); a deletion refuses a name
// that only case twins bear as ambiguous.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/EntityLookup.h"
#include "services/Messages.h"
#include "services/RecordFields.h"
#include "services/Resolution.h"

// ---------------------------------------------------------------------------
// The families

// What the shapes write of a kind (the kinds' rows, their records and
// listings, are services/EntityLookup.h): its set and delete calls.
template <typename Kind>
struct Writes;

template <>
struct Writes<Locations> {
    using SetRequest = _YSetLocationParameters;
    using SetInfo = _YSetLocationInfo;
    using DeleteRequest = _YDeleteLocationParameters;
    static constexpr auto Set = YSDKSetLocation;
    static constexpr auto Delete = YSDKDeleteLocation;
};

template <>
struct Writes<Containers> {
    using SetRequest = _YSetContainerParameters;
    using SetInfo = _YSetContainerInfo;
    using DeleteRequest = _YDeleteContainerParameters;
    static constexpr auto Set = YSDKSetContainer;
    static constexpr auto Delete = YSDKDeleteContainer;
};

template <>
struct Writes<MediaShelves> {
    using SetRequest = _YSetMediaShelfParameters;
    using SetInfo = _YSetMediaShelfInfo;
    using DeleteRequest = _YDeleteMediaShelfParameters;
    static constexpr auto Set = YSDKSetMediaShelf;
    static constexpr auto Delete = YSDKDeleteMediaShelf;
};

template <>
struct Writes<IronMountains> {
    using SetRequest = _YSetIronMountainParameters;
    using SetInfo = _YSetIronMountainInfo;
    using DeleteRequest = _YDeleteIronMountainParameters;
    static constexpr auto Set = YSDKSetIronMountain;
    static constexpr auto Delete = YSDKDeleteIronMountain;
};

template <>
struct Writes<TapetrailPolicies> {
    using SetRequest = _YSetTapetrailPolicyParameters;
    using SetInfo = _YSetTapetrailPolicyInfo;
    using DeleteRequest = _YDeleteTapetrailPolicyParameters;
    static constexpr auto Set = YSDKSetTapetrailPolicy;
    static constexpr auto Delete = YSDKDeleteTapetrailPolicy;
};

// ---------------------------------------------------------------------------
// Steps of the shapes

// Whether some element bears the name in any case.
template <typename Element>
bool NameTaken(const SdkArray<Element>& list, const std::string& name) {
    return FindNamed(list, name, Match::First) >= 0;
}

// 0x303 with the family's message, the name filled in; stops with 2.
Stop NamedError(OutputFormatter& out, const char* format, const std::string& name);

// The element a name picks (FindNamed, by a rule that never finds a name
// ambiguous); a miss is reported with the message and stops with 2.
template <typename Element>
Stop PickElement(OutputFormatter& out, const SdkArray<Element>& list, const std::string& name, Match match,
                 Names names, const char* notFound, const Element*& picked) {
    const int index = FindNamed(list, name, match, names);
    if (index < 0) return NamedError(out, notFound, name);
    picked = &list.items[index];
    return kGoOn;
}

// The id of the first container of the name in any case; a miss is
// reported as "Invalid container name" and stops with 2.
Stop FindContainer(OutputFormatter& out, const std::string& name, int& id);

// Prints the success line, logs it at level 1 and closes the session
// (FinishSession: a failing close only warns).
Stop RanSuccessfully(CommandFrame& frame, const char* line);

// Sends the set request, prints the success line, logs it at level 1 with
// the name and closes the session (FinishSession: a failing close only
// warns). The log's formats take the name as %s: unlike the output sink, the
// log does not read %S as a narrow text.
template <typename Family>
Stop SendSet(CommandFrame& frame, const typename Writes<Family>::SetRequest& request, const char* done,
             const char* doneLog, const std::string& name) {
    typename Writes<Family>::SetInfo info;
    if (YSDKResult code = Writes<Family>::Set(&request, &info)) return SdkFailed(frame.out, code);
    frame.out.SPrintf("%s", done);
    g_evDebug.debugLvl(1, doneLog, name.c_str());
    // The change was made: a failing close only warns, and the code stays 0.
    (void)frame.FinishSession(kSuccess);
    return kGoOn;
}

// The answer of a step made of bounded copies (CopyField, FitsField): on,
// or stop with 1 when one was refused.
inline Stop Copied(bool copied) { return copied ? kGoOn : StopWith(kUsageError); }

// A name longer than `limit` characters: 0x305 "<what> cannot be more than
// <limit> characters", code 1, no usage line.
Stop NameTooLong(OutputFormatter& out, const std::string& name, int limit, const char* what);

// Reads a -newname row: giving the word asks for a new name, even without a value.
template <typename Args>
Stop TakeNewName(CommandFrame& frame, Args& args) {
    frame.parser->getArgument(args.newName, false);
    args.newNameGiven = true;
    return kGoOn;
}

// Reads the options of a command's rows, logs its input line and applies the session options.
template <typename Args>
Stop ReadShapeOptions(CommandFrame& frame, Args& args, const RecordFields<Args>& fields, const char* description,
                      const std::vector<const char*>& shown, int inputLevel) {
    if (Stop stop = frame.ReadOptions(RecordOptions(frame, args, description, shown, {}, fields))) return stop;
    LogCommandLineInput(DumpFields(args, fields), inputLevel);
    return frame.ApplySession();
}

// ---------------------------------------------------------------------------
// Create

struct CreateWords {
    const char* description;          // of the help page
    std::vector<const char*> shown;   // the help's words in order
    int inputLevel;                   // of the input line in the debug log
    const char* name;                 // "<name> not specified"
    int nameLimit;                    // the longest name taken
    const char* tooLongName;          // "<tooLongName> cannot be more than <limit> characters"
    const char* duplicate;            // 0x303, the name filled in
    const char* created;              // printed
    const char* createdLog;           // logged at level 1, the name filled in
};

// The create shape. `prepare` fills the request before the session (its
// operation, its other fields, the family's checks); the shape puts the name
// in, refuses a name some element bears in any case, and sends the request.
template <typename Family, typename Args>
int CreateCommand(CommandFrame& frame, Args& args, const RecordFields<Args>& fields, const CreateWords& words,
                  const std::function<Stop(typename Writes<Family>::SetRequest&)>& prepare) {
    if (Stop stop = ReadShapeOptions(frame, args, fields, words.description, words.shown, words.inputLevel))
        return stop.code();
    OutputFormatter& out = frame.out;
    if (args.name.empty()) return NotSpecified(out, frame.help, words.name).code();
    if (Stop stop = NameTooLong(out, args.name, words.nameLimit, words.tooLongName)) return stop.code();
    typename Writes<Family>::SetRequest request;
    if (!CopyNewName(out, request.name, args.name, words.tooLongName)) return kUsageError;
    if (Stop stop = prepare(request)) return stop.code();

    if (Stop stop = frame.Open()) return stop.code();
    SdkArray<typename Family::Record> list;
    if (Stop stop = FetchEntities<Family>(out, list)) return stop.code();
    if (NameTaken(list, args.name)) return NamedError(out, words.duplicate, args.name).code();
    return SendSet<Family>(frame, request, words.created, words.createdLog, args.name).code();
}

// ---------------------------------------------------------------------------
// Modify

struct ModifyWords {
    const char* description;
    std::vector<const char*> shown;
    int inputLevel;
    const char* name;                   // "<name> not specified"
    int nameLimit;                      // of the name looked up; 0: any length
    const char* tooLongName;            // of the name and the new name
    int newNameLimit;                   // of -newname, the creation's limit; 0: the family has no -newname
    Match match;                        // of several elements of the name in other cases
    const char* notFound;               // 0x303, the name filled in
    const char* newNameInUse;           // 0x303, the new name filled in; null: the new name is not checked
    const char* modified;               // printed
    const char* modifiedLog;            // logged at level 1 with the name given
};

// The modify shape. `prepare` fills the request before the session; after the
// element is picked (and, where the family checks it, the new name found
// free), `fill` completes the request from the element. The shape puts the
// element's id in and sends the request.
template <typename Family, typename Args>
int ModifyCommand(CommandFrame& frame, Args& args, const RecordFields<Args>& fields, const ModifyWords& words,
                  const std::function<Stop(typename Writes<Family>::SetRequest&)>& prepare,
                  const std::function<Stop(typename Writes<Family>::SetRequest&, const typename Family::Record&)>&
                      fill) {
    if (Stop stop = ReadShapeOptions(frame, args, fields, words.description, words.shown, words.inputLevel))
        return stop.code();
    OutputFormatter& out = frame.out;
    if (args.name.empty()) return NotSpecified(out, frame.help, words.name).code();
    if (Stop stop = NameTooLong(out, args.name, words.nameLimit, words.tooLongName)) return stop.code();
    if (Stop stop = NameTooLong(out, args.newName, words.newNameLimit, words.tooLongName)) return stop.code();
    typename Writes<Family>::SetRequest request;
    if constexpr (requires { args.newName; })
        if (!args.newName.empty() && !FitsNewName(out, sizeof request.name, args.newName, words.tooLongName))
            return kUsageError;
    if (Stop stop = prepare(request)) return stop.code();

    if (Stop stop = frame.Open()) return stop.code();
    SdkArray<typename Family::Record> list;
    if (Stop stop = FetchEntities<Family>(out, list)) return stop.code();
    const typename Family::Record* picked = nullptr;
    if (Stop stop = PickElement(out, list, args.name, words.match, Names::ExactPreferred, words.notFound, picked))
        return stop.code();
    if constexpr (requires { args.newNameGiven; })
        if (words.newNameInUse && args.newNameGiven && NameTaken(list, args.newName))
            return NamedError(out, words.newNameInUse, args.newName).code();
    request.id = picked->id;
    if (Stop stop = fill(request, *picked)) return stop.code();
    return SendSet<Family>(frame, request, words.modified, words.modifiedLog, args.name).code();
}

// ---------------------------------------------------------------------------
// Delete

struct DeleteWords {
    const char* description;
    const char* option;          // the name's option word
    OptionHelp help;             // its help entry
    const char* kind;            // "<kind> name not specified", "Invalid <kind> name <name>"
    const char* deleted;         // printed
    const char* deletedLog;      // logged at level 10, the name filled in
};

// The delete shape: the element of exactly the typed name; without one, the
// last element of the name in any case, unless several differ from it only
// in case, which is refused as ambiguous. The request carries its id and the
// name as typed.
template <typename Family>
int DeleteCommand(CommandFrame& frame, const DeleteWords& words) {
    struct NameArgs {
        std::string name;
    } args;
    const RecordFields<NameArgs> fields{{
        {.option = words.option, .label = "[", .field = &NameArgs::name, .help = words.help, .ending = "]"},
    }};
    if (Stop stop = ReadShapeOptions(frame, args, fields, words.description,
                                     {"hs", words.option, "tf", "tk", "h"}, 10))
        return stop.code();
    OutputFormatter& out = frame.out;
    const std::string what = std::string(words.kind) + " name";
    if (args.name.empty()) return NotSpecified(out, frame.help, what.c_str()).code();
    typename Writes<Family>::DeleteRequest request;
    if (!CopyField(out, request.name, args.name, what.c_str())) return kUsageError;

    if (Stop stop = frame.Open()) return stop.code();
    SdkArray<typename Family::Record> list;
    if (Stop stop = FetchEntities<Family>(out, list)) return stop.code();
    const int index = FindNamed(list, args.name, Match::Last, Names::ExactFirst);
    if (index < 0) return NameNotFound(out, index, words.kind, args.name).code();
    request.id = list.items[index].id;
    if (YSDKResult code = Writes<Family>::Delete(&request)) return SdkFailed(out, code).code();
    out.SPrintf("%s", words.deleted);
    NameDeletedTwin(out, list, index, (std::string("The ") + words.kind + " deleted is").c_str());
    g_evDebug.debugLvl(10, words.deletedLog, args.name.c_str());
    return frame.FinishSession(kSuccess);
}

// ---------------------------------------------------------------------------
// List

// The list shape: the whole list, fetched in a session closed before
// anything is printed, then printed by `print` in the order of the list.
template <typename Family>
int ListCommand(CommandFrame& frame, const char* description,
                const std::function<void(OutputFormatter&, const SdkArray<typename Family::Record>&)>& print) {
    if (Stop stop = frame.ReadOptions(
            {description, {Option::Hubserver(), Option::TokenFile(), Option::Token(), Option::Help()}}))
        return stop.code();
    if (Stop stop = frame.Open()) return stop.code();
    SdkArray<typename Family::Record> list;
    if (Stop stop = FetchEntities<Family>(frame.out, list)) return stop.code();
    if (Stop stop = frame.Close()) return stop.code();
    print(frame.out, list);
    return kSuccess;
}

// The list shape of a family whose listing is its names alone, one a line
// without a header.
template <typename Family>
int ListNamesCommand(CommandFrame& frame, const char* description) {
    return ListCommand<Family>(frame, description, [](OutputFormatter& out, const auto& list) { PrintNames(out, list); });
}
