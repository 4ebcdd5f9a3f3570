// yoperation setencryptionprops: sets the data-encryption properties of one
// or more clients: whether their data is encrypted, the cipher, the key
// length, whether synthetic full backups stay possible and direct media
// access. The settings are checked once, before the session opens, so a
// refused setting changes no client; then each client named (exactly, case
// included) is updated and reported between separator lines, and one that
// fails does not stop the others. Settings not given travel as -1, which the
// Hubserve leaves as they are; restore access is never set here, and no
// pass-phrase travels with the properties (yoperation setpassphrase sets it).
// Without -hs the platform's Hubserve host is used.

#include <strings.h>

#include <list>
#include <string>

#include "kslib/YEvDebug.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/EntityLookup.h"
#include "services/Messages.h"
#include "services/RecordFields.h"
#include "ycommand/Commands.h"

namespace {

struct _YCLsetEncryptionPropsArgs {
    std::string hubserve;
    std::string encryptData;
    std::string cipher;
    std::string keyLength;
    std::string restoreAccess;
    std::string synthFull;
    std::string mediaAccess;
    std::string inputFile;
    std::list<std::string> clients;

    static const RecordFields<_YCLsetEncryptionPropsArgs>& fields();
    std::string c_str() const { return DumpFields(*this); }
};

using Args = _YCLsetEncryptionPropsArgs;

// -cipher, -keylength, -synthfull and -mediaaccess without a value (or with
// an empty one) end the command at once.
Stop TakeValue(CommandFrame& frame, std::string& value, const char* word) {
    if (frame.parser->getArgument(value, false) && !value.empty()) return kGoOn;
    frame.out.DisplayError(kErrMissingValue, "%s option not specified.", word);
    frame.Usage();
    return StopWith(kUsageError);
}

const RecordFields<Args>& _YCLsetEncryptionPropsArgs::fields() {
    static const RecordFields<Args> fields{{
        {.option = "hs", .key = "server", .label = "\nHubserve:[", .field = &Args::hubserve,
         .kind = FieldKind::Hubserve},
        {.option = "encryptdata", .key = "encryptdata", .label = "Encrypt Data:[", .field = &Args::encryptData,
         .help = {"encrypt", "Encrypt Data(y|n)"}},
        {.option = "cipher", .key = "cipher", .label = "Cipher:[", .field = &Args::cipher,
         .help = Optional({"cipher", "Data Encryption Algorithm(BLOWFISH|AES|SERPENT|TWOFISH|3-DES|GOST)"}),
         .take = [](CommandFrame& frame, Args& record) { return TakeValue(frame, record.cipher, "cipher"); }},
        {.option = "keylength", .key = "keylength", .label = "Key Length:[", .field = &Args::keyLength,
         .help = Optional({"keylength", "Key Length(128|256)"}),
         .take = [](CommandFrame& frame, Args& record) { return TakeValue(frame, record.keyLength, "keylength"); }},
        {.label = "Restore Access:[", .field = &Args::restoreAccess},
        {.option = "synthfull", .key = "synthfull", .label = "synthFull:[", .field = &Args::synthFull,
         .help = Optional({"synthfull", "Enable Syntetic Full (y|n)"}),
         .take = [](CommandFrame& frame, Args& record) { return TakeValue(frame, record.synthFull, "synthfull"); }},
        {.option = "mediaaccess", .key = "mediaaccess", .label = "Direct Media Access:[", .field = &Args::mediaAccess,
         .help = Optional({"mediaaccess", "Direct Media Access (password|noaccess)"}),
         .take = [](CommandFrame& frame, Args& record) { return TakeValue(frame, record.mediaAccess, "mediaaccess"); }},
        {.option = "af", .field = &Args::inputFile, .kind = FieldKind::ArgumentFile},
        {.option = "c", .key = "client", .field = &Args::clients, .help = kClientHelp,
         .about = "the client names, never split at commas; they replace the names of the -c options before -af"},
    }};
    return fields;
}

const bool kListed = ListArgumentFile<Args::fields>("yoperation setencryptionprops");

struct Word {
    const char* word;
    int value;
};
constexpr Word kYesNo[] = {{"y", 1}, {"Y", 1}, {"n", 0}, {"N", 0}};
constexpr Word kCiphers[] = {{"blowfish", 2}, {"aes", 3}, {"serpent", 4}, {"twofish", 5}, {"3-des", 6}, {"gost", 8}};
constexpr Word kKeyLengths[] = {{"128", 128}, {"256", 256}};
constexpr Word kMediaAccess[] = {{"password", 0}, {"noaccess", 2}};

// The value of the word in the table, compared exactly or without regard to case.
template <size_t N>
bool LookUp(const Word (&table)[N], const std::string& text, bool anyCase, int& value) {
    for (const Word& entry : table) {
        if (anyCase ? strcasecmp(text.c_str(), entry.word) == 0 : text == entry.word) {
            value = entry.value;
            return true;
        }
    }
    return false;
}

Stop Refuse(OutputFormatter& out, int code, const char* format, const std::string& value = "") {
    out.DisplayError(kErrInvalidArgument, format, value.c_str());
    return StopWith(code);
}

// The settings given, into the properties; a setting not given stays -1.
Stop ReadSettings(CommandFrame& frame, const Args& record, _YClientEncryptionProps& properties) {
    OutputFormatter& out = frame.out;
    if (record.encryptData.empty()) return NotSpecified(out, frame.help, "Encrypt Data option");
    if (!LookUp(kYesNo, record.encryptData, false, properties.encryptData))
        return Refuse(out, kUsageError, "Encrypt Data option should be either y or n");
    if (!record.cipher.empty() && !LookUp(kCiphers, record.cipher, true, properties.cipher))
        return Refuse(out, kUsageError,
                      "Invalid Data Encryption Algorithm %s. Possible values are BLOWFISH, AES, SERPENT, TWOFISH, 3-DES "
                      "and GOST.",
                      record.cipher);
    if (!record.keyLength.empty() && !LookUp(kKeyLengths, record.keyLength, false, properties.keyLength))
        return InvalidValue(out, "Key Length", record.keyLength);
    if (!record.mediaAccess.empty() && !LookUp(kMediaAccess, record.mediaAccess, true, properties.directMediaAccess))
        return Refuse(out, kUsageError, "Invalid Direct Media Access Type %s.", record.mediaAccess);
    // A bad synthetic full value answers 2, where its siblings answer 1.
    if (!record.synthFull.empty() && !LookUp(kYesNo, record.synthFull, false, properties.syntheticFull))
        return Refuse(out, kFailure, "Enable Syntatic Full option should be either y or n");
    return kGoOn;
}

constexpr const char* kSeparator = "******************************\n";

}  // namespace

int yclSetEncryptionProps(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                          int argc) {
    CommandFrame frame("setencryptionprops", args, mode, out, argvMode, argv, argc);
    _YCLsetEncryptionPropsArgs record;
    if (Stop stop = frame.ReadOptions(RecordOptions(
            frame, record, "Set encryption properties for the given client",
            {"hs", "c", "encryptdata", "cipher", "keylength", "synthfull", "mediaaccess", "tf", "tk", "af", "h"},
            {Option::Help(kNamedHelpHelp)})))
        return stop.code();

    OutputFormatter& output = frame.out;
    AfterOptions(frame, record);
    if (Stop stop = frame.RefuseTokenConflict(kTokenConflictTk, kUsageError)) return stop.code();
    frame.UseConfiguredHostUnlessGiven();
    if (Stop stop = frame.ApplySession(kTokenConflictTk)) return stop.code();
    if (record.clients.empty()) return NotSpecified(output, frame.help, "Client name").code();
    _YCLSetEncryptionPropsParameters request;
    if (Stop stop = ReadSettings(frame, record, request.properties)) return stop.code();

    if (Stop stop = frame.Open()) return stop.code();
    EntityList<Clients> clients;
    if (Stop stop = FetchEntities<Clients>(output, clients)) return stop.code();

    int code = kSuccess;
    for (const std::string& name : record.clients) {
        output.SPrintf("%s", kSeparator);
        // Names match exactly; of two clients of one name the first listed stays.
        const int index = FindNamed(clients, name, Match::First, Names::Exact);
        if (index < 0) {
            output.DisplayError(kErrInvalidArgument,
                                "Couldn't update client [%S]  encryption properties. **Reason**: Invalid Client name %S",
                                name.c_str(), name.c_str());
            code = kFailure;
            continue;
        }
        request.properties.clientId = clients.items[index].id;
        if (YSDKResult result = YSDKSetClientEncryptionProps(&request)) {
            ReportSdkError(output, result, {name});
            code = kFailure;
            continue;
        }
        output.SPrintf("Updated client [%S] encryption properties successfully.\n", name.c_str());
        g_evDebug.debugLvl(1, "Updated Client [%s] encryption properties Successfully.", name.c_str());
    }
    output.SPrintf("%s", kSeparator);
    return frame.FinishSession(code);
}
