#pragma once
// The display text of a library type code.

// Copies the text of a library type code 0 to 9 into text ("Tape Library",
// " Standalone Optical Library" with its leading blank ...); any other code
// leaves text untouched. The longest text needs 28 bytes with its terminator.
void GetLibraryTypeString(int type, char* text);
