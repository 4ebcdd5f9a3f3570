#pragma once
// Small lookups that several commands share: the date-time reader and writer,
// the job-operation words, the subclient content checks, and the texts and
// tests of locations, schedule policies, replication pairs and platforms.

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "sdk/Records.h"
#include "ycommand/Export.h"
#include "ycommand/OutputMode.h"

// Codes of the lookups.
constexpr int kTimeFieldOutOfRange = 789;    // 0x315
constexpr int kTimeDoesNotExist = 790;       // 0x316
constexpr int kExchangeContentMalformed = 800;

// The operation code of a job-operation word (any case); 0 for null or an unknown word.
int32_t GetJobOperationId(const char* word);
// Whether a job in this state (any case) accepts the operation.
bool IsValidOperation(const char* state, int operation);

// Reads "A/B/C hour:minute:second" (month/day/year, or year/month/day when A is
// 13 or more) as a local date-time. Answers 0, 789 for a field out of range
// (seconds unchanged) or 790 for a date-time that does not exist; from the
// range check on, seconds receives mktime's result.
int VerifyTimeFormat(const std::string& text, int64_t& seconds);
int VerifyTimeFormat(std::string text);
// Writes the local date-time of seconds as "month/day/year hour:minute:second"
// without leading zeros.
YCMD_API void ConvertToStrTime(int32_t seconds, std::string& text);

// 0, 800 (an Exchange database entry that is not "group\database") or 0x311
// (a whole root "/" or "\" for any other agent type).
int ValidateSubclientContent(std::list<std::string> content, int appType);
// For the Exchange database agent types: appends to matches every discovered
// name that starts with an entry (any case). The first entry that matches
// nothing is reported on a formatter of its own (name, mode, out) with the
// discovered names, and answers 0x321. Other agent types answer 0 at once.
int ContentDuplicateCheck(std::list<std::string> content, const _YDiscoverContentInfo* discovered, int count,
                          int appType, std::vector<std::string>& matches, const char* name,
                          YAPI_OutputMode mode, std::string* out);
// Appends the wildcard marker "\/\/" to every entry.
void FixWildCardContent(std::list<std::string>& content);

// Static texts, never to be released.
const char* GetLocationName(int32_t type);
const char* GetScheduledPolicyStatus(bool disabled);
const char* GetReplicationPairState(int32_t state);

// Whether a platform type id belongs to the Unix family.
bool YCLIsUnix(int32_t platform);
// No path counts as a UNC path on this platform.
YCMD_API bool isUNCPath(const char* path);
