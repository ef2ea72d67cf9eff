// The files compiled into the Linux program: the window's description, the
// icon and the translations.
#pragma once

#include "form_description.h"

/// Makes them readable under ":/". The program is linked from a static
/// library, whose resources the linker would otherwise leave out.
void LoadProgramResources();

class QIcon;
class QString;
/// The program's icon in every size it is drawn in.
QIcon ProgramIcon();

/// The window's description, as the Windows program has it.
FormObject WindowDescription();
/// The program's name as the user sees it: its window's caption.
QString ProgramName();
