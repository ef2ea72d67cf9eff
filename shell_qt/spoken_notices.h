// Notices for assistive technology: short texts a screen reader speaks as
// they come, wherever the keyboard's focus is, as it speaks a desktop
// notification. They stand for the window's news (a build's end, a
// failure) without moving the focus or reading the view again. Each is a
// child of the window that is never drawn.
#pragma once

#include <QWidget>
#include <deque>

/// One notice: a hidden child of the window, a notification to assistive
/// technology, whose name is its text.
class SpokenNotice : public QWidget {
    Q_OBJECT

public:
    SpokenNotice(QWidget* window, const QString& text);
};

class SpokenNotices {
public:
    /// Notices of the window `window`.
    explicit SpokenNotices(QWidget* window) : window_(window) {}

    /// Says `text`: a new notice shows with it.
    void Say(const QString& text);

private:
    // A reader asks for a notice's text after it showed, perhaps after
    // the next one came: each has one of its own, and the last few stay.
    static constexpr std::size_t kKept = 16;

    QWidget* window_;
    std::deque<SpokenNotice*> shown_;  // children of the window
};
