// The assembler rule of the program the core's tests stand for on this
// system: the Windows program's on Windows, the Linux program's elsewhere.
#pragma once

#include "assembler_lookup.h"

#ifdef _WIN32
inline constexpr AssemblerRule kTestedAssembler = kWindowsAssembler;
#else
inline constexpr AssemblerRule kTestedAssembler = kLinuxAssembler;
#endif
