// The stand-in's calls of what lies on media: the contents of media chunk by
// chunk (YSDKGetMediaContents), the chunks a placement writes and a pruning
// removes, and the quick media listing of a client's data (YSDKGetQuickMedia).

#include <cstring>
#include <string>
#include <vector>

#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "ysdk/Errors.h"

namespace media_contents_calls_test {

class MediaContentsCallsTest : public ytest::HubserveSessionTest {
protected:
    MediaContentsCallsTest() : HubserveSessionTest({"media.sql", "medialists.sql"}) {}

    // Each job entry answered as "job@media:chunk/marker/key length,...".
    std::vector<std::string> contents(const _YCLGetMediaContentsParams& request, YSDKResult expected = 0) {
        _YCLGetMediaContentsResp response;
        EXPECT_EQ(YSDKGetMediaContents(&request, &response), expected);
        std::vector<std::string> entries;
        for (const _YCLJobInfo& job : response.jobs) {
            std::string entry = std::to_string(job.jobId) + "@" + std::to_string(job.mediaId) + ":";
            for (const _YCLChunkInfo& chunk : job.chunks)
                entry += std::to_string(chunk.chunkId) + "/" + std::to_string(chunk.fileMarker) + "/" +
                         std::to_string(chunk.keyLength) + ",";
            entries.push_back(entry);
        }
        EXPECT_EQ(response.showKeys, expected == 0 && request.withEncryptionKeys);
        return entries;
    }

    // The barcodes and subclients of the quick media request.
    std::vector<std::string> quickMedia(const _YQuickGetMediaParameters& request, YSDKResult expected = 0) {
        _YQuickMediaInfo* media = nullptr;
        int32_t count = -1;
        EXPECT_EQ(YSDKGetQuickMedia(&request, &media, &count), expected);
        std::vector<std::string> found;
        for (int32_t i = 0; i < count && media; ++i)
            found.push_back(std::string(media[i].barcode) + " " + media[i].subclient);
        delete[] media;
        return found;
    }
};

using Entries = std::vector<std::string>;

TEST_F(MediaContentsCallsTest, TheJobsOfMediaAndOfACopyWithTheirChunks) {
    _YCLGetMediaContentsParams request;
    request.barcodes = {"md0001", " MD0002 "};
    request.withEncryptionKeys = true;
    EXPECT_EQ(contents(request), (Entries{"12@40:1/1/5,", "14@40:7/2/8,", "12@41:2/1/0,"}));
    request.withEncryptionKeys = false;
    EXPECT_EQ(contents(request), (Entries{"12@40:", "14@40:", "12@41:"})) << "chunks only with their keys";

    // By job ids on the media named: only those jobs.
    request.byJobIds = true;
    request.jobIds = {14};
    EXPECT_EQ(contents(request), Entries{"14@40:"});

    // By job ids on a copy: each job once, in the order asked, on each of the copy's media.
    _YCLGetMediaContentsParams onCopy;
    onCopy.byJobIds = true;
    onCopy.withEncryptionKeys = true;
    onCopy.getJobs = false;
    onCopy.jobIds = {14, 12, 14};
    onCopy.storagePolicyId = 40;
    onCopy.copyId = 40;
    _YCLGetMediaContentsResp response;
    ASSERT_EQ(YSDKGetMediaContents(&onCopy, &response), 0);
    ASSERT_EQ(response.jobs.size(), 3u);
    EXPECT_EQ(response.jobs[0].jobId, 14);
    EXPECT_EQ(response.jobs[1].mediaId, 40);
    EXPECT_EQ(response.jobs[2].mediaId, 41);
    EXPECT_EQ(response.jobs[1].clientName, "") << "without get jobs the job's details stay empty";
    EXPECT_EQ(response.jobs[0].chunks.at(0).key, "ABCDEFGH");
}

TEST_F(MediaContentsCallsTest, RefusalsNameWhatIsWrong) {
    _YCLGetMediaContentsParams nothing;
    contents(nothing, ysdk::kCode<"BadRequest">);
    _YCLGetMediaContentsParams noJobs;
    noJobs.byJobIds = true;
    noJobs.storagePolicyId = 40;
    noJobs.copyId = 40;
    contents(noJobs, ysdk::kCode<"BadRequest">);

    _YCLGetMediaContentsParams unknownMedium;
    unknownMedium.barcodes = {"MD0001", "MD00011"};
    contents(unknownMedium, ysdk::kCode<"NoMediumOfBarcode">);
    YSDKResult code = ysdk::kCode<"NoMediumOfBarcode">;
    EXPECT_STREQ(YSDKGetErrorString(&code), "The Hubcell holds no medium of barcode MD00011.");

    _YCLGetMediaContentsParams unknownJob;
    unknownJob.barcodes = {"MD0001"};
    unknownJob.byJobIds = true;
    unknownJob.jobIds = {12, 99};
    contents(unknownJob, ysdk::kCode<"NoSuchJob">);
    code = ysdk::kCode<"NoSuchJob">;
    EXPECT_STREQ(YSDKGetErrorString(&code), "The job controller holds no job 99.");

    // A copy of another policy.
    _YCLGetMediaContentsParams otherPolicy;
    otherPolicy.byJobIds = true;
    otherPolicy.jobIds = {12};
    otherPolicy.storagePolicyId = 1;
    otherPolicy.copyId = 40;
    contents(otherPolicy, ysdk::kCode<"NoSuchCopy">);
}

// A barcode names the medium of the twins a store kept that is spelled as
// asked, though the first, else the last; with the twin gone, the first for
// any spelling again.
TEST_F(MediaContentsCallsTest, ABarcodeNamesTheTwinSpelledSoElseTheLast) {
    _YCLGetMediaContentsParams request;
    request.barcodes = {"MD0001"};
    ASSERT_EQ(contents(request), (Entries{"12@40:", "14@40:"}));
    changeHubcellUnchecked("CREATE TEMP TABLE twin AS SELECT * FROM media WHERE id = 40;"
                           "UPDATE twin SET id = (SELECT max(id) + 1 FROM media), barcode = 'md0001', "
                           "kept_barcode_twin = 1;"
                           "INSERT INTO media SELECT * FROM twin; DROP TABLE twin;");
    EXPECT_EQ(contents(request), (Entries{"12@40:", "14@40:"})) << "MD0001, spelled so";
    request.barcodes = {"md0001"};
    EXPECT_EQ(contents(request), Entries{}) << "md0001, spelled so, holds no job";
    request.barcodes = {"Md0001"};
    EXPECT_EQ(contents(request), Entries{}) << "spelled as neither: the last, md0001";
    changeHubcellUnchecked("DELETE FROM media WHERE barcode = 'md0001';");
    EXPECT_EQ(contents(request), (Entries{"12@40:", "14@40:"}));
}

// A job placed on a medium is written at the medium's next file marker, with a
// key when the copy encrypts; a job pruned from the copy loses its chunks there.
TEST_F(MediaContentsCallsTest, PlacementsWriteChunksAndPruningRemovesThem) {
    changeHubcell(
        "INSERT INTO storage_policy_copy_settings VALUES (40, 0, 0, '', 1, 2, 256, 0, 0, 0, 0, 0, 0, 0, '', '');"
        // Job 13, completed, lies on MD0001 too.
        "UPDATE jobs SET state = 'Completed', end_time = start_time + 1 WHERE id = 13;"
        "INSERT INTO job_copies(job_id, copy_id) VALUES (13, 40); INSERT INTO media_jobs VALUES (40, 13);");
    _YCLGetMediaContentsParams request;
    request.barcodes = {"MD0001"};
    request.withEncryptionKeys = true;
    EXPECT_EQ(contents(request), (Entries{"12@40:1/1/5,", "13@40:9/3/32,", "14@40:7/2/8,"}));
    _YPruneDataByJobIdParameters prune;
    prune.storagePolicyId = 40;
    prune.copyId = 40;
    prune.jobIds = {12};
    std::string outcome;
    ASSERT_EQ(YSDKPruneDataByJobId(&prune, &outcome), 0);
    EXPECT_EQ(contents(request), (Entries{"13@40:9/3/32,", "14@40:7/2/8,"}));
    // Placed again, the job has only its new chunk: the pruned one went with its placement.
    changeHubcell("INSERT INTO job_copies(job_id, copy_id) VALUES (12, 40); INSERT INTO media_jobs VALUES (40, 12);");
    EXPECT_EQ(contents(request), (Entries{"12@40:10/4/32,", "13@40:9/3/32,", "14@40:7/2/8,"}));
}

TEST_F(MediaContentsCallsTest, QuickMediaOfAClientNarrowedByLevelTimeAndPrecedence) {
    _YQuickGetMediaParameters request;
    request.clientId = 1;
    EXPECT_EQ(quickMedia(request), (std::vector<std::string>{"MD0001 default", "MD0001 home", "MD0002 default",
                                                             "VT0001 default", "VT0002 archivelogs"}));
    request.appType = 22;
    EXPECT_EQ(quickMedia(request), std::vector<std::string>{"VT0002 archivelogs"});
    request.appType = 0;
    request.subclientId = 2;
    EXPECT_EQ(quickMedia(request), std::vector<std::string>{"MD0001 home"});
    request.subclientId = 0;
    std::strcpy(request.subclientName, "HOME");
    EXPECT_EQ(quickMedia(request), std::vector<std::string>{"MD0001 home"}) << "a name in any case";
    request.subclientName[0] = '\0';

    request.copyPrecedence = 1003;
    EXPECT_EQ(quickMedia(request), (std::vector<std::string>{"VT0001 default", "VT0002 archivelogs"}));
    request.copyPrecedence = 3;
    EXPECT_EQ(quickMedia(request), std::vector<std::string>{}) << "the Vault copy is selective";
    request.copyPrecedence = 2;
    EXPECT_EQ(quickMedia(request), std::vector<std::string>{}) << "the Empty copy holds nothing";
    request.copyPrecedence = 0;

    ytest::PinnedZone zone("UTC0");
    request.browseFrom.dateTime = "03/28/2026 08:00:00";
    request.browseTo.dateTime = "03/28/2026 08:00:00";
    EXPECT_EQ(quickMedia(request), std::vector<std::string>{"MD0001 home"}) << "both ends included";
    request.browseTo.dateTime = "03/28/2026 07:59:59";
    EXPECT_EQ(quickMedia(request), std::vector<std::string>{});
    request.browseTo.dateTime = "yesterday";
    quickMedia(request, ysdk::kCode<"BadRequest">);

    _YQuickGetMediaParameters unknown;
    std::strcpy(unknown.clientName, "nobody");
    quickMedia(unknown, ysdk::kCode<"NoSuchEntity">);
}

}  // namespace media_contents_calls_test
