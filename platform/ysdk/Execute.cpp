// Administration, security and scripting: generic requests (YSDKQExecute) and
// their help (YSDKGetHelp), as docs/generic-requests.md describes them.
//
// A request is XML: the request text, or the binary request file (whose form
// here is the same text), or, when neither is given, an empty element named
// by the request tag or the moniker. Name and value pairs set every attribute
// of their name; with the insert flag, or for a request built from its tag, a
// pair that names no attribute is added to the root element (the message
// layer composes it so: xmlmsg/ComposedRequest.h). The request is
// known by the name of its root element (a namespace prefix aside), or in the
// message layer's generic form by its type numbers. The Hubserve answers the
// requests it knows from its store; any other, and a request that is not XML,
// gets an error response whose exit value is the error's code. A fault of
// "Hubserve::RunRequest" makes the Hubserve answer a request with that error.

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kslib/Files.h"
#include "sdk/YSDK.h"
#include "xmlmsg/BrowseMessages.h"
#include "xmlmsg/ComposedRequest.h"
#include "xmlmsg/GenericEntity.h"
#include "xmlmsg/TaskMessages.h"
#include "ysdk/Answer.h"
#include "ysdk/Execute.h"
#include "ysdk/JobKinds.h"
#include "ysdk/Jobs.h"
#include "ysdk/Refusals.h"
#include "ysdk/RequestText.h"
#include "ysdk/Session.h"

namespace ysdk {

namespace {

constexpr const char* kClientList = "App_GetClientListRequest";
constexpr const char* kJobList = "JobManager_GetJobsRequest";
constexpr const char* kBrowse = "databrowse_BrowseRequest";
constexpr const char* kTask = "TMMsg_CreateTaskReq";
constexpr const char* kMasked = "*****";
constexpr mode_t kOutputMode = 0666;  // less the umask

execute::BrowseAnswer g_browseAnswer = nullptr;

bool sameNoCase(const std::string& text, const char* word) { return strcasecmp(text.c_str(), word) == 0; }

// An option of a request's help: the name and value pair it takes.
struct HelpOption {
    const char* name;
    const char* description;
    bool moreHelpOnly;
};

struct KnownRequest {
    const char* name;
    std::vector<HelpOption> options;
};

const std::vector<KnownRequest>& knownRequests() {
    static const std::vector<KnownRequest> requests = {
        {kClientList, {{"clientName", "Lists only the client of this name (any case)", false}}},
        {kJobList,
         {{"jobId", "Lists only the job of this id, in any state", false},
          {"clientName", "Lists only the jobs of this client (any case)", true}}},
        {kBrowse,
         {{"clientName", "Client whose backed up files are listed", false},
          {"path", "Folder to list, or pattern of the files to find", false},
          {"appName", "Datapod of the files", true},
          {"backupsetName", "Backupset of the files", true},
          {"subclientName", "Subclient of the files", true},
          {"fromTime", "Only files backed up at or after this time (seconds since 1970)", true},
          {"toTime", "Only files backed up at or before this time (seconds since 1970)", true}}},
        {kTask,
         {{"clientName", "Client the task works on", false},
          {"appName", "Datapod the task works on", false},
          {"clientId", "Id of the client the task works on", true},
          {"appType", "Type id of the Datapod the task works on", true},
          {"subTaskType", "Type of a subtask", true}}},
    };
    return requests;
}

const KnownRequest* knownRequest(const std::string& name) {
    for (const KnownRequest& request : knownRequests())
        if (name == request.name) return &request;
    return nullptr;
}

// Reads XML without expanding anything; a document type declaration is refused.
bool parse(const std::string& text, pugi::xml_document& document) {
    if (!document.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_doctype)) return false;
    for (pugi::xml_node node : document.children())
        if (node.type() == pugi::node_doctype) return false;
    return static_cast<bool>(document.document_element());
}

std::string saved(const pugi::xml_document& document, unsigned format) {
    std::ostringstream text;
    document.save(text, "  ", format);
    return text.str();
}

// The message a root element names: its type numbers in the generic form,
// else its name without a namespace prefix.
std::string messageName(const pugi::xml_node& root) {
    if (std::strcmp(root.name(), "Message") == 0) {
        const uint32_t id =
            xmlmsg::classIdentifier(root.attribute("type").as_int(-1), root.attribute("subtype").as_int(-1));
        if (id == xmlmsg::browse::kRequestClass) return kBrowse;
        if (id == xmlmsg::task::kRequestClass) return kTask;
        return root.name();
    }
    const char* colon = std::strrchr(root.name(), ':');
    return colon ? colon + 1 : root.name();
}

bool isBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

// The text of a request as the journal shows it: every attribute value and
// every text between the markup masked, whatever its name (a request may
// carry a secret under any name); the names, the markup and the blanks
// between it stay as they stand, so that the layout can be compared.
std::string journalText(const std::string& text) {
    std::string shown;
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] != '<') {
            const size_t markup = std::min(text.find('<', at), text.size());
            const std::string_view data(text.data() + at, markup - at);
            shown += isBlank(data) ? std::string(data) : kMasked;
            at = markup;
            continue;
        }
        // Character data and comments hide their content; a tag shows its names.
        bool hidden = false;
        for (const auto& [open, close] : {std::pair{"<![CDATA[", "]]>"}, std::pair{"<!--", "-->"}}) {
            if (text.compare(at, std::strlen(open), open) != 0) continue;
            const size_t end = text.find(close, at + std::strlen(open));
            shown += std::string(open) + kMasked + close;
            at = end == std::string::npos ? text.size() : end + std::strlen(close);
            hidden = true;
            break;
        }
        if (hidden) continue;
        shown += '<';
        for (++at; at < text.size() && text[at] != '>'; ++at) {
            const char c = text[at];
            if (c != '"' && c != '\'') {
                shown += c;
                continue;
            }
            const size_t quote = text.find(c, at + 1);
            shown += c + std::string(kMasked) + c;
            if (quote == std::string::npos) return shown;
            at = quote;
        }
        if (at < text.size()) shown += '>';
        ++at;
    }
    return shown;
}

Fields journalFields(const _YExecuteParams& request) {
    Fields fields = {{"requestTag", request.requestTag}, {"requestText", journalText(request.requestText)}};
    for (const _optVal& pair : request.options) {
        fields.push_back({"option", pair.name});
        fields.push_back({"value", kMasked});
    }
    fields.insert(fields.end(), {{"insert", yesNo(request.insert)},
                                 {"moniker", request.moniker},
                                 {"flags", std::to_string(request.flags)},
                                 {"requestFormat", request.requestFormat},
                                 {"responseFormat", request.responseFormat},
                                 {"outputFile", request.outputFile},
                                 {"binaryRequestFile", request.binaryRequestFile}});
    return fields;
}

// What the Hubserve answers a request.
struct Answer {
    std::string response;
    int64_t exitValue = 0;
    bool written = false;  // the response went into the output file
    YSDKResult failed = 0;  // the call itself fails with this code
};

// A value of a response: an attribute, or an element with the value as its text ("exml").
void put(pugi::xml_node node, const char* name, const std::string& value, bool elements) {
    if (elements)
        node.append_child(name).text().set(value.c_str());
    else
        node.append_attribute(name).set_value(value.c_str());
}

Answer refusal(YSDKResult code, bool elements) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("App_GenericResp");
    put(root, "errorCode", std::to_string(code), elements);
    put(root, "errorMessage", errorText(code), elements);
    return {saved(document, pugi::format_default), code, false, 0};
}

Answer failure(YSDKResult code) { return {"", 0, false, code}; }

Answer clientList(Store& store, const pugi::xml_node& root, bool elements) {
    Statement query(
        store.handle(),
        "SELECT id, name FROM clients WHERE ?1 = '' OR " + sameName("clients", "name_key", "?1") + " ORDER BY id",
        {std::string(root.attribute("clientName").value())});
    pugi::xml_document document;
    pugi::xml_node list = document.append_child("App_GetClientListResponse");
    const bool read = forEachRow(query, [&](const Row& row) {
        pugi::xml_node client = list.append_child("clients");
        put(client, "clientId", std::to_string(row.integer64(0)), elements);
        put(client, "clientName", std::string(row.text(1)), elements);
    });
    if (!read) return failure(kCode<"StoreFailure">);
    return {saved(document, pugi::format_default), 0, false, 0};
}

Answer jobList(Store& store, const pugi::xml_node& root) {
    Answer answer;
    answer.failed = jobs::jobsReply(store, root.attribute("jobId").as_llong(0), root.attribute("clientName").value(),
                                    &answer.response);
    return answer;
}

// The index server lists what the request asks into the output file.
Answer browse(Store& store, const databrowse::BrowseRequest& request, bool tokenValid, const std::string& outputFile) {
    if (!g_browseAnswer) return failure(kCode<"BadRequest">);
    std::string responses;
    if (YSDKResult failed = g_browseAnswer(store, request, tokenValid, &responses)) return failure(failed);
    if (outputFile.empty()) return failure(kCode<"ResponseFileNotWritten">);
    if (int failed = setData(outputFile, responses, kOutputMode))
        return failure(refuseForFile(kCode<"ResponseFileNotWritten">, outputFile, failed));
    return {"", 0, true, 0};
}

// Whose access each subtask runs with, as the task's job tells it: "; user
// access: " and, per subtask and joined with ',', the signed-in user when it
// carries that user's access information (applied), "?" when it carries
// other information, "-" when none; empty when no subtask carries any.
std::string userAccessOf(Store& store, std::vector<TMMsg::SubTaskInfo>& subTasks) {
    using namespace xmlmsg::task;
    const std::string user = currentSession()->session.user.name;
    Statement own(store.handle(), "SELECT value FROM settings WHERE key = ?1", {"user_access:" + user});
    const std::string expected = own.step() == Statement::Step::Row ? own.text(0) : "";
    std::vector<std::string> marks;
    bool any = false;
    for (TMMsg::SubTaskInfo& entry : subTasks) {
        HNMessageBase* options =
            entry.isSet(kSubTaskOptions.index, kSubTaskInfoClass, kSubTaskOptions.id)
                ? entry.getObjectAccessor(true, false, kSubTaskOptions.index, kSubTaskOptions.field, kSubTaskInfoClass,
                                          kSubTaskOptions.id, kOptionsType, kOptionsSubtype)
                : nullptr;
        HNMessageBase* part =
            options && options->isSet(kUserAccess.index, kOptionsClass, kUserAccess.id)
                ? options->getObjectAccessor(true, false, kUserAccess.index, kUserAccess.field, kOptionsClass,
                                             kUserAccess.id, kUserAccessType, kUserAccessSubtype)
                : nullptr;
        if (!part || part->getint64(kApplyUserAccess.field, kUserAccessClass, kApplyUserAccess.id) != 1) {
            marks.push_back("-");
            continue;
        }
        any = true;
        const std::string info = part->getstring(kUserAccessInfo.field, kUserAccessClass, kUserAccessInfo.id);
        marks.push_back(info == expected ? user : "?");
    }
    return any ? "; user access: " + joined(marks) : "";
}

// Starts one job for the task, on the client of its first association: the
// client of its id, else of its name (findConfiguredClient), which must be
// there and configured; a task without an association, or whose first names
// no client, works on none. The client is checked and the job started in one
// write, so that the client cannot go or be deconfigured in between; the job
// then holds its client by id, as every job in flight holds what it works on.
Answer createTask(Store& store, TMMsg::CreateTaskReq& task, bool elements) {
    using namespace xmlmsg::task;
    jobs::NewJob job;
    job.category = jobs::kAdminJobs;
    job.operation = kJobOperation<"Task">;
    HNMessageBase* info = task.getObjectAccessor(true, false, kTaskInfo.index, kTaskInfo.field, kRequestClass,
                                                 kTaskInfo.id, kTaskInfoType, kTaskInfoSubtype);
    const auto* associations =
        info ? info->getlistobject<KsEntities::GenericEntity>(kAssociations.index, kAssociations.field, kTaskInfoClass,
                                                              kAssociations.id, false)
             : nullptr;
    auto* subTasks = info ? info->getlistobject<TMMsg::SubTaskInfo>(kSubTasks.index, kSubTasks.field, kTaskInfoClass,
                                                                    kSubTasks.id, false)
                          : nullptr;
    if (associations && !associations->empty()) {
        const KsEntities::GenericEntity& first = associations->front();
        const uint32_t entity = KsEntities::kGenericEntityClass;
        job.target.clientId =
            static_cast<int>(first.getint64(KsEntities::kEntityClientId.field, entity, KsEntities::kEntityClientId.id));
        job.target.clientName =
            first.getstring(KsEntities::kEntityClientName.field, entity, KsEntities::kEntityClientName.id);
        job.target.appName = first.getstring(KsEntities::kEntityAppName.field, entity, KsEntities::kEntityAppName.id);
    }
    job.description = "Task of " + std::to_string(subTasks ? subTasks->size() : 0) + " subtasks";
    if (subTasks) job.description += userAccessOf(store, *subTasks);
    int64_t id = 0;
    const YSDKResult started = inWriteTransaction(store, [&]() -> YSDKResult {
        if (job.target.clientId != 0 || !job.target.clientName.empty())
            if (YSDKResult refused =
                    findConfiguredClient(store, job.target.clientId, job.target.clientName, &job.target.clientId))
                return refused;
        return jobs::createJob(store, job, &id);
    });
    if (started) return failure(started);
    pugi::xml_document document;
    pugi::xml_node response = document.append_child("TMMsg_CreateTaskResp");
    put(response, "taskId", std::to_string(id), elements);
    put(response, "jobId", std::to_string(id), elements);
    return {saved(document, pugi::format_default), 0, false, 0};
}

Answer run(Store& store, const _YExecuteParams& request, const std::string& given) {
    const bool elements = sameNoCase(request.responseFormat, "exml");
    std::vector<xmlmsg::RequestPair> pairs;
    for (const _optVal& pair : request.options) pairs.push_back({pair.name, pair.value});
    std::string text;
    pugi::xml_document document;
    if (xmlmsg::composeRequest(given, request.requestTag.empty() ? request.moniker : request.requestTag, pairs,
                               request.insert, &text) != 0 ||
        !parse(text, document))
        return refusal(kCode<"RequestNotReadable">, elements);
    const pugi::xml_node root = document.document_element();
    const std::string name = messageName(root);
    Fields fields = {{"request", name}};
    databrowse::BrowseRequest browseRequest;
    TMMsg::CreateTaskReq taskRequest;
    bool decoded = true;
    bool tokenValid = false;
    if (name == kBrowse) {
        decoded = browseRequest.unserialize(text) == 0;
        const xmlmsg::FieldAddress& at = xmlmsg::browse::kRequestToken;
        const std::string token = browseRequest.getstring(at.field, xmlmsg::browse::kRequestClass, at.id);
        SessionRecord session;
        tokenValid = !token.empty() && findSession(store, token, &session) == 0;
        fields.push_back({"token", token.empty() ? "none" : tokenValid ? "valid" : "not valid"});
    } else if (name == kTask) {
        decoded = taskRequest.unserialize(text) == 0;
    }
    if (YSDKResult refused = enterCall(store, "Hubserve::RunRequest", fields).code) return refusal(refused, elements);
    if (!decoded) return refusal(kCode<"RequestNotReadable">, elements);
    if (name == kClientList) return clientList(store, root, elements);
    if (name == kJobList) return jobList(store, root);
    if (name == kBrowse) return browse(store, browseRequest, tokenValid, request.outputFile);
    if (name == kTask) return createTask(store, taskRequest, elements);
    return refusal(kCode<"UnknownRequest">, elements);
}

}  // namespace

namespace execute {
void setBrowseAnswer(BrowseAnswer answer) { g_browseAnswer = answer; }
}  // namespace execute

}  // namespace ysdk

using namespace ysdk;

YSDKResult YSDKQExecute(const _YExecuteParams* request, _YExecuteInfo* info) {
    if (!request) return kCode<"BadRequest">;
    Call call("YSDKQExecute", journalFields(*request));
    if (call.code()) return call.code();
    if (!info) return kCode<"BadRequest">;
    std::string text = request->requestText;
    if (sameNoCase(request->requestFormat, "bin") && getData(request->binaryRequestFile, text) != 0)
        return kCode<"RequestFileUnreadable">;
    Answer answer = run(call.store(), *request, text);
    if (answer.failed) return answer.failed;
    // A binary response ("bin", as written) goes into the output file; the text answered is empty.
    if (request->responseFormat == "bin" && !answer.written) {
        if (request->outputFile.empty()) return kCode<"ResponseFileNotWritten">;
        if (int failed = setData(request->outputFile, answer.response, kOutputMode))
            return refuseForFile(kCode<"ResponseFileNotWritten">, request->outputFile, failed);
        answer.response.clear();
    }
    info->response = std::move(answer.response);
    info->exitValue = answer.exitValue;
    return 0;
}

YSDKResult YSDKGetHelp(const _YHelpParams* request, _YHelpInfo* info) {
    if (!request) return kCode<"BadRequest">;
    Call call("YSDKGetHelp", {{"kind", std::to_string(request->kind)},
                              {"requestTag", request->requestTag},
                              {"requestText", journalText(request->requestText)}});
    if (call.code()) return call.code();
    if (!info || (request->kind != 2 && request->kind != 3)) return kCode<"BadRequest">;
    std::string name = request->requestTag;
    if (!request->requestText.empty()) {
        pugi::xml_document document;
        if (!parse(request->requestText, document)) return kCode<"RequestNotReadable">;
        name = messageName(document.document_element());
    }
    const KnownRequest* known = knownRequest(name);
    if (!known) return kCode<"UnknownRequest">;
    info->title = known->name;
    info->options.clear();
    for (const HelpOption& option : known->options) {
        if (option.moreHelpOnly && request->kind != 3) continue;
        _YHelpOptions& added = info->options.emplace_back();
        copyText(added.name, option.name);
        added.description = option.description;
    }
    return 0;
}
