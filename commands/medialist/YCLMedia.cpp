// The media list request of ylist media and its queries by kind. Names are
// looked up without regard to case and the last match wins, except that the
// first matching library that is disabled ends the lookup.

#include "commands/medialist/YCLMedia.h"

#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

#include "sdk/YSDK.h"
#include "services/EntityLookup.h"
#include "services/Messages.h"
#include "services/Resolution.h"

namespace {

using MediaField = char (_YMediaInfo::*)[1024];

// One column of a media table: its title, cell type, declared width and the field it shows.
struct MediaColumn {
    const char* title;
    int type;
    int width;
    MediaField field;
};

constexpr MediaColumn kJobColumns[] = {
    {"BARCODE", COL_TEXT4, 20, &_YMediaInfo::barcode},
    {"LOCATION", COL_TEXT4, 20, &_YMediaInfo::location},
    {"LIBRARY", COL_TEXT4, 20, &_YMediaInfo::library},
    {"STORAGEPOLICY", COL_TEXT4, 20, &_YMediaInfo::storagePolicy},
    {"COPYNAME", COL_TEXT4, 20, &_YMediaInfo::copy},
};

constexpr MediaColumn kLibraryColumns[] = {
    {"BARCODE", COL_TEXT4, 10, &_YMediaInfo::barcode},
    {"LOCATION", COL_TEXT4, 10, &_YMediaInfo::location},
    {"LIBRARY", COL_TEXT4, 15, &_YMediaInfo::library},
    {"STORAGEPOLICY", COL_TEXT4, 15, &_YMediaInfo::storagePolicy},
    {"COPYNAME", COL_TEXT4, 15, &_YMediaInfo::copy},
    {"STATUS", COL_TEXT4, 15, &_YMediaInfo::status},
    {"RETAIN UNTILL DATE", COL_TEXT4, 15, &_YMediaInfo::retainUntilDate},
    {"LAST EXPORT TIME", COL_TEXT, 15, &_YMediaInfo::lastExportTime},
    {"CREATION TIME", COL_TEXT, 15, &_YMediaInfo::creationTime},
    {"SCRATCH POOL", COL_TEXT4, 15, &_YMediaInfo::scratchPool},
    {"MEDIA TYPE", COL_TEXT4, 15, &_YMediaInfo::mediaType},
    {"TOTAL DATA(GB)", COL_TEXT, 15, &_YMediaInfo::totalDataGB},
    {"LAST BACKUP TIME", COL_TEXT, 15, &_YMediaInfo::lastBackupTime},
    {"LAST RESTORE TIME", COL_TEXT, 15, &_YMediaInfo::lastRestoreTime},
};

constexpr MediaColumn kCopyColumns[] = {
    {"BARCODE", COL_TEXT4, 20, &_YMediaInfo::barcode},
    {"LOCATION", COL_TEXT4, 10, &_YMediaInfo::location},
    {"LIBRARY", COL_TEXT4, 20, &_YMediaInfo::library},
    {"STATUS", COL_TEXT4, 10, &_YMediaInfo::status},
};

// The storage policy table ends with the copy's name from the copy list.
constexpr MediaColumn kStoragePolicyColumns[] = {
    {"BARCODE", COL_TEXT4, 10, &_YMediaInfo::barcode},
    {"LOCATION", COL_TEXT4, 10, &_YMediaInfo::location},
    {"LIBRARY", COL_TEXT4, 20, &_YMediaInfo::library},
    {"STATUS", COL_TEXT4, 10, &_YMediaInfo::status},
};

constexpr MediaColumn kExportLocationColumns[] = {
    {"BARCODE", COL_TEXT4, 10, &_YMediaInfo::barcode},
    {"LOCATION", COL_TEXT4, 10, &_YMediaInfo::location},
    {"LIBRARY", COL_TEXT4, 15, &_YMediaInfo::library},
};

// Copies a name into its request field; fieldsFit has let only names through that fit.
template <size_t N>
void CopyName(char (&field)[N], const std::string& name) {
    std::snprintf(field, N, "%s", name.c_str());
}

void SetColumns(OutputFormatter& sink, std::span<const MediaColumn> columns) {
    for (size_t i = 0; i < columns.size(); ++i)
        sink.SetColumn(static_cast<int>(i), columns[i].title, columns[i].type, columns[i].width, true);
}

// The cells of a medium's row; texts point into the medium, which outlives the insertion.
std::vector<OutputFormatter::CellValue> Cells(const _YMediaInfo& medium, std::span<const MediaColumn> columns) {
    std::vector<OutputFormatter::CellValue> cells;
    for (const MediaColumn& column : columns) cells.push_back(static_cast<const char*>(medium.*column.field));
    return cells;
}

// Inserts one row per medium in the order given, under the columns.
void InsertMedia(OutputFormatter& sink, const SdkArray<_YMediaInfo>& media, std::span<const MediaColumn> columns) {
    int row = 0;
    for (const _YMediaInfo& medium : media) sink.InsertCells(row++, Cells(medium, columns));
}

}  // namespace

Stop YCLMedia::readOptions() {
    GivenText jobId;
    const auto byExportState = [this] {
        byLocation_ = kByExportState;
        return kGoOn;
    };
    if (Stop stop = frame_.ReadOptions(GroupedOptions(
            "List Media used by a Job/Library/ScratchPool/Location",
            {{"hs", "j", "sp", "spc", "tf", "tk"},
             {"hs", "l", "srp", "tf", "tk"},
             {"hs", "loc", "tf", "tk"},
             {"hs", "sp", "spc", "tf", "tk"}},
            {{"j", jobId, {"jobid", "Job Id"}},
             {"sp", storagePolicyName_, {"storage policy name", "Storage policy"}},
             {"spc", copyName_, Optional({"storage policy copy", "Storage policy copy"})},
             {"l", libraryName_, {"library", "Library Name"}},
             {"srp", scratchPoolName_, Optional({"scratchpool", "ScratchPool Name"})},
             {"loc", locationName_, {"ExportLocation", "Location"}},
             {"exp", byExportState, kHidden}})))
        return stop;
    if (Stop stop = frame_.ApplySession()) return stop;
    int64_t job = 0;
    if (!ReadJobId(sink_, jobId, job, JobIdUse::Reads)) return StopWith(kFailure);
    if (jobId.given) jobId_ = job;
    return kGoOn;
}

bool YCLMedia::validateArgumentCombination() {
    if (jobId_ > 0) kind_ = kByJob;
    else if (!libraryName_.empty() && !scratchPoolName_.empty()) kind_ = kByScratchPool;
    else if (!libraryName_.empty() && byLocation_ == kByExportState) kind_ = kByExportFlag;
    else if (!libraryName_.empty()) kind_ = kByLibrary;
    else if (!locationName_.empty()) kind_ = kByExportLocation;
    else if (!storagePolicyName_.empty()) kind_ = copyName_.empty() ? kByStoragePolicy : kBySPCopy;
    else {
        sink_.DisplayError(kErrMissingValue, "Atleast one argument has to be specified");
        return false;
    }
    return true;
}

bool YCLMedia::fieldsFit() {
    return FitsField(sink_, sizeof _YGetMediaParameters::storagePolicyName, storagePolicyName_,
                     "Storage Policy name") &&
           FitsField(sink_, sizeof _YGetMediaParameters::copyName, copyName_, "Storage Policy Copy name") &&
           FitsField(sink_, sizeof _YGetMediaParameters::libraryName, libraryName_, "Library name") &&
           FitsField(sink_, sizeof _YGetMediaParameters::scratchPoolName, scratchPoolName_, "ScratchPool name");
}

bool YCLMedia::processMediaListRequest() {
    switch (kind_) {
    case kByJob: return getMediaByJob();
    case kByLibrary: return getMediaByLibrary();
    case kByScratchPool: return getMediaByScratchPool();
    case kBySPCopy: return getMediaBySPCopy();
    case kByStoragePolicy: return getMediaByStoragePolicy();
    case kByExportLocation:
    case kByExportFlag: return getMediaByExportLoc();
    default: return false;
    }
}

bool YCLMedia::initializeYSDHandle() {
    const bool opened = frame_.sdk.Open(frame_.connection);
    sdkResult_ = frame_.sdk.result();
    return opened;
}

bool YCLMedia::deInitializeYSDKHandle() {
    const bool closed = frame_.sdk.Close();
    sdkResult_ = frame_.sdk.result();
    return closed;
}

bool YCLMedia::getMedia(const _YGetMediaParameters& request, SdkArray<_YMediaInfo>& media) {
    sdkResult_ = YSDKGetMedia(&request, &media.items, &media.count);
    return !Listed(sink_, sdkResult_, media);
}

template <typename Lookups, typename Fill, typename InsertRows>
bool YCLMedia::runQuery(Lookups lookups, Fill fill, const char* noMedia, InsertRows insertRows) {
    _YGetMediaParameters request;
    if (!initializeYSDHandle() || !lookups()) return false;
    fill(request);
    SdkArray<_YMediaInfo> media;
    if (!getMedia(request, media) || !deInitializeYSDKHandle()) return false;
    if (media.size() < 1) {
        sink_.SPrintf("%s", noMedia);
        return true;
    }
    insertRows(media);
    sink_.Print();
    return true;
}

bool YCLMedia::getMediaByJob() {
    return runQuery(
        [this] {
            return (storagePolicyName_.empty() || validateStoragePolicyName()) &&
                   (copyName_.empty() || validateSPCopyName());
        },
        [this](_YGetMediaParameters& request) {
            request.jobId = jobId_;
            request.storagePolicyId = storagePolicyId_;
            CopyName(request.storagePolicyName, storagePolicyName_);
            request.copyId = copyId_;
            CopyName(request.copyName, copyName_);
            request.selector = kByJob;
        },
        "No media have been allocated for this job\n",
        [this](const SdkArray<_YMediaInfo>& media) {
            SetColumns(sink_, kJobColumns);
            InsertMedia(sink_, media, kJobColumns);
        });
}

bool YCLMedia::getMediaByLibrary() {
    return runQuery([this] { return validateLibraryName(); },
                    [this](_YGetMediaParameters& request) {
                        request.libraryId = libraryId_;
                        CopyName(request.libraryName, libraryName_);
                        request.selector = kByLibrary;
                    },
                    "No media found for this library.\n",
                    [this](const SdkArray<_YMediaInfo>& media) {
                        SetColumns(sink_, kLibraryColumns);
                        InsertMedia(sink_, media, kLibraryColumns);
                    });
}

bool YCLMedia::getMediaByScratchPool() {
    return runQuery([this] { return validateLibraryName() && validateScratchPoolName(); },
                    [this](_YGetMediaParameters& request) {
                        request.libraryId = libraryId_;
                        CopyName(request.libraryName, libraryName_);
                        request.scratchPoolId = scratchPoolId_;
                        CopyName(request.scratchPoolName, scratchPoolName_);
                        request.selector = kByScratchPool;
                    },
                    "No media found for this library.\n",
                    [this](const SdkArray<_YMediaInfo>& media) {
                        SetColumns(sink_, kJobColumns);
                        InsertMedia(sink_, media, kJobColumns);
                    });
}

bool YCLMedia::getMediaBySPCopy() {
    return runQuery([this] { return validateStoragePolicyName() && validateSPCopyName(); },
                    [this](_YGetMediaParameters& request) {
                        request.storagePolicyId = storagePolicyId_;
                        CopyName(request.storagePolicyName, storagePolicyName_);
                        request.copyId = copyId_;
                        CopyName(request.copyName, copyName_);
                        request.selector = kBySPCopy;
                    },
                    "No media have been allocated for this spc\n",
                    [this](const SdkArray<_YMediaInfo>& media) {
                        SetColumns(sink_, kCopyColumns);
                        InsertMedia(sink_, media, kCopyColumns);
                    });
}

// With -exp the request asks for the media selected by the export flag and
// only the rows of the location named (exactly) are kept.
bool YCLMedia::getMediaByExportLoc() {
    const bool byExportState = byLocation_ == kByExportState;
    return runQuery([this] { return locationName_.empty() || validateExportLoc(); },
                    [this, byExportState](_YGetMediaParameters& request) {
                        request.selector = byExportState ? 8 : 7;
                        request.exportLocationId = byExportState ? byLocation_ : exportLocationId_;
                    },
                    "No media found for this export location.\n",
                    [this, byExportState](const SdkArray<_YMediaInfo>& media) {
                        SetColumns(sink_, kExportLocationColumns);
                        const bool filtered = byExportState && !locationName_.empty();
                        int row = 0;
                        for (const _YMediaInfo& medium : media) {
                            if (filtered && FieldText(medium.location) != locationName_) continue;
                            sink_.InsertCells(row++, Cells(medium, kExportLocationColumns));
                        }
                    });
}

// One media request per copy of the policy, and one table of them all.
bool YCLMedia::getMediaByStoragePolicy() {
    if (!initializeYSDHandle() || !validateStoragePolicyName()) return false;
    _YGetStoragePolicycopiesParameters copiesRequest;
    copiesRequest.storagePolicyId = storagePolicyId_;
    CopyName(copiesRequest.storagePolicyName, storagePolicyName_);
    EntityList<StoragePolicyCopies> copies;
    sdkResult_ = StoragePolicyCopies::List(copies, copiesRequest);
    if (Listed(sink_, sdkResult_, copies)) return false;
    std::vector<int32_t> counts(static_cast<size_t>(copies.size()), 0);
    SetColumns(sink_, kStoragePolicyColumns);
    sink_.SetColumn(static_cast<int>(std::size(kStoragePolicyColumns)), "COPY", COL_TEXT4, 20, true);
    int row = 0;
    for (int i = 0; i < copies.size(); ++i) {
        const _YStoragePolicyCopyInfo& copy = copies.items[i];
        _YGetMediaParameters request;
        request.storagePolicyId = storagePolicyId_;
        CopyName(request.storagePolicyName, storagePolicyName_);
        request.copyId = copy.id;
        std::memcpy(request.copyName, copy.name, sizeof request.copyName);
        request.selector = kBySPCopy;
        SdkArray<_YMediaInfo> media;
        if (!getMedia(request, media)) return false;
        counts[static_cast<size_t>(i)] = media.size();
        const std::string copyName = FieldText(copy.name);
        for (const _YMediaInfo& medium : media) {
            std::vector<OutputFormatter::CellValue> cells = Cells(medium, kStoragePolicyColumns);
            cells.push_back(copyName.c_str());
            sink_.InsertCells(row++, cells);
        }
    }
    if (!deInitializeYSDKHandle()) return false;
    bool anyMedia = false;
    for (int32_t count : counts) anyMedia = anyMedia || count > 0;
    if (anyMedia) sink_.Print();
    else sink_.SPrintf("%s", "No media have been allocated for this storage policy\n");
    return true;
}

bool YCLMedia::validateStoragePolicyName() {
    EntityList<StoragePolicies> policies;
    sdkResult_ = StoragePolicies::List(policies);
    return !Listed(sink_, sdkResult_, policies) &&
           !FindEntityId<StoragePolicies>(sink_, policies, storagePolicyName_, {}, storagePolicyId_);
}

bool YCLMedia::validateLibraryName() {
    EntityList<MediaLibraries> libraries;
    sdkResult_ = MediaLibraries::List(libraries);
    int index = -1;
    if (Listed(sink_, sdkResult_, libraries) || FindEnabledLibrary(sink_, libraries, libraryName_, "Library", index))
        return false;
    libraryId_ = libraries.items[index].id;
    return true;
}

bool YCLMedia::validateScratchPoolName() {
    _YGetScratchPoolsParameters request;
    request.libraryId = libraryId_;
    CopyName(request.libraryName, libraryName_);
    EntityList<ScratchPools> pools;
    sdkResult_ = ScratchPools::List(pools, request);
    return !Listed(sink_, sdkResult_, pools) &&
           !FindEntityId<ScratchPools>(sink_, pools, scratchPoolName_, {}, scratchPoolId_);
}

bool YCLMedia::validateSPCopyName() {
    _YGetStoragePolicycopiesParameters request;
    request.storagePolicyId = storagePolicyId_;
    CopyName(request.storagePolicyName, storagePolicyName_);
    EntityList<StoragePolicyCopies> copies;
    sdkResult_ = StoragePolicyCopies::List(copies, request);
    return !Listed(sink_, sdkResult_, copies) &&
           !FindEntityId<StoragePolicyCopies>(sink_, copies, copyName_, {}, copyId_);
}

bool YCLMedia::validateExportLoc() {
    EntityList<Locations> locations;
    sdkResult_ = Locations::List(locations);
    return !Listed(sink_, sdkResult_, locations) &&
           !FindEntityId<Locations>(sink_, locations, locationName_, {}, exportLocationId_);
}
