#include "commands/agents/SubclientArgs.h"

using CreateArgs = _YCLCreateSubclientArgs;
using ModifyArgs = _YCLModifySubclientArgs;
using DeleteArgs = YCLDeleteSubclientArgs;

constexpr OptionHelp kSubclientPolicyHelp{"storagepolicy",
                                          "Name of the Storage policy to be associated with the Subclient"};

const RecordFields<CreateArgs>& _YCLCreateSubclientArgs::fields() {
    static const RecordFields<CreateArgs> fields{{
        {.option = "hs", .key = "server", .label = "\nHubserv Name: [", .field = &CreateArgs::hsName,
         .kind = FieldKind::Hubserve},
        {.option = "c", .key = "client", .label = "Client Name: [", .field = &CreateArgs::clientName,
         .help = kClientHelp},
        {.option = "a", .key = "dataagent", .label = "Datapod Name: [", .field = &CreateArgs::appTypeName,
         .help = kAgentTypeHelp},
        {.option = "i", .key = "instance", .label = "Instance Name: [", .field = &CreateArgs::instanceName},
        {.option = "b", .key = "backupset", .label = "BackupSet Name: [", .field = &CreateArgs::backupSetName,
         .help = kBackupSetHelp},
        {.option = "n", .key = "subclient", .label = "SubClient Name: [", .field = &CreateArgs::subclientName,
         .help = {"subclient", "Name of the Subclient to be created"}},
        {.option = "sp", .key = "sp", .label = "Storage Policy Name: [", .field = &CreateArgs::storagePolicyName,
         .help = kSubclientPolicyHelp},
        {.option = "af", .label = "Input File: [", .field = &CreateArgs::inputFile, .kind = FieldKind::ArgumentFile},
        {.key = "content", .label = "Contents of SubClient: [", .field = &CreateArgs::content,
         .about = "content paths"},
        {.key = "compressionat", .label = "Compression at [", .field = &CreateArgs::compressionAt,
         .about = "CLIENT or MA, in any case"},
        // The network agent count only: the SQL stream counts have no key and stay as they are.
        {.key = "networkagents", .label = "No of Network Agents: [", .field = &CreateArgs::networkAgents,
         .kind = FieldKind::StoredNumber, .what = "Number of network agents"},
        {.key = "prebackup", .label = "PreBackup Process: [", .field = &CreateArgs::preBackupProcess},
        {.key = "postbackup", .label = "PostBackup Process: [", .field = &CreateArgs::postBackupProcess},
        {.key = "prescan", .label = "PreScan Process: [", .field = &CreateArgs::preScanProcess},
        {.key = "postscan", .label = "PostScan Process: [", .field = &CreateArgs::postScanProcess},
        {.label = "Log Stream Count in SQL:[", .field = &CreateArgs::sqlLogStreams},
        {.label = "Data Stream Count in SQL:[", .field = &CreateArgs::sqlDataStreams},
        {.key = "singleinst", .label = "Single Instancing Option:[", .field = &CreateArgs::singleInstancing,
         .about = "mediaagent, client or off, in any case"},
        {.key = "datareaders", .field = &CreateArgs::dataReaders, .kind = FieldKind::StoredNumber,
         .what = "Number of data readers", .about = "the number of data readers"},
        {.key = "wildcard", .field = &CreateArgs::wildcard, .about = "the content holds wildcards"},
        {.key = "description", .label = "Description: [", .field = &CreateArgs::description, .dump = FieldDump::Lines,
         .ending = "]"},
    }};
    return fields;
}

const RecordFields<ModifyArgs>& _YCLModifySubclientArgs::fields() {
    static const RecordFields<ModifyArgs> fields{{
        {.option = "hs", .key = "server", .label = "\nHubserv Name: [", .field = &ModifyArgs::hsName,
         .kind = FieldKind::Hubserve},
        {.option = "c", .key = "client", .label = "Client Name:[", .field = &ModifyArgs::clientName,
         .help = kClientHelp},
        {.option = "a", .key = "dataagent", .label = "Application Type:[", .field = &ModifyArgs::appTypeName,
         .help = kAgentTypeHelp},
        {.option = "i", .key = "instance", .label = "Instance Name:[", .field = &ModifyArgs::instanceName,
         .help = kInstanceHelp},
        {.option = "b", .key = "backupset", .label = "BackupSet Name :[", .field = &ModifyArgs::backupSetName,
         .help = kBackupSetHelp},
        {.option = "s", .key = "subclient", .label = "Sub Client Name:[", .field = &ModifyArgs::subclientName,
         .help = {"subclient", "Name of the Subclient to be modified"}},
        {.option = "sp", .key = "sp", .label = "Schedule policy Name:[", .field = &ModifyArgs::storagePolicyName,
         .help = kSubclientPolicyHelp},
        {.option = "af", .label = "Input File :[", .field = &ModifyArgs::inputFile, .kind = FieldKind::ArgumentFile},
        {.key = "content", .label = "Contents :[", .field = &ModifyArgs::content, .about = "content paths"},
        {.option = "drs", .key = "datareaders", .field = &ModifyArgs::dataReaders, .kind = FieldKind::StoredNumber,
         .what = "Number of data readers", .help = Optional({"dataReaders", "No. of Data Readers"})},
        {.key = "wildcard", .label = "Wild Cards:[", .field = &ModifyArgs::wildcard,
         .about = "the content holds wildcards"},
        {.key = "description", .label = "Description:[", .field = &ModifyArgs::description, .ending = "]"},
    }};
    return fields;
}

const RecordFields<DeleteArgs>& YCLDeleteSubclientArgs::fields() {
    static const RecordFields<DeleteArgs> fields{{
        {.option = "hs", .key = "server", .label = "\nHS Name: [", .field = &DeleteArgs::hsName,
         .kind = FieldKind::Hubserve},
        {.option = "c", .key = "client", .label = "\nClient Name: [", .field = &DeleteArgs::clientName,
         .help = kClientHelp},
        {.option = "a", .key = "dataagent", .label = "Datapod Name: [", .field = &DeleteArgs::appTypeName,
         .help = kAgentTypeHelp},
        {.option = "i", .key = "instance", .label = "Instance Name: [", .field = &DeleteArgs::instanceName,
         .help = Optional({"instance", "Instance Name"})},
        {.option = "b", .key = "backupset", .label = "BackupSet Name: [", .field = &DeleteArgs::backupSetName,
         .help = {"backupset", "Backupset Name"}},
        {.option = "s", .key = "subclient", .label = "SubClient Name: [", .field = &DeleteArgs::subclientName,
         .help = {"subclient", "Name of the Subclient to be deleted"}},
        {.option = "af", .label = "Input File: [", .field = &DeleteArgs::inputFile, .kind = FieldKind::ArgumentFile,
         .ending = "]"},
    }};
    return fields;
}

namespace {

const bool kListed = ListArgumentFile<CreateArgs::fields>("ycreate subclient") &&
                     ListArgumentFile<ModifyArgs::fields>("ymodify subclient") &&
                     ListArgumentFile<DeleteArgs::fields>("ydelete subclient");

}  // namespace

std::string _YCLCreateSubclientArgs::c_str() const { return DumpFields(*this); }
std::string _YCLModifySubclientArgs::c_str() const { return DumpFields(*this); }
std::string YCLDeleteSubclientArgs::c_str() const { return DumpFields(*this); }

int ProcessInputFile(_YCLCreateSubclientArgs& args, std::string& error) { return ReadArgumentFile(args, error); }
int ProcessInputFile(_YCLModifySubclientArgs& args, std::string& error) { return ReadArgumentFile(args, error); }
int ProcessInputFile(YCLDeleteSubclientArgs& args) {
    std::string error;
    return ReadArgumentFile(args, error);
}
