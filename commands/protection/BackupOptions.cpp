#include "commands/protection/BackupOptions.h"

#include "services/OptionTables.h"

std::string GenerateBackupOptions(std::list<std::string> names, int& backupBits, char* advancedOptions,
                                  int& snapshotBits, unsigned int& nasBits) {
    for (const std::string& name : names) {
        if (int bits = GetBackupOptionValue(name)) {
            backupBits |= bits;
        } else if (int position = GetAdvBackupOptionValue(name); position != -1) {
            advancedOptions[position] = '1';
        } else if (int snapshot = GetYRBackupOptionValue(name)) {
            snapshotBits |= snapshot;
        } else if (int nas = GetNASBackupOptionValue(name)) {
            nasBits |= static_cast<unsigned int>(nas);
        } else {
            return name;
        }
    }
    return "";
}
