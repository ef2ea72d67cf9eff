#include "program_options.h"

ProgramOptions ParseProgramOptions(const std::vector<std::string>& arguments) {
    ProgramOptions options;
    bool help = false, version = false, optionsEnded = false;
    for (const std::string& argument : arguments) {
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            options.files.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "-h" || argument == "--help") {
            help = true;
        } else if (argument == "--version") {
            version = true;
        } else {
            options.action = ProgramOptions::Action::UsageError;
            options.error = "unknown option '" + argument + "'";
            return options;
        }
    }
    if (help)
        options.action = ProgramOptions::Action::Help;
    else if (version)
        options.action = ProgramOptions::Action::Version;
    else if (!options.files.empty())
        options.action = ProgramOptions::Action::Build;
    return options;
}

std::string HelpText() {
    return "Usage: zelq-conv [FILE...]\n"
           "Builds each song source FILE in the order given: puts the origin line \"org #d500\"\n"
           "in front of it, saves it with CR LF line ends and starts the assembler on it,\n"
           "without waiting for it. Stops at the first FILE that fails.\n"
           "Without FILE, opens the window: drop song sources onto it to build them.\n"
           "\n"
           "  -h, --help     show this help and exit\n"
           "      --version  show the version and exit\n"
           "      --         every argument after it is a FILE, even one that begins with '-'\n"
           "\n"
           "The assembler is \"rasm\" beside this program, else \"rasm.exe\" beside it, else\n"
           "\"rasm\" on PATH. It is started as: rasm FILE -o FILE-without-its-extension\n"
           "\n"
           "Exit status: 0 when every FILE was built (its assembler started), 1 after an\n"
           "error, 2 for a usage error.\n";
}

std::string VersionText() { return "zelq-conv " ZELQ_VERSION "\n"; }
