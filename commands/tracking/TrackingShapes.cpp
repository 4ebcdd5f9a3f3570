#include "commands/tracking/TrackingShapes.h"

Stop NamedError(OutputFormatter& out, const char* format, const std::string& name) {
    out.DisplayError(kErrInvalidArgument, format, name.c_str());
    return StopWith(kFailure);
}

Stop NameTooLong(OutputFormatter& out, const std::string& name, int limit, const char* what) {
    return limit <= 0 || FitsField(out, static_cast<size_t>(limit) + 1, name, what) ? kGoOn : StopWith(kUsageError);
}
