// The exception classes of the class library: every failure travels as one
// of these, carrying the kind of the library's message and the name it
// refers to; each window words the message itself.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <system_error>

#include "messages.h"

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    /// One of the library's messages (messages.h) about `subject`. Message()
    /// is the Windows program's text naming `subject` where it has a "%s".
    /// `reason` is why, as the system said at the call that failed (none
    /// where no call did); the Windows text never shows it.
    Exception(MessageKind kind, std::string subject, std::error_code reason = {})
        : message_(messages::WithPath(messages::TextsOf(kind).windows, subject)),
          kind_(kind),
          subject_(std::move(subject)),
          reason_(reason) {}

    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }
    /// The library's message this one is; none for other texts.
    std::optional<MessageKind> Kind() const noexcept { return kind_; }
    /// The file or program the message names.
    const std::string& Subject() const noexcept { return subject_; }
    /// The system's reason, carried from the call that failed; empty when
    /// none is known.
    std::error_code Reason() const noexcept { return reason_; }

private:
    std::string message_;
    std::optional<MessageKind> kind_;
    std::string subject_;
    std::error_code reason_;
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
    explicit EExecError(std::string program, std::error_code reason = {})
        : Exception(MessageKind::Exec, std::move(program), reason) {}
};

/// The silent kind: dropped by the message loop without an error box.
class EAbort : public Exception {
    using Exception::Exception;
};
