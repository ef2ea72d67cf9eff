// The Linux program's window: the label that shows the file being built,
// and the drop target for song sources.
#pragma once

#include <QWidget>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "exact_name.h"
#include "song_build.h"

class QLabel;

class MainWindow : public QWidget, private StatusText {
    Q_OBJECT

public:
    /// Sized by the window description at the scale of the window's font.
    explicit MainWindow(QWidget* parent = nullptr);

    /// The label that shows the status text.
    QLabel* Label1() const { return label_; }

    /// Replaces the error box (for tests); it is called with the message.
    void SetErrorBox(std::function<void(const std::string&)> box) { errorBox_ = std::move(box); }
    bool ErrorBoxUp() const { return errorBoxUp_; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void SetStatusText(const std::string& text) override;
    void BuildPendingDrops() noexcept;
    void ReportError(const std::string& message);

    QLabel* label_;
    std::function<void(const std::string&)> errorBox_;
    bool errorBoxUp_ = false;
    // Drops taken and not built yet: each is built from the event loop once
    // its file manager has been released.
    std::deque<std::vector<ExactName>> pendingDrops_;
};
