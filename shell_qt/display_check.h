// Whether the window system can be reached before Qt is asked for it: Qt
// ends the program with a core dump when no platform it tries can be
// opened. The check follows Qt's own order of platforms and looks only at
// those whose plugin is installed.
#pragma once

#include <string>

/// Empty when a window can be opened, as far as can be known before Qt
/// starts; else the message that says why not. When a window can be
/// opened, Qt is told the platform found, so that it tries no other.
std::string DisplayProblem();
