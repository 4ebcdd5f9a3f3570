#pragma once
// Generic requests (YSDKQExecute, YSDKGetHelp in platform/ysdk/Execute.cpp):
// the browse requests among them reach the index server, which the
// index-browse stand-in provides. It registers its answer when it is loaded;
// until then a browse request is not a request the Hubserve can carry out.

#include <string>

#include "sdk/YSDKResult.h"
#include "xmlmsg/HNMessageBase.h"
#include "ysdk/Store.h"

namespace ysdk::execute {

// The index server's responses to a browse request of a store, serialised one
// after another; `tokenValid` tells whether the request carries the token of
// a live session of the store.
using BrowseAnswer = YSDKResult (*)(Store& store, const HNMessageBase& request, bool tokenValid,
                                    std::string* responses);
void setBrowseAnswer(BrowseAnswer answer);

}  // namespace ysdk::execute
