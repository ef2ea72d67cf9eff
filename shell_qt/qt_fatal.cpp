// Qt's fatal messages turned into one line of ours and exit status 1.
#include "qt_fatal.h"

#include <unistd.h>

#include <QString>
#include <cstdio>
#include <cstdlib>

#include "error_report.h"
#include "message_text.h"

namespace {

QtMessageHandler previous = nullptr;

void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        previous(type, context, text);
        return;
    }
    // Qt's own words first, as its handler writes them, then ours.
    const QByteArray words = text.toLocal8Bit() + '\n';
    std::fwrite(words.constData(), 1, static_cast<std::size_t>(words.size()), stderr);
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const std::string ours =
        TranslatedAlone("Fatal", QT_TRANSLATE_NOOP("Fatal", "cannot open the window: Qt cannot start its platform %1"));
    WriteErrorLine(QString::fromStdString(ours)
                       .arg(QString::fromLocal8Bit(platform != nullptr ? platform : "(none)"))
                       .toStdString());
    std::fflush(stderr);
    // Qt is in the middle of its work: nothing of it may run any more.
    _exit(1);
}

}  // namespace

void EndOnQtFatal() { previous = qInstallMessageHandler(OnQtMessage); }
