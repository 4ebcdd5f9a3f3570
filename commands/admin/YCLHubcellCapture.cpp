// yoperation capture: retired. It reads no option, not even -h, opens no
// session and only tells the caller where the feature went.

#include "services/CommandFrame.h"
#include "ycommand/Commands.h"

int yclHubcellCapture(std::string, YAPI_OutputMode mode, std::string* out, bool, char**, int) {
    return RetiredCommand("capture", mode, out);
}
