// Benchmark program: rewrites the song source named on its command line,
// read in pieces of the size given second (by default the program's own).
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "song_build.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: prepare_song SOURCE [PIECE-BYTES]\n");
        return 2;
    }
    try {
        if (argc == 3)
            PrepareSongSource(argv[1], static_cast<std::size_t>(std::strtoull(argv[2], nullptr, 10)));
        else
            PrepareSongSource(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
