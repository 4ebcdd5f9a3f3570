#include "commands/tracking/TrackingShapes.h"

Stop NamedError(OutputFormatter& out, const char* format, const std::string& name) {
    out.DisplayError(kErrInvalidArgument, format, name.c_str());
    return StopWith(kFailure);
}

Stop NameTooLong(OutputFormatter& out, const std::string& name, int limit, const char* what) {
    return limit <= 0 || FitsField(out, static_cast<size_t>(limit) + 1, name, what) ? kGoOn : StopWith(kUsageError);
}

Stop FindContainer(OutputFormatter& out, const std::string& name, int& id) {
    SdkArray<_YContainerInfo> containers;
    if (Stop stop = FetchEntities<Containers>(out, containers)) return stop;
    const _YContainerInfo* container = nullptr;
    if (Stop stop = PickElement(out, containers, name, Match::First, Names::NoCase, "Invalid container name %S",
                                container))
        return stop;
    id = container->id;
    return kGoOn;
}

Stop RanSuccessfully(CommandFrame& frame, const char* line) {
    frame.out.SPrintf("%s", line);
    g_evDebug.debugLvl(1, "%s", line);
    // The change was made: a failing close only warns, and the code stays 0.
    (void)frame.FinishSession(kSuccess);
    return kGoOn;
}
