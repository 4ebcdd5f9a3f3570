#include <string>
#include <vector>

#include "support/CommandTest.h"
#include "ycommand/Commands.h"
#include "ysdk/Protection.h"

namespace snap_test {

using ytest::Error;
using ytest::Text;

const std::string kUsage =
    "Usage: snap [-hs hubserver] -o mount|unmount [-cid Hubcell Id] -v Volume Id -j Job Id "
    "[-dc Destination Client Name] [-dpath Destination Path] [-tf tokenfile] [-tk token] [-af argsfile] [-h]\n";
const std::string kUsageWithHint = kUsage + ytest::kUsageHint;

class SnapTest : public ytest::CommandTest {
protected:
    std::string argsFile(const std::string& text) {
        const std::string path = root + "/snap.args";
        ytest::writeFile(path, text);
        return path;
    }

    std::string sent(const std::string& field) {
        std::vector<ysdk::admin::JournalEntry> entries = journal("YSDKSnap");
        EXPECT_FALSE(entries.empty()) << "YSDKSnap was not called";
        return entries.empty() ? "" : entries.back().field(field);
    }

    // The mount state of a volume: "mounted <host> <path>" or "unmounted".
    std::string mountOf(int volumeId) {
        std::vector<ysdk::copies::SnapshotMount> mounts;
        EXPECT_TRUE(ysdk::admin::snapshotMounts(kHost, &mounts).ok());
        for (const auto& mount : mounts)
            if (mount.volumeId == volumeId)
                return mount.mounted ? "mounted " + mount.host + " " + mount.path : "unmounted";
        return "no such volume";
    }
};

TEST_F(SnapTest, HelpAndWordsMatchedWithCase) {
    traceCalls();
    const std::string helpPage = ytest::HelpPage(
        "Mount/Unmount Snapshots.", kUsage,
        {{"hs", "Hubserver host name"},
         {"o", "Operation to be performed on the snapshot"},
         {"cid", "hubCell Id"},
         {"v", "Volume Id (should not be specified if job id is mentioned)"},
         {"j", "Job Id (should not be specified if volume id is mentioned)"},
         {"dc", "Destination client name"},
         {"dpath", "Destination path"},
         {"tf", "Reads token from a file"},
         {"tk", "Token string"},
         {"af", "Reads arguments from a file. (Can be used for mounting or unmounting multiple volumes. Volume Ids "
                "can be specified under [volumeid] and destination paths can be specified under "
                "[destinationmountpath])"},
         {"h", "Displays help"}});
    std::vector<ytest::RunCase> cases = {{"help", " -h", 0, {Text(helpPage)}}};
    for (const char* word : {"H", "O", "V", "DC", "Dpath", "AF", "cid", "Hs1"}) {
        cases.push_back({word, std::string(" -") + word + " 1", 1,
                         {Error(std::string("snap: Error 0x301: Unsupported option -") + word + "\n"),
                          Text(kUsageWithHint)}});
    }
    expectRuns(yclSnap, cases, [&](const ytest::RunCase& c) { EXPECT_EQ(calls(), std::vector<std::string>{}) << c.what; });
}

TEST_F(SnapTest, ChecksBeforeTheSessionInTheirOrder) {
    traceCalls();
    struct Case {
        const char* what;
        std::string args;
        int code;
        std::string error;
        bool usage;
    } cases[] = {
        {"no operation", " -v 501", 1, "snap: Error 0x302: Operation should be specified as mount or unmount\n", true},
        {"an operation with a suffix", " -o mounts -v 501", 1, "snap: Error 0x303: Invalid operation - mounts\n", true},
        {"token file and token before the volumes", " -o mount -tf /x -tk y", 2,
         "snap: Error 0x303: Options -t and -tf cannot be used together. Either give the token or the token file\n",
         false},
        {"neither volume nor job", " -o Mount -dc linux01", 1,
         "snap: Error 0x302: Error. Either volumeId or jobId must be specified\n", true},
        {"both volume and job", " -o unmount -v 501 -J 1001", 1,
         "snap: Error 0x302: Only one of volumeId and jobId must be specified\n", true},
        {"a host that does not fit", " -o mount -v 1 -HS " + std::string(256, 'h'), 1,
         "snap: Error 0x305: Hubserver host name cannot be more than 255 characters\n", false},
        {"a volume id of 0 in the file", " -o mount -af " + std::string("FILE0"), 1,
         "snap: Error 0x401: The argument file holds a volume id of 0 or an empty mount path.\n", false},
        {"an unreadable file", " -o mount -af /nonexistent", 1,
         "snap: Error 0x30a: Unable to open the file [/nonexistent] given with the option -af.\n", false},
    };
    for (Case& c : cases) {
        if (c.args.find("FILE0") != std::string::npos) {
            const std::string file = argsFile("[volumeid]\n501\nabc\n");
            c.args.replace(c.args.find("FILE0"), 5, file);
            c.error = "snap: Error 0x401: The file [" + file +
                      "] given with the option -af holds a volume id of 0 or an empty mount path.\n";
        }
        for (YAPI_OutputMode mode : {YAPI_CONSOLE, YAPI_API}) {
            clearJournal();
            ytest::CommandRun run = ytest::runCommand(yclSnap, c.args, mode);
            EXPECT_EQ(run.code, c.code) << c.what;
            EXPECT_EQ(run.output, c.error) << c.what;
            EXPECT_EQ(run.err, mode == YAPI_CONSOLE ? c.error : "") << c.what;
            EXPECT_EQ(run.out, c.usage ? kUsageWithHint : "") << c.what << ": the usage goes to the console";
            EXPECT_EQ(calls(), std::vector<std::string>{}) << c.what;
        }
    }
}

TEST_F(SnapTest, ChecksInTheSession) {
    traceCalls();
    struct Case {
        const char* what;
        std::string args;
        std::string error;
        bool usage;
        std::vector<std::string> calls;
    } cases[] = {
        {"a job without snapshots", " -o unmount -j 1003",
         "snap: Error 0x303: Job Id specified does not have any volume IDs associated to it\n", false,
         {"YSDKInitialize", "YSDKGetSnaps", "YSDKDeInitialize"}},
        {"a mount without a path", " -o mount -j 1002 -dc linux01", "snap: Error 0x302: MountPath should be specified.\n",
         true, {"YSDKInitialize", "YSDKGetSnaps", "YSDKDeInitialize"}},
        {"a mount without a client", " -o mount -v 501 -dpath /mnt/a",
         "snap: Error 0x302: Destination client name should be specified.\n", true,
         {"YSDKInitialize", "YSDKDeInitialize"}},
        {"two volumes of the job and one path", " -o mount -j 1001 -dc linux01 -dpath /mnt/a",
         "snap: Error 0x303: Number of volume IDs and Destination Mount Paths must be equal\n", false,
         {"YSDKInitialize", "YSDKGetSnaps", "YSDKDeInitialize"}},
        {"three volumes and two paths from the file", " -o mount -dc linux01 -af FILE",
         "snap: Error 0x303: Number of volume IDs and Destination Mount Paths must be equal\n", false,
         {"YSDKInitialize", "YSDKDeInitialize"}},
    };
    // A refused request leaves nothing open: the session is closed on the way out.
    for (Case& c : cases) {
        if (c.args.find("FILE") != std::string::npos)
            c.args.replace(c.args.find("FILE"), 4,
                           argsFile("[volumeid]\n501\n502\n601\n[destinationmountpath]\n/mnt/a\n/mnt/b\n"));
        clearJournal();
        ytest::CommandRun run = ytest::runCommand(yclSnap, c.args);
        EXPECT_EQ(run.code, 1) << c.what;
        EXPECT_EQ(run.err, c.error) << c.what;
        EXPECT_EQ(run.out, c.usage ? kUsageWithHint : "") << c.what;
        EXPECT_EQ(calls(), c.calls) << c.what;
    }
}

TEST_F(SnapTest, MountAndUnmountChangeTheMountState) {
    traceCalls();
    EXPECT_EQ(mountOf(501), "unmounted");
    ytest::CommandRun mounted = ytest::runCommand(yclSnap, " -o MOUNT -v 501 -dc mixed12 -dpath /mnt/s501");
    EXPECT_EQ(mounted.code, 0) << mounted.err;
    EXPECT_EQ(mounted.out, "Snap operation successful.");
    EXPECT_EQ(sent("operation"), "MOUNT") << "sent as typed";
    EXPECT_EQ(sent("serverHost"), "");
    EXPECT_EQ(sent("hubcellId"), "2");
    EXPECT_EQ(calls(), (std::vector<std::string>{"YSDKInitialize", "YSDKSnap", "YSDKDeInitialize"}));
    EXPECT_EQ(mountOf(501), "mounted mixed12 /mnt/s501");

    struct Case {
        const char* what;
        std::string args;
        int code;
        std::string error;
        std::string volume502;
    } cases[] = {
        {"a second mount", " -o mount -v 501 -dc mixed12 -dpath /mnt/x", 2,
         "snap: Error 0x40000018: The snapshot volume is mounted already.\n", "mounted linux01 /mnt/snap502"},
        {"unmount without client or path", " -o unmount -v 502", 0, "", "unmounted"},
        {"unmount of an unmounted volume", " -o unmount -v 502", 2,
         "snap: Error 0x40000019: The snapshot volume is not mounted.\n", "unmounted"},
        {"-v without a value sends volume 0", " -o unmount -v", 2,
         "snap: Error 0x40000017: The Hubcell holds no snapshot volume of that id.\n", "unmounted"},
        {"the job's volumes", " -o mount -j 1001 -dc mixed13 -dpath /a -dpath /b", 2,
         "snap: Error 0x40000018: The snapshot volume is mounted already.\n", "unmounted"},
    };
    for (const Case& c : cases) {
        clearJournal();
        ytest::CommandRun run = ytest::runCommand(yclSnap, c.args);
        EXPECT_EQ(run.code, c.code) << c.what;
        EXPECT_EQ(run.err, c.error) << c.what;
        EXPECT_EQ(mountOf(502), c.volume502) << c.what;
    }
    EXPECT_EQ(sent("volumeIds"), "501,502") << "the job's volumes in the Hubserve's order";
    EXPECT_EQ(mountOf(501), "mounted mixed12 /mnt/s501") << "a refused request changes nothing";
}

TEST_F(SnapTest, TheFileAndTheOptionsAddUpInCommandLineOrder) {
    traceCalls();
    const std::string file =
        argsFile("[volumeid]\n501\n[destinationmountpath]\n/mnt/f501\n[HubcellId]\n2\n[destinationclient]\nwinsrv01\n"
                 "[server]\n" + std::string(kHost) + "\n");
    ytest::CommandRun run = ytest::runCommand(yclSnap, " -o mount -v 601 -dpath /mnt/o601 -af " + file + " -dc mixed12");
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(sent("volumeIds"), "601,501");
    EXPECT_EQ(sent("mountPaths"), "/mnt/o601|/mnt/f501");
    EXPECT_EQ(sent("destinationClient"), "mixed12");
    EXPECT_EQ(sent("serverHost"), kHost);
    EXPECT_EQ(mountOf(601), "mounted mixed12 /mnt/o601");
    EXPECT_EQ(mountOf(501), "mounted mixed12 /mnt/f501");
}

TEST_F(SnapTest, SdkFailuresLeaveNoSuccessTextAndAFailingCloseOnlyWarns) {
    for (const char* call : {"YSDKInitialize", "YSDKGetSnaps", "YSDKSnap"}) {
        clearFaults();
        failCall(call, 0x202);
        ytest::CommandRun run = ytest::runCommand(yclSnap, " -o mount -j 1002 -dc linux01 -dpath /mnt/m");
        EXPECT_EQ(run.code, 2) << call;
        EXPECT_EQ(run.out, "") << call;
        EXPECT_EQ(run.err, "snap: Error 0x202: The Hubserve cannot be reached\n") << call;
    }
    // A close that fails after the mount: the success text, the warning, and 0.
    clearFaults();
    failCall("YSDKDeInitialize", 0x202);
    ytest::CommandRun closing = ytest::runCommand(yclSnap, " -o mount -j 1002 -dc linux01 -dpath /mnt/m");
    clearFaults();
    EXPECT_EQ(closing.code, 0);
    EXPECT_EQ(closing.out, "Snap operation successful.");
    EXPECT_EQ(closing.err, ytest::CloseFailedWarning("snap", ytest::kUnreachable));
}

TEST_F(SnapTest, ThePseudoMountRefusesEveryCall) {
    traceCalls();
    for (const char* args : {"", " -h", " -o mount -v 1"}) {
        ytest::CommandRun run = ytest::runCommand(yclPseudoMount, args, YAPI_API);
        EXPECT_EQ(run.code, 0x301) << args;
        EXPECT_EQ(run.output, "pseudomount: Error 0x301: The operation is not supported.\n") << args;
        EXPECT_EQ(run.out + run.err, "") << args;
    }
    EXPECT_EQ(calls(), std::vector<std::string>{});
}

}  // namespace snap_test
