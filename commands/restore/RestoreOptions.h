#pragma once
// The restore option names of the argument files (key "options", and the
// Oracle table-restore key of the database restore) in the forms the restore
// requests carry: 64-bit option masks, a 32-bit NAS mask, a 32-bit table-restore
// mask and positions of a request's advanced option string.
//
// Each converter looks the names up in list order (exact match, case
// included), only adds to its outputs and never clears them, and answers the
// first name that no table it asks holds (the names before it keep their
// effect), or the empty text when every name was placed.

#include <cstdint>
#include <list>
#include <string>

#include "ycommand/Export.h"

// The file-system restore and find: the restore table, then the SQL Server
// table, the advanced table (a position of advancedOptions becomes '1') and
// the NAS table. advancedOptions must not be null.
YCMD_API std::string GenerateRestoreOptions(std::list<std::string> names, int64_t& restoreMask, char* advancedOptions,
                                            int64_t& sqlMask, uint32_t& nasMask);
// The database restore: the table of the agent type (Oracle, Informix, DB2 or
// SQL Server; none for any other type), then, when advancedOptions is not
// null, the advanced table.
YCMD_API std::string GenerateDBRestoreOptions(std::list<std::string> names, int64_t& mask, int appType,
                                              char* advancedOptions);
// The Oracle table-restore options.
YCMD_API std::string GenerateOracleTableRestoreOptions(std::list<std::string> names, int& mask);
