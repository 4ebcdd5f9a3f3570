// The index server's answer to a browse request that reaches the Hubserve as
// a generic request (yoperation execute): registered with the stand-in
// Hubserve when this library is loaded. Like a request sent to the index
// server directly, a request without the token of a live session is refused
// as not secured unless the store's "index_secure" is "0".

#include <string>
#include <vector>

#include "idxbrowse/IndexAnswer.h"
#include "ysdk/Execute.h"

namespace {

using namespace xmlmsg::browse;

// Files per response of a browse sent as a generic request.
constexpr size_t kFilesPerResponse = 1000;

YSDKResult answerBrowse(ysdk::Store& store, const HNMessageBase& request, bool tokenValid, std::string* text) {
    std::vector<databrowse::BrowseResponse> responses;
    if (!tokenValid && idxbrowse::setting(store, "index_secure", "1") != "0") {
        responses.push_back(idxbrowse::refusalResponse(kNotSecured, idxbrowse::kNotSecuredReason));
    } else if (YSDKResult failed = idxbrowse::answer(store, request, {}, kFilesPerResponse, &responses)) {
        return failed;
    }
    text->clear();
    for (const databrowse::BrowseResponse& response : responses) {
        std::string one;
        response.serialize(one, true);
        *text += one;
    }
    return 0;
}

[[maybe_unused]] const bool kRegistered = (ysdk::execute::setBrowseAnswer(answerBrowse), true);

}  // namespace
