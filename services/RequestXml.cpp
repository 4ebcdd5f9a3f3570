#include "services/RequestXml.h"

#include <cstring>

#include "kslib/Files.h"

namespace {

constexpr size_t kNameField = 1024;
constexpr const char* kXmlSuffix = "xml";

}  // namespace

bool RequestXmlFileFits(OutputFormatter& out, const std::string& inputFile) {
    return FitsField(out, kNameField - std::strlen(kXmlSuffix), inputFile, "Argument file name");
}

Stop WriteRequestXml(OutputFormatter& out, const std::string& inputFile, const std::string& xml) {
    const std::string requestFile = inputFile + kXmlSuffix;
    if (int failure = kslib::writeOutputFile(requestFile, xml, 0600)) {
        const std::string text = kslib::fileFailureText("Failed to write the request file " + requestFile, failure);
        out.DisplayError(kErrWriteFailed, "%s", text.c_str());
        return StopWith(kFailure);
    }
    return kGoOn;
}
