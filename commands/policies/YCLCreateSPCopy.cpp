// ycreate spcopy: creates a copy of an existing storage policy (a secondary,
// snap or mirror copy) with its data path, deduplication database path,
// encryption settings, optional silo-to-tape data path and source copy, and
// for snap copies a provisioning policy and resource pool. Every option is
// checked and every name resolved to an id before the copy is created.

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "commands/policies/DataPath.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/EntityLookup.h"
#include "services/Messages.h"
#include "services/RecordFields.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

namespace {

constexpr size_t kLongestCopyName = 100;

struct CreateCopyArgs {
    std::string hubserve;
    std::string copy;
    std::string policy;
    DataPathNames path;
    std::string snapCopy;
    std::string mirrorCopy;
    std::string sourceCopy;
    std::string provisioningPolicy;
    std::string resourcePool;
    std::string ddbPath;
    std::string encryptData;
    std::string cipher;
    std::string keyLength;
    std::string mediaAccess;
    std::string reencrypt;
    std::string siloBackup;
    DataPathNames silo;

    static const RecordFields<CreateCopyArgs>& fields();
};

using Args = CreateCopyArgs;
using PathRows = DataPathRows<Args>;
const RecordFields<Args>& CreateCopyArgs::fields() {
    static const RecordFields<Args> fields{{
        {.option = "n", .label = "\nSecondary copy name:[", .field = &Args::copy,
         .help = {"copy", "Secondary copy name"},
         .ending = "]"},
        {.option = "sp", .label = "\nStorage Policy Name:[", .field = &Args::policy,
         .help = {"storagepolicy", "Storage policy name under which new copy is to be created"}, .ending = "]"},
        PathRows::MediaAgent(),
        PathRows::Library(),
        PathRows::DrivePool(),
        PathRows::ScratchPool(),
        {.option = "hs", .label = "\nHS:[", .field = &Args::hubserve, .kind = FieldKind::Hubserve, .ending = "]"},
        {.option = "ddpath", .label = "\nDDBPath:[", .field = &Args::ddbPath, .help = Optional({"ddbPath", "DDB Path"}),
         .ending = "]"},
        {.option = "encryptdata", .label = "\nencryptData:[", .field = &Args::encryptData,
         .help = Optional({"encrypt", "Encrypt Data(y|n)"}), .ending = "]"},
        {.option = "cipher", .label = "\nCipher:[", .field = &Args::cipher,
         .help = Optional({"cipher", "Data Encryption Algorithm(BLOWFISH|AES|SERPENT|TWOFISH|3-DES|GOST)"}),
         .ending = "]"},
        {.option = "keylength", .label = "\nKeyLength:[", .field = &Args::keyLength,
         .help = Optional({"keylength", "Key Length(128|256)"}), .ending = "]"},
        {.option = "mediaaccess", .label = "\nDirectMediaAccess:[", .field = &Args::mediaAccess,
         .help = Optional({"mediaaccess", "Direct Media Access (password|noaccess)"}), .ending = "]"},
        {.option = "ReencryptDataOnCopy", .label = "\nReEncData:[", .field = &Args::reencrypt,
         .help = Optional({"ReencryptDataOnCopy", "Data on source copy already encrypted (Y|N)"}), .ending = "]"},
        {.option = "snapCopy", .label = "\nCreate Snap Copy:[", .field = &Args::snapCopy,
         .help = Optional({"snapCopy", "Option to create snap copy (Y|N)"}), .ending = "]"},
        {.option = "mirrorCopy", .label = "\nCreate Mirror Copy:[", .field = &Args::mirrorCopy,
         .help = Optional({"mirrorCopy", "Option to create mirror copy (Y|N)"}), .ending = "]"},
        {.option = "sourceCopy", .label = "\nSource Copy:[", .field = &Args::sourceCopy,
         .help = Optional({"sourceCopy", "Choose a source copy"}), .ending = "]"},
        PathRows::SiloBackup(),
        PathRows::SiloLibrary(),
        PathRows::SiloMediaAgent(),
        PathRows::SiloDrivePool(),
        PathRows::SiloScratchPool(),
        {.option = "provisioningPolicy", .field = &Args::provisioningPolicy,
         .help = Optional({"provisioningPolicy", "Provisioning policy name"})},
        {.option = "resourcePool", .field = &Args::resourcePool,
         .help = Optional({"resourcePool", "Resource pool name"})},
    }};
    return fields;
}

bool Is(const std::string& value, const char* word) { return strcasecmp(value.c_str(), word) == 0; }

// The checks before the session: the required names, the copy name's
// length, and every text against the field it is sent in.
Stop CheckOptions(CommandFrame& frame, const Args& a) {
    OutputFormatter& out = frame.out;
    if (a.copy.empty()) return NotSpecified(out, frame.help, "Storage Policy copy name");
    if (a.copy.size() > kLongestCopyName) {
        out.DisplayError(kErrTooLong, "Copy name cannot be more than %d characters",
                         static_cast<int>(kLongestCopyName));
        return StopWith(kUsageError);
    }
    if (a.policy.empty()) return NotSpecified(out, frame.help, "Storage Policy name");
    if (a.path.mediaAgent.empty()) return NotSpecified(out, frame.help, "Media Agent name");
    if (a.path.library.empty()) return NotSpecified(out, frame.help, "Library name");
    const bool fits = FitsField(out, kDataPathNameField, a.policy, "Storage Policy name") &&
                      DataPathNamesFit(out, a.path) &&
                      FitsField(out, kDataPathNameField, a.sourceCopy, "Source copy name") &&
                      FitsField(out, kDataPathNameField, a.ddbPath, "DDB Path") &&
                      DataPathNamesFit(out, a.silo, true) &&
                      FitsField(out, kDataPathNameField, a.provisioningPolicy, "Provisioning policy name") &&
                      FitsField(out, kDataPathNameField, a.resourcePool, "Resource pool name");
    return fits ? kGoOn : StopWith(kUsageError);
}

struct Encryption {
    int encrypt = 0;
    int cipher = 0;
    int keyLength = 0;
    int mediaAccess = 0;
    int reencrypt = 0;
};

struct Word {
    const char* word;
    int code;
};
constexpr Word kCiphers[] = {{"blowfish", 2}, {"aes", 3}, {"serpent", 4}, {"twofish", 5}, {"3-des", 6}, {"gost", 8}};
constexpr Word kMediaAccess[] = {{"password", 0}, {"noaccess", 1}};
constexpr Word kReencrypt[] = {{"n", 0}, {"y", 1}};
constexpr int kTripleDesKeyLength = 192;

// The code of a word of the table, in any case; an absent word takes the
// table's first. False for a word the table does not hold.
template <size_t N>
bool CodeOf(const Word (&table)[N], const std::string& value, int& code) {
    if (value.empty()) {
        code = table[0].code;
        return true;
    }
    for (const Word& entry : table)
        if (Is(value, entry.word)) {
            code = entry.code;
            return true;
        }
    return false;
}

Stop RefuseValue(OutputFormatter& out, const char* format, const std::string& value) {
    out.DisplayError(kErrInvalidArgument, format, value.c_str());
    return StopWith(kUsageError);
}

// The encryption settings: with -encryptdata y the cipher, key length, media
// access and re-encryption codes; without it none is read. A value of
// -encryptdata other than y or n is refused rather than taken as n, so that a
// request to encrypt never creates a copy in the clear.
Stop ReadEncryption(OutputFormatter& out, const Args& a, Encryption& e) {
    if (a.encryptData.empty() || Is(a.encryptData, "n")) return kGoOn;
    if (!Is(a.encryptData, "y")) return RefuseValue(out, "Invalid Encrypt Data option %s", a.encryptData);
    e.encrypt = 1;
    if (!CodeOf(kCiphers, a.cipher, e.cipher))
        return RefuseValue(out,
                           "Invalid Data Encryption Algorithm %s. Possible values are BLOWFISH, AES, SERPENT, "
                           "TWOFISH, 3-DES and GOST.",
                           a.cipher);
    const bool tripleDes = Is(a.cipher, "3-des");
    if (a.keyLength.empty())
        e.keyLength = 128;
    else if (a.keyLength == "128" || a.keyLength == "256")
        e.keyLength = std::stoi(a.keyLength);
    else
        return RefuseValue(out, "Invalid Key Length %s", a.keyLength);
    if (tripleDes) e.keyLength = kTripleDesKeyLength;
    if (!CodeOf(kMediaAccess, a.mediaAccess, e.mediaAccess))
        return RefuseValue(out, "Invalid Media Access option %s", a.mediaAccess);
    if (!CodeOf(kReencrypt, a.reencrypt, e.reencrypt))
        return RefuseValue(out, "Invalid encryption/re-encryption option %s", a.reencrypt);
    return kGoOn;
}

// The request as the names were typed; the ids are filled once resolved.
// The texts were checked to fit their fields before.
bool FillNames(OutputFormatter& out, const Args& a, _YSetStoragePolicyCopyParameters& request) {
    return CopyNewName(out, request.copyName, a.copy, "Copy name") &&
           CopyField(out, request.storagePolicyName, a.policy, "Storage Policy name") &&
           CopyDataPathNames(out, a.path, request) &&
           CopyField(out, request.sourceCopyName, a.sourceCopy, "Source copy name") &&
           CopyField(out, request.deduplicationPath, a.ddbPath, "DDB Path") &&
           CopySiloPathNames(out, a.silo, request) &&
           CopyField(out, request.provisioningPolicy, a.provisioningPolicy, "Provisioning policy name") &&
           CopyField(out, request.resourcePool, a.resourcePool, "Resource pool name");
}

// The policy's copies, the duplicate test, the snap prerequisites and the
// source copy, which must be of the new copy's kind.
Stop CheckCopies(CommandFrame& frame, const Args& a, _YSetStoragePolicyCopyParameters& request) {
    OutputFormatter& out = frame.out;
    _YGetStoragePolicycopiesParameters copiesRequest;
    copiesRequest.storagePolicyId = request.storagePolicyId;
    std::memcpy(copiesRequest.storagePolicyName, request.storagePolicyName, sizeof copiesRequest.storagePolicyName);
    EntityList<StoragePolicyCopies> copies;
    if (Stop stop = FetchEntities<StoragePolicyCopies>(out, copies, copiesRequest)) return stop;
    if (FindNamed(copies, a.copy, Match::First) >= 0) {
        out.DisplayError(kErrInvalidArgument, "Duplicate Storage Policy Copy name %s", a.copy.c_str());
        return StopWith(kFailure);
    }
    const bool snap = request.snapCopy != 0;
    const bool hasSnapCopy =
        std::any_of(copies.begin(), copies.end(), [](const _YStoragePolicyCopyInfo& c) { return c.isSnap != 0; });
    if (snap && hasSnapCopy) {
        if (a.sourceCopy.empty()) return NotSpecified(out, frame.help, "Source copy name");
        if (a.provisioningPolicy.empty()) return NotSpecified(out, frame.help, "Provisioning policy");
        if (a.resourcePool.empty()) return NotSpecified(out, frame.help, "Resource pool");
    }
    if (a.sourceCopy.empty()) return kGoOn;
    const int source = FindNamed(copies, a.sourceCopy, Match::First);
    if (source < 0) {
        out.DisplayError(kErrInvalidArgument, "Invalide Source Storage Policy Copy name %s", a.sourceCopy.c_str());
        return StopWith(kFailure);
    }
    if ((copies.items[source].isSnap != 0) != snap) {
        out.DisplayError(kErrInvalidArgument, "Invalide type for Source Storage Policy Copy name %s",
                         a.sourceCopy.c_str());
        return StopWith(kFailure);
    }
    request.sourceCopyId = copies.items[source].id;
    return kGoOn;
}

}  // namespace

int yclCreateSPCopy(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv, int argc) {
    CommandFrame frame("spcopy", args, mode, out, argvMode, argv, argc);
    Args a;
    const CommandOptions options = RecordOptions(
        frame, a, "Creates a new secondary copy (synchronous) from the specified storage policy",
        {"hs", "sp", "n", "m", "l", "d", "srp", "snapCopy", "mirrorCopy", "sourceCopy", "provisioningPolicy",
         "resourcePool", "tf", "tk", "ddpath", "encryptdata", "cipher", "keylength", "mediaaccess",
         "ReencryptDataOnCopy", "siloBackup", "siloDPLib", "siloDPMediaAgent", "siloDPDrivePool", "siloDPScratchPool",
         "h"});
    if (Stop stop = frame.ReadOptions(options)) return stop.code();
    if (Stop stop = ApplySession(frame, a)) return stop.code();
    if (Stop stop = CheckOptions(frame, a)) return stop.code();
    Encryption encryption;
    if (Stop stop = ReadEncryption(frame.out, a, encryption)) return stop.code();
    const bool silo = Is(a.siloBackup, "y");
    _YSetStoragePolicyCopyParameters request;
    if (!FillNames(frame.out, a, request)) return kUsageError;
    if (Is(a.snapCopy, "n")) request.snapCopy = 0;
    if (Is(a.snapCopy, "y")) request.snapCopy = 1;
    if (Is(a.mirrorCopy, "n")) request.mirrorCopy = 0;
    if (Is(a.mirrorCopy, "y")) request.mirrorCopy = request.snapCopy = 1;

    if (Stop stop = frame.Open()) return stop.code();
    if (Stop stop = LookUpId<StoragePolicies>(frame.out, a.policy, {}, request.storagePolicyId)) return stop.code();
    if (Stop stop = CheckCopies(frame, a, request)) return stop.code();
    DataPathIds path;
    DataPathIds siloPath = kUnresolvedSiloPath;
    if (Stop stop = ResolveMediaAgents(frame.out, a.path, silo ? &a.silo : nullptr, path, siloPath)) return stop.code();
    if (Stop stop = ResolvePrimaryPools(frame.out, frame.help, a.path, DrivePoolMatch::LastOverAllMasterPools, path))
        return stop.code();
    if (silo) {
        if (Stop stop = ResolveSiloPath(frame.out, frame.help, a.path, a.silo, siloPath)) return stop.code();
    }

    request.copyId = 0;
    request.operation = 1;
    SetDataPathIds(request, path);
    request.reserved1 = 0;
    request.reserved2 = 1;
    request.reserved3 = 0;
    request.encryptData = encryption.encrypt;
    request.cipher = encryption.cipher;
    request.keyLength = encryption.keyLength;
    request.mediaAccess = encryption.mediaAccess;
    request.reencryptOnCopy = encryption.reencrypt;
    SetSiloPathIds(request, silo, siloPath);
    _YSetStoragePolicyCopyInfo info;
    if (YSDKResult code = YSDKSetStoragePolicyCopies_XML(&request, &info)) return SdkFailed(frame.out, code).code();
    frame.out.SPrintf("Created storage policy copy successfully.\n");
    g_evDebug.debugLvl(1, "Created storage policy copy[%s] successfully.", a.copy.c_str());
    return frame.FinishSession(kSuccess);
}
