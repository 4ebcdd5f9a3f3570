#pragma once
// The name checks. A command never sends a typed name alone: each check fetches
// the whole list of one kind of object from the SDK, looks the typed name up
// by the name rules of services/NameRules.h (exactly, byte for byte, with
// regard to case; only the media shelves of validateLibraryOrShelfName
// compare without), hands the record's id, and for some kinds further
// integers of the record, back through out-parameters and answers true. A
// miss or an SDK failure is reported on the caller's formatter and answers
// false; the caller chooses its own code. Every check runs inside an open SDK
// session and releases every array the SDK handed over.

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "sdk/Records.h"
#include "services/NameRules.h"
#include "services/OutputFormatter.h"
#include "ycommand/Export.h"

// Each name check, and how it compares names and which record of several of
// the name it takes. Every check below looks its names up by its row.
enum class NameCheck {
    MediaAgent,
    Library,  // validateLibraryName, validateLibraryNameWithoutCheck and the libraries of validateLibraryOrShelfName
    MediaShelf,  // the media shelves of validateLibraryOrShelfName
    MasterDrivePool,
    ScratchPool,  // validateScratchPoolName and findScratchPoolId
    Drive,  // validateDriveName and validateDriveNameForGivenLibrary, in each pool
    Barcode,  // validateBarcodes and validateMediaBarcode, in each library
    Client,
    Instance,
    BackupSet,
    Subclient,
};
struct NameCheckRule {
    NameCheck check;
    Match match;
    Names names;
};
inline constexpr NameCheckRule kNameCheckRules[] = {
    {NameCheck::MediaAgent, Match::Last, Names::Exact},   {NameCheck::Library, Match::First, Names::Exact},
    {NameCheck::MediaShelf, Match::First, Names::NoCase}, {NameCheck::MasterDrivePool, Match::Last, Names::Exact},
    {NameCheck::ScratchPool, Match::Last, Names::Exact},  {NameCheck::Drive, Match::First, Names::Exact},
    {NameCheck::Barcode, Match::First, Names::Exact},     {NameCheck::Client, Match::Last, Names::Exact},
    {NameCheck::Instance, Match::Last, Names::Exact},     {NameCheck::BackupSet, Match::Last, Names::Exact},
    {NameCheck::Subclient, Match::Last, Names::Exact},
};

// An empty name answers true at once and leaves the id alone. The last match wins.
bool validateMediaAgentName(std::string name, int& mediaAgentId, OutputFormatter& out);

// Every library is asked for (the request is not sent); the first match wins.
// A disabled library is refused with 0x31c.
bool validateLibraryName(const _YGetMediaLibrariesParameters& request, std::string name, int& libraryId,
                         int& libraryType, OutputFormatter& out);
// As validateLibraryName, but a disabled library is accepted.
bool validateLibraryNameWithoutCheck(const _YGetMediaLibrariesParameters& request, std::string name,
                                     int& libraryId, int& libraryType, OutputFormatter& out);

// The library type code of a media shelf.
constexpr int kMediaShelfLibraryType = 8;
// The first library of that name (a disabled one refused with 0x31c); when
// none has it, the first media shelf whose name is equal without regard to
// case, with the library type code of a shelf. Neither: 0x303 "The
// library/Shelf [<name>] does not exist".
bool validateLibraryOrShelfName(const std::string& name, int& libraryId, int& libraryType, OutputFormatter& out);

// The pools that the caller's request selects; the last match wins.
bool validateMasterDrivePoolName(const _YGetMasterDrivePoolsParameters& request, std::string name, int& poolId,
                                 OutputFormatter& out);
// The scratch pools of one library; the last match wins.
bool validateScratchPoolName(int libraryId, std::string name, int& poolId, OutputFormatter& out);
// The id of the last scratch pool of that name in the library, 0 when it has
// none (no error); false only when the listing fails (reported).
bool findScratchPoolId(int libraryId, const std::string& name, int& poolId, OutputFormatter& out);

// Every drive of every master drive pool of every library; the first match
// wins and names the library that holds the drive.
bool validateDriveName(std::string name, int& driveId, int& libraryId, int& driveValue, OutputFormatter& out);
// The drives of one library; the first match wins.
bool validateDriveNameForGivenLibrary(std::string name, int& driveId, int libraryId, int& driveValue,
                                      OutputFormatter& out);

// Appends the media id of each barcode, in barcode order, to mediaIds (which
// the caller passes empty). All barcodes must lie in the first library, in list
// order, that holds any of them; that library's id and verify restriction are
// handed back. Ids appended before a failure stay.
bool validateBarcodes(int& libraryId, std::list<std::string> barcodes, std::vector<int>& mediaIds,
                      OutputFormatter& out, int& verifyRestriction);
// The first medium of that barcode in library order: its id, the integer the
// barcode check hands back, and its library's id.
YCMD_API bool validateMediaBarcode(int& libraryId, int& barcodeCheckValue, std::string barcode, int& mediaId,
                                   OutputFormatter& out);

// Every client is asked for with the typed name and client-group flag 0; the last match wins.
bool validateClientName(std::string name, int& clientId, OutputFormatter& out);

// The instances that the caller's request selects; the last match wins. With
// noDefault false an empty name takes the first instance listed (the default).
// An empty name that matched nothing answers true and leaves the id alone.
bool validateInstanceName(const _YGetInstancesParameters& request, std::string name, bool noDefault,
                          int& instanceId, OutputFormatter& out);
// The same rules over the backup sets.
bool validateBackupSetName(const _YGetBackupSetsParameters& request, std::string name, bool noDefault,
                           int& backupSetId, OutputFormatter& out);
// The subclients that the caller's request selects; the last match wins.
bool validateSubclientName(const _YGetSubclientsParameters& request, std::string name, int& subclientId,
                           OutputFormatter& out);

// Finds the agent type among those installed on the request's client: a plain
// type id takes the first record of that type; a negative id names a generic
// group and takes the first record that is any of its members. The record is
// copied into info and appType becomes the record's type id. The record's
// active flag is not looked at.
bool validateAppType(const _YGetApplicationTypesParameters& request, int& appType, OutputFormatter& out,
                     _YAppTypeInfo& info);
// validateAppType over the agent types installed on one client, asked for by
// its id and its name as typed; a name that does not fit the request is
// refused (0x305) before any SDK call.
bool validateClientAppType(int clientId, const std::string& clientName, int& appType, OutputFormatter& out);
// Whether the agent type of a report mask is installed on the request's client.
YCMD_API bool validateAppTypeForReports(const _YGetApplicationTypesParameters& request, uint64_t reportMask,
                                        OutputFormatter& out);
