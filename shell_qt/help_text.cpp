// The text of --help and --version.
#include "help_text.h"

#include <QCoreApplication>

// The help's text, translated in the context "Options".
const char* const kHelpSource =
    QT_TRANSLATE_NOOP("Options",
                      "Usage: zelq-conv [OPTION]... [FILE]...\n"
                      "Builds each song source FILE in the order given: puts the origin line\n"
                      "\"org #d500\" in front of it, saves it with CR LF line ends and starts the\n"
                      "assembler on it. Stops at the first FILE that fails.\n"
                      "Without FILE, opens the window: drop song sources onto it to build them; the\n"
                      "window shows what each assembler writes and how it ended.\n"
                      "\n"
                      "  -h, --help       show this help and exit\n"
                      "      --version    show the version and exit\n"
                      "      --wait       build the FILEs one after another, each assembler waited\n"
                      "                   for (it writes to this program's standard output and\n"
                      "                   error); the first failure, of a FILE or of its assembler,\n"
                      "                   stops the rest. Needs a FILE\n"
                      "      --error-box  show errors in a box as well (for the desktop's launcher)\n"
                      "      --           every argument after it is a FILE, even one that begins\n"
                      "                   with '-'\n"
                      "\n"
                      "The assembler is \"rasm\" beside this program, else \"rasm.exe\" beside it, else\n"
                      "\"rasm\" on PATH. It is started as: rasm FILE -o FILE-without-its-extension\n"
                      "Where there is none, no FILE is changed.\n"
                      "\n"
                      "Exit status: 0 when every FILE was built (its assembler started; with --wait,\n"
                      "also ended with status 0), 1 after an error, 2 for a usage error, 3 with --wait\n"
                      "when an assembler failed.\n");

// The lookup runs at each call, not at start-up, so it gives the translated text only while a
// translator is installed; PrintHelp therefore creates the application object and its Translation
// first. The context and the whole source string form the key: "Options" must stay the same here
// and in QT_TRANSLATE_NOOP, and an edit to the English text leaves a catalogue's old entry
// unmatched, so the English is returned. The result is UTF-8, which PrintHelp turns into the
// locale's encoding.
std::string HelpText() { return QCoreApplication::translate("Options", kHelpSource).toStdString(); }

// Joined from adjacent literals when compiled, so ZELQ_VERSION must be a string literal, not a
// number. Nothing here is translated or needs Qt, which lets Run print it without an application
// object. Run also writes it without ToLocaleEncoding, so wording added here should stay ASCII, as
// "(C)" does.
std::string VersionText() {
    // As GNU programs give it: name and version, copyright, licence.
    return "zelq-conv " ZELQ_VERSION
           "\n"
           "Copyright (C) 2026 The Zelq song complier developers\n"
           "License MIT: <https://opensource.org/licenses/MIT>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}
