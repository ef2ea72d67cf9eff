// The Linux program's window driven in-process: its sizes, its label, drops
// delivered as real drop events, and the error box.
#include "main_window.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <cstdio>

#include "error_report.h"
#include "message_text.h"
#include "output_sections.h"
#include "output_view.h"
#include "shown_builds.h"
#include "stand_in_records.h"
#include "window_drops.h"

namespace {

// A lock on a song as another build holds it, until released.
class HeldLock {
public:
    // Takes an exclusive flock on the song, blocking until it is granted. Any failure leaves fd_
    // at -1, whether open failed or Release closed the descriptor after flock did, so a test has
    // to check Held() before it relies on the lock. Opening for reading is enough for LOCK_EX, and
    // O_CLOEXEC keeps an assembler started meanwhile from inheriting the descriptor and with it
    // the lock.
    explicit HeldLock(const QByteArray& path) : fd_(open(path.constData(), O_RDONLY | O_CLOEXEC)) {
        if (fd_ >= 0 && flock(fd_, LOCK_EX) != 0) Release();
    }
    ~HeldLock() { Release(); }
    // A copy would close the same descriptor a second time, so copying is ruled out.
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    bool Held() const { return fd_ >= 0; }
    void Release() {
        // Closing the only descriptor of this open gives up the flock. The -1 set afterwards makes
        // a second call do nothing, which matters because the destructor runs Release again after
        // a test has called it.
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// Gives value * height / 12 rounded to the nearest whole number, in integers: doubling both sides
// lets half the divisor, 12 of 24, be added before the division. With height 13, 59 gives (1534 +
// 12) / 24 = 64 where the exact value is 63.9, and 255 gives 6642 / 24 = 276 for 276.25. It rounds
// this way for values that are not negative.
int Scaled(int value, int height) { return (2 * value * height + 12) / 24; }

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        records_ = StandInRecordsIn(folder_);
        QVERIFY(!records_.isEmpty());
        // The handler only stores the message, so a failing build opens no modal box that would
        // hold up the test.
        window_ = ShownWindow([this](const std::string& message) { boxes_.push_back(message); });
        QVERIFY(window_);
    }
    void cleanup() {
        // The window may be gone already: the test that closes it during a wait resets window_
        // itself, so a null pointer can arrive here.
        CloseWindow(window_, folder_);
        boxes_.clear();
    }

    void sizesFollowTheHeightOfZero_data() {
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("small font") << 11;
        QTest::newRow("large font") << 26;
    }
    // Builds a window under another application font and works out the expected sizes from the
    // height of "0" in the font that window really has, not from pixelSize.
    void sizesFollowTheHeightOfZero() {
        QFETCH(int, pixelSize);
        const QFont before = QApplication::font();
        QFont font = before;
        font.setPixelSize(pixelSize);
        QApplication::setFont(font);
        MainWindow window;
        // Restored before the first check, because a failing check returns from the function and
        // would leave the changed font to the tests that follow.
        QApplication::setFont(before);
        const int height = QFontMetrics(window.font()).size(Qt::TextSingleLine, QStringLiteral("0")).height();
        // More than 5 for the 11 pixel font and more than 13 for the 26 pixel one, so that the
        // comparisons below cannot pass on a degenerate height.
        QVERIFY(height > pixelSize / 2);
        const QSize client(Scaled(255, height), Scaled(59, height));
        // The designed size is the least; it opens at the size it works at.
        QCOMPARE(window.minimumSize(), client);
        // Twice the least width and six times the least height: a height of 13 gives a least size
        // of 276 by 64 and an opening size of 552 by 384.
        QCOMPARE(window.size(), QSize(2 * client.width(), 6 * client.height()));
        QCOMPARE(LabelOf(window)->pos(), QPoint(Scaled(8, height), Scaled(8, height)));
        QCOMPARE(LabelOf(window)->height(), LabelOf(window)->sizeHint().height());
    }

    // The window description's English label reads in the user's language.
    void labelSpeaksTheUsersLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ja") << "ja" << QStringLiteral("asm ファイルをここにドラッグしてください。");
        QTest::newRow("fr") << "fr" << QStringLiteral("Faites glisser un fichier asm ici.");
        QTest::newRow("de") << "de" << QStringLiteral("Ziehen Sie eine asm-Datei hierher.");
        QTest::newRow("es") << "es" << QStringLiteral("Arrastre aquí un fichero asm.");
    }
    void labelSpeaksTheUsersLanguage() {
        QFETCH(QString, language);
        QFETCH(QString, shown);
        QTranslator translator;
        QVERIFY(LoadTranslation(translator, language.toStdString()));
        // Has to be in place before the window is constructed, since the label is expected to read
        // its text then. It is removed again before the comparison, so a mismatch does not leave
        // later tests in a foreign language, and the label has to keep its text through the
        // removal.
        QVERIFY(QCoreApplication::installTranslator(&translator));
        const MainWindow window;
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(LabelOf(window)->text(), shown);
    }

    void windowIsTheProgramsWindow() {
        QCOMPARE(window_->windowTitle(), QStringLiteral("Zelq song complier"));
        QCOMPARE(LabelOf(*window_)->text(), QStringLiteral("Drag asm file to here."));
        QVERIFY(!(window_->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(window_->windowFlags() & Qt::WindowMinimizeButtonHint);
        // Every size of the hicolor set the package installs: sharp in a
        // task bar at any scale.
        QList<QSize> sizes = window_->windowIcon().availableSizes();
        // The order of availableSizes is not relied on. The icons are square, so sorting by width
        // is enough.
        std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
        QCOMPARE(sizes, (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
    }

    void labelShortensALongPathInItsMiddleKeepingTheName_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("nameWhole");
        // In the first row the folder is what is too long, so the name can stay whole. In the
        // second the name alone exceeds the label and only its end can survive. Both names hold an
        // ampersand, which must reach the label unchanged.
        QTest::newRow("long folder") << QString(90, 'd') << "Tom & Jerry.asm" << true;
        QTest::newRow("long name") << "d"
                                   << "Tom & Jerry " + QString(150, 'x') + ".asm" << false;
    }
    void labelShortensALongPathInItsMiddleKeepingTheName() {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(bool, nameWhole);
        QVERIFY(QDir(folder_.path()).mkpath(folder));
        const QString whole = folder_.filePath(folder + '/' + name);
        const QByteArray path = QFile::encodeName(whole);
        WriteAll(path, "nop\n");
        // Taken before the drop, to show later that a long path is shortened on one line and does
        // not make the label taller.
        const int lineHeight = LabelOf(*window_)->height();
        QVERIFY(Drop(*window_, FileUrl(path)));
        QTRY_COMPARE(RecordedSources(records_).size(), 1);
        const QString shown = LabelOf(*window_)->text();
        QCOMPARE(LabelOf(*window_)->toolTip(), whole);
        // 0x2026 is the ellipsis put where the middle was cut out. The checks around it pin both
        // ends: the first four characters of the folder, and at least the ".asm" of the name.
        QVERIFY(shown.contains(QChar(0x2026)));
        QVERIFY(shown.startsWith(folder_.path().left(4)));
        QCOMPARE(shown.endsWith('/' + name), nameWhole);
        QVERIFY(shown.endsWith(name.right(4)));
        QCOMPARE(LabelOf(*window_)->height(), lineHeight);
        QVERIFY(LabelOf(*window_)->geometry().right() < window_->width());
        // A wider window shows more of it; the whole path where it fits.
        window_->resize(window_->fontMetrics().horizontalAdvance(whole) + 4 * LabelOf(*window_)->x(),
                        window_->height());
        // The new width is that of the whole path plus four times the label's left offset, which
        // leaves room to spare beside it. The label is given time to follow the resize.
        QTRY_COMPARE(LabelOf(*window_)->text(), whole);
    }

    void windowOpensAtTheSizeItWorksAtAndKeepsIt() {
        // The output is in sight from the start, with a line that says what
        // comes there, and a build does not change the window's size: a
        // file manager that keeps a drop target's first size still finds
        // all of it.
        const QSize opened = window_->size();
        QVERIFY(window_->Output()->isVisible());
        QVERIFY(!window_->Output()->PlaceholderText().isEmpty());
        // A window of fixed size would have a small maximum; this one must stay free to grow.
        QVERIFY(window_->maximumSize().width() > 10000 && window_->maximumSize().height() > 10000);
        QVERIFY(window_->Output()->geometry().top() > LabelOf(*window_)->geometry().bottom());
        QVERIFY(window_->Output()->geometry().bottom() < window_->height());
        const QByteArray path = Path("tune.asm");
        WriteAll(path, "nop\n");
        QVERIFY(Drop(*window_, FileUrl(path)));
        QTRY_COMPARE(RecordedSources(records_).size(), 1);
        QTRY_VERIFY(!window_->Output()->IsEmpty());
        QCOMPARE(window_->size(), opened);
    }

    // A list with no entry is still accepted as a drop. The message goes to the label, with no
    // error box and no assembler run.
    void dropWithoutAFileSaysSo() {
        QVERIFY(Drop(*window_, "\r\n"));
        QTRY_COMPARE(LabelOf(*window_)->text(), QStringLiteral("The drop brought no file."));
        QCOMPARE(boxes_.size(), std::size_t{0});
        QCOMPARE(RecordedSources(records_), QList<QByteArray>{});
    }

    void dropIsTakenAtOnceAndBuiltFromTheEventLoop() {
        const QByteArray path = Path("tune.asm");
        WriteAll(path, "nop\n");
        QVERIFY(Drop(*window_, FileUrl(path)));
        // The file manager has its answer before anything is built.
        QCOMPARE(ReadAll(path), QByteArray("nop\n"));
        QTRY_COMPARE(RecordedSources(records_), QList<QByteArray>{path});
        // The build saves the song in place, with an org line put first and LF turned into CRLF.
        // This is read without another wait, as the save comes before the assembler's run that was
        // just recorded.
        QCOMPARE(ReadAll(path), QByteArray("org #d500\r\nnop\r\n"));
        const StandInRecord record = ReadRecords(records_).front();
        QCOMPARE(record.value("arg2"), QByteArray("-o"));
        QCOMPARE(record.value("arg3"), Path("tune"));
        // The four count the program's own name: then come the source, "-o" and the output name,
        // which is the song's path without ".asm".
        QCOMPARE(record.value("argc"), QByteArray("4"));
    }

    void aSongLockedByAnotherBuildWaitsWithoutStoppingTheWindow() {
        // Another build holds the song, as a second zelq-conv would: the
        // window says so, and goes on taking drops, which follow in turn.
        const QByteArray a = Path("a.asm"), b = Path("b.asm");
        WriteAll(a, "nop\n");
        WriteAll(b, "nop\n");
        // The lock is advisory, so the test itself can still read the song while it is held.
        HeldLock held(a);
        QVERIFY(held.Held());
        QVERIFY(Drop(*window_, FileUrl(a)));
        const QString waiting = "Waiting for another build of " + QString::fromUtf8(a) + " to save it";
        // Whole in the tooltip; the label shortens a long path in its middle.
        QTRY_COMPARE(LabelOf(*window_)->toolTip(), waiting);
        QVERIFY(LabelOf(*window_)->text().startsWith("Waiting for another build of "));
        QVERIFY(LabelOf(*window_)->text().endsWith("a.asm to save it"));
        QTRY_COMPARE(Section(*window_, 1), (QStringList{waiting, "This build follows once it has"}));
        QVERIFY(Drop(*window_, FileUrl(b)));
        // The window repaints meanwhile.
        const QImage before = window_->grab().toImage();
        window_->resize(window_->width() + 40, window_->height());
        QTRY_VERIFY(window_->grab().toImage() != before);
        // Song b is not locked, yet it has not been built either: it stays queued behind a, which
        // keeps the drops in their order.
        QCOMPARE(RecordedSources(records_), QList<QByteArray>{});
        QCOMPARE(ReadAll(a), QByteArray("nop\n"));
        held.Release();
        QTRY_COMPARE(RecordedSources(records_), (QList<QByteArray>{a, b}));
        QCOMPARE(ReadAll(a), QByteArray("org #d500\r\nnop\r\n"));
        QCOMPARE(ReadAll(b), QByteArray("org #d500\r\nnop\r\n"));
        QVERIFY(boxes_.empty());
    }

    void aWindowClosedWhileASongWaitsLeavesTheSong() {
        const QByteArray a = Path("a.asm");
        WriteAll(a, "nop\n");
        HeldLock held(a);
        QVERIFY(Drop(*window_, FileUrl(a)));
        QTRY_VERIFY(LabelOf(*window_)->text().startsWith("Waiting for another build of "));
        // The window goes first and the lock second. The other way round, the waiting build could
        // get its turn and change the song.
        window_.reset();
        held.Release();
        QCOMPARE(ReadAll(a), QByteArray("nop\n"));
        QCOMPARE(RecordedSources(records_), QList<QByteArray>{});
    }

    void itemsAreBuiltInTheirOrder() {
        // Not in alphabetical order, so a sorted list would be noticed. One name has a space,
        // which must survive the URL, and one has no extension.
        const QList<QByteArray> paths{Path("c.asm"), Path("a song.asm"), Path("b")};
        QByteArray list;
        for (const QByteArray& path : paths) {
            WriteAll(path, "nop\n");
            list += FileUrl(path) + "\r\n";
        }
        // In a text/uri-list a line that starts with "#" is a comment and must not be taken for an
        // item.
        QVERIFY(Drop(*window_, "# from a file manager\r\n" + list));
        QTRY_COMPARE(RecordedSources(records_), paths);
        for (const QByteArray& path : paths) QCOMPARE(ReadAll(path), QByteArray("org #d500\r\nnop\r\n"));
        QCOMPARE(LabelOf(*window_)->toolTip(), QString::fromUtf8(paths.back()));
        QVERIFY(boxes_.empty());
    }

    void firstFailureEndsTheDrop_data() {
        // "@" stands for the test's folder. A name with ':' is quoted, as
        // coreutils quote it, so that it never reads as the message's own.
        QTest::addColumn<QByteArray>("failing");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("missing file") << QByteArray("file://@/missing.asm")
                                      << QByteArray("Cannot open file @/missing.asm: No such file or directory");
        QTest::newRow("folder") << QByteArray("file://@/") << QByteArray("Cannot open file @/: Is a directory");
        QTest::newRow("other scheme") << QByteArray("https://example.com/tune.asm")
                                      << QByteArray(
                                             "Cannot open file 'https://example.com/tune.asm': Not the name of "
                                             "a local file");
        QTest::newRow("other host") << QByteArray("file://elsewhere.example/tune.asm")
                                    << QByteArray(
                                           "Cannot open file 'file://elsewhere.example/tune.asm': Not the name "
                                           "of a local file");
        // Decoded, %00 would end a C string early and name the file "a" instead, so the item is
        // refused and the message quotes the URL undecoded.
        QTest::newRow("NUL in the name") << QByteArray("file://@/a%00b.asm")
                                         << QByteArray(
                                                "Cannot open file 'file://@/a%00b.asm': Not the name of a "
                                                "local file");
    }
    // Drops three items of which the middle one fails: the first is built, the failure gives one
    // message, and the third is left as it was.
    void firstFailureEndsTheDrop() {
        QFETCH(QByteArray, failing);
        QFETCH(QByteArray, message);
        const QByteArray dir = QFile::encodeName(folder_.path());
        failing.replace('@', dir);
        message.replace('@', dir);
        const QByteArray before = Path("before.asm"), after = Path("after.asm");
        WriteAll(before, "nop\n");
        WriteAll(after, "nop\n");
        QVERIFY(Drop(*window_, FileUrl(before) + "\r\n" + failing + "\r\n" + FileUrl(after) + "\r\n"));
        QTRY_COMPARE(boxes_.size(), std::size_t{1});
        QCOMPARE(QByteArray::fromStdString(boxes_[0]), message);
        QCOMPARE(ReadAll(before), QByteArray("org #d500\r\nnop\r\n"));
        QCOMPARE(ReadAll(after), QByteArray("nop\n"));
        // The assembler's record may arrive later than the box, so this waits although the song
        // has been saved already.
        QTRY_COMPARE(RecordedSources(records_), QList<QByteArray>{before});
        // The window stays and takes the next drop.
        QVERIFY(Drop(*window_, FileUrl(after)));
        // The failure ended only its own drop: the song that was skipped builds when it is dropped
        // again.
        QTRY_COMPARE(RecordedSources(records_), (QList<QByteArray>{before, after}));
        QCOMPARE(boxes_.size(), std::size_t{1});
    }

    void nonUtf8NameBuildsThatVeryFile() {
        // Neither 0xe9 nor 0xff forms valid UTF-8 here, so the name is put together from bytes;
        // going through a QString could change it. The record is compared in hex for the same
        // reason.
        const QByteArray path = QFile::encodeName(folder_.path()) + "/caf\xe9 \xff.asm";
        WriteAll(path, "nop\n");
        // Slashes are left alone so that the path keeps its structure; the space and the two odd
        // bytes become percent escapes.
        QVERIFY(Drop(*window_, "file://" + path.toPercentEncoding("/")));
        QTRY_COMPARE(RecordedSources(records_).size(), 1);
        QCOMPARE(ReadRecords(records_).front().value("arg1.hex"), path.toHex());
        QCOMPARE(ReadAll(path), QByteArray("org #d500\r\nnop\r\n"));
        std::remove(path.constData());  // a name QTemporaryDir cannot spell
    }

    void realErrorBoxRefusesDropsWhileItIsUp() {
        // Replaces the recording handler from init with the real modal box, which runs an event
        // loop of its own until it is answered.
        window_->SetErrorBox([this](const std::string& message) { ShowErrorBox(window_.get(), message); });
        const QByteArray later = Path("later.asm");
        WriteAll(later, "nop\n");
        // laterTaken starts out true, so the check at the end can pass only if the callback ran
        // and the drop was really refused.
        bool seen = false, laterTaken = true, boxUpDuringDrop = false;
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int buttons = 0;
        // Answers the box from within its own event loop, once it is there.
        QTimer poll;
        // The timer still fires inside the box's event loop, which is the only way to act while
        // the box is up. The callback refers to locals declared before the timer, which therefore
        // outlive it.
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Ticks before the box appears find no message box, and ticks after the first answer
            // are ignored.
            if (box == nullptr || seen) return;
            seen = true;
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = static_cast<int>(box->buttons().size());
            boxUpDuringDrop = QApplication::activeModalWidget() == box;
            laterTaken = Drop(*window_, FileUrl(later));
            // Comes last, because it ends the box: everything wanted from it has been copied by
            // now.
            box->button(QMessageBox::Ok)->click();
        });
        poll.start(10);
        QVERIFY(Drop(*window_, FileUrl(Path("missing.asm"))));
        QTRY_VERIFY(seen);
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
        QCOMPARE(title, QStringLiteral("Zelq song complier"));  // the program's name, as its window's
        // A path too long for the screen is shortened in its middle, the name kept.
        const QString whole =
            "Cannot open file " + QString::fromUtf8(Path("missing.asm")) + ": No such file or directory.";
        QVERIFY2(text == whole || (text.startsWith("Cannot open file /") && text.contains(QChar(0x2026)) &&
                                   text.endsWith("/missing.asm: No such file or directory.")),
                 qPrintable(text));
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(buttons, 1);
        QVERIFY(boxUpDuringDrop);
        QVERIFY(!laterTaken);
        // Nothing of the refused drop was built, now the box is gone either.
        QCOMPARE(ReadAll(later), QByteArray("nop\n"));
        QVERIFY(RecordedSources(records_).isEmpty());
    }

    void errorBoxFitsALongNameOnTheScreen() {
        // 7 + 3989 + 4 makes a path of 4000 characters, far wider than a screen. The file need not
        // exist, as only the box is tested.
        const std::string path = "/songs/" + std::string(3989, 'n') + ".asm";
        const auto box = NewErrorBox(window_.get(), "Cannot open file " + path);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        QVERIFY(box->width() <= box->screen()->availableGeometry().width());
        QVERIFY(box->text().startsWith("Cannot open file /songs/"));
        QVERIFY(box->text().contains(QChar(0x2026)));
        // The full stop is added by the box; the message passed in has none.
        QVERIFY(box->text().endsWith("nnnn.asm."));
    }

    void dropTakenBeforeTheBoxIsBuiltAfterIt() {
        const QByteArray later = Path("later.asm");
        WriteAll(later, "nop\n");
        bool laterBuiltDuringBox = true;
        // The flag starts out true and only this handler can clear it, so the test also fails if
        // no error was reported.
        window_->SetErrorBox([&](const std::string&) { laterBuiltDuringBox = !RecordedSources(records_).isEmpty(); });
        // Both taken before the event loop builds the first.
        QVERIFY(Drop(*window_, FileUrl(Path("missing.asm"))));
        QVERIFY(Drop(*window_, FileUrl(later)));
        // The failure of the first drop does not cancel the second, which was taken as a drop of
        // its own.
        QTRY_COMPARE(RecordedSources(records_), QList<QByteArray>{later});
        QVERIFY(!laterBuiltDuringBox);
    }

private:
    // Gives the name as the bytes the file system uses, the form in which the records and messages
    // are compared.
    QByteArray Path(const char* name) const { return QFile::encodeName(folder_.filePath(QString::fromUtf8(name))); }

    // Declared before window_, so it is destroyed after it and the folder outlasts the window.
    QTemporaryDir folder_;
    QString records_;
    std::unique_ptr<MainWindow> window_;
    std::vector<std::string> boxes_;
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// must be complete before it.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
