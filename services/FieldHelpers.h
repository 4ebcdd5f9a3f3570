#pragma once
// Helpers for the fields of requests and records: bounded copies into fixed
// text fields, secrets wiped before their memory goes, job ids and texts of
// property lists.

#include <cstddef>
#include <cstdint>
#include <string>

#include "services/OutputFormatter.h"

// A text option whose presence matters: given once its word was met, whatever its value.
struct GivenText {
    std::string value;
    bool given = false;
};

// Copies text into a fixed text field of a request. A text that does not fit
// with its terminator is refused with 0x305 "<what> cannot be more than N
// characters" and nothing is copied.
bool CopyField(OutputFormatter& out, char* field, size_t size, const std::string& text, const char* what);
// The check of CopyField alone, for a text that is copied later (after the
// session has opened, or only on some roads): refused the same way.
bool FitsField(OutputFormatter& out, size_t size, const std::string& text, const char* what);
template <size_t N>
bool CopyField(OutputFormatter& out, char (&field)[N], const std::string& text, const char* what) {
    return CopyField(out, field, N, text, what);
}

// The check of a name the command has stored (a new entity's name, a new name
// for one), by the one check of stored names (kslib::nameFault) with the
// field's size as its limit: a control character is refused with 0x303 "<what>
// cannot hold a line end or another control character", text that is not
// well-formed UTF-8 with 0x303 "<what> is not well-formed UTF-8 text", a name
// too long as FitsField refuses it. The caller stops with 1.
bool FitsNewName(OutputFormatter& out, size_t size, const std::string& name, const char* what);
template <size_t N>
bool CopyNewName(OutputFormatter& out, char (&field)[N], const std::string& name, const char* what) {
    return FitsNewName(out, N, name, what) && CopyField(out, field, N, name, what);
}

// What the job id a command reads decides. Where it decides what is removed or
// changed (the jobs pruned, the job steered or retained, the data restored,
// the snapshots mounted), the word is the id's decimal digits alone, so that
// "4,6", "4abc", "+4" or "4.0" never acts on job 4. Where it only chooses
// what is read or shown, the word is read as the C library reads a number,
// from the digits it begins with.
enum class JobIdUse { Changes, Reads };

// The job id of a -j option (or an argument-file value), when given: a word
// that is no id as its use reads it, or that reads as 0, is refused with 0x303
// "Invalid job Id %S", naming it, and answers false.
bool ReadJobId(OutputFormatter& out, const GivenText& option, int64_t& jobId, JobIdUse use);

// A whole number of decimal digits alone, up to the largest 64-bit integer;
// false for any other text (an empty one, a sign, a blank, a letter, a number
// too large).
bool ReadWholeNumber(const std::string& text, int64_t& number);

// A line of a property list showing a text, which must outlive the printing.
Property TextProperty(const char* name, const char* text, int type = COL_TEXT4);

// Overwrites a secret (a password, a token) before its memory is released
// or reused; the writes are never optimised away. The text is left empty.
void WipeSecret(void* data, size_t size);
void WipeSecret(std::string& text);
