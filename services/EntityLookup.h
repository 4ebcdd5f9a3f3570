#pragma once
// The look-up of one entity by its name: fetch the whole list of its kind,
// find the record of the typed name and refuse a name no record bears. A kind
// is a row (the structs below): its record, its listing call and the word its
// messages name it by. Every named kind the commands list has its row here,
// the tracking places among them; what only the tracking shapes do with a
// kind (its set and delete calls) stays beside them in
// commands/tracking/TrackingShapes.h, since no other command writes them.
// Which record of several of the name is taken (the first, the last, the one
// spelled exactly so) is each command's own rule,
// and so are the words of a message that names the entity otherwise.

#include <string>

#include "sdk/YSDK.h"
#include "services/NameRules.h"
#include "services/SdkResults.h"

// ---------------------------------------------------------------------------
// The kinds

struct Clients {
    using Record = _YClientInfo;
    static constexpr const char* word = "Client";
    // Asked for with a name (the typed one, or empty for every client).
    static YSDKResult List(SdkArray<Record>& list, const std::string& name = {}) {
        return YSDKGetClients(&list.items, &list.count, name, 0);
    }
};

struct ClientGroups {
    using Record = _YClientGroupInfo;
    static constexpr const char* word = "ClientGroup";
    static YSDKResult List(SdkArray<Record>& list) { return YSDKGetClientGroups(&list.items, &list.count); }
};

struct StoragePolicies {
    using Record = _YStoragePolicyInfo;
    static constexpr const char* word = "Storage Policy";
    static YSDKResult List(SdkArray<Record>& list) { return YSDKGetStoragePolicies(&list.items, &list.count); }
};

struct StoragePolicyCopies {
    using Record = _YStoragePolicyCopyInfo;
    static constexpr const char* word = "Storage Policy Copy";
    // The copies of the policy the request names.
    static YSDKResult List(SdkArray<Record>& list, const _YGetStoragePolicycopiesParameters& request) {
        return YSDKGetStoragePolicyCopies(&request, &list.items, &list.count);
    }
};

struct MediaLibraries {
    using Record = _YMediaLibraryInfo;
    static constexpr const char* word = "Media Library";
    // The libraries the request selects; the default request, every library.
    static YSDKResult List(SdkArray<Record>& list, const _YGetMediaLibrariesParameters& request = {}) {
        return YSDKGetMediaLibraries(&request, &list.items, &list.count);
    }
};

struct Locations {
    using Record = _YLocationInfo;
    static constexpr const char* word = "Export Location";
    static YSDKResult List(SdkArray<Record>& list) { return YSDKGetLocations(&list.items, &list.count); }
};

struct Containers {
    using Record = _YContainerInfo;
    static constexpr const char* word = "Container";
    static YSDKResult List(SdkArray<Record>& list) { return YSDKGetContainers(&list.items, &list.count); }
};

struct MediaShelves {
    using Record = _YMediaShelfInfo;
    static constexpr const char* word = "Media Shelf";
    static YSDKResult List(SdkArray<Record>& list) { return YSDKGetMediaShelves(&list.items, &list.count); }
};

struct IronMountains {
    using Record = _YIronMountainInfo;
    static constexpr const char* word = "Iron Mountain ID";
    static YSDKResult List(SdkArray<Record>& list) { return YSDKGetIronMountains(&list.items, &list.count); }
};

struct TapetrailPolicies {
    using Record = _YTapetrailPolicyInfo;
    static constexpr const char* word = "Tapetrail Policy";
    static YSDKResult List(SdkArray<Record>& list) { return YSDKGetTapetrailPolicies(&list.items, &list.count); }
};

struct MediaAgents {
    using Record = _YMediaAgentInfo;
    static constexpr const char* word = "Media Agent";
    static YSDKResult List(SdkArray<Record>& list) { return YSDKGetMediaAgents(&list.items, &list.count); }
};

struct MasterDrivePools {
    using Record = _YMasterDrivePoolInfo;
    static constexpr const char* word = "MasterDrivePool";
    static YSDKResult List(SdkArray<Record>& list, const _YGetMasterDrivePoolsParameters& request) {
        return YSDKGetMasterDrivePools(&request, &list.items, &list.count);
    }
};

struct ScratchPools {
    using Record = _YScratchPoolInfo;
    static constexpr const char* word = "ScratchPool";
    static YSDKResult List(SdkArray<Record>& list, const _YGetScratchPoolsParameters& request) {
        return YSDKGetScratchPools(&request, &list.items, &list.count);
    }
};

template <typename Kind>
using EntityList = SdkArray<typename Kind::Record>;

// ---------------------------------------------------------------------------
// The look-up

// Which record of the name a look-up takes, and how a miss is told.
struct NameRule {
    Match match = Match::Last;  // among several records of the name
    Names names = Names::NoCase;
    const char* word = nullptr;  // "Invalid <word> name <name>"; null: the kind's word
    const char* notFound = nullptr;  // a message of the command's own (0x303, the name filled in)
    int code = kFailure;  // of a miss
};

// Reports a look-up that found no record (FindNamed's answer below 0): the
// ambiguity (stops with 2), else the rule's message or "Invalid <word> name
// <name>", 0x303 (stops with the rule's code).
Stop EntityNotFound(OutputFormatter& out, int index, const char* word, const NameRule& rule, const std::string& name);

// Fetches the kind's whole list (as the query selects); a failure is reported and stops with 2.
template <typename Kind, typename... Query>
Stop FetchEntities(OutputFormatter& out, EntityList<Kind>& list, const Query&... query) {
    return Listed(out, Kind::List(list, query...), list);
}

// The index of the record of the name in a fetched list, as the rule says; a miss is reported.
template <typename Kind>
Stop FindEntity(OutputFormatter& out, const EntityList<Kind>& list, const std::string& name, const NameRule& rule,
                int& index) {
    index = FindNamed(list, name, rule.match, rule.names);
    if (index < 0) return EntityNotFound(out, index, rule.word ? rule.word : Kind::word, rule, name);
    return kGoOn;
}

// The id of the record of the name in a fetched list, as the rule says; a miss is reported.
template <typename Kind>
Stop FindEntityId(OutputFormatter& out, const EntityList<Kind>& list, const std::string& name, const NameRule& rule,
                  int& id) {
    int index = -1;
    if (Stop stop = FindEntity<Kind>(out, list, name, rule, index)) return stop;
    id = list.items[index].id;
    return kGoOn;
}

// Fetches the list into `list` and finds the record of the name in it.
template <typename Kind, typename... Query>
Stop LookUpEntity(OutputFormatter& out, EntityList<Kind>& list, const std::string& name, const NameRule& rule,
                  int& index, const Query&... query) {
    if (Stop stop = FetchEntities<Kind>(out, list, query...)) return stop;
    return FindEntity<Kind>(out, list, name, rule, index);
}

// The export and the transit location of a job, each looked up when named:
// the last of the name in any case. One listing serves both.
Stop ResolveJobLocations(OutputFormatter& out, const std::string& exportName, const std::string& transitName,
                         int& exportId, int& transitId);

// How a library look-up treats a disabled library of the name.
enum class DisabledLibrary {
    Accepted,  // the library of the name is taken, whatever its state
    Refused,  // a disabled library of the name met before the look-up ends is refused
};
// FindLibrary's answer for a refused disabled library.
constexpr int kDisabledLibrary = -3;

// The one library look-up: the index of the library of the name among the
// fetched ones, as match and names say (FindNamed's answer, below 0 for
// none). With DisabledLibrary::Refused it is kDisabledLibrary when a library
// of the name up to the one taken is disabled: the first of the name with
// Match::First, any of them with Match::Last.
int FindLibrary(const EntityList<MediaLibraries>& libraries, const std::string& name, Match match, Names names,
                DisabledLibrary disabled);

// The index of the library of the name in any case, the last match winning;
// but a disabled library of the name is refused with 0x31c "The library
// <name> is disabled". None is "Invalid <word> name <name>". Both stop with 2.
Stop FindEnabledLibrary(OutputFormatter& out, const EntityList<MediaLibraries>& libraries, const std::string& name,
                        const char* word, int& index);

// Fetches the list and hands back the id of the record of the name.
template <typename Kind, typename... Query>
Stop LookUpId(OutputFormatter& out, const std::string& name, const NameRule& rule, int& id, const Query&... query) {
    EntityList<Kind> list;
    if (Stop stop = FetchEntities<Kind>(out, list, query...)) return stop;
    return FindEntityId<Kind>(out, list, name, rule, id);
}
