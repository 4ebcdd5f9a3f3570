// ylist library: the libraries of the Hubcell, or of one media agent, with
// the display name of each library's type and whether it is enabled, in the
// Hubserve's order.

#include "commands/medialist/YCLListMediaLibraries.h"

#include <cstring>
#include <iterator>

#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/ValidateParams.h"
#include "ycommand/Commands.h"

namespace {

// The texts of the type codes 0 to 9; two keep the leading blank they have always been shown with.
constexpr const char* kLibraryTypes[] = {
    "Invalid",
    "Tape Library",
    "Optical Library",
    "Magnetic Library",
    "Standalone Tape Library",
    " Standalone Optical Library",
    "Blind tape Library",
    " Blind optical Library",
    "Shelf Library",
    "Deconfigured Library",
};

}  // namespace

void GetLibraryTypeString(int type, char* text) {
    const unsigned code = static_cast<unsigned>(type);
    if (code < std::size(kLibraryTypes)) std::strcpy(text, kLibraryTypes[code]);
}

int yclListMediaLibraries(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                int argc) {
    CommandFrame frame("library", args, mode, out, argvMode, argv, argc);
    std::string mediaAgent;
    if (Stop stop = frame.ReadOptions({"Lists all the Media Libraries under the specified Media Agent",
                                       {Option::Hubserver(),
                                        {"m", mediaAgent, Optional({"mediaagent", "Mediaagent name"})},
                                        Option::TokenFile(), Option::Token(), Option::Help()}}))
        return stop.code();
    if (Stop stop = frame.ApplySession()) return stop.code();
    // The request carries the media agent's name as typed.
    _YGetMediaLibrariesParameters request;
    if (!CopyField(frame.out, request.mediaAgentName, mediaAgent, "Mediaagent name")) return kUsageError;

    if (Stop stop = frame.Open()) return stop.code();
    if (!validateMediaAgentName(mediaAgent, request.mediaAgentId, frame.out)) return kFailure;
    SdkArray<_YMediaLibraryInfo> libraries;
    if (Stop stop = Listed(frame.out, YSDKGetMediaLibraries(&request, &libraries.items, &libraries.count), libraries))
        return stop.code();
    if (Stop stop = frame.Close()) return stop.code();

    OutputFormatter& table = frame.out;
    table.SetColumn(0, "LIB NAME", COL_TEXT4, 20, true);
    table.SetColumn(1, "LIB TYPE", COL_TEXT, 20, true);
    table.SetColumn(2, "LIB STATUS", COL_TEXT, 20, true);
    char type[1024];
    for (int i = 0; i < libraries.size(); ++i) {
        const _YMediaLibraryInfo& library = libraries.items[i];
        std::memset(type, 0, sizeof type);
        GetLibraryTypeString(library.libraryType, type);
        table.InsertRow(i, FieldText(library.name).c_str(), type, library.enabled == 0 ? "Disabled" : "Enabled");
    }
    table.Print();
    return kSuccess;
}
