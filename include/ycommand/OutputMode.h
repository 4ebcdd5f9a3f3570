#pragma once
// The output mode of a command: the one type the command services share with
// the entry points (ycommand/YAPI.h includes it).

#ifdef __cplusplus
extern "C" {
#endif

typedef enum YAPI_OutputMode {
    YAPI_CONSOLE = 0,  // text on standard output, errors on standard error
    YAPI_API = 1,      // all text collected and handed to the caller's callback
    // Callers may pass other values (they behave as documented per output
    // operation); these two keep every int a valid value of the type.
    YAPI_OUTPUT_MODE_LOWEST = -0x7fffffff - 1,
    YAPI_OUTPUT_MODE_HIGHEST = 0x7fffffff
} YAPI_OutputMode;

#ifdef __cplusplus
}
#endif
