#include "idxbrowse/IdxSrvClient.h"

#include <memory>
#include <string>

#include "idxbrowse/IndexAnswer.h"
#include "sdk/YSDK.h"

using namespace xmlmsg::browse;

namespace {

// Files per response of a direct request.
constexpr size_t kFilesPerResponse = 1000;

CYeError sdkError(YSDKResult code) { return CYeError(static_cast<int>(code), YSDKGetErrorString(&code)); }

}  // namespace

namespace I2 {

CYeError IdxSrvClient::ProcessBrowseReq(databrowse::BrowseRequest& request, IdxBrowseResponseCallback& callback) {
    std::unique_ptr<ysdk::Store> store;
    if (YSDKResult refused = idxbrowse::openStore("", &store)) return sdkError(refused);
    const bool secure = idxbrowse::setting(*store, "index_secure", "1") != "0";
    ysdk::Fields fields = idxbrowse::requestFields(request);
    fields.push_back({"secure", ysdk::yesNo(secure)});
    if (YSDKResult refused = ysdk::enterCall(*store, "I2::IdxSrvClient::ProcessBrowseReq", fields).code)
        return sdkError(refused);
    CYeError prepared = callback.PreProcessIndexingRequest(request);
    if (prepared.IsError()) return prepared;
    std::vector<databrowse::BrowseResponse> responses;
    if (secure && request.getstring(kRequestToken.field, kRequestClass, kRequestToken.id).empty()) {
        responses.push_back(idxbrowse::refusalResponse(kNotSecured, idxbrowse::kNotSecuredReason));
    } else if (YSDKResult failed = idxbrowse::answer(*store, request, {}, kFilesPerResponse, &responses)) {
        return sdkError(failed);
    }
    for (databrowse::BrowseResponse& response : responses) {
        if (callback.CheckQuitFlag() || callback.ProcessResponse(response).IsError()) break;
    }
    return callback.PostProcessResponse();
}

}  // namespace I2
