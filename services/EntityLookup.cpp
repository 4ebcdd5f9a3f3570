#include "services/EntityLookup.h"

Stop EntityNotFound(OutputFormatter& out, int index, const char* word, const NameRule& rule, const std::string& name) {
    if (index == kAmbiguousName || !rule.notFound) return NameNotFound(out, index, word, name, rule.code);
    out.DisplayError(kErrInvalidArgument, rule.notFound, name.c_str());
    return StopWith(rule.code);
}

Stop ResolveJobLocations(OutputFormatter& out, const std::string& exportName, const std::string& transitName,
                         int& exportId, int& transitId) {
    if (exportName.empty() && transitName.empty()) return kGoOn;
    EntityList<ExportLocations> locations;
    if (Stop stop = FetchEntities<ExportLocations>(out, locations)) return stop;
    if (!exportName.empty())
        if (Stop stop =
                FindEntityId<ExportLocations>(out, locations, exportName, {.word = "export location"}, exportId))
            return stop;
    if (!transitName.empty())
        if (Stop stop =
                FindEntityId<ExportLocations>(out, locations, transitName, {.word = "transit location"}, transitId))
            return stop;
    return kGoOn;
}

bool NamesDisabledLibrary(const EntityList<MediaLibraries>& libraries, const std::string& name) {
    for (const _YMediaLibraryInfo& library : libraries)
        if (library.enabled == 0 && SameNameNoCase(library.name, name)) return true;
    return false;
}

Stop FindEnabledLibrary(OutputFormatter& out, const EntityList<MediaLibraries>& libraries, const std::string& name,
                        const char* word, int& index) {
    if (NamesDisabledLibrary(libraries, name)) {
        out.DisplayError(kErrLibraryDisabled, "The library %S is disabled", name.c_str());
        return StopWith(kFailure);
    }
    return FindEntity<MediaLibraries>(out, libraries, name, {.word = word}, index);
}
