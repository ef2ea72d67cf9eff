#include "error_report.h"

#include <unistd.h>

#include <QFile>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

#include "error_text.h"

void WriteErrorLine(const std::string& message) {
    const std::string line = "zelq-conv: " + message + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

std::string ErrorBoxText(const std::string& message) {
    // UTF-8 hides no separator in a second byte: no lead bytes.
    return WithClosingPeriod(message, LeadBytes());
}

void ShowErrorBox(QWidget* parent, const std::string& message) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("zelq-conv"),
                    QFile::decodeName(QByteArray::fromStdString(ErrorBoxText(message))), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);  // a path with '<' or '&' shows as written
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

bool ErrorsReachATerminal() { return isatty(STDERR_FILENO) == 1; }

bool DisplayNamed() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}
