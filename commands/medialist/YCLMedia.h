#pragma once
// The media list request of ylist media: the options it reads into itself,
// the query kind they select, the ids its lookups find, and the queries
// themselves. It works in the command's frame: each query opens the frame's
// SDK session, turns the names given into ids, asks for the media with the
// selector of its kind, closes the session and then prints the media through
// the frame's output, or the query's message when there are none.

#include <cstdint>
#include <string>

#include "sdk/Records.h"
#include "services/CommandFrame.h"

class YCLMedia {
public:
    // The query kinds: which media are wanted.
    enum Kind : int {
        kNone = 0,
        kByJob = 1,
        kByLibrary = 2,
        kByScratchPool = 3,
        kBySPCopy = 5,
        kByStoragePolicy = 6,
        kByExportLocation = 7,
        kByExportFlag = 8,  // the library given with -exp
    };
    // The by-location modes: 2 when -exp was given.
    static constexpr int kByLocation = 1;
    static constexpr int kByExportState = 2;

    explicit YCLMedia(CommandFrame& frame) : frame_(frame), sink_(frame.out) {}
    YCLMedia(const YCLMedia&) = delete;
    YCLMedia& operator=(const YCLMedia&) = delete;

    // Reads the options into the request, applies the frame's session
    // options and reads the job id; stops as the frame and the job id say.
    Stop readOptions();

    // Sets the query kind from the options given; false after reporting that
    // no kind fits.
    bool validateArgumentCombination();
    // Whether every text the queries copy into a fixed request field fits it;
    // false after reporting the first that does not (0x305).
    bool fieldsFit();
    // The query of the current kind; false after reporting its failure, and
    // for a kind without a query.
    bool processMediaListRequest();

    bool initializeYSDHandle();
    bool deInitializeYSDKHandle();

    bool getMediaByJob();
    bool getMediaByLibrary();
    bool getMediaByScratchPool();
    bool getMediaBySPCopy();
    bool getMediaByStoragePolicy();
    bool getMediaByExportLoc();

    bool validateStoragePolicyName();
    bool validateLibraryName();
    bool validateScratchPoolName();
    bool validateSPCopyName();
    bool validateExportLoc();

private:
    // Asks for the media of a request, keeping the result; false after reporting a failure.
    bool getMedia(const _YGetMediaParameters& request, SdkArray<_YMediaInfo>& media);
    // The common road of every query but the storage policy one: session,
    // lookups, the media of the selector the request holds, closed session;
    // then the message when no medium came, else the rows of `insertRows`.
    template <typename Lookups, typename Fill, typename InsertRows>
    bool runQuery(Lookups lookups, Fill fill, const char* noMedia, InsertRows insertRows);

    CommandFrame& frame_;
    OutputFormatter& sink_;  // the frame's output
    YSDKResult sdkResult_ = 0;
    std::string storagePolicyName_;
    std::string copyName_;
    int64_t jobId_ = -1;
    std::string libraryName_;
    std::string scratchPoolName_;
    int kind_ = kNone;
    int storagePolicyId_ = 0;
    int copyId_ = 0;
    int libraryId_ = -1;
    int scratchPoolId_ = -1;
    std::string locationName_;
    int byLocation_ = kByLocation;
    int exportLocationId_ = 0;
};
