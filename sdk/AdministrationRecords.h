#pragma once
// Requests of the administration, security and scripting commands: client
// readiness, users and their passwords, agent passwords, the generic XML
// request and its help, automatic update, client registration, log
// collection, pass-phrases and encryption properties, and the records of
// the retired capture and merge commands.

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "sdk/OptionFlags.h"
#include "sdk/SessionRecords.h"

// ---------------------------------------------------------------------------
// Client readiness

struct _YCheckReadiness {  // YSDKCheckReadiness
    int clientId = 0;
};

struct _YCheckReadinessInfo {
    std::string summary;         // printed as "Summary:%S"
    std::string detailedReport;  // printed as "Detailed Report:%S"
    bool ready = true;
    bool partlyReady = true;
};

// ---------------------------------------------------------------------------
// Users and passwords

struct _YSetOrvantaUserParameters {  // YSDKSetOrvantaUser
    int operation = 0;  // 1 create a user, 3 change the password, 171 change the groups
    int userId = 0;
    char fullName[256] = {};
    char loginName[256] = {};
    char password[128] = {};
    char secondPassword[128] = {};
    std::vector<std::string> descriptionLines;
    char email[1024] = {};
    char secondText[1024] = {};
    int passwordAgingDays = 0;
    int reserved = 0;
    int loginEnabled = 1;  // 2 disables the login
    std::vector<int> groupIds;
};

// The agent's account and Oracle connect settings, read from the console.
struct _YChangePasswordsParameters {  // YSDKChangePasswords
    int clientId = 0;
    char clientName[1024] = {};
    int appType = 0;
    char appName[1024] = {};
    int instanceId = 0;
    char instanceName[1024] = {};
    int backupSetId = 0;
    char backupSetName[1024] = {};
    int subclientId = 0;
    char subclientName[1024] = {};
    char userName[1024] = {};
    char password[1024] = {};
    char catalogConnectUser[1024] = {};
    char catalogConnectPassword[1024] = {};
    char catalogServiceName[1024] = {};
    char connectUser[1024] = {};
    char connectPassword[1024] = {};
    char connectServiceName[1024] = {};
};

// ---------------------------------------------------------------------------
// Generic XML request and its help

// One replacement of an option value in the input XML.
struct _optVal {
    std::string name;
    std::string value;
};

struct _YExecuteParams {  // YSDKQExecute
    std::string requestTag;   // -req
    std::string requestText;  // the XML request
    std::list<_optVal> options;
    bool insert = false;      // -insert
    std::string moniker;      // -op
    int flags = 0;            // of a calling program that hands in the request text
    std::string requestFormat;   // -inFormat
    std::string responseFormat;  // -outFormat
    std::string outputFile;      // -file
    std::string binaryRequestFile;  // the -af path when the request format is "bin"
};

struct _YExecuteInfo {
    std::string response;
    int64_t exitValue = 0;  // filled by the SDK
};

struct _YHelpParams {  // YSDKGetHelp
    int kind = 0;  // 2 help, 3 more help
    std::string reserved;
    std::string requestText;
    std::string requestTag;  // -req
};

struct _YHelpOptions {
    char name[1024] = {};
    std::string description;
};

struct _YHelpInfo {
    std::string title;
    std::list<_YHelpOptions> options;
};

// ---------------------------------------------------------------------------
// Automatic update, registration, logs

// The option flags stay unterminated until the update command sets
// position 17 and a NUL at position 19.
struct _YYendralUpdateParameters {  // YSDKYendralUpdate
    int clientId = 0;
    char clientName[1024] = {};
    char options[1024];
    bool reboot = false;

    _YYendralUpdateParameters() { fillOptionFlags(options, false); }
};

struct _YYendralUpdateInfo {
    int64_t jobId = 0;  // -1: no job was started
};

struct _YRegisterParameters {  // YSDKRegister
    char clientHostName[1024] = {};
    char xmlFilePath[1024] = {};
    char displayName[1024] = {};
    int port = 0;   // communications-service (KSD) port
    int flags = 0;  // bit 0 dock, bit 1 roaming
};

struct _YSendLogs {  // YSDKSendLogs
    std::string destinationPath;  // -dpath
    int64_t jobId = 0;
};

// ---------------------------------------------------------------------------
// Pass-phrases and encryption properties

struct _YCLSetPassPhraseParameters {  // YSDKSetPassPhrase
    int clientId = 0;
    std::string passPhrase;     // encrypted form
    std::string newPassPhrase;  // encrypted form; empty when a pass-phrase is created
};

// -1 leaves a setting unchanged.
struct _YClientEncryptionProps {
    int clientId = 0;
    int encryptData = 0;  // 1 when data is encrypted
    int cipher = -1;      // 2 "blowfish", 3 "aes", 4 "serpent", 5 "twofish", 6 "3-des", 8 "gost"
    int keyLength = -1;   // 128 or 256
    int restoreAccess = -1;
    int directMediaAccess = -1;
    int syntheticFull = -1;
};

struct _YCLSetEncryptionPropsParameters {  // YSDKSetClientEncryptionProps
    _YClientEncryptionProps properties;
    std::string passPhrase;
};

// ---------------------------------------------------------------------------
// Retired capture and merge: built and never sent.

struct _YHubcellCaptureParameters {
    std::vector<std::string> entities;
    char firstText[1024] = {};
    char secondText[1024] = {};
    char userName[256] = {};
    char password[128] = {};
    bool flag = false;
    _YTime fromTime;
    _YTime toTime;
    char thirdText[1024] = {};
};

struct _YHubcellCaptureInfo {
    std::string text;
};

struct _YHubcellMergeParameters {
    char firstText[1024] = {};
    std::string secondText;
    bool firstFlag = false;
    char userName[256] = {};
    char password[128] = {};
    bool secondFlag = false;
    char thirdText[1024] = {};
};
