#pragma once
// The definition of a Tapetrail policy that ycreate trp and ymodify trp
// share: its options, read into one record declared in rows, the checks
// before the session, and the resolution of every place, container,
// storage policy and copy name into the request of YSDKSetTapetrailPolicy.

#include <set>
#include <string>
#include <vector>

#include "commands/tracking/TrackingShapes.h"

// The longest policy name, whichever command writes it: a creation, a
// modification's -newname or a clone's.
constexpr int kPolicyNameLimit = 128;
constexpr const char* kPolicyNameWhat = "TapetrailPolicy name";

// The kinds of places that -srctype and -desttype name.
constexpr int kLibraryKind = 100;
constexpr int kLocationKind = 200;
constexpr int kShelfKind = 300;

struct TapetrailPolicyArgs {
    // A place of -srcname, of the kind of the last -srctype before it (0 before any).
    struct Source {
        int kind = 0;
        std::string name;
    };
    // A copy of -spc, of the storage policy of the last -sp before it (empty before any).
    struct Copy {
        std::string storagePolicy;
        std::string copy;
    };

    std::string name;
    std::string newName;  // ymodify trp only
    bool newNameGiven = false;
    std::string description;
    bool autoAcknowledge = false;
    bool dueBack = false;
    int sourceKind = 0;
    std::vector<Source> sources;
    std::set<int> sourceKinds;  // kinds a -srctype named
    std::string transit;
    int destinationKind = 0;  // the last -desttype; 0 without
    std::set<int> destinationKinds;
    std::string destinationName;
    bool siloContainer = false;
    int delayTime = 0;
    int quitTime = 0;
    int limitCount = 10;
    bool useVirtualMailSlots = false;
    std::string storagePolicy;
    bool copiesWanted = false;  // some -sp was given
    std::vector<Copy> copies;
    std::string container;
    int capacity = 50;
    std::string pattern;

    static const RecordFields<TapetrailPolicyArgs>& fields();
};

// The words of the creation help, in order; with -newname after -trp for a modification.
std::vector<const char*> PolicyHelpWords(bool withNewName);

// The entries of a request filled before the session from the options:
// the sources, copies, destination and transit location with their names.
struct PolicyEntries {
    std::vector<_YLocationInfo> sources;
    std::vector<_YTRSPCopyInfo> copies;
    _YLocationInfo destination;
    _YLocationInfo transit;
};

// After the options: the input line logged, the session options applied, the
// policy name given and at most 128 characters, and every other text that
// goes into the request within its field (0x305 and 1 before the session).
// Then the fixed part of the request (flags, name, description, the
// destination's kind, rule, times and the operation) and the entries.
Stop PreparePolicy(CommandFrame& frame, const TapetrailPolicyArgs& args, int operation,
                   _YSetTapetrailPolicyParameters& request, PolicyEntries& entries);

// In the session: the container, the places (libraries, media shelves, then
// export locations with the transit location), and the storage policy
// copies, resolved into the request in that order.
Stop ResolvePolicy(OutputFormatter& out, const TapetrailPolicyArgs& args, PolicyEntries& entries,
                   _YSetTapetrailPolicyParameters& request);

// A modification changes what its options name and keeps the rest of the
// stored definition: the description, the flags the options do not name,
// the sources (unless a -srcname is given), the destination (unless -desttype
// or -destname is), the transit location, the storage policy copies (unless
// a -sp is), the rule (unless -dueback or -limitcount is), the times, and the
// container (a -cap alone changes a stored pattern's capacity).
void KeepStoredDefinition(const CommandFrame& frame, const TapetrailPolicyArgs& args,
                          const _YSetTapetrailPolicyParameters& stored, _YSetTapetrailPolicyParameters& request);
