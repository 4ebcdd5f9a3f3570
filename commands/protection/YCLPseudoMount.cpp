// The pseudo mount: an exported command function that no tool subcommand
// reaches and that refuses every call with 0x301 and the SDK's text for it.

#include "commands/protection/JobStarterArgs.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "ycommand/Commands.h"

int ProcessInputFile(_YCLPseudoMountParams&) { return 0; }

int yclPseudoMount(std::string, YAPI_OutputMode mode, std::string* out, bool, char**, int) {
    OutputFormatter formatter("pseudomount", mode, out);
    ReportSdkError(formatter, kErrUnsupportedOption);
    return kErrUnsupportedOption;
}
