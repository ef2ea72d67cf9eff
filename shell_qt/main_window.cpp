// The Linux program's window: its label and output view, drops, keys and menu.
#include "main_window.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <utility>

#include "accessible_roles.h"
#include "assembler_lookup.h"
#include "background_rewrite.h"
#include "build_items.h"
#include "design_scale.h"
#include "dropped_names.h"
#include "elided_path.h"
#include "error_report.h"
#include "exceptions.h"
#include "form_description.h"
#include "local_text.h"
#include "message_text.h"
#include "output_view.h"
#include "program_resources.h"
#include "shown_builds.h"
#include "spoken_notices.h"

namespace {

// The window description's texts that the user reads, as the catalogues
// have them: the description is the Windows program's, in English.
constexpr const char* kFormTexts[] = {QT_TRANSLATE_NOOP("MainWindow", "Drag asm file to here.")};

QString FormText(const std::string& text) {
    for (const char* known : kFormTexts)
        if (text == known) return QCoreApplication::translate("MainWindow", known);
    return QString::fromStdString(text);
}

}  // namespace

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      label_(new QLabel(this)),
      output_(new OutputView(this)),
      builds_(new ShownBuilds(*output_, this)),
      openSongs_(new QAction(tr("&Open Songs…"), this)),
      pasteSongs_(new QAction(tr("&Paste Songs"), this)),
      clearOutput_(new QAction(tr("C&lear Output"), this)),
      notices_(std::make_unique<SpokenNotices>(this)) {
    GiveAccessibleRole("MainWindow", QAccessible::Window);  // a frame, as top-level windows are
    const FormObject form = WindowDescription();
    const FormObject& label = *form.Child("Label1");
    const DesignScale scale =
        ScaleFor(form, QFontMetrics(font()).size(Qt::TextSingleLine, QStringLiteral("0")).height());
    setWindowTitle(ProgramName());
    setWindowIcon(ProgramIcon());
    // The designed size is the least; it opens at the size it works at,
    // the output in sight, and never changes size by itself: a file
    // manager that keeps the size a drop target had (GNOME Files) still
    // finds the whole window.
    const QSize designed(scale.Apply(form.Int("ClientWidth")), scale.Apply(form.Int("ClientHeight")));
    setMinimumSize(designed);
    resize(designed.width() * 2, designed.height() * 6);
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(false);
    label_->move(scale.Apply(label.Int("Left")), scale.Apply(label.Int("Top")));
    label_->setText(FormText(label.Value("Caption")));
    label_->adjustSize();
    margin_ = label_->x();
    output_->SetPlaceholderText(tr("What the assembler writes for each song appears here."));
    label_->setAccessibleName(tr("File being built"));
    label_->setBuddy(output_);  // to assistive technology, the label of the view
    output_->setAccessibleName(tr("Assembler output"));
    output_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(output_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ContextMenu(true)->exec(output_->viewport()->mapToGlobal(at)); });
    openSongs_->setShortcut(QKeySequence::Open);
    pasteSongs_->setShortcut(QKeySequence::Paste);
    connect(openSongs_, &QAction::triggered, this, &MainWindow::OpenSongs);
    connect(pasteSongs_, &QAction::triggered, this, &MainWindow::PasteSongs);
    connect(clearOutput_, &QAction::triggered, output_, &OutputView::ClearEnded);
    addActions({openSongs_, pasteSongs_, clearOutput_});
    connect(builds_, &ShownBuilds::BuildEnded, this, &MainWindow::Announce);
    connect(output_, &OutputView::ErrorReached, this, &MainWindow::Announce);
    output_->setFocus();  // the keyboard reaches the view from the start
    setAcceptDrops(true);
    errorBox_ = [this](const std::string& message) { ShowErrorBox(this, message); };
}

MainWindow::~MainWindow() = default;

void MainWindow::SetStatusText(const std::string& text) {
    building_ = text;
    status_ = LocalText(text);
    label_->setToolTip(status_);
    PlaceLabelText();
}

void MainWindow::PlaceLabelText() {
    if (status_.isNull()) return;
    // A path wider than the window loses the middle of its folder.
    label_->setText(ElidedPath(status_, label_->fontMetrics(), width() - label_->x() - margin_));
    label_->adjustSize();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int top = label_->y() + label_->height() + margin_;
    output_->setGeometry(margin_, top, width() - 2 * margin_, std::max(0, height() - top - margin_));
    PlaceLabelText();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!gate_.BoxUp() && event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (gate_.BoxUp())
        event->ignore();
    else
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    if (gate_.BoxUp() || !event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    try {
        pendingDrops_.push_back(DroppedNames(*event->mimeData()));
    } catch (...) {
        event->ignore();  // out of memory: the file manager learns the drop failed
        return;
    }
    // Taken at once, so the file manager's drag ends here; the builds follow
    // from the event loop.
    event->acceptProposedAction();
    QMetaObject::invokeMethod(this, &MainWindow::BuildPendingDrops, Qt::QueuedConnection);
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event) { ContextMenu(false)->exec(event->globalPos()); }

std::unique_ptr<QMenu> MainWindow::ContextMenu(bool overView) {
    std::unique_ptr<QMenu> menu = overView ? output_->StandardMenu() : std::make_unique<QMenu>();
    if (overView) menu->addSeparator();
    // Items of the menu's own, as a stock Qt menu makes them, each doing
    // what the window's action does and showing its shortcut: Qt keeps one
    // accessible object for an action, which dies with the first menu that
    // showed it, and a later menu's item would then be silent.
    for (QAction* action : {openSongs_, pasteSongs_, clearOutput_}) {
        QAction* item = menu->addAction(action->text());
        item->setShortcut(action->shortcut());
        item->setEnabled(action->isEnabled());
        connect(item, &QAction::triggered, action, &QAction::trigger);
    }
    return menu;
}

void MainWindow::OpenSongs() {
    if (gate_.BoxUp()) return;
    const QStringList chosen = chooser_ ? chooser_()
                                        : QFileDialog::getOpenFileNames(this, tr("Open Songs"), QString(),
                                                                        tr("Assembler sources (*.asm)") +
                                                                            QStringLiteral(";;") + tr("All files (*)"));
    std::vector<ExactName> names;
    for (const QString& path : chosen) names.push_back({QFile::encodeName(path).toStdString(), true});
    if (!names.empty()) Enqueue(std::move(names));
}

void MainWindow::PasteSongs() {
    if (gate_.BoxUp()) return;
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    std::vector<ExactName> names = copied != nullptr ? PastedNames(*copied) : PastedNames(QMimeData());
    if (names.empty()) {
        try {
            ReportFailure(tr("Nothing was built"), tr("The clipboard holds no file").toStdString());
        } catch (...) {
            // Called from the event loop: nothing may leave it.
        }
        return;
    }
    Enqueue(std::move(names));
}

void MainWindow::Enqueue(std::vector<ExactName> names) {
    try {
        pendingDrops_.push_back(std::move(names));
    } catch (...) {
        return;  // out of memory: nothing is built
    }
    // Built from the event loop, as a drop is.
    QMetaObject::invokeMethod(this, &MainWindow::BuildPendingDrops, Qt::QueuedConnection);
}

void MainWindow::Announce(const QString& closing) { notices_->Say(closing); }

void MainWindow::BuildPendingDrops() noexcept {
    // A song being rewritten comes back here when it is done. Also called
    // from the error box's own event loop: a drop taken before the box waits
    // until the box is closed.
    while (rewrite_ == nullptr && !gate_.BoxUp()) {
        try {
            try {
                if (!NextItem()) return;
                StartRewrite(drop_[next_ - 1]);
            } catch (...) {
                FailDrop();
            }
        } catch (...) {
            // Nothing may leave a callback of the event loop.
        }
    }
}

bool MainWindow::NextItem() {
    while (next_ >= drop_.size()) {
        if (pendingDrops_.empty()) return false;
        drop_ = std::move(pendingDrops_.front());
        pendingDrops_.pop_front();
        next_ = 0;
        building_.reset();
        if (drop_.empty()) {
            // A drop can bring no file at all (an XWayland one did): said, not silently dropped.
            status_ = tr("The drop brought no file.");
            label_->setToolTip(QString());
            PlaceLabelText();
            continue;
        }
        // Before any song of the drop is touched.
        try {
            assembler_ = FindAssembler(kLinuxAssembler);
        } catch (...) {
            next_ = drop_.size();
            throw;
        }
    }
    ++next_;
    return true;
}

void MainWindow::StartRewrite(const ExactName& name) {
    ShowBuildOf(name, *this);
    // A start that cannot succeed comes before the song is touched.
    if (const std::error_code problem = StartProblem(assembler_)) throw EExecError(assembler_, problem);
    const std::string path = name.path;
    rewrite_ = new BackgroundRewrite(
        path, [this, path] { Waiting(path); }, [this, path](std::exception_ptr failure) { Rewritten(path, failure); },
        this);
}

void MainWindow::Waiting(const std::string& path) noexcept {
    try {
        const QString text = tr("Waiting for another build of %1 to save it").arg(LocalText(path));
        status_ = text;
        label_->setToolTip(status_);
        PlaceLabelText();
        output_->EndBuild(output_->BeginBuild(text), tr("This build follows once it has"), false);
    } catch (...) {
    }
}

void MainWindow::Rewritten(const std::string& path, std::exception_ptr failure) noexcept {
    // Gone once its thread has kept or undone the rewrite.
    BackgroundRewrite* const rewrite = std::exchange(rewrite_, nullptr);
    rewrite->deleteLater();
    try {
        try {
            if (failure) std::rethrow_exception(failure);
            SetStatusText(path);
            try {
                LaunchAssembler(assembler_, path, *builds_);
            } catch (...) {
                // A build whose assembler did not start is no change.
                rewrite->Decide(false);
                throw;
            }
            rewrite->Decide(true);
        } catch (...) {
            FailDrop();
        }
    } catch (...) {
    }
    BuildPendingDrops();
}

void MainWindow::FailDrop() {
    const std::string message = CaughtErrorText();
    // The items after the one that failed are not built.
    next_ = drop_.size();
    // The label no longer shows the file as the one being built.
    if (building_) {
        status_ = tr("Failed: %1").arg(LocalText(*building_));
        label_->setToolTip(status_);  // whole, where the label shortens it
        PlaceLabelText();
    }
    ReportFailure(building_ ? status_ : tr("Nothing was built"), message);
}

void MainWindow::ReportFailure(const QString& heading, const std::string& message) {
    WriteErrorLine(message);
    // The view keeps what the box says, for a user who comes back to it.
    const QString text = QString::fromStdString(message);
    output_->EndBuild(output_->BeginBuild(heading), text, true);
    // Not said as a notice too: the box is an alert, which a screen reader
    // speaks as it shows.
    // Drops are refused while the box is up, however it ends.
    const ErrorBoxGate::Shown shown(gate_);
    errorBox_(message);
}
