#include "services/Pods.h"

#include <cstring>
#include <string_view>

#include "services/AgentFamilies.h"

uint64_t optcmp(uint64_t requested, uint64_t allowed) {
    uint64_t refused = requested & ~allowed;
    return refused & (~refused + 1);
}

namespace {

// Backup option bits that the additions below refer to.
constexpr uint64_t kFull = 0x1;                // YB_FULL
constexpr uint64_t kCreateIndex = 0x10;        // YB_CREATEINDEX
constexpr uint64_t kFullContIndex = 0x4000000; // YB_FULL_CONT_INDEXING

// A mask that lets every option through: such a validator answers 0 whatever it is asked.
constexpr uint64_t kAll = ~uint64_t{0};

struct PodCapabilities {
    bool instances;
    bool backupSets;
    bool subclients;
    uint64_t backupMask;
    uint64_t restoreMask;
    bool fullAllowsCreateIndex;  // a full backup may also create the index
};

// The capability table: instances, backup sets, subclients, allowed backup
// mask, allowed restore mask, whether a full backup may also create the index.
constexpr PodCapabilities kFSPod              {0, 1, 1, 0x6ce3ddff, 0x402005e013d2,     false};
constexpr PodCapabilities kFSMigratorPod      {0, 0, 1, 0x4803413f, 0x4023000013d2,     false};
constexpr PodCapabilities kORAPod             {1, 0, 1, 0x4803612f, 0x4020000013c2,     true};
constexpr PodCapabilities kDB2Pod             {1, 1, 1, 0x4803612f, 0x4020000013c2,     true};
constexpr PodCapabilities kInformixPod        {1, 0, 1, 0x4803612f, 0x4020000013c2,     true};
constexpr PodCapabilities kMSSQLPod           {1, 0, 1, 0x5803772f, 0x4020000013d2,     true};
constexpr PodCapabilities kSybasePod          {1, 0, 1, 0x4803633f, 0x4020000013c2,     false};
constexpr PodCapabilities kMSExMBPod          {0, 1, 1, 0x4c8341ff, 0x4028000013c2,     false};
constexpr PodCapabilities kMSExDBPod          {0, 0, 1, 0x4903552f, 0x20004020080093d2, false};
constexpr PodCapabilities kMSExPubPod         {0, 1, 1, 0x488341ff, 0x4028000013c2,     false};
constexpr PodCapabilities kMSExArchiverPod    {0, 0, 1, 0x4c03413f, 0x4020000013c2,     false};
constexpr PodCapabilities kMSExMigratorPod    {0, 1, 1, 0x4c03413f, 0x4028000013c2,     false};
constexpr PodCapabilities kLotusNotesDBPod    {1, 0, 1, 0x4803612f, 0x4020000413c2,     true};
constexpr PodCapabilities kLotusNotesDocPod   {1, 1, 1, 0x488361ef, 0x402008e413c2,     true};
constexpr PodCapabilities kMSSharePointDBPod  {0, 0, 1, 0x48034129, 0x4020000013c2,     true};
constexpr PodCapabilities kMSSharePointDocPod {0, 1, 1, 0x488341ef, 0x4728000013c2,     true};
constexpr PodCapabilities kGroupwiseDBPod     {0, 0, 1, 0x4903412f, 0x4020000013c2,     true};
constexpr PodCapabilities kNDSPod             {0, 1, 1, 0x4803412f, 0x4020000013c2,     true};
constexpr PodCapabilities kSDMPod             {0, 0, 1, 0x488341ef, 0x4020000013c2,     true};
constexpr PodCapabilities kSAPPod             {1, 0, 0, 0x4803010f, 0x4020000013c2,     true};
constexpr PodCapabilities kProxyHostPod       {0, 0, 1, 0x488341ef, 0x4020000013c2,     true};
constexpr PodCapabilities kADPod              {0, 1, 1, 0x488341ef, 0x4020000013c2,     true};
constexpr PodCapabilities kImageLevelPod      {0, 0, 1, 0x688341ff, 0x44020000013c2,    false};
constexpr PodCapabilities kNSMigratorPod      {0, 0, 1, 0x4c03633f, 0x4020000013c2,     false};
constexpr PodCapabilities kNASNDMPPod         {0, 1, 1, 0x4803632f, 0x402000001bc2,     true};
constexpr PodCapabilities kYRPod              {0, 0, 1, 0x481f010f, 0x4020000013c2,     true};
constexpr PodCapabilities kSPPMigratorPod     {0, 1, 1, 0x4803413f, 0x4020000013d2,     false};
constexpr PodCapabilities kLotusDocMigratorPod{0, 1, 1, 0x4803553f, 0x4020000017d2,     false};
constexpr PodCapabilities kMYSQLPod           {1, 0, 1, 0x4803633f, 0x4020000013c2,     false};
constexpr PodCapabilities kVirtualServerPod   {1, 1, 1, kAll,       kAll,               false};
constexpr PodCapabilities kContentStorePod    {0, 1, 1, kAll,       kAll,               false};
constexpr PodCapabilities kPostgreSQL         {1, 0, 1, kAll,       kAll,               false};
constexpr PodCapabilities kSybaseIQ           {1, 0, 1, kAll,       kAll,               false};
constexpr PodCapabilities kEDC                {1, 0, 1, kAll,       kAll,               false};
constexpr PodCapabilities kDocumentum         {1, 0, 1, kAll,       kAll,               false};
constexpr PodCapabilities kObjectStore        {0, 1, 1, kAll,       kAll,               false};
constexpr PodCapabilities kOtherApp           {1, 0, 1, kAll,       kAll,               false};
constexpr PodCapabilities kSRMFS              {0, 1, 1, kAll,       kAll,               false};
constexpr PodCapabilities kCloudAppsPod       {0, 1, 1, kAll,       kAll,               false};

uint64_t allowedBackup(const PodCapabilities& row, uint64_t options) {
    uint64_t allowed = row.backupMask;
    if (row.fullAllowsCreateIndex && (options & kFull)) allowed |= kCreateIndex;
    return allowed;
}

// Restore bits that some file-system agent types accept beyond their class.
uint64_t fileSystemRestoreWidening(int64_t appType) {
    switch (appType) {
    case 11: case 33: case 34: case 42: case 43: return 0x4000000008200000;
    case 12: case 86: return 0x700000000;
    case 19: return 0x4000000000200000;
    default: return 0;
    }
}

bool isTransactionLogs(const PodBackupParams& params) {
    return std::string_view(params.text, strnlen(params.text, sizeof params.text)) == "transaction logs";
}

}  // namespace

#define YCL_POD_SUPPORTS(Class)                                                         \
    bool Class::SupportsInstances() const { return k##Class.instances; }                \
    bool Class::SupportsBackupSets() const { return k##Class.backupSets; }              \
    bool Class::SupportsSubclients() const { return k##Class.subclients; }

#define YCL_POD_VALIDATORS(Class)                                                       \
    uint64_t Class::ValidateBackupOptions(uint64_t options, PodBackupParams) const {    \
        return optcmp(options, allowedBackup(k##Class, options));                       \
    }                                                                                   \
    uint64_t Class::ValidateRestoreOptions(uint64_t options, PodRestoreParams) const {  \
        return optcmp(options, k##Class.restoreMask);                                   \
    }

#define YCL_POD(Class) YCL_POD_SUPPORTS(Class) YCL_POD_VALIDATORS(Class)

YCL_POD_SUPPORTS(FSPod)
uint64_t FSPod::ValidateBackupOptions(uint64_t options, PodBackupParams) const {
    return optcmp(options, allowedBackup(kFSPod, options));
}
uint64_t FSPod::ValidateRestoreOptions(uint64_t options, PodRestoreParams) const {
    return optcmp(options, kFSPod.restoreMask | fileSystemRestoreWidening(appType_));
}

YCL_POD_SUPPORTS(FSMigratorPod)
uint64_t FSMigratorPod::ValidateBackupOptions(uint64_t options, PodBackupParams) const {
    uint64_t allowed = allowedBackup(kFSMigratorPod, options);
    if (appType_ == 58) allowed |= kFullContIndex;
    return optcmp(options, allowed);
}
uint64_t FSMigratorPod::ValidateRestoreOptions(uint64_t options, PodRestoreParams) const {
    return optcmp(options, kFSMigratorPod.restoreMask);
}

YCL_POD_SUPPORTS(LotusNotesDBPod)
uint64_t LotusNotesDBPod::ValidateBackupOptions(uint64_t options, PodBackupParams params) const {
    uint64_t allowed = allowedBackup(kLotusNotesDBPod, options);
    // The transaction logs of a Notes database can never take a full backup.
    if (isTransactionLogs(params)) allowed &= ~kFull;
    return optcmp(options, allowed);
}
uint64_t LotusNotesDBPod::ValidateRestoreOptions(uint64_t options, PodRestoreParams) const {
    return optcmp(options, kLotusNotesDBPod.restoreMask);
}

YCL_POD(ORAPod)
YCL_POD(DB2Pod)
YCL_POD(InformixPod)
YCL_POD(MSSQLPod)
YCL_POD(SybasePod)
YCL_POD(MSExMBPod)
YCL_POD(MSExDBPod)
YCL_POD(MSExPubPod)
YCL_POD(MSExArchiverPod)
YCL_POD(MSExMigratorPod)
YCL_POD(LotusNotesDocPod)
YCL_POD(MSSharePointDBPod)
YCL_POD(MSSharePointDocPod)
YCL_POD(GroupwiseDBPod)
YCL_POD(NDSPod)
YCL_POD(SDMPod)
YCL_POD(SAPPod)
YCL_POD(ProxyHostPod)
YCL_POD(ADPod)
YCL_POD(ImageLevelPod)
YCL_POD(NSMigratorPod)
YCL_POD(NASNDMPPod)
YCL_POD(YRPod)
YCL_POD(SPPMigratorPod)
YCL_POD(LotusDocMigratorPod)
YCL_POD(MYSQLPod)
YCL_POD(VirtualServerPod)
YCL_POD(ContentStorePod)
YCL_POD(PostgreSQL)
YCL_POD(SybaseIQ)
YCL_POD(EDC)
YCL_POD(Documentum)
YCL_POD(ObjectStore)
YCL_POD(OtherApp)
YCL_POD(SRMFS)
YCL_POD(CloudAppsPod)

#undef YCL_POD
#undef YCL_POD_VALIDATORS
#undef YCL_POD_SUPPORTS

bool SAPHANAPod::SupportsBackupSets() const { return true; }

std::unique_ptr<Pod> PodFactory::GetPod(int appType) {
    if (IsOracleType(appType)) return std::make_unique<ORAPod>(appType);
    if (IsDb2Type(appType)) return std::make_unique<DB2Pod>(appType);
    if (IsInformixType(appType)) return std::make_unique<InformixPod>(appType);
    if (IsSqlServerType(appType)) return std::make_unique<MSSQLPod>(appType);
    switch (appType) {
    case -1: case 1: case 11: case 12: case 17: case 18: case 19: case 20: case 21: case 29:
    case 33: case 34: case 36: case 38: case 42: case 43: case 63: case 64: case 74: case 85:
    case 86: case 88: case 91:                 return std::make_unique<FSPod>(appType);
    case 58: case 66: case 83:                 return std::make_unique<FSMigratorPod>(appType);
    case 5:                                    return std::make_unique<SybasePod>(appType);
    case 8: case 14: case 54:                  return std::make_unique<MSExMBPod>(appType);
    case 9: case 15: case 53:                  return std::make_unique<MSExDBPod>(appType);
    case 35: case 44: case 55:                 return std::make_unique<MSExPubPod>(appType);
    case 67: case 68:                          return std::make_unique<MSExArchiverPod>(appType);
    case 45: case 56: case 57: case 82:        return std::make_unique<MSExMigratorPod>(appType);
    case 6: case 51: case 59: case 77:         return std::make_unique<LotusNotesDBPod>(appType);
    case 7: case 52: case 60:                  return std::make_unique<LotusNotesDocPod>(appType);
    case 32: case 69:                          return std::make_unique<MSSharePointDBPod>(appType);
    case 46: case 78:                          return std::make_unique<MSSharePointDocPod>(appType);
    case 71:                                   return std::make_unique<GroupwiseDBPod>(appType);
    case 10:                                   return std::make_unique<NDSPod>(appType);
    case 24: case 48:                          return std::make_unique<SDMPod>(appType);
    case 61: case 79:                          return std::make_unique<SAPPod>(appType);
    case 135:                                  return std::make_unique<SAPHANAPod>(appType);
    case 25: case 40:                          return std::make_unique<ProxyHostPod>(appType);
    case 41:                                   return std::make_unique<ADPod>(appType);
    case 65: case 75: case 76: case 87:        return std::make_unique<ImageLevelPod>(appType);
    case 73:                                   return std::make_unique<NSMigratorPod>(appType);
    case 13:                                   return std::make_unique<NASNDMPPod>(appType);
    case 47: case 50: case 84: case 107:       return std::make_unique<YRPod>(appType);
    case 89:                                   return std::make_unique<SPPMigratorPod>(appType);
    case 90:                                   return std::make_unique<LotusDocMigratorPod>(appType);
    case 104:                                  return std::make_unique<MYSQLPod>(appType);
    case 106: case 130:                        return std::make_unique<VirtualServerPod>(appType);
    case 124:                                  return std::make_unique<ContentStorePod>(appType);
    case 125:                                  return std::make_unique<PostgreSQL>(appType);
    case 126:                                  return std::make_unique<SybaseIQ>(appType);
    case 127:                                  return std::make_unique<EDC>(appType);
    case 128:                                  return std::make_unique<Documentum>(appType);
    case 131:                                  return std::make_unique<ObjectStore>(appType);
    case 600:                                  return std::make_unique<SRMFS>(appType);
    case 134:                                  return std::make_unique<CloudAppsPod>(appType);
    default:                                   return nullptr;
    }
}
