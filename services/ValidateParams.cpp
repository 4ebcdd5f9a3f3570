#include "services/ValidateParams.h"

#include "sdk/YSDK.h"
#include "services/AppTypes.h"
#include "services/CommandFrame.h"
#include "services/EntityLookup.h"

namespace {

// The row of a check; a check without one does not compile.
constexpr NameCheckRule RuleOf(NameCheck check) {
    for (const NameCheckRule& rule : kNameCheckRules)
        if (rule.check == check) return rule;
    throw "a name check without its row in kNameCheckRules";
}

// The index of the record of the name as the check's row says; -1 for none.
template <NameCheck Check, typename Record>
int FindByRule(const SdkArray<Record>& records, const std::string& name) {
    constexpr NameCheckRule rule = RuleOf(Check);
    return FindNamed(records, name, rule.match, rule.names);
}

// The id of the record of the name as the check's row says, with a miss
// reported (kErrInvalidArgument with missMessage, which shows the name).
template <NameCheck Check, typename Record>
bool FoundOrMiss(const SdkArray<Record>& records, const std::string& name, int& id, OutputFormatter& out,
                 const char* missMessage) {
    const int index = FindByRule<Check>(records, name);
    if (index >= 0) {
        id = records.items[index].id;
        return true;
    }
    out.DisplayError(kErrInvalidArgument, missMessage, name.c_str());
    return false;
}

// The instance and backup set rule: without noDefault an empty name takes the
// first record; otherwise the record of the name as the check's row says. An
// empty name that matched nothing is no error and leaves the id alone.
template <NameCheck Check, typename Record>
bool ChooseNamedOrDefault(const SdkArray<Record>& records, const std::string& name, bool noDefault, int& id,
                          OutputFormatter& out, const char* missMessage) {
    if (!noDefault && name.empty() && records.size() > 0) {
        id = records.begin()->id;
        return true;
    }
    const int index = FindByRule<Check>(records, name);
    if (index >= 0) id = records.items[index].id;
    if (index >= 0 || name.empty()) return true;
    out.DisplayError(kErrInvalidArgument, missMessage, name.c_str());
    return false;
}

// The outcome of a search that may need several SDK calls.
enum class Search { Found, NotFound, Failed };

// The library of that name (FindLibrary, by the Library row); Failed when the
// listing fails or, with refuseDisabled, when that library is disabled (each
// reported).
Search FindLibraryByName(const std::string& name, int& libraryId, int& libraryType, OutputFormatter& out,
                         bool refuseDisabled) {
    EntityList<MediaLibraries> libraries;
    if (Listed(out, MediaLibraries::List(libraries), libraries)) return Search::Failed;
    constexpr NameCheckRule rule = RuleOf(NameCheck::Library);
    const int index = FindLibrary(libraries, name, rule.match, rule.names,
                                  refuseDisabled ? DisabledLibrary::Refused : DisabledLibrary::Accepted);
    if (index == kDisabledLibrary) {
        out.DisplayError(kErrLibraryDisabled, "The library %S is disabled", name.c_str());
        return Search::Failed;
    }
    if (index < 0) return Search::NotFound;
    libraryId = libraries.items[index].id;
    libraryType = libraries.items[index].libraryType;
    return Search::Found;
}

// FindLibraryByName with a miss reported as 0x303 "Invalid Library name %S".
bool FindLibraryOrMiss(const std::string& name, int& libraryId, int& libraryType, OutputFormatter& out,
                       bool refuseDisabled) {
    switch (FindLibraryByName(name, libraryId, libraryType, out, refuseDisabled)) {
    case Search::Found: return true;
    case Search::Failed: return false;
    case Search::NotFound: break;
    }
    out.DisplayError(kErrInvalidArgument, "Invalid Library name %S", name.c_str());
    return false;
}

// The first drive of that name in the master drive pools of one library.
Search FindDriveInLibrary(const std::string& name, int libraryId, int& driveId, int& driveValue,
                          OutputFormatter& out) {
    _YGetMasterDrivePoolsParameters poolRequest;
    poolRequest.libraryId = libraryId;
    SdkArray<_YMasterDrivePoolInfo> pools;
    if (Listed(out, MasterDrivePools::List(pools, poolRequest), pools)) return Search::Failed;
    for (const _YMasterDrivePoolInfo& pool : pools) {
        _YGetDrivesParameters driveRequest;
        driveRequest.libraryId = libraryId;
        driveRequest.masterDrivePoolId = pool.id;
        SdkArray<_YDriveInfo> drives;
        if (Listed(out, YSDKGetDrives(&driveRequest, &drives.items, &drives.count), drives)) return Search::Failed;
        const int index = FindByRule<NameCheck::Drive>(drives, name);
        if (index >= 0) {
            driveId = drives.items[index].id;
            driveValue = drives.items[index].driveValue;
            return Search::Found;
        }
    }
    return Search::NotFound;
}

// The media of one library, as the barcode checks ask for them.
YSDKResult GetLibraryMedia(int libraryId, SdkArray<_YMediaInfo>& media) {
    _YGetMediaParameters request;
    request.libraryId = libraryId;
    request.selector = 2;
    media.count = 0;
    return YSDKGetMedia(&request, &media.items, &media.count);
}

bool RefuseDisabledLibrary(OutputFormatter& out, const _YMediaInfo& medium, const _YMediaLibraryInfo& library) {
    const std::string barcode = FieldText(medium.barcode);
    const std::string libraryName = FieldText(library.name);
    out.DisplayError(kErrLibraryDisabled, "The barcode %S belongs to a disabled Library %S", barcode.c_str(), libraryName.c_str());
    return false;
}

}  // namespace

bool validateMediaAgentName(std::string name, int& mediaAgentId, OutputFormatter& out) {
    if (name.empty()) return true;
    SdkArray<_YMediaAgentInfo> agents;
    if (Listed(out, MediaAgents::List(agents), agents)) return false;
    return FoundOrMiss<NameCheck::MediaAgent>(agents, name, mediaAgentId, out, "Invalid Media Agent name %S");
}

bool validateLibraryName(const _YGetMediaLibrariesParameters&, std::string name, int& libraryId, int& libraryType,
                         OutputFormatter& out) {
    return FindLibraryOrMiss(name, libraryId, libraryType, out, true);
}

bool validateLibraryNameWithoutCheck(const _YGetMediaLibrariesParameters&, std::string name, int& libraryId,
                                     int& libraryType, OutputFormatter& out) {
    return FindLibraryOrMiss(name, libraryId, libraryType, out, false);
}

bool validateLibraryOrShelfName(const std::string& name, int& libraryId, int& libraryType, OutputFormatter& out) {
    switch (FindLibraryByName(name, libraryId, libraryType, out, true)) {
    case Search::Found: return true;
    case Search::Failed: return false;
    case Search::NotFound: break;
    }
    SdkArray<_YMediaShelfInfo> shelves;
    if (Listed(out, MediaShelves::List(shelves), shelves)) return false;
    const int index = FindByRule<NameCheck::MediaShelf>(shelves, name);
    if (index >= 0) {
        libraryId = shelves.items[index].id;
        libraryType = kMediaShelfLibraryType;
        return true;
    }
    out.DisplayError(kErrInvalidArgument, "The library/Shelf [%S] does not exist", name.c_str());
    return false;
}

bool validateMasterDrivePoolName(const _YGetMasterDrivePoolsParameters& request, std::string name, int& poolId,
                                 OutputFormatter& out) {
    SdkArray<_YMasterDrivePoolInfo> pools;
    if (Listed(out, MasterDrivePools::List(pools, request), pools)) return false;
    return FoundOrMiss<NameCheck::MasterDrivePool>(pools, name, poolId, out, "Invalid MasterDrivePool name %S");
}

bool validateScratchPoolName(int libraryId, std::string name, int& poolId, OutputFormatter& out) {
    _YGetScratchPoolsParameters request;
    request.libraryId = libraryId;
    SdkArray<_YScratchPoolInfo> pools;
    if (Listed(out, ScratchPools::List(pools, request), pools)) return false;
    return FoundOrMiss<NameCheck::ScratchPool>(pools, name, poolId, out, "Invalid ScratchPool name %S");
}

bool findScratchPoolId(int libraryId, const std::string& name, int& poolId, OutputFormatter& out) {
    _YGetScratchPoolsParameters request;
    request.libraryId = libraryId;
    SdkArray<_YScratchPoolInfo> pools;
    if (Listed(out, ScratchPools::List(pools, request), pools)) return false;
    const int index = FindByRule<NameCheck::ScratchPool>(pools, name);
    poolId = index >= 0 ? pools.items[index].id : 0;
    return true;
}

bool validateDriveName(std::string name, int& driveId, int& libraryId, int& driveValue, OutputFormatter& out) {
    EntityList<MediaLibraries> libraries;
    if (Listed(out, MediaLibraries::List(libraries), libraries)) return false;
    for (const _YMediaLibraryInfo& library : libraries) {
        switch (FindDriveInLibrary(name, library.id, driveId, driveValue, out)) {
        case Search::Found: libraryId = library.id; return true;
        case Search::Failed: return false;
        case Search::NotFound: break;
        }
    }
    out.DisplayError(kErrInvalidArgument, "Invalid Drive name %S", name.c_str());
    return false;
}

bool validateDriveNameForGivenLibrary(std::string name, int& driveId, int libraryId, int& driveValue,
                                      OutputFormatter& out) {
    switch (FindDriveInLibrary(name, libraryId, driveId, driveValue, out)) {
    case Search::Found: return true;
    case Search::Failed: return false;
    case Search::NotFound: break;
    }
    out.DisplayError(kErrInvalidArgument, "Invalid drive name %S in the given library.", name.c_str());
    return false;
}

bool validateBarcodes(int& libraryId, std::list<std::string> barcodes, std::vector<int>& mediaIds,
                      OutputFormatter& out, int& verifyRestriction) {
    EntityList<MediaLibraries> libraries;
    if (Listed(out, MediaLibraries::List(libraries), libraries)) return false;
    std::vector<bool> found(barcodes.size(), false);
    for (const _YMediaLibraryInfo& library : libraries) {
        if (mediaIds.size() == barcodes.size()) return true;
        SdkArray<_YMediaInfo> media;
        if (Listed(out, GetLibraryMedia(library.id, media), media)) return false;
        size_t index = 0;
        for (const std::string& barcode : barcodes) {
            const int at = FindByRule<NameCheck::Barcode>(media, barcode);
            if (at >= 0) {
                const _YMediaInfo& medium = media.items[at];
                if (library.enabled == 0) return RefuseDisabledLibrary(out, medium, library);
                mediaIds.push_back(medium.id);
                libraryId = library.id;
                verifyRestriction = library.verifyRestriction;
                found[index] = true;
            }
            ++index;
        }
        if (!mediaIds.empty() && mediaIds.size() < barcodes.size()) break;
    }
    if (mediaIds.size() == barcodes.size()) return true;
    // The refusal names the first barcode not found and, when others were, the
    // first of those: the media of one request lie in one library.
    const std::string* missing = nullptr;
    const std::string* held = nullptr;
    auto wasFound = found.begin();
    for (const std::string& barcode : barcodes) {
        const bool isFound = *wasFound++;
        if (!isFound && !missing) missing = &barcode;
        if (isFound && !held) held = &barcode;
    }
    std::string text = "Invalid media barcode specified: " + *missing;
    if (held) text += " is not in the library of " + *held;
    out.DisplayError(kErrInvalidArgument, "%s", text.c_str());
    return false;
}

bool validateMediaBarcode(int& libraryId, int& barcodeCheckValue, std::string barcode, int& mediaId,
                          OutputFormatter& out) {
    EntityList<MediaLibraries> libraries;
    if (Listed(out, MediaLibraries::List(libraries), libraries)) return false;
    for (const _YMediaLibraryInfo& library : libraries) {
        SdkArray<_YMediaInfo> media;
        if (Listed(out, GetLibraryMedia(library.id, media), media)) return false;
        const int at = FindByRule<NameCheck::Barcode>(media, barcode);
        if (at < 0) continue;
        const _YMediaInfo& medium = media.items[at];
        if (library.enabled == 0) return RefuseDisabledLibrary(out, medium, library);
        mediaId = medium.id;
        barcodeCheckValue = medium.barcodeCheckValue;
        libraryId = library.id;
        return true;
    }
    out.DisplayError(kErrInvalidArgument, "Invalid barcode name %S", barcode.c_str());
    return false;
}

bool validateClientName(std::string name, int& clientId, OutputFormatter& out) {
    SdkArray<_YClientInfo> clients;
    if (Listed(out, Clients::List(clients, name), clients)) return false;
    return FoundOrMiss<NameCheck::Client>(clients, name, clientId, out, "Invalid Client name %S");
}

bool validateInstanceName(const _YGetInstancesParameters& request, std::string name, bool noDefault,
                          int& instanceId, OutputFormatter& out) {
    SdkArray<_YInstanceInfo> instances;
    if (Listed(out, YSDKGetInstances(&request, &instances.items, &instances.count), instances))
        return false;
    return ChooseNamedOrDefault<NameCheck::Instance>(instances, name, noDefault, instanceId, out,
                                                     "Invalid Instance name %S");
}

bool validateBackupSetName(const _YGetBackupSetsParameters& request, std::string name, bool noDefault,
                           int& backupSetId, OutputFormatter& out) {
    SdkArray<_YBackupSetInfo> backupSets;
    if (Listed(out, YSDKGetBackupSets(&request, &backupSets.items, &backupSets.count), backupSets))
        return false;
    return ChooseNamedOrDefault<NameCheck::BackupSet>(backupSets, name, noDefault, backupSetId, out,
                                                      "Invalid BackupSet name %S");
}

bool validateSubclientName(const _YGetSubclientsParameters& request, std::string name, int& subclientId,
                           OutputFormatter& out) {
    SdkArray<_YSubclientInfo> subclients;
    if (Listed(out, YSDKGetSubclients(&request, &subclients.items, &subclients.count), subclients))
        return false;
    return FoundOrMiss<NameCheck::Subclient>(subclients, name, subclientId, out, "Invalid Subclient name %S");
}

bool validateAppType(const _YGetApplicationTypesParameters& request, int& appType, OutputFormatter& out,
                     _YAppTypeInfo& info) {
    SdkArray<_YAppTypeInfo> installed;
    if (Listed(out, YSDKGetApplicationTypes(&request, &installed.items, &installed.count), installed))
        return false;
    // A negative id is a generic group; one without a row has no members and matches nothing.
    const int64_t* group = appType < 0 ? FindGenericAppTypeGroup(appType) : nullptr;
    auto wanted = [&](int typeId) {
        if (appType >= 0) return typeId == appType;
        if (!group) return false;
        for (const int64_t* member = group + 1; *member != 0; ++member)
            if (*member == typeId) return true;
        return false;
    };
    for (const _YAppTypeInfo& record : installed) {
        if (wanted(record.id)) {
            info = record;
            appType = record.id;
            return true;
        }
    }
    out.DisplayError(kErrInvalidArgument, "Datapod %s is not installed on the client", GetAppName(appType));
    return false;
}

bool validateClientAppType(int clientId, const std::string& clientName, int& appType, OutputFormatter& out) {
    _YGetApplicationTypesParameters agents;
    agents.clientId = clientId;
    if (!CopyField(out, agents.clientName, clientName, "Client name")) return false;
    _YAppTypeInfo agent;
    return validateAppType(agents, appType, out, agent);
}

bool validateAppTypeForReports(const _YGetApplicationTypesParameters& request, uint64_t reportMask,
                               OutputFormatter& out) {
    SdkArray<_YAppTypeInfo> installed;
    if (Listed(out, YSDKGetApplicationTypes(&request, &installed.items, &installed.count), installed))
        return false;
    const int appType = GetAppType(reportMask);
    for (const _YAppTypeInfo& record : installed)
        if (record.id == appType) return true;
    out.DisplayError(kErrInvalidArgument, "Datapod %s is either not installed on the client or not supported for Reporting",
                     GetAppName(appType));
    return false;
}
