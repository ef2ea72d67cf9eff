// The program's language, chosen as the C library chooses its own.
#include "messages_language.h"

#include <QFile>
#include <QTranslator>
#include <clocale>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "help_text.h"
#include "locale_text.h"
#include "message_text.h"
#include "program_resources.h"

namespace {

// Where the C library finds its messages (glibc's default textdomain folder).
constexpr std::string_view kLibcMessages = "/usr/share/locale/";

bool Exists(const std::string& path) { return QFile::exists(QString::fromStdString(path)); }

// Whether the C library has its messages in the language of `entry` (a
// locale name or an entry of LANGUAGE), looked up as gettext does: the
// whole name without its encoding and variant, then the language alone.
bool LibcSpeaks(const std::string& entry) {
    const std::string name = entry.substr(0, entry.find_first_of(".@"));
    for (const std::string& folder : {name, LanguageOf(entry)}) {
        if (!folder.empty() && Exists(std::string(kLibcMessages) + folder + "/LC_MESSAGES/libc.mo")) return true;
    }
    return false;
}

std::vector<std::string> Entries(const char* list) {
    std::vector<std::string> entries;
    std::string_view rest = list;
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        if (colon != 0) entries.emplace_back(rest.substr(0, colon));
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return entries;
}

// The language the C library speaks now: "" for its own English.
std::string LibcLanguage() {
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    const std::string locale = messages != nullptr ? messages : "C";
    // The C library reads LANGUAGE unless LC_MESSAGES is exactly C or POSIX
    // (C.UTF-8 is not).
    if (locale == "C" || locale == "POSIX") return std::string();
    const char* list = std::getenv("LANGUAGE");
    std::vector<std::string> entries = list != nullptr ? Entries(list) : std::vector<std::string>();
    if (entries.empty()) entries.push_back(locale);
    for (const std::string& entry : entries) {
        if (LanguageOf(entry).empty()) return std::string();  // "C" in the list: untranslated
        if (LibcSpeaks(entry)) return LanguageOf(entry);
    }
    return std::string();
}

// Whether the program can speak `language` here: its catalogue is there,
// and the locale's encoding writes it.
bool ProgramSpeaks(const std::string& language) {
    QTranslator translator;
    if (language.empty() || !LoadTranslation(translator, language)) return false;
    // The help holds the most of the language's letters.
    const QString text = translator.translate("Options", kHelpSource);
    return !text.isEmpty() && WritableInLocaleEncoding(text.toStdString());
}

}  // namespace

std::string LanguageOf(const std::string& localeName) {
    const std::string language = localeName.substr(0, localeName.find_first_of("_.@"));
    if (language == "C" || language == "POSIX") return std::string();
    return language;
}

const std::string& MessagesLanguage() {
    static const std::string chosen = [] {
        std::string language = LibcLanguage();
        if (!ProgramSpeaks(language)) language.clear();
        return language;
    }();
    // Again each time: a QCoreApplication, as it is made, sets the locale
    // from the environment once more.
    if (chosen.empty()) std::setlocale(LC_MESSAGES, "C");
    return chosen;
}
