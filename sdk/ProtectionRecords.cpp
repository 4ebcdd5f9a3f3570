#include "sdk/ProtectionRecords.h"

#include <cstring>

namespace {

// A fixed text field is read up to its NUL, never past its size.
template <std::size_t N>
std::string fieldText(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

}  // namespace

std::string _YCLCreateReplicationPairParameters::c_str() const {
    // The "Datapod Name" line carries the agent type number.
    return "\nClient Id: [" + std::to_string(clientId) + "]\n" +
           "Client Name: [" + fieldText(clientName) + "]\n" +
           "Datapod Name: [" + std::to_string(appType) + "]\n" +
           "repset Name: [" + replicationSetName + "]\n" +
           "repset Id: [" + std::to_string(replicationSetId) + "]\n" +
           "source Path: [" + sourcePath + "]\n" +
           "destination Path: [" + destinationPath + "]\n";
}
