// The output view on its own: it follows the end until scrolled away from,
// wraps long rows and still shows the last whole, and its text is selected
// and copied by keyboard and mouse alike.
#include "output_view.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTranslator>

#include "message_text.h"
#include "view_as_read.h"

namespace {

// Drives one OutputView through its own calls and through made-up key, mouse and accessibility
// requests, then compares rows, caret, selection, scroll bar and clipboard. Qt Test calls init
// before and cleanup after each test, so a test starts with an empty, shown view. BeginBuild gives
// the number that AddLines and EndBuild need, and writes the heading as a row; in a view with one
// build the lines therefore start at row 1. The line maker below numbers from `from`: three lines
// of "old " are "old 0" to "old 2".
std::vector<StyledLine> Lines(int count, const std::string& prefix, int from = 0) {
    std::vector<StyledLine> lines;
    for (int i = from; i < from + count; ++i) lines.push_back({{prefix + std::to_string(i), TerminalStyle()}});
    return lines;
}

}  // namespace

// Qt Test runs the private slots as tests, in the order they are declared. Helpers such as
// FillSmall stay outside the slots section, or they would run as tests too.
class OutputViewTest : public QObject {
    Q_OBJECT

private slots:
    // The fixed size keeps 200 lines from fitting and makes 300 characters wrap. If the window is
    // not exposed in time, QVERIFY fails here and the test itself is not run.
    void init() {
        view_ = std::make_unique<OutputView>();
        view_->resize(420, 300);
        view_->show();
        QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
    }
    // Called after a failed test as well, so no rows, caret or selection reach the next one.
    void cleanup() { view_.reset(); }

    void followsTheEndUntilScrolledAway() {
        QScrollBar* bar = view_->verticalScrollBar();
        const int build = view_->BeginBuild("Building a");
        view_->AddLines(build, Lines(200, "line "), false);
        // QTRY_ keeps the event loop running until the condition holds, so the range may be
        // brought up to date after AddLines has returned. A maximum over 100 puts the value 10
        // used below well away from the end.
        QTRY_VERIFY(bar->maximum() > 100);
        QCOMPARE(bar->value(), bar->maximum());
        // Scrolled up, it stays there while lines come.
        bar->setValue(10);
        const int before = bar->maximum();
        view_->AddLines(build, Lines(50, "more "), false);
        // Each short line takes one step of the bar, so 50 more lines raise the maximum by exactly
        // 50, and the 5 further below make that 55.
        QTRY_COMPARE(bar->maximum(), before + 50);
        QCOMPARE(bar->value(), 10);
        // At the end again, it follows again.
        bar->setValue(bar->maximum());
        view_->AddLines(build, Lines(5, "last "), false);
        QTRY_COMPARE(bar->maximum(), before + 55);
        QCOMPARE(bar->value(), bar->maximum());
    }

    void longRowsWrapAndTheLastStaysInSight() {
        const int build = view_->BeginBuild("Building long");
        std::vector<StyledLine> lines;
        // One letter repeated 300 times has no space to break at. The letter goes round after 26
        // rows: i = 26 is 'a' again.
        for (int i = 0; i < 40; ++i) lines.push_back({{std::string(300, static_cast<char>('a' + i % 26)), {}}});
        view_->AddLines(build, lines, false);
        view_->EndBuild(build, "long.asm: done, status 0", false);
        QScrollBar* bar = view_->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        // 42 rows: the heading, 40 long lines and the closing line. The check below then wants a
        // maximum from 38 to 40, which holds only if the bar counts whole rows and not the wrapped
        // lines within them.
        const int rows = static_cast<int>(view_->Text().count(u'\n')) + 1;
        // The last page: more than the last row, fewer rows than a page of
        // lines, since each takes several.
        QVERIFY(rows - bar->maximum() >= 2 && rows - bar->maximum() < 5);
        // Taken before any point is asked for, so the comparison further down covers all the
        // PointOf calls up to there.
        const int value = bar->value();
        const QPoint start = PointOf(*view_, view_->PositionOf(1, 0)),
                     later = PointOf(*view_, view_->PositionOf(1, 200));
        QVERIFY(later.y() > start.y());  // wrapped
        // Column 24 is the end of "long.asm: done, status 0", which has 24 characters.
        const QPoint end = PointOf(*view_, view_->PositionOf(rows - 1, 24));
        QCOMPARE(bar->value(), value);  // in sight already
        QVERIFY(end.y() > 0 && end.y() < view_->viewport()->height());
        // Up and Down go through a row's wrapped lines, then on to the next row.
        view_->setFocus();
        view_->SetCaret(view_->PositionOf(1, 3));
        QTest::keyClick(view_.get(), Qt::Key_Down);
        const OutputView::Position second = view_->Caret();
        QCOMPARE(second.row, view_->PositionOf(1, 0).row);
        QVERIFY(second.column > 3 && second.column < 300);
        QCOMPARE(PointOf(*view_, second).x(), PointOf(*view_, view_->PositionOf(1, 3)).x());
        // The limit of 20 makes a caret that is stuck fail the comparison below instead of looping
        // forever.
        for (int i = 0; i < 20 && view_->Caret().row == second.row; ++i) QTest::keyClick(view_.get(), Qt::Key_Down);
        QCOMPARE(view_->Caret(), view_->PositionOf(2, 3));
        // From the first wrapped line of row 2, Up goes to the last wrapped line of row 1, not to
        // its start.
        QTest::keyClick(view_.get(), Qt::Key_Up);
        QCOMPARE(view_->Caret().row, second.row);
    }

    void keyboardSelectsAndCopies() {
        FillSmall();
        view_->setFocus();
        view_->SetCaret(view_->PositionOf(1, 1));
        // The anchor stays after the "o" of "one". Down takes the caret to column 1 of "two", End
        // to column 3, so "ne", the row break and "two" are selected.
        QTest::keyClick(view_.get(), Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(view_.get(), Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClick(view_.get(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ne\ntwo"));
        // Across a row's end, both ways.
        view_->SetCaret(view_->PositionOf(2, 0));
        // The break between rows counts as one step: Left from column 0 gives column 3, the end of
        // "one", and Right comes back.
        QTest::keyClick(view_.get(), Qt::Key_Left);
        QCOMPARE(view_->Caret(), view_->PositionOf(1, 3));
        QTest::keyClick(view_.get(), Qt::Key_Right);
        QCOMPARE(view_->Caret(), view_->PositionOf(2, 0));
        QTest::keyClick(view_.get(), Qt::Key_Return);  // no link there: nothing happens
        QTest::keyClick(view_.get(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(view_.get(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("Building a\none\ntwo\nthree\na.asm: done, status 0"));
        QCOMPARE(view_->Text(), QGuiApplication::clipboard()->text());
    }

    void mouseSelectsAndADoubleClickTakesAWord() {
        FillSmall();
        const QPoint from = PointOf(*view_, view_->PositionOf(1, 0)), to = PointOf(*view_, view_->PositionOf(3, 2));
        QTest::mousePress(view_->viewport(), Qt::LeftButton, Qt::NoModifier, from);
        // A move has no button as its cause; the left button among those held is what makes it a
        // drag. Column 2 of "three" ends the selection after "th".
        QMouseEvent move(QEvent::MouseMove, to, view_->viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view_->viewport(), &move);
        QTest::mouseRelease(view_->viewport(), Qt::LeftButton, Qt::NoModifier, to);
        QCOMPARE(view_->SelectedText(), QStringLiteral("one\ntwo\nth"));
        QTest::mouseDClick(view_->viewport(), Qt::LeftButton, Qt::NoModifier, PointOf(*view_, view_->PositionOf(3, 2)));
        QCOMPARE(view_->SelectedText(), QStringLiteral("three"));
    }

    void aDragPastTheEdgeScrollsAndSelectsOn() {
        const int build = view_->BeginBuild("Building many");
        view_->AddLines(build, Lines(100, "line "), false);
        QScrollBar* bar = view_->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        // The view has followed the lines to the end, so it is put back to the top, where row 1 is
        // in sight to press on.
        bar->setValue(0);
        const QPoint from = PointOf(*view_, view_->PositionOf(1, 0));
        QTest::mousePress(view_->viewport(), Qt::LeftButton, Qt::NoModifier, from);
        const QPoint below(from.x(), view_->viewport()->height() + 5);
        // Each move below the edge scrolls one row, so five of them take the bar from 0 to 5.
        for (int i = 0; i < 5; ++i) {
            QMouseEvent move(QEvent::MouseMove, below, view_->viewport()->mapToGlobal(below), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view_->viewport(), &move);
        }
        QTest::mouseRelease(view_->viewport(), Qt::LeftButton, Qt::NoModifier, below);
        QCOMPARE(bar->value(), 5);
        const QStringList selected = view_->SelectedText().split(u'\n');
        QCOMPARE(selected.first(), QStringLiteral("line 0"));
        // Down to the last row now in sight: past those in sight at first.
        QVERIFY(selected.size() >= bar->pageStep() + 5);
    }

    void menuCopiesOnlyWhatIsSelected() {
        FillSmall();
        // Without a parent the actions no longer belong to the menu, which is deleted on return.
        // Each list must therefore be freed with qDeleteAll.
        const auto actions = [this] {
            std::unique_ptr<QMenu> menu = view_->StandardMenu();
            QList<QAction*> list = menu->actions();
            for (QAction* action : list) action->setParent(nullptr);  // outlives the menu
            return list;
        };
        QList<QAction*> menu = actions();
        QCOMPARE(menu.size(), 2);
        QVERIFY(!menu[0]->isEnabled() && menu[1]->isEnabled());
        menu[1]->trigger();  // Select All
        qDeleteAll(menu);
        menu = actions();
        QVERIFY(menu[0]->isEnabled());
        // The clipboard is shared by the whole program, and the keyboard test leaves this very
        // text on it. Without clearing, a Copy that did nothing would pass.
        QGuiApplication::clipboard()->clear();
        menu[0]->trigger();  // Copy
        QCOMPARE(QGuiApplication::clipboard()->text(), view_->Text());
        qDeleteAll(menu);
    }

    void itsOwnWordsAreTranslated() {
        QTranslator translator;
        QVERIFY(LoadTranslation(translator, "ja_JP.UTF-8"));
        QVERIFY(QCoreApplication::installTranslator(&translator));
        const int build = view_->BeginBuild("Building many");
        // Two lines more than are kept, so the note that takes their place, right after the
        // heading, must count 2.
        view_->AddLines(build, Lines(OutputView::kLinesKept + 2, "line "), false);
        const QString note = view_->SectionLines(build).value(1);
        std::unique_ptr<QMenu> menu = view_->StandardMenu();
        // The note and the menu were made while the translator was installed and keep their
        // Japanese text after it is gone.
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(menu->actions().value(0)->text(), QStringLiteral("コピー(&C)"));
        QCOMPARE(menu->actions().value(1)->text(), QStringLiteral("すべてを選択"));
        QCOMPARE(note, QStringLiteral("[保持していない前の行: 2]"));
    }

    void aSelectionOutlivesTheRowsBeforeItGoing() {
        const int first = view_->BeginBuild("Building first");
        view_->AddLines(first, Lines(3, "old "), false);
        view_->EndBuild(first, "first.asm: done, status 0", false);
        const int second = view_->BeginBuild("Building second");
        view_->AddLines(second, Lines(3, "new "), false);
        // The first build fills rows 0 to 4: heading, three lines, closing line. Row 5 is the
        // second heading, so "new 0" is row 6 and "new 1" row 7.
        view_->SetCaret(view_->PositionOf(6, 0));
        // With true, the caret moves and the anchor stays, as with Shift held.
        view_->SetCaret(view_->PositionOf(7, 5), true);
        QCOMPARE(view_->SelectedText(), QStringLiteral("new 0\nnew 1"));
        view_->ClearEnded();  // the first build's rows go; the selection is the same text
        QCOMPARE(view_->SelectedText(), QStringLiteral("new 0\nnew 1"));
        QCOMPARE(view_->SectionLines(second).value(1), QStringLiteral("new 0"));
    }

    void assistiveTechnologyReadsTheTextCaretAndSelection() {
        FillSmall();
        // Qt keeps the interface and deletes it; the test must not.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view_.get());
        QVERIFY(accessible != nullptr);
        QAccessibleTextInterface* text = accessible->textInterface();
        QVERIFY(text != nullptr);
        QVERIFY(accessible->state().readOnly && accessible->state().multiLine);
        QCOMPARE(text->characterCount(), view_->Text().size());
        QCOMPARE(text->text(0, text->characterCount()), view_->Text());
        // An offset is a place, both ways.
        const int two = static_cast<int>(view_->Text().indexOf(QStringLiteral("two")));
        // Offsets count the row breaks: "Building a" is 10 characters, "one" 3, with a break after
        // each, so "two" starts at 15 and its selection runs from 15 to 18.
        text->setCursorPosition(two);
        QCOMPARE(view_->Caret(), view_->PositionOf(2, 0));
        QCOMPARE(text->cursorPosition(), two);
        text->setSelection(0, two, two + 3);
        QCOMPARE(view_->SelectedText(), QStringLiteral("two"));
        int start = -1, end = -1;
        text->selection(0, &start, &end);
        QCOMPARE(std::make_pair(start, end), std::make_pair(two, two + 3));
        // The line may come with its break at the end, hence the trimming.
        QCOMPARE(text->textAtOffset(two + 1, QAccessible::LineBoundary, &start, &end).trimmed(), QStringLiteral("two"));
        // The box of a character in sight, and the character at its middle.
        const QRect box = text->characterRect(two + 1);
        QVERIFY(!box.isEmpty());
        // A point left of the middle gives the same offset whether the view picks the character
        // under it or the nearest gap between characters.
        QCOMPARE(text->offsetAtPoint(box.center() - QPoint(box.width() / 4, 0)), two + 1);
    }

private:
    // Gives five rows: heading, "one", "two", "three" and closing line. Tests rely on these row
    // numbers and lengths.
    void FillSmall() {
        const int build = view_->BeginBuild("Building a");
        view_->AddLines(build, {{{"one", {}}}, {{"two", {}}}, {{"three", {}}}}, false);
        view_->EndBuild(build, "a.asm: done, status 0", false);
    }

    std::unique_ptr<OutputView> view_;
};

// Widgets need the QApplication that this main creates. The .moc is included because the Q_OBJECT
// class is defined in a .cpp.
QTEST_MAIN(OutputViewTest)
#include "output_view_test.moc"
