// The resources compiled into the program: translation, form, icon.
#include "program_resources.h"

#include <QtGlobal>

// In the global namespace, as the declaration it makes must be.
static bool InitResources() {
    Q_INIT_RESOURCE(zelq_conv);
    return true;
}

void LoadProgramResources() {
    static const bool loaded = InitResources();
    (void)loaded;
}
