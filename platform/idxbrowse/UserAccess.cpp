#include "idxbrowse/UserAccess.h"

#include "idxbrowse/IndexAnswer.h"
#include "sdk/YSDK.h"
#include "ysdk/Session.h"

CYeError KSSIDINFO::GetUserAccesInfo(std::string& info, int entityId) {
    ysdk::Call call("KSSIDINFO::GetUserAccesInfo", {{"entity", std::to_string(entityId)}});
    if (YSDKResult failed = call.code()) return CYeError(static_cast<int>(failed), YSDKGetErrorString(&failed));
    const ysdk::ProcessSession* open = ysdk::currentSession();
    info = idxbrowse::setting(call.store(), "user_access:" + open->session.user.name, "");
    return CYeError::Success();
}
