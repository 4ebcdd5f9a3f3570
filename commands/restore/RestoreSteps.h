#pragma once
// What the two bodies of yoperation restore share: the help entries of the
// restore help page, the local administrator rule, the drive pool of a
// restore's data path, the request XML of -inic and the job id output.

#include <cstdint>
#include <string>

#include "services/CommandFrame.h"
#include "services/EntityLookup.h"

// The help page of yoperation restore, which both bodies print.
constexpr const char* kRestoreDescription =
    "Does a subclient level or file level restoration within or across client computers";
// The page counts one entry more than it fills.
constexpr int kRestoreHelpCount = 14;
constexpr OptionHelp kRestoreSourceClientHelp{"sourceclient",
                                              "Source client computer name from which data has to be restored"};
constexpr OptionHelp kRestoreAgentTypeHelp{"Datapod", "Datapod type installed on source client computer"};
constexpr OptionHelp kRestoreInstanceHelp{"instance", "Instance name"};
constexpr OptionHelp kRestoreBackupSetHelp{"backupset", "Backupset Name"};
constexpr OptionHelp kRestoreSourcePathHelp{"sourcepath", "File/Directory to be restored"};
constexpr OptionHelp kRestoreJobHelp{"jobid", "Job Id"};
constexpr OptionHelp kRestoreDestinationClientHelp =
    Optional({"destinationclient", "Destination client computer name, for cross-client restores"});
constexpr OptionHelp kRestoreDestinationPathHelp =
    Optional({"destinationpath", "Destination path to which backed up data will be restored"});
constexpr OptionHelp kRestoreArgumentFileHelp = Optional({"argsfile", "Reads arguments from a file"});

// The help record of yoperation restore or, with restoreOrFind false, of
// yoperation find.
YCMDHelp RestoreHelp(bool restoreOrFind);

// A session of a local administrator (ylogin -localadmin) may restore only in
// a process of root: 0x304 and 2 otherwise.
Stop RefuseLocalAdministrator(OutputFormatter& out, const _YInitializeParameters& connection);

// The drive pool of a restore's data path, when one is named: the last
// library of the name in any case (0x302 and 1 without a name; with
// DisabledLibrary::Refused any disabled library of the name is refused with
// 0x31c), then within each of its master drive
// pools the first drive pool of the name, a match under a later master drive
// pool replacing an earlier one.
Stop ResolveRestoreDrivePool(OutputFormatter& out, const std::string& libraryName, const std::string& drivePoolName,
                             DisabledLibrary rule, int& drivePoolId);

// The output of a restore: the job id, or 0 in its place for -inic.
int PrintRestoreOutcome(OutputFormatter& out, bool inic, int64_t jobId);
