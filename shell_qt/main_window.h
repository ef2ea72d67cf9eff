// The Linux program's window: the label that shows the file being built,
// the drop target for song sources, and under the label, from the first
// build on, the view of the assemblers' output.
#pragma once

#include <QWidget>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "error_box_gate.h"
#include "exact_name.h"
#include "song_build.h"

class QLabel;
class OutputView;
class ShownBuilds;

class MainWindow : public QWidget, private StatusText {
    Q_OBJECT

public:
    /// Sized by the window description at the scale of the window's font.
    explicit MainWindow(QWidget* parent = nullptr);

    /// The label that shows the status text.
    QLabel* Label1() const { return label_; }
    /// The assemblers' output; hidden until the first build.
    OutputView* Output() const { return output_; }
    /// The builds whose assembler runs; they outlive a closed window.
    ShownBuilds& Builds() const { return *builds_; }

    /// Replaces the error box (for tests); it is called with the message.
    void SetErrorBox(std::function<void(const std::string&)> box) { errorBox_ = std::move(box); }
    bool ErrorBoxUp() const { return gate_.BoxUp(); }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetStatusText(const std::string& text) override;
    void BuildPendingDrops() noexcept;
    void ReportError(const std::string& message);
    void ShowOutput();
    void PlaceLabelText();

    QLabel* label_;
    OutputView* output_;
    ShownBuilds* builds_;
    QString status_;  // the whole path the label shows, perhaps shortened
    int margin_ = 0;
    std::function<void(const std::string&)> errorBox_;
    ErrorBoxGate gate_;
    // Drops taken and not built yet: each is built from the event loop once
    // its file manager has been released.
    std::deque<std::vector<ExactName>> pendingDrops_;
};
