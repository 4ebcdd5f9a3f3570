#pragma once
// The codes a command ends with and the error codes it shows, in one place.

#include "sdk/ResultCodes.h"

// What a command returns.
enum ResultCode : int {
    kSuccess = 0,     // the work was done; help printed with -h counts too
    kUsageError = 1,  // unsupported option, missing or malformed value, unreadable input
    kFailure = 2,     // a failed SDK call or name check, conflicting options
    kDeclined = 3,    // the few commands that end apart: a deletion declined, a report type missing
    kWaitFailed = 0x205,  // ylist jobs -w: a wait that failed ends with the wait code it shows
};

// The error codes the library raises itself (an SDK failure shows the SDK's code).
enum ErrorCode : int {
    kNoMatch = kSdkNoRecords,         // the Hubserve answered nothing to show
    kErrActiveIncrementalPolicy = 0x10c,  // a storage policy that serves another as incremental policy
    kErrNoUniqueId = 4,               // a verified medium whose label names no other medium's unique id
    kErrEmptyOutput = 0x201,          // a server script that answered no output
    kErrTimeOutOfRange = 789,         // a date-time field out of range
    kErrNotATime = 790,               // not a real date and time
    kErrExchangeContent = 800,        // malformed Exchange database content
    kErrIndexBrowse = 0x10c,          // an index browse failed, or its destination file cannot be opened or written
    kErrUnsupportedOption = 0x301,
    kErrMissingValue = 0x302,         // also a key without a value in an argument file
    kErrInvalidArgument = 0x303,      // invalid value, name not found or duplicate, conflicting options
    kErrRefused = 0x304,              // refused operation or unreadable input
    kErrTooLong = 0x305,              // a value that does not fit its field
    kErrArgumentFile = 0x30a,         // an argument file that cannot be opened
    kErrRequestNotMade = 0x30a,       // ycurl's web request object that cannot be made
    kErrInvalidContent = kSdkContentIsWholeRoot,  // invalid subclient content
    kErrLibraryDisabled = 0x31c,
    kErrEmptyPassword = 0x31d,        // an empty password in an argument file
    kErrInvalidDay = 0x319,           // a weekday outside 0 to 6
    kErrInvalidHour = 0x31a,          // an hour outside 0 to 23
    kErrNotDiscovered = kSdkContentNotDiscovered,  // content not among the discovered contents
    kErrWriteFailed = 0x70c,
    kErrEmptySaml = 0x7b,
};
