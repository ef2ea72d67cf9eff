// What both file back ends share: the errors they raise and the buffer a
// whole file is read into. Internal to file_io_*.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>

#include "file_condition.h"

/// Small enough to stay in the processor's cache between read and copy.
inline constexpr std::size_t kReadPiece = 256 << 10;

/// Each names the file at `path` as the error's subject, with `reason`,
/// the code of the call that failed (file_condition.h).
[[noreturn]] void RaiseOpenError(const std::string& path, std::error_code reason);
[[noreturn]] void RaiseCreateError(const std::string& path, std::error_code reason);
[[noreturn]] void RaiseReadError(const std::string& path, std::error_code reason);
[[noreturn]] void RaiseWriteError(const std::string& path, std::error_code reason);

/// Room for `size` bytes, not yet filled: filling it with zeros first would
/// cost one more pass over the whole file's memory. Raises EReadError for
/// the file at `path` when it is too large or memory is short.
std::string AllocateBuffer(std::uint64_t size, const std::string& path);
