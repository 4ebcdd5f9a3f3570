// ylist spcopy: the names of the copies of one storage policy, in the
// Hubserve's order. The policy is found by its name without regard to case.

#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/EntityLookup.h"
#include "services/Messages.h"
#include "services/Resolution.h"
#include "ycommand/Commands.h"

int yclListSPCopies(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                int argc) {
    CommandFrame frame("spcopy", args, mode, out, argvMode, argv, argc);
    std::string policyName;
    if (Stop stop = frame.ReadOptions({"Lists all the copies, primary and secondary, under the given storage policy",
                                       {Option::Hubserver(),
                                        {"sp", policyName, {"storagepolicy", "Storage policy name"}},
                                        Option::TokenFile(), Option::Token(), Option::Help()}}))
        return stop.code();
    if (Stop stop = frame.ApplySession()) return stop.code();
    if (policyName.empty()) return NotSpecified(frame.out, frame.help, "Storage Policy name").code();
    // The request carries the name as typed.
    _YGetStoragePolicycopiesParameters request;
    if (!CopyField(frame.out, request.storagePolicyName, policyName, "Storage Policy name")) return kUsageError;

    if (Stop stop = frame.Open()) return stop.code();
    // The last policy of that name in the Hubserve's order wins.
    if (Stop stop = LookUpId<StoragePolicies>(frame.out, policyName, {}, request.storagePolicyId)) return stop.code();
    EntityList<StoragePolicyCopies> copies;
    if (Stop stop = FetchEntities<StoragePolicyCopies>(frame.out, copies, request)) return stop.code();
    if (Stop stop = frame.Close()) return stop.code();
    PrintNames(frame.out, copies);
    return kSuccess;
}
