#include "sdk/ProtectionRecords.h"

#include "sdk/FieldText.h"

std::string _YCLCreateReplicationPairParameters::c_str() const {
    // The "Datapod Name" line carries the agent type number.
    return "\nClient Id: [" + std::to_string(clientId) + "]\n" +
           "Client Name: [" + FieldText(clientName) + "]\n" +
           "Datapod Name: [" + std::to_string(appType) + "]\n" +
           "repset Name: [" + replicationSetName + "]\n" +
           "repset Id: [" + std::to_string(replicationSetId) + "]\n" +
           "source Path: [" + sourcePath + "]\n" +
           "destination Path: [" + destinationPath + "]\n";
}
