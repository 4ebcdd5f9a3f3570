#pragma once
// Subclients as the stand-in Hubserve keeps them: their settings, content,
// SQL Server databases and virtual-server content, which the admin tool can
// print since no listing shows all of them.

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/YSDKResult.h"
#include "ysdk/Store.h"

namespace ysdk::subclients {

struct SubclientRecord {
    int64_t id = 0;
    int64_t backupSetId = 0;
    std::string name;
    bool isDefault = false;
    std::string storagePolicy;
    std::string description;
    std::vector<std::string> content;
    std::vector<std::string> databases;
    int64_t inherited = 0;
    int64_t compression = 0;
    int64_t networkAgents = 0;
    std::string preBackup, postBackup, preScan, postScan;
    int64_t dataStreams = 0;
    int64_t logStreams = 0;
    int64_t singleInstancing = 0;
    int64_t srmMark = 0;
    int64_t dataReaders = 0;
    std::string virtualServerContent;
};

// The subclient of an id; kCode<"NoSuchEntity"> when there is none.
YSDKResult readSubclient(Store& store, int64_t id, SubclientRecord* record);

}  // namespace ysdk::subclients
