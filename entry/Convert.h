#pragma once
// The option text of a wrapper in the library's string form.

#include "kslib/YConvert.h"

// The text converted with yConvertStr2ywstr; a null text gives an empty one.
ywstring yConvertUTF8ToyString(const char* text);
