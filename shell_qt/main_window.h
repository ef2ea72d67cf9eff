// The Linux program's window: the label that shows the file being built,
// the drop target for song sources, and under the label the view of the
// assemblers' output. Songs come in by a drop, by the file chooser (Ctrl+O)
// and from the clipboard (Ctrl+V), each also in its context menu.
#pragma once

#include <QWidget>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "error_box_gate.h"
#include "exact_name.h"
#include "song_build.h"

class BackgroundRewrite;
class QAction;
class QLabel;
class QMenu;
class OutputView;
class ShownBuilds;
class SpokenNotices;

class MainWindow : public QWidget, private StatusText {
    Q_OBJECT

public:
    /// Sized by the window description at the scale of the window's font.
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    /// The assemblers' output.
    OutputView* Output() const { return output_; }
    /// The builds whose assembler runs; they outlive a closed window.
    ShownBuilds& Builds() const { return *builds_; }

    /// Replaces the error box (for tests); it is called with the message.
    void SetErrorBox(std::function<void(const std::string&)> box) { errorBox_ = std::move(box); }
    /// Replaces the file chooser (for tests); it returns the chosen paths.
    void SetFileChooser(std::function<QStringList()> chooser) { chooser_ = std::move(chooser); }
    /// The window's context menu; `overView` when it is opened over the
    /// output view, whose own entries then come first.
    std::unique_ptr<QMenu> ContextMenu(bool overView);

    /// Builds the songs the user chooses, in the chooser's order.
    void OpenSongs();
    /// Builds the files copied in a file manager, in their order.
    void PasteSongs();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetStatusText(const std::string& text) override;
    void BuildPendingDrops() noexcept;
    /// Takes the next song of the drop being built, or of the next drop;
    /// false when there is none. Raises when a new drop finds no assembler.
    bool NextItem();
    void StartRewrite(const ExactName& name);
    void Waiting(const std::string& path) noexcept;
    void Rewritten(const std::string& path, std::exception_ptr failure) noexcept;
    /// Ends the drop being built with the error being handled.
    void FailDrop();
    void ReportFailure(const QString& heading, const std::string& message);
    void Enqueue(std::vector<ExactName> names);
    void Announce(const QString& closing);
    void PlaceLabelText();

    QLabel* label_;
    OutputView* output_;
    ShownBuilds* builds_;
    QString status_;                       // the whole path the label shows, perhaps shortened
    std::optional<std::string> building_;  // the file of this drop being built
    int margin_ = 0;
    std::function<void(const std::string&)> errorBox_;
    std::function<QStringList()> chooser_;
    QAction* openSongs_;
    QAction* pasteSongs_;
    QAction* clearOutput_;
    ErrorBoxGate gate_;
    std::unique_ptr<SpokenNotices> notices_;
    // Drops taken and not built yet: each is built from the event loop once
    // its file manager has been released.
    std::deque<std::vector<ExactName>> pendingDrops_;
    // The drop being built, its next song, the assembler found for it, and
    // the rewrite under way of the song before that.
    std::vector<ExactName> drop_;
    std::size_t next_ = 0;
    std::string assembler_;
    BackgroundRewrite* rewrite_ = nullptr;  // a child: ended with the window at the latest
};
