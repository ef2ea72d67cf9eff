// Whole-file reading and safe replacement of a file's content, for Windows.
#include <windows.h>

#include <algorithm>
#include <new>

#include "file_io.h"
#include "file_io_common.h"
#include "unique_handle_win32.h"

namespace {

// Reads a whole disk file into memory, and replaces a file's content by way of a temporary
// sibling. The ReplacementFile constructor takes an exclusive hold on the target and creates the
// sibling, Write fills it, and Commit flushes it, closes both handles and renames it over the
// target. Without a completed Commit the destructor goes through Discard. Whoever takes
// temp_handle_ or guard_handle_ out of the object sets the member to null, so that no handle is
// closed twice.
constexpr unsigned kTempAttempts = 100;
// A file with one of these may not be re-created in place by the user.
constexpr DWORD kProtectedAttributes =
    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY;

// The position after seeking to the end is the size; the second seek goes back, or the first read
// would start at the end.
std::uint64_t MeasureSize(HANDLE file) {
    LARGE_INTEGER zero{}, end{};
    if (!SetFilePointerEx(file, zero, &end, FILE_END) || !SetFilePointerEx(file, zero, nullptr, FILE_BEGIN))
        RaiseReadError();
    return static_cast<std::uint64_t>(end.QuadPart);
}

}  // namespace

std::string ReadWholeFile(const std::string& path) {
    // Others may read the file meanwhile but not open it for writing, so the measured size holds
    // while the pieces are read.
    UniqueHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    // Devices (NUL, CON, COM1...) and pipes open too, but are no song.
    if (!file.Valid() || GetFileType(file.Get()) != FILE_TYPE_DISK) RaiseOpenError(path);
    const std::uint64_t size = MeasureSize(file.Get());
    std::string buffer = AllocateBuffer(size);
    // Read in pieces appended to the room made for them.
    std::string piece(static_cast<std::size_t>(std::min<std::uint64_t>(size, kReadPiece)), '\0');
    // A file of 600 KiB comes in pieces of 256, 256 and 88 KiB; an empty file skips the loop.
    while (buffer.size() < size) {
        DWORD got = 0;
        const DWORD wanted = static_cast<DWORD>(std::min<std::uint64_t>(piece.size(), size - buffer.size()));
        if (!ReadFile(file.Get(), piece.data(), wanted, &got, nullptr) || got != wanted) RaiseReadError();
        buffer.append(piece.data(), got);
    }
    return buffer;
}

ReplacementFile::ReplacementFile(const std::string& path)
    : path_(path), target_(path), temp_handle_(nullptr), guard_handle_(nullptr), attributes_(0) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & kProtectedAttributes) != 0) RaiseCreateError(path);
    // Where the attributes cannot be had, plain ones are kept for Commit, and the open below
    // decides whether the file may be replaced.
    attributes_ = attributes == INVALID_FILE_ATTRIBUTES ? FILE_ATTRIBUTE_NORMAL : attributes;
    // Fails as re-creating the file in place would: open elsewhere, or not
    // the user's to write.
    UniqueHandle guard(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!guard.Valid()) RaiseCreateError(path);
    for (unsigned attempt = 0; attempt < kTempAttempts; ++attempt) {
        temp_ = SiblingTempName(path, GetCurrentProcessId(), attempt);
        UniqueHandle temp(
            CreateFileA(temp_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (temp.Valid()) {
            temp_handle_ = temp.Release();
            // Ownership passes to the members only once both handles exist; on the failing paths
            // the guard is still a local.
            guard_handle_ = guard.Release();
            return;
        }
        // Only a name already taken is worth another attempt; another error would meet the next
        // name too.
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    RaiseCreateError(path);
}

ReplacementFile::~ReplacementFile() {
    if (!committed_) Discard();
}

void ReplacementFile::Discard() noexcept {
    UniqueHandle temp(temp_handle_);
    UniqueHandle guard(guard_handle_);
    temp_handle_ = guard_handle_ = nullptr;
    if (temp.Valid()) {
        // The sibling was opened without sharing, so it must be closed before it can be deleted.
        temp.Reset();
        DeleteFileA(temp_.c_str());
    }
}

void ReplacementFile::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        // WriteFile counts in a DWORD, so one call gets at most 1 GiB: 2.5 GiB goes out as 1, 1
        // and 0.5. What a call leaves unwritten stays in `bytes` for the next round.
        const DWORD wanted = static_cast<DWORD>(bytes.size() > 0x40000000 ? 0x40000000 : bytes.size());
        DWORD written = 0;
        if (!WriteFile(temp_handle_, bytes.data(), wanted, &written, nullptr) || written == 0) RaiseWriteError();
        bytes.remove_prefix(written);
    }
}

void ReplacementFile::Commit() {
    // On failure here temp_handle_ is still set, so the destructor's Discard removes the sibling.
    // Once the member is null, the failing paths below must delete it themselves.
    if (!FlushFileBuffers(temp_handle_)) RaiseWriteError();
    UniqueHandle temp(temp_handle_);
    temp_handle_ = nullptr;
    if (!temp.Reset()) {
        DeleteFileA(temp_.c_str());
        RaiseWriteError();
    }
    // The exclusive hold must go for the swap itself.
    UniqueHandle(guard_handle_).Reset();
    guard_handle_ = nullptr;
    if (!MoveFileExA(temp_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileA(temp_.c_str());
        RaiseCreateError(path_);
    }
    committed_ = true;
    // The sibling was created with normal attributes, so the target's former ones are put back
    // after the swap.
    SetFileAttributesA(target_.c_str(), attributes_);
}
