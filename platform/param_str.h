// The program's command line split into arguments: ParamCount, ParamStr.
#pragma once

#include <string>

#include "split_command_line.h"

/// The number of arguments after the program name.
int ParamCount();
/// Argument `index`, from 1; 0 is the program's own file name.
std::string ParamStr(int index);
