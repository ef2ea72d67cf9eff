// What a screen reader and a keyboard user meet in the window: a notice of
// each build's end and of each failure, the window as a frame, the label
// related to the view, the links as accessible links that open their song,
// the colours as text attributes; Shift+F10 and the Menu key, F8 from error
// to error, Return on a whole "[path:line]", a caret and a focus frame that
// show.
#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "main_window.h"
#include "output_sections.h"
#include "output_view.h"
#include "shown_builds.h"
#include "view_colours.h"
#include "window_drops.h"

namespace {

std::vector<QAccessibleInterface*> ChildrenOfRole(QAccessibleInterface* parent, QAccessible::Role role) {
    std::vector<QAccessibleInterface*> found;
    for (int i = 0; i < parent->childCount(); ++i)
        if (QAccessibleInterface* child = parent->child(i); child != nullptr && child->role() == role)
            found.push_back(child);
    return found;
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY(OpenScripted(folder_, window_));
        window_->SetErrorBox([this](const std::string& message) { boxes_.push_back(message); });
        window_->Output()->SetLinkOpener([this](const QString& path) { opened_.push_back(path); });
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }
    void cleanup() {
        CloseWindow(window_, folder_);
        opened_.clear();
        boxes_.clear();
    }

    void eachEndIsANoticeAndAFailureTheBoxAlone() {
        // The window's notifications, each with its text, as a reader reads
        // them when they show (the real Orca hears them in the end-to-end
        // tests).
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(window_.get());
        const auto notices = [window] {
            QStringList texts;
            for (QAccessibleInterface* notice : ChildrenOfRole(window, QAccessible::Notification)) {
                if (!notice->state().invisible) return QStringList{"a notice is drawn"};
                texts.push_back(notice->text(QAccessible::Name));
            }
            return texts;
        };
        QCOMPARE(notices(), QStringList());
        const QByteArray good = Path("tune.asm"), bad = Path("bad.asm");
        WriteAll(good, "nop\n");
        WriteAll(bad, ";!rasm error 4\n");
        QVERIFY(Drop(*window_, FileUrl(good) + "\r\n" + FileUrl(bad)));
        QTRY_COMPARE(notices().size(), 2);
        QStringList ended = notices();
        ended.sort();  // the two builds end in either order
        QCOMPARE(ended,
                 (QStringList{"bad.asm: FAILED, the assembler ended with status 1", "tune.asm: done, status 0"}));
        // A failure before any assembler runs is told by the box alone: a
        // screen reader speaks the box as an alert, and a notice would say it
        // twice.
        QVERIFY(Drop(*window_, FileUrl(Path("missing.asm"))));
        QTRY_COMPARE(boxes_.size(), std::size_t{1});
        QCOMPARE(notices().size(), 2);
    }

    void windowLabelAndViewAreWhatTheyLookLike() {
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(window_.get());
        QCOMPARE(window->role(), QAccessible::Window);  // a frame to AT-SPI
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Zelq song complier"));
        QAccessibleInterface* view = QAccessible::queryAccessibleInterface(window_->Output());
        bool labelled = false;
        for (const auto& [other, relation] : view->relations(QAccessible::Label))
            labelled |= other->object() == LabelOf(*window_);
        QVERIFY(labelled);
        // Empty, the view describes what will come; then no more.
        QCOMPARE(view->text(QAccessible::Description), window_->Output()->PlaceholderText());
        QVERIFY(!window_->Output()->PlaceholderText().isEmpty());
        WriteAll(Path("tune.asm"), "nop\n");
        QVERIFY(Drop(*window_, FileUrl(Path("tune.asm"))));
        QTRY_VERIFY(Closed(Section(*window_, 1)));
        QCOMPARE(view->text(QAccessible::Description), QString());
    }

    void linksAreLinksWithTheirColours() {
        const QByteArray bad = Path("bad.asm");
        WriteAll(bad, ";!rasm error 4\n");
        QVERIFY(Drop(*window_, FileUrl(bad)));
        QTRY_VERIFY(Closed(Section(*window_, 1)));
        QAccessibleInterface* view = QAccessible::queryAccessibleInterface(window_->Output());
        const std::vector<QAccessibleInterface*> links = ChildrenOfRole(view, QAccessible::Link);
        QCOMPARE(links.size(), std::size_t{1});
        QAccessibleInterface* link = links.front();
        QCOMPARE(link->text(QAccessible::Name), QString::fromUtf8(bad) + ":4");
        QCOMPARE(link->parent(), view);
        QCOMPARE(view->indexOfChild(link), view->childCount() - 1);
        QVERIFY(view->rect().contains(link->rect()) && !link->rect().isEmpty());
        QCOMPARE(view->childAt(link->rect().center().x(), link->rect().center().y()), link);
        QAccessibleActionInterface* action = link->actionInterface();
        QVERIFY(action != nullptr);
        QCOMPARE(action->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        action->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(opened_, QStringList{QString::fromUtf8(bad)});

        // The text attributes: the link underlined, the error in red, the
        // closing line bold.
        QAccessibleTextInterface* text = view->textInterface();
        const QString all = text->text(0, text->characterCount());
        const auto attributesAt = [&](const QString& part, int* start = nullptr, int* end = nullptr) {
            int from = 0, to = 0;
            const QString found = text->attributes(static_cast<int>(all.indexOf(part)) + 1, &from, &to);
            if (start) *start = from;
            if (end) *end = to;
            return found.split(u';');
        };
        int start = 0, end = 0;
        const QStringList linked = attributesAt(QString::fromUtf8(bad) + ":4]", &start, &end);
        QVERIFY2(linked.contains("text-underline-type:single"), qPrintable(linked.join(u';')));
        QVERIFY(start <= all.indexOf(QString::fromUtf8(bad) + ":4") && end > start);
        const QStringList error = attributesAt(QStringLiteral("1 error"));
        const auto colourOf = [](const QStringList& attributes, const QString& name) {
            for (const QString& attribute : attributes)
                if (attribute.startsWith(name + ":rgb(")) {
                    const QStringList rgb = attribute.mid(name.size() + 5).chopped(1).split(u',');
                    return QColor(rgb[0].toInt(), rgb[1].toInt(), rgb[2].toInt());
                }
            return QColor();
        };
        const QColor red = colourOf(error, "color");
        QVERIFY2(red.isValid() && red.red() > 2 * red.green() && red.red() > 2 * red.blue(),
                 qPrintable(error.join(u';')));
        QCOMPARE(colourOf(error, "background-color"), window_->Output()->palette().color(QPalette::Base));
        QVERIFY(attributesAt(QStringLiteral("FAILED")).contains(QStringLiteral("font-weight:700")));
    }

    void keysOpenTheMenuAtTheCaret() {
        OutputView& view = *window_->Output();
        WriteAll(Path("tune.asm"), "nop\n");
        QVERIFY(Drop(*window_, FileUrl(Path("tune.asm"))));
        QTRY_VERIFY(Closed(Section(*window_, 1)));
        view.setFocus();
        const OutputView::Position caret = view.PositionOf(1, 3);
        view.SetCaret(caret);
        const QPoint expected = view.viewport()->mapToGlobal(view.CharacterRect(caret).bottomLeft());
        // Shift+F10, and the Menu key as the window system hands it on (a
        // context menu event for the keyboard, wherever the pointer is).
        const std::function<void()> keys[] = {
            [&] { QTest::keyClick(&view, Qt::Key_F10, Qt::ShiftModifier); },
            [&] {
                QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(5, 5), view.mapToGlobal(QPoint(5, 5)));
                QApplication::sendEvent(&view, &menuKey);
            },
        };
        for (const auto& press : keys) {
            QPoint shownAt;
            QStringList entries;
            QTimer::singleShot(0, [&] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (menu == nullptr) return;
                shownAt = menu->pos();
                for (QAction* action : menu->actions()) entries.push_back(action->text());
                menu->close();
            });
            press();
            QVERIFY2(entries.contains("&Copy") && entries.contains("&Open Songs…"), qPrintable(entries.join(u',')));
            QVERIFY2((shownAt - expected).manhattanLength() <= 2, qPrintable(QStringLiteral("at %1,%2, not %3,%4")
                                                                                 .arg(shownAt.x())
                                                                                 .arg(shownAt.y())
                                                                                 .arg(expected.x())
                                                                                 .arg(expected.y())));
        }
    }

    void f8GoesFromErrorToErrorAndReturnOpensTheWholePlace() {
        OutputView& view = *window_->Output();
        // What a screen reader is told as each F8 lands: the newest notice.
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(window_.get());
        const auto told = [window] {
            const auto notices = ChildrenOfRole(window, QAccessible::Notification);
            return notices.empty() ? QString() : notices.back()->text(QAccessible::Name);
        };
        view.setFocus();
        QTest::keyClick(&view, Qt::Key_F8);
        QCOMPARE(told(), QStringLiteral("no errors"));
        const QByteArray first = Path("first.asm"), second = Path("second.asm"), good = Path("good.asm");
        WriteAll(first, ";!rasm error 4\n");
        WriteAll(good, "nop\n");
        WriteAll(second, ";!rasm error 7\n");
        for (const QByteArray& song : {first, good, second}) {
            const int built = Section(*window_, 1).isEmpty() ? 1 : (Section(*window_, 2).isEmpty() ? 2 : 3);
            QVERIFY(Drop(*window_, FileUrl(song)));
            QTRY_VERIFY(Closed(Section(*window_, built)));
        }
        view.setFocus();
        view.SetCaret(view.PositionOf(0, 0));
        const QString firstPlace = QString::fromUtf8(first) + ":4", secondPlace = QString::fromUtf8(second) + ":7";
        // Each step also tells the error's whole line and where it stands,
        // and when it went round.
        const struct {
            Qt::KeyboardModifiers modifiers;
            QString selected;
            QString said;
        } steps[] = {{Qt::NoModifier, firstPlace, "error 1 of 2: "},
                     {Qt::NoModifier, secondPlace, "error 2 of 2: "},
                     {Qt::NoModifier, firstPlace, "wrapped to the first error; error 1 of 2: "},  // round again
                     {Qt::ShiftModifier, secondPlace, "wrapped to the last error; error 2 of 2: "},
                     {Qt::ShiftModifier, firstPlace, "error 1 of 2: "}};
        const QStringList lines = view.Text().split(u'\n');
        for (const auto& step : steps) {
            QTest::keyClick(&view, Qt::Key_F8, step.modifiers);
            QCOMPARE(view.SelectedText(), step.selected);
            const auto line = std::find_if(lines.begin(), lines.end(),
                                           [&](const QString& l) { return l.contains("[" + step.selected + "]"); });
            QVERIFY(line != lines.end());
            QCOMPARE(told(), step.said + *line);
        }
        // Return on every character of "[first.asm:4]", the brackets too.
        const QStringList rows = view.Text().split(u'\n');
        const QString place = "[" + firstPlace + "]";
        const int row = static_cast<int>(
            std::find_if(rows.begin(), rows.end(), [&](const QString& r) { return r.contains(place); }) - rows.begin());
        QVERIFY(row < rows.size());
        const int from = static_cast<int>(rows[row].indexOf(place));
        for (int column = from; column < from + place.size(); ++column) {
            view.SetCaret(view.PositionOf(row, column));
            QTest::keyClick(&view, Qt::Key_Return);
        }
        QCOMPARE(opened_.size(), place.size());
        QCOMPARE(opened_.count(QString::fromUtf8(first)), place.size());
        // Not from the words after it.
        view.SetCaret(view.PositionOf(row, from + static_cast<int>(place.size()) + 2));
        QTest::keyClick(&view, Qt::Key_Return);
        QCOMPARE(opened_.size(), place.size());
    }

    void caretAndFocusFrameShow() {
        OutputView& view = *window_->Output();
        WriteAll(Path("tune.asm"), "nop\n");
        QVERIFY(Drop(*window_, FileUrl(Path("tune.asm"))));
        QTRY_VERIFY(Closed(Section(*window_, 1)));
        const QColor base = view.palette().color(QPalette::Base);
        const OutputView::Position start = view.PositionOf(0, 0);
        view.setFocus();
        QTRY_VERIFY(view.hasFocus());
        view.SetCaret(start);
        const QRect first = view.CharacterRect(start);
        const auto drawn = [&] { return view.viewport()->grab().toImage(); };
        const QImage focused = drawn();
        // The caret: two columns of pixels just left of the first
        // character, drawn in the text's colour.
        const int y = first.center().y();
        for (int x : {first.left() - 1, first.left()})
            QVERIFY2(ContrastRatio(QColor(focused.pixel(x, y)), base) >= ViewColours::kLeastContrast,
                     qPrintable(QString::number(x)));
        // The focus frame: the viewport's edge, where nothing else is drawn,
        // as WCAG asks of a mark that is no text.
        const int middle = focused.height() / 2;
        for (int x : {0, focused.width() - 1})
            QVERIFY2(ContrastRatio(QColor(focused.pixel(x, middle)), base) >= ViewColours::kLeastFrameContrast,
                     qPrintable(QColor(focused.pixel(x, middle)).name()));
        // Without the focus, neither.
        window_->setFocus();
        QTRY_VERIFY(!view.hasFocus());
        const QImage unfocused = drawn();
        QCOMPARE(QColor(unfocused.pixel(first.left() - 1, y)), base);
        QCOMPARE(QColor(unfocused.pixel(0, middle)), base);
    }

private:
    QByteArray Path(const QString& name) const { return QFile::encodeName(folder_.filePath(name)); }

    QTemporaryDir folder_;
    std::unique_ptr<MainWindow> window_;
    QStringList opened_;
    std::vector<std::string> boxes_;
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
