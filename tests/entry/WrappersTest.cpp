// The C wrappers called directly, as a calling program may.

#include <cstring>
#include <string>

#include "entry/Convert.h"
#include "entry/EntrySupport.h"
#include "ycommand/Wrappers.h"

namespace ytest {
namespace wrappers_test {

class WrapperTest : public InstallTest {};

TEST_F(WrapperTest, QuickRunLeavesTheBufferAsItWas) {
    char buffer[1024];
    std::memset(buffer, 'Q', sizeof buffer);
    EXPECT_EQ(CyclQuickRun(" -h", YAPI_API, buffer), 0);
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, 'Q'));
}

TEST_F(WrapperTest, RemoteScriptExecutionWritesNothing) {
    std::string output = "kept";
    Captured io = capture([&] { EXPECT_EQ(CyclRemoteExecuteScript(" -h", YAPI_API, &output), 1); });
    EXPECT_EQ(output, "kept");
    EXPECT_EQ(io.out + io.err, "");
}

TEST_F(WrapperTest, UnboundedWrappersAppendToTheCallersString) {
    std::string output = "before\n";
    Captured io = capture([&] { EXPECT_EQ(CyclListClients(" -h", YAPI_API, &output), 0); });
    EXPECT_EQ(output.rfind("before\n", 0), 0u);
    EXPECT_TRUE(fromCommand(output.substr(7), "client")) << output;
    EXPECT_EQ(io.out + io.err, "");
}

TEST_F(WrapperTest, AlertsAreReachedOnlyThroughTheirWrapper) {
    char buffer[1024] = {};
    capture([&] { EXPECT_EQ(CyclListAlerts(" -h", YAPI_API, buffer), 0); });
    EXPECT_TRUE(fromCommand(buffer, "alert")) << buffer;
}

TEST_F(WrapperTest, ANullOptionTextOrBufferIsTolerated) {
    EXPECT_EQ(yConvertUTF8ToyString(nullptr), "");
    EXPECT_EQ(yConvertUTF8ToyString(" -h x"), " -h x");
    // No options at all: the library the listing needs is missing.
    int code = -1;
    Captured io = capture([&] { code = CyclListDrives(nullptr, YAPI_CONSOLE, nullptr); });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(io.err, "drive: Error 0x302: media library name not specified\n");
    EXPECT_EQ(io.out.rfind("Usage: drive ", 0), 0u) << io.out;
}

}  // namespace wrappers_test
}  // namespace ytest
