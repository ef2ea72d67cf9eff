// Building the files a window receives: one named file, or a drop in order.
#include "build_items.h"

#include "exceptions.h"
#include "file_condition.h"

void BuildNamed(const ExactName& name, const std::string& assemblerPath, StatusText& status, AssemblerStart& start) {
    if (!name.exact) {
        status.SetStatusText(name.path);
        throw EFOpenError(MessageKind::FileOpen, name.path, MakeErrorCode(FileCondition::NoLocalName));
    }
    CompileFile(name.path, assemblerPath, status, start);
}

void BuildDroppedItems(int count, const std::function<ExactName(int)>& item, const ErrorBoxGate& errorBox,
                       const std::string& assemblerPath, StatusText& status, AssemblerStart& start) {
    // Some shells deliver a drop to a window that its box has disabled.
    if (errorBox.BoxUp()) return;
    for (int i = 0; i < count; ++i) BuildNamed(item(i), assemblerPath, status, start);
}
