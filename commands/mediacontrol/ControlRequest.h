#pragma once
// What the library and drive commands share: the rows of their arguments
// (the library and drive names, the scratch pool and media type of library
// control), the drive they resolve, and the end of a request that the
// Hubserve carried out.

#include <string>

#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/RecordFields.h"

// The operation codes that enable and disable a library or a drive.
constexpr int kEnableOperation = 60000;
constexpr int kDisableOperation = 60001;

// The arguments of the library commands. The debug log shows the library
// name, and for library control the media type and scratch pool names.
struct LibraryArgs {
    std::string hsName;
    std::string libraryName;
    std::string scratchPoolName;
    std::string mediaType;
    std::string defaultMediaType;
    int operation = 0;  // 1 create, 2 modify, 3 delete
    int poolType = 0;  // 1 spare, 2 clean, 3 foreign, 4 overwrite protect
    int highWatermark = 0;
    int lowWatermark = 20;
    std::string portRanges;
    std::string slotRanges;

    // Every row, as library control takes them.
    static const RecordFields<LibraryArgs>& fields();
    // The Hubserve and library rows alone, as enabling and disabling take them.
    static const RecordFields<LibraryArgs>& libraryRows();
};

// The arguments of the drive commands.
struct DriveArgs {
    std::string hsName;
    std::string driveName;
    std::string libraryName;
    std::string mediaIdentifier;

    // Every row, as drive control takes them.
    static const RecordFields<DriveArgs>& fields();
    // Every row but the media identifier's, as enabling and disabling take them.
    static const RecordFields<DriveArgs>& driveRows();
};

// The checks before the session: 0x302 "Drive name not specified", then
// "Library name not specified", each with the usage line; stops with 1.
Stop CheckDriveNames(CommandFrame& frame, const DriveArgs& args);

// In the session: the library (refused when disabled, unless
// acceptDisabled) and its drive of that name fill the request's library id,
// library type code and drive id; a failed check stops with 2.
Stop ResolveDrive(CommandFrame& frame, const DriveArgs& args, bool acceptDisabled, _YDriveControlParams& request);

// What a command prints and logs when the Hubserve carried out its request.
struct SuccessLine {
    const char* text;  // printed with a line end after it
    int logLevel = 1;
};
inline constexpr SuccessLine kRequestSuccessful{"Request successful."};

// Prints and logs the success line.
void ShowSuccess(OutputFormatter& out, const SuccessLine& success = kRequestSuccessful);

// The answer of a library, drive or media request. A failure is reported
// with the SDK's code and text and stops with 2. On success the success line
// is printed and logged, then `more` (when given) printed, then the session
// closed (FinishSession: a failing close only warns); 0.
Stop RequestAnswered(CommandFrame& frame, YSDKResult result, const SuccessLine& success = kRequestSuccessful,
                     const char* more = nullptr);

// The answer to an operation word that a command does not serve (its
// wrappers pass only the words of its table): 0x303 "Invalid operation
// <word>" under the word; 1.
int RefuseOperationWord(const std::string& word, YAPI_OutputMode mode, std::string* out);
