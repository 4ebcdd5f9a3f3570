// ymodify spcopy: the checks before the session, the policy and copy lookups,
// the operation word refused only after them, the data path (the drive pool
// by first match), what the request carries, and a data path the copy has
// already refused by the Hubserve.

#include <string>
#include <vector>

#include "PolicyCopyFixture.h"
#include "ycommand/Commands.h"

namespace modify_sp_copy_test {

using ytest::Error;
using ytest::ProcessRun;
using ytest::Text;

const std::string kUsage =
    "Usage: spcopy [-hs hubserver] -sp storagepolicy -spc copy -o operation -m mediaagent -l library -d drivepool "
    "-srp scratchpool [-tf tokenfile] [-tk token] [-h]\n";
const std::string kModified = "Modified storage policy copy successfully.\n";
const std::string kAddCall = "YSDKAddDataPath_XML";
// A magnetic library of MA01, the later of ma01 and MA01: no pools needed.
const std::string kDisk = " -m ma01 -l \"Disk B\"";

class ModifySPCopyTest : public ytest::PolicyCopyTest {};

TEST_F(ModifySPCopyTest, OptionsAreCheckedBeforeTheSession) {
    const std::string usage = kUsage + ytest::kUsageHint;
    const std::string helpPage = ytest::SessionHelpPage(
        "Modifies a existing storage policy copy", kUsage,
        {{"sp", "Storage policy name"},
         {"spc", "Secondary copy name to be modified"},
         {"o", "The operation to perform"},
         {"m", "Media agent name"},
         {"l", "Media library name"},
         {"d", "Drive pool name to which backup data of Primary copy is directed"},
         {"srp", "Name of the scratch pool from which copy obtains new media"}}) +
        "\n-o takes one word, add_datapath, in this case alone: it adds the data path of -m and -l, with the drive\n"
        "pool -d and the scratch pool -srp (which a magnetic library does without), to the copy. -isp, -ddpath and\n"
        "-nstr are taken and change nothing.\n";
    const ytest::RunCase cases[] = {
        {"help", " -sp SP_Snap -h", 0, {Text(helpPage)}},
        {"no -sp", " -spc Vault -o add_datapath" + kDisk, 1,
         {Error("sp: Error 0x302: Storage Policy name not specified\n"), Text(usage)}},
        {"no -spc", " -sp SP_Snap -o add_datapath" + kDisk, 1,
         {Error("sp: Error 0x302: Storage Policy Copy name not specified\n"), Text(usage)}},
        {"no -o", " -sp SP_Snap -spc Vault" + kDisk, 1,
         {Error("sp: Error 0x302: Operation is not specified\n"), Text(usage)}},
        {"add_datapath without -m", " -sp SP_Snap -spc Vault -o add_datapath -l x", 1,
         {Error("sp: Error 0x302: Media Agent name not specified\n"), Text(usage)}},
        {"add_datapath without -l", " -sp SP_Snap -spc Vault -o add_datapath -m x", 1,
         {Error("sp: Error 0x302: Library name not specified\n"), Text(usage)}},
        {"a media agent name longer than its field", " -sp SP_Snap -spc Vault -o add_datapath -l x -m " +
                                                         std::string(1024, 'm'),
         1, {Error("sp: Error 0x305: Media Agent name cannot be more than 1023 characters\n")}},
        {"a copy name longer than its field", " -sp SP_Snap -o x -spc " + std::string(1024, 'c'), 1,
         {Error("sp: Error 0x305: Storage Policy Copy name cannot be more than 1023 characters\n")}},
        {"-isp, -ddpath and -nstr are taken, -ispx is not", " -sp SP_Snap -spc Vault -o add_datapath -ispx y" + kDisk,
         1, {Error("sp: Error 0x301: Unsupported option -ispx\n"), Text(usage)}},
    };
    expectRuns(yclModifySPCopy, cases, [&](const ytest::RunCase& c) { expectNoCallOnUsageError(c); });
}

TEST_F(ModifySPCopyTest, LookupsOperationAndDataPath) {
    struct Case : ytest::RunCase {
        std::vector<std::string> sent;  // copy, operation, policy and data path; no request when empty
    };
    const std::string libA = " -o add_datapath -m ma01 -l \"lib a\"";
    const std::string usage = kUsage + ytest::kUsageHint;
    const Case cases[] = {
        {{"the later of two copies named alike; the drive pool of the first master pool",
          " -sp sp_snap -spc VAULT" + libA + " -d \"dp shared\" -srp \"scratch a\"", 0, {Text(kModified)}},
         {"23", "VAULT", "168", "20", "sp_snap", "3", "30", "30", "31"}},
        {{"a drive pool under the second master pool only",
          " -sp SP_Plain -spc Offsite" + libA + " -d \"DP Only Two\" -srp \"SCRATCH A\"", 0, {Text(kModified)}},
         {"25", "Offsite", "168", "21", "SP_Plain", "3", "30", "32", "31"}},
        {{"a magnetic library without -d and -srp", " -sp SP_Plain -spc primary -o add_datapath -m ma02 -l \"disk library\"",
          0, {Text(kModified)}},
         {"24", "primary", "168", "21", "SP_Plain", "2", "2", "0", "0"}},
        {{"the last policy of the name", " -sp SP_DAILY -spc secondary -o add_datapath" + kDisk, 0, {Text(kModified)}},
         {"5", "secondary", "168", "3", "SP_DAILY", "3", "33", "0", "0"}},
        {{"-isp, -ddpath and -nstr change nothing",
          " -sp SP_Snap -spc \"snap two\" -o add_datapath -isp SP_Daily -ddpath /ddb -nstr 3" + kDisk, 0,
          {Text(kModified)}},
         {"21", "snap two", "168", "20", "SP_Snap", "3", "33", "0", "0"}},
        {{"ADD_DATAPATH is no operation: no -m needed, refused after the lookups", " -sp SP_Snap -spc Vault -o ADD_DATAPATH",
          2, {Error("sp: Error 0x303: Invalid operation ADD_DATAPATH\n")}},
         {}},
        {{"an operation word with a suffix", " -sp SP_Snap -spc Vault -o add_datapaths" + kDisk, 2,
          {Error("sp: Error 0x303: Invalid operation add_datapaths\n")}},
         {}},
        {{"an unknown policy is reported before the operation", " -sp SP_Snapshot -spc Vault -o delete", 2,
          {Error("sp: Error 0x303: Storage Policy name SP_Snapshot is not found\n")}},
         {}},
        {{"an unknown copy is reported before the operation", " -sp SP_Snap -spc Vaul -o delete", 2,
          {Error("sp: Error 0x303: Invalid Storage Policy Copy name Vaul\n")}},
         {}},
        {{"a copy of the other policy of that name", " -sp sp_daily -spc Offsite -o add_datapath" + kDisk, 2,
          {Error("sp: Error 0x303: Invalid Storage Policy Copy name Offsite\n")}},
         {}},
        {{"an unknown media agent", " -sp SP_Snap -spc Vault -o add_datapath -m ma0 -l \"Lib A\"", 2,
          {Error("sp: Error 0x303: Invalid Media Agent name ma0\n")}},
         {}},
        {{"enabled then disabled library", " -sp SP_Snap -spc Vault -o add_datapath -m ma01 -l \"DUP LIB\"", 2,
          {Error("sp: Error 0x31c: The library DUP LIB is disabled\n")}},
         {}},
        {{"disabled then enabled library", " -sp SP_Snap -spc Vault -o add_datapath -m ma01 -l \"rev LIB\"", 2,
          {Error("sp: Error 0x31c: The library rev LIB is disabled\n")}},
         {}},
        {{"a library of another media agent", " -sp SP_Snap -spc Vault -o add_datapath -m ma02 -l \"Lib A\"", 2,
          {Error("sp: Error 0x303: Invalid Media Library name Lib A\n")}},
         {}},
        {{"-d missing for a tape library", " -sp SP_Snap -spc Vault" + libA + " -srp \"Scratch A\"", 1,
          {Error("sp: Error 0x302: Drive Pool name not specified\n"), Text(usage)}},
         {}},
        {{"-srp missing for a tape library", " -sp SP_Snap -spc Vault" + libA + " -d \"DP Shared\"", 1,
          {Error("sp: Error 0x302: Scratch Pool name not specified\n"), Text(usage)}},
         {}},
        {{"a drive pool in no master pool", " -sp SP_Snap -spc Vault" + libA + " -d \"DP Share\" -srp \"Scratch A\"", 2,
          {Error("sp: Error 0x303: Invalid Drive Pool name DP Share\n")}},
         {}},
        {{"an unknown scratch pool", " -sp SP_Snap -spc Vault" + libA + " -d \"DP Shared\" -srp \"Scratch A2\"", 2,
          {Error("sp: Error 0x303: Invalid Scratch Pool name Scratch A2\n")}},
         {}},
    };
    for (const Case& c : cases) {
        runOnce(yclModifySPCopy, c);
        expectSent(kAddCall,
                   {"copy.id", "copy.name", "operation", "storagePolicy.id", "storagePolicy.name", "mediaAgent.id",
                    "library.id", "drivePool.id", "scratchPool.id"},
                   c.sent, c.what);
    }
}

TEST_F(ModifySPCopyTest, AnOperationWordIsRefusedAfterThePolicyAndCopyAreFound) {
    runOnce(yclModifySPCopy, {"another word", " -sp SP_Snap -spc Vault -o delete", 2,
                              {Error("sp: Error 0x303: Invalid operation delete\n")}});
    EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKGetStoragePolicies",
                                                 "YSDKGetStoragePolicyCopies", "YSDKDeInitialize"}));
}

TEST_F(ModifySPCopyTest, TheRequestCarriesOnlyTheDataPath) {
    runOnce(yclModifySPCopy, {"a magnetic library with -d", " -sp SP_Snap -spc Vault -o add_datapath -d \"No Pool\"" + kDisk,
                              0, {Text(kModified)}});
    expectSent(kAddCall,
               {"drivePool.id", "drivePool.name", "scratchPool.name", "reserved1", "reserved2", "reserved3", "snapCopy",
                "mirrorCopy", "sourceCopy.id", "sourceCopy.name", "deduplicationPath", "encryptData", "cipher",
                "keyLength", "mediaAccess", "reencryptOnCopy", "siloBackup", "siloLibrary.id", "siloMediaAgent.id",
                "siloDrivePool.id", "siloScratchPool.id", "provisioningPolicy", "resourcePool"},
               {"0", "No Pool", "", "0", "0", "0", "0", "0", "0", "", "", "0", "0", "0", "0", "0", "0", "0", "0", "0",
                "0", "", ""},
               "defaults");
    EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKGetStoragePolicies",
                                                 "YSDKGetStoragePolicyCopies", "YSDKGetMediaAgents",
                                                 "YSDKGetMediaLibraries", kAddCall, "YSDKDeInitialize"}));
}

TEST_F(ModifySPCopyTest, TheFirstDrivePoolMatchEndsTheSearch) {
    // The second master pool's listing fails; only a drive pool under it needs that listing.
    const std::string path = " -sp SP_Snap -spc Vault -o add_datapath -m ma01 -l \"Lib A\" -srp \"Scratch A\"";
    failCall("YSDKGetDrivePools", 0x202, 1, 2);
    runOnce(yclModifySPCopy, {"under the first master pool", path + " -d \"DP Shared\"", 0, {Text(kModified)}});
    clearFaults();
    failCall("YSDKGetDrivePools", 0x202, 1, 2);
    runOnce(yclModifySPCopy, {"under the second master pool", path + " -d \"DP Only Two\"", 2,
                              {Error("sp: Error 0x202: The Hubserve cannot be reached\n")}});
    expectSent(kAddCall, {}, {}, "nothing added");
}

TEST_F(ModifySPCopyTest, ADataPathIsAddedOnceAndAFailingCallIsReported) {
    const std::string args = " -sp SP_Snap -spc Vault -o add_datapath -m ma02 -l \"Lib C\" -d \"DP C\" -srp \"S C\"";
    for (const char* call : {"YSDKInitialize", "YSDKGetStoragePolicies", "YSDKGetStoragePolicyCopies",
                             "YSDKGetMediaAgents", "YSDKGetMediaLibraries", "YSDKGetMasterDrivePools",
                             "YSDKGetDrivePools", "YSDKGetScratchPools", "YSDKAddDataPath_XML"}) {
        failCall(call, 0x202);
        runOnce(yclModifySPCopy, {call, args, 2, {Error("sp: Error 0x202: The Hubserve cannot be reached\n")}});
        clearFaults();
    }
    runOnce(yclModifySPCopy, {"added", args, 0, {Text(kModified)}});
    runOnce(yclModifySPCopy, {"the same data path again", args, 2,
                              {Error("sp: Error 0x40000054: The copy already writes to that data path.\n")}});
}

TEST_F(ModifySPCopyTest, ACopyMadeByOneProcessGetsADataPathFromAnother) {
    ProcessRun policy = ytest::runTool("ycreate", {"sp", "-sp", "SP_Tools", "-m", "ma01", "-l", "Lib A", "-d",
                                                    "DP Shared", "-srp", "Scratch A"});
    ASSERT_EQ(policy.status, 0) << policy.err;
    ProcessRun copy = ytest::runTool("ycreate", {"spcopy", "-sp", "SP_Tools", "-n", "Vault2", "-m", "ma01", "-l",
                                                  "Disk B"});
    ASSERT_EQ(copy.status, 0) << copy.err;
    const std::vector<std::string> addToVault = {"spcopy", "-sp", "sp_tools", "-spc", "VAULT2", "-o", "add_datapath",
                                                 "-m", "ma02", "-l", "Lib C", "-d", "dp c", "-srp", "S C"};
    ProcessRun added = ytest::runTool("ymodify", addToVault);
    EXPECT_EQ(added.status, 0) << added.err;
    EXPECT_EQ(added.out, kModified);
    ProcessRun again = ytest::runTool("ymodify", addToVault);
    EXPECT_EQ(again.status, 2);
    EXPECT_EQ(again.err, "sp: Error 0x40000054: The copy already writes to that data path.\n");
    // The primary copy writes to the data path its policy was created with.
    ProcessRun primary = ytest::runTool("ymodify", {"spcopy", "-sp", "SP_Tools", "-spc", "Primary", "-o",
                                                     "add_datapath", "-m", "ma01", "-l", "Lib A", "-d", "DP Shared",
                                                     "-srp", "Scratch A"});
    EXPECT_EQ(primary.status, 2);
    EXPECT_EQ(primary.err, "sp: Error 0x40000054: The copy already writes to that data path.\n");
}

}  // namespace modify_sp_copy_test
