#include "commands/medialist/NameListing.h"

#include "services/Messages.h"

Stop RequireOptions(CommandFrame& frame, std::initializer_list<RequiredOption> options) {
    for (const RequiredOption& option : options)
        if (option.value.empty()) return NotSpecified(frame.out, frame.help, option.what);
    return kGoOn;
}
