// File names as the program's ANSI side receives them, checked against the
// names the system really holds, for Windows. Where the ANSI code page
// lacks a character of a name, Windows hands over a look-alike (café as
// cafe, or with '?'), which may name another file: such a name is no name.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "exact_name.h"

// The path of an ExactName is what the ANSI side received, or the name with
// '?' for what the code page lacks.

/// Command-line argument `index` (from 1), compared with the wide command line.
ExactName ExactParamStr(int index);

/// Dropped item `index`, fetched at its full length, compared with its
/// wide name.
ExactName ExactDroppedName(HDROP drop, UINT index);
