// The program's standard input, output and error kept in their places, as
// gnulib's stdopen keeps them: one that was closed when the program started
// is opened on /dev/null, so that no file, pipe or display connection the
// program opens later takes its number and receives what was meant for it.
#pragma once

/// Opens each of descriptors 0, 1 and 2 that is closed on /dev/null, the
/// wrong way round (0 for writing, 1 and 2 for reading), so that using it
/// fails as using a closed one does: with EBADF, "Bad file descriptor".
void KeepStandardStreams() noexcept;
