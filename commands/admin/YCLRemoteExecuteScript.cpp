// Remote script execution (yoperation number 23, which has no word): it does
// no work, reads no option, writes nothing and answers 1.

#include "ycommand/Commands.h"

int yclRemoteExecuteScript(std::string, YAPI_OutputMode, std::string*) { return 1; }
