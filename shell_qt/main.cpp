// zelq-conv, the Linux program: with files on its command line it builds
// them and ends, reporting on standard error; without, it opens its window.
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <clocale>
#include <cstdio>
#include <optional>

#include "assembler_lookup.h"
#include "bounded_end.h"
#include "build_items.h"
#include "display_check.h"
#include "error_report.h"
#include "help_text.h"
#include "locale_text.h"
#include "main_window.h"
#include "message_text.h"
#include "messages_language.h"
#include "output_check.h"
#include "program_options.h"
#include "program_resources.h"
#include "qt_fatal.h"
#include "quoted_name.h"
#include "shown_builds.h"
#include "standard_streams.h"
#include "waited_builds.h"

namespace {

// Exit statuses beyond 0, 1 for an error and 2 for a usage error.
constexpr int kAssemblerFailed = 3;

class NoStatus : public StatusText {
public:
    void SetStatusText(const std::string&) override {}
};

class Texts {
public:
    static std::string TryHelp() {
        return QCoreApplication::translate("Texts", "Try 'zelq-conv --help' for more information.").toStdString();
    }
    static std::string WaitWithoutFile() {
        return QCoreApplication::translate("Texts", "option '--wait' needs a FILE to build").toStdString();
    }
    static std::string WaitingFor(const std::string& path) {
        return QCoreApplication::translate("Texts", "waiting for another build of %1 to save it")
            .arg(QString::fromStdString(FromLocaleEncoding(QuotedName(path))))
            .toStdString();
    }
};

// The program's translation, installed while it lives, with Qt's own for
// the words of its dialogs (the file chooser's buttons, the box's), where
// Qt's translations are installed.
class Translation {
public:
    Translation() {
        const std::string& language = MessagesLanguage();
        if (!LoadTranslation(translator_, language)) return;
        installed_ = QCoreApplication::installTranslator(&translator_);
        if (qt_.load(QStringLiteral("qtbase_%1").arg(QString::fromStdString(language)),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            qtInstalled_ = QCoreApplication::installTranslator(&qt_);
    }
    ~Translation() {
        if (qtInstalled_) QCoreApplication::removeTranslator(&qt_);
        if (installed_) QCoreApplication::removeTranslator(&translator_);
    }
    Translation(const Translation&) = delete;
    Translation& operator=(const Translation&) = delete;

private:
    QTranslator translator_;
    QTranslator qt_;
    bool installed_ = false;
    bool qtInstalled_ = false;
};

// Reports an error of the command line on standard error; the error box
// follows only when the desktop asked for it, since a command line never
// waits for a person.
void ReportCommandLineError(int& argc, char** argv, const std::string& message, bool errorBox,
                            std::optional<QCoreApplication>& core) {
    WriteErrorLine(message);
    if (!errorBox) return;
    core.reset();
    const std::string problem = DisplayProblem();
    if (!problem.empty()) return;  // the line is the whole report
    QApplication application(argc, argv);
    const Translation translation;
    ShowErrorBox(nullptr, message);
}

int BuildFiles(int& argc, char** argv, const ProgramOptions& options) {
    // No display needed, so no window system is asked for one.
    std::optional<QCoreApplication> core(std::in_place, argc, argv);
    std::optional<Translation> translation(std::in_place);
    NoStatus status;
    WaitedBuilds waited;
    AssemblerStart& start = options.wait ? static_cast<AssemblerStart&>(waited) : DetachedStart();
    std::optional<std::string> failure;
    std::vector<std::string> failed;
    // With --wait, as make builds: each assembler ends before the next file
    // is touched, and the first failure stops the rest.
    for (const std::string& file : options.files) {
        try {
            // Said once, then waited for: a command line waits as make does.
            const LockWait wait{[&file] { WriteErrorLine(Texts::WaitingFor(file)); }, {}};
            BuildNamed({file}, FindAssembler(kLinuxAssembler), status, start, wait);
        } catch (...) {
            failure = CaughtErrorText();
            break;
        }
        failed = waited.WaitForAll();
        if (!failed.empty()) break;
    }
    if (failure) WriteErrorLine(*failure);
    for (const std::string& message : failed) WriteErrorLine(message);
    if (!failure) return failed.empty() ? 0 : kAssemblerFailed;
    if (options.errorBox) {
        translation.reset();
        core.reset();
        if (DisplayProblem().empty()) {
            QApplication application(argc, argv);
            const Translation boxTranslation;
            ShowErrorBox(nullptr, *failure);
        }
    }
    return 1;
}

int OpenWindow(int& argc, char** argv) {
    // Qt would end the program with a core dump for want of a display.
    const std::string problem = DisplayProblem();
    if (!problem.empty()) {
        WriteErrorLine(problem);
        return 1;
    }
    std::optional<QApplication> application(std::in_place, argc, argv);
    // Ties the window to the desktop entry, for its icon and name in docks.
    QGuiApplication::setDesktopFileName(QStringLiteral("zelq-conv"));
    // Its dialogs (the file chooser) are titled with the program's name too.
    QGuiApplication::setApplicationDisplayName(ProgramName());
    {
        const Translation translation;
        MainWindow window;
        window.show();
        QApplication::exec();
        // A closed window leaves its assemblers running: they are followed to
        // their end, their output still read, so that none is killed or stopped
        // on a full pipe.
        window.Builds().WaitForAll();
    }
    const BoundedEnd end(std::chrono::seconds(5), 0);
    application.reset();
    return 0;
}

int UsageError(int& argc, char** argv, const std::string& error, bool errorBox) {
    std::optional<QCoreApplication> core(std::in_place, argc, argv);
    std::string message;
    {
        const Translation translation;
        message = (error.empty() ? Texts::WaitWithoutFile() : error) + "\n" + Texts::TryHelp();
    }
    ReportCommandLineError(argc, argv, message, errorBox, core);
    return 2;
}

int PrintHelp(int& argc, char** argv) {
    const QCoreApplication core(argc, argv);
    const Translation translation;
    std::fputs(ToLocaleEncoding(HelpText()).c_str(), stdout);
    return 0;
}

int Run(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const ProgramOptions options = ParseProgramOptions(arguments);
    switch (options.action) {
        case ProgramOptions::Action::Help:
            return PrintHelp(argc, argv);
        case ProgramOptions::Action::Version:
            std::fputs(VersionText().c_str(), stdout);
            return 0;
        case ProgramOptions::Action::UsageError: {
            // The desktop's option counts wherever it stands, also after the wrong one.
            bool errorBox = options.errorBox;
            for (const std::string& argument : arguments) errorBox = errorBox || argument == kErrorBoxOption;
            return UsageError(argc, argv, options.error, errorBox);
        }
        case ProgramOptions::Action::Build:
            return BuildFiles(argc, argv, options);
        case ProgramOptions::Action::OpenWindow:
            break;
    }
    return OpenWindow(argc, argv);
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything is opened that could take a closed stream's number.
    KeepStandardStreams();
    // The locale's encoding is the one messages are written in, in one
    // language, chosen before the C library words anything.
    std::setlocale(LC_ALL, "");
    MessagesLanguage();
    // Also for the error box of a command line, which opens a window too.
    EndOnQtFatal();
    return CheckedExitStatus(Run(argc, argv));
}
