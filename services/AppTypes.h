#pragma once
// The data-agent type catalogue: agent type ids, their "Y_" type names and the
// report masks of the report command, plus the generic file-system group that
// is shown and reported as one type. Constant data and pure lookups only.

#include <cstdint>
#include <list>
#include <string>
#include <string_view>

// One catalogue row. Ids and names both repeat; every lookup takes the first
// matching row, so the order of the rows is part of the data.
struct YCLAppType {
    int64_t appType;      // agent type id
    uint64_t reportMask;  // 0 when the report command has no bit for the type
    const char* name;     // "Y_" type name
};

// The current catalogue; its last row (0, 0, "Y_UNSUPPORTED") ends every scan.
extern const YCLAppType YCL_suppAppTypes[104];
// The catalogue for clients of release 12 and lower, ended the same way.
extern const YCLAppType YCL_suppAppTypeslessThanREL_8[88];

// Groups of agent types shown and reported as one: the group's own (negative)
// id, then its member ids, then 0.
constexpr int YCL_genericAppTypeGroupSize = 106;
extern const int64_t YCL_genericAppType[1][YCL_genericAppTypeGroupSize];

// The group row of YCL_genericAppType whose own id is groupId; null for none.
const int64_t* FindGenericAppTypeGroup(int64_t groupId);

// Id of the first current row named exactly `name`; 0 when none.
int GetAppType(std::string_view name);
// Id of the first current row whose report mask equals `reportMask`; 0 when none.
int GetAppType(uint64_t reportMask);
// Type name of the first current row with that id; "Y_UNSUPPORTED" when none.
// The text is static and never null.
const char* GetAppName(int appType);
// The same over the catalogue of release 12 and lower.
const char* GetAppNamelessThanREL_8(int appType);
// Appends, in catalogue order, the type names of all current rows whose id is
// not a member of a generic group. Answers true.
bool GetYCLIAppName(std::list<std::string>& names);
// Report mask of the type named exactly `name`; for a group type the OR of its
// members' masks; 0 when the name or the group is unknown.
uint64_t GetAppTypeForReport(std::string_view name);
// Whether the backup sets of an agent type are shown to users: not for the
// Oracle types (2, 22, 23, 80) nor for Informix (3); for every other type.
bool isBackupSetVisibleToUser(int appType);
