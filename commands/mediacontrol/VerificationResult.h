#pragma once
// The verification of a medium (ymedia verify) answers a text; when it found
// the label (OML) of another medium, the text names that medium's unique id.

#include <string>

// The unique id that follows the first "OML found on the media is that of
// another media with Unique Id [" of the result, up to the first "]." after
// it; empty when either is missing.
std::string OtherMediumUniqueId(const std::string& result);
