#include "commands/restore/RestoreOptions.h"

#include "services/OptionTables.h"

std::string GenerateRestoreOptions(std::list<std::string> names, int64_t& restoreMask, char* advancedOptions,
                                   int64_t& sqlMask, uint32_t& nasMask) {
    for (const std::string& name : names) {
        if (int64_t bits = GetRestoreOptionValue(name)) {
            restoreMask |= bits;
        } else if (int64_t sql = GetSQLRestoreOptionValue(name)) {
            sqlMask |= sql;
        } else if (int64_t position = GetAdvRestoreOptionValue(name); position != -1) {
            advancedOptions[position] = '1';
        } else if (int64_t nas = GetNASRestoreOptionValue(name)) {
            nasMask |= static_cast<uint32_t>(nas);
        } else {
            return name;
        }
    }
    return "";
}

std::string GenerateDBRestoreOptions(std::list<std::string> names, int64_t& mask, int appType, char* advancedOptions) {
    for (const std::string& name : names) {
        if (int64_t bits = GetDBRestoreOptionValue(name, appType)) {
            mask |= bits;
            continue;
        }
        const int64_t position = advancedOptions ? GetAdvRestoreOptionValue(name) : -1;
        if (position == -1) return name;
        advancedOptions[position] = '1';
    }
    return "";
}

std::string GenerateOracleTableRestoreOptions(std::list<std::string> names, int& mask) {
    for (const std::string& name : names) {
        const int bits = GetTableRestoreOptionsValue(name);
        if (bits == -1) return name;
        mask |= bits;
    }
    return "";
}
