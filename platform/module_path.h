// The full file name of the running program, as the system reports it for
// the program's module. One header, a back end per platform.
#pragma once

#include <string>

std::string ModuleFileName();
