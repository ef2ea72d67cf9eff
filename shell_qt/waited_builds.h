// The command line's way of starting the assembler under --wait: as a
// child that writes to this program's own streams, waited for at the end.
#pragma once

#include <string>
#include <vector>

#include "process_posix.h"
#include "song_build.h"

class WaitedBuilds : public AssemblerStart {
public:
    StartResult Start(const AssemblerCommand& command) override;

    /// Waits for every assembler started; returns the message of each one
    /// that did not end with status 0, in the order they were started.
    std::vector<std::string> WaitForAll();

private:
    struct Build {
        std::string path;
        ChildProcess child;
    };
    std::vector<Build> builds_;
};
