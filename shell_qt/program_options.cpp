/*
 * Sorts the arguments in one pass into files and flags, and makes the texts for help, version and
 * usage errors. The action is chosen only after the last argument, except that an unknown option
 * ends the pass at once. The texts go through Qt's translation when they are asked for, so a
 * translator has to be installed before the call to have an effect.
 */
#include "program_options.h"

#include <QCoreApplication>

#include "quoted_name.h"

namespace {

class Options {
    // Gives the class a static tr() without making it a QObject; the name here is the context
    // translations are looked up under.
    Q_DECLARE_TR_FUNCTIONS(Options)

public:
    static std::string UnknownOption(const std::string& argument) {
        const std::string quoted = QuotedName(argument);
        const std::string shown = quoted == argument ? "'" + argument + "'" : quoted;
        // The argument is put in as bytes after the conversion, not with QString::arg, since it
        // need not be valid text. A translation without %1 is shown as it is.
        std::string text = tr("unknown option %1").toStdString();
        const std::size_t hole = text.find("%1");
        if (hole != std::string::npos) text.replace(hole, 2, shown);
        return text;
    }

    static std::string Help() {
        // The whole literal is the translation's key: after any change to it, the old translation
        // is no longer found and the English shows.
        return tr("Usage: zelq-conv [OPTION]... [FILE]...\n"
                  "Builds each song source FILE in the order given: puts the origin line \"org #d500\"\n"
                  "in front of it, saves it with CR LF line ends and starts the assembler on it.\n"
                  "Stops at the first FILE that fails.\n"
                  "Without FILE, opens the window: drop song sources onto it to build them; the\n"
                  "window shows what each assembler writes and how it ended.\n"
                  "\n"
                  "  -h, --help       show this help and exit\n"
                  "      --version    show the version and exit\n"
                  "      --wait       wait for every assembler started, which writes to this\n"
                  "                   program's standard output and error\n"
                  "      --error-box  show errors in a box as well (for the desktop's launcher)\n"
                  "      --           every argument after it is a FILE, even one that begins with '-'\n"
                  "\n"
                  "The assembler is \"rasm\" beside this program, else \"rasm.exe\" beside it, else\n"
                  "\"rasm\" on PATH. It is started as: rasm FILE -o FILE-without-its-extension\n"
                  "\n"
                  "Exit status: 0 when every FILE was built (its assembler started; with --wait,\n"
                  "also ended with status 0), 1 after an error, 2 for a usage error, 3 with --wait\n"
                  "when an assembler failed.\n")
            .toStdString();
    }
};

}  // namespace

ProgramOptions ParseProgramOptions(const std::vector<std::string>& arguments) {
    ProgramOptions options;
    bool help = false, version = false, optionsEnded = false;
    for (const std::string& argument : arguments) {
        // The size test takes "" and "-" as files, and keeps argument[0] from being read in an
        // empty string.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            options.files.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "-h" || argument == "--help") {
            help = true;
        } else if (argument == "--version") {
            version = true;
        } else if (argument == "--wait") {
            options.wait = true;
        } else if (argument == kErrorBoxOption) {
            options.errorBox = true;
        } else {
            // Outranks a --help seen earlier; files and flags gathered so far stay in the result.
            options.action = ProgramOptions::Action::UsageError;
            options.error = Options::UnknownOption(argument);
            return options;
        }
    }
    // Help wins over version, and both over files. With none of them, as for "--wait" alone, the
    // action stays OpenWindow.
    if (help)
        options.action = ProgramOptions::Action::Help;
    else if (version)
        options.action = ProgramOptions::Action::Version;
    else if (!options.files.empty())
        options.action = ProgramOptions::Action::Build;
    return options;
}

std::string HelpText() { return Options::Help(); }

std::string VersionText() { return "zelq-conv " ZELQ_VERSION "\n"; }
