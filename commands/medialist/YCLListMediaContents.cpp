// ylist mediacontents: the backup jobs whose data lies on the media named, or,
// for the keys of given jobs, on a storage policy copy; on request the chunks
// of each job with the hardware encryption key the Hubserve hands out for
// each chunk. The keys are the export this command exists for: they go to
// standard output only, byte for byte to a pipe or a file and in hex to a
// terminal, and never to the debug log or the caller's output string.

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <string>

#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/EntityLookup.h"
#include "services/Messages.h"
#include "services/RecordDump.h"
#include "services/RecordFields.h"
#include "services/Resolution.h"
#include "services/SdkResults.h"
#include "ycommand/Commands.h"

namespace {

// What -o asks for: its words, compared without regard to case, are getjobs
// (also without -o), getjobsandenckeys and getenckeysforjobs.
enum class Output { Jobs, JobsAndKeys, KeysForJobs, Unknown };

// The options of the listing.
struct MediaContentsArgs {
    std::string hsName;
    std::list<std::string> barcodes;  // one barcode each, commas included
    std::string operation;
    std::list<int64_t> jobIds;  // -j and the job-id file, in the order given, repeats kept
    std::string inputFile;  // the job-id file
    std::string storagePolicy;
    std::string copy;

    static const RecordFields<MediaContentsArgs>& fields();
};
using Args = MediaContentsArgs;

// A job id of a line of the job-id file: its leading decimal number, 0 when it
// has none.
int64_t _strtoi64(const char* text, char** end, int base) { return std::strtoll(text, end, base); }

Stop TakeBarcode(CommandFrame& frame, Args& args) {
    std::string barcode;
    if (frame.parser->getArgument(barcode, false)) args.barcodes.push_back(barcode);
    return kGoOn;
}

// A -j value is one job id: decimal digits alone, of a number from 1 to the
// largest 64-bit id. Anything else (a word, a list, a sign, a number that does
// not fit) is refused, so that no job is asked for that was not meant.
bool IsJobId(const std::string& text, int64_t& id) {
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return false;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, id);
    return error == std::errc() && stop == end && id > 0;
}

Stop TakeJobId(CommandFrame& frame, Args& args) {
    std::string jobId;
    if (!frame.parser->getArgument(jobId, false)) return kGoOn;
    int64_t id = 0;
    if (!IsJobId(jobId, id)) {
        const Stop refused = InvalidValue(frame.out, "job Id", jobId);
        frame.Usage();
        return refused;
    }
    args.jobIds.push_back(id);
    return kGoOn;
}

// Appends the job ids of the file's key, one a line, in file order; 0x302 when
// the key is absent or has no value.
int ReadJobIds(InputFileParser& file, const char* key, Args& args, std::string& error) {
    std::list<std::string> lines;
    if (const int code = file.GetValues(key, lines)) {
        file.GetLastError(error);
        return code;
    }
    for (const std::string& line : lines) args.jobIds.push_back(_strtoi64(line.c_str(), nullptr, 10));
    return 0;
}

std::string ShowJobIds(const Args& args) {
    std::list<std::string> ids;
    for (int64_t id : args.jobIds) ids.push_back(std::to_string(id));
    return DumpList(ids, " ");
}

const RecordFields<Args>& MediaContentsArgs::fields() {
    static const RecordFields<Args> fields{
        .rows = {
            {.option = "hs", .label = "\nHS Name:[", .field = &Args::hsName, .kind = FieldKind::Hubserve},
            {.option = "b", .label = "Barcodes:[", .field = &Args::barcodes,
             .help = Optional({"Media Barcode", "Media Barcode"}), .take = TakeBarcode},
            {.option = "o", .label = "Operation:[", .field = &Args::operation,
             .help = {"getJobs|getJobsAndEncKeys|getEncKeysForJobs", "Option of output"}},
            {.option = "j", .label = "Job Ids:[", .field = {}, .help = Optional({"JobIds", "JobIds"}),
             .take = TakeJobId,
             .show = ShowJobIds},
            {.option = "af", .label = "Input File:[", .field = &Args::inputFile, .kind = FieldKind::ArgumentFile,
             .help = Optional({"jobFile", "Read jobIds from a file"})},
            {.key = "jobid", .field = {}, .read = ReadJobIds,
             .about = "job ids, one a line, added after those before -af"},
            {.option = "sp", .label = "Storage Policy:[", .field = &Args::storagePolicy,
             .help = Optional({"storagepolicy", "Storage Policy name"})},
            {.option = "spc", .label = "Copy:[", .field = &Args::copy,
             .help = Optional({"copy", "Storage policy copy name"})},
        },
        // The job-id file's failures are told in the reader's words, which name the file.
        .readerTextForEveryFailure = true,
    };
    return fields;
}
const bool kListed = ListArgumentFile<MediaContentsArgs::fields>("ylist mediacontents");

Output OutputOf(const std::string& operation) {
    if (operation.empty() || strcasecmp(operation.c_str(), "getjobs") == 0) return Output::Jobs;
    if (strcasecmp(operation.c_str(), "getjobsandenckeys") == 0) return Output::JobsAndKeys;
    if (strcasecmp(operation.c_str(), "getenckeysforjobs") == 0) return Output::KeysForJobs;
    return Output::Unknown;
}

Stop RefuseOperation(CommandFrame& frame, int code, const char* format, const std::string& operation) {
    frame.out.DisplayError(code, format, operation.c_str());
    frame.Usage();
    return StopWith(kUsageError);
}

// A look-up of the storage policy copy reports with the code it answers (an SDK
// code, or -1 for a name not found) and stops with 1.
Stop LookupFailed(OutputFormatter& out, YSDKResult code, const std::string& error) {
    out.DisplayError(ShownCode(code), "%s", error.c_str());
    return StopWith(kUsageError);
}

YSDKResult SdkError(YSDKResult code, std::string& error) {
    const char* text = YSDKGetErrorString(&code);
    error = text ? text : "";
    return code;
}

// A policy or copy listing's failure as the look-ups below report it, with a
// code and a text that end the command with 1 (Listed reports at once and
// ends with 2, so it does not fit): the SDK's code with its text, or Listed's
// 0x304 for a null array that claims entries; 0 for a list.
template <typename T>
YSDKResult ListingFailed(YSDKResult result, const SdkArray<T>& list, std::string& error) {
    if (result != 0) return SdkError(result, error);
    if (!WithoutEntries(list)) return 0;
    error = kListWithoutEntries;
    return kErrRefused;
}

// The id of the last storage policy of that name in any case: 0; the code of a
// failed listing with its text (ListingFailed); or -1 with "Invalid Storage
// Policy name ".
YSDKResult getArchGroupId(const std::string& name, int& id, std::string& error) {
    EntityList<StoragePolicies> policies;
    if (const YSDKResult failed = ListingFailed(StoragePolicies::List(policies), policies, error)) return failed;
    const int index = FindNamed(policies, name, Match::Last);
    if (index < 0) {
        error = "Invalid Storage Policy name ";
        return -1;
    }
    id = policies.items[index].id;
    return 0;
}

// The id of the last copy of that name in any case among the policy's copies,
// asked for with the policy's id and its name as typed (which fits its field).
YSDKResult getArchGroupCopyId(const std::string& policy, const std::string& copy, int policyId, int& id,
                              std::string& error) {
    _YGetStoragePolicycopiesParameters request;
    request.storagePolicyId = policyId;
    std::snprintf(request.storagePolicyName, sizeof request.storagePolicyName, "%s", policy.c_str());
    EntityList<StoragePolicyCopies> copies;
    if (const YSDKResult failed = ListingFailed(StoragePolicyCopies::List(copies, request), copies, error))
        return failed;
    const int index = FindNamed(copies, copy, Match::Last);
    if (index < 0) {
        error = "Invalid Storage Policy Copy name";
        return -1;
    }
    id = copies.items[index].id;
    return 0;
}

// Sets the request by the output word; in the session, since the keys of
// given jobs on a copy need the copy's ids.
Stop FillRequest(CommandFrame& frame, const Args& args, Output output, _YCLGetMediaContentsParams& request) {
    request.barcodes = args.barcodes;
    request.jobIds = args.jobIds;
    if (output == Output::JobsAndKeys) {
        request.withEncryptionKeys = true;
        request.getJobs = true;
    } else if (output == Output::KeysForJobs) {
        if (args.jobIds.empty())
            return RefuseOperation(frame, kErrInvalidArgument, "No Job Id passed for operation - %s", args.operation);
        request.withEncryptionKeys = true;
        request.byJobIds = true;
        if (!args.barcodes.empty()) return kGoOn;
        if (args.storagePolicy.empty() || args.copy.empty())
            return RefuseOperation(frame, kErrInvalidArgument,
                                   "Either barcode or Storage Policy Copy details must be passed for operation - %s",
                                   args.operation);
        request.getJobs = false;
        std::string error;
        if (const YSDKResult code = getArchGroupId(args.storagePolicy, request.storagePolicyId, error))
            return LookupFailed(frame.out, code, error);
        if (const YSDKResult code =
                getArchGroupCopyId(args.storagePolicy, args.copy, request.storagePolicyId, request.copyId, error))
            return LookupFailed(frame.out, code, error);
    } else {
        request.getJobs = true;
    }
    return kGoOn;
}

void DefineColumns(OutputFormatter& out) {
    static const char* const kTextTitles[] = {
        "JobStatus",     "ClientName",  "PODNAME",       "BackupSetName", "InstanceName",
        "SubclientName", "BackupLevel", "Cycles/Seq",    "ArchFileType",  "DataStatus",
        "BackupTime",    "RetainTill",  "MediaSideName", "ArchFileName",  "StoragePolicy/Copy",
        "DataWritten",   "SizeOfBackup"};
    out.SetColumn(0, "JobID", COL_INT64, 10, true);
    int index = 1;
    for (const char* title : kTextTitles) out.SetColumn(index++, title, COL_TEXT, 20, true);
    out.SetColumn(index, "MediaId", COL_INT, 10, true);
}

void InsertJob(OutputFormatter& out, int row, const _YCLJobInfo& job) {
    out.InsertRow(row, static_cast<int64_t>(job.jobId), job.jobStatus.c_str(), job.clientName.c_str(),
                  job.appName.c_str(), job.backupSetName.c_str(), job.instanceName.c_str(), job.subclientName.c_str(),
                  job.backupLevel.c_str(), job.cyclesAndSequence.c_str(), job.archiveFileType.c_str(),
                  job.dataStatus.c_str(), job.backupTime.c_str(), job.retainTillTime.c_str(), job.mediaSideName.c_str(),
                  job.archiveFileName.c_str(), job.storagePolicyAndCopy.c_str(), job.dataWritten.c_str(),
                  job.backupSize.c_str(), job.mediaId);
}

// The chunk section of a job: straight to standard output, whatever the
// output mode, and never logged. A key is written as its bytes, as many as its
// length says but no more than it holds; a key of no length shows "N/A". On a
// terminal the bytes are shown in hex, so that a key's control bytes can never
// act on the terminal.
void PrintChunks(const _YCLJobInfo& job) {
    const bool terminal = OutputFormatter::OutputIsTerminal();
    OutputFormatter::Printf("\nArchChunkId, FileMarkerNo, HwEncKey\n");
    for (const _YCLChunkInfo& chunk : job.chunks) {
        OutputFormatter::Printf("%lld, %d, ", static_cast<long long>(chunk.chunkId), chunk.fileMarker);
        if (chunk.keyLength <= 0) {
            OutputFormatter::Printf("N/A");
        } else {
            const size_t length = std::min(static_cast<size_t>(chunk.keyLength), chunk.key.size());
            if (terminal) {
                for (size_t i = 0; i < length; ++i)
                    OutputFormatter::Printf("%02x", static_cast<unsigned char>(chunk.key[i]));
            } else {
                std::fwrite(chunk.key.data(), 1, length, stdout);
            }
        }
        OutputFormatter::Printf("\n");
    }
    OutputFormatter::Printf("\n");
    std::fflush(stdout);
}

// With keys, each job is its own table (header and one row) followed by its
// chunks; without, one table of every job.
void PrintContents(OutputFormatter& out, const _YCLGetMediaContentsResp& response) {
    DefineColumns(out);
    int row = 0;
    for (const _YCLJobInfo& job : response.jobs) {
        if (!response.showKeys) {
            InsertJob(out, row++, job);
            continue;
        }
        InsertJob(out, 0, job);
        out.Print();
        PrintChunks(job);
        out.clearRows();
    }
    if (!response.showKeys) out.Print();
}

}  // namespace

int yclListMediaContents(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                         int argc) {
    CommandFrame frame("mediacontents", args, mode, out, argvMode, argv, argc);
    Args record;
    // -h is taken in lower case only; the help shows neither it nor -sp and -spc.
    Option help = Option::Help();
    help.exactWord = true;
    if (Stop stop = frame.ReadOptions(
            RecordOptions(frame, record, "List Jobs and/or Chunk info with hardware encryption keys on Media.",
                          {"hs", "b", "o", "tf", "tk", "j", "af"}, {help})))
        return stop.code();
    if (Stop stop = ApplySession(frame, record)) return stop.code();
    const Output output = OutputOf(record.operation);
    if (output == Output::Unknown)
        return RefuseOperation(frame, kErrInvalidArgument, "Invalid operation - %s", record.operation).code();
    if (record.barcodes.empty() && output != Output::KeysForJobs) {
        frame.out.DisplayError(kErrMissingValue, "Media Barcode should be specified for this operation.");
        frame.Usage();
        return kUsageError;
    }
    if (!FitsField(frame.out, sizeof _YGetStoragePolicycopiesParameters::storagePolicyName, record.storagePolicy,
                   "Storage Policy name"))
        return kUsageError;

    if (Stop stop = frame.Open()) return stop.code();
    _YCLGetMediaContentsParams request;
    if (Stop stop = FillRequest(frame, record, output, request)) return stop.code();
    _YCLGetMediaContentsResp response;
    if (const YSDKResult result = YSDKGetMediaContents(&request, &response)) return SdkFailed(frame.out, result).code();
    g_evDebug.debugLvl(10, "Getting Media Contents was successful.\n");
    if (Stop stop = frame.Close()) return stop.code();
    PrintContents(frame.out, response);
    return kSuccess;
}
