// yoperation register: registers a new client computer with the Hubserve,
// before or after a decoupled installation, by its host name and the port of
// its communications service (KSD), or by an installation XML file that the
// Hubserve reads. -dock confirms the registration at once; only the exact
// value "yes" counts, for -dock and -roaming as in the argument file.

#include <string>

#include "kslib/YEvDebug.h"
#include "sdk/YSDK.h"
#include "services/ArgumentFile.h"
#include "services/CommandFrame.h"
#include "services/InputFileParser.h"
#include "services/RecordDump.h"
#include "ycommand/Commands.h"

namespace {

constexpr int kDefaultPort = 8400;
constexpr int kDockFlag = 0x1;
constexpr int kRoamingFlag = 0x2;

struct _YCLRegisterArgs {
    std::string server;          // -hs, "server"
    std::string hostName;        // -hn, "hostname"; -ohn, "overridehostname" while empty
    int port = 0;                // -port, "port"
    std::string xmlFilePath;     // -file, "file"
    std::string displayName;     // -ocn, "overridename"
    int flags = 0;               // "dock" and "roaming" of the argument file
    std::string inputFile;       // -af

    std::string c_str() const {
        return DumpLine("\nHubserv Name: [", server) + DumpLine("Client Host Name: [", hostName) +
               DumpLine("KSD Port: [", port) + DumpLine("XML file Path: [", xmlFilePath) + DumpLine("Dock: [", flags) +
               DumpLine("Display name override: [", displayName) + DumpLine("Input File: [", inputFile);
    }
};

// The flag bit a value of exactly "yes" sets.
int FlagOf(const std::string& value, int flag) { return value == "yes" ? flag : 0; }

int ProcessInputFile(_YCLRegisterArgs& args) {
    InputFileParser file;
    if (int code = file.Parse(args.inputFile.c_str())) return code;
    // An absent key leaves its field as it was; flag bits are only ever added.
    file.GetValue("server", args.server);
    file.GetValue("hostname", args.hostName);
    file.GetValue("port", args.port);
    file.GetValue("file", args.xmlFilePath);
    file.GetValue("overridename", args.displayName);
    if (args.hostName.empty()) file.GetValue("overridehostname", args.hostName);
    for (const auto& [key, flag] : {std::pair{"dock", kDockFlag}, std::pair{"roaming", kRoamingFlag}}) {
        std::string value;
        if (file.GetValue(key, value) == 0) args.flags |= FlagOf(value, flag);
    }
    return 0;
}

}  // namespace

int yclRegister(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    CommandFrame frame("register", args, mode, out, argvMode, argv, argc);
    _YCLRegisterArgs record;
    std::string dock;
    std::string roaming;
    const auto hostOverride = [&frame, &record] {
        std::string value;
        frame.parser->getArgument(value, false);
        if (record.hostName.empty()) record.hostName = value;
        return kGoOn;
    };
    if (Stop stop = frame.ReadOptions(
            {"Registers a new client computer with the Hubserve before or after a decoupled install.",
             {Option::Hubserver(),
              {"hn", record.hostName, Optional({"client host name", "Host name of the client being registered"})},
              {"port", record.port, Optional({"KSD port number", "Port number to contact KSD on the client"})},
              {"file", record.xmlFilePath, Optional({"path of XML file", "Path of XML file with installation details"})},
              {"ocn", record.displayName, Optional({"Display name override", "Override client display name in the XML file"})},
              {"ohn", hostOverride, Optional({"Host name override", "Override client host name in the XML file"})},
              {"dock", dock, Optional({"yes/no", "Flag to confirm registration"})},
              {"roaming", roaming, Optional({"yes/no", "Flag to indicate roaming client"})},
              ArgumentFileOption(frame, record),
              Option::TokenFile(),
              Option::Token(),
              Option::Help()}}))
        return *stop;

    OutputFormatter& output = frame.out;
    record.server = frame.session.host;
    LogCommandLineInput(record.c_str());
    if (record.hostName.empty() && record.xmlFilePath.empty()) {
        const char* missing = "Error: Either XML file path or Client host name should be provided as input.\n";
        output.SPrintf("%s", missing);
        g_evDebug.debugLvl(0, "%s", missing);
        return kUsageError;
    }
    if (record.xmlFilePath.empty() && record.port == 0) {
        record.port = kDefaultPort;
        g_evDebug.debugLvl(10, "Assuming KSD port 8400 for client %s.\n", record.hostName.c_str());
    }
    if (Stop stop = frame.ApplySession()) return *stop;
    _YRegisterParameters request;
    if (!CopyField(output, request.clientHostName, record.hostName, "Client host name") ||
        !CopyField(output, request.xmlFilePath, record.xmlFilePath, "XML file path") ||
        !CopyField(output, request.displayName, record.displayName, "Display name"))
        return kUsageError;

    if (Stop stop = frame.Open()) return *stop;
    record.flags |= FlagOf(dock, kDockFlag) | FlagOf(roaming, kRoamingFlag);
    request.port = record.port;
    request.flags = record.flags;
    if (YSDKResult result = YSDKRegister(&request)) return *SdkFailed(output, result);
    output.SPrintf("Client registered successfully.\n");
    g_evDebug.debugLvl(10, "Client registred successfully.\n");
    if (Stop stop = frame.Close()) return *stop;
    return kSuccess;
}
