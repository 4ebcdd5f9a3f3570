#include "commands/agents/SubclientArgs.h"

#include "services/Codes.h"
#include "services/InputFileParser.h"
#include "services/RecordDump.h"

namespace {

// Each description line followed by the separator the dump uses.
std::string DescriptionLines(const std::list<std::string>& lines, const char* separator) {
    std::string text;
    for (const std::string& line : lines) text += line + separator;
    return text;
}

// The "wildcard" key: 0, or 0x303 with the message for a value that is no flag word.
int ReadWildcard(InputFileParser& file, bool& wildcard, std::string& error) {
    if (file.GetValue("wildcard", wildcard) != kErrInvalidArgument) return 0;
    error = "Invalid value for option -wildcard";
    return kErrInvalidArgument;
}

}  // namespace

std::string _YCLCreateSubclientArgs::c_str() const {
    return DumpLine("\nHubserv Name: [", hsName) + DumpLine("Client Name: [", clientName) +
           DumpLine("Datapod Name: [", appTypeName) + DumpLine("Instance Name: [", instanceName) +
           DumpLine("BackupSet Name: [", backupSetName) + DumpLine("SubClient Name: [", subclientName) +
           DumpLine("Storage Policy Name: [", storagePolicyName) + DumpLine("Input File: [", inputFile) +
           DumpLine("Contents of SubClient: [", DumpList(content)) + DumpLine("Compression at [", compressionAt) +
           DumpLine("No of Network Agents: [", networkAgents) + DumpLine("PreBackup Process: [", preBackupProcess) +
           DumpLine("PostBackup Process: [", postBackupProcess) + DumpLine("PreScan Process: [", preScanProcess) +
           DumpLine("PostScan Process: [", postScanProcess) + DumpLine("Log Stream Count in SQL:[", sqlLogStreams) +
           DumpLine("Data Stream Count in SQL:[", sqlDataStreams) +
           DumpLine("Single Instancing Option:[", singleInstancing) +
           DumpLine("Description: [", DescriptionLines(description, "\n"), "]");
}

std::string _YCLModifySubclientArgs::c_str() const {
    return DumpLine("\nHubserv Name: [", hsName) + DumpLine("Client Name:[", clientName) +
           DumpLine("Application Type:[", appTypeName) + DumpLine("Instance Name:[", instanceName) +
           DumpLine("BackupSet Name :[", backupSetName) + DumpLine("Sub Client Name:[", subclientName) +
           DumpLine("Schedule policy Name:[", storagePolicyName) + DumpLine("Input File :[", inputFile) +
           DumpLine("Contents :[", DumpList(content)) + DumpLine("Wild Cards:[", wildcard ? 1 : 0) +
           DumpLine("Description:[", DescriptionLines(description, " "), "]");
}

std::string YCLDeleteSubclientArgs::c_str() const {
    return DumpLine("\nHS Name: [", hsName) + DumpLine("\nClient Name: [", clientName) +
           DumpLine("Datapod Name: [", appTypeName) + DumpLine("Instance Name: [", instanceName) +
           DumpLine("BackupSet Name: [", backupSetName) + DumpLine("SubClient Name: [", subclientName) +
           DumpLine("Input File: [", inputFile, "]");
}

int ProcessInputFile(_YCLCreateSubclientArgs& args, std::string& error) {
    InputFileParser file;
    if (int code = file.Parse(args.inputFile.c_str())) {
        file.GetLastError(error);
        return code;
    }
    file.GetValue("server", args.hsName);
    file.GetValue("client", args.clientName);
    file.GetValue("dataagent", args.appTypeName);
    file.GetValue("backupset", args.backupSetName);
    file.GetValue("subclient", args.subclientName);
    file.GetValue("sp", args.storagePolicyName);
    file.GetValues("content", args.content);
    file.GetValue("compressionat", args.compressionAt);
    // The network agent count only: the SQL stream counts have no key and stay as they are.
    file.GetValue("networkagents", args.networkAgents);
    file.GetValue("prebackup", args.preBackupProcess);
    file.GetValue("postbackup", args.postBackupProcess);
    file.GetValue("prescan", args.preScanProcess);
    file.GetValue("postscan", args.postScanProcess);
    file.GetValue("instance", args.instanceName);
    file.GetValue("singleinst", args.singleInstancing);
    file.GetValue("datareaders", args.dataReaders);
    const int wildcard = ReadWildcard(file, args.wildcard, error);
    file.GetValues("description", args.description);
    return wildcard;
}

int ProcessInputFile(_YCLModifySubclientArgs& args, std::string& error) {
    InputFileParser file;
    if (int code = file.Parse(args.inputFile.c_str())) {
        file.GetLastError(error);
        return code;
    }
    file.GetValue("server", args.hsName);
    file.GetValue("client", args.clientName);
    file.GetValue("dataagent", args.appTypeName);
    file.GetValue("instance", args.instanceName);
    file.GetValue("backupset", args.backupSetName);
    file.GetValue("subclient", args.subclientName);
    file.GetValue("sp", args.storagePolicyName);
    file.GetValues("content", args.content);
    file.GetValue("datareaders", args.dataReaders);
    const int wildcard = ReadWildcard(file, args.wildcard, error);
    file.GetValues("description", args.description);
    return wildcard;
}

int ProcessInputFile(YCLDeleteSubclientArgs& args) {
    InputFileParser file;
    if (int code = file.Parse(args.inputFile.c_str())) return code;
    file.GetValue("server", args.hsName);
    file.GetValue("client", args.clientName);
    file.GetValue("dataagent", args.appTypeName);
    file.GetValue("instance", args.instanceName);
    file.GetValue("backupset", args.backupSetName);
    file.GetValue("subclient", args.subclientName);
    return 0;
}
