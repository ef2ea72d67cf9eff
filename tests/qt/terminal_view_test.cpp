// The output view as a terminal shows the real assembler: its colours as
// colours and no escape code, readable on light and dark palettes and after
// the palette changes, its errors one click (or Return) from their song.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "main_window.h"
#include "output_sections.h"
#include "output_view.h"
#include "shown_builds.h"
#include "terminal_lines.h"
#include "view_as_read.h"
#include "view_colours.h"
#include "window_drops.h"

namespace {

std::vector<StyledLine> Parsed(const std::string& bytes) {
    TerminalLines terminal(1024);
    std::vector<StyledLine> lines = terminal.Add(bytes);
    for (StyledLine& line : terminal.Finish()) lines.push_back(std::move(line));
    return lines;
}

// Text that uses every colour the view has: the sixteen named ones, a
// sample of the 256 and of 24-bit ones, faint, inverse and background
// colours, standard error's own red.
std::string EveryColour() {
    std::string text;
    for (int code : {30, 31, 32, 33, 34, 35, 36, 37, 90, 91, 92, 93, 94, 95, 96, 97})
        text += "\x1b[" + std::to_string(code) + "mcolour " + std::to_string(code) + "\n";
    for (int index : {16, 21, 46, 196, 226, 231, 232, 244, 255})
        text += "\x1b[38;5;" + std::to_string(index) + "mindexed " + std::to_string(index) + "\n";
    text += "\x1b[38;2;1;1;1mnear black\n\x1b[38;2;254;254;254mnear white\n";
    text += "\x1b[0;2mfaint\n\x1b[0;7minverse\n\x1b[0;33;43msame on same\n\x1b[0;30;47mblack on white\n\x1b[0m";
    return text;
}

struct NamedPalette {
    const char* name;
    QColor base, text;
};

// Qt's own light palette; Adwaita dark (GTK 3, through Qt's gtk3 platform
// theme, which hands its colours over as fractions); a qt6ct dark palette;
// mid greys, on which no bright or dark red reaches 4.5:1.
const NamedPalette kPalettes[] = {
    {"light", QColor(0xff, 0xff, 0xff), QColor(0x00, 0x00, 0x00)},
    {"Adwaita dark", QColor::fromRgbF(0.1765f, 0.1765f, 0.1765f), QColor::fromRgbF(0.933f, 0.933f, 0.925f)},
    {"qt6ct dark", QColor(0x19, 0x19, 0x19), QColor(0xdc, 0xdc, 0xdc)},
    {"mid grey", QColor(0x80, 0x80, 0x80), QColor(0x00, 0x00, 0x00)},
    {"dark grey", QColor(0x5a, 0x5a, 0x5a), QColor(0xff, 0xff, 0xff)},
    {"light grey", QColor(0xa8, 0xa8, 0xa8), QColor(0x00, 0x00, 0x00)},
};
constexpr int kPaletteCount = sizeof kPalettes / sizeof kPalettes[0];

QPalette PaletteOf(const NamedPalette& named) {
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Base, named.base);
    palette.setColor(QPalette::Text, named.text);
    return palette;
}

// WCAG 2's contrast ratio of two colours as the screen gets them: 8 bits a channel.
double DrawnContrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto linear = [](int channel) {
            const double v = channel / 255.0;
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Whether the colour still reads as the hue `degrees`: near it, and
// neither near black nor near grey.
bool ReadsAsHue(const QColor& colour, int degrees) {
    const int hue = colour.hsvHue();
    const int off = std::min((hue - degrees + 360) % 360, (degrees - hue + 360) % 360);
    return hue >= 0 && off <= 15 && colour.valueF() >= 0.35f && colour.hsvSaturationF() >= 0.3f;
}

// The hue a run's text must keep: red for errors, green for success.
int HueOf(const QString& text) {
    for (const char* red : {"colour 31", "colour 91", "indexed 196", "warning on standard error", "FAILED"})
        if (text.contains(QLatin1String(red))) return 0;
    for (const char* green : {"colour 32", "colour 92", "indexed 46", ": done"})
        if (text.contains(QLatin1String(green))) return 120;
    return -1;
}

}  // namespace

class TerminalViewTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY(OpenScripted(folder_, window_));
        window_->Output()->SetLinkOpener([this](const QString& path) { opened_.push_back(path); });
    }
    void cleanup() {
        CloseWindow(window_, folder_);
        opened_.clear();
    }

    void realAssemblerShowsAsATerminalShowsIt() {
        const QByteArray good = Path("good.asm"), bad = Path("bad.asm"), progress = Path("progress.asm");
        WriteAll(good, ";!rasm\n");
        WriteAll(bad, ";!rasm error 4\n");
        WriteAll(progress, ";!progress\n");
        QVERIFY(Drop(*window_, FileUrl(good) + "\r\n" + FileUrl(bad) + "\r\n" + FileUrl(progress) + "\r\n"));
        QTRY_VERIFY(Closed(Section(*window_, 1)) && Closed(Section(*window_, 2)) && Closed(Section(*window_, 3)));
        const QString goodBase = QString::fromUtf8(good.chopped(4)), badPath = QString::fromUtf8(bad);
        QCOMPARE(Section(*window_, 1).mid(1, 4),
                 (QStringList{"Pre-processing [" + QString::fromUtf8(good) + "]", "Assembling",
                              "Write binary file " + goodBase + ".bin (3 bytes)", ""}));
        const QString error =
            "[" + badPath + ":4] expression [NOWHERE] keyword [NOWHERE] not found in variables, labels or aliases";
        QCOMPARE(Section(*window_, 2).mid(1, 4),
                 (QStringList{"Pre-processing [" + badPath + "]", "Assembling", error, "1 error"}));
        QCOMPARE(Section(*window_, 3).value(1), QStringLiteral("100%"));

        // Copied, the view is plain text: the words, no escape byte.
        OutputView& view = *window_->Output();
        view.SelectAll();
        view.Copy();
        const QString copied = QGuiApplication::clipboard()->text();
        QVERIFY(copied.contains(error) && copied.contains("Assembling"));
        QVERIFY(!copied.contains(u'\x1b') && !copied.contains(u'\r'));

        // Green, bright white and red as the assembler asked, each readable.
        bool sawGreen = false, sawRed = false;
        for (const SeenRun& run : RunsOf(view)) {
            if (run.text.startsWith("Assembling")) {
                sawGreen = true;
                QVERIFY(run.foreground.green() > 2 * run.foreground.red());
            }
            if (run.text == "1 error") {
                sawRed = true;
                QVERIFY(run.foreground.red() > 2 * run.foreground.green());
            }
            QVERIFY2(ContrastRatio(run.foreground, run.background) >= 4.5, qPrintable(run.text));
        }
        QVERIFY(sawGreen && sawRed);
    }

    void errorLineLinksToItsSong() {
        const QByteArray bad = Path("bad.asm");
        WriteAll(bad, ";!rasm error 4\n");
        QVERIFY(Drop(*window_, FileUrl(bad)));
        QTRY_VERIFY(Closed(Section(*window_, 1)));
        OutputView& view = *window_->Output();
        // The name and its line in "[name:4]" are the link, underlined; the rest of the line is none.
        QCOMPARE(LinksOf(view), QStringList{QString::fromUtf8(bad) + ":4"});
        for (const SeenRun& run : RunsOf(view)) QCOMPARE(run.underlined, run.text == QString::fromUtf8(bad) + ":4");
        const QStringList rows = view.Text().split(u'\n');
        const QString name = "[" + QString::fromUtf8(bad) + ":4]";
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const QString& r) { return r.contains(name); });
        QVERIFY(row != rows.end());
        const OutputView::Position inName =
            view.PositionOf(static_cast<int>(row - rows.begin()), static_cast<int>(row->indexOf(name)) + 4);
        // A click: in the middle of the character after the place.
        QPoint point = PointOf(view, inName);
        point.rx() += view.fontMetrics().horizontalAdvance(u'0') / 2;
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, point);
        QTRY_COMPARE(opened_, QStringList{QString::fromUtf8(bad)});
        // By keyboard: the cursor in the name, then Return.
        view.setFocus();
        view.SetCaret(inName);
        QTest::keyClick(&view, Qt::Key_Return);
        QCOMPARE(opened_, (QStringList{QString::fromUtf8(bad), QString::fromUtf8(bad)}));
        // A name that is no file (any more) is no link.
        const QByteArray gone = Path("gone.asm");
        WriteAll(gone, ";!rasm error 2\n");
        QVERIFY(Drop(*window_, FileUrl(gone)));
        QTRY_VERIFY(Closed(Section(*window_, 2)));
        QFile::remove(QString::fromUtf8(gone));
        const int build = view.BeginBuild("later");
        view.AddLines(build, Parsed("[" + gone.toStdString() + ":2] error\n"), false);
        QCOMPARE(view.Text().split(u'\n').back(), "[" + QString::fromUtf8(gone) + ":2] error");
        const QString later = "[" + QString::fromUtf8(gone) + ":2] error";
        const std::vector<SeenRun> runs = RunsOf(view);
        QVERIFY(
            std::any_of(runs.begin(), runs.end(), [&](const SeenRun& r) { return r.text == later && !r.underlined; }));
    }

    void everyColourIsReadable_data() {
        QTest::addColumn<int>("palette");
        for (int i = 0; i < kPaletteCount; ++i) QTest::newRow(kPalettes[i].name) << i;
    }
    void everyColourIsReadable() {
        QFETCH(int, palette);
        OutputView view;
        view.resize(700, 900);
        // SeenRun first on another palette, then switched: the theme is followed.
        view.setPalette(PaletteOf(kPalettes[(palette + 1) % kPaletteCount]));
        const int build = view.BeginBuild("Building every colour");
        view.AddLines(build, Parsed(EveryColour()), false);
        view.AddLines(build, Parsed("warning on standard error\n\x1b[34mblue on standard error\n"), true);
        std::string many;
        for (int i = 0; i < OutputView::kLinesKept + 1; ++i) many += "line\n";
        const int failed = view.BeginBuild("Building more");
        view.AddLines(failed, Parsed(many), false);  // the note of lines not kept
        view.EndBuild(build, "every.asm: done, status 0", false);
        view.EndBuild(failed, "more.asm: FAILED, the assembler ended with status 1", true);
        view.setPalette(PaletteOf(kPalettes[palette]));
        int runs = 0, hued = 0;
        double least = 21;
        for (const SeenRun& run : RunsOf(view)) {
            const double ratio = DrawnContrast(run.foreground, run.background);
            const QString seen = QStringLiteral("%1: %2 on %3, %4:1")
                                     .arg(run.text, run.foreground.name(), run.background.name())
                                     .arg(ratio, 0, 'f', 3);
            QVERIFY2(ratio >= ViewColours::kLeastContrast, qPrintable(seen));
            const int hue = HueOf(run.text);
            if (hue >= 0) {
                QVERIFY2(ReadsAsHue(run.foreground, hue), qPrintable(seen));
                ++hued;
            }
            least = std::min(least, ratio);
            ++runs;
        }
        QVERIFY(runs > 30);
        QCOMPARE(hued, 9);
        qInfo("%s: %d runs of text, the least contrast %.3f:1", kPalettes[palette].name, runs, least);
        if (palette == 1 || palette == 3) {
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            view.verticalScrollBar()->setValue(0);  // the colours, at the top
            const QString shot = QStringLiteral(ZELQ_SCREENSHOT_DIR "/output-view-%1.png")
                                     .arg(palette == 1 ? QStringLiteral("dark") : QStringLiteral("grey"));
            QVERIFY(view.grab().save(shot));
            qInfo("screenshot: %s", qPrintable(shot));
        }
    }

    void everyGreyKeepsRedRed() {
        // Every grey a palette may have, with the text colour that reads on
        // it: an error is red, readable, on each.
        for (int grey = 0; grey <= 255; grey += 5) {
            const QColor base(grey, grey, grey);
            const QColor text = grey < 0x76 ? QColor(Qt::white) : QColor(Qt::black);
            const ViewColours colours(text, base);
            for (const ViewColours::Pair& pair : {colours.Failed(), colours.Of(TerminalStyle(), true)}) {
                const QColor under = pair.background.isValid() ? pair.background : base;
                const QString seen =
                    QStringLiteral("%1 on %2 (view %3)").arg(pair.foreground.name(), under.name(), base.name());
                QVERIFY2(DrawnContrast(pair.foreground, under) >= ViewColours::kLeastContrast, qPrintable(seen));
                QVERIFY2(ReadsAsHue(pair.foreground, 0), qPrintable(seen));
            }
        }
    }

    void linesAreDrawnByColumns() {
        // A progress line redrawn with backspaces, a table laid out with
        // tabs, Japanese text written over after a CR: as a terminal draws
        // them, and copied so.
        OutputView view;
        view.resize(700, 300);
        const int build = view.BeginBuild("Building columns");
        view.AddLines(build,
                      Parsed("progress 10%\b\b\b50%\b\b\b\x1b[32m100%\x1b[m\n"
                             "name\tbytes\tstatus\n"
                             "a.asm\t3\tdone\n"
                             "long-name.asm\t12\t\x1b[31mfailed\x1b[m\n"
                             "\xe6\x9b\xb2\xe3\x81\xae\xe5\x90\x8d\xe5\x89\x8d\rab\n"
                             "\x1b(0lqqk\x1b(B box\n"),
                      false);
        view.EndBuild(build, "columns.asm: done, status 0", false);
        const QStringList expected{"Building columns",
                                   "progress 100%",
                                   "name    bytes   status",
                                   "a.asm   3       done",
                                   "long-name.asm   12      failed",
                                   QString::fromUtf8("ab\xe3\x81\xae\xe5\x90\x8d\xe5\x89\x8d"),
                                   QString::fromUtf8("\xe2\x94\x8c\xe2\x94\x80\xe2\x94\x80\xe2\x94\x90 box"),
                                   "columns.asm: done, status 0"};
        QCOMPARE(view.Text().split(u'\n'), expected);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QString shot = QStringLiteral(ZELQ_SCREENSHOT_DIR "/output-view-columns.png");
        QVERIFY(view.grab().save(shot));
        qInfo("screenshot: %s", qPrintable(shot));
    }

private:
    QByteArray Path(const char* name) const { return QFile::encodeName(folder_.filePath(QString::fromUtf8(name))); }

    QTemporaryDir folder_;
    std::unique_ptr<MainWindow> window_;
    QStringList opened_;
};

QTEST_MAIN(TerminalViewTest)
#include "terminal_view_test.moc"
