#pragma once
// The sign-in command's argument record and its argument-file reader.

#include <string>

#include "services/RecordFields.h"

// The values that the options and the argument file supply.
struct _YCLLoginArgs {
    std::string server;             // -hs, key "server"
    std::string user;               // -u, key "user"
    std::string password;           // -p, -ps, key "password": script or strong form
    std::string argumentFile;       // -af
    bool strongPassword = false;    // -ps, key "passwordstrong"
    std::string hubcellClientName;  // -hsn, key "hubcellName"

    _YCLLoginArgs() = default;
    ~_YCLLoginArgs();  // wipes the password
    _YCLLoginArgs(const _YCLLoginArgs&) = delete;
    _YCLLoginArgs& operator=(const _YCLLoginArgs&) = delete;

    static const RecordFields<_YCLLoginArgs>& fields();
    // The record for the debug log; the password is never rendered.
    std::string c_str() const;
};

// Reads the argument file named in args into args: 0, 0x31d when the file
// holds the key "password" without a value and no password is known yet, or
// the code of InputFileParser::Parse. A key of the file that the sign-in does
// not read is named in a warning on out.
int ProcessInputFile(_YCLLoginArgs& args, OutputFormatter& out);

// Whether the process runs as the super-user (real user id 0).
bool IsCurrentUserAdmin();
