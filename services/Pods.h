#pragma once
// Capability classes of the data agents: whether an agent type has instances,
// backup sets and subclients, and which backup and restore option bits it
// accepts. The objects hold nothing but the agent type id they were made for.

#include <cstdint>
#include <memory>

// What a backup validator may look at: only the leading text is read.
struct PodBackupParams {
    char text[1024] = {};
};

// What a restore validator may look at: no validator reads it.
struct PodRestoreParams {};

class Pod {
public:
    virtual bool SupportsInstances() const = 0;
    virtual bool SupportsBackupSets() const = 0;
    virtual bool SupportsSubclients() const = 0;
    // Both validators answer 0 when every requested bit is allowed, else the
    // value of the lowest requested bit that is not.
    virtual uint64_t ValidateBackupOptions(uint64_t options, PodBackupParams params) const = 0;
    virtual uint64_t ValidateRestoreOptions(uint64_t options, PodRestoreParams params) const = 0;

    // Objects are released through a Pod pointer.
    virtual ~Pod() = default;

    int64_t AppType() const { return appType_; }

protected:
    explicit Pod(int64_t appType) : appType_(appType) {}

    int64_t appType_;
};

// Every capability class declares the same five operations; Pods.cpp answers
// them from the class's row of the capability table.
#define YCL_DECLARE_POD(Class)                                                                     \
    class Class : public Pod {                                                                     \
    public:                                                                                        \
        explicit Class(int64_t appType) : Pod(appType) {}                                          \
        bool SupportsInstances() const override;                                                   \
        bool SupportsBackupSets() const override;                                                  \
        bool SupportsSubclients() const override;                                                  \
        uint64_t ValidateBackupOptions(uint64_t options, PodBackupParams params) const override;   \
        uint64_t ValidateRestoreOptions(uint64_t options, PodRestoreParams params) const override; \
    };

YCL_DECLARE_POD(FSPod)
YCL_DECLARE_POD(FSMigratorPod)
YCL_DECLARE_POD(ORAPod)
YCL_DECLARE_POD(DB2Pod)
YCL_DECLARE_POD(InformixPod)
YCL_DECLARE_POD(MSSQLPod)
YCL_DECLARE_POD(SybasePod)
YCL_DECLARE_POD(MSExMBPod)
YCL_DECLARE_POD(MSExDBPod)
YCL_DECLARE_POD(MSExPubPod)
YCL_DECLARE_POD(MSExArchiverPod)
YCL_DECLARE_POD(MSExMigratorPod)
YCL_DECLARE_POD(LotusNotesDBPod)
YCL_DECLARE_POD(LotusNotesDocPod)
YCL_DECLARE_POD(MSSharePointDBPod)
YCL_DECLARE_POD(MSSharePointDocPod)
YCL_DECLARE_POD(GroupwiseDBPod)
YCL_DECLARE_POD(NDSPod)
YCL_DECLARE_POD(SDMPod)
YCL_DECLARE_POD(SAPPod)
YCL_DECLARE_POD(ProxyHostPod)
YCL_DECLARE_POD(ADPod)
YCL_DECLARE_POD(ImageLevelPod)
YCL_DECLARE_POD(NSMigratorPod)
YCL_DECLARE_POD(NASNDMPPod)
YCL_DECLARE_POD(YRPod)
YCL_DECLARE_POD(SPPMigratorPod)
YCL_DECLARE_POD(LotusDocMigratorPod)
YCL_DECLARE_POD(MYSQLPod)
YCL_DECLARE_POD(VirtualServerPod)
YCL_DECLARE_POD(ContentStorePod)
YCL_DECLARE_POD(PostgreSQL)
YCL_DECLARE_POD(SybaseIQ)
YCL_DECLARE_POD(EDC)
YCL_DECLARE_POD(Documentum)
YCL_DECLARE_POD(ObjectStore)
YCL_DECLARE_POD(OtherApp)
YCL_DECLARE_POD(SRMFS)
YCL_DECLARE_POD(CloudAppsPod)

#undef YCL_DECLARE_POD

// SAP HANA is SAP with backup sets.
class SAPHANAPod : public SAPPod {
public:
    explicit SAPHANAPod(int64_t appType) : SAPPod(appType) {}
    bool SupportsBackupSets() const override;
};

class PodFactory {
public:
    // A new capability object for the agent type, owned by the caller; null
    // for an id without a class.
    static std::unique_ptr<Pod> GetPod(int appType);
};

// The lowest set bit of requested & ~allowed, as a bit value; 0 when none.
uint64_t optcmp(uint64_t requested, uint64_t allowed);
