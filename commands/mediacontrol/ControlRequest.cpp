#include "commands/mediacontrol/ControlRequest.h"

#include <cstring>
#include <initializer_list>

#include "services/Messages.h"
#include "services/ValidateParams.h"

namespace {

// The rows of a table whose option words are listed.
template <typename Record>
RecordFields<Record> RowsOf(const RecordFields<Record>& fields, std::initializer_list<const char*> words) {
    RecordFields<Record> chosen;
    for (const Field<Record>& row : fields.rows) {
        for (const char* word : words)
            if (row.option && std::strcmp(row.option, word) == 0) chosen.rows.push_back(row);
    }
    return chosen;
}

}  // namespace

using L = LibraryArgs;
const RecordFields<LibraryArgs>& LibraryArgs::fields() {
    static const RecordFields<LibraryArgs> fields{{
        {.option = "hs", .field = &L::hsName, .kind = FieldKind::Hubserve},
        {.option = "l",
         .label = " Library Name:[",
         .field = &L::libraryName,
         .help = {"library", "library name"},
         .ending = "]"},
        {.option = "mt",
         .label = "\nMedia Type Name:[",
         .field = &L::mediaType,
         .help = {"mediatype", "media type name"},
         .ending = "]"},
        {.option = "srp",
         .label = "\nScratch Pool Name:[",
         .field = &L::scratchPoolName,
         .help = {"scratchpoolname", "scratch pool name"},
         .ending = "]"},
        {.option = "dmt", .field = &L::defaultMediaType, .help = {"defaultmediatype", "default media type"}},
        {.option = "o", .field = &L::operation, .help = {"operation", "operation: 1-create; 2-modify; 3-delete"}},
        {.option = "type",
         .field = &L::poolType,
         .kind = FieldKind::StoredNumber,
         .what = "Scratch pool type",
         .help = {"scratchpooltype", "scratch pool type: 1-spare; 2-clean; 3-foreign; 4-overwrite protect"}},
        {.option = "hwk", .field = &L::highWatermark, .kind = FieldKind::StoredNumber, .what = "High water mark",
         .help = {"highwatermark", "high water mark"}},
        {.option = "lwk", .field = &L::lowWatermark, .kind = FieldKind::StoredNumber, .what = "Low water mark",
         .help = {"lowwatermark", "low water mark"}},
        {.option = "iep",
         .field = &L::portRanges,
         .help = Optional({"ieports", "I/E Port range (separated by comma). Example: 1001-1002, 1003,1004"})},
        {.option = "sl",
         .field = &L::slotRanges,
         .help = Optional({"slots", "Library Slot address range (separated by comma). Example: 1001-1002, 1003,1004"})},
    }};
    return fields;
}

const RecordFields<LibraryArgs>& LibraryArgs::libraryRows() {
    static const RecordFields<LibraryArgs> rows = RowsOf(fields(), {"hs", "l"});
    return rows;
}

using D = DriveArgs;
const RecordFields<DriveArgs>& DriveArgs::fields() {
    static const RecordFields<DriveArgs> fields{{
        {.option = "hs", .label = "\nHS Name:[", .field = &D::hsName, .kind = FieldKind::Hubserve, .ending = "],\n"},
        {.option = "dr", .label = "Drive Name:[", .field = &D::driveName, .help = {"drive", "Drive name"}},
        {.option = "l",
         .label = "Library Name:[",
         .field = &D::libraryName,
         .help = {"library", "Library name"},
         .ending = "]"},
        {.option = "b", .field = &D::mediaIdentifier, .help = {"barcode", "Barcode"}},
    }};
    return fields;
}

const RecordFields<DriveArgs>& DriveArgs::driveRows() {
    static const RecordFields<DriveArgs> rows = RowsOf(fields(), {"hs", "dr", "l"});
    return rows;
}

Stop CheckDriveNames(CommandFrame& frame, const DriveArgs& args) {
    if (args.driveName.empty()) return NotSpecified(frame.out, frame.help, "Drive name");
    if (args.libraryName.empty()) return NotSpecified(frame.out, frame.help, "Library name");
    return kGoOn;
}

Stop ResolveDrive(CommandFrame& frame, const DriveArgs& args, bool acceptDisabled, _YDriveControlParams& request) {
    _YGetMediaLibrariesParameters everyLibrary;
    const bool library =
        acceptDisabled
            ? validateLibraryNameWithoutCheck(everyLibrary, args.libraryName, request.libraryId, request.libraryType,
                                              frame.out)
            : validateLibraryName(everyLibrary, args.libraryName, request.libraryId, request.libraryType, frame.out);
    if (!library) return StopWith(kFailure);
    int driveValue = 0;
    if (!validateDriveNameForGivenLibrary(args.driveName, request.driveId, request.libraryId, driveValue, frame.out))
        return StopWith(kFailure);
    return kGoOn;
}

void ShowSuccess(OutputFormatter& out, const SuccessLine& success) {
    out.SPrintf("%s\n", success.text);
    g_evDebug.debugLvl(success.logLevel, "%s", success.text);
}

Stop RequestAnswered(CommandFrame& frame, YSDKResult result, const SuccessLine& success, const char* more) {
    if (result != 0) return SdkFailed(frame.out, result);
    ShowSuccess(frame.out, success);
    if (more) frame.out.SPrintf("%s", more);
    // The request was carried out: a failing close only warns, and the code stays 0.
    (void)frame.FinishSession(kSuccess);
    return kGoOn;
}

int RefuseOperationWord(const std::string& word, YAPI_OutputMode mode, std::string* out) {
    OutputFormatter sink(word.c_str(), mode, out);
    sink.DisplayError(kErrInvalidArgument, "Invalid operation %S", word.c_str());
    return kUsageError;
}
