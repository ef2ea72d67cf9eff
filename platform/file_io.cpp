#include "file_io.h"

#include <new>

#include "exceptions.h"
#include "file_io_common.h"
#include "file_paths.h"
#include "messages.h"

void RaiseOpenError(const std::string& path) { throw EFOpenError(messages::kFileOpenError, path); }
void RaiseCreateError(const std::string& path) { throw EFCreateError(messages::kFileCreateError, path); }
void RaiseReadError() { throw EReadError(messages::kReadError, std::string()); }
void RaiseWriteError() { throw EWriteError(messages::kWriteError, std::string()); }

std::string AllocateBuffer(std::uint64_t size) {
    if (size > kMaxReadSize) RaiseReadError();
    try {
        std::string buffer;
        buffer.reserve(static_cast<std::size_t>(size));
        return buffer;
    } catch (const std::bad_alloc&) {
        RaiseReadError();
    }
}
std::string SiblingTempName(const std::string& path, unsigned long processId, unsigned attempt) {
    return ExtractFilePath(path) + "~zelq-" + std::to_string(processId) + "-" + std::to_string(attempt) + ".tmp";
}
