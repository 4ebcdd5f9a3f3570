#pragma once
// The operating-system families of the global filters and their filter type
// ids, which the listing and the modification of the global filters share.

#include <strings.h>

#include <string>

// The filter type id of a family word ("Windows", "Unix", "Netware", in any
// case); 0, which no family carries, for any other word.
inline int FilterTypeOf(const std::string& family) {
    static const struct {
        const char* word;
        int filterType;
    } kFamilies[] = {{"Windows", 21}, {"Unix", 20}, {"Netware", 32}};
    for (const auto& known : kFamilies) {
        if (strcasecmp(family.c_str(), known.word) == 0) return known.filterType;
    }
    return 0;
}
