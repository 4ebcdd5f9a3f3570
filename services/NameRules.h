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

// The kinds whose names the Hubserve keeps unique in any case and spelling
// within their scope, but for twins a store kept from before (the stand-in's
// keyed named kinds, ysdk::namedKinds()): users, user groups, clients,
// instances, backup sets, subclients, storage policies and their copies,
// libraries and the media shelves among them, scratch pools, export
// locations, containers, Iron Mountain IDs, Tapetrail policies, media agents
// and client groups (and replication policies, which the tools send by name
// alone). Among
// twins of a typed name every look-up takes the row the Hubserve's own
// look-ups take: the one spelled exactly as typed, else the last, whether its
// command takes the first or the last of a name otherwise; so one typed name
// reaches one row on every road. A look-up of exact names (Exact) takes the
// name as typed alone, and a deletion or a privileged change (ExactFirst)
// refuses several twins none of which is spelled so.
template <typename Record>
inline constexpr bool kKeepsTwins = false;
template <> inline constexpr bool kKeepsTwins<_YOrvantaUserInfo> = true;
template <> inline constexpr bool kKeepsTwins<_YOrvantaUserGroupInfo> = true;
template <> inline constexpr bool kKeepsTwins<_YClientInfo> = true;
template <> inline constexpr bool kKeepsTwins<_YInstanceInfo> = true;
template <> inline constexpr bool kKeepsTwins<_YBackupSetInfo> = true;
template <> inline constexpr bool kKeepsTwins<_YSubclientInfo> = true;
template <> inline constexpr bool kKeepsTwins<_YStoragePolicyInfo> = true;
template <> inline constexpr bool kKeepsTwins<_YStoragePolicyCopyInfo> = true;
template <> inline constexpr bool kKeepsTwins<_YMediaLibraryInfo> = true;
template <> inline constexpr bool kKeepsTwins<_YMediaShelfInfo> = true;
template <> inline constexpr bool kKeepsTwins<_YScratchPoolInfo> = true;
template <> inline constexpr bool kKeepsTwins<_YLocationInfo> = true;
template <> inline constexpr bool kKeepsTwins<_YContainerInfo> = true;
template <> inline constexpr bool kKeepsTwins<_YIronMountainInfo> = true;
template <> inline constexpr bool kKeepsTwins<_YTapetrailPolicyInfo> = true;
template <> inline constexpr bool kKeepsTwins<_YMediaAgentInfo> = true;
template <> inline constexpr bool kKeepsTwins<_YClientGroupInfo> = true;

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
// Exact always; with ExactFirst or ExactPreferred, and NoCase over a kind
// that keeps twins, when some record has exactly the typed name.
template <typename Record>
bool ComparesExactly(const SdkArray<Record>& records, const std::string& name, Names names) {
    if (names == Names::NoCase && !kKeepsTwins<Record>) return false;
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

// Index of the first or the last record named `name` as `names` says (of a
// kind that keeps twins, the one the Hubserve takes: kKeepsTwins); -1 for
// none, kAmbiguousName when NameIsAmbiguous.
template <typename Record>
int FindNamed(const SdkArray<Record>& records, const std::string& name, Match match, Names names = Names::NoCase) {
    if (NameIsAmbiguous(records, name, names)) return kAmbiguousName;
    const bool exactly = ComparesExactly(records, name, names);
    const Match taken = kKeepsTwins<Record> ? Match::Last : match;
    int found = -1;
    for (int i = 0; i < records.size(); ++i) {
        if (!SameName(NameOf(records.items[i]), name, exactly)) continue;
        found = i;
        if (taken == Match::First) break;
    }
    return found;
}

// The line a deletion adds when the record it acted on, at `index` of the
// records it was found among, has twins there: it names the record by its
// spelling and id, and its twins, which stay, so that the operator knows
// which went: "<what> Offsite (id 2); its twin OFFSITE (id 7) stays." (what:
// "The storage policy copy deleted is"). Nothing when it has none.
template <typename Record>
void NameDeletedTwin(OutputFormatter& out, const SdkArray<Record>& records, int index, const char* what) {
    const Record& removed = records.items[index];
    const std::string removedName = FieldText(NameOf(removed));
    std::string twins;
    int count = 0;
    for (int i = 0; i < records.size(); ++i) {
        const Record& other = records.items[i];
        if (i == index || !SameNameNoCase(NameOf(other), removedName)) continue;
        twins += (count++ ? ", " : "") + FieldText(NameOf(other)) + " (id " + std::to_string(other.id) + ")";
    }
    if (count == 0) return;
    out.SPrintf("%s %s (id %d); its %s %s %s.\n", what, removedName.c_str(), removed.id, count > 1 ? "twins" : "twin",
                twins.c_str(), count > 1 ? "stay" : "stays");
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
