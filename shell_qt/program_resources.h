// The files compiled into the Linux program: the window's description, the
// icon and the translations.
#pragma once

/// Makes them readable under ":/". The program is linked from a static
/// library, whose resources the linker would otherwise leave out.
void LoadProgramResources();
