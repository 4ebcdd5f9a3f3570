// ylogout: ends the session that a token file or a token names (the default
// token without either), or with -all every session of its user.

#include <strings.h>

#include <string>

#include "kslib/Platform.h"
#include "kslib/YEvDebug.h"
#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "services/RecordDump.h"
#include "ycommand/Commands.h"

namespace {

// The option text for the debug log, rebuilt from what the parser reads, so
// that the -tk value is masked whatever its case or quoting. The value of a
// word the command does not know is masked too: it may be a mistyped -tk.
std::string MaskedOptionText(const std::string& args, bool argvMode, char** argv, int argc) {
    std::unique_ptr<CommandLineW> parser = MakeParser(args, argvMode, argv, argc, kFirstOptionWordNoSubcommand);
    std::string text;
    for (;;) {
        const std::string word = NextOption(*parser);
        if (word.empty()) return text;
        text += text.empty() ? "-" : " -";
        text += word;
        const char* w = word.c_str();
        if (!strcasecmp(w, "all") || !strcasecmp(w, "h")) continue;
        std::string value;
        const bool shown = !strcasecmp(w, "hs") || !strcasecmp(w, "tf");
        if (parser->getArgument(value, shown) && !value.empty()) {
            text += ' ';
            text += shown ? value : kMaskedValue;
        }
        WipeSecret(value);
    }
}

int SignOut(CommandFrame& frame, YEvDebug& log) {
    _YLogoutParameters request;
    if (Stop stop = frame.ReadOptions({"Logs an user out of the Hubserver",
                                       {Option::Hubserver(),
                                        {"all", request.all, Optional({nullptr, "Logout all users"})},
                                        Option::TokenFile(), Option::Token(), Option::Help()}}))
        return stop.code();
    request.tokenFileGiven = frame.session.tokenFileGiven;
    request.tokenGiven = frame.session.tokenGiven;
    if (Stop stop = frame.ApplySession()) return stop.code();
    _YInitializeParameters& connection = frame.connection;
    if (request.tokenFileGiven)
        request.tokenFile = connection.tokenFile;
    else if (request.tokenGiven)
        request.token = connection.token;

    int code = kSuccess;
    if (Stop stop = frame.Open()) {
        code = stop.code();
    } else if (YSDKResult refused = YSDKLogout(&request)) {
        ReportSdkError(frame.out, refused);
        code = kFailure;
    } else {
        frame.out.SPrintf("User logged out successfully.\n");
        log.debugLvl(1, "User logged out successfully");
        code = frame.FinishSession(kSuccess);
    }
    WipeSecret(connection.token);
    WipeSecret(request.token);
    return code;
}

}  // namespace

int yclLogout(std::string args, YAPI_OutputMode mode, std::string* output, bool argvMode, char** argv, int argc) {
    CommandFrame frame("ylogout", args, mode, output, argvMode, argv, argc, kFirstOptionWordNoSubcommand);
    OutputFormatter& out = frame.out;
    YEvDebug log;
    int result = 0;
    char instance[1024] = {};
    if (YSDKResult code = YSDKGetVMName(instance, sizeof instance)) {
        const char* text = YSDKGetErrorString(&code);
        out.SPrintf("ylogout: Error 0x%x:%s ", static_cast<unsigned>(ShownCode(code)), text ? text : "");
        result = kFailure;
    } else {
        KSPI_Focus::setFocus(instance);
        log.initialize("ycommand", 0);
        log.debugLvl(1, "%s", MaskedOptionText(args, argvMode, argv, argc).c_str());
        result = SignOut(frame, log);
    }
    WipeSecret(args);
    log.debugLvl(1, "%s returned with error code:%d", "ylogout", result);
    // Whatever happened, no session of this call is left open.
    YSDKDeInitialize();
    return result;
}
