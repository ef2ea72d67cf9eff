// What the tests read of the window: its label, and the sections of its
// output view.
#pragma once

#include <QLabel>
#include <QStringList>

#include "main_window.h"
#include "output_view.h"

/// The label that shows the status text, as any client of the window
/// finds it.
inline QLabel* LabelOf(const MainWindow& window) { return window.findChild<QLabel*>(); }

/// The section of build `build` (numbered from 1 in start order).
inline QStringList Section(const MainWindow& window, int build) { return window.Output()->SectionLines(build); }

/// Whether the section has its closing line.
inline bool Closed(const QStringList& section) {
    return !section.isEmpty() && (section.back().contains(": done") || section.back().contains(": FAILED"));
}
