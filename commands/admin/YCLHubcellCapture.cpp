// yoperation capture: retired. It reads no option, not even -h, opens no
// session and only tells the caller where the feature went.

#include "services/OutputFormatter.h"
#include "ycommand/Commands.h"

int yclHubcellCapture(std::string, YAPI_OutputMode mode, std::string* out, bool, char**, int) {
    OutputFormatter formatter("capture", mode, out);
    formatter.DisplayError(0x301,
                           "yoperation capture command is no longer supported. This feature is available using "
                           "'Save As Script'");
    return 1;
}
