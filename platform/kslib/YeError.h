#pragma once
// The error value of the utility library: a code (0 for success) and its text.

#include <string>
#include <utility>

class CYeError {
public:
    CYeError() = default;
    CYeError(int code, std::string text) : code_(code), text_(std::move(text)) {}
    static CYeError Success() { return {}; }

    bool IsError() const { return code_ != 0; }
    int code() const { return code_; }
    const std::string& AsString() const { return text_; }

private:
    int code_ = 0;
    std::string text_;
};
