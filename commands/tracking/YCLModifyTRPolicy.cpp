// ymodify trp: changes what its options name in the definition of a
// Tapetrail policy, and can rename it. It starts from the stored definition,
// so that what the options do not name stays as it was; the Hubserve refuses
// a definition left without a destination or a source. A container pattern
// is sent with the capacity 50 for a -cap of 0 or less.

#include <cstring>

#include "commands/tracking/TapetrailPolicy.h"
#include "ycommand/Commands.h"

namespace {

// The modification's help: -newname after -trp, only -trp required, and -sp
// described in its own words.
CommandOptions ModifyOptions(CommandFrame& frame, TapetrailPolicyArgs& policy) {
    CommandOptions options = RecordOptions(
        frame, policy, "Modifies Tapetrail Policy", PolicyHelpWords(true),
        {{"newname", [&frame, &policy] { return TakeNewName(frame, policy); },
          Optional({"newname", "New TR Policy name"})}});
    for (Option& option : options.options) {
        if (option.help.shown == Shown::Required && std::strcmp(option.word, "trp") != 0)
            option.help.shown = Shown::Optional;
        if (std::strcmp(option.word, "sp") == 0) option.help.description = "Storage Policy. Pass ALL to select all sp";
    }
    return options;
}

}  // namespace

int yclModifyTRPolicy(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                      int argc) {
    CommandFrame frame("trp", args, mode, out, argvMode, argv, argc);
    TapetrailPolicyArgs policy;
    policy.limitCount = 0;
    policy.capacity = 0;
    if (Stop stop = frame.ReadOptions(ModifyOptions(frame, policy))) return stop.code();
    if (policy.capacity <= 0) policy.capacity = 50;
    _YSetTapetrailPolicyParameters request;
    PolicyEntries entries;
    if (Stop stop = PreparePolicy(frame, policy, kTrackingModify, request, entries)) return stop.code();

    if (Stop stop = frame.Open()) return stop.code();
    SdkArray<_YTapetrailPolicyInfo> policies;
    if (Stop stop = FetchEntities<TapetrailPolicies>(frame.out, policies)) return stop.code();
    const _YTapetrailPolicyInfo* found = nullptr;
    if (Stop stop = PickElement(frame.out, policies, policy.name, Match::First, Names::ExactPreferred,
                                "Invalid TapetrailPolicy name %S", found))
        return stop.code();
    request.policyId = found->id;
    request.rule.values[0] = found->ruleId;
    // The name the request writes: the new one, else the policy's own spelling, whatever case it was named in.
    if (policy.newNameGiven) {
        if (NameTaken(policies, policy.newName))
            return NamedError(frame.out, "New TapetrailPolicy name is in use: %S", policy.newName).code();
        CopyField(frame.out, request.name, policy.newName, "New TR Policy name");
    } else {
        CopyField(frame.out, request.name, FieldText(found->name), "TR Policy name");
    }
    _YSetTapetrailPolicyParameters stored;
    if (YSDKResult failed = YSDKGetTapetrailPolicyDefinition(found->id, &stored))
        return SdkFailed(frame.out, failed).code();
    if (Stop stop = ResolvePolicy(frame.out, policy, entries, request)) return stop.code();
    KeepStoredDefinition(frame, policy, stored, request);
    return SendSet<TapetrailPolicies>(frame, request, "Modified TapetrailPolicy successfully.\n",
                                      "Modified TapetrailPolicy [%s] successfully.", policy.name)
        .code();
}
