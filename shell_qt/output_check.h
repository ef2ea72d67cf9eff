// The program's own output checked as it ends, as GNU tools check theirs
// (gnulib's close_stdout): an output that could not be written is an error.
#pragma once

/// Closes standard output and error. When either could not be written
/// (a full disk, a closed pipe), says so on standard error where it can
/// and gives 1 in place of a `status` of 0; else `status`.
int CheckedExitStatus(int status);
