#include "idxbrowse/IdxBrowseClient.h"

#include "idxbrowse/HostNames.h"

using namespace xmlmsg::browse;

IdxBrowseClient::IdxBrowseClient()
    : request_(kRequestType, kRequestSubtype), advancedOptions_(kAdvancedOptionsType, kAdvancedOptionsSubtype) {}

IdxBrowseClient::~IdxBrowseClient() = default;

int IdxBrowseClient::Initialize(HNMessageBase request, IdxBrowseClientResp* sink, int filesPerResponse,
                                const char* host, IdxBrowseClientInterrupt* interrupt) {
    initFailed_ = true;
    request_ = std::move(request);
    sink_ = sink;
    interrupt_ = interrupt;
    filesPerResponse_ = filesPerResponse > 0 ? static_cast<size_t>(filesPerResponse) : 1;
    const std::string reached = host ? DemangleHostName(host) : "";
    if (openStoreFor(reached) != 0) return -1;
    ysdk::Fields fields = idxbrowse::requestFields(request_);
    fields.insert(fields.begin(), {{"host", host ? host : ""},
                                   {"filesPerResponse", std::to_string(filesPerResponse)},
                                   {"sink", ysdk::yesNo(sink != nullptr)},
                                   {"interrupt", ysdk::yesNo(interrupt != nullptr)}});
    if (ysdk::enterCall(*store_, "IdxBrowseClient::Initialize", fields).code != 0) return -1;
    if (idxbrowse::clientOf(*store_, request_, &clientId_) != 0) return -1;
    v2_ = idxbrowse::setting(*store_, "index_v2", "1") != "0";
    initFailed_ = false;
    return 0;
}

int IdxBrowseClient::openStoreFor(const std::string& host) {
    store_.reset();
    return idxbrowse::openStore(host, &store_);
}

KsEntities::GenericEntity IdxBrowseClient::getEntity() const {
    KsEntities::GenericEntity entity;
    if (const HNMessageBase* asked = idxbrowse::entityOf(request_)) static_cast<HNMessageBase&>(entity) = *asked;
    const xmlmsg::FieldAddress& id = KsEntities::kEntityClientId;
    entity.setint64(id.index, id.field, clientId_, KsEntities::kGenericEntityClass, id.id);
    return entity;
}

int IdxBrowseClient::Browse(HNMessageBase*, databrowse::BrowseResponseList* responses) {
    if (initFailed_) return -1;
    const bool apply =
        advancedOptions_.getint64(kApplyUserAccess.field, kAdvancedOptionsClass, kApplyUserAccess.id) == 1 &&
        !userAccess_.empty();
    ysdk::Fields fields = idxbrowse::requestFields(request_);
    fields.push_back({"userAccess", userAccess_});
    fields.push_back({"applyUserAccess", ysdk::yesNo(apply)});
    fields.push_back({"responseList", ysdk::yesNo(responses != nullptr)});
    const ysdk::CallStart start = ysdk::enterCall(*store_, "IdxBrowseClient::Browse", fields);
    if (start.code != 0) return static_cast<int>(start.code);
    std::vector<databrowse::BrowseResponse> answered;
    if (idxbrowse::answer(*store_, request_, {apply, userAccess_}, filesPerResponse_, &answered) != 0) return -1;
    if (!responses) return deliver(answered);
    std::vector<databrowse::BrowseResponse>* list = responses->getlistobject<databrowse::BrowseResponse>(
        kResponses.index, kResponses.field, kResponseListClass, kResponses.id, true);
    for (databrowse::BrowseResponse& response : answered) list->push_back(std::move(response));
    return kBrowseDelivered;
}

int IdxBrowseClient::deliver(const std::vector<databrowse::BrowseResponse>& responses) {
    if (!sink_) return kBrowseDelivered;
    int64_t files = 0;
    for (const databrowse::BrowseResponse& response : responses)
        files += static_cast<int64_t>(idxbrowse::filesOf(response));
    HNMessageBase progress(kProgressType, kProgressSubtype);
    progress.setint64(kProgressFiles.index, kProgressFiles.field, files, kProgressClass, kProgressFiles.id);
    if (interrupt_ && interrupt_->quitRequested()) return kBrowseInterrupted;
    if (!sink_->processResp(&progress)) return kBrowseSinkRefused;
    for (const databrowse::BrowseResponse& response : responses) {
        if (interrupt_ && interrupt_->quitRequested()) return kBrowseInterrupted;
        databrowse::BrowseResponse delivered = response;
        if (!sink_->processResp(&delivered)) return kBrowseSinkRefused;
    }
    return kBrowseDelivered;
}

void IdxBrowseClient::cleanUpConfigurationOnHS() {
    if (store_) (void)ysdk::enterCall(*store_, "IdxBrowseClient::cleanUpConfigurationOnHS", {});
}
