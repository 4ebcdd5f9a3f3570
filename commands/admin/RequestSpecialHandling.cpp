#include "commands/admin/RequestSpecialHandling.h"

#include <strings.h>

#include <cstring>
#include <string>
#include <vector>

#include "idxbrowse/UserAccess.h"
#include "kslib/FileSystemTypes.h"
#include "kslib/Platform.h"
#include "services/EntityLookup.h"
#include "services/IndexRequest.h"
#include "services/LocalSignIn.h"
#include "xmlmsg/BrowseMessages.h"
#include "xmlmsg/ComposedRequest.h"
#include "xmlmsg/GenericEntity.h"
#include "xmlmsg/MessageType.h"
#include "xmlmsg/TaskMessages.h"

namespace {

constexpr const char* kBrowseMessage = "databrowse_BrowseRequest";
constexpr const char* kTaskMessage = "TMMsg_CreateTaskReq";
constexpr const char* kFileSystemAppName = "File System";
constexpr int32_t kFileSystemSubTask = 3;
constexpr const char* kClientIdSection = "FileSystemAgent";
constexpr const char* kClientIdKey = "nCLIENTID";

// The one place that asks whether the process runs as the root user.
bool RunsAsRoot() { return kslib::processUserId() == 0; }

Stop RefuseUnreadable(CommandFrame& frame) {
    return RefuseWithUsage(frame, kErrRefused, "Please provide databrowse request in correct XML format.");
}

// The token record of the session the request goes with.
Stop FetchTokenRecord(CommandFrame& frame, const char* host, SessionToken& session) {
    bool valid = false;
    const YSDKResult found =
        getYSDKTokenInfoWrapper(&session.record, host, frame.connection.tokenFile, frame.connection.token, &valid);
    return found == 0 ? kGoOn : SdkFailed(frame.out, found);
}

// The request as the Hubserve will carry it out (xmlmsg/ComposedRequest.h):
// 0, or the reader's code when it is no XML.
int Composed(const _YExecuteParams& request, std::string& composed) {
    std::vector<xmlmsg::RequestPair> pairs;
    for (const _optVal& pair : request.options) pairs.push_back({pair.name, pair.value});
    return xmlmsg::composeRequest(request.requestText,
                                  request.requestTag.empty() ? request.moniker : request.requestTag, pairs,
                                  request.insert, &composed);
}

// Sends the changed message as the request's text: its pairs are in it already.
void SendChanged(const HNMessageBase& message, _YExecuteParams& request) {
    message.serialize(request.requestText, false);
    request.options.clear();
    request.insert = false;
}

// A browse request needs an output file and must be readable; it is sent
// with the session's token inside it, and refused for a local sign-in of a
// process that does not run as root.
Stop PrepareBrowse(CommandFrame& frame, _YExecuteParams& request, const std::string& composed) {
    using namespace xmlmsg::browse;
    if (request.outputFile.empty())
        return RefuseWithUsage(frame, kErrMissingValue, "Please provide output file name for databrowse request.");
    databrowse::BrowseRequest browse;
    if (browse.unserialize(composed) != 0) return RefuseUnreadable(frame);
    _YInitializeParameters& connection = frame.connection;
    if (!connection.hubserveHost[0])
        KSPlatformInfo::findHubServerHostName(connection.hubserveHost, sizeof connection.hubserveHost);
    SessionToken session;
    if (Stop stop = FetchTokenRecord(frame, connection.hubserveHost, session)) return stop;
    if (Stop stop = BuildToken(frame.out, session)) return stop;
    if (!session.token.empty())
        browse.setstring(kRequestToken.index, kRequestToken.field, session.token, kRequestClass, kRequestToken.id);
    SendChanged(browse, request);
    if (!RunsAsRoot() && IsLocalSignIn(FieldText(session.record.userName))) {
        frame.out.DisplayError(kErrRefused,
                               "yoperation execute with browse xml is not supported for localadmin non "
                               "root user. Use ylist backupfiles -h.");
        return StopWith(kUsageError);
    }
    return kGoOn;
}

enum class RequestKind { Task, Other, Unreadable };

// What the composed request is; a request that is no XML, or that the
// Hubserve reads from a binary file unseen here, cannot be read.
RequestKind KindOf(const std::string* composed) {
    bool task = false;
    if (!composed || IsSpecialHandlingXML(*composed, kTaskMessage, xmlmsg::task::kRequestClass, &task) != 0)
        return RequestKind::Unreadable;
    return task ? RequestKind::Task : RequestKind::Other;
}

// The client of a task's associations: whether one is a file-system agent,
// and the last client id or name given.
struct TaskClient {
    bool fileSystem = false;
    int32_t id = 0;
    std::string name;
};

TaskClient ClientOf(const std::vector<KsEntities::GenericEntity>* associations) {
    using namespace KsEntities;
    TaskClient client;
    if (!associations) return client;
    for (const GenericEntity& entity : *associations) {
        const uint32_t of = kGenericEntityClass;
        if (entity.isSet(kEntityAppName.index, of, kEntityAppName.id)) {
            const std::string app = entity.getstring(kEntityAppName.field, of, kEntityAppName.id);
            if (strcasecmp(app.c_str(), kFileSystemAppName) == 0) client.fileSystem = true;
        } else if (entity.isSet(kEntityAppType.index, of, kEntityAppType.id) &&
                   isUnixFileSystemAppType(LowSigned32(entity.getint64(kEntityAppType.field, of, kEntityAppType.id)))) {
            client.fileSystem = true;
        }
        if (entity.isSet(kEntityClientId.index, of, kEntityClientId.id))
            client.id = LowSigned32(entity.getint64(kEntityClientId.field, of, kEntityClientId.id));
        else if (entity.isSet(kEntityClientName.index, of, kEntityClientName.id))
            client.name = entity.getstring(kEntityClientName.field, of, kEntityClientName.id);
    }
    return client;
}

bool IsFileSystemSubTask(TMMsg::SubTaskInfo& entry) {
    using namespace xmlmsg::task;
    if (!entry.isSet(kSubTask.index, kSubTaskInfoClass, kSubTask.id)) return false;
    const HNMessageBase* subTask = entry.getObjectAccessor(
        true, false, kSubTask.index, kSubTask.field, kSubTaskInfoClass, kSubTask.id, kSubTaskType, kSubTaskSubtype);
    return subTask && subTask->isSet(kSubTaskKind.index, kSubTaskClass, kSubTaskKind.id) &&
           LowSigned32(subTask->getint64(kSubTaskKind.field, kSubTaskClass, kSubTaskKind.id)) == kFileSystemSubTask;
}

// The id of the client of that name (any case, first match); 0 when none.
Stop LookUpClient(CommandFrame& frame, const std::string& name, int32_t& id) {
    SdkArray<_YClientInfo> clients;
    // A failed listing stops with 1, the code of this command's refusals.
    if (Listed(frame.out, Clients::List(clients, name), clients)) return StopWith(kUsageError);
    const int index = FindNamed(clients, name, Match::First);
    if (index >= 0) id = clients.items[index].id;
    return kGoOn;
}

// The client whose access information a subtask gets: the id this machine's
// settings hold, else the id the request gives, else the first client of the
// request's name in the Hubserve's list. Refused when the request gives
// neither a client name nor an id (whatever the settings hold), or when no id
// is found.
Stop SubTaskClientId(CommandFrame& frame, const TaskClient& client, int32_t& id) {
    uint64_t localId = 0;
    KSPlatformInfo::getNumber(kClientIdSection, kClientIdKey, &localId);
    if (client.name.empty() && client.id == 0) return RefuseWithUsage(frame, kErrRefused, "Client name/ID not set.");
    id = client.id;
    if (localId != 0) {
        id = LowSigned32(static_cast<int64_t>(localId));
        g_evDebug.debugLvl(5, "Using client ID [%d] from registry key [%s] to generate SID", id, kClientIdKey);
    }
    if (id == 0)
        if (Stop stop = LookUpClient(frame, client.name, id)) return stop;
    if (id == 0) return RefuseWithUsage(frame, kErrRefused, "Client ID not found.");
    return kGoOn;
}

// When the task's associations name a file-system agent, writes the local
// user's access information for the task's client, with the flag that
// applies it, into the options of every file-system subtask; a subtask whose
// options cannot take it makes the request unreadable.
Stop AddUserAccess(CommandFrame& frame, TMMsg::CreateTaskReq& task, _YExecuteParams& request) {
    using namespace xmlmsg::task;
    if (!task.isSet(kTaskInfo.index, kRequestClass, kTaskInfo.id)) return kGoOn;
    HNMessageBase* info = task.getObjectAccessor(true, false, kTaskInfo.index, kTaskInfo.field, kRequestClass,
                                                 kTaskInfo.id, kTaskInfoType, kTaskInfoSubtype);
    if (!info || !info->isSet(kSubTasks.index, kTaskInfoClass, kSubTasks.id)) return kGoOn;
    std::vector<TMMsg::SubTaskInfo>* subTasks =
        info->getlistobject<TMMsg::SubTaskInfo>(kSubTasks.index, kSubTasks.field, kTaskInfoClass, kSubTasks.id, false);
    if (!subTasks) return kGoOn;
    const std::vector<KsEntities::GenericEntity>* associations =
        info->isSet(kAssociations.index, kTaskInfoClass, kAssociations.id)
            ? info->getlistobject<KsEntities::GenericEntity>(kAssociations.index, kAssociations.field, kTaskInfoClass,
                                                             kAssociations.id, false)
            : nullptr;
    bool changed = false;
    for (TMMsg::SubTaskInfo& entry : *subTasks) {
        if (!IsFileSystemSubTask(entry)) continue;
        const TaskClient client = ClientOf(associations);
        if (!client.fileSystem) continue;
        int32_t clientId = 0;
        if (Stop stop = SubTaskClientId(frame, client, clientId)) return stop;
        std::string access;
        (void)KSSIDINFO::GetUserAccesInfo(access, clientId);
        HNMessageBase* options =
            entry.getObjectAccessor(true, true, kSubTaskOptions.index, kSubTaskOptions.field, kSubTaskInfoClass,
                                    kSubTaskOptions.id, kOptionsType, kOptionsSubtype);
        HNMessageBase* part =
            options ? options->getObjectAccessor(true, true, kUserAccess.index, kUserAccess.field, kOptionsClass,
                                                 kUserAccess.id, kUserAccessType, kUserAccessSubtype)
                    : nullptr;
        // Options of another message would leave the access information out.
        if (!part) return RefuseUnreadable(frame);
        part->setstring(kUserAccessInfo.index, kUserAccessInfo.field, access, kUserAccessClass, kUserAccessInfo.id);
        part->setint64(kApplyUserAccess.index, kApplyUserAccess.field, 1, kUserAccessClass, kApplyUserAccess.id);
        changed = true;
        g_evDebug.debugLvl(7, "useraccess info [%s]", access.c_str());
    }
    if (changed) SendChanged(task, request);
    return kGoOn;
}

// A task request of a process that does not run as root, signed in locally,
// gives its file-system subtasks the local user's access information, and is
// refused when it cannot be read. Any other process, request or sign-in
// sends the request as it is.
Stop PrepareTask(CommandFrame& frame, _YExecuteParams& request, const std::string* composed) {
    if (RunsAsRoot()) return kGoOn;
    const RequestKind kind = KindOf(composed);
    if (kind == RequestKind::Other) return kGoOn;
    g_evDebug.debugLvl(0, "Verifying whether machine non root user is logged in as localadmin user");
    char host[256] = {};
    if (frame.connection.hubserveHost[0])
        std::memcpy(host, frame.connection.hubserveHost, sizeof host);
    else
        KSPlatformInfo::findHubServerHostName(host, sizeof host);
    SessionToken session;
    if (Stop stop = FetchTokenRecord(frame, host, session)) return stop;
    if (!IsLocalSignIn(FieldText(session.record.userName))) return kGoOn;
    TMMsg::CreateTaskReq task;
    if (kind == RequestKind::Unreadable || task.unserialize(*composed) != 0) return RefuseUnreadable(frame);
    return AddUserAccess(frame, task, request);
}

}  // namespace

Stop PrepareSpecialRequest(CommandFrame& frame, _YExecuteParams& request, bool& browse) {
    // Decided on the request as it will run: its text or the element its tag
    // names, with the pairs in. The Hubserve alone reads a binary request file.
    std::string composed;
    const bool readable = request.binaryRequestFile.empty() && Composed(request, composed) == 0;
    bool isBrowse = false;
    if (readable) (void)IsSpecialHandlingXML(composed, kBrowseMessage, xmlmsg::browse::kRequestClass, &isBrowse);
    if (!isBrowse) return PrepareTask(frame, request, readable ? &composed : nullptr);
    browse = true;
    return PrepareBrowse(frame, request, composed);
}
