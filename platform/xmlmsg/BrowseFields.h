#pragma once
// The messages of an index browse, by number: the browse request with its
// options and paths, the browse response with its browse result and listed
// files, the list of responses, the progress message and the advanced options
// of a browse. The element form of a request (databrowse_BrowseRequest) and
// how each of its elements and attributes maps to these fields is described
// in docs/index-browse.md.

#include <cstdint>

#include "xmlmsg/HNMessageBase.h"

namespace xmlmsg::browse {

// The browse request.
constexpr int kRequestType = 100;
constexpr int kRequestSubtype = 92;
constexpr uint32_t kRequestClass = 0x644c8485;
constexpr FieldAddress kRequestKind{1, 1, 0xbc38bb};
constexpr FieldAddress kRequestEntity{2, 2, 0x2e7a51};     // a KsEntities::GenericEntity
constexpr FieldAddress kRequestPaths{3, 3, 0x51c3a9};      // a list of paths
constexpr FieldAddress kRequestPageSize{4, 4, 0x3f0b12};
constexpr FieldAddress kRequestSkipNode{5, 5, 0x6a1d73};
constexpr FieldAddress kRequestMode{6, 6, 0x1c88e4};
constexpr FieldAddress kRequestOptions{7, 7, 0x86869e};    // the request options
constexpr FieldAddress kRequestFromTime{8, 8, 0x47d2a0};
constexpr FieldAddress kRequestToTime{9, 9, 0x0b93f5};
constexpr FieldAddress kRequestToken{13, 13, 0x763531};

// Request kinds: list one folder, or find the files that match patterns.
constexpr int64_t kBrowseKind = 2;
constexpr int64_t kFindKind = 3;
// Modes: the latest version of each file as of the time asked, or every version.
constexpr int64_t kLatestVersionMode = 2;
constexpr int64_t kAllVersionsMode = 4;

// The request options.
constexpr int kRequestOptionsType = 100;
constexpr int kRequestOptionsSubtype = 4;
constexpr uint32_t kRequestOptionsClass = 0x64841894;
constexpr FieldAddress kRecurse{2, 2, 0x10cee4};            // 1: every file below each folder
constexpr FieldAddress kPathsArePatterns{15, 15, 0x96ff7a}; // 1: each path is a pattern over whole paths

// One path of a request.
constexpr int kPathType = 100;
constexpr int kPathSubtype = 97;
constexpr uint32_t kPathClass = 0x64a1c2d3;
constexpr FieldAddress kPathText{1, 1, 0x5d2e11};

// The browse response.
constexpr int kResponseType = 100;
constexpr int kResponseSubtype = 93;
constexpr uint32_t kResponseClass = 0x646bc10b;
constexpr FieldAddress kResponseResult{1, 1, 0xaaf72a};
constexpr FieldAddress kResponseReason{2, 2, 0x5b1e47};        // why a result is not kAnswered
constexpr FieldAddress kResponseBrowseResult{6, 9, 0x2fcb47};  // the browse result

// Results of a response.
constexpr int64_t kAnswered = 0;
constexpr int64_t kUnknownEntity = 1;
constexpr int64_t kNotSecured = 3;
constexpr int64_t kPathRefused = 4;  // a path asked for holds a "." or ".." segment

// The browse result.
constexpr int kResultType = 100;
constexpr int kResultSubtype = 98;
constexpr uint32_t kResultClass = 0x64fb1f67;
constexpr FieldAddress kResultFiles{3, 6, 0xf0da7b};  // a list of listed files

// One listed file.
constexpr int kDataType = 100;
constexpr int kDataSubtype = 99;
constexpr uint32_t kDataClass = 0x64fd9174;
constexpr FieldAddress kDataSize{2, 2, 0x9f6a89};
constexpr FieldAddress kDataBackupTime{3, 3, 0x35e001};
constexpr FieldAddress kDataVersion{4, 4, 0x4b7e19};
constexpr FieldAddress kDataPath{7, 13, 0x346425};

// The list of responses of a browse.
constexpr int kResponseListType = 100;
constexpr int kResponseListSubtype = 102;
constexpr uint32_t kResponseListClass = 0x64626849;
constexpr FieldAddress kResponses{1, 1, 0x79a8e8};

// The progress message that opens a browse: how many files it will list.
constexpr int kProgressType = 100;
constexpr int kProgressSubtype = 103;
constexpr uint32_t kProgressClass = 0x64c2d7a1;
constexpr FieldAddress kProgressFiles{1, 1, 0x2d4e6f};

// The advanced options of a browse.
constexpr int kAdvancedOptionsType = 100;
constexpr int kAdvancedOptionsSubtype = 5;
constexpr uint32_t kAdvancedOptionsClass = 0x6479e812;
constexpr FieldAddress kApplyUserAccess{15, 24, 0xdad533};

}  // namespace xmlmsg::browse
