// ylibrary fullscan, reset, import, discover and scratchpool: one request of
// library control for the library (or media shelf) named with -l. The word
// chooses the operation code, the name of the output sink that heads every
// error line, and the help page; a word the table lacks is a discovery.

#include <iterator>
#include <vector>

#include "commands/mediacontrol/ControlRequest.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/Messages.h"
#include "services/RecordFields.h"
#include "services/ValidateParams.h"
#include "ycommand/Commands.h"

namespace {

enum class Kind { FullScan, Reset, Import, ScratchPool, Discover };

struct LibraryOperation {
    const char* word;  // also the sink's and the help page's name
    Kind kind;
    int code;  // the scratch pool operation takes its code from -o
    const char* logLine;
    const char* description;
    std::vector<const char*> shown;  // the options of the help page, in order
};

const LibraryOperation& OperationOf(const std::string& word) {
    // In the order the word is compared; the last row serves every other word.
    static const LibraryOperation kOperations[] = {
        {"fullscan",
         Kind::FullScan,
         0x47,
         "Operation:Scanning Library",
         "Performs a fullscan on a given library",
         {"hs", "l", "tf", "tk", "h"}},
        {"reset",
         Kind::Reset,
         0x0c,
         "Operation:Resetting Library",
         "Performs a reset on a given library",
         {"hs", "l", "tf", "tk", "h"}},
        // Its help shows five rows: -tk and -h are taken but not shown.
        {"import",
         Kind::Import,
         0x28,
         "Operation:Importing Library",
         "Imports media into a library",
         {"hs", "l", "iep", "sl", "tf"}},
        {"scratchpool",
         Kind::ScratchPool,
         0,
         "Operation:Scratch Pool Operation",
         "Create, Modify or Delete a scratch pool on a given library",
         {"hs", "l", "srp", "o", "type", "hwk", "lwk", "dmt", "tf", "tk", "h"}},
        {"discover",
         Kind::Discover,
         0x04,
         "Operation:Discovering Library",
         "Discover new media in a given library",
         {"hs", "l", "srp", "mt", "tf", "tk", "h"}},
    };
    for (const LibraryOperation& operation : kOperations)
        if (word == operation.word) return operation;
    return kOperations[std::size(kOperations) - 1];
}

constexpr const char* kImportHint =
    "\nAfter all the media have been moved into the slots, \n"
    "the library finishes its initialization without errors.\n"
    "Please use \"Discover\" option to identify the new media.\n";

// Options beside the rows: the discovery page names -srp's value otherwise,
// and the import page does not show -tk and -h.
std::vector<Option> PageOptions(const LibraryOperation& operation, LibraryArgs& args) {
    if (operation.kind == Kind::Discover) return {{"srp", args.scratchPoolName, {"scratchpool", "scratch pool name"}}};
    if (operation.kind == Kind::Import) return {Option::Token(kHidden), Option::Help(kHidden)};
    return {};
}

// An error line and the usage line; stops with 1.
Stop Refuse(CommandFrame& frame, int code, const char* message) {
    frame.out.DisplayError(code, "%s", message);
    frame.Usage();
    return StopWith(kUsageError);
}

// The names that go into fixed fields, refused before the session when too long.
Stop CheckFits(OutputFormatter& out, const LibraryArgs& args, const _YLibraryControlParams& request) {
    if (!FitsField(out, sizeof request.scratchPool.name, args.scratchPoolName, "Scratch Pool name") ||
        !FitsField(out, sizeof request.mediaType, args.mediaType, "Media Type name") ||
        !FitsField(out, sizeof request.scratchPool.defaultMediaType, args.defaultMediaType, "Default Media Type name"))
        return StopWith(kUsageError);
    return kGoOn;
}

// A discovery needs a scratch pool of the library and a media type. The
// library lacking that pool is named in the error line.
Stop PrepareDiscovery(CommandFrame& frame, const LibraryArgs& args, int poolId, _YLibraryControlParams& request) {
    if (args.scratchPoolName.empty()) return NotSpecified(frame.out, frame.help, "Scratch Pool name");
    if (args.mediaType.empty()) return NotSpecified(frame.out, frame.help, "Media Type name");
    if (poolId == 0) return InvalidName(frame.out, "ScratchPool", args.scratchPoolName);
    request.scratchPoolId = poolId;
    CopyField(frame.out, request.mediaType, args.mediaType, "Media Type name");
    return kGoOn;
}

// The scratch pool flags of -type 1 to 4; 0 for any other value.
int PoolTypeFlags(int type) {
    switch (type) {
    case 1: return 0x01;  // spare
    case 2: return 0x20;  // clean
    case 3: return 0x10;  // foreign
    case 4: return 0x40;  // overwrite protect
    default: return 0;
    }
}

// Creates (-o 1), modifies (-o 2) or deletes (-o 3) the scratch pool; any
// other -o is checked as a creation and sent with the operation code 0.
Stop PrepareScratchPool(CommandFrame& frame, const LibraryArgs& args, int poolId, _YLibraryControlParams& request) {
    const bool deleting = args.operation == 3;
    switch (args.operation) {
    case 1: request.operation = 0x10; break;
    case 2: request.operation = 0x0f; break;
    case 3: request.operation = 0x02; break;
    default: request.operation = 0; break;
    }
    if (args.scratchPoolName.empty()) return NotSpecified(frame.out, frame.help, "Scratch Pool name");
    if (args.defaultMediaType.empty() && !deleting)
        return NotSpecified(frame.out, frame.help, "Default Media Type name");
    if (poolId > 0) {
        if (args.operation == 1) return Refuse(frame, kErrInvalidArgument, "Scratch Pool name exists already");
        if (args.operation == 2 || deleting) {
            request.scratchPoolId = poolId;
            request.existingScratchPool = 1;
        }
    }
    if (args.highWatermark > 0 && args.highWatermark < args.lowWatermark)
        return Refuse(frame, kErrInvalidArgument, "highWaterMark should be either 0 or greater than lowWaterMark");
    // Only a new pool's name is stored; another names a pool that exists.
    if (poolId <= 0 && !deleting &&
        !FitsNewName(frame.out, sizeof request.scratchPool.name, args.scratchPoolName, "Scratch Pool name"))
        return StopWith(kUsageError);

    _YSpareGroupInfo& pool = request.scratchPool;
    CopyField(frame.out, pool.name, args.scratchPoolName, "Scratch Pool name");
    CopyField(frame.out, pool.defaultMediaType, args.defaultMediaType, "Default Media Type name");
    CopyField(frame.out, request.mediaType, args.mediaType, "Media Type name");
    pool.scratchPoolId = poolId;
    pool.libraryId = request.libraryId;
    pool.lowWatermark = args.lowWatermark;
    pool.highWatermark = args.highWatermark;
    pool.reserved = 9;
    if (deleting) return kGoOn;
    pool.typeFlags = PoolTypeFlags(args.poolType);
    if (pool.typeFlags == 0) return Refuse(frame, kErrMissingValue, "Invalid scratch pool type");
    return kGoOn;
}

}  // namespace

int yclLibraryControl(std::string word, std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode,
                      char** argv, int argc) {
    const LibraryOperation& operation = OperationOf(word);
    g_evDebug.debugLvl(1, "%s", operation.logLine);
    CommandFrame frame(operation.word, args, mode, out, argvMode, argv, argc);
    LibraryArgs record;
    if (Stop stop = frame.ReadOptions(
            RecordOptions(frame, record, operation.description, operation.shown, PageOptions(operation, record))))
        return stop.code();
    if (Stop stop = ApplySession(frame, record)) return stop.code();
    if (record.libraryName.empty()) return NotSpecified(frame.out, frame.help, "Library name").code();
    _YLibraryControlParams request;
    if (Stop stop = CheckFits(frame.out, record, request)) return stop.code();

    if (Stop stop = frame.Open()) return stop.code();
    if (!validateLibraryOrShelfName(record.libraryName, request.libraryId, request.libraryType, frame.out))
        return kFailure;
    request.operation = operation.code;
    request.portRanges = record.portRanges;
    request.slotRanges = record.slotRanges;
    int poolId = 0;
    if (!record.scratchPoolName.empty() &&
        !findScratchPoolId(request.libraryId, record.scratchPoolName, poolId, frame.out))
        return kFailure;
    if (operation.kind == Kind::Discover) {
        if (Stop stop = PrepareDiscovery(frame, record, poolId, request)) return stop.code();
    } else if (operation.kind == Kind::ScratchPool) {
        if (Stop stop = PrepareScratchPool(frame, record, poolId, request)) return stop.code();
    }
    return RequestAnswered(frame, YSDKLibraryControl(&request), kRequestSuccessful,
                           operation.kind == Kind::Import ? kImportHint : nullptr)
        .code();
}
