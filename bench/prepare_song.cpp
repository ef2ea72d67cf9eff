// Benchmark program: rewrites the song source named on its command line.
#include <cstdio>
#include <exception>

#include "song_build.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: prepare_song SOURCE\n");
        return 2;
    }
    try {
        PrepareSongSource(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
