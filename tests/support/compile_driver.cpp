// Runs the whole build of the one file named on its command line, from the
// folder it was copied to, with the assembler found as this system's
// program finds it. Prints the status text and, on failure, the error's
// message and the system's reason; exits 1 on failure.
#include <cstdio>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#ifdef ZELQ_STOP_IN_WRITE
#include "stop_in_write.h"
#endif

#include "exceptions.h"
#include "song_build.h"
#include "tested_assembler.h"

namespace {

class PrintedStatus : public StatusText {
public:
    void SetStatusText(const std::string& text) override { std::printf("status=%s\n", text.c_str()); }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: compile_driver SOURCE\n");
        return 2;
    }
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);  // the bytes as they are, no CR added
#endif
#ifdef ZELQ_STOP_IN_WRITE
    PlanStopInWrite(argv[1]);
#endif
    PrintedStatus status;
    try {
        // Found before the source is touched, as the programs do.
        const std::string assembler = FindAssembler(kTestedAssembler);
        CompileFile(argv[1], assembler, status);
    } catch (const Exception& error) {
        std::printf("error=%s\n", error.Message().c_str());
        if (error.Reason()) std::printf("reason=%s\n", error.Reason().message().c_str());
        return 1;
    }
    return 0;
}
