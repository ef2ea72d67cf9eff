// A file name as a window received it, and whether it is the name itself.
#pragma once

#include <string>

struct ExactName {
    std::string path;   // the bytes a build is given; for a name that is none, what is shown of it
    bool exact = true;  // false: a look-alike of the real name, or no local file at all
};
