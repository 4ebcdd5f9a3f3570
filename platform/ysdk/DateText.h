#pragma once
// The date-times of requests as the commands write them: "a/b/c hour:minute"
// with an optional ":second", read into their numbers.

#include <string>

namespace ysdk {

// Reads the text as sscanf reads it with "%d/%d/%d %d:%d:%d%c" (white space
// before each number, any run of white space for the blank), but each number
// whole: one that does not fit an int answers -1 instead of a number it would
// wrap to. Otherwise answers how many numbers were read (0 to 6), or 7 when
// the six are followed by more text.
int scanDateTime(const std::string& text, int (&fields)[6]);

}  // namespace ysdk
