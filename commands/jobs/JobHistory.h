#pragma once
// What the job history listing (ylist jobhistory) shares with the last backup
// job (ylist lastjob): the filter of client, agent type, instance, backup set
// and subclient, checked before the session opens and resolved to ids in it;
// the column helper of the listing; and the reader of a job's start time.

#include <cstdint>
#include <ctime>
#include <string>

#include "sdk/Records.h"
#include "services/CommandFrame.h"

struct JobHistoryFilter {
    // Names as typed; an empty text counts as not given.
    std::string client, agent, instance, backupSet, subclient;
    // Ids as the resolution found them, 0 for a level not resolved.
    int clientId = 0;
    int appType = 0;
    int instanceId = 0;
    int backupSetId = 0;
    int subclientId = 0;
    // Capability answers of the agent type.
    bool hasInstances = false;
    bool hasBackupSets = false;
};

// Before the session: the agent type of -a from the catalogue and its
// capability object (0x303 "Unsupported Datapod Type %S" for either missing,
// 1); without -a, any of -i, -b or -s is 0x302 "Datapod not specified" (1).
// Then every name must fit the request fields it goes to (0x305, 1).
Stop CheckJobHistoryFilter(OutputFormatter& out, JobHistoryFilter& filter);

// In the session: the client (exact name, last match), the agent type
// installed on it, then the instance, backup set and subclient as far as
// names were typed. A failed check has shown its error and stops with 2.
Stop ResolveJobHistoryFilter(OutputFormatter& out, JobHistoryFilter& filter);

// The ids of the filter in the request.
void FillJobHistoryRequest(const JobHistoryFilter& filter, _YGetJobHistoryParameters& request);

// Appends a visible column after the last one; nothing when out is null.
void InsertColumn(OutputFormatter* out, const char* title, int type, int width);

// "year/month/day hour:minute:second" read as local standard time, daylight
// saving time off also on a summer date; a number that cannot be read counts
// as 0. mktime's result, -1 included.
time_t ToUnixTime(std::string text);
