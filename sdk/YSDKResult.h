#pragma once
#include <cstdint>

// Every management SDK call answers a 64-bit result code, 0 on success.
// Callers show its low 32 bits as the error code of their message.
using YSDKResult = int64_t;
