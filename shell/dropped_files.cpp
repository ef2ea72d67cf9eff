// The drop target: every item dropped from the shell is built, in the
// shell's order; the first failing item ends the drop.
#include "build_items.h"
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
    const int count = static_cast<int>(DragQueryFileA(handle.Get(), 0xFFFFFFFF, nullptr, 0));
    BuildDroppedItems(
        count, [&handle](int i) { return ExactDroppedName(handle.Get(), static_cast<UINT>(i)); },
        Application->ErrorBox(), AssemblerPath(), *this);
}
