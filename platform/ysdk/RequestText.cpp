#include "ysdk/RequestText.h"

#include <sstream>
#include <vector>

namespace ysdk {

std::string xmlEscaped(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&apos;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

std::string setPositions(const char (&options)[1024]) {
    std::vector<int> positions;
    for (int i = 0; i < 1023 && options[i] != '\0'; ++i)
        if (options[i] == '1') positions.push_back(i);
    return joined(positions);
}

std::string requestXml(const char* root, const Fields& fields) {
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" << root << ">\n";
    for (const Field& field : fields)
        xml << "  <option name=\"" << xmlEscaped(field.name) << "\" value=\"" << xmlEscaped(field.value)
            << "\"/>\n";
    xml << "</" << root << ">\n";
    return xml.str();
}

}  // namespace ysdk
