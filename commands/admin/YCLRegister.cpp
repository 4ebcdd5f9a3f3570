// yoperation register: registers a new client computer with the Hubserve,
// before or after a decoupled installation, by its host name and the port of
// its communications service (KSD), or by an installation XML file that the
// Hubserve reads. -dock confirms the registration at once; only the exact
// value "yes" counts, for -dock and -roaming as in the argument file. A port
// that is no number from 1 to 65535 is refused before the session.

#include <cstdlib>
#include <string>

#include "kslib/YEvDebug.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/RecordFields.h"
#include "ycommand/Commands.h"

namespace {

constexpr int kDefaultPort = 8400;
constexpr int kDockFlag = 0x1;
constexpr int kRoamingFlag = 0x2;

struct _YCLRegisterArgs {
    std::string server;
    std::string hostName;
    int port = 0;
    std::string xmlFilePath;
    std::string displayName;
    int flags = 0;  // from the argument file; the command line's -dock and -roaming are added later
    std::string inputFile;

    static const RecordFields<_YCLRegisterArgs>& fields();
    std::string c_str() const { return DumpFields(*this); }
};

// The flag bit a value of exactly "yes" sets.
int FlagOf(const std::string& value, int flag) { return value == "yes" ? flag : 0; }

// The "dock" and "roaming" keys: a first value of exactly "yes" sets their bit; bits are never cleared.
int ReadFlag(InputFileParser& file, const char* key, _YCLRegisterArgs& record, std::string&) {
    std::string value;
    if (file.GetValue(key, value) == 0)
        record.flags |= FlagOf(value, std::string(key) == "dock" ? kDockFlag : kRoamingFlag);
    return 0;
}

// -ohn fills the host name only while it is empty.
Stop TakeHostOverride(CommandFrame& frame, _YCLRegisterArgs& record) {
    std::string value;
    frame.parser->getArgument(value, false);
    if (record.hostName.empty()) record.hostName = value;
    return kGoOn;
}

bool NoHostName(const _YCLRegisterArgs& record) { return record.hostName.empty(); }

// A KSD port is a number from 1 to 65535, written in digits alone; an empty
// value leaves the port as it was (0: the default for a host name).
bool ReadPort(const std::string& text, int& port) {
    if (text.empty()) return true;
    if (text.find_first_not_of("0123456789") != std::string::npos) return false;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    if (value < 1 || value > 65535) return false;
    port = static_cast<int>(value);
    return true;
}

std::string BadPort(const std::string& text) {
    return "Invalid KSD port number " + text + ". It should be a number from 1 to 65535.";
}

Stop TakePort(CommandFrame& frame, _YCLRegisterArgs& record) {
    std::string text;
    frame.parser->getArgument(text, false);
    if (ReadPort(text, record.port)) return kGoOn;
    frame.out.DisplayError(kErrInvalidArgument, "%s", BadPort(text).c_str());
    return StopWith(kUsageError);
}

int ReadPortKey(InputFileParser& file, const char* key, _YCLRegisterArgs& record, std::string& error) {
    std::string text;
    if (file.GetValue(key, text) != 0 || ReadPort(text, record.port)) return 0;
    error = BadPort(text);
    return kErrInvalidArgument;
}

using Args = _YCLRegisterArgs;
const RecordFields<Args>& _YCLRegisterArgs::fields() {
    static const RecordFields<Args> fields{{
        {.option = "hs", .key = "server", .label = "\nHubserv Name: [", .field = &Args::server,
         .kind = FieldKind::Hubserve},
        {.option = "hn", .key = "hostname", .label = "Client Host Name: [", .field = &Args::hostName,
         .help = Optional({"client host name", "Host name of the client being registered"})},
        {.option = "ohn", .key = "overridehostname", .field = &Args::hostName,
         .help = Optional({"Host name override", "Override client host name in the XML file"}),
         .take = TakeHostOverride,
         .readIf = NoHostName, .about = "the client host name, read only when \"hostname\" gave none"},
        {.option = "port", .key = "port", .label = "KSD Port: [", .field = &Args::port,
         .help = Optional({"KSD port number", "Port number to contact KSD on the client"}), .take = TakePort,
         .read = ReadPortKey, .about = "Port number to contact KSD on the client, a number from 1 to 65535"},
        {.option = "file", .key = "file", .label = "XML file Path: [", .field = &Args::xmlFilePath,
         .help = Optional({"path of XML file", "Path of XML file with installation details"})},
        {.key = "dock", .label = "Dock: [", .field = &Args::flags, .read = ReadFlag,
         .about = "exactly yes confirms the registration at once; any other value sets nothing"},
        {.key = "roaming", .field = &Args::flags, .read = ReadFlag,
         .about = "exactly yes registers a roaming client; any other value sets nothing"},
        {.option = "ocn", .key = "overridename", .label = "Display name override: [", .field = &Args::displayName,
         .help = Optional({"Display name override", "Override client display name in the XML file"})},
        {.option = "af", .label = "Input File: [", .field = &Args::inputFile, .kind = FieldKind::ArgumentFile},
    }};
    return fields;
}

const bool kListed = ListArgumentFile<Args::fields>("yoperation register");

}  // namespace

int yclRegister(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    CommandFrame frame("register", args, mode, out, argvMode, argv, argc);
    _YCLRegisterArgs record;
    std::string dock;
    std::string roaming;
    const CommandOptions options = RecordOptions(
        frame, record, "Registers a new client computer with the Hubserve before or after a decoupled install.",
        {"hs", "hn", "port", "file", "ocn", "ohn", "dock", "roaming", "af", "tf", "tk", "h"},
        {{"dock", dock, Optional({"yes/no", "Flag to confirm registration"})},
         {"roaming", roaming, Optional({"yes/no", "Flag to indicate roaming client"})}});
    if (Stop stop = frame.ReadOptions(options)) return stop.code();

    OutputFormatter& output = frame.out;
    AfterOptions(frame, record);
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
    if (Stop stop = frame.ApplySession()) return stop.code();
    _YRegisterParameters request;
    if (!CopyField(output, request.clientHostName, record.hostName, "Client host name") ||
        !CopyField(output, request.xmlFilePath, record.xmlFilePath, "XML file path") ||
        !CopyField(output, request.displayName, record.displayName, "Display name"))
        return kUsageError;

    if (Stop stop = frame.Open()) return stop.code();
    record.flags |= FlagOf(dock, kDockFlag) | FlagOf(roaming, kRoamingFlag);
    request.port = record.port;
    request.flags = record.flags;
    if (YSDKResult result = YSDKRegister(&request)) return SdkFailed(output, result).code();
    output.SPrintf("Client registered successfully.\n");
    g_evDebug.debugLvl(10, "Client registred successfully.\n");
    return frame.FinishSession(kSuccess);
}
