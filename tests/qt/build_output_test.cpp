// The window's view of the assemblers' output, with the stand-in assembler
// following a script in each song: builds side by side whose output
// interleaves in time, a failure, a printer of 50 MB, and a window closed
// while an assembler still runs.
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "main_window.h"
#include "output_sections.h"
#include "output_view.h"
#include "shown_builds.h"
#include "view_as_read.h"
#include "window_drops.h"

namespace {

bool Exists(const QByteArray& path) { return QFileInfo::exists(QFile::decodeName(path)); }

QStringList Only(const QStringList& lines, const QString& prefix) {
    QStringList kept;
    for (const QString& line : lines)
        if (line.startsWith(prefix)) kept.push_back(line);
    return kept;
}

}  // namespace

class BuildOutputTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(OpenScripted(folder_, window_)); }
    void cleanup() { CloseWindow(window_, folder_); }

    void buildsSideBySideKeepTheirLinesTogether() {
        // a and b hand over to each other, so that their lines alternate in
        // time: a1, b1, a2, b2.
        const QByteArray a = Path("a.asm"), b = Path("b.asm");
        const QByteArray aSaid = Path("a-said"), bSaid = Path("b-said"), aDone = Path("a-done");
        WriteAll(a, ";!out a1\n;!touch " + aSaid + "\n;!wait " + bSaid +
                        "\n;!err a-warning\n;!part a2 with\n"
                        ";!out out a line end\n;!touch " +
                        aDone + "\n;!exit 1\n");
        WriteAll(b, ";!wait " + aSaid + "\n;!out b1\n;!touch " + bSaid + "\n;!wait " + aDone +
                        "\n;!out b2\n;!output .bin\n");
        QVERIFY(Drop(*window_, FileUrl(a) + "\r\n" + FileUrl(b) + "\r\n"));
        QTRY_VERIFY(Closed(Section(*window_, 1)) && Closed(Section(*window_, 2)));
        const QStringList first = Section(*window_, 1), second = Section(*window_, 2);
        QCOMPARE(first.front(), "Building " + QString::fromUtf8(a));
        // Its two streams are two pipes: each keeps its order, not their mix.
        QCOMPARE(first.size(), 5);
        QCOMPARE(Only(first.mid(1, 3), "a").size(), 3);
        QVERIFY(first.contains("a-warning"));
        QVERIFY(first.indexOf("a1") < first.indexOf("a2 without a line end"));
        QCOMPARE(first.back(), QStringLiteral("a.asm: FAILED, the assembler ended with status 1"));
        QCOMPARE(second, (QStringList{"Building " + QString::fromUtf8(b), "b1", "b2",
                                      QStringLiteral("b.asm: done, status 0, output b.bin")}));
        // The failure is marked: red and bold, unlike a success.
        const SeenRun failed = ClosingRun(1), done = ClosingRun(2);
        QCOMPARE(failed.weight, int(QFont::Bold));
        QVERIFY(failed.foreground.red() > 150 && failed.foreground.green() < 50);
        QVERIFY(done.foreground != failed.foreground);
    }

    void signalIsNamedInTheClosingLine() {
        const QByteArray song = Path("killed.asm");
        WriteAll(song, ";!out going\n;!signal 9\n");
        QVERIFY(Drop(*window_, FileUrl(song)));
        QTRY_VERIFY(Closed(Section(*window_, 1)));
        QCOMPARE(Section(*window_, 1).back(), QStringLiteral("killed.asm: FAILED, the assembler was ended by SIGKILL"));
    }

    void endlessPrinterCostsBoundedMemory() {
        const QByteArray song = Path("flood.asm");
        WriteAll(song, ";!out first\n;!flood 52428800\n;!out last\n");
        QVERIFY(Drop(*window_, FileUrl(song)));
        QTRY_VERIFY_WITH_TIMEOUT(Closed(Section(*window_, 1)), 300000);
        const QStringList section = Section(*window_, 1);
        // Heading, the note of what was dropped, the last lines, the closing line.
        QCOMPARE(section.size(), OutputView::kLinesKept + 3);
        const long long printed = (52428800 + 98) / 99 + 2;
        QCOMPARE(section[1], QStringLiteral("[earlier lines not kept: %1]").arg(printed - OutputView::kLinesKept));
        QCOMPARE(section[section.size() - 2], QStringLiteral("last"));
        QVERIFY(window_->Output()->KeptBytes() < 200 * 1000);
    }

    void closedWindowLeavesItsAssemblerRunning() {
        const QByteArray song = Path("long.asm"), release = Path("release"), done = Path("done");
        WriteAll(song, ";!out started\n;!wait " + release + "\n;!out after the close\n;!touch " + done + "\n");
        QVERIFY(Drop(*window_, FileUrl(song)));
        QTRY_COMPARE(Section(*window_, 1).value(1), QStringLiteral("started"));
        window_->close();
        QVERIFY(!window_->isVisible());
        QCOMPARE(window_->Builds().Running(), 1);
        QVERIFY(!Exists(done));
        WriteAll(release, "");
        // It goes on, its output still read, and ends by itself.
        window_->Builds().WaitForAll();
        QVERIFY(Exists(done));
        QCOMPARE(Section(*window_, 1).value(2), QStringLiteral("after the close"));
        QVERIFY(Closed(Section(*window_, 1)));
    }

    void buildWhoseEndCannotBeShownStillEnds() {
        // Running out of memory while its end is shown must not leave the
        // build counted as running: the program would wait for it for ever.
        connect(&window_->Builds(), &ShownBuilds::BuildEnded, this, [] { throw std::bad_alloc(); });
        const QByteArray song = Path("tune.asm");
        WriteAll(song, ";!out said\n");
        QVERIFY(Drop(*window_, FileUrl(song)));
        QTRY_COMPARE(Section(*window_, 1).value(1), QStringLiteral("said"));
        QTRY_COMPARE(window_->Builds().Running(), 0);
        window_->Builds().WaitForAll();  // returns at once
    }

private:
    QByteArray Path(const char* name) const { return QFile::encodeName(folder_.filePath(QString::fromUtf8(name))); }

    SeenRun ClosingRun(int build) const {
        const QString last = Section(*window_, build).back();
        for (const SeenRun& run : RunsOf(*window_->Output()))
            if (run.text == last) return run;
        return {};
    }

    QTemporaryDir folder_;
    std::unique_ptr<MainWindow> window_;
};

QTEST_MAIN(BuildOutputTest)
#include "build_output_test.moc"
