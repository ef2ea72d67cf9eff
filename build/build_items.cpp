/*
 * Builds files in order, one CompileFile call each; a name that is not exact, or an exception from
 * a build, leaves the items after it unbuilt.
 */
#include "build_items.h"

#include "exceptions.h"
#include "messages.h"

void BuildNamed(const ExactName& name, const std::string& assemblerPath, StatusText& status, AssemblerStart& start) {
    if (!name.exact) {
        // Shown before the throw, as CompileFile shows the names it takes.
        status.SetStatusText(name.path);
        throw EFOpenError(messages::kFileOpenError, name.path);
    }
    CompileFile(name.path, assemblerPath, status, start);
}

void BuildDroppedItems(int count, const std::function<ExactName(int)>& item, bool errorBoxUp,
                       const std::string& assemblerPath, StatusText& status, AssemblerStart& start) {
    if (errorBoxUp) return;
    for (int i = 0; i < count; ++i) BuildNamed(item(i), assemblerPath, status, start);
}
