#pragma once
// The agent families that the instance and backup set commands accept, by the
// type id GetAppType gives (the Oracle family is IsOracleType of Resolution.h).

#include <algorithm>
#include <array>

constexpr int kVirtualServerType = 106;
constexpr int kNetwareFileSystemType = 12;

inline bool IsSqlServerType(int type) { return type == 4 || type == 16 || type == 70 || type == 81; }
inline bool IsDb2Type(int type) { return type == 37 || type == 62 || type == 103; }

// The file-system and NAS types, -1 being the group of file-system types.
inline bool IsFileSystemOrNasType(int type) {
    constexpr std::array<int, 22> kTypes{-1, 1, 11, 12, 13, 17, 18, 19, 20, 21, 29,
                                         33, 34, 36, 38, 42, 43, 63, 64, 74, 86, 88};
    return std::find(kTypes.begin(), kTypes.end(), type) != kTypes.end();
}
