#include "services/AppTypes.h"

#include <cstddef>
#include <iterator>
#include <span>

#include "services/AgentFamilies.h"

// Rows: agent type id, report mask, type name.
const YCLAppType YCL_suppAppTypes[] = {
    {  33, 0x400000000,         "Y_WINDOWS_FS"},
    {  34, 0x800000000,         "Y_WINDOWS_FS_64"},
    {  78, 0x20,                "Y_SHAREPOINT_SERVER"},
    {  69, 0x10,                "Y_SHAREPOINT_SERVER"},
    {  54, 0x4000000000000,     "Y_MSEXCH_MB"},
    {  53, 0x40000000000000,    "Y_MSEXCH_DB"},
    {  55, 0x20000000000000,    "Y_MSEX_WEB"},
    {  56, 0x10000000000000,    "Y_MSEX_MIG"},
    {  35, 0x2000000000,        "Y_MSEX_PUB"},
    {   1, 0x8,                 "Y_FS"},
    {  11, 0x1000,              "Y_WIN2K_FS"},
    {  12, 0x2000,              "Y_NETWARE_FS"},
    {  18, 0x1000000,           "Y_HPUX64_FS"},
    {  20, 0x200000,            "Y_SOLARIS64_FS"},
    {  21, 0x2000000,           "Y_AIX_FS"},
    {  17, 0x800000,            "Y_HPUX_FS"},
    {  19, 0x200000,            "Y_SOLARIS_FS"},
    {  29, 0x10000000,          "Y_LINUX_FS"},
    {  33, 0x400000000,         "Y_WINXP32_FS"},
    {  34, 0x800000000,         "Y_WINXP64_FS"},
    {  36, 0x1000000000,        "Y_TRU64_FS_64"},
    {  38, 0,                   "Y_TRU64_FS_32"},
    {  42, 0x10000000000,       "Y_WINNET32_FS"},
    {  43, 0x20000000000,       "Y_WINNET64_FS"},
    {  63, 0x2000000000000000,  "Y_MAC_FS"},
    {  74, 0x2,                 "Y_FREEBSD_FS"},
    {  58, 0x400000000000000,   "Y_WINFS_MIG"},
    {  66, 0x800,               "Y_UNIXFS_MIG"},
    {  22, 0x10000,             "Y_ORACLE"},
    {  37, 0x2000000000000,     "Y_DB2"},
    {  62, 0x200000000000000,   "Y_UNIX_DB2"},
    {   3, 0x20,                "Y_INFORMIX"},
    {   4, 0,                   "Y_MSSQLSERVER"},
    {  16, 0,                   "Y_MSSQL_2K"},
    {  70, 0x1,                 "Y_MSSQL_YUKON"},
    {  81, 0x200,               "Y_MSSQL"},
    {   5, 0x8,                 "Y_SYBASE"},
    {   8, 0,                   "Y_MSEX_MB"},
    {  14, 0x20000,             "Y_MSEX2K_MB"},
    {  54, 0x4000000000000,     "Y_MSEX2003_MB"},
    {   9, 0,                   "Y_MSEX_DB"},
    {  15, 0x40000,             "Y_MSEX2K_DB"},
    {  53, 0x40000000000000,    "Y_MSEX2003_DB"},
    {  35, 0x2000000000,        "Y_MSEX55_PUB"},
    {  44, 0x80000000000,       "Y_MSEX2K_WEB"},
    {  55, 0x20000000000000,    "Y_MSEX2003_WEB"},
    {  67, 0x2,                 "Y_MSEX_ARCH"},
    {  68, 0x4,                 "Y_MSEX55_ARCH"},
    {  45, 0x40000000000,       "Y_MSEX2K_MIG"},
    {  56, 0x10000000000000,    "Y_MSEX2003_MIG"},
    {  57, 0x8000000000000,     "Y_MSEX55_MIG"},
    {   6, 0,                   "Y_LOTUS_DB"},
    {  51, 0,                   "Y_LOTUS_UNIX_DB"},
    {  59, 0x100000000000000,   "Y_LOTUS_DOMINO_DB"},
    {  77, 0x10,                "Y_LOTUS6_DB"},
    {   7, 0,                   "Y_LOTUS_DOC"},
    {  52, 0,                   "Y_LOTUS_UNIX_DOC"},
    {  60, 0x80000000000000,    "Y_LOTUS_DOMINO_DOC"},
    {  69, 0x10,                "Y_SHAREPOINT_DB"},
    {  78, 0x20,                "Y_SHAREPOINT_DOC"},
    {  71, 0x4000000,           "Y_GROUPWISE"},
    {  10, 0x4000,              "Y_NDS"},
    {  24, 0x80000000,          "Y_SDM_WIN2K"},
    {  48, 0x200000000000,      "Y_SDM_UNIX"},
    {  61, 0x1000000000000000,  "Y_SAP_ORADB"},
    {  79, 0x40,                "Y_SAP_SAPDB"},
    {  25, 0x40000000,          "Y_PROXYHOST"},
    {  40, 0x8000000000,        "Y_PROXYHOST_UNIX"},
    {  41, 0x4000000000,        "Y_ACTIVEDIR"},
    {  65, 0x1,                 "Y_IMAGELEVEL_WIN"},
    {  75, 0x4,                 "Y_IMAGELEVEL_UNIX"},
    {  76, 0x8000,              "Y_IMAGELEVEL_PROXY"},
    {  73, 0x80000,             "Y_NETSTORAGE_MIG"},
    {  13, 0x100000,            "Y_NAS"},
    {  13, 0x100000,            "Y_NDMP"},
    {  47, 0x400000000000,      "Y_REPLICATION"},
    {  50, 0x800000000000000,   "Y_REPLICATION_UNIX"},
    {  82, 0x800,               "Y_MSEXPF_MIG"},
    {  80, 0x80,                "Y_ORACLE_RAC"},
    {  83, 0x100,               "Y_NETWARE_MIG"},
    {  84, 0,                   "Y_FILE_REPLICATION"},
    {  85, 0x400,               "Y_DATA_CLASSIFICATION"},
    {  86, 0x2000,              "Y_NETWARE_LINUX"},
    {  87, 0,                   "Y_PROXYHOST_IMAGE_UNIX"},
    {  88, 0x1000,              "Y_CENTERA"},
    {  89, 0x8000,              "Y_SHAREPOINT_ARCH"},
    {  90, 0x4000,              "Y_LOTUS_DOC_MIG"},
    {  91, 0x10000,             "Y_DPM_AGENT"},
    { 103, 0,                   "Y_DB2_DPF"},
    { 104, 0,                   "Y_MYSQL"},
    { 107, 0,                   "Y_WBA"},
    {  -1, 0,                   "Y_FILESYSTEM"},
    { 106, 0,                   "Y_VIRTUAL_SERVER"},
    { 125, 0,                   "Y_POSTGRESS"},
    { 126, 0,                   "Y_SYBASE_IQ"},
    { 127, 0,                   "Y_EXTERNAL_DATA_CONNECTOR"},
    { 128, 0,                   "Y_DOCUMENTUM"},
    { 130, 0,                   "Y_FORIEGN_APPLICATIONS"},
    { 131, 0,                   "Y_OBJECT_STORE"},
    { 600, 0,                   "Y_SRM_WINFS"},
    {  64, 0x4000000000000000,  "Y_DISTRIBUTED_POD"},
    { 135, 0,                   "Y_SAP_HANA"},
    { 134, 0,                   "Y_CLOUD_APPS"},
    {   0, 0,                   "Y_UNSUPPORTED"},
};

// Release 12 and lower: no folded file system, no newer agents, and id 64 is
// the SGI file system there.
const YCLAppType YCL_suppAppTypeslessThanREL_8[] = {
    {  54, 0x4000000000000,     "Y_MSEXCH_MB"},
    {  53, 0x40000000000000,    "Y_MSEXCH_DB"},
    {  55, 0x20000000000000,    "Y_MSEX_WEB"},
    {  56, 0x10000000000000,    "Y_MSEX_MIG"},
    {  35, 0x2000000000,        "Y_MSEX_PUB"},
    {   1, 0x8,                 "Y_FS"},
    {  11, 0x1000,              "Y_WIN2K_FS"},
    {  12, 0x2000,              "Y_NETWARE_FS"},
    {  18, 0x1000000,           "Y_HPUX64_FS"},
    {  20, 0x200000,            "Y_SOLARIS64_FS"},
    {  21, 0x2000000,           "Y_AIX_FS"},
    {  17, 0x800000,            "Y_HPUX_FS"},
    {  19, 0x200000,            "Y_SOLARIS_FS"},
    {  29, 0x10000000,          "Y_LINUX_FS"},
    {  33, 0x400000000,         "Y_WINXP32_FS"},
    {  34, 0x800000000,         "Y_WINXP64_FS"},
    {  36, 0x1000000000,        "Y_TRU64_FS_64"},
    {  38, 0,                   "Y_TRU64_FS_32"},
    {  42, 0x10000000000,       "Y_WINNET32_FS"},
    {  43, 0x20000000000,       "Y_WINNET64_FS"},
    {  63, 0x2000000000000000,  "Y_MAC_FS"},
    {  64, 0x4000000000000000,  "Y_SGI_FS"},
    {  74, 0x2,                 "Y_FREEBSD_FS"},
    {  58, 0x400000000000000,   "Y_WINFS_MIG"},
    {  66, 0x800,               "Y_UNIXFS_MIG"},
    {  22, 0x10000,             "Y_ORACLE"},
    {  37, 0x2000000000000,     "Y_DB2"},
    {  62, 0x200000000000000,   "Y_UNIX_DB2"},
    {   3, 0x20,                "Y_INFORMIX"},
    {   4, 0,                   "Y_MSSQLSERVER"},
    {  16, 0,                   "Y_MSSQL_2K"},
    {  70, 0x1,                 "Y_MSSQL_YUKON"},
    {  81, 0x200,               "Y_MSSQL"},
    {   5, 0x8,                 "Y_SYBASE"},
    {   8, 0,                   "Y_MSEX_MB"},
    {  14, 0x20000,             "Y_MSEX2K_MB"},
    {  54, 0x4000000000000,     "Y_MSEX2003_MB"},
    {   9, 0,                   "Y_MSEX_DB"},
    {  15, 0x40000,             "Y_MSEX2K_DB"},
    {  53, 0x40000000000000,    "Y_MSEX2003_DB"},
    {  35, 0x2000000000,        "Y_MSEX55_PUB"},
    {  44, 0x80000000000,       "Y_MSEX2K_WEB"},
    {  55, 0x20000000000000,    "Y_MSEX2003_WEB"},
    {  67, 0x2,                 "Y_MSEX_ARCH"},
    {  68, 0x4,                 "Y_MSEX55_ARCH"},
    {  45, 0x40000000000,       "Y_MSEX2K_MIG"},
    {  56, 0x10000000000000,    "Y_MSEX2003_MIG"},
    {  57, 0x8000000000000,     "Y_MSEX55_MIG"},
    {   6, 0,                   "Y_LOTUS_DB"},
    {  51, 0,                   "Y_LOTUS_UNIX_DB"},
    {  59, 0x100000000000000,   "Y_LOTUS_DOMINO_DB"},
    {  77, 0x10,                "Y_LOTUS6_DB"},
    {   7, 0,                   "Y_LOTUS_DOC"},
    {  52, 0,                   "Y_LOTUS_UNIX_DOC"},
    {  60, 0x80000000000000,    "Y_LOTUS_DOMINO_DOC"},
    {  69, 0x10,                "Y_SHAREPOINT_DB"},
    {  78, 0x20,                "Y_SHAREPOINT_DOC"},
    {  71, 0x4000000,           "Y_GROUPWISE"},
    {  10, 0x4000,              "Y_NDS"},
    {  24, 0x80000000,          "Y_SDM_WIN2K"},
    {  48, 0x200000000000,      "Y_SDM_UNIX"},
    {  61, 0x1000000000000000,  "Y_SAP_ORADB"},
    {  79, 0x40,                "Y_SAP_SAPDB"},
    {  25, 0x40000000,          "Y_PROXYHOST"},
    {  40, 0x8000000000,        "Y_PROXYHOST_UNIX"},
    {  41, 0x4000000000,        "Y_ACTIVEDIR"},
    {  65, 0x1,                 "Y_IMAGELEVEL_WIN"},
    {  75, 0x4,                 "Y_IMAGELEVEL_UNIX"},
    {  76, 0x8000,              "Y_IMAGELEVEL_PROXY"},
    {  73, 0x80000,             "Y_NETSTORAGE_MIG"},
    {  13, 0x100000,            "Y_NAS"},
    {  47, 0x400000000000,      "Y_REPLICATION"},
    {  50, 0x800000000000000,   "Y_REPLICATION_UNIX"},
    {  82, 0x800,               "Y_MSEXPF_MIG"},
    {  80, 0x80,                "Y_ORACLE_RAC"},
    {  83, 0x100,               "Y_NETWARE_MIG"},
    {  84, 0,                   "Y_FILE_REPLICATION"},
    {  85, 0x400,               "Y_DATA_CLASSIFICATION"},
    {  86, 0x2000,              "Y_NETWARE_LINUX"},
    {  87, 0,                   "Y_PROXYHOST_IMAGE_UNIX"},
    {  88, 0x1000,              "Y_CENTERA"},
    {  89, 0x8000,              "Y_SHAREPOINT_ARCH"},
    {  90, 0x4000,              "Y_LOTUS_DOC_MIG"},
    {  91, 0x10000,             "Y_DPM_AGENT"},
    { 103, 0,                   "Y_DB2_DPF"},
    { 104, 0,                   "Y_MYSQL"},
    { 107, 0,                   "Y_WBA"},
    {   0, 0,                   "Y_UNSUPPORTED"},
};

const int64_t YCL_genericAppType[][YCL_genericAppTypeGroupSize] = {
    // "Y_FILESYSTEM": the file-system agents of every platform.
    {-1, 33, 34, 1, 11, 12, 18, 20, 21, 17, 19, 29, 33, 34, 36, 38, 42, 43, 63, 64, 74, 86, 88, 0},
};

namespace {

// The current catalogue without its end row.
constexpr std::span<const YCLAppType> kCurrentRows(YCL_suppAppTypes, std::size(YCL_suppAppTypes) - 1);

template <std::size_t N>
const char* nameOf(const YCLAppType (&table)[N], int appType) {
    const YCLAppType* row = table;
    while (row->appType != 0 && row->appType != appType) ++row;
    return row->name;
}

// The first current row named `name`; null when none.
const YCLAppType* findByName(std::string_view name) {
    for (const YCLAppType& row : kCurrentRows)
        if (row.name == name) return &row;
    return nullptr;
}

const YCLAppType* findById(int64_t appType) {
    for (const YCLAppType& row : kCurrentRows)
        if (row.appType == appType) return &row;
    return nullptr;
}

bool isGenericMember(int64_t appType) {
    for (const auto& group : YCL_genericAppType) {
        for (const int64_t* member = group + 1; *member != 0; ++member) {
            if (*member == appType) return true;
        }
    }
    return false;
}

}  // namespace

const int64_t* FindGenericAppTypeGroup(int64_t groupId) {
    for (const auto& group : YCL_genericAppType) {
        if (group[0] == groupId) return group;
    }
    return nullptr;
}

int GetAppType(std::string_view name) {
    const YCLAppType* row = findByName(name);
    return row ? static_cast<int>(row->appType) : 0;
}

int GetAppType(uint64_t reportMask) {
    for (const YCLAppType& row : kCurrentRows)
        if (row.reportMask == reportMask) return static_cast<int>(row.appType);
    return 0;
}

const char* GetAppName(int appType) { return nameOf(YCL_suppAppTypes, appType); }

const char* GetAppNamelessThanREL_8(int appType) {
    return nameOf(YCL_suppAppTypeslessThanREL_8, appType);
}

bool GetYCLIAppName(std::list<std::string>& names) {
    for (const YCLAppType& row : kCurrentRows)
        if (!isGenericMember(row.appType)) names.emplace_back(row.name);
    return true;
}

uint64_t GetAppTypeForReport(std::string_view name) {
    const YCLAppType* row = findByName(name);
    if (!row) return 0;
    if (row->appType >= 0) return row->reportMask;
    const int64_t* group = FindGenericAppTypeGroup(row->appType);
    if (!group) return 0;
    uint64_t mask = 0;
    for (const int64_t* member = group + 1; *member != 0; ++member) {
        if (const YCLAppType* memberRow = findById(*member)) mask |= memberRow->reportMask;
    }
    return mask;
}

bool isBackupSetVisibleToUser(int appType) {
    return !IsOracleType(appType) && !IsInformixType(appType);
}
