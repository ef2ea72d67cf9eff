// The drop target: every item dropped from the shell is built, in the
// shell's order; the first failing item ends the drop.
#include "main_form.h"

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

void TForm1::HandleDroppedFiles(HDROP drop) {
    const DropHandle handle(drop);
    // While an error box is up the window is disabled and takes no drop,
    // though some shells deliver one all the same.
    if (!IsWindowEnabled(Handle())) return;
    const int count = static_cast<int>(DragQueryFileA(handle.Get(), 0xFFFFFFFF, nullptr, 0));
    for (int i = 0; i < count; ++i) CompileNamed(ExactDroppedName(handle.Get(), static_cast<UINT>(i)));
}
