// Where an error is told: the error box, or one line on standard error.
#include "error_report.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QMessageBox>
#include <QScreen>
#include <cstdio>

#include "elided_path.h"
#include "error_text.h"
#include "locale_text.h"
#include "program_resources.h"

namespace {

// The box's text with every word wider than half the screen shortened in
// its middle: a box grows with its longest word, which it cannot wrap.
QString FittedText(const QString& text) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int width = screen != nullptr ? screen->availableGeometry().width() / 2 : 480;
    const QFontMetrics metrics(QApplication::font("QMessageBox"));
    QStringList words = text.split(u' ');
    for (QString& word : words) word = ElidedPath(word, metrics, width);
    return words.join(u' ');
}

}  // namespace

void WriteErrorLine(const std::string& message) {
    const std::string line = ToLocaleEncoding("zelq-conv: " + message + "\n");
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

std::string ErrorBoxText(const std::string& message) {
    // UTF-8 hides no separator in a second byte: no lead bytes.
    return WithClosingPeriod(message, LeadBytes());
}

std::unique_ptr<QMessageBox> NewErrorBox(QWidget* parent, const std::string& message) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, ProgramName(),
                                             FittedText(QString::fromStdString(ErrorBoxText(message))), QMessageBox::Ok,
                                             parent);
    box->setTextFormat(Qt::PlainText);  // a path with '<' or '&' shows as written
    box->setWindowModality(Qt::ApplicationModal);
    return box;
}

void ShowErrorBox(QWidget* parent, const std::string& message) { NewErrorBox(parent, message)->exec(); }
