// Building the files a window receives: one named file, or a drop in order.
#include "build_items.h"

#include "exceptions.h"
#include "file_condition.h"

void ShowBuildOf(const ExactName& name, StatusText& status) {
    status.SetStatusText(name.path);
    if (!name.exact) throw EFOpenError(MessageKind::FileOpen, name.path, MakeErrorCode(FileCondition::NoLocalName));
}

void BuildNamed(const ExactName& name, const std::string& assemblerPath, StatusText& status, AssemblerStart& start,
                const LockWait& wait) {
    if (!name.exact) ShowBuildOf(name, status);
    CompileFile(name.path, assemblerPath, status, start, wait);
}

void BuildDroppedItems(int count, const std::function<ExactName(int)>& item, const ErrorBoxGate& errorBox,
                       const std::string& assemblerPath, StatusText& status, AssemblerStart& start) {
    // Some shells deliver a drop to a window that its box has disabled.
    if (errorBox.BoxUp()) return;
    for (int i = 0; i < count; ++i) BuildNamed(item(i), assemblerPath, status, start);
}
