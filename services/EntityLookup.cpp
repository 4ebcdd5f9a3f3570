#include "services/EntityLookup.h"

Stop EntityNotFound(OutputFormatter& out, int index, const char* word, const NameRule& rule, const std::string& name) {
    if (index == kAmbiguousName || !rule.notFound) return NameNotFound(out, index, word, name, rule.code);
    out.DisplayError(kErrInvalidArgument, rule.notFound, name.c_str());
    return StopWith(rule.code);
}

Stop ResolveJobLocations(OutputFormatter& out, const std::string& exportName, const std::string& transitName,
                         int& exportId, int& transitId) {
    if (exportName.empty() && transitName.empty()) return kGoOn;
    EntityList<Locations> locations;
    if (Stop stop = FetchEntities<Locations>(out, locations)) return stop;
    if (!exportName.empty())
        if (Stop stop =
                FindEntityId<Locations>(out, locations, exportName, {.word = "export location"}, exportId))
            return stop;
    if (!transitName.empty())
        if (Stop stop =
                FindEntityId<Locations>(out, locations, transitName, {.word = "transit location"}, transitId))
            return stop;
    return kGoOn;
}

int FindLibrary(const EntityList<MediaLibraries>& libraries, const std::string& name, Match match, Names names,
                DisabledLibrary disabled) {
    const int index = FindNamed(libraries, name, match, names);
    if (index < 0 || disabled == DisabledLibrary::Accepted) return index;
    const bool exactly = ComparesExactly(libraries, name, names);
    for (int i = 0; i <= index; ++i) {
        const _YMediaLibraryInfo& library = libraries.items[i];
        if (library.enabled == 0 && SameName(library.name, name, exactly)) return kDisabledLibrary;
    }
    return index;
}

Stop FindEnabledLibrary(OutputFormatter& out, const EntityList<MediaLibraries>& libraries, const std::string& name,
                        const char* word, int& index) {
    index = FindLibrary(libraries, name, Match::Last, Names::NoCase, DisabledLibrary::Refused);
    if (index == kDisabledLibrary) {
        out.DisplayError(kErrLibraryDisabled, "The library %S is disabled", name.c_str());
        return StopWith(kFailure);
    }
    if (index < 0) return EntityNotFound(out, index, word, {}, name);
    return kGoOn;
}
