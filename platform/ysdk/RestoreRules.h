#pragma once
// The store's rules for restores (table restore_refusals): a rule names a
// client, in any case, and the code a restore of it answers. A rule of code 0
// accepts the request but starts no job, as the Hubserve answers a restore it
// cannot run.

#include <optional>
#include <string>

#include "sdk/FieldText.h"
#include "sdk/YSDKResult.h"
#include "ysdk/JobKinds.h"
#include "ysdk/JobRecords.h"
#include "ysdk/Store.h"

namespace ysdk::restore {

// The code of the first rule that names the source or the destination client;
// none when no rule does. Answers 0, or kCode<"StoreFailure">.
YSDKResult findRefusal(Store& store, const std::string& sourceClient, const std::string& destinationClient,
                       std::optional<YSDKResult>* code);

// The client a restore writes to, which its job keeps by id as it keeps its
// source client: the one the request names by id or by name (findClient),
// else its source client. It must be configured, with its Datapod of the
// restore's agent type configured (refuseUnlessConfigured), as a backup
// needs its client configured; the refusal names the client and says that a
// restore to another client works. Answers 0 with the client's id in the job.
YSDKResult takeDestination(Store& store, int id, const std::string& name, jobs::NewJob* job);

// A Restore job of the request's source client, agent, instance and backup
// set, running or suspended as the request asks, at its priority; it writes
// to the destination client, the source client when none is named
// (takeDestination finds it).
template <typename Request>
jobs::NewJob restoreJob(const Request& request) {
    jobs::NewJob job;
    job.category = jobs::kRestoreJobs;
    job.operation = kJobOperation<"Restore">;
    job.state = jobs::stateText(request.startSuspended ? jobs::State::Suspended : jobs::State::Running);
    job.target.clientId = request.sourceClientId;
    job.target.clientName = FieldText(request.sourceClientName);
    job.target.appType = request.appType;
    job.target.appName = FieldText(request.appName);
    job.target.instanceId = request.instanceId;
    job.target.instanceName = FieldText(request.instanceName);
    job.target.backupSetId = request.backupSetId;
    job.target.backupSetName = FieldText(request.backupSetName);
    job.priority = request.priority;
    const std::string destination = FieldText(request.destinationClientName);
    job.destinationClientName = destination.empty() ? job.target.clientName : destination;
    return job;
}

}  // namespace ysdk::restore
