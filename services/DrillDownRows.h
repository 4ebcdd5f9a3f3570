#pragma once
// The field rows of the names a drill-down starts from (-c, -a, -i, -b) and
// of the subclient below them (-s), as the commands that name one entity take,
// help and log them. The record holds the DrillDown as its member `drill` and
// the subclient's name as its member `subclient`; a command places the rows
// among its own in the order its debug log shows them.

#include <string>

#include "services/CommandFrame.h"
#include "services/RecordFields.h"
#include "services/Resolution.h"

template <typename Args>
struct DrillDownRows {
    static Field<Args> Client(OptionHelp help = kClientHelp) {
        return {.option = "c", .label = "\nClient Name:[", .field = Within<&Args::drill, &DrillDown::clientName>,
                .help = help, .ending = "]"};
    }
    static Field<Args> AgentType(OptionHelp help = kAgentTypeHelp) {
        return {.option = "a", .label = "\nDatapod:[", .field = Within<&Args::drill, &DrillDown::agentTypeName>,
                .help = help, .ending = "]"};
    }
    static Field<Args> Instance(OptionHelp help = kInstanceHelp) {
        return {.option = "i", .label = "\nInstance Name:[", .field = Within<&Args::drill, &DrillDown::instanceName>,
                .help = help, .ending = "]"};
    }
    static Field<Args> BackupSet(OptionHelp help = kBackupSetHelp) {
        return {.option = "b", .label = "\nBackupSet Name:[", .field = Within<&Args::drill, &DrillDown::backupSetName>,
                .help = help, .ending = "]"};
    }
    static Field<Args> Subclient(OptionHelp help = kSubclientHelp) {
        return {.option = "s", .label = "\nSubClient Name:[", .field = &Args::subclient, .help = help, .ending = "]"};
    }
};
