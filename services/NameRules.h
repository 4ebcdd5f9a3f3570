#pragma once
// The name rules every look-up shares: which record of several of a typed
// name is taken and how names compare. They sit below the look-ups of one
// entity, the drill-down from a client and the name checks, which all use them.

#include <cstddef>
#include <string>

#include "sdk/Records.h"
#include "services/Messages.h"
#include "services/SdkResults.h"
#include "services/Stop.h"

enum class Match { First, Last };

// How a look-up compares names: without regard to case, in every alphabet
// (kslib::foldedName, as the Hubserve keeps user names unique); case included
// (Exact: a record spelled otherwise is no match); or a record of
// exactly the typed name (case included) first, so that the record the user
// spelled out is the one changed, and only without one without regard to
// case. Without one, a modification (ExactPreferred) keeps the command's own
// rule among the records of the name in other cases; for a deletion or a
// privileged change (ExactFirst) several of them leave unsaid which was meant
// (a retried deletion whose record is gone would take a twin): such a look-up
// finds kAmbiguousName.
enum class Names { NoCase, Exact, ExactFirst, ExactPreferred };
constexpr int kAmbiguousName = -2;

// Whole-text comparison of a record's fixed name field without regard to
// case, in every alphabet.
bool SameNameNoCase(const char* field, size_t size, const std::string& name);
template <size_t N>
bool SameNameNoCase(const char (&field)[N], const std::string& name) {
    return SameNameNoCase(field, N, name);
}
// Whole-text comparison of a record's fixed name field, case included.
bool SameNameExactly(const char* field, size_t size, const std::string& name);
template <size_t N>
bool SameNameExactly(const char (&field)[N], const std::string& name) {
    return SameNameExactly(field, N, name);
}
template <size_t N>
bool SameName(const char (&field)[N], const std::string& name, bool exactly) {
    return exactly ? SameNameExactly(field, N, name) : SameNameNoCase(field, N, name);
}

// The name a look-up compares: a record's name; a user's login name.
template <typename Record>
const auto& NameOf(const Record& record) {
    return record.name;
}
inline const auto& NameOf(const _YOrvantaUserInfo& user) { return user.loginName; }
// A medium is named by its barcode.
inline const auto& NameOf(const _YMediaInfo& medium) { return medium.barcode; }

// Whether a look-up over these records compares names case included: with
// Exact always; with ExactFirst or ExactPreferred, when some record has
// exactly the typed name.
template <typename Record>
bool ComparesExactly(const SdkArray<Record>& records, const std::string& name, Names names) {
    if (names == Names::NoCase) return false;
    if (names == Names::Exact) return true;
    for (const Record& record : records)
        if (SameNameExactly(NameOf(record), name)) return true;
    return false;
}

// Whether, with ExactFirst, no record has exactly the typed name and more than
// one has it in another case.
template <typename Record>
bool NameIsAmbiguous(const SdkArray<Record>& records, const std::string& name, Names names) {
    if (names != Names::ExactFirst || ComparesExactly(records, name, names)) return false;
    int matches = 0;
    for (const Record& record : records) matches += SameNameNoCase(NameOf(record), name) ? 1 : 0;
    return matches > 1;
}

// Index of the first or the last record named `name` as `names` says; -1 for
// none, kAmbiguousName when NameIsAmbiguous.
template <typename Record>
int FindNamed(const SdkArray<Record>& records, const std::string& name, Match match, Names names = Names::NoCase) {
    if (NameIsAmbiguous(records, name, names)) return kAmbiguousName;
    const bool exactly = ComparesExactly(records, name, names);
    int found = -1;
    for (int i = 0; i < records.size(); ++i) {
        if (!SameName(NameOf(records.items[i]), name, exactly)) continue;
        found = i;
        if (match == Match::First) break;
    }
    return found;
}

// Reports a look-up that found no record (FindNamed's answer below 0): the
// ambiguity (stops with 2), or 0x303 "Invalid <kind> name <name>" (stops with
// code).
Stop NameNotFound(OutputFormatter& out, int index, const char* kind, const std::string& name, int code = kFailure);

// The id of the last record named `name` without regard to case; a miss is
// reported (NameNotFound) and stops with 2.
template <typename Record>
Stop FindLastNamed(OutputFormatter& out, const SdkArray<Record>& records, const std::string& name, const char* kind,
                   int& id, Names names = Names::NoCase) {
    const int index = FindNamed(records, name, Match::Last, names);
    if (index < 0) return NameNotFound(out, index, kind, name);
    id = records.items[index].id;
    return kGoOn;
}
