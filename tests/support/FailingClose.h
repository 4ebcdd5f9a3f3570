#pragma once
// A close that fails as a close on a network file system fails when the
// server refused a write it had taken: while a FailingClose lives, closing a
// descriptor of a file under its folder closes it all the same but answers
// -1 with EIO. Every other close of the process goes on as before. The
// executable that uses it closes through its own `close`, which stands in
// front of the C library's for the whole process.

#include <string>

namespace ytest {

class FailingClose {
public:
    explicit FailingClose(const std::string& folder);
    ~FailingClose();
    FailingClose(const FailingClose&) = delete;
    FailingClose& operator=(const FailingClose&) = delete;

    // How many closes have failed so far.
    int failed() const;
};

}  // namespace ytest
