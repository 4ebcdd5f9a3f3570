#pragma once
// The exported C entry points of libycommand and the records they exchange.

#include <stdint.h>

#include "ycommand/Export.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum YAPI_OutputMode {
    YAPI_CONSOLE = 0,  // text on standard output, errors on standard error
    YAPI_API = 1,      // all text collected and handed to the caller's callback
    // Callers may pass other values (they behave as documented per output
    // operation); this keeps every int a valid value of the type.
    YAPI_OUTPUT_MODE_LAST = 0x7fffffff
} YAPI_OutputMode;

typedef struct YAPI_Result {
    int status;          // the command's code: 0 success, 1 usage error, 2 failure
    char message[1024];  // empty on success; the command's output text otherwise
} YAPI_Result;

typedef void (*YAPI_OutputCallback)(const char* text, int length, uint64_t userData);

typedef struct YAPI_Output {
    int mode;  // a YAPI_OutputMode value
    YAPI_OutputCallback callback;
} YAPI_Output;

typedef struct YAPI_InitParams {
    uint64_t reserved;         // never read
    const char* instanceName;  // installation instance; null or empty selects "Instance001"
} YAPI_InitParams;

#ifdef __cplusplus
}
#endif
