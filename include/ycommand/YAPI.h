#pragma once
// The exported C entry points of libycommand and the records they exchange.

#include <stdint.h>

#include "ycommand/Export.h"
#include "ycommand/OutputMode.h"

#ifdef __cplusplus
extern "C" {
#endif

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

// Every entry point answers a record by value. args is the option text of one
// command as typed after the tool and subcommand words (null counts as empty);
// output may be null (the request then fails with status 2); userData is
// handed to the callback untouched. In API mode the callback is called once
// with the command's whole output (not at all when it is null).

// Points the process at an installation instance and opens its debug log.
YCMD_API YAPI_Result YAPI_Init(YAPI_InitParams params);
YCMD_API YAPI_Result YAPI_Exit(void);

// The tools without a subcommand: ylogin, ylogout and ycurl.
YCMD_API YAPI_Result YAPI_Login(const char* args, const YAPI_Output* output, uint64_t userData);
YCMD_API YAPI_Result YAPI_Logout(const char* args, const YAPI_Output* output, uint64_t userData);
YCMD_API YAPI_Result YAPI_Curl(const char* args, const YAPI_Output* output, uint64_t userData);

// The tools with subcommands, one entry point each; subcommand is the number
// of the tool's table (a number outside it answers status 1).
YCMD_API YAPI_Result YAPI_List(int subcommand, const char* args, const YAPI_Output* output, uint64_t userData);
YCMD_API YAPI_Result YAPI_Info(int subcommand, const char* args, const YAPI_Output* output, uint64_t userData);
YCMD_API YAPI_Result YAPI_Create(int subcommand, const char* args, const YAPI_Output* output, uint64_t userData);
YCMD_API YAPI_Result YAPI_Delete(int subcommand, const char* args, const YAPI_Output* output, uint64_t userData);
YCMD_API YAPI_Result YAPI_Modify(int subcommand, const char* args, const YAPI_Output* output, uint64_t userData);
YCMD_API YAPI_Result YAPI_Operation(int subcommand, const char* args, const YAPI_Output* output, uint64_t userData);
YCMD_API YAPI_Result YAPI_Library(int subcommand, const char* args, const YAPI_Output* output, uint64_t userData);
YCMD_API YAPI_Result YAPI_Media(int subcommand, const char* args, const YAPI_Output* output, uint64_t userData);
YCMD_API YAPI_Result YAPI_Drive(int subcommand, const char* args, const YAPI_Output* output, uint64_t userData);

// Sets the installation instance focus of the process and writes the line
// "YAPI" to the instance's debug log "ycommand". A null name selects "Instance001".
YCMD_API void initializeLog(const char* instance);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
// For the calling program; nothing in the library calls them. Each forwards to
// the management SDK and drops its result: ends the process's SDK session, sets
// up its connection pools, cleans them up.
YCMD_API void deInitialize();
YCMD_API void InitializeConnectionPool();
YCMD_API void CleanupConnectionPool();
#endif
