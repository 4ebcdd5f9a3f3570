#pragma once
// Requests of the library, drive and media commands: library control with
// its scratch pool description, drive control, the media operation request
// shared by export, load, mark and content deletion, media discovery and
// verification, the script request through which media verification stamps
// a barcode, and the media contents request with its result.

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "sdk/SessionRecords.h"

// ---------------------------------------------------------------------------
// Libraries and drives

struct _YSpareGroupInfo {
    int scratchPoolId = 0;
    int libraryId = 0;
    int typeFlags = 0;  // 0x01 spare, 0x20 clean, 0x10 foreign, 0x40 overwrite protect
    int lowWatermark = 0;   // -lwk
    int highWatermark = 0;  // -hwk
    int reserved = 0;       // the scratch pool command sends 9
    char defaultMediaType[1024] = {};  // -dmt
    char name[1024] = {};              // -srp
};

struct _YLibraryControlParams {  // YSDKLibraryControl
    int reserved1 = 0;
    int reserved2 = 0;
    int libraryId = 0;
    int libraryType = 0;  // 8 for a media shelf
    int operation = 0;
    int existingScratchPool = 0;  // 1 when an existing scratch pool is modified or deleted
    int scratchPoolId = 0;
    char mediaType[1024] = {};  // -mt
    _YSpareGroupInfo scratchPool;
    std::string portRanges;  // -iep
    std::string slotRanges;  // -sl
};

struct _YDriveControlParams {  // YSDKDriveControl
    int reserved1 = 0;
    int reserved2 = 0;
    int libraryId = 0;
    int libraryType = 0;
    int driveId = 0;
    int operation = 0;
    std::string mediaIdentifier;  // stamp media
};

// ---------------------------------------------------------------------------
// Media operations

// Export, prevent and allow export, load, mark and delete contents. The
// commands set to -1 the values they do not give.
struct _YMediaExportParams {  // YSDKMediaExport
    int reserved1 = 0;
    int mediaAgentId = 0;
    int libraryId = 0;
    int libraryType = 0;
    std::vector<int> mediaIds;
    int verify = 0;
    std::string exportLocation;
    std::string portRanges;  // I/E port ranges
    int reserved2 = 0;
    std::string reservedText1;
    int reserved3[4] = {};
    std::string reservedText2;
    int reserved4[2] = {};
    std::string reservedText3;
    int reserved5[2] = {};
    std::string reservedText4;
    int operation = 0;  // 18 deletes the contents of the media
    std::string mediaSide;  // load
    int driveValue = 0;     // load
    int driveId = 0;        // load
    std::string mediaAgentName;  // load
    int destinationScratchPoolId = 0;
    int exportFlags = 0;
    _YTime expiryTime;
};

struct _YDiscoverMediaParameters {  // YSDKDiscoverMedia
    int operation = 0;  // 35 for discovery
    int reserved = 0;
    int libraryId = 0;
    int libraryType = 0;
    int scratchPoolId = 0;
    char mediaType[1024] = {};
    std::vector<std::string> barcodes;
};

struct _YVerifyMediaParams {  // YSDKVerifyMedia
    int reserved1 = 0;
    int reserved2 = 0;
    int libraryId = 0;
    int mediaId = 0;
    int mediaValue = 0;
    int reserved3 = 0;
    std::string location;
    int reserved4 = 0;
    int operation = 0;  // 74 for verification
};

// ---------------------------------------------------------------------------
// Scripts run on the Hubserve (also the remote script command)

struct _YScriptInputParam {
    int type = 0;  // 0 plain text, 1 to 3 a password in the first to third form
    std::string value;
};

struct _YExecuteScriptParams {  // YSDKExecuteScript
    std::string databaseName;  // "hubserv" for the media verification
    std::string scriptName;    // "SetMediaBarcode" for the media verification
    int clientId = 0;
    int mode = 0;  // 1 run, 2 script help, 4 script parameters, 8 run with the SQL script file
    std::vector<_YScriptInputParam> inputs;
    std::string outputFormat;  // "xls"
};

struct _YExecuteScriptInfo {
    std::string output;
};

// ---------------------------------------------------------------------------
// Media contents

struct _YCLGetMediaContentsParams {  // YSDKGetMediaContents
    std::list<std::string> barcodes;
    bool byJobIds = false;            // "getenckeysforjobs"
    bool withEncryptionKeys = false;  // "getjobsandenckeys", "getenckeysforjobs"
    bool getJobs = true;              // false only for "getenckeysforjobs" without barcodes
    std::list<int64_t> jobIds;
    int storagePolicyId = 0;
    int copyId = 0;
};

struct _YCLChunkInfo {
    int64_t chunkId = 0;
    int fileMarker = 0;
    int keyLength = 0;  // the number of key bytes to print
    std::string key;
};
static_assert(sizeof(_YCLChunkInfo) == 48);

struct _YCLJobInfo {
    int64_t jobId = 0;
    int mediaId = 0;
    int reserved = 0;
    std::string jobStatus;
    std::string clientName;
    std::string appName;
    std::string backupSetName;
    std::string instanceName;
    std::string subclientName;
    std::string backupLevel;
    std::string cyclesAndSequence;
    std::string archiveFileType;
    std::string dataStatus;
    std::string backupTime;
    std::string retainTillTime;
    std::string mediaSideName;
    std::string archiveFileName;
    std::string storagePolicyAndCopy;
    std::string dataWritten;
    std::string backupSize;
    std::vector<_YCLChunkInfo> chunks;
};
static_assert(sizeof(_YCLJobInfo) == 584);

struct _YCLGetMediaContentsResp {
    int64_t reserved = 0;
    std::vector<_YCLJobInfo> jobs;
    bool showKeys = false;  // set by the SDK: the chunk keys are to be shown
};
static_assert(offsetof(_YCLGetMediaContentsResp, jobs) == 8);
