// The sections of the window's output view, for the tests that read it.
#pragma once

#include <QStringList>

#include "main_window.h"
#include "output_view.h"

/// The section of build `build` (numbered from 1 in start order).
inline QStringList Section(const MainWindow& window, int build) { return window.Output()->SectionLines(build); }

/// Whether the section has its closing line.
inline bool Closed(const QStringList& section) {
    return !section.isEmpty() && (section.back().contains(": done") || section.back().contains(": FAILED"));
}
