// Reading a file in pieces and safe replacement of a file's content, for Windows.
#include <windows.h>

#include <algorithm>
#include <new>

#include "file_io.h"
#include "file_io_common.h"
#include "full_path_win32.h"
#include "unique_handle_win32.h"

namespace {

// The system's reason for the call that just failed.
std::error_code LastError() { return {static_cast<int>(GetLastError()), std::system_category()}; }

// A file with one of these may not be re-created in place by the user.
constexpr DWORD kProtectedAttributes =
    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY;
// The guard shares the file only for the swap, which opens it to delete it
// (enough for Wine's ReplaceFileA).
constexpr DWORD kGuardSharing = FILE_SHARE_DELETE;

std::uint64_t SizeOf(HANDLE file, const std::string& path) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) RaiseReadError(path, LastError());
    return static_cast<std::uint64_t>(size.QuadPart);
}

}  // namespace

/// The new content goes to a file beside the old one, which the swap puts
/// in its place with the old one's attributes, security and creation time.
class ReplacementFile::Writer {
public:
    std::string path;    // as given, for messages
    std::string target;  // in full: the swap takes no relative names
    std::string temp;
    UniqueHandle temp_handle;
    UniqueHandle guard;               // keeps others from opening the file until the swap
    std::unique_ptr<FileReader> old;  // reads through the guard
    bool committed = false;

    ~Writer() {
        if (committed || !temp_handle.Valid()) return;
        temp_handle.Reset();
        DeleteFileA(temp.c_str());
    }
};

struct FileReader::Source {
    UniqueHandle owned;  // none when the handle is another's to close
    HANDLE handle = nullptr;
    std::string path;  // for messages
    std::uint64_t size = 0, offset = 0;
};

namespace {

std::unique_ptr<FileReader::Source> SourceOf(HANDLE handle, const std::string& path) {
    auto source = std::make_unique<FileReader::Source>();
    source->handle = handle;
    source->path = path;
    source->size = SizeOf(handle, path);
    return source;
}

bool Swap(const ReplacementFile::Writer& writer) {
    return ReplaceFileA(writer.target.c_str(), writer.temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                        nullptr) != 0;
}

std::string FullPath(const std::string& path) {
    std::string full = FullPathName(path);
    return full.empty() ? path : full;
}

}  // namespace

bool ReadAheadOnThread() { return false; }

FileReader::FileReader(std::unique_ptr<Source> source) : source_(std::move(source)) {}

FileReader::FileReader(const std::string& path) {
    UniqueHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    // Devices (NUL, CON, COM1...) and pipes open too, but are no song.
    if (!file.Valid()) RaiseOpenError(path, LastError());
    if (GetFileType(file.Get()) != FILE_TYPE_DISK) RaiseOpenError(path, MakeErrorCode(FileCondition::NotRegularFile));
    source_ = SourceOf(file.Get(), path);
    source_->owned = std::move(file);
}

FileReader::~FileReader() = default;

std::size_t FileReader::Read(char* into, std::size_t room) {
    Source& source = *source_;
    const DWORD wanted = static_cast<DWORD>(std::min<std::uint64_t>({room, source.size - source.offset, 1u << 30}));
    DWORD got = 0;
    if (wanted > 0 && !ReadFile(source.handle, into, wanted, &got, nullptr)) RaiseReadError(source.path, LastError());
    if (got != wanted) RaiseReadError(source.path, MakeErrorCode(FileCondition::ShrankWhileRead));
    source.offset += got;
    return got;
}

void FileReader::Rewind() {
    LARGE_INTEGER zero{};
    if (!SetFilePointerEx(source_->handle, zero, nullptr, FILE_BEGIN)) RaiseReadError(source_->path, LastError());
    source_->offset = 0;
}

ReplacementFile::ReplacementFile(const std::string& path) : writer_(std::make_unique<Writer>()) {
    writer_->path = path;
    writer_->target = FullPath(path);
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & kProtectedAttributes) != 0)
        RaiseCreateError(path, std::make_error_code(std::errc::permission_denied));
    // Fails as re-creating the file in place would: gone since the read,
    // open elsewhere, or not the user's to write.
    writer_->guard = UniqueHandle(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, kGuardSharing, nullptr,
                                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!writer_->guard.Valid()) RaiseCreateError(path, LastError());
    writer_->old = std::make_unique<FileReader>(SourceOf(writer_->guard.Get(), path));
    Writer& writer = *writer_;
    writer.temp = MakeSiblingName(writer.target, GetCurrentProcessId(), [&writer](const std::string& name) {
        writer.temp_handle = UniqueHandle(
            CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (writer.temp_handle.Valid()) return NameTry::Made;
        const DWORD error = GetLastError();
        return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? NameTry::Taken : NameTry::Failed;
    });
    if (writer.temp.empty()) RaiseCreateError(path, LastError());
}

ReplacementFile::~ReplacementFile() = default;

void ReplacementFile::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD wanted = static_cast<DWORD>(bytes.size() > 0x40000000 ? 0x40000000 : bytes.size());
        DWORD written = 0;
        if (!WriteFile(writer_->temp_handle.Get(), bytes.data(), wanted, &written, nullptr) || written == 0)
            RaiseWriteError(writer_->path, LastError());
        bytes.remove_prefix(written);
    }
}

void ReplacementFile::Commit() {
    Writer& writer = *writer_;
    if (!FlushFileBuffers(writer.temp_handle.Get())) RaiseWriteError(writer.path, LastError());
    if (!writer.temp_handle.Reset()) {
        const std::error_code reason = LastError();
        DeleteFileA(writer.temp.c_str());
        RaiseWriteError(writer.path, reason);
    }
    // The guard stays open through the swap, which keeps the old file's
    // attributes, security descriptor and creation time for the new one.
    bool swapped = Swap(writer);
    // A system whose swap will not open a file held this way gets it
    // released; the swap then still finds the file where the read did.
    if (!swapped && (GetLastError() == ERROR_SHARING_VIOLATION || GetLastError() == ERROR_UNABLE_TO_REMOVE_REPLACED)) {
        writer.guard.Reset();
        swapped = Swap(writer);
    }
    if (!swapped) {
        const std::error_code reason = LastError();
        DeleteFileA(writer.temp.c_str());
        RaiseCreateError(writer.path, reason);
    }
    writer.committed = true;
}

void ReplacementFile::Keep() noexcept {}

bool ReplacementFile::Undo() noexcept { return false; }

FileReader& ReplacementFile::OldContent() { return *writer_->old; }

bool ReplacementFile::WritesIntoFile() const { return false; }
