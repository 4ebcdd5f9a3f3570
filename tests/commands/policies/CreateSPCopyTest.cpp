// ycreate spcopy: the checks before the session, the encryption settings, the
// snap and mirror copies with their prerequisites and source copy, the data
// path (the drive pool by last match over every master pool), what the
// request carries, and a copy made in one process listed by another.

#include <string>
#include <vector>

#include "PolicyCopyFixture.h"
#include "ycommand/Commands.h"

namespace create_sp_copy_test {

using ytest::Error;
using ytest::Line;
using ytest::ProcessRun;
using ytest::Text;

const std::string kUsage =
    "Usage: spcopy [-hs hubserver] -sp storagepolicy -n copy -m mediaagent -l library -d drivepool "
    "-srp scratchpool [-snapCopy snapCopy] [-mirrorCopy mirrorCopy] [-sourceCopy sourceCopy] "
    "[-provisioningPolicy provisioningPolicy] [-resourcePool resourcePool] [-tf tokenfile] [-tk token] "
    "[-ddpath ddbPath] [-encryptdata encrypt] [-cipher cipher] [-keylength keylength] [-mediaaccess mediaaccess] "
    "[-ReencryptDataOnCopy ReencryptDataOnCopy] [-siloBackup siloBackup] [-siloDPLib siloDPLib] "
    "[-siloDPMediaAgent siloDPMediaAgent] [-siloDPDrivePool siloDPDrivePool] [-siloDPScratchPool siloDPScratchPool] "
    "[-h]\n";
const std::string kCreated = "Created storage policy copy successfully.\n";
const std::string kCreateCall = "YSDKSetStoragePolicyCopies_XML";
// A magnetic library of MA01, the later of ma01 and MA01: no pools needed.
const std::string kDisk = " -m ma01 -l \"Disk B\"";

// A case and what its request sent in the table's fields; no request when empty.
struct SentCase : ytest::RunCase {
    std::vector<std::string> sent;
};

class CreateSPCopyTest : public ytest::PolicyCopyTest {
protected:
    enum class UsageErrors { BeforeTheSession, InTheSession };
    // Runs each case once and checks the fields its request sent.
    template <size_t N>
    void runCases(const SentCase (&cases)[N], const std::vector<std::string>& fields, UsageErrors usageErrors) {
        for (const SentCase& c : cases) {
            runOnce(yclCreateSPCopy, c);
            if (usageErrors == UsageErrors::BeforeTheSession) expectNoCallOnUsageError(c);
            expectSent(kCreateCall, fields, c.sent, c.what);
        }
    }
};

TEST_F(CreateSPCopyTest, OptionsAreCheckedBeforeTheSession) {
    const std::string usage = kUsage + ytest::kUsageHint;
    const std::string helpPage = ytest::HelpPage(
        "Creates a new secondary copy (synchronous) from the specified storage policy", kUsage,
        {{"hs", "Hubserver host name"},
         {"sp", "Storage policy name under which new copy is to be created"},
         {"n", "Secondary copy name"},
         {"m", "Media agent name"},
         {"l", "Media library name"},
         {"d", "Drive pool name to which backup data of Primary copy is directed"},
         {"srp", "Name of the scratch pool from which copy obtains new media"},
         {"snapCopy", "Option to create snap copy (Y|N)"},
         {"mirrorCopy", "Option to create mirror copy (Y|N)"},
         {"sourceCopy", "Choose a source copy"},
         {"provisioningPolicy", "Provisioning policy name"},
         {"resourcePool", "Resource pool name"},
         {"tf", "Reads token from a file"},
         {"tk", "Token string"},
         {"ddpath", "DDB Path"},
         {"encryptdata", "Encrypt Data(y|n)"},
         {"cipher", "Data Encryption Algorithm(BLOWFISH|AES|SERPENT|TWOFISH|3-DES|GOST)"},
         {"keylength", "Key Length(128|256)"},
         {"mediaaccess", "Direct Media Access (password|noaccess)"},
         {"ReencryptDataOnCopy", "Data on source copy already encrypted (Y|N)"},
         {"siloBackup", "Option to enable Backup SI Silo to Tape (Y|N)"},
         {"siloDPLib", "Backup Silo to Tape Library name"},
         {"siloDPMediaAgent", "Backup Silo to Tape Media Agent name"},
         {"siloDPDrivePool", "Backup Silo to Tape drive pool name"},
         {"siloDPScratchPool", "Backup Silo to Tape scratch pool name"},
         {"h", "Displays help"}});
    const std::string tooLong(1024, 'x');
    const ytest::RunCase cases[] = {
        {"help", " -sp SP_Plain -h", 0, {Text(helpPage)}},
        {"no -n", " -sp SP_Plain" + kDisk, 1,
         {Error("spcopy: Error 0x302: Storage Policy copy name not specified\n"), Text(usage)}},
        {"-n comes before -sp", kDisk, 1,
         {Error("spcopy: Error 0x302: Storage Policy copy name not specified\n"), Text(usage)}},
        {"a copy name of 101 characters", " -sp SP_Plain -n " + std::string(101, 'c') + kDisk, 1,
         {Error("spcopy: Error 0x305: Copy name cannot be more than 100 characters\n")}},
        {"no -sp", " -n C" + kDisk, 1,
         {Error("spcopy: Error 0x302: Storage Policy name not specified\n"), Text(usage)}},
        {"no -m", " -sp SP_Plain -n C -l x", 1,
         {Error("spcopy: Error 0x302: Media Agent name not specified\n"), Text(usage)}},
        {"no -l", " -sp SP_Plain -n C -m x", 1,
         {Error("spcopy: Error 0x302: Library name not specified\n"), Text(usage)}},
        {"a provisioning policy longer than its field", " -sp SP_Plain -n C" + kDisk + " -provisioningPolicy " + tooLong,
         1, {Error("spcopy: Error 0x305: Provisioning policy name cannot be more than 1023 characters\n")}},
        {"a silo library longer than its field", " -sp SP_Plain -n C" + kDisk + " -siloDPLib " + tooLong, 1,
         {Error("spcopy: Error 0x305: Silo Library name cannot be more than 1023 characters\n")}},
        {"a prefix of an option word", " -sp SP_Plain -n C" + kDisk + " -encrypt y", 1,
         {Error("spcopy: Error 0x301: Unsupported option -encrypt\n"), Text(usage)}},
    };
    expectRuns(yclCreateSPCopy, cases, [&](const ytest::RunCase& c) { expectNoCallOnUsageError(c); });
}

TEST_F(CreateSPCopyTest, EncryptionSettings) {
    int n = 0;
    auto copy = [&n](const std::string& options) {
        return " -sp SP_Plain -n Enc" + std::to_string(++n) + kDisk + options;
    };
    const std::vector<std::string> off = {"0", "0", "0", "0", "0"};
    const std::string algorithms = ". Possible values are BLOWFISH, AES, SERPENT, TWOFISH, 3-DES and GOST.\n";
    const SentCase cases[] = {
        {{"without -encryptdata nothing is read", copy(" -cipher rot13 -keylength 512"), 0, {Text(kCreated)}}, off},
        {{"-encryptdata without a value", copy(" -encryptdata -cipher rot13"), 0, {Text(kCreated)}}, off},
        {{"-encryptdata n", copy(" -encryptdata n -cipher rot13"), 0, {Text(kCreated)}}, off},
        {{"-encryptdata N", copy(" -encryptdata N -mediaaccess none"), 0, {Text(kCreated)}}, off},
        {{"-encryptdata y alone: blowfish with 128 bits", copy(" -encryptdata y"), 0, {Text(kCreated)}},
         {"1", "2", "128", "0", "0"}},
        {{"blowfish named", copy(" -encryptdata y -cipher BlowFish -keylength 128"), 0, {Text(kCreated)}},
         {"1", "2", "128", "0", "0"}},
        {{"AES without a key length", copy(" -encryptdata Y -cipher AES"), 0, {Text(kCreated)}},
         {"1", "3", "128", "0", "0"}},
        {{"serpent with 256 bits", copy(" -encryptdata y -cipher Serpent -keylength 256"), 0, {Text(kCreated)}},
         {"1", "4", "256", "0", "0"}},
        {{"twofish, no media access, re-encrypted",
          copy(" -encryptdata y -cipher twofish -mediaaccess NoAccess -ReencryptDataOnCopy Y"), 0, {Text(kCreated)}},
         {"1", "5", "128", "1", "1"}},
        {{"gost, password access, not re-encrypted",
          copy(" -encryptdata y -cipher GOST -mediaaccess Password -ReencryptDataOnCopy n"), 0, {Text(kCreated)}},
         {"1", "8", "128", "0", "0"}},
        {{"3-DES without a key length", copy(" -encryptdata y -cipher 3-DES"), 0, {Text(kCreated)}},
         {"1", "6", "192", "0", "0"}},
        {{"3-DES with 256 bits takes 192", copy(" -encryptdata y -cipher 3-des -keylength 256"), 0, {Text(kCreated)}},
         {"1", "6", "192", "0", "0"}},
        {{"3-DES with 128 bits takes 192", copy(" -encryptdata y -cipher 3-des -keylength 128"), 0, {Text(kCreated)}},
         {"1", "6", "192", "0", "0"}},
        {{"-encryptdata yes is refused, not taken as n", copy(" -encryptdata yes -cipher aes"), 1,
          {Error("spcopy: Error 0x303: Invalid Encrypt Data option yes\n")}},
         {}},
        {{"-encryptdata no", copy(" -encryptdata no"), 1, {Error("spcopy: Error 0x303: Invalid Encrypt Data option no\n")}},
         {}},
        {{"-encryptdata 1", copy(" -encryptdata 1"), 1, {Error("spcopy: Error 0x303: Invalid Encrypt Data option 1\n")}},
         {}},
        {{"an unknown cipher", copy(" -encryptdata y -cipher DES"), 1,
          {Error("spcopy: Error 0x303: Invalid Data Encryption Algorithm DES" + algorithms)}},
         {}},
        {{"a cipher near 3-DES", copy(" -encryptdata y -cipher 3des"), 1,
          {Error("spcopy: Error 0x303: Invalid Data Encryption Algorithm 3des" + algorithms)}},
         {}},
        {{"the cipher is tested before the key length", copy(" -encryptdata y -cipher x -keylength 1"), 1,
          {Error("spcopy: Error 0x303: Invalid Data Encryption Algorithm x" + algorithms)}},
         {}},
        {{"a key length of 512", copy(" -encryptdata y -keylength 512"), 1,
          {Error("spcopy: Error 0x303: Invalid Key Length 512\n")}},
         {}},
        {{"a key length of 512 with 3-DES", copy(" -encryptdata y -cipher 3-DES -keylength 512"), 1,
          {Error("spcopy: Error 0x303: Invalid Key Length 512\n")}},
         {}},
        {{"a key length is compared as an exact text", copy(" -encryptdata y -keylength 0128"), 1,
          {Error("spcopy: Error 0x303: Invalid Key Length 0128\n")}},
         {}},
        {{"an unknown media access", copy(" -encryptdata y -mediaaccess none"), 1,
          {Error("spcopy: Error 0x303: Invalid Media Access option none\n")}},
         {}},
        {{"a re-encryption value other than y or n", copy(" -encryptdata y -ReencryptDataOnCopy yes"), 1,
          {Error("spcopy: Error 0x303: Invalid encryption/re-encryption option yes\n")}},
         {}},
    };
    runCases(cases, {"encryptData", "cipher", "keyLength", "mediaAccess", "reencryptOnCopy"},
             UsageErrors::BeforeTheSession);
}

TEST_F(CreateSPCopyTest, SnapAndMirrorCopiesTheirPrerequisitesAndSourceCopies) {
    const std::string all = " -provisioningPolicy PP -resourcePool RP";
    const std::string invalidType = "spcopy: Error 0x303: Invalide type for Source Storage Policy Copy name ";
    const std::string usage = kUsage + ytest::kUsageHint;
    const std::string longest(100, 'n');
    // Fields: snap, mirror, source copy id and name, provisioning policy, resource pool, policy id and name.
    const SentCase cases[] = {
        {{"a secondary copy", " -sp SP_Plain -n C1" + kDisk, 0, {Text(kCreated)}},
         {"0", "0", "0", "", "", "", "21", "SP_Plain"}},
        {{"a copy name of 100 characters", " -sp SP_Plain -n " + longest + kDisk, 0, {Text(kCreated)}},
         {"0", "0", "0", "", "", "", "21", "SP_Plain"}},
        // A snap copy made here makes its policy one with a snap copy: each goes to a policy without one.
        {{"a snap copy of a policy without one needs nothing more", " -sp SP_Weekly -n C2 -snapCopy y" + kDisk, 0,
          {Text(kCreated)}},
         {"1", "0", "0", "", "", "", "2", "SP_Weekly"}},
        {{"a mirror copy is a snap copy", " -sp SP_Logs -n C3 -mirrorCopy Y" + kDisk, 0, {Text(kCreated)}},
         {"1", "1", "0", "", "", "", "4", "SP_Logs"}},
        {{"-mirrorCopy y after -snapCopy n", " -sp SP_Empty -n C4 -snapCopy n -mirrorCopy y" + kDisk, 0,
          {Text(kCreated)}},
         {"1", "1", "0", "", "", "", "5", "SP_Empty"}},
        {{"-mirrorCopy n", " -sp SP_Fresh -n C5 -snapCopy Y -mirrorCopy N" + kDisk, 0, {Text(kCreated)}},
         {"1", "0", "0", "", "", "", "22", "SP_Fresh"}},
        {{"other values change nothing", " -sp SP_Plain -n C6 -snapCopy yes -mirrorCopy 1" + kDisk, 0,
          {Text(kCreated)}},
         {"0", "0", "0", "", "", "", "21", "SP_Plain"}},
        {{"a source copy named in another case", " -sp SP_Plain -n C7 -sourceCopy offsite" + kDisk, 0,
          {Text(kCreated)}},
         {"0", "0", "25", "offsite", "", "", "21", "SP_Plain"}},
        {{"provisioning policy and resource pool of a copy that is no snap copy", " -sp SP_Plain -n C8" + all + kDisk,
          0, {Text(kCreated)}},
         {"0", "0", "0", "", "PP", "RP", "21", "SP_Plain"}},
        {{"a snap copy from a copy that is none", " -sp SP_Plain -n C9 -snapCopy y -sourceCopy Offsite" + kDisk, 2,
          {Error(invalidType + "Offsite\n")}},
         {}},
        {{"a mirror copy from a copy that is no snap copy", " -sp SP_Plain -n C9 -mirrorCopy y -sourceCopy Primary" + kDisk,
          2, {Error(invalidType + "Primary\n")}},
         {}},
        {{"an unknown source copy", " -sp SP_Plain -n C9 -sourceCopy Offsit" + kDisk, 2,
          {Error("spcopy: Error 0x303: Invalide Source Storage Policy Copy name Offsit\n")}},
         {}},
        {{"a copy name taken in another case", " -sp SP_Plain -n OFFSITE" + kDisk, 2,
          {Error("spcopy: Error 0x303: Duplicate Storage Policy Copy name OFFSITE\n")}},
         {}},
        {{"a name with a suffix is another name", " -sp SP_Plain -n Offsite2" + kDisk, 0, {Text(kCreated)}},
         {"0", "0", "0", "", "", "", "21", "SP_Plain"}},
        {{"the last policy of the name, which has no Offsite", " -sp SP_DAILY -n Offsite" + kDisk, 0,
          {Text(kCreated)}},
         {"0", "0", "0", "", "", "", "3", "SP_DAILY"}},
        {{"an unknown policy", " -sp SP_Plai -n C9" + kDisk, 2,
          {Error("spcopy: Error 0x303: Invalid Storage Policy name SP_Plai\n")}},
         {}},
        {{"a further snap copy needs a source copy", " -sp SP_Snap -n S1 -snapCopy y" + all + kDisk, 1,
          {Error("spcopy: Error 0x302: Source copy name not specified\n"), Text(usage)}},
         {}},
        {{"... and a provisioning policy", " -sp SP_Snap -n S1 -snapCopy y -sourceCopy \"snap two\"" + kDisk, 1,
          {Error("spcopy: Error 0x302: Provisioning policy not specified\n"), Text(usage)}},
         {}},
        {{"... and a resource pool",
          " -sp SP_Snap -n S1 -snapCopy y -sourceCopy \"snap two\" -provisioningPolicy PP" + kDisk, 1,
          {Error("spcopy: Error 0x302: Resource pool not specified\n"), Text(usage)}},
         {}},
        {{"a mirror copy of such a policy needs them too", " -sp SP_Snap -n S1 -mirrorCopy y" + kDisk, 1,
          {Error("spcopy: Error 0x302: Source copy name not specified\n"), Text(usage)}},
         {}},
        {{"a further snap copy with all three", " -sp SP_Snap -n S1 -snapCopy y -sourceCopy \"snap two\"" + all + kDisk,
          0, {Text(kCreated)}},
         {"1", "0", "21", "snap two", "PP", "RP", "20", "SP_Snap"}},
        {{"a mirror copy from the primary snap copy", " -sp SP_Snap -n S2 -mirrorCopy y -sourceCopy primary" + all + kDisk,
          0, {Text(kCreated)}},
         {"1", "1", "20", "primary", "PP", "RP", "20", "SP_Snap"}},
        {{"a copy that is no snap copy needs none of them", " -sp SP_Snap -n S3" + kDisk, 0, {Text(kCreated)}},
         {"0", "0", "0", "", "", "", "20", "SP_Snap"}},
        {{"of copies of the source name, none spelled so: the last", " -sp SP_Snap -n S4 -sourceCopy VAULT" + kDisk, 0,
          {Text(kCreated)}},
         {"0", "0", "23", "VAULT", "", "", "20", "SP_Snap"}},
        {{"of copies of the source name, the first spelled so", " -sp SP_Snap -n S4b -sourceCopy Vault" + kDisk, 0,
          {Text(kCreated)}},
         {"0", "0", "22", "Vault", "", "", "20", "SP_Snap"}},
        {{"a copy that is no snap copy from a snap copy", " -sp SP_Snap -n S5 -sourceCopy \"Snap Two\"" + kDisk, 2,
          {Error(invalidType + "Snap Two\n")}},
         {}},
        {{"a source copy name cut short", " -sp SP_Snap -n S5 -snapCopy y -sourceCopy \"Snap Tw\"" + all + kDisk, 2,
          {Error("spcopy: Error 0x303: Invalide Source Storage Policy Copy name Snap Tw\n")}},
         {}},
        {{"a copy name taken in the snap policy", " -sp SP_Snap -n vAULT" + kDisk, 2,
          {Error("spcopy: Error 0x303: Duplicate Storage Policy Copy name vAULT\n")}},
         {}},
    };
    runCases(cases, {"snapCopy", "mirrorCopy", "sourceCopy.id", "sourceCopy.name", "provisioningPolicy",
                     "resourcePool", "storagePolicy.id", "storagePolicy.name"},
             UsageErrors::InTheSession);
}

TEST_F(CreateSPCopyTest, DataPathResolution) {
    int n = 0;
    auto copy = [&n](const std::string& options) { return " -sp SP_Plain -n Path" + std::to_string(++n) + options; };
    const std::string libA = " -m ma01 -l \"lib a\"";
    const std::string diskLibrary = " -m ma02 -l \"Disk Library\"";
    const std::string usage = kUsage + ytest::kUsageHint;
    const SentCase cases[] = {
        {{"the drive pool of the later master pool; last media agent, last scratch pool",
          copy(libA + " -d \"DP SHARED\" -srp \"SCRATCH A\""), 0, {Text(kCreated)}},
         {"3", "30", "31", "31", "0", "0", "0", "-1", "-1"}},
        {{"a drive pool under the second master pool only", copy(libA + " -d \"dp only two\" -srp \"SCRATCH A\""), 0,
          {Text(kCreated)}},
         {"3", "30", "32", "31", "0", "0", "0", "-1", "-1"}},
        {{"a magnetic library without -d and -srp", copy(" -m ma01 -l \"disk b\""), 0, {Text(kCreated)}},
         {"3", "33", "0", "0", "0", "0", "0", "-1", "-1"}},
        {{"a tape silo library: its drive pool by last match",
          copy(diskLibrary + " -siloBackup y -siloDPMediaAgent MA02 -siloDPLib \"lib c\" -siloDPDrivePool \"DP C\" "
                             "-siloDPScratchPool \"s c\""),
          0, {Text(kCreated)}},
         {"2", "2", "0", "0", "1", "2", "36", "34", "32"}},
        {{"a magnetic silo library: the first drive pool of the last master pool that has any",
          copy(diskLibrary + " -siloBackup Y -siloDPMediaAgent ma02 -siloDPLib \"disk d\""), 0, {Text(kCreated)}},
         {"2", "2", "0", "0", "1", "2", "37", "35", "0"}},
        {{"a magnetic silo library without master pools",
          copy(" -m ma02 -l \"Disk D\" -siloBackup y -siloDPMediaAgent ma02 -siloDPLib \"disk library\""), 0,
          {Text(kCreated)}},
         {"2", "37", "0", "0", "1", "2", "2", "-1", "0"}},
        {{"a silo library spelled like -l in another case resolves to the same library",
          copy(" -m ma02 -l \"Lib C\" -d \"DP C\" -srp \"S C\" -siloBackup y -siloDPMediaAgent ma02 -siloDPLib \"LIB C\" "
               "-siloDPDrivePool \"dp c\" -siloDPScratchPool \"S C\""),
          0, {Text(kCreated)}},
         {"2", "36", "34", "32", "1", "2", "36", "34", "32"}},
        {{"-siloBackup yes leaves the silo option off", copy(diskLibrary + " -siloBackup yes -siloDPMediaAgent nobody"),
          0, {Text(kCreated)}},
         {"2", "2", "0", "0", "0", "0", "0", "-1", "-1"}},
        {{"with the silo option the scan stops at ma01, which matches both names",
          copy(" -m MA01 -l \"Lib A\" -d \"DP Shared\" -srp \"Scratch A\" -siloBackup y -siloDPMediaAgent ma01"), 2,
          {Error("spcopy: Error 0x303: Invalid Media Library name Lib A\n")}},
         {}},
        {{"an unknown media agent", copy(" -m ma0 -l \"Lib A\" -d x -srp y"), 2,
          {Error("spcopy: Error 0x303: Invalid Media Agent name ma0\n")}},
         {}},
        {{"an unknown silo media agent", copy(diskLibrary + " -siloBackup y -siloDPMediaAgent ma03"), 2,
          {Error("spcopy: Error 0x303: Invalid Silo Media Agent name ma03\n")}},
         {}},
        {{"enabled then disabled library", copy(" -m ma01 -l \"DUP LIB\" -d x -srp y"), 2,
          {Error("spcopy: Error 0x31c: The library DUP LIB is disabled\n")}},
         {}},
        {{"disabled then enabled library", copy(" -m ma01 -l \"Rev Lib\" -d x -srp y"), 2,
          {Error("spcopy: Error 0x31c: The library Rev Lib is disabled\n")}},
         {}},
        {{"a disabled silo library",
          copy(diskLibrary + " -siloBackup y -siloDPMediaAgent ma01 -siloDPLib \"old library\""), 2,
          {Error("spcopy: Error 0x31c: The library old library is disabled\n")}},
         {}},
        {{"a library of another media agent", copy(" -m ma02 -l \"Lib A\" -d x -srp y"), 2,
          {Error("spcopy: Error 0x303: Invalid Media Library name Lib A\n")}},
         {}},
        {{"-d missing for a tape library", copy(libA + " -srp \"Scratch A\""), 1,
          {Error("spcopy: Error 0x302: Drive Pool name not specified\n"), Text(usage)}},
         {}},
        {{"-srp missing for a tape library", copy(libA + " -d \"DP Shared\""), 1,
          {Error("spcopy: Error 0x302: Scratch Pool name not specified\n"), Text(usage)}},
         {}},
        {{"a drive pool in no master pool", copy(libA + " -d \"DP Shared2\" -srp \"Scratch A\""), 2,
          {Error("spcopy: Error 0x303: Invalid Drive Pool name DP Shared2\n")}},
         {}},
        {{"an unknown scratch pool", copy(libA + " -d \"DP Shared\" -srp Scratch"), 2,
          {Error("spcopy: Error 0x303: Invalid Scratch Pool name Scratch\n")}},
         {}},
        {{"the silo library spelled exactly like -l",
          copy(diskLibrary + " -siloBackup y -siloDPMediaAgent ma02 -siloDPLib \"Disk Library\""), 2,
          {Error("spcopy: Error 0x303: Invalid Silo Media Library name Disk Library\n")}},
         {}},
        {{"an unknown silo library", copy(diskLibrary + " -siloBackup y -siloDPMediaAgent ma02 -siloDPLib \"Lib Z\""),
          2, {Error("spcopy: Error 0x303: Invalid Silo Media Library name Lib Z\n")}},
         {}},
        {{"the silo drive pool missing",
          copy(diskLibrary + " -siloBackup y -siloDPMediaAgent ma02 -siloDPLib \"Lib C\" -siloDPScratchPool \"S C\""),
          1, {Error("spcopy: Error 0x302: Silo Drive Pool name not specified\n"), Text(usage)}},
         {}},
        {{"the silo scratch pool missing",
          copy(diskLibrary + " -siloBackup y -siloDPMediaAgent ma02 -siloDPLib \"Lib C\" -siloDPDrivePool \"DP C\""),
          1, {Error("spcopy: Error 0x302: Silo Scratch Pool name not specified\n"), Text(usage)}},
         {}},
        {{"an unknown silo drive pool",
          copy(diskLibrary + " -siloBackup y -siloDPMediaAgent ma02 -siloDPLib \"Lib C\" -siloDPDrivePool DP "
                             "-siloDPScratchPool \"S C\""),
          2, {Error("spcopy: Error 0x303: Invalid Silo Drive Pool name DP\n")}},
         {}},
        {{"an unknown silo scratch pool",
          copy(diskLibrary + " -siloBackup y -siloDPMediaAgent ma02 -siloDPLib \"Lib C\" -siloDPDrivePool \"DP C\" "
                             "-siloDPScratchPool S"),
          2, {Error("spcopy: Error 0x303: Invalid Silo Scratch Pool name S\n")}},
         {}},
    };
    runCases(cases, {"mediaAgent.id", "library.id", "drivePool.id", "scratchPool.id", "siloBackup",
                     "siloMediaAgent.id", "siloLibrary.id", "siloDrivePool.id", "siloScratchPool.id"},
             UsageErrors::InTheSession);
}

TEST_F(CreateSPCopyTest, NamesTravelAsTyped) {
    runOnce(yclCreateSPCopy,
            {"a magnetic library with -d, silo names without the silo option",
             " -sp sp_plain -n Typed -m MA01 -l \"disk B\" -d \"No Pool\" -ddpath /ddb/one -siloBackup n "
             "-siloDPMediaAgent Other -siloDPLib \"Silo Lib\"",
             0, {Text(kCreated)}});
    expectSent(kCreateCall,
               {"copy.name", "copy.id", "operation", "storagePolicy.name", "mediaAgent.name", "library.name",
                "drivePool.id", "drivePool.name", "scratchPool.name", "reserved1", "reserved2", "reserved3",
                "deduplicationPath", "siloMediaAgent.name", "siloLibrary.name"},
               {"Typed", "0", "1", "sp_plain", "MA01", "disk B", "0", "No Pool", "", "0", "1", "0", "/ddb/one", "Other",
                "Silo Lib"},
               "names as typed");
    EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKGetStoragePolicies",
                                                 "YSDKGetStoragePolicyCopies", "YSDKGetMediaAgents",
                                                 "YSDKGetMediaLibraries", kCreateCall, "YSDKDeInitialize"}));
}

TEST_F(CreateSPCopyTest, EveryDrivePoolListingIsReadBeforeTheLastMatchWins) {
    // "DP Shared" is under the first master pool; the copy still lists the second one's pools.
    failCall("YSDKGetDrivePools", 0x202, 1, 2);
    runOnce(yclCreateSPCopy, {"the second listing fails",
                              " -sp SP_Plain -n Listed -m ma01 -l \"Lib A\" -d \"DP Shared\" -srp \"Scratch A\"", 2,
                              {Error("spcopy: Error 0x202: The Hubserve cannot be reached\n")}});
    expectSent(kCreateCall, {}, {}, "nothing created");
}

TEST_F(CreateSPCopyTest, EachFailingCallEndsTheCommandWithItsText) {
    const std::string args = " -sp SP_Plain -n Failing -m ma01 -l \"Lib A\" -d \"DP Shared\" -srp \"Scratch A\"";
    for (const char* call : {"YSDKInitialize", "YSDKGetStoragePolicies", "YSDKGetStoragePolicyCopies",
                             "YSDKGetMediaAgents", "YSDKGetMediaLibraries", "YSDKGetMasterDrivePools",
                             "YSDKGetDrivePools", "YSDKGetScratchPools", "YSDKSetStoragePolicyCopies_XML"}) {
        failCall(call, 0x202);
        runOnce(yclCreateSPCopy, {call, args, 2, {Error("spcopy: Error 0x202: The Hubserve cannot be reached\n")}});
        clearFaults();
    }
    // A failing close after the copy was created: the success line, the warning, and 0.
    failCall("YSDKDeInitialize", 0x202);
    runOnce(yclCreateSPCopy, {"the close fails", args, 0,
                              {Text(kCreated), Error(ytest::CloseFailedWarning("spcopy", ytest::kUnreachable))}});
    clearFaults();
    runOnce(yclCreateSPCopy,
            {"created once", args, 2, {Error("spcopy: Error 0x303: Duplicate Storage Policy Copy name Failing\n")}});
}

TEST_F(CreateSPCopyTest, NamesArePrintedAsData) {
    runOnce(yclCreateSPCopy, {"a policy name with conversions", " -sp %s%n -n C" + kDisk, 2,
                              {Error("spcopy: Error 0x303: Invalid Storage Policy name %s%n\n")}});
    runOnce(yclCreateSPCopy, {"an option value with conversions", " -sp SP_Plain -n C -encryptdata %n%s" + kDisk, 1,
                              {Error("spcopy: Error 0x303: Invalid Encrypt Data option %n%s\n")}});
}

TEST_F(CreateSPCopyTest, APolicyAndItsCopyAreListedByOtherProcesses) {
    ProcessRun policy = ytest::runTool("ycreate", {"sp", "-sp", "SP_Tools", "-m", "ma01", "-l", "Lib A", "-d",
                                                    "DP Shared", "-srp", "Scratch A"});
    ASSERT_EQ(policy.status, 0) << policy.err;
    ProcessRun copy = ytest::runTool("ycreate", {"spcopy", "-sp", "sp_tools", "-n", "Vault2", "-m", "ma02", "-l",
                                                  "Lib C", "-d", "DP C", "-srp", "S C", "-encryptdata", "Y", "-cipher",
                                                  "aes"});
    ASSERT_EQ(copy.status, 0) << copy.err;
    EXPECT_EQ(copy.out, kCreated);

    ProcessRun policies = ytest::runTool("ylist", {"sp"});
    EXPECT_EQ(policies.status, 0) << policies.err;
    std::string expected;
    for (const char* name :
         {"SP_Daily", "SP_Weekly", "sp_daily", "SP_Logs", "SP_Empty", "SP_Snap", "SP_Plain", "SP_Fresh", "SP_Tools"})
        expected += Line({{name, 13}});
    EXPECT_EQ(policies.out, expected);
    ProcessRun copies = ytest::runTool("ylist", {"spcopy", "-sp", "SP_TOOLS"});
    EXPECT_EQ(copies.status, 0) << copies.err;
    EXPECT_EQ(copies.out, Line({{"Primary", 11}}) + Line({{"Vault2", 11}}));

    ProcessRun again = ytest::runTool("ycreate", {"spcopy", "-sp", "SP_Tools", "-n", "VAULT2", "-m", "ma01", "-l",
                                                   "Disk B"});
    EXPECT_EQ(again.status, 2);
    EXPECT_EQ(again.err, "spcopy: Error 0x303: Duplicate Storage Policy Copy name VAULT2\n");
}

}  // namespace create_sp_copy_test
