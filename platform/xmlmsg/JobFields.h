#pragma once
// The messages of the jobs reply, by number: the reply (a job count, the list
// of jobs and the counts by state), one job, and one failure or pending reason
// of a job; for the stand-in Hubserve that builds the reply and for the
// commands that read it (message classes in xmlmsg/JobMessages.h). Fields are
// listed in ascending field number, the order the reply holds them in.

#include <cstdint>

#include "xmlmsg/HNMessageBase.h"

namespace xmlmsg::jobs {

// The reply: type numbers and class identifier.
constexpr int kReplyType = 6;
constexpr int kReplySubtype = 0x97;
constexpr uint32_t kReplyClass = 0x600003F;
constexpr FieldAddress kJobCount{1, 1, 0x2f71a4};
constexpr FieldAddress kJobList{3, 3, 0x31DC56};
constexpr FieldAddress kRunningCount{4, 4, 0x5b1c07};
constexpr FieldAddress kPendingCount{5, 5, 0x1e93d2};
constexpr FieldAddress kSuspendedCount{6, 6, 0x77a0c4};
constexpr FieldAddress kWaitingCount{7, 7, 0x2c5e81};
constexpr FieldAddress kQueuedCount{8, 8, 0x64f2b9};

// One job.
constexpr int kJobType = 6;
constexpr int kJobSubtype = 0x96;
constexpr uint32_t kJobClass = 0x600003D;
constexpr FieldAddress kJobId{1, 1, 0x1d5a01};
constexpr FieldAddress kOperation{2, 4, 0x6a3c12};
constexpr FieldAddress kStatus{3, 6, 0x4DD60F};
constexpr FieldAddress kPhase{4, 7, 0x39b7e4};
constexpr FieldAddress kClientName{5, 9, 0x4f0a6c};
constexpr FieldAddress kAppName{6, 10, 0x12c9d5};
constexpr FieldAddress kInstanceName{7, 11, 0x5e64a3};
constexpr FieldAddress kBackupSetName{8, 12, 0x27d81f};
constexpr FieldAddress kSubclientName{9, 13, 0x70b3e6};
constexpr FieldAddress kDescription{10, 15, 0x3a9f50};
constexpr FieldAddress kPercentComplete{11, 16, 0x4c2e7b};
constexpr FieldAddress kPriority{12, 17, 0x61d4a8};
constexpr FieldAddress kStartTime{13, 18, 0x0e5b93};
constexpr FieldAddress kEndTime{14, 19, 0x58f1c2};
constexpr FieldAddress kReasons{15, 20, 0x2b6d47};

// One failure or pending reason of a job.
constexpr int kReasonType = 6;
constexpr int kReasonSubtype = 0x98;
constexpr uint32_t kReasonClass = 0x6000041;
constexpr FieldAddress kReasonCode{1, 1, 0x3e8a15};
constexpr FieldAddress kReasonText{2, 2, 0x6c0f9e};

}  // namespace xmlmsg::jobs
