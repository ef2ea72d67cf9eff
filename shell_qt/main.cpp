// zelq-conv, the Linux program: with files on its command line it builds
// them and ends, reporting on standard error; without, it opens its window.
#include <QApplication>
#include <QTranslator>
#include <cstdio>
#include <optional>

#include "assembler_lookup.h"
#include "build_items.h"
#include "error_report.h"
#include "main_window.h"
#include "message_text.h"
#include "program_options.h"

namespace {

class NoStatus : public StatusText {
public:
    void SetStatusText(const std::string&) override {}
};

// Reports an error of the command line: on standard error, and in the error
// box when no terminal shows that line, the program ending when it is closed.
// Without a display the line is the whole report.
void ReportCommandLineError(int& argc, char** argv, const std::string& message, std::optional<QCoreApplication>& core) {
    WriteErrorLine(message);
    if (ErrorsReachATerminal() || !DisplayNamed()) return;
    core.reset();
    QApplication application(argc, argv);
    ShowErrorBox(nullptr, message);
}

int BuildFiles(int& argc, char** argv, const std::vector<std::string>& files) {
    // No display needed, so no window system is asked for one.
    std::optional<QCoreApplication> core(std::in_place, argc, argv);
    QTranslator translator;
    if (LoadTranslation(translator, MessagesLocale())) QCoreApplication::installTranslator(&translator);
    NoStatus status;
    std::string failure;
    try {
        for (const std::string& file : files) BuildNamed({file}, FindAssembler(), status);
        return 0;
    } catch (const Exception& error) {
        failure = MessageText(error);
    } catch (...) {
        failure = std::string();
    }
    QCoreApplication::removeTranslator(&translator);
    ReportCommandLineError(argc, argv, failure, core);
    return 1;
}

int OpenWindow(int& argc, char** argv) {
    // Qt would end the program with a core dump for want of a display.
    if (!DisplayNamed() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        WriteErrorLine("no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set)");
        return 1;
    }
    QApplication application(argc, argv);
    // Ties the window to the desktop entry, for its icon and name in docks.
    QGuiApplication::setDesktopFileName(QStringLiteral("zelq-conv"));
    QTranslator translator;
    if (LoadTranslation(translator, MessagesLocale())) QApplication::installTranslator(&translator);
    MainWindow window;
    window.show();
    QApplication::exec();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const ProgramOptions options = ParseProgramOptions(std::vector<std::string>(argv + 1, argv + argc));
    switch (options.action) {
        case ProgramOptions::Action::Help:
            std::fputs(HelpText().c_str(), stdout);
            return 0;
        case ProgramOptions::Action::Version:
            std::fputs(VersionText().c_str(), stdout);
            return 0;
        case ProgramOptions::Action::UsageError: {
            std::optional<QCoreApplication> none;
            ReportCommandLineError(argc, argv, options.error + "\nTry 'zelq-conv --help' for more information.", none);
            return 2;
        }
        case ProgramOptions::Action::Build:
            return BuildFiles(argc, argv, options.files);
        case ProgramOptions::Action::OpenWindow:
            break;
    }
    return OpenWindow(argc, argv);
}
