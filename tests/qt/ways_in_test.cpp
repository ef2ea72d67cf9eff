// Every way a song reaches the window builds it exactly as a drop does: the
// same table of cases run against a drop, the file chooser (Ctrl+O) and the
// clipboard (Ctrl+V), with the order, the error box and its gate; the
// clipboards of GNOME Files and Dolphin, and text naming files; a failure
// kept in the view; the context menu.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include "main_window.h"
#include "output_sections.h"
#include "output_view.h"
#include "shown_builds.h"
#include "stand_in_records.h"
#include "window_drops.h"

namespace {

// The way is stored as an int in the test table and cast back before Give() takes it.
enum class Way { Drop, Chooser, Clipboard };

QByteArray UriList(const QList<QByteArray>& paths) {
    QByteArray list;
    for (const QByteArray& path : paths) list += FileUrl(path) + "\r\n";
    return list;
}

// The names as a user reads them: separators skipped, mnemonic marks taken out, and a shortcut
// after a tab cut off, so "&Copy\tCtrl+C" gives "Copy".
QStringList Texts(const QList<QAction*>& actions) {
    QStringList texts;
    for (const QAction* action : actions)
        if (!action->isSeparator()) texts.push_back(action->text().remove(u'&').section(u'\t', 0, 0));
    return texts;
}

}  // namespace

// Each test, and each row of a table, runs between its own init() and cleanup(), with a new folder
// and window. Songs go in through Give() or a key press; what came of them is read from the
// recorded starts, the error boxes caught in boxes_, and the sections of the output view.
class WaysInTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        records_ = StandInRecordsIn(folder_);
        QVERIFY(!records_.isEmpty());
        window_ = NewWindow([this](const std::string& message) {
            boxes_.push_back(message);
            // The hook is taken out of the member before it is called, so a second box raised
            // while it runs does not start it again. It runs inside the box's callback: to the
            // window, the box is up until the hook returns.
            if (whileBoxUp_) std::exchange(whileBoxUp_, nullptr)();  // once
        });
        // Read anew at each call, so a test sets chosen_ before it presses Ctrl+O.
        window_->SetFileChooser([this] { return chosen_; });
        window_->show();
        // Qt matches a window's shortcuts only while that window is active, and the tests press
        // Ctrl+O and Ctrl+V.
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }
    void cleanup() {
        // The window goes first, after its builds have ended: its callbacks use the members
        // cleared below, and its builds use the folder.
        CloseWindow(window_, folder_);
        boxes_.clear();
        chosen_.clear();
        // A hook may refer to locals of the test that set it. If its box never came, it must not
        // be left for the next test to run.
        whileBoxUp_ = nullptr;
    }

    void everyWayBuildsAsADrop_data() {
        // Items: "?x" a file that does not exist, "%x" a binary, any other a song.
        QTest::addColumn<int>("way");
        // "given" keeps the marks, "built" names the songs that must be built, in order, and an
        // empty "box" means that no error box may come. In "box", "@" stands for the test's
        // folder.
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<QStringList>("built");
        QTest::addColumn<QString>("box");
        const struct {
            const char* name;
            QStringList given, built;
            QString box;
        } rows[] = {
            {"one file", {"a.asm"}, {"a.asm"}, ""},
            {"three in their order", {"c.asm", "a.asm", "b.asm"}, {"c.asm", "a.asm", "b.asm"}, ""},
            {"a missing file ends it",
             {"a.asm", "?missing.asm", "c.asm"},
             {"a.asm"},
             "Cannot open file @/missing.asm: No such file or directory"},
            {"a binary ends it",
             {"%tune.bin", "c.asm"},
             {},
             "Cannot build the file @/tune.bin: it is not text, so it is no song source"},
        };
        // Each case is crossed with each way: four cases by three ways make twelve rows, with
        // names such as "one file, drop".
        for (const auto& row : rows)
            for (const auto& [way, name] : {std::pair{Way::Drop, "drop"}, std::pair{Way::Chooser, "chooser"},
                                            std::pair{Way::Clipboard, "clipboard"}})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QString::fromUtf8(row.name), name)))
                    << static_cast<int>(way) << row.given << row.built << row.box;
    }
    void everyWayBuildsAsADrop() {
        QFETCH(int, way);
        QFETCH(QStringList, given);
        QFETCH(QStringList, built);
        QFETCH(QString, box);
        QList<QByteArray> paths;
        for (const QString& item : given) {
            // The mark is no part of the name: "%tune.bin" becomes "tune.bin", and "a.asm" stays
            // whole.
            const QByteArray path = Path(item.mid(item.startsWith('?') || item.startsWith('%') ? 1 : 0));
            if (item.startsWith('%'))
                WriteAll(path, "\xc3\x50\xd5\x01\x02");
            else if (!item.startsWith('?'))
                WriteAll(path, "nop\n");
            // A missing file is added too, though nothing was written for it, so that the indexes
            // of paths match those of given.
            paths.push_back(path);
        }
        // Only a drop can be refused here; for the other ways Give() returns true once the keys
        // are sent, and the checks below show what was built.
        QVERIFY(Give(static_cast<Way>(way), paths));
        QList<QByteArray> expected;
        for (const QString& item : built) expected.push_back(Path(item));
        if (!box.isEmpty()) {
            QTRY_COMPARE(boxes_.size(), std::size_t{1});
            const QString message = QString(box).replace('@', folder_.path());
            QCOMPARE(QString::fromStdString(boxes_[0]), message);
            // The failure stays in the view after the box, in a section after
            // the builds before it, and the label says the file failed.
            const QString failed = QString::fromUtf8(paths[expected.size()]);
            // What was built is the head of what was given, so the file that failed is the one
            // right after it. With "a.asm", "?missing.asm", "c.asm" one song is built: paths[1] is
            // the missing file, and its section is number 2. A new row must keep to this, or the
            // index names the wrong file.
            QCOMPARE(Section(*window_, static_cast<int>(expected.size()) + 1),
                     (QStringList{"Failed: " + failed, message}));
            QCOMPARE(LabelOf(*window_)->toolTip(), "Failed: " + failed);
        }
        // The starts are compared as a list, so a song out of order, built twice or built after
        // the failure does not match.
        QTRY_COMPARE(RecordedSources(records_), expected);
        // Files given after the failure, and the binary itself, must not hold what starts with
        // this line. The missing file is passed over, as there is nothing to read.
        for (const QByteArray& path : paths)
            if (!expected.contains(path) && QFile::exists(QString::fromUtf8(path)))
                QVERIFY(!ReadAll(path).startsWith("org #d500"));
        // Checked after the builds were recorded, so a box raised on the way to them is counted.
        if (box.isEmpty()) QCOMPARE(boxes_.size(), std::size_t{0});
    }

    void noWayBuildsWhileTheBoxIsUp() {
        const QByteArray later = Path("later.asm");
        WriteAll(later, "nop\n");
        int refused = 0;
        // The hook uses this function's locals by reference; they are still alive when the box
        // comes, as the function is waiting for it further down.
        whileBoxUp_ = [&] {
            for (const Way way : {Way::Drop, Way::Chooser, Way::Clipboard}) refused += Give(way, {later}) ? 0 : 1;
            // What they queued runs while the box is still up.
            QCoreApplication::processEvents();
        };
        // No file of this name is written, so this drop is the one that raises the box and with it
        // runs the hook.
        QVERIFY(Give(Way::Drop, {Path("missing.asm")}));
        QTRY_COMPARE(boxes_.size(), std::size_t{1});
        QCOMPARE(refused, 1);  // the drop; the chooser and the clipboard build nothing either
        // The next song is built, and it alone: nothing given while the box was up.
        const QByteArray next = Path("next.asm");
        WriteAll(next, "nop\n");
        QVERIFY(Give(Way::Drop, {next}));
        // The list must hold next.asm alone; a start of later.asm, queued while the box was up,
        // would be a second entry.
        QTRY_COMPARE(RecordedSources(records_), QList<QByteArray>{next});
        QCOMPARE(ReadAll(later), QByteArray("nop\n"));
    }

    void fileManagersClipboardsPaste_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("prefix");
        QTest::newRow("text/uri-list") << "text/uri-list" << QByteArray();
        // This format has the operation on a line of its own before the URLs, which must not be
        // taken for a file.
        QTest::newRow("GNOME Files") << "x-special/gnome-copied-files" << QByteArray("copy\n");
        QTest::newRow("Dolphin") << "application/x-kde4-urilist" << QByteArray();
    }
    void fileManagersClipboardsPaste() {
        QFETCH(QString, format);
        QFETCH(QByteArray, prefix);
        const QByteArray b = Path("b.asm"), a = Path("a.asm");
        WriteAll(b, "nop\n");
        WriteAll(a, "nop\n");
        auto* data = new QMimeData;
        // Parted by a bare LF with none at the end, unlike the list from UriList(). b.asm stands
        // before a.asm, so sorting the names would fail the test.
        QByteArray list = prefix + FileUrl(b) + "\n" + FileUrl(a);
        data->setData(format, list);
        // The clipboard takes ownership of the data, so it is not deleted here.
        QGuiApplication::clipboard()->setMimeData(data);
        QTest::keyClick(window_.get(), Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(RecordedSources(records_), (QList<QByteArray>{b, a}));
    }

    void pastedTextThatNamesFilesBuildsThem_data() {
        // "@" stands for the test's folder.
        QTest::addColumn<QString>("text");
        QTest::newRow("a path from a terminal") << "@/b.asm\n";
        QTest::newRow("paths, one a line, blanks around") << "  @/b.asm \r\n\n@/a.asm\t\n";
        QTest::newRow("a file URL") << "file://@/b.asm";
        QTest::newRow("a path and a URL") << "@/b.asm\nfile://@/a.asm\n";
    }
    void pastedTextThatNamesFilesBuildsThem() {
        QFETCH(QString, text);
        const QByteArray b = Path("b.asm"), a = Path("a.asm");
        WriteAll(b, "nop\n");
        WriteAll(a, "nop\n");
        // replace() changes text itself, so the search for "a.asm" below sees the text as it was
        // pasted.
        QGuiApplication::clipboard()->setText(text.replace('@', folder_.path()));
        QTest::keyClick(window_.get(), Qt::Key_V, Qt::ControlModifier);
        // Every row names b.asm first; a.asm is expected only where the text has it.
        QList<QByteArray> expected{b};
        if (text.contains("a.asm")) expected.push_back(a);
        QTRY_COMPARE(RecordedSources(records_), expected);
        QVERIFY(boxes_.empty());
    }

    void clipboardWithoutAFileIsRefused_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("words") << "hello world";
        // The test does write a b.asm in its folder, so it is the missing folder in the name that
        // has it refused.
        QTest::newRow("a relative name") << "b.asm";
        QTest::newRow("a path that is not there") << "@/missing.asm";
        QTest::newRow("a folder") << "@";
        // One line that names no file refuses the whole text, even though the first line names a
        // song that exists.
        QTest::newRow("one line of two no file") << "@/b.asm\nhello";
        QTest::newRow("nothing") << "";
    }
    void clipboardWithoutAFileIsRefused() {
        QFETCH(QString, text);
        WriteAll(Path("b.asm"), "nop\n");
        // Kept to show that a refused paste leaves the label alone, where a file that fails to
        // build changes its tooltip.
        const QString before = LabelOf(*window_)->text();
        QGuiApplication::clipboard()->setText(text.replace('@', folder_.path()));
        QTest::keyClick(window_.get(), Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(boxes_.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(boxes_[0]), QStringLiteral("The clipboard holds no file"));
        QCOMPARE(Section(*window_, 1), (QStringList{"Nothing was built", "The clipboard holds no file"}));
        QCOMPARE(LabelOf(*window_)->text(), before);
        QCOMPARE(RecordedSources(records_), QList<QByteArray>{});
    }

    void contextMenuOffersEveryWayIn() {
        QCOMPARE(Texts(window_->ContextMenu(false)->actions()),
                 (QStringList{"Open Songs…", "Paste Songs", "Clear Output"}));
        // Over the output view the menu has the view's own items as well, so only some names and
        // the last one are checked.
        const QStringList overView = Texts(window_->ContextMenu(true)->actions());
        QVERIFY(overView.contains("Copy") && overView.contains("Select All"));
        QVERIFY(overView.endsWith("Clear Output"));
        // Clear Output takes away what ended.
        const QByteArray song = Path("a.asm");
        WriteAll(song, "nop\n");
        QVERIFY(Give(Way::Chooser, {song}));
        // The build has to end first, since Clear Output is checked here on sections that have
        // ended.
        QTRY_VERIFY(Closed(Section(*window_, 1)));
        // Through a menu's own item, as a user picks it.
        const std::unique_ptr<QMenu> menu = window_->ContextMenu(false);
        menu->actions().back()->trigger();
        QVERIFY(window_->Output()->IsEmpty());
    }

    // Each menu has items of its own, with the window's shortcuts: to a
    // screen reader, an item of a later menu is as alive as the first
    // menu's (one shared action's accessible object goes with its first
    // menu, and the item then says nothing).
    void everyMenuItemStaysAliveToAScreenReader() {
        QStringList first;
        {
            // The block destroys this menu and its items before the next menu is made. Without
            // that, items shared between menus would still be alive and the test would show
            // nothing.
            const std::unique_ptr<QMenu> menu = window_->ContextMenu(false);
            QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(menu.get());
            for (int i = 0; i < shown->childCount(); ++i) first.push_back(shown->child(i)->text(QAccessible::Name));
        }
        QCOMPARE(first, (QStringList{"Open Songs…", "Paste Songs", "Clear Output"}));
        // The menus alternate: off the view, over it, and off it again.
        for (int time = 0; time < 3; ++time) {
            const std::unique_ptr<QMenu> menu = window_->ContextMenu(time % 2 == 1);
            QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(menu.get());
            QStringList names;
            for (int i = 0; i < shown->childCount(); ++i) {
                QAccessibleInterface* item = shown->child(i);
                QVERIFY(item->isValid());
                if (item->role() != QAccessible::Separator) names.push_back(item->text(QAccessible::Name));
            }
            // The window's three items come last in either menu. With five names, mid(2) gives the
            // last three; the check of the size comes first, for a menu with fewer.
            QVERIFY2(names.size() >= 3 && names.mid(names.size() - 3) == first, qPrintable(names.join(", ")));
            QCOMPARE(menu->actions().first()->shortcut(),
                     time % 2 == 1 ? QKeySequence(QKeySequence::Copy) : QKeySequence(QKeySequence::Open));
            // An action in the window's own list would be one shared with the window, not the
            // menu's own.
            for (QAction* action : menu->actions()) QVERIFY(!window_->actions().contains(action));
        }
    }

private:
    // The name as the bytes the file system has, which is what WriteAll(), FileUrl() and the
    // recorded sources are compared by.
    QByteArray Path(const QString& name) const { return QFile::encodeName(folder_.filePath(name)); }

    // The songs given the way a user does: dropped, chosen after Ctrl+O, or
    // copied and pasted with Ctrl+V. False for a drop the window refused.
    bool Give(Way way, const QList<QByteArray>& paths) {
        switch (way) {
            case Way::Drop:
                return Drop(*window_, UriList(paths));
            case Way::Chooser:
                // Filled before the key press, because the chooser set in init() hands over
                // chosen_ as it is at that moment.
                chosen_.clear();
                for (const QByteArray& path : paths) chosen_.push_back(QFile::decodeName(path));
                QTest::keyClick(window_.get(), Qt::Key_O, Qt::ControlModifier);
                return true;
            case Way::Clipboard: {
                auto* data = new QMimeData;
                data->setData(QStringLiteral("text/uri-list"), UriList(paths));
                QGuiApplication::clipboard()->setMimeData(data);
                QTest::keyClick(window_.get(), Qt::Key_V, Qt::ControlModifier);
                return true;
            }
        }
        // Reached only by a value that is none of the three ways.
        return false;
    }

    // Replaced by cleanup() after each test, so paths made by Path() hold for one test only.
    QTemporaryDir folder_;
    QString records_;
    // Its callbacks use the members below, which are destroyed before it; cleanup() has reset it
    // by then.
    std::unique_ptr<MainWindow> window_;
    // The messages of the error boxes, in the order they came up.
    std::vector<std::string> boxes_;
    QStringList chosen_;
    std::function<void()> whileBoxUp_;
};

QTEST_MAIN(WaysInTest)
#include "ways_in_test.moc"
