// yoperation merge: retired. It reads no option, not even -h, opens no
// session and only tells the caller where the feature went.

#include "services/CommandFrame.h"
#include "ycommand/Commands.h"

int yclHubcellMerge(std::string, YAPI_OutputMode mode, std::string* out, bool, char**, int) {
    return RetiredCommand("merge", mode, out);
}
