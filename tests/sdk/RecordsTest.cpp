#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "sdk/Records.h"

namespace records_test {

// Builds a record by default-initialisation over storage filled with 0xAA,
// so a field that its record leaves unset shows up as 0xAA instead of the
// zero that fresh memory may happen to hold.
template <class T>
class Dirty {
public:
    Dirty() {
        std::memset(storage_, 0xAA, sizeof storage_);
        record_ = new (storage_) T;
    }
    ~Dirty() { record_->~T(); }
    Dirty(const Dirty&) = delete;
    Dirty& operator=(const Dirty&) = delete;

    T& operator*() { return *record_; }
    T* operator->() { return record_; }

private:
    alignas(T) unsigned char storage_[sizeof(T)];
    T* record_;
};

template <std::size_t N>
std::string bytesOf(const char (&field)[N]) {
    return std::string(field, N);
}

std::string zeros(std::size_t size) { return std::string(size, '\0'); }

std::string optionFlags(std::size_t size, bool terminated) {
    std::string flags(size, '0');
    if (terminated) flags.back() = '\0';
    return flags;
}

struct BytesCase {
    const char* field;
    std::function<std::string()> actual;
    std::string expected;
};

void expectBytes(const BytesCase& c) {
    const std::string actual = c.actual();
    ASSERT_EQ(actual.size(), c.expected.size()) << c.field;
    EXPECT_TRUE(actual == c.expected) << c.field << ": first difference at "
                                      << std::mismatch(actual.begin(), actual.end(), c.expected.begin()).first -
                                             actual.begin();
}

TEST(RecordsTest, OptionFlagStringsArePrefilledWithZeroCharacters) {
    const BytesCase cases[] = {
        {"backup advanced options", [] { Dirty<_YBackupParameters> r; return bytesOf(r->advancedOptions); },
         optionFlags(1024, true)},
        {"disaster-recovery backup options", [] { Dirty<_YERBackupParameters> r; return bytesOf(r->options); },
         optionFlags(1024, true)},
        {"auxiliary copy options", [] { Dirty<_YAuxCopyParameters> r; return bytesOf(r->options); },
         optionFlags(1024, false)},
        {"prune by job id server", [] { Dirty<_YPruneDataByJobIdParameters> r; return bytesOf(r->server); },
         optionFlags(256, false)},
        {"prune by store id server", [] { Dirty<_YPruneDataBySIDBStoreIdParameters> r; return bytesOf(r->server); },
         optionFlags(256, false)},
        {"restore advanced options", [] { Dirty<_YRestoreParameters> r; return bytesOf(r->advancedOptions); },
         optionFlags(1024, true)},
        {"database restore Oracle options",
         [] { Dirty<_YDBRestoreParameters> r; return bytesOf(r->oracle.advancedOptions); }, optionFlags(1024, true)},
        {"update options", [] { Dirty<_YYendralUpdateParameters> r; return bytesOf(r->options); },
         optionFlags(1024, false)},
    };
    for (const BytesCase& c : cases) expectBytes(c);
}

TEST(RecordsTest, FixedTextsAreClearedOverTheirWholeSize) {
    const BytesCase cases[] = {
        {"session host", [] { Dirty<_YInitializeParameters> r; return bytesOf(r->hubserveHost); }, zeros(256)},
        {"session second host", [] { Dirty<_YInitializeParameters> r; return bytesOf(r->secondHost); }, zeros(256)},
        {"token contents client name",
         [] { Dirty<_YSDKTokenFileContents> r; return bytesOf(r->hubserveClientName); }, zeros(1024)},
        {"login password", [] { Dirty<_YLoginParameters> r; return bytesOf(r->password); }, zeros(128)},
        {"client operating system", [] { Dirty<_YClientInfo> r; return bytesOf(r->operatingSystem); }, zeros(1024)},
        {"alert creator", [] { Dirty<_YAlertInfo> r; return bytesOf(r->creator); }, zeros(256)},
        {"media last restore time", [] { Dirty<_YMediaInfo> r; return bytesOf(r->lastRestoreTime); }, zeros(1024)},
        {"discovered content name", [] { Dirty<_YDiscoverContentInfo> r; return bytesOf(r->name); }, zeros(1024)},
        {"Oracle catalog user", [] { Dirty<_YSetOracleInstanceParameters> r; return bytesOf(r->catalogUser); },
         zeros(1024)},
        {"backup transportable snapshot", [] { Dirty<_YBackupParameters> r; return bytesOf(r->transportableSnap); },
         zeros(1)},
        {"restore untouched block", [] { Dirty<_YRestoreParameters> r; return bytesOf(r->reserved2); }, zeros(1028)},
        {"Oracle RMAN log file", [] { Dirty<_YDBRestoreParameters> r; return bytesOf(r->oracle.rmanLogFile); },
         zeros(1025)},
        {"copy request resource pool",
         [] { Dirty<_YSetStoragePolicyCopyParameters> r; return bytesOf(r->resourcePool); }, zeros(1024)},
        {"user second text", [] { Dirty<_YSetOrvantaUserParameters> r; return bytesOf(r->secondText); },
         zeros(1024)},
        {"rule text", [] { Dirty<_YTRRuleInfo> r; return bytesOf(r->text); }, zeros(1024)},
        {"location description", [] { Dirty<_YSetLocationParameters> r; return bytesOf(r->description); },
         zeros(3072)},
    };
    for (const BytesCase& c : cases) expectBytes(c);
}

TEST(RecordsTest, SessionRequestDefaultsLeaveTheSdkToChoose) {
    Dirty<_YInitializeParameters> r;
    EXPECT_EQ(r->hubserveHost[0], '\0');
    EXPECT_TRUE(r->tokenFile.empty());
    EXPECT_TRUE(r->token.empty());
    EXPECT_TRUE(r->hubserveClientName.empty());
    EXPECT_FALSE(r->flag1);
    EXPECT_FALSE(r->flag2);
    EXPECT_TRUE(r->flag3);
    EXPECT_EQ(r->reserved, 0);
}

struct NumberCase {
    const char* field;
    std::function<int64_t()> actual;
    int64_t expected;
};

TEST(RecordsTest, NumbersStartFromTheirGivenDefaults) {
    const NumberCase cases[] = {
        // -1: not given
        {"backup retry hours", [] { Dirty<_YBackupParameters> r; return r->retryHours; }, -1},
        {"backup retry count", [] { Dirty<_YBackupParameters> r; return r->retryCount; }, -1},
        {"backup disk ratio", [] { Dirty<_YBackupParameters> r; return r->diskRatio; }, -1},
        {"archive log start LSN", [] { Dirty<_YCLArchiveLogParam> r; return r->startLsn; }, -1},
        {"archive log end SCN", [] { Dirty<_YCLArchiveLogParam> r; return r->endScn; }, -1},
        {"disaster-recovery retry count", [] { Dirty<_YERBackupParameters> r; return r->retryCount; }, -1},
        {"auxiliary copy retry hours", [] { Dirty<_YAuxCopyParameters> r; return r->retryHours; }, -1},
        {"data aging retry count", [] { Dirty<_YAgeDataParameters> r; return r->retryCount; }, -1},
        {"restore retry hours", [] { Dirty<_YRestoreParameters> r; return r->retryHours; }, -1},
        {"restore retry count", [] { Dirty<_YRestoreParameters> r; return r->retryCount; }, -1},
        {"database restore retry hours", [] { Dirty<_YDBRestoreParameters> r; return r->retryHours; }, -1},
        {"database restore retry count", [] { Dirty<_YDBRestoreParameters> r; return r->retryCount; }, -1},
        {"job retention for ever", [] { Dirty<_YJobRetentionParameters> r; return r->retainForever; }, -1},
        {"jobs result last field", [] { Dirty<_YGetJobsInfo> r; return r->reserved; }, -1},
        {"schedules day of the week", [] { Dirty<_YGetSchedulesParameters> r; return r->dayOfWeek; }, -1},
        {"schedules hour", [] { Dirty<_YGetSchedulesParameters> r; return r->hour; }, -1},
        {"encryption cipher", [] { Dirty<_YClientEncryptionProps> r; return r->cipher; }, -1},
        {"encryption key length", [] { Dirty<_YClientEncryptionProps> r; return r->keyLength; }, -1},
        {"encryption restore access", [] { Dirty<_YClientEncryptionProps> r; return r->restoreAccess; }, -1},
        {"encryption direct media access", [] { Dirty<_YClientEncryptionProps> r; return r->directMediaAccess; }, -1},
        {"encryption synthetic full", [] { Dirty<_YClientEncryptionProps> r; return r->syntheticFull; }, -1},
        // other given defaults
        {"encryption client id", [] { Dirty<_YClientEncryptionProps> r; return r->clientId; }, 0},
        {"encryption data flag", [] { Dirty<_YClientEncryptionProps> r; return r->encryptData; }, 0},
        {"schedules third value", [] { Dirty<_YGetSchedulesParameters> r; return r->reserved; }, 0},
        {"jobs result count", [] { Dirty<_YGetJobsInfo> r; return r->count; }, 0},
        {"snaps Hubcell id", [] { Dirty<_YGetSnapsParameters> r; return r->hubcellId; }, 2},
        {"snap request Hubcell id", [] { Dirty<_YCLSnapParams> r; return r->hubcellId; }, 2},
        {"summary report last hours", [] { Dirty<_YJobSummaryReportParameters> r; return r->lastHours; }, 24},
        {"job history job type", [] { Dirty<_YGetJobHistoryParameters> r; return r->jobType; }, 1},
        {"job history status mask", [] { Dirty<_YGetJobHistoryParameters> r; return r->statusMask; }, 0},
        {"Oracle block size", [] { Dirty<_YSetOracleInstanceParameters> r; return r->blockSize; }, 262144},
        {"Oracle catalog flag", [] { Dirty<_YSetOracleInstanceParameters> r; return r->useCatalog; }, 1},
        {"Oracle log backup streams", [] { Dirty<_YSetOracleInstanceParameters> r; return r->logBackupStreams; }, 1},
        {"Oracle compression", [] { Dirty<_YSetOracleInstanceParameters> r; return r->compression; }, 2},
        {"Oracle network bandwidth", [] { Dirty<_YSetOracleInstanceParameters> r; return r->networkBandwidth; }, 500},
        {"DB2 compression", [] { Dirty<_YSetDb2InstanceParameters> r; return r->compression; }, 2},
        {"DB2 network agents", [] { Dirty<_YSetDb2InstanceParameters> r; return r->networkAgents; }, 1},
        {"DB2 network bandwidth", [] { Dirty<_YSetDb2InstanceParameters> r; return r->networkBandwidth; }, 500},
        {"DB2 last value", [] { Dirty<_YSetDb2InstanceParameters> r; return r->reserved; }, 0},
        {"SQL Server first value", [] { Dirty<_YSetSQLInstanceParameters> r; return r->reserved1; }, 0},
        {"SQL Server second value", [] { Dirty<_YSetSQLInstanceParameters> r; return r->reserved2; }, 300},
        {"backup set compression", [] { Dirty<_YSetBackupSetParameters> r; return r->compression; }, 2},
        {"backup set network agents", [] { Dirty<_YSetBackupSetParameters> r; return r->networkAgents; }, 2},
        {"subclient compression", [] { Dirty<_YSetSubclientParameters> r; return r->compression; }, 2},
        {"subclient network agents", [] { Dirty<_YSetSubclientParameters> r; return r->networkAgents; }, 2},
        {"subclient data streams", [] { Dirty<_YSetSubclientParameters> r; return r->dataStreams; }, 1},
        {"subclient log streams", [] { Dirty<_YSetSubclientParameters> r; return r->logStreams; }, 1},
        {"subclient single instancing", [] { Dirty<_YSetSubclientParameters> r; return r->singleInstancing; }, 1},
        {"subclient preserved value", [] { Dirty<_YSetSubclientParameters> r; return r->preservedValue; }, 1},
        {"subclient SRM mark", [] { Dirty<_YSetSubclientParameters> r; return r->srmMark; }, 0},
        {"subclient data readers", [] { Dirty<_YSetSubclientParameters> r; return r->dataReaders; }, 1},
        {"user login enabled", [] { Dirty<_YSetOrvantaUserParameters> r; return r->loginEnabled; }, 1},
        {"replication set recovery point", [] { Dirty<_YCLCreateRepsetNewParameters> r; return r->allowRecoveryPoint; },
         1},
        {"readiness ready", [] { Dirty<_YCheckReadinessInfo> r; return r->ready; }, 1},
        {"readiness partly ready", [] { Dirty<_YCheckReadinessInfo> r; return r->partlyReady; }, 1},
        {"media contents by job ids", [] { Dirty<_YCLGetMediaContentsParams> r; return r->byJobIds; }, 0},
        {"media contents with keys", [] { Dirty<_YCLGetMediaContentsParams> r; return r->withEncryptionKeys; }, 0},
        {"media contents get jobs", [] { Dirty<_YCLGetMediaContentsParams> r; return r->getJobs; }, 1},
        {"media operation drive id", [] { Dirty<_YMediaExportParams> r; return r->driveId; }, 0},
        {"replication pair creation time", [] { Dirty<_YCLCreateReplicationPairParameters> r; return r->creationTime; },
         0},
    };
    for (const NumberCase& c : cases) EXPECT_EQ(c.actual(), c.expected) << c.field;
}

TEST(RecordsTest, DefaultJobsResultHoldsNoArray) {
    Dirty<_YGetJobsInfo> r;
    EXPECT_EQ(r->jobs, nullptr);
}

TEST(RecordsTest, NestedRecordsStartAtTheirOwnDefaults) {
    Dirty<_YSetTapetrailPolicyParameters> policy;
    EXPECT_TRUE(policy->copies.empty());
    EXPECT_TRUE(policy->sources.empty());
    EXPECT_EQ(policy->destination.id, 0);
    EXPECT_EQ(policy->destination.name[0], '\0');
    EXPECT_EQ(policy->transit.type, 0);
    for (int value : policy->rule.values) EXPECT_EQ(value, 0);

    Dirty<_YDBRestoreParameters> restore;
    EXPECT_EQ(restore->oracle.advancedOptions[1023], '\0');
    EXPECT_TRUE(restore->sql.pointInTime.dateTime.empty());
    EXPECT_EQ(restore->informix.optionMask, 0);
    EXPECT_EQ(restore->db2.copyPrecedence, 0);
}

struct SizeCase {
    const char* element;
    std::size_t actual;
    std::size_t expected;
};

TEST(RecordsTest, ListingElementsKeepTheSizesTheSdkHandsOver) {
    const SizeCase cases[] = {
        {"agent type", sizeof(_YAppTypeInfo), 1032},
        {"client", sizeof(_YClientInfo), 2064},
        {"instance", sizeof(_YInstanceInfo), 7176},
        {"backup set", sizeof(_YBackupSetInfo), 4112},
        {"subclient", sizeof(_YSubclientInfo), 5224},
        {"storage policy", sizeof(_YStoragePolicyInfo), 1040},
        {"storage policy copy", sizeof(_YStoragePolicyCopyInfo), 1040},
        {"client group", sizeof(_YClientGroupInfo), 1056},
        {"client group member", sizeof(_YClientGroupAssoc), 16},
        {"schedule policy", sizeof(_YSchedulePolicyInfo), 1072},
        {"schedule slot", sizeof(_YScheduleInfo), 1120},
        {"alert", sizeof(_YAlertInfo), 3332},
        {"snapshot", sizeof(_YSnapInfo), 200},
        {"global filter set", sizeof(_YGlobalFilterInfo), 32},
        {"filter", sizeof(_YFilterInfo), 1028},
        {"media agent", sizeof(_YMediaAgentInfo), 1028},
        {"library", sizeof(_YMediaLibraryInfo), 1064},
        {"master drive pool", sizeof(_YMasterDrivePoolInfo), 1028},
        {"scratch pool", sizeof(_YScratchPoolInfo), 1028},
        {"drive", sizeof(_YDriveInfo), 1032},
        {"drive pool", sizeof(_YDrivePoolInfo), 1056},
        {"medium", sizeof(_YMediaInfo), 17424},
        {"SQL Server database", sizeof(_YSQLDBInfo), 2152},
        {"replication set", sizeof(_YReplicationSetInfo), 1072},
        {"replication pair", sizeof(_YReplicationPairInfo), 1104},
        {"location", sizeof(_YLocationInfo), 1032},
        {"user group", sizeof(_YOrvantaUserGroupInfo), 1036},
        {"user", sizeof(_YOrvantaUserInfo), 2052},
        {"quick medium", sizeof(_YQuickMediaInfo), 8196},
        {"container", sizeof(_YContainerInfo), 2056},
        {"media shelf", sizeof(_YMediaShelfInfo), 1028},
        {"Iron Mountain ID", sizeof(_YIronMountainInfo), 1028},
        {"Tapetrail policy", sizeof(_YTapetrailPolicyInfo), 2116},
        {"Tapetrail action", sizeof(_YTRActionInfo), 6196},
        {"job history", sizeof(_YJobHistoryInfo), 11288},
        {"job", sizeof(_YJobInfo), 13352},
        {"discovered content", sizeof(_YDiscoverContentInfo), 1024},
        {"media contents job", sizeof(_YCLJobInfo), 584},
        {"media contents chunk", sizeof(_YCLChunkInfo), 48},
        {"Tapetrail copy", sizeof(_YTRSPCopyInfo), 2056},
    };
    for (const SizeCase& c : cases) EXPECT_EQ(c.actual, c.expected) << c.element;
}

TEST(RecordsTest, CopiedTimeOwnsItsOwnTexts) {
    _YTime source;
    source.kind = 3;
    source.dateTime = "2024/01/31 23:59:58 with enough text to live on the heap";
    source.secondText = "second text long enough to be allocated outside the record";
    source.value1 = 7;
    source.value2 = -9;

    _YTime copy = source;
    EXPECT_EQ(copy.kind, 3);
    EXPECT_EQ(copy.dateTime, source.dateTime);
    EXPECT_EQ(copy.secondText, source.secondText);
    EXPECT_EQ(copy.value1, 7);
    EXPECT_EQ(copy.value2, -9);
    EXPECT_NE(copy.dateTime.data(), source.dateTime.data());
    EXPECT_NE(copy.secondText.data(), source.secondText.data());

    source.dateTime.assign("changed");
    source.secondText.clear();
    EXPECT_EQ(copy.dateTime, "2024/01/31 23:59:58 with enough text to live on the heap");
    EXPECT_EQ(copy.secondText, "second text long enough to be allocated outside the record");

    _YTime moved = std::move(copy);
    EXPECT_EQ(moved.dateTime, "2024/01/31 23:59:58 with enough text to live on the heap");
    EXPECT_EQ(moved.value2, -9);
}

TEST(RecordsTest, CopiedDatabaseEntryCopiesItsTimeAndTexts) {
    _YSQLDBInfo source;
    source.id = 12;
    source.dateTime.dateTime = "01/02/2024 10:00:00";
    std::strcpy(source.name, "master");
    std::strcpy(source.secondText, "x");

    _YSQLDBInfo copy = source;
    source.dateTime.dateTime.clear();
    source.name[0] = '\0';

    EXPECT_EQ(copy.id, 12);
    EXPECT_EQ(copy.dateTime.dateTime, "01/02/2024 10:00:00");
    EXPECT_STREQ(copy.name, "master");
    EXPECT_STREQ(copy.secondText, "x");
}

TEST(RecordsTest, CopiedJobOwnsItsFailureReasons) {
    _YJobInfo source{};
    source.id = 41;
    std::strcpy(source.status, "Pending");
    source.reasons.push_back({5, "media not available"});
    source.percentComplete = 60;

    _YJobInfo copy = source;
    source.reasons[0].text = "changed";
    source.reasons.push_back({7, "second"});

    EXPECT_EQ(copy.id, 41);
    EXPECT_STREQ(copy.status, "Pending");
    EXPECT_EQ(copy.percentComplete, 60);
    ASSERT_EQ(copy.reasons.size(), 1u);
    EXPECT_EQ(copy.reasons[0].code, 5);
    EXPECT_EQ(copy.reasons[0].text, "media not available");
}

TEST(RecordsTest, ReplicationPairRequestRendersForTheLog) {
    _YCLCreateReplicationPairParameters request;
    request.kind = 1;
    request.clientId = 5;
    std::strcpy(request.clientName, "client1");
    request.appType = 47;
    std::strcpy(request.appName, "Y_REPLICATION");
    request.replicationSetName = "set A";
    request.replicationSetId = 3;
    request.creationTime = 1700000000;
    request.sourcePath = "/data/src";
    request.destinationPath = "/data/dst";

    EXPECT_EQ(request.c_str(),
              "\nClient Id: [5]\nClient Name: [client1]\nDatapod Name: [47]\nrepset Name: [set A]\n"
              "repset Id: [3]\nsource Path: [/data/src]\ndestination Path: [/data/dst]\n");
}

TEST(RecordsTest, ReplicationPairRenderingStopsAtTheEndOfAnUnterminatedName) {
    _YCLCreateReplicationPairParameters request;
    std::memset(request.clientName, 'c', sizeof request.clientName);

    const std::string text = request.c_str();
    EXPECT_NE(text.find("Client Name: [" + std::string(1024, 'c') + "]\n"), std::string::npos);
}

}  // namespace records_test
