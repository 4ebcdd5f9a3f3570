#pragma once
// How the calls show a request: lists and option strings as text for the
// journal, and the request as XML for a request's XML flag.

#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>

#include "ysdk/Calls.h"

namespace ysdk {

// A list as the journal shows it: the text of each value, in order, with the
// separator between two; an empty value keeps its place. `text` makes the
// text of one value.
template <typename Values, typename Text>
std::string joined(const Values& values, std::string_view separator, Text text) {
    std::string list;
    for (auto value = std::begin(values); value != std::end(values); ++value) {
        if (value != std::begin(values)) list += separator;
        list += text(*value);
    }
    return list;
}

// The same, a text standing as it is and a number in decimal.
template <typename Values>
std::string joined(const Values& values, std::string_view separator = ",") {
    return joined(values, separator, [](const auto& value) -> decltype(auto) {
        if constexpr (std::is_arithmetic_v<std::decay_t<decltype(value)>>)
            return std::to_string(value);
        else
            return value;
    });
}

// The positions of an option string (at most 1023 characters, terminated)
// that are set to '1', joined with ','.
std::string setPositions(const char (&options)[1024]);
// The text with the characters XML gives a meaning (& < > " ') written as entities.
std::string xmlEscaped(const std::string& text);
// The request as XML: one element per field, in order, under the root element.
std::string requestXml(const char* root, const Fields& fields);

}  // namespace ysdk
