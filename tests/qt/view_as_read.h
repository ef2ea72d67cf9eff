// The output view as the tests see it: through its accessible text (runs
// of text with their colours, weights and underline, as assistive
// technology reads them), its accessible links, and the points a mouse
// clicks on.
#pragma once

#include <QAccessible>
#include <QColor>
#include <QStringList>
#include <vector>

#include "output_view.h"

/// A run of text in one style, as its text attributes tell it.
struct SeenRun {
    QString text;
    QColor foreground, background;
    int weight = 400;
    bool underlined = false;
};

inline QColor ColourOf(const QString& rgb) {  // "rgb(r,g,b)"
    const QStringList channels = rgb.mid(4).chopped(1).split(u',');
    return channels.size() == 3 ? QColor(channels[0].toInt(), channels[1].toInt(), channels[2].toInt()) : QColor();
}

inline std::vector<SeenRun> RunsOf(OutputView& view) {
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&view)->textInterface();
    std::vector<SeenRun> runs;
    for (int offset = 0, count = text->characterCount(); offset < count;) {
        int start = 0, end = 0;
        const QStringList attributes = text->attributes(offset, &start, &end).split(u';');
        if (end <= offset) {  // the line break between two rows
            ++offset;
            continue;
        }
        SeenRun run{text->text(start, end), {}, {}, 400, false};
        for (const QString& attribute : attributes) {
            const QString name = attribute.section(u':', 0, 0), value = attribute.section(u':', 1);
            if (name == "color") run.foreground = ColourOf(value);
            if (name == "background-color") run.background = ColourOf(value);
            if (name == "font-weight") run.weight = value.toInt();
            if (name == "text-underline-type") run.underlined = value == "single";
        }
        runs.push_back(run);
        offset = end;
    }
    return runs;
}

/// The names of the view's links in sight ("song.asm:4").
inline QStringList LinksOf(OutputView& view) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&view);
    QStringList links;
    for (int i = 0; i < accessible->childCount(); ++i)
        if (QAccessibleInterface* child = accessible->child(i); child != nullptr && child->role() == QAccessible::Link)
            links.push_back(child->text(QAccessible::Name));
    return links;
}

/// Where a click lands on the character after `at`, scrolled into sight first.
inline QPoint PointOf(OutputView& view, const OutputView::Position& at) {
    view.ScrollToPosition(at);
    const QRect box = view.CharacterRect(at);
    return box.isNull() ? QPoint() : QPoint(box.left() + 1, box.center().y());
}
