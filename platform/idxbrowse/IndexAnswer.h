#pragma once
// Inside the index-browse stand-in: what the index answers a browse request,
// from the stand-in Hubserve's index of protected files, and the index
// settings of a store.
//
// The request's entity names the client (any case) and, when given, the agent,
// backup set and subclient. Selected are the entries of that client backed up
// between the request's from and to time (each when not 0) that the request's
// paths select (an entry stands for itself and what lies below it):
//   no paths                      every entry
//   paths are patterns (option)   each entry a pattern selects (ysdk/Paths.h
//                                 patternSelects): it matches the entry, or a
//                                 match may lie below it, or (with the
//                                 recurse option) it matches a folder above it
//   otherwise                     the entry is the folder itself, or lies in it
//                                 (with the recurse option: anywhere below
//                                 it); without the recurse option an entry
//                                 deeper in the folder is shown by the folder
//                                 directly in it on the way there, listed
//                                 once, with size 0, version 0 and the latest
//                                 backup time below it
// Paths compare as ysdk/Paths.h says, in the family of the entry's agent (of
// the agent the entity names, for an entry without a backup set). A request
// with a path that holds a "." or ".." segment, in the family of an agent of
// the client it may name or of an entry, is answered with one response of
// kPathRefused whose reason names the path and the segment.
// Mode 4 lists every version; any other mode the latest version as of the to
// time. User access information, when applied, keeps only the entries in the
// folder it names or below. Entries are listed by path and version, from the
// request's skip count on, at most the page size (when above 0) per response.

#include <memory>
#include <string>
#include <vector>

#include "sdk/YSDKResult.h"
#include "xmlmsg/BrowseMessages.h"
#include "ysdk/Calls.h"
#include "ysdk/Store.h"

namespace idxbrowse {

// The user access a browse applies: the folder a local user may see.
struct UserAccess {
    bool apply = false;
    std::string folder;
};

// The request's entity; null when it has none.
const HNMessageBase* entityOf(const HNMessageBase& request);
// How many files a response lists.
size_t filesOf(const HNMessageBase& response);

// The id of the request's client, any case, lowest id first; 0 when unknown.
YSDKResult clientOf(ysdk::Store& store, const HNMessageBase& request, int64_t* clientId);

// The responses to a request: one per page of listed files (one without files
// when none is selected), or one refusal: kUnknownEntity for a client the
// store does not hold, kPathRefused for a path with a "." or ".." segment.
YSDKResult answer(ysdk::Store& store, const HNMessageBase& request, const UserAccess& access, size_t perResponse,
                  std::vector<databrowse::BrowseResponse>* responses);

// The reason of the index server's refusal of a request without a token.
inline constexpr const char* kNotSecuredReason =
    "The index server answers only a request that carries the token of a live session.";
// A response that refuses a request: its result and the reason.
databrowse::BrowseResponse refusalResponse(int64_t result, const std::string& reason);

// Store settings: "index_v2" (the index takes user access information;
// "1" unless set to "0"), "index_secure" (the index server refuses requests
// without a token; "1" unless set to "0"), "user_access:<user>" (the access
// text of a signed-in user; empty unless set).
std::string setting(ysdk::Store& store, const std::string& key, const std::string& fallback);

// The fields of a request that tell what a command sent; never the token itself.
ysdk::Fields requestFields(const HNMessageBase& request);

// Opens the store a browse reaches: of the host, else of the host configured on the platform.
YSDKResult openStore(const std::string& host, std::unique_ptr<ysdk::Store>* store);

}  // namespace idxbrowse
