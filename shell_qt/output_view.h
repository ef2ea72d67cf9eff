// The window's view of the assemblers' output: one section per build, kept
// together however the builds interleave in time: a heading, the lines of
// both streams as they come, drawn in their terminal colours, and a closing
// line. Each build keeps its last lines, and the view its last builds, so
// that memory stays bounded. Only the rows in sight are laid out and drawn,
// at most once a frame however fast the lines come. Its colours follow its
// palette; a name of a source file with a line number is a link that opens
// the file; text is selected and copied by mouse and keyboard alike.
#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QTextLayout>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "output_rows.h"

class QMenu;

class OutputView : public QAbstractScrollArea {
    Q_OBJECT

public:
    static constexpr int kLinesKept = 1000;  // of each build's output
    static constexpr int kBuildsKept = 100;  // finished ones are let go past that

    /// A place in the text: before character `column` of a row.
    struct Position {
        RowKey row;
        int column = 0;
        auto operator<=>(const Position&) const = default;
    };
    /// A link drawn in the view: its row, its columns and where it is.
    struct LinkInSight {
        RowKey row;
        RowLink link;
        QRect box;  // in the viewport, around its first character to its last
    };
    /// A run of characters in one style.
    struct StyledRun {
        int start = 0, end = 0;  // columns of its row
        QTextCharFormat format;
    };

    explicit OutputView(QWidget* parent = nullptr);
    ~OutputView() override;

    /// A new section at the end; returns its build's number.
    int BeginBuild(const QString& heading);
    /// Lines of the build's standard output, or of its error stream.
    void AddLines(int build, const std::vector<StyledLine>& lines, bool errorStream);
    /// The closing line; a failure is marked.
    void EndBuild(int build, const QString& closing, bool failed);
    /// Takes away the sections of the builds that have ended.
    void ClearEnded();

    bool IsEmpty() const { return rows_.Count() == 0; }
    /// The bytes of text kept.
    std::size_t KeptBytes() const { return rows_.Bytes(); }
    /// The whole text, a line a row, as it is copied.
    QString Text() const;
    QString SelectedText() const;
    void SelectAll();
    /// The selection, to the clipboard.
    void Copy() const;

    /// The place before `column` in row `row`, counted from the top.
    Position PositionOf(int row, int column) const;
    Position Caret() const { return caret_; }
    Position Anchor() const { return anchor_; }
    /// The keyboard's place; with `keepAnchor`, the selection reaches it.
    void SetCaret(const Position& at, bool keepAnchor = false);
    /// The box of the character after `at` in the viewport; empty when it
    /// is not in sight.
    QRect CharacterRect(const Position& at) const;
    /// The place nearest to a point of the viewport.
    Position PositionAtPoint(const QPoint& point) const;
    /// Brings the row of `at` into sight.
    void ScrollToPosition(const Position& at);
    /// The links of the rows in sight, in their order.
    std::vector<LinkInSight> LinksInSight() const;
    /// The run of text the character after `at` belongs to, as it is drawn.
    StyledRun RunAt(const Position& at) const;
    /// Opens the file a link names.
    void OpenLink(const QString& href);
    /// Selects the link of the next (or previous) line that tells of an
    /// error, or the whole line when it links nothing; from the last, the
    /// first comes again. False when there is none. Either way it tells
    /// ErrorReached what a screen reader says of it.
    bool GoToError(bool forward);

    /// Places as offsets in Text(), for assistive technology.
    int CharacterCount() const;
    int OffsetOf(const Position& at) const;
    Position PositionAtOffset(int offset) const;
    /// The text from one offset to another, read from those rows only.
    QString TextOf(int startOffset, int endOffset) const;

    void SetPlaceholderText(const QString& text);
    QString PlaceholderText() const { return placeholder_; }
    /// The view's own actions: Copy, Select All.
    std::unique_ptr<QMenu> StandardMenu();

    /// The text of the build's section, one line a row (for tests).
    QStringList SectionLines(int build) const { return rows_.SectionLines(build); }
    /// What opens a linked source file (for tests; the desktop's default
    /// application otherwise).
    void SetLinkOpener(std::function<void(const QString& path)> opener) { opener_ = std::move(opener); }

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void timerEvent(QTimerEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

signals:
    /// What F8 reached, in words: the error's whole line and where it
    /// stands ("error 2 of 5"), that it went round to the first or the
    /// last, or that there is none.
    void ErrorReached(const QString& spoken);

private:
    struct Laid {
        Row row;
        QTextLayout layout;
        int height = 0;
        unsigned used = 0;
    };
    struct Placed {
        int index;
        int y;
        const Laid* laid;
    };

    void Changed();
    void Refresh();
    void Forget();
    const Laid& LayOut(int index) const;
    QList<QTextLayout::FormatRange> FormatsOf(const Row& row) const;
    const QTextCharFormat& Format(StyleKey key) const;
    std::vector<Placed> PlacedRows() const;
    int TopIndex() const;
    void ScrollTo(int index);
    void EnsureVisible(int index);
    QString LinkAt(const QPoint& point) const;
    QString LinkNear(const Position& at) const;
    QPoint CaretPoint() const;
    void RequestMenuAtCaret();
    void DrawCaret(QPainter& painter, const Placed& row) const;
    void DrawFocusFrame(QPainter& painter) const;
    QString TextBetween(const Position& from, const Position& to) const;
    bool MoveCaret(QKeyEvent* event);
    void LineStep(bool up, int& index, int& column) const;
    void ShareSelection() const;
    void CaretMoved();

    const std::vector<int>& RowStarts() const;

    OutputRows rows_;
    unsigned revision_ = 0;               // of the text, for what is worked out from it
    mutable std::vector<int> rowStarts_;  // offsets of the rows in Text()
    mutable unsigned startsRevision_ = ~0u;
    RowKey top_;          // the first row in sight
    bool follow_ = true;  // the view follows the end unless scrolled away from it
    bool scrolling_ = false;
    Position caret_, anchor_;
    bool dragging_ = false;
    QString placeholder_;
    QBasicTimer refresh_;
    mutable std::map<RowKey, std::unique_ptr<Laid>> laidOut_;
    mutable unsigned generation_ = 0;
    mutable std::unordered_map<StyleKey, QTextCharFormat> formats_;
    std::function<void(const QString&)> opener_;
};
