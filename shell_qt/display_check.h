// Whether the window system can be reached before Qt is asked for it: Qt
// ends the program with a core dump when its X connection fails.
#pragma once

#include <string>

/// Empty when a window can be opened, as far as can be known before Qt
/// starts; else the message that says why not.
std::string DisplayProblem();
