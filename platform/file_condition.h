// What can be wrong with a file where no system call failed: the reasons
// of our own that travel as a file error's code, beside the system's.
#pragma once

#include <system_error>

enum class FileCondition {
    NotRegularFile = 1,  // a device, a pipe or a socket: no song
    ShrankWhileRead,     // fewer bytes came than the file held
    NoLocalName,         // what was handed over names no file of this machine exactly
};

/// The category of FileCondition codes; its message() is the English text.
const std::error_category& FileConditionCategory() noexcept;

inline std::error_code MakeErrorCode(FileCondition condition) noexcept {
    return {static_cast<int>(condition), FileConditionCategory()};
}

/// The system's reason for a failed call: errno, as it stands right now.
std::error_code LastErrno() noexcept;
