// The exception classes of the class library: every failure travels as one
// of these, carrying the text the user is shown.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "messages.h"

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    /// One of the library's messages (messages.h), naming `subject` where it
    /// has a "%s": a window that speaks another language words it anew.
    Exception(std::string_view pattern, std::string subject)
        : message_(messages::WithPath(pattern, subject)), pattern_(pattern), subject_(std::move(subject)) {}

    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }
    /// The library's message this one was made from; empty for other texts.
    std::string_view Pattern() const noexcept { return pattern_; }
    /// The file or program the message names.
    const std::string& Subject() const noexcept { return subject_; }

private:
    std::string message_;
    std::string_view pattern_;  // one of the constants of messages.h, which live for good
    std::string subject_;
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

/// A program that could not be started, with the system's reason where it
/// gave one.
class EExecError : public Exception {
public:
    EExecError(std::string_view pattern, std::string program, std::string reason = std::string())
        : Exception(pattern, std::move(program)), reason_(std::move(reason)) {}

    /// Why the system did not start it, in its own words; may be empty.
    const std::string& Reason() const noexcept { return reason_; }

private:
    std::string reason_;
};

/// The silent kind: dropped by the message loop without an error box.
class EAbort : public Exception {
    using Exception::Exception;
};
