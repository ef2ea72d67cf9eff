// What both file back ends share: the errors they raise. Internal to
// file_io_*.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>

#include "file_condition.h"

/// A copy's piece where the kernel cannot copy: small enough to stay in the
/// processor's cache between read and write.
inline constexpr std::size_t kReadPiece = 256 << 10;

/// Each names the file at `path` as the error's subject, with `reason`,
/// the code of the call that failed (file_condition.h).
[[noreturn]] void RaiseOpenError(const std::string& path, std::error_code reason);
[[noreturn]] void RaiseCreateError(const std::string& path, std::error_code reason);
[[noreturn]] void RaiseReadError(const std::string& path, std::error_code reason);
[[noreturn]] void RaiseWriteError(const std::string& path, std::error_code reason);
