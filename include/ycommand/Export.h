#pragma once

// Everything in libycommand is hidden unless marked: the entry points, the C
// wrappers, the command functions and the helpers the tools call.
#define YCMD_API __attribute__((visibility("default")))

#ifdef __cplusplus
#define YCMD_C_API extern "C" YCMD_API
#else
#define YCMD_C_API YCMD_API
#endif
