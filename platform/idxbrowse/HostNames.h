#pragma once
// The host text of an index browse: the Hubserve host, the Hubserve's client
// name and the two ports, joined as "<host>*<client name>*<port>*<port>".

#include <string>

std::string MangleHostName(const std::string& host, const std::string& clientName, int port, int securePort);
// The Hubserve host of a mangled host text (the text before the first '*').
std::string DemangleHostName(const std::string& mangled);
