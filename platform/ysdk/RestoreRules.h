#pragma once
// The store's rules for restores (table restore_refusals): a rule names a
// client, in any case, and the code a restore of it answers. A rule of code 0
// accepts the request but starts no job, as the Hubserve answers a restore it
// cannot run.

#include <optional>
#include <string>

#include "sdk/YSDKResult.h"
#include "ysdk/Store.h"

namespace ysdk::restore {

// The code of the first rule that names the source or the destination client;
// none when no rule does. Answers 0, or kStoreFailure.
YSDKResult findRefusal(Store& store, const std::string& sourceClient, const std::string& destinationClient,
                       std::optional<YSDKResult>* code);

}  // namespace ysdk::restore
