// The exception classes of the class library: every failure travels as one
// of these, carrying the text the user is shown.
#pragma once

#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

/// Stream failures: a file that cannot be opened, read, created or written.
class EStreamError : public Exception {
    using Exception::Exception;
};
class EFOpenError : public EStreamError {
    using EStreamError::EStreamError;
};
class EReadError : public EStreamError {
    using EStreamError::EStreamError;
};
class EFCreateError : public EStreamError {
    using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
    using EStreamError::EStreamError;
};

/// A program that could not be started.
class EExecError : public Exception {
    using Exception::Exception;
};

/// The silent kind: dropped by the message loop without an error box.
class EAbort : public Exception {
    using Exception::Exception;
};
