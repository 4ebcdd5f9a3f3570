#pragma once
// The backup option names of the argument file (key "options") in the forms
// the backup request carries: level-and-option bits, advanced option
// positions, snapshot option bits and NAS option bits.

#include <list>
#include <string>

#include "ycommand/Export.h"

// The advanced option positions that option names can set lie below this.
constexpr int kBackupAdvancedOptionPositions = 42;

// Looks each name up in the backup, advanced, snapshot and NAS option tables,
// in that order (exact match, case included), and adds its effect to the
// outputs, which are never cleared. advancedOptions holds at least
// kBackupAdvancedOptionPositions characters. Answers the first name that no
// table holds (the names before it keep their effect), or the empty text.
YCMD_API std::string GenerateBackupOptions(std::list<std::string> names, int& backupBits, char* advancedOptions,
                                           int& snapshotBits, unsigned int& nasBits);
