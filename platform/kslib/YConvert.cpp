#include "kslib/YConvert.h"

void yConvertStr2ywstr(const std::string& in, ywstring& out) { out = in; }
ywstring yConvertStr2ywstr(const std::string& in) { return in; }
void yConvertywStr2Str(const ywstring& in, std::string& out) { out = in; }
std::string yConvertywStr2Str(const ywstring& in) { return in; }
