// A notice for assistive technology: a short text a screen reader speaks
// as it comes, wherever the keyboard's focus is, as it speaks a desktop
// notification. It stands for the window's news (a build's end, a
// failure) without moving the focus or reading the view again. It is a
// child of the window that is never drawn.
#pragma once

#include <QWidget>

class SpokenNotice : public QWidget {
    Q_OBJECT

public:
    explicit SpokenNotice(QWidget* window);

    /// Says `text`: the notice shows with it.
    void Say(const QString& text);
};
