// ycreate trp: creates a Tapetrail policy: the media of its storage policy
// copies that lie in its sources move to its destination, through its
// transit location, in a container, as its rule says.

#include "commands/tracking/TapetrailPolicy.h"
#include "ycommand/Commands.h"

int yclCreateTapetrailPolicy(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                             int argc) {
    CommandFrame frame("trp", args, mode, out, argvMode, argv, argc);
    TapetrailPolicyArgs policy;
    if (Stop stop = frame.ReadOptions(
            RecordOptions(frame, policy, "Creates a new export Tapetrail Policy", PolicyHelpWords(false))))
        return stop.code();
    _YSetTapetrailPolicyParameters request;
    PolicyEntries entries;
    if (Stop stop = PreparePolicy(frame, policy, kTrackingCreate, request, entries)) return stop.code();

    if (Stop stop = frame.Open()) return stop.code();
    SdkArray<_YTapetrailPolicyInfo> policies;
    if (Stop stop = FetchEntities<TapetrailPolicies>(frame.out, policies)) return stop.code();
    if (NameTaken(policies, policy.name))
        return NamedError(frame.out, "Duplicate TapetrailPolicy name %S", policy.name).code();
    if (Stop stop = ResolvePolicy(frame.out, policy, entries, request)) return stop.code();
    return SendSet<TapetrailPolicies>(frame, request, "Created TapetrailPolicy successfully.\n",
                                      "Created TapetrailPolicy [%s] successfully.", policy.name)
        .code();
}
