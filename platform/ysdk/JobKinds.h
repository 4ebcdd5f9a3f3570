#pragma once
// The kinds of job the Hubserve runs: one table, one row a kind, that every
// part of the stand-in which tells kinds apart reads. A row names the
// operation the jobs table keeps for the kind, the call that starts such
// jobs, what they write and what they read:
// - the calls that start jobs store the row's operation (kJobOperation), so a
//   call cannot start a job of a kind without a row;
// - the rights (Rights.h): whoever may make the call that starts a kind may
//   steer its jobs; a kind no call starts is the administrator's;
// - where a job's data lives (JobData.h): what a kind writes when it
//   completes and what it reads as it starts.
// A new kind of job is one row here.

#include <cstddef>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "ysdk/Errors.h"

namespace ysdk {

namespace data {

// What a kind of job writes when it completes.
enum class Writes {
    Nothing,
    PrimaryCopy,  // its storage policy's primary copy
    AuxCopyTargets,  // the copies an aux copy job targets
};

// Where a kind of job reads the jobs it records as it starts.
enum class Reads {
    Nothing,
    AnyCopy,  // from every copy that holds them (a restore)
    SourceCopy,  // from its storage policy's primary copy, which it copies from (an aux copy)
};

}  // namespace data

struct JobKind {
    std::string_view operation;  // as the jobs table keeps it
    std::string_view startedBy;  // the call that starts jobs of the kind; empty: no call does
    data::Writes writes;
    data::Reads reads;
};

// Every kind of job the Hubserve runs. YSDKDBRestore starts restores too; a
// find (YSDKSearch) starts no job. Archive jobs are the archiver agents' own,
// which no call of the Hubserve starts; their data lies on their storage
// policy's primary copy as a backup's does, and once completed it is the
// archived data that deleting what it lies on would prune (ArchivedData.h).
inline constexpr JobKind kJobKinds[] = {
    {"Backup", "YSDKBackup", data::Writes::PrimaryCopy, data::Reads::Nothing},
    {"DR Backup", "YSDKERBackup", data::Writes::PrimaryCopy, data::Reads::Nothing},
    {"Restore", "YSDKRestore", data::Writes::Nothing, data::Reads::AnyCopy},
    {"Aux Copy", "YSDKAuxCopy", data::Writes::AuxCopyTargets, data::Reads::SourceCopy},
    {"Data Aging", "YSDKAgeData", data::Writes::Nothing, data::Reads::Nothing},
    {"Upgrade", "YSDKYendralUpdate", data::Writes::Nothing, data::Reads::Nothing},
    {"Automatic Update", "YSDKYendralUpdate", data::Writes::Nothing, data::Reads::Nothing},
    {"Task", "YSDKQExecute", data::Writes::Nothing, data::Reads::Nothing},
    {"Archive", "", data::Writes::PrimaryCopy, data::Reads::Nothing},
};

// The whole table.
std::span<const JobKind> jobKinds();
// The operations of the kinds that `takes` takes, in lower case, as an SQL
// list ("('backup', 'dr backup')") for lower(<operation column>) IN ...: the
// jobs table's operations compare without regard to case.
std::string operationsSql(bool (*takes)(const JobKind& kind));
// The row of an operation, compared without regard to case (as the jobs
// table's operations are); null for an operation no kind has.
const JobKind* findJobKind(std::string_view operation);

namespace kinds {

consteval bool sameInAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        const char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y) return false;
    }
    return true;
}

// Operations compare without regard to case: no two rows may then be alike.
consteval bool tableIsSound() {
    for (size_t i = 0; i < std::size(kJobKinds); ++i) {
        if (kJobKinds[i].operation.empty()) return false;
        for (size_t j = i + 1; j < std::size(kJobKinds); ++j)
            if (sameInAsciiCase(kJobKinds[i].operation, kJobKinds[j].operation)) return false;
    }
    return true;
}
static_assert(tableIsSound(), "a kind of job without an operation, or two kinds of one operation");

// constexpr, not consteval, as codes::valueNamed (Errors.h).
constexpr std::string_view operationNamed(std::string_view operation) {
    for (const JobKind& kind : kJobKinds)
        if (kind.operation == operation) return kind.operation;
    throw "no kind of job has that operation";
}

}  // namespace kinds

// The operation of the kind of job of that operation, as a call that starts
// one stores it: kJobOperation<"Aux Copy">; an operation without a row does not
// compile.
template <codes::Name Operation>
inline constexpr std::string_view kJobOperation = kinds::operationNamed(Operation.view());

}  // namespace ysdk
