#pragma once
// The index server client: sends a browse request straight to the index
// server of the Hubserve configured on the platform and hands every response
// to a callback. A secure index server (store setting "index_secure", on
// unless "0") refuses a request without a token with one response of result 3
// (kNotSecured); otherwise it answers as the index-browse client does. A
// callback's error, or its quit flag, ends the delivery.

#include "kslib/YeError.h"
#include "xmlmsg/BrowseMessages.h"

namespace I2 {

class IdxBrowseResponseCallback {
public:
    virtual CYeError ProcessResponse(databrowse::BrowseResponse& response) = 0;
    virtual CYeError PreProcessIndexingRequest(databrowse::BrowseRequest& request) = 0;
    virtual CYeError PostProcessResponse() = 0;
    virtual CYeError ProcessGenericResponse(HNMessageBase& message) = 0;
    virtual bool CheckQuitFlag() = 0;
    virtual bool ShouldProcessProgressMsg() { return false; }

protected:
    ~IdxBrowseResponseCallback() = default;
};

class IdxSrvClient {
public:
    // The error of a server that cannot be reached (no store, a fault of
    // "I2::IdxSrvClient::ProcessBrowseReq"); success once the responses were delivered.
    static CYeError ProcessBrowseReq(databrowse::BrowseRequest& request, IdxBrowseResponseCallback& callback);
};

}  // namespace I2
