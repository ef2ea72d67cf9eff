// TForm1, the main window: its label, the command line's one file, drops.
#include "main_form.h"

#include "assembler_lookup.h"
#include "build_items.h"
#include "param_str.h"

namespace {

// The shell's list of dropped items, released however the handling ends.
class DropHandle {
public:
    explicit DropHandle(HDROP drop) : drop_(drop) {}
    ~DropHandle() { DragFinish(drop_); }
    DropHandle(const DropHandle&) = delete;
    DropHandle& operator=(const DropHandle&) = delete;
    HDROP Get() const { return drop_; }

private:
    HDROP drop_;
};

}  // namespace

TForm1* Form1 = nullptr;

TForm1::TForm1(TApplication* owner) : TForm(owner, "TFORM1"), Label1(FindLabel("Label1")) {
    if (ParamCount() == 1) {
        CompileNamed(ExactParamStr(1));
        owner->Terminate();
    }
    DragAcceptFiles(Handle(), TRUE);
}

void TForm1::CompileNamed(const ExactName& name) { BuildNamed(name, AssemblerPath(), *this); }

std::string TForm1::AssemblerPath() { return FindAssembler(kWindowsAssembler); }

void TForm1::SetStatusText(const std::string& text) { Label1->SetCaption(text); }

LRESULT TForm1::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DROPFILES) {
        HandleDroppedFiles(reinterpret_cast<HDROP>(wParam));
        return 0;
    }
    return TForm::Dispatch(message, wParam, lParam);
}

// The drop target: every item dropped from the shell is built, in the
// shell's order; the first failing item ends the drop.
void TForm1::HandleDroppedFiles(HDROP drop) {
    const DropHandle handle(drop);
    const int count = static_cast<int>(DragQueryFileA(handle.Get(), 0xFFFFFFFF, nullptr, 0));
    BuildDroppedItems(
        count, [&handle](int i) { return ExactDroppedName(handle.Get(), static_cast<UINT>(i)); },
        Application->ErrorBox(), AssemblerPath(), *this);
}
