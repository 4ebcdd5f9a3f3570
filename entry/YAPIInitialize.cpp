// Log start-up for the calling program, and the SDK session and connection
// pool calls it may make itself. Nothing in the library calls the forwards.

#include "kslib/Platform.h"
#include "kslib/YEvDebug.h"
#include "sdk/YSDK.h"
#include "ycommand/YAPI.h"

void initializeLog(const char* instance) {
    YEvDebug log;
    // The focus outlives the call: every later command logs to this instance.
    KSPI_Focus::setFocus(instance ? instance : "Instance001");
    log.initialize("ycommand", 0);
    log.debugLvl(1, "YAPI");
}

// The SDK's results are dropped: these forwards report nothing.
void deInitialize() { YSDKDeInitialize(); }

void InitializeConnectionPool() { YSDKInitializeConnectionPools(); }

void CleanupConnectionPool() { YSDKCleanUpConnectionPools(); }
