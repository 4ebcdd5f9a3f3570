#pragma once
// How the job-starting calls show a request: lists and option strings as
// text for the journal, and the request as XML for a request's XML flag.

#include <string>
#include <vector>

#include "ysdk/Calls.h"

namespace ysdk {

// The values joined with ','.
std::string joined(const std::vector<std::string>& values);
std::string joined(const std::vector<int>& values);
// The positions of an option string (at most 1023 characters, terminated)
// that are set to '1', joined with ','.
std::string setPositions(const char (&options)[1024]);
// The text with the characters XML gives a meaning (& < > " ') written as entities.
std::string xmlEscaped(const std::string& text);
// The request as XML: one element per field, in order, under the root element.
std::string requestXml(const char* root, const Fields& fields);

}  // namespace ysdk
