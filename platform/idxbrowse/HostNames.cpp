#include "idxbrowse/HostNames.h"

std::string MangleHostName(const std::string& host, const std::string& clientName, int port, int securePort) {
    return host + "*" + clientName + "*" + std::to_string(port) + "*" + std::to_string(securePort);
}

std::string DemangleHostName(const std::string& mangled) { return mangled.substr(0, mangled.find('*')); }
