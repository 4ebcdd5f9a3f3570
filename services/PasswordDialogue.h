#pragma once
// The dialogue of the commands that take a new password on the console: the
// password is typed twice without echo, the second time after the prompt
// "Confirm Password", and the two texts must be equal.

#include <cstddef>

#include "kslib/Console.h"
#include "services/OutputFormatter.h"
#include "services/Stop.h"

// What the operator sees when a reading fails; %s is the command's display name.
constexpr const char* kPasswordNotRead = "%s: Error: Failed to read password\n";

// Reads the password into `password` (size bytes) after `prompt` (null: the
// console's own), then its confirmation into a buffer of the same size, which
// is wiped. A failed reading prints kPasswordNotRead as ordinary output, logs
// `failureLog` at level 0 (both with the display name `name`) and stops with
// 1; texts that differ (compared exactly) are refused with 0x314 and the
// SDK's text for it and stop with 1. On every stop the password is wiped.
Stop ReadPasswordTwice(OutputFormatter& out, YKsConsole& console, const char* name, const char* prompt,
                       char* password, size_t size, const char* failureLog);
