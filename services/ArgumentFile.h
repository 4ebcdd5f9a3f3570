#pragma once
// The -af option of a command whose argument record carries the file's path
// (inputFile) and the Hubserve it names (hsName or server). The file is read
// where -af stands among the options, starting from the -hs given before it,
// so that a -hs after -af replaces the file's value.

#include <string>

#include "services/CommandFrame.h"
#include "services/RecordFields.h"

// The record's field of the Hubserve it names.
template <typename Record>
std::string& LegacyHubserveOf(Record& record) {
    if constexpr (requires { record.hsName; })
        return record.hsName;
    else
        return record.server;
}

// Reads the file into the record: `read(record, refusal)` answers 0 or an
// error code, and may explain a refused value in `refusal`.
template <typename Record, typename Read>
Stop LegacyReadArgumentFile(CommandFrame& frame, Record& record, Read read) {
    frame.parser->getArgument(record.inputFile, false);
    LegacyHubserveOf(record) = frame.session.host;
    std::string refusal;
    if (const YSDKResult code = read(record, refusal))
        return ArgumentFileUnread(frame.out, code, record.inputFile, refusal);
    frame.session.host = LegacyHubserveOf(record);
    LogArgumentFileRead(record.inputFile, record.c_str());
    return kGoOn;
}

template <typename Record, typename Read>
Option ArgumentFileOption(CommandFrame& frame, Record& record, Read read, OptionHelp help = kArgumentFileHelp) {
    return {"af", [&frame, &record, read] { return LegacyReadArgumentFile(frame, record, read); }, help};
}

// The option for a record read by its own ProcessInputFile.
template <typename Record>
Option ArgumentFileOption(CommandFrame& frame, Record& record, OptionHelp help = kArgumentFileHelp) {
    const auto read = [](Record& into, std::string& refusal) -> YSDKResult {
        if constexpr (requires { ProcessInputFile(into, refusal); })
            return ProcessInputFile(into, refusal);
        else
            return ProcessInputFile(into);
    };
    return ArgumentFileOption(frame, record, read, help);
}

// After the options: the record names the Hubserve the session uses, the debug
// log shows the record as the options left it, and the frame applies the
// session options.
template <typename Record>
    requires(!requires { Record::fields; })
Stop ApplySession(CommandFrame& frame, Record& record) {
    LegacyHubserveOf(record) = frame.session.host;
    LogCommandLineInput(record.c_str());
    return frame.ApplySession();
}
