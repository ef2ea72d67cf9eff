// What both file back ends share: their errors, the read buffer, sibling names.
#include "file_io.h"

#include <new>

#include "exceptions.h"
#include "file_io_common.h"
#include "file_paths.h"
#include "messages.h"

void RaiseOpenError(const std::string& path, std::error_code reason) {
    throw EFOpenError(MessageKind::FileOpen, path, reason);
}
void RaiseCreateError(const std::string& path, std::error_code reason) {
    throw EFCreateError(MessageKind::FileCreate, path, reason);
}
void RaiseReadError(const std::string& path, std::error_code reason) {
    throw EReadError(MessageKind::Read, path, reason);
}
void RaiseWriteError(const std::string& path, std::error_code reason) {
    throw EWriteError(MessageKind::Write, path, reason);
}

std::string AllocateBuffer(std::uint64_t size, const std::string& path) {
    if (size > kMaxReadSize) RaiseReadError(path, std::make_error_code(std::errc::file_too_large));
    try {
        std::string buffer;
        buffer.reserve(static_cast<std::size_t>(size));
        return buffer;
    } catch (const std::bad_alloc&) {
        RaiseReadError(path, std::make_error_code(std::errc::not_enough_memory));
    }
}

std::string SiblingTempName(const std::string& path, unsigned long processId, unsigned attempt) {
    // A leading dot keeps it out of a file manager's view while it lasts.
    return ExtractFilePath(path) + ".zelq-" + std::to_string(processId) + "-" + std::to_string(attempt) + ".tmp";
}
