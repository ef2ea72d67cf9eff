// The system services the tests need beyond the program's own: running a
// program and waiting for it, file attributes, sparse files, holding a file
// open. One header, a source per platform.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RunResult {
    int exitCode = -1;
    std::string output;  // standard output
};

/// Runs `program` with `arguments` in `folder` and waits for it. With
/// `withoutFileOverride`, a root user's power to ignore file permissions is
/// dropped for the program first, so that it meets them as a user would.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder,
                     bool withoutFileOverride = false);

/// The folder the test programs and the stand-in assembler lie in, with a
/// trailing separator.
std::string TestProgramFolder();

/// The file name of a program of the tests: `name` plus ".exe" where the
/// system wants it.
std::string ProgramFile(const std::string& name);

void SetReadOnly(const std::string& path);
/// Sets the hidden or system attribute; false where the system keeps none.
bool SetHidden(const std::string& path);
bool SetSystem(const std::string& path);

/// A file of `size` bytes that takes no room on disk.
void MakeSparseFile(const std::string& path, std::uint64_t size);

/// A path of the machine the tests run on (a Linux path under Wine) as the
/// program under test names it: under Wine, drive Z: and backslashes.
std::string TestedPathOf(const std::string& hostPath);

/// A small file system, named by ZELQ_SMALL_DISK and marked as mounted by
/// the file beside it that ends in ".mounted", in the program's own
/// path syntax; empty when there is none.
std::string SmallDiskFolder();

/// Fills the disk that holds `folder` up to `leaveFree` bytes.
void FillDisk(const std::string& folder, std::uint64_t leaveFree);

/// Keeps `path` open for reading, sharing it for reading only, as another
/// program would. Does nothing where the system has no share modes.
class HeldOpen {
public:
    explicit HeldOpen(const std::string& path);
    ~HeldOpen();
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;
    /// False where the system cannot hold a file against writers.
    static bool Supported();

private:
    void* handle_ = nullptr;
};

/// True when the calling process has children that ended and were never
/// waited for, or children still running.
bool HasChildProcesses();

/// The programs started from this process, directly or through an
/// intermediate process, that still exist (running, or ended and not yet
/// reaped), as system process ids: on Windows this process's children,
/// elsewhere the other processes whose environment holds `variable`, an
/// entry "NAME=value" this process set before it started them.
std::vector<unsigned long> StartedPrograms(const std::string& variable);

/// Sets a variable of the process environment, which started programs inherit.
void SetEnvironment(const std::string& name, const std::string& value);
