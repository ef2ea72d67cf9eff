// The program's window for assistive technology: a frame, as top-level
// windows are on the desktop (a plain QWidget would be a filler, which a
// screen reader does not take for a window).
#pragma once

class WindowAccessible {
public:
    /// Makes Qt give every MainWindow the frame's role.
    static void Install();
};
