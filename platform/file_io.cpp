// What both file back ends share: their errors, the read buffer, sibling names.
#include "file_io.h"

#include <new>

#include "exceptions.h"
#include "file_io_common.h"
#include "file_paths.h"
#include "messages.h"

void RaiseOpenError(const std::string& path) { throw EFOpenError(MessageKind::FileOpen, path); }
void RaiseCreateError(const std::string& path) { throw EFCreateError(MessageKind::FileCreate, path); }
void RaiseReadError(const std::string& path) { throw EReadError(MessageKind::Read, path); }
void RaiseWriteError(const std::string& path) { throw EWriteError(MessageKind::Write, path); }

std::string AllocateBuffer(std::uint64_t size, const std::string& path) {
    if (size > kMaxReadSize) RaiseReadError(path);
    try {
        std::string buffer;
        buffer.reserve(static_cast<std::size_t>(size));
        return buffer;
    } catch (const std::bad_alloc&) {
        RaiseReadError(path);
    }
}

std::string SiblingTempName(const std::string& path, unsigned long processId, unsigned attempt) {
    return ExtractFilePath(path) + "~zelq-" + std::to_string(processId) + "-" + std::to_string(attempt) + ".tmp";
}
