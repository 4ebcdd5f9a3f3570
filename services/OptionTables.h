#pragma once
// Symbolic backup, auxiliary-copy, restore and media-status option names and
// the numbers the management SDK expects for them: option bits, or the
// position of an option in a request's option string.
//
// Every table ends with a row whose name is empty; that row's value is the
// answer for a name the table lacks. Names match exactly, case included, and
// the first matching row wins.

#include <cstdint>
#include <list>
#include <string>
#include <string_view>

struct YCLOptionMapping {
    int value;
    const char* name;
};

struct YCLOptionMapping64 {
    int64_t value;
    const char* name;
};

// Option bits (32-bit).
extern const YCLOptionMapping YCL_backupOptionMappings[32];
extern const YCLOptionMapping YCL_yrBackupOptionMappings[5];
extern const YCLOptionMapping YCL_nasBackupOptionMappings[10];
extern const YCLOptionMapping YCL_OraTableRestoreOptionsMappings[4];
extern const YCLOptionMapping YCL_MediaStatusMappings[5];
// Option numbers and choices (32-bit; 0 is a valid answer, -1 means unknown).
extern const YCLOptionMapping YCL_advBackupOptionMappings[36];
extern const YCLOptionMapping YCL_auxCopyOptionMappings[2];
extern const YCLOptionMapping YCL_archLogByMappings[9];
extern const YCLOptionMapping YCL_OraTableRestoreImportOptionsMappings[4];
// Option bits (64-bit).
extern const YCLOptionMapping64 YCL_restoreOptionMappings[36];
extern const YCLOptionMapping64 YCL_NASrestoreOptionMappings[8];
extern const YCLOptionMapping64 YCL_SQLrestoreOptionMappings[16];
extern const YCLOptionMapping64 YCL_OraclerestoreOptionMappings[36];
extern const YCLOptionMapping64 YCL_InformixrestoreOptionMappings[9];
extern const YCLOptionMapping64 YCL_DB2restoreOptionMappings[15];
// Option positions (64-bit; -1 means unknown).
extern const YCLOptionMapping64 YCL_advRestoreOptionMappings[44];

int GetBackupOptionValue(std::string_view name);               // unknown: 0
int GetAdvBackupOptionValue(std::string_view name);            // unknown: -1
int GetYRBackupOptionValue(std::string_view name);             // unknown: 0
int GetNASBackupOptionValue(std::string_view name);            // unknown: 0
int GetAuxCopyOption(std::string_view name);                   // unknown: -1
int archivelogBy(std::string_view name);                       // unknown: -1
int GetTableRestoreOptionsValue(std::string_view name);        // unknown: -1
int GetTableRestoreImportOptionsValue(std::string_view name);  // unknown: -1
int GetMediaStatusValue(std::string_view name);                // unknown: 0
int64_t GetRestoreOptionValue(std::string_view name);          // unknown: 0
int64_t GetAdvRestoreOptionValue(std::string_view name);       // unknown: -1
int64_t GetNASRestoreOptionValue(std::string_view name);       // unknown: 0
int64_t GetSQLRestoreOptionValue(std::string_view name);       // unknown: 0

// The restore option bit of `name` in the table of the database agent type
// (Oracle, Informix, DB2 or SQL Server); 0 for an unknown name and for any
// other agent type.
int64_t GetDBRestoreOptionValue(std::string_view name, int appType);

// ORs the media-status bits of `names` into `mask`, in list order, and stops at
// the first unknown name, which it answers; the empty text when all are known.
// The mask is not cleared first.
std::string GetMediaStatusValues(const std::list<std::string>& names, int& mask);
