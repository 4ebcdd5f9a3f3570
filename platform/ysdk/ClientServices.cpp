// The client services of the administration section: readiness reports,
// registration and docking of new clients, automatic update and upgrade jobs,
// and the collection of a job's logs.
//
// Readiness: a report set for the client (client_readiness) is answered as
// set; otherwise it follows the client's state: a deconfigured client is not
// ready, a client whose registration is not confirmed yet is partly ready,
// any other client is ready.
//
// Registration adds a client, named by its display name, else by the
// installation file's client name, else by its host name. The installation
// file is the stand-in's own form:
//   <Installation clientName="web03" hostName="web03.example.com" port="8400"/>
// The request's host name, display name and port (when not 0) override the
// file's. A registration with the dock flag is confirmed at once; otherwise
// docking confirms it later, unless the client is deconfigured. Clients that
// were never registered this way are confirmed.
//
// An update or upgrade job works on a client, a media agent, or (id 2 with a
// name that is neither) the Hubserve itself. While such a job is active for
// the same target a further request is refused, naming that job.
//
// Collecting a job's logs writes the file Job<id>_logs.txt into the
// destination folder, which must exist and be given in full; a symbolic link
// or anything but a regular file in the file's place is refused.

#include <sys/stat.h>

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "kslib/Files.h"
#include "sdk/YSDK.h"
#include "ysdk/Answer.h"
#include "ysdk/JobKinds.h"
#include "ysdk/Jobs.h"
#include "ysdk/Names.h"
#include "ysdk/RequestText.h"
#include "ysdk/Session.h"

using namespace ysdk;

namespace {

// The position in the update request's option text that asks for an upgrade.
constexpr size_t kUpgradePosition = 17;
constexpr int kDefaultPort = 8400;
constexpr int kDockFlag = 0x1;
constexpr int kRoamingFlag = 0x2;

struct ClientState {
    std::string name;
    bool inactive = false;
    int release = 0;
    bool docked = true;  // a client that was never registered here counts as docked
};

// kCode<"NoSuchEntity"> when no client has the id.
YSDKResult readClient(Store& store, int clientId, ClientState* client) {
    Statement query(store.handle(),
                    "SELECT c.name, c.inactive, c.release, COALESCE(r.docked, 1) AS docked "
                    "FROM clients c LEFT JOIN client_registrations r ON r.client_id = c.id WHERE c.id = ?1",
                    {clientId});
    if (YSDKResult missing = firstRow(query, kCode<"NoSuchEntity">)) return missing;
    const Row row(query);
    *client = ClientState{std::string(row.text("name")), row.integer("inactive") != 0, row.integer("release"),
                          row.integer("docked") != 0};
    return 0;
}

std::string agentsOf(Store& store, int clientId) {
    Statement query(store.handle(), "SELECT name FROM agents WHERE client_id = ?1 AND inactive = 0 ORDER BY id",
                    {clientId});
    std::vector<std::string> names;
    if (!readTexts(query, &names)) return "";
    return names.empty() ? "none" : joined(names, ", ");
}

// A readiness summary is one line, ended like every line the tools print,
// whether the Hubserve made it or it was set; an empty one stays empty, and
// shows nothing.
std::string summaryLine(std::string text) {
    if (!text.empty() && text.back() != '\n') text += '\n';
    return text;
}

// The report of a client without one set: from its state.
void reportFromState(Store& store, int clientId, const ClientState& client, _YCheckReadinessInfo* info) {
    std::string verdict;
    if (client.inactive) {
        info->ready = info->partlyReady = false;
        verdict = "is not ready: it is deconfigured.";
    } else if (!client.docked) {
        info->ready = false;
        info->partlyReady = true;
        verdict = "is partly ready: its registration is not confirmed.";
    } else {
        info->ready = info->partlyReady = true;
        verdict = "is ready.";
    }
    info->summary = summaryLine("Client " + client.name + " " + verdict);
    info->detailedReport = "Client " + client.name + "\n  Release: " + std::to_string(client.release) +
                           "\n  Registration: " + (client.docked ? "confirmed" : "not confirmed") +
                           "\n  Datapods: " + agentsOf(store, clientId) + "\n";
}

// What an update works on.
struct UpdateTarget {
    std::string kind;  // "client", "mediaagent" or "hubserve"
    int id = 0;
    std::string name;
    bool inactive = false;
};

// The client of the id and name, else the media agent, else the Hubserve for
// id 2; kCode<"NoSuchEntity"> otherwise.
YSDKResult findUpdateTarget(Store& store, int id, const std::string& name, UpdateTarget* target) {
    Statement client(store.handle(),
                     "SELECT name, inactive FROM clients WHERE id = ?1 AND " + sameName("clients", "name_key", "?2"),
                     {id, name});
    Statement::Step step = client.step();
    if (step == Statement::Step::Error) return kCode<"StoreFailure">;
    if (step == Statement::Step::Row) {
        *target = UpdateTarget{"client", id, client.text(0), client.integer(1) != 0};
        return 0;
    }
    Statement agent(store.handle(),
                    "SELECT name FROM media_agents WHERE id = ?1 AND " + sameName("media_agents", "name", "?2"),
                    {id, name});
    step = agent.step();
    if (step == Statement::Step::Error) return kCode<"StoreFailure">;
    if (step == Statement::Step::Row) {
        *target = UpdateTarget{"mediaagent", id, agent.text(0), false};
        return 0;
    }
    if (id != kHubserveClientId) return kCode<"NoSuchEntity">;
    *target = UpdateTarget{"hubserve", id, hubserveClientName(store), false};
    return 0;
}

// Refuses a further update of a target while one of its update jobs is
// active, naming that job; 0 when none is.
YSDKResult refuseWhileUpdating(Store& store, const UpdateTarget& target) {
    Statement query(store.handle(),
                    "SELECT j.id, j.operation, j.state FROM update_jobs u JOIN jobs j ON j.id = u.job_id "
                    "WHERE u.target_kind = ?1 AND u.target_id = ?2 AND j.end_time = 0 ORDER BY j.id",
                    {target.kind, target.id});
    int64_t running = 0;
    std::string operation;
    const bool read = forEachRow(query, [&](const Row& row) {
        if (running != 0 || !jobs::isActiveState(std::string(row.text(2)))) return;
        running = row.integer64(0);
        operation = row.text(1);
    });
    if (!read) return kCode<"StoreFailure">;
    if (running == 0) return 0;
    return refuseWithText(kCode<"UpdateJobRunning">, "The " + operation + " job " + std::to_string(running) + " of " +
                                                         target.name +
                                                         " is running already: wait for it to end, or kill it.");
}

// What a registration adds.
struct Registration {
    std::string hostName;
    std::string clientName;
    int port = 0;
};

// The installation file's client, overridden by the request's values.
YSDKResult readInstallationFile(const _YRegisterParameters& request, Registration* registration) {
    std::string text;
    if (getData(FieldText(request.xmlFilePath), text) != 0) return kCode<"InstallationFileUnread">;
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size())) return kCode<"InstallationFileUnread">;
    const pugi::xml_node installation = document.child("Installation");
    if (!installation) return kCode<"InstallationFileUnread">;
    registration->hostName = installation.attribute("hostName").as_string();
    registration->clientName = installation.attribute("clientName").as_string();
    registration->port = installation.attribute("port").as_int(kDefaultPort);
    if (registration->hostName.empty() && FieldText(request.clientHostName).empty())
        return kCode<"InstallationFileUnread">;
    return 0;
}

YSDKResult registration(const _YRegisterParameters& request, Registration* registered) {
    const std::string hostName = FieldText(request.clientHostName);
    const std::string fileName = FieldText(request.xmlFilePath);
    if (hostName.empty() && fileName.empty()) return kCode<"NoRegistrationTarget">;
    if (!fileName.empty())
        if (YSDKResult unread = readInstallationFile(request, registered)) return unread;
    if (!hostName.empty()) registered->hostName = hostName;
    if (request.port != 0) registered->port = request.port;
    if (registered->port == 0) registered->port = kDefaultPort;
    const std::string displayName = FieldText(request.displayName);
    if (!displayName.empty()) registered->clientName = displayName;
    if (registered->clientName.empty()) registered->clientName = registered->hostName;
    return isPlainHostName(registered->hostName) ? 0 : kCode<"BadClientHostName">;
}

// The logs of a job as the collected file holds them.
std::string jobLogs(const jobs::JobRecord& job) {
    std::string text = "Job " + std::to_string(job.id) + "\nOperation: " + job.operation + "\nState: " + job.state +
                       "\nClient: " + job.target.clientName + "\nStarted: " + std::to_string(job.startTime) + "\n";
    if (job.endTime != 0) text += "Ended: " + std::to_string(job.endTime) + "\n";
    for (const jobs::FailureReason& reason : job.reasons)
        text += "Reason " + std::to_string(reason.code) + ": " + reason.text + "\n";
    return text;
}

bool isFolderGivenInFull(const std::string& path) {
    struct stat st {};
    return !path.empty() && path[0] == '/' && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

YSDKResult YSDKCheckReadiness(const _YCheckReadiness* request, _YCheckReadinessInfo* info) {
    if (!request) return kCode<"BadRequest">;
    Call call("YSDKCheckReadiness", {{"client.id", std::to_string(request->clientId)}});
    if (call.code()) return call.code();
    if (!info) return kCode<"BadRequest">;
    Store& store = call.store();
    ReadTransaction reading(store);
    ClientState client;
    if (YSDKResult missing = readClient(store, request->clientId, &client)) return missing;
    Statement set(store.handle(),
                  "SELECT ready, partly_ready, summary, detail FROM client_readiness WHERE client_id = ?1",
                  {request->clientId});
    const Statement::Step step = set.step();
    if (step == Statement::Step::Error) return kCode<"StoreFailure">;
    if (step == Statement::Step::Done) {
        reportFromState(store, request->clientId, client, info);
        return 0;
    }
    const Row row(set);
    info->ready = row.integer("ready") != 0;
    info->partlyReady = row.integer("partly_ready") != 0;
    info->summary = summaryLine(std::string(row.text("summary")));
    info->detailedReport = row.text("detail");
    return 0;
}

YSDKResult YSDKYendralUpdate(const _YYendralUpdateParameters* request, _YYendralUpdateInfo* info) {
    if (!request) return kCode<"BadRequest">;
    const std::string options = FieldText(request->options);
    const std::string name = FieldText(request->clientName);
    Call call("YSDKYendralUpdate", {{"client.id", std::to_string(request->clientId)},
                                    {"client.name", name},
                                    {"options", options},
                                    {"reboot", yesNo(request->reboot)}});
    if (call.code()) return call.code();
    if (!info) return kCode<"BadRequest">;
    Store& store = call.store();
    WriteTransaction write(store);
    if (!write.begun()) return write.failure();
    UpdateTarget target;
    if (YSDKResult missing = findUpdateTarget(store, request->clientId, name, &target)) return missing;
    if (target.inactive) return kSdkClientDeconfigured;
    if (YSDKResult running = refuseWhileUpdating(store, target)) return running;
    const bool upgrade = options.size() > kUpgradePosition && options[kUpgradePosition] == '1';
    jobs::NewJob job;
    job.category = jobs::kAdminJobs;
    job.operation = upgrade ? kJobOperation<"Upgrade"> : kJobOperation<"Automatic Update">;
    job.target.clientId = target.kind == "client" ? target.id : 0;
    job.target.clientName = target.name;
    job.options = options;
    job.description = request->reboot ? "Reboot after the update" : "";
    int64_t id = 0;
    if (YSDKResult failed = jobs::createJob(store, job, &id)) return failed;
    if (!Statement(store.handle(),
                   "INSERT INTO update_jobs(job_id, target_kind, target_id, target_name, options, upgrade, reboot) "
                   "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                   {id, target.kind, target.id, target.name, options, upgrade ? 1 : 0, request->reboot ? 1 : 0})
             .run() ||
        !write.commit())
        return kCode<"StoreFailure">;
    info->jobId = id;
    return 0;
}

YSDKResult YSDKRegister(const _YRegisterParameters* request) {
    if (!request) return kCode<"BadRequest">;
    Call call("YSDKRegister", {{"hostName", FieldText(request->clientHostName)},
                               {"xmlFilePath", FieldText(request->xmlFilePath)},
                               {"displayName", FieldText(request->displayName)},
                               {"port", std::to_string(request->port)},
                               {"flags", std::to_string(request->flags)}});
    if (call.code()) return call.code();
    Registration registered;
    if (YSDKResult refused = registration(*request, &registered)) return refused;
    if (YSDKResult refused = checkNewName(registered.clientName, "clients")) return refused;
    Store& store = call.store();
    WriteTransaction write(store);
    if (!write.begun()) return write.failure();
    if (YSDKResult taken = requireNameFree(store, "clients", {}, registered.clientName, kCode<"ClientExists">)) {
        if (taken != kCode<"ClientExists">) return taken;
        Statement deconfigured(store.handle(),
                               "SELECT 1 FROM clients WHERE inactive <> 0 AND " +
                                   sameName("clients", "name_key", "?1"),
                               {registered.clientName});
        const Statement::Step step = deconfigured.step();
        if (step == Statement::Step::Error) return kCode<"StoreFailure">;
        // A deconfigured client is not configured again: the refusal says how its name is had anew.
        if (step == Statement::Step::Row)
            return refuseWithText(kCode<"ClientExists">,
                                  "A client of that name is registered already, and deconfigured, which cannot be "
                                  "undone: delete it (ydelete client) to register its name anew.");
        return taken;
    }
    if (!Statement(store.handle(), "INSERT INTO clients(name, name_key, platform) VALUES(?1, folded_name(?1), 1)",
                   {registered.clientName})
             .run())
        return kCode<"StoreFailure">;
    const int64_t clientId = sqlite3_last_insert_rowid(store.handle());
    if (!Statement(store.handle(),
                   "INSERT INTO client_registrations(client_id, host_name, port, installation_file, docked, roaming) "
                   "VALUES(?1, ?2, ?3, ?4, ?5, ?6)",
                   {clientId, registered.hostName, registered.port, FieldText(request->xmlFilePath),
                    (request->flags & kDockFlag) ? 1 : 0, (request->flags & kRoamingFlag) ? 1 : 0})
             .run() ||
        !write.commit())
        return kCode<"StoreFailure">;
    return 0;
}

YSDKResult YSDKDockClient(int clientId, int roaming) {
    Call call("YSDKDockClient", {{"client.id", std::to_string(clientId)}, {"roaming", std::to_string(roaming)}});
    if (call.code()) return call.code();
    Store& store = call.store();
    WriteTransaction write(store);
    if (!write.begun()) return write.failure();
    ClientState client;
    if (YSDKResult missing = readClient(store, clientId, &client)) return missing;
    if (client.inactive) return kSdkClientDeconfigured;
    if (client.docked) return kCode<"AlreadyDocked">;
    if (!Statement(store.handle(), "UPDATE client_registrations SET docked = 1, roaming = ?2 WHERE client_id = ?1",
                   {clientId, roaming != 0 ? 1 : 0})
             .run() ||
        !write.commit())
        return kCode<"StoreFailure">;
    return 0;
}

YSDKResult YSDKSendLogs(const _YSendLogs* request) {
    if (!request) return kCode<"BadRequest">;
    Call call("YSDKSendLogs",
              {{"destinationPath", request->destinationPath}, {"job.id", std::to_string(request->jobId)}});
    if (call.code()) return call.code();
    Store& store = call.store();
    // The job is read, its logs written and the collection recorded in one
    // write, so that the job cannot go (with its client) in between.
    return inWriteTransaction(store, [&]() -> YSDKResult {
        jobs::JobRecord job;
        if (YSDKResult missing = jobs::readJob(store, request->jobId, &job)) return missing;
        if (!isFolderGivenInFull(request->destinationPath)) return kCode<"NoLogDestination">;
        reachedCheckedWrite(kCheckedCall<"YSDKSendLogs">);
        const std::string file = request->destinationPath + "/Job" + std::to_string(job.id) + "_logs.txt";
        // Opened without following a link: what a link there names is left untouched.
        kslib::Descriptor logs(kslib::openOutputFile(file, 0644, O_WRONLY | O_NOFOLLOW));
        if (logs.get() < 0) return refuseForFile(kCode<"LogsNotWritten">, file, errno);
        const std::string text = jobLogs(job);
        int failed = writeAll(logs.get(), text.data(), text.size());
        if (failed == 0) failed = logs.close();
        if (failed != 0) return refuseForFile(kCode<"LogsNotWritten">, file, failed);
        return Statement(store.handle(), "INSERT INTO log_collections(job_id, destination, file) VALUES(?1, ?2, ?3)",
                         {job.id, request->destinationPath, file})
                       .run()
                   ? 0
                   : kCode<"StoreFailure">;
    });
}
