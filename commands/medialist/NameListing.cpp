#include "commands/medialist/NameListing.h"

#include "services/Messages.h"
#include "services/ValidateParams.h"

Stop RequireOptions(CommandFrame& frame, std::initializer_list<RequiredOption> options) {
    for (const RequiredOption& option : options)
        if (option.value.empty()) return NotSpecified(frame.out, frame.help, option.what);
    return kGoOn;
}

bool FindMediaAgentAndLibrary(OutputFormatter& out, const std::string& mediaAgent, const std::string& library,
                              int& mediaAgentId, int& libraryId) {
    const _YGetMediaLibrariesParameters everyLibrary;  // not sent: the check asks for every library
    int libraryType = 0;
    return validateMediaAgentName(mediaAgent, mediaAgentId, out) &&
           validateLibraryName(everyLibrary, library, libraryId, libraryType, out);
}
