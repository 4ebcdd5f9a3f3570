#include "commands/tracking/TapetrailPolicy.h"

#include <strings.h>

#include <cstring>

#include "services/EntityLookup.h"

namespace {

using Args = TapetrailPolicyArgs;

bool IsWord(const std::string& text, const char* word) { return strcasecmp(text.c_str(), word) == 0; }

// Reads a kind number of -srctype or -desttype; any but 100, 200 and 300
// ends the command at once (0x301, code 1).
Stop ReadKind(CommandFrame& frame, int& kind) {
    frame.parser->getArgument(kind);
    if (kind == kLibraryKind || kind == kLocationKind || kind == kShelfKind) return kGoOn;
    frame.out.DisplayError(kErrUnsupportedOption, "Unsupported source type -%d", kind);
    return StopWith(kUsageError);
}

Stop TakeSourceKind(CommandFrame& frame, Args& args) {
    if (Stop stop = ReadKind(frame, args.sourceKind)) return stop;
    args.sourceKinds.insert(args.sourceKind);
    return kGoOn;
}

Stop TakeSourceName(CommandFrame& frame, Args& args) {
    std::string name;
    frame.parser->getArgument(name, false);
    args.sources.push_back({args.sourceKind, name});
    return kGoOn;
}

Stop TakeDestinationKind(CommandFrame& frame, Args& args) {
    if (Stop stop = ReadKind(frame, args.destinationKind)) return stop;
    args.destinationKinds.insert(args.destinationKind);
    return kGoOn;
}

// y, yes or 1 turn it on, n, no or 0 off; any other value, or none, leaves it.
Stop TakeVirtualMailSlots(CommandFrame& frame, Args& args) {
    frame.parser->getArgument(args.useVirtualMailSlots);
    return kGoOn;
}

Stop TakeStoragePolicy(CommandFrame& frame, Args& args) {
    frame.parser->getArgument(args.storagePolicy, false);
    args.copiesWanted = true;
    return kGoOn;
}

Stop TakeCopy(CommandFrame& frame, Args& args) {
    std::string copy;
    frame.parser->getArgument(copy, false);
    args.copies.push_back({args.storagePolicy, copy});
    return kGoOn;
}

}  // namespace

const RecordFields<Args>& TapetrailPolicyArgs::fields() {
    static const RecordFields<Args> fields{{
        {.option = "trp", .label = "\nTapetrailPolicy Name:[", .field = &Args::name,
         .help = {"trpolicyname", "Tapetrail Policy name to be created"}},
        {.option = "desc", .field = &Args::description, .help = Optional({"description", "Description"})},
        {.option = "autoack", .field = &Args::autoAcknowledge, .help = Optional({"autoack", "Auto Acknowledge"})},
        {.option = "dueback", .field = &Args::dueBack, .help = Optional({"dueback", "Due Back Policy"})},
        {.option = "srctype", .field = &Args::sourceKind,
         .help = {"sourcetype", "Source Location Type. 100:Lib 200:Loc 300:Shelf"}, .take = TakeSourceKind},
        {.option = "srcname", .field = {}, .help = {"sourcename", "Source Location Name"}, .take = TakeSourceName},
        {.option = "transit", .field = &Args::transit, .help = Optional({"transitlocation", "Transit Location"})},
        {.option = "desttype", .field = &Args::destinationKind,
         .help = {"desttype", "Destination Type. 100:Lib 200:Loc 300:Shelf"}, .take = TakeDestinationKind},
        {.option = "destname", .field = &Args::destinationName, .help = {"destname", "Destination Name"}},
        {.option = "silocontainer", .field = &Args::siloContainer,
         .help = Optional({"silocontainer", "Separate container for SILO"})},
        {.option = "delaytime", .field = &Args::delayTime, .kind = FieldKind::StoredNumber,
         .what = "Export delay minutes", .help = Optional({"delaytime", "Export delay minutes"})},
        {.option = "quittime", .field = &Args::quitTime, .kind = FieldKind::StoredNumber,
         .what = "Minutes before pend export", .help = Optional({"quittime", "Minutes before pend export"})},
        {.option = "limitcount", .field = &Args::limitCount, .kind = FieldKind::StoredNumber,
         .what = "Number of media to move", .help = Optional({"nummediatomove", "Number of media to move"})},
        {.option = "usevms", .field = &Args::useVirtualMailSlots,
         .help = Optional({"usevms", "Use Virtual Mail Slots"}),
         .take = TakeVirtualMailSlots},
        {.option = "sp", .field = &Args::storagePolicy,
         .help = Optional({"sp", "Storage Policy. Pass ALL to select all"}),
         .take = TakeStoragePolicy},
        {.option = "spc", .field = {}, .help = Optional({"spc", "Storage Policy Copy. Pass ALL to select all"}),
         .take = TakeCopy},
        {.option = "container", .field = &Args::container, .help = Optional({"sourcename", "Container Name"})},
        {.option = "cap", .field = &Args::capacity, .kind = FieldKind::StoredNumber, .what = "Container capacity",
         .help = Optional({"capacity", "Container Capacity"})},
        {.option = "pattern", .field = &Args::pattern, .help = Optional({"pattern", "Container Pattern"})},
    }};
    return fields;
}

std::vector<const char*> PolicyHelpWords(bool withNewName) {
    std::vector<const char*> words = {"hs",       "trp",           "desc",      "autoack",   "dueback",
                                      "srctype",  "srcname",       "transit",   "desttype",  "destname",
                                      "silocontainer", "delaytime", "quittime", "limitcount", "usevms",
                                      "sp",       "spc",           "container", "cap",       "pattern",
                                      "tf",       "tk",            "h"};
    if (withNewName) words.insert(words.begin() + 2, "newname");
    return words;
}

namespace {

// Flags of the request.
constexpr int kPolicyFlag = 0x1;
constexpr int kTransitFlag = 0x2;
constexpr int kVirtualMailSlotsFlag = 0x4;
constexpr int kAutoAcknowledgeFlag = 0x10;
constexpr int kSiloContainerFlag = 0x20;

// The rule's values: its options, the media count, and -1 without a due-back
// rule and 0 with one.
constexpr int kRuleOptionsWithoutDueBack = 0x60010;

// A place kind as the request and the messages name it.
struct PlaceKind {
    int kind;
    int typeCode;
    const char* invalidSource;
    const char* invalidDestination;
};
constexpr PlaceKind kLibraries{kLibraryKind, kTapetrailLibrary, "Invalid source library name %S",
                               "Invalid destination library name %S"};
constexpr PlaceKind kShelves{kShelfKind, kTapetrailShelf, "Invalid source shelf name %S",
                             "Invalid destination shelf name %S"};
constexpr PlaceKind kLocations{kLocationKind, kTapetrailLocation, "Invalid source export location name %S",
                               "Invalid destination location name %S"};

}  // namespace

Stop PreparePolicy(CommandFrame& frame, const TapetrailPolicyArgs& args, int operation,
                   _YSetTapetrailPolicyParameters& request, PolicyEntries& entries) {
    LogCommandLineInput(DumpFields(args));
    if (Stop stop = frame.ApplySession()) return stop;
    OutputFormatter& out = frame.out;
    if (args.name.empty()) return NotSpecified(out, frame.help, "TapetrailPolicy name");
    if (Stop stop = NameTooLong(out, args.name, kPolicyNameLimit, kPolicyNameWhat)) return stop;
    if (args.newNameGiven)
        if (Stop stop = NameTooLong(out, args.newName, kPolicyNameLimit, kPolicyNameWhat)) return stop;
    const std::string& stored = args.newNameGiven ? args.newName : args.name;
    if ((operation == kTrackingCreate || args.newNameGiven) &&
        !FitsNewName(out, kPolicyNameLimit + 1, stored, kPolicyNameWhat))
        return StopWith(kUsageError);

    bool fits = CopyField(out, request.name, args.name, kPolicyNameWhat) &&
                CopyField(out, request.description, args.description, "Description");
    for (const TapetrailPolicyArgs::Source& source : args.sources) {
        _YLocationInfo& entry = entries.sources.emplace_back();
        entry.type = source.kind;
        fits = fits && CopyField(out, entry.name, source.name, "Source Location Name");
    }
    for (const TapetrailPolicyArgs::Copy& copy : args.copies) {
        _YTRSPCopyInfo& entry = entries.copies.emplace_back();
        fits = fits && CopyField(out, entry.storagePolicyName, copy.storagePolicy, "Storage Policy") &&
               CopyField(out, entry.copyName, copy.copy, "Storage Policy Copy");
    }
    fits = fits && CopyField(out, entries.destination.name, args.destinationName, "Destination Name") &&
           CopyField(out, entries.transit.name, args.transit, "Transit Location") &&
           FitsField(out, sizeof request.containerName, args.container, "Container Name") &&
           FitsField(out, sizeof request.containerName, args.pattern, "Container Pattern");
    if (!fits) return StopWith(kUsageError);

    request.operation = operation;
    request.flags = kPolicyFlag | (args.autoAcknowledge ? kAutoAcknowledgeFlag : 0) |
                    (args.siloContainer ? kSiloContainerFlag : 0) |
                    (args.useVirtualMailSlots ? kVirtualMailSlotsFlag : 0) | (args.transit.empty() ? 0 : kTransitFlag);
    request.destination.type = args.destinationKind;
    if (args.dueBack) {
        request.rule.values[kRuleDueBack] = 0;
    } else {
        request.rule.values[kRuleOptions] = kRuleOptionsWithoutDueBack;
        request.rule.values[kRuleMediaCount] = args.limitCount;
        request.rule.values[kRuleDueBack] = -1;
    }
    request.quitTime = args.quitTime;
    request.delayTime = args.delayTime;
    return kGoOn;
}

namespace {

// The places of one kind: the sources' "all", the list (read once, when a
// place of the kind is to be looked up), the transit location (export
// locations only), the destination, then the sources in the order given.
template <typename Element>
Stop ResolvePlaces(OutputFormatter& out, const TapetrailPolicyArgs& args, const PlaceKind& kind,
                   bool destinationWanted, PolicyEntries& entries, _YSetTapetrailPolicyParameters& request,
                   const std::function<YSDKResult(SdkArray<Element>&)>& fetch) {
    bool sourcesWanted = args.sourceKinds.count(kind.kind) > 0;
    for (_YLocationInfo& source : entries.sources) {
        if (source.type != kind.kind || strcasecmp(source.name, "all") != 0) continue;
        source.id = -1;
        source.type = kind.typeCode;
        request.sources.push_back(source);
        sourcesWanted = false;
        break;
    }
    const bool transitWanted = kind.kind == kLocationKind && !args.transit.empty();
    if (!sourcesWanted && !destinationWanted && !transitWanted) return kGoOn;
    SdkArray<Element> list;
    if (Stop stop = Listed(out, fetch(list), list)) return stop;
    const Element* found = nullptr;
    if constexpr (requires(const Element& element) { element.type; }) {
        if (transitWanted) {
            if (Stop stop = PickElement(out, list, args.transit, Match::First, Names::NoCase,
                                        "Invalid transit location name %S", found))
                return stop;
            if ((found->type & 8) == 0) return NamedError(out, "Location is not transit: %S", args.transit);
            entries.transit.id = found->id;
            request.transit = entries.transit;
        }
    }
    if (destinationWanted) {
        if (Stop stop = PickElement(out, list, args.destinationName, Match::First, Names::NoCase,
                                    kind.invalidDestination, found))
            return stop;
        request.destination = entries.destination;
        request.destination.id = found->id;
        request.destination.type = kind.typeCode;
    }
    if (!sourcesWanted) return kGoOn;
    for (_YLocationInfo& source : entries.sources) {
        if (source.type != kind.kind) continue;
        if (Stop stop = PickElement(out, list, FieldText(source.name), Match::First, Names::NoCase,
                                    kind.invalidSource, found))
            return stop;
        source.id = found->id;
        source.type = kind.typeCode;
        request.sources.push_back(source);
    }
    return kGoOn;
}

// The storage policy copies: the first entry of the storage policy "all"
// alone, with both ids 0; otherwise every entry in order, a copy "all"
// with the copy id 0.
Stop ResolveCopies(OutputFormatter& out, PolicyEntries& entries, _YSetTapetrailPolicyParameters& request) {
    for (_YTRSPCopyInfo& entry : entries.copies) {
        if (strcasecmp(entry.storagePolicyName, "all") != 0) continue;
        request.copies.push_back(entry);
        return kGoOn;
    }
    if (entries.copies.empty()) return kGoOn;
    EntityList<StoragePolicies> policies;
    if (Stop stop = FetchEntities<StoragePolicies>(out, policies)) return stop;
    for (_YTRSPCopyInfo& entry : entries.copies) {
        if (Stop stop = FindEntityId<StoragePolicies>(out, policies, FieldText(entry.storagePolicyName),
                                                      {.match = Match::First}, entry.storagePolicyId))
            return stop;
        if (strcasecmp(entry.copyName, "all") != 0) {
            _YGetStoragePolicycopiesParameters copiesRequest;
            copiesRequest.storagePolicyId = entry.storagePolicyId;
            std::memcpy(copiesRequest.storagePolicyName, entry.storagePolicyName, sizeof entry.storagePolicyName);
            if (Stop stop = LookUpId<StoragePolicyCopies>(out, FieldText(entry.copyName), {.match = Match::First},
                                                          entry.copyId, copiesRequest))
                return stop;
        }
        request.copies.push_back(entry);
    }
    return kGoOn;
}

}  // namespace

Stop ResolvePolicy(OutputFormatter& out, const TapetrailPolicyArgs& args, PolicyEntries& entries,
                   _YSetTapetrailPolicyParameters& request) {
    if (!args.container.empty()) {
        if (Stop stop = FindContainer(out, args.container, request.containerId)) return stop;
        CopyField(out, request.containerName, args.container, "Container Name");
    } else if (!args.pattern.empty()) {
        CopyField(out, request.containerName, args.pattern, "Container Pattern");
        request.containerCapacity = args.capacity;
    }

    // The word "any" of a library destination is sent with the id 0 and looked up nowhere.
    std::set<int> destinationKinds = args.destinationKinds;
    if (args.destinationKind == kLibraryKind && IsWord(args.destinationName, "any")) {
        request.destination = entries.destination;
        request.destination.id = 0;
        request.destination.type = kLibraries.typeCode;
        destinationKinds.erase(kLibraryKind);
    }
    auto wanted = [&](const PlaceKind& kind) { return destinationKinds.count(kind.kind) > 0; };
    if (Stop stop = ResolvePlaces<_YMediaLibraryInfo>(
            out, args, kLibraries, wanted(kLibraries), entries, request,
            [](SdkArray<_YMediaLibraryInfo>& list) { return MediaLibraries::List(list); }))
        return stop;
    if (Stop stop = ResolvePlaces<_YMediaShelfInfo>(out, args, kShelves, wanted(kShelves), entries, request,
                                                    [](SdkArray<_YMediaShelfInfo>& list) {
                                                        return MediaShelves::List(list);
                                                    }))
        return stop;
    if (Stop stop = ResolvePlaces<_YLocationInfo>(out, args, kLocations, wanted(kLocations), entries, request,
                                                  [](SdkArray<_YLocationInfo>& list) {
                                                      return Locations::List(list);
                                                  }))
        return stop;
    return args.copiesWanted ? ResolveCopies(out, entries, request) : kGoOn;
}

void KeepStoredDefinition(const CommandFrame& frame, const TapetrailPolicyArgs& args,
                          const _YSetTapetrailPolicyParameters& stored, _YSetTapetrailPolicyParameters& request) {
    if (!frame.Given("desc")) std::memcpy(request.description, stored.description, sizeof request.description);
    int flags = stored.flags | kPolicyFlag;
    const auto named = [&](const char* word, int flag, bool on) {
        if (frame.Given(word)) flags = on ? flags | flag : flags & ~flag;
    };
    named("autoack", kAutoAcknowledgeFlag, true);
    named("silocontainer", kSiloContainerFlag, true);
    named("usevms", kVirtualMailSlotsFlag, args.useVirtualMailSlots);
    named("transit", kTransitFlag, !args.transit.empty());
    request.flags = flags;
    if (args.sources.empty()) request.sources = stored.sources;
    if (!frame.Given("desttype") && !frame.Given("destname")) request.destination = stored.destination;
    if (!frame.Given("transit")) request.transit = stored.transit;
    if (!args.copiesWanted) request.copies = stored.copies;
    if (!frame.Given("dueback") && !frame.Given("limitcount")) request.rule = stored.rule;
    if (!frame.Given("quittime")) request.quitTime = stored.quitTime;
    if (!frame.Given("delaytime")) request.delayTime = stored.delayTime;
    if (!frame.Given("container") && !frame.Given("pattern")) {
        request.containerId = stored.containerId;
        std::memcpy(request.containerName, stored.containerName, sizeof request.containerName);
        const bool storedPattern = stored.containerId == 0 && stored.containerName[0] != '\0';
        request.containerCapacity = frame.Given("cap") && storedPattern ? args.capacity : stored.containerCapacity;
    }
}
