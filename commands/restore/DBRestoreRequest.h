#pragma once
// The database restore request: the common fields and the part of the agent
// type's family, filled from the argument record and the ids the command
// resolved; the Oracle restore-script check and the clients of an Oracle
// table restore.

#include <cstdint>

#include "commands/restore/DBRestoreArgs.h"
#include "sdk/RestoreRecords.h"
#include "services/CommandFrame.h"

// The request of one call; its secrets are wiped whatever road the command ends on.
struct DBRestoreRequest : _YDBRestoreParameters {
    DBRestoreRequest() = default;
    DBRestoreRequest(const DBRestoreRequest&) = delete;
    DBRestoreRequest& operator=(const DBRestoreRequest&) = delete;
    ~DBRestoreRequest() { WipeSecrets(); }
    void WipeSecrets();
};

// What an Oracle table restore sends besides the names.
struct TableRestore {
    bool requested = false;  // the table-restore mask holds YR_ORA_IS_TABLE_RESTORE
    int mask = 0;
    int importOption = 0;
};

// The ids the command resolved.
struct DBRestoreIds {
    int sourceClient = 0;
    int destinationClient = 0;
    int instance = 0;
    int backupSet = 0;
    int subclient = 0;
    int alert = 0;
};

// Copies every value of the record that has its field in the request, the
// family part of the agent type included, before the session opens: a text
// that does not fit its field is refused (0x305, 1).
Stop FillRequestValues(OutputFormatter& out, const _YCLDBRestoreArgs& args, int appType, int64_t familyMask,
                       const TableRestore& table, DBRestoreRequest& request);

// Completes the request once the names are resolved: the Oracle restore
// script must exist (0x303, 1; it then sets the RMAN job option), the clients
// of an Oracle table restore must be listed under their exact names (0x303,
// 2); then the ids.
Stop CompleteRequest(OutputFormatter& out, const _YCLDBRestoreArgs& args, int appType, const TableRestore& table,
                     const DBRestoreIds& ids, const SdkArray<_YClientInfo>& clients, DBRestoreRequest& request);
