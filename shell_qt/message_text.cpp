// The library's messages in the user's language, the name quoted.
#include "message_text.h"

#include <QCoreApplication>
#include <cstdlib>

#include "locale_text.h"
#include "messages.h"
#include "program_resources.h"
#include "quoted_name.h"

namespace {

std::string ReasonOf(const Exception& error) {
    const auto* exec = dynamic_cast<const EExecError*>(&error);
    return exec != nullptr ? exec->Reason() : std::string();
}

}  // namespace

std::string MessagesLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return value;
    }
    return std::string();
}

bool LoadTranslation(QTranslator& translator, const std::string& locale) {
    // "ja", "ja_JP", "ja.UTF-8", "ja_JP@variant": the language before any of "_.@".
    if (locale.rfind("ja", 0) != 0 ||
        (locale.size() > 2 && std::string_view("_.@").find(locale[2]) == std::string_view::npos))
        return false;
    LoadProgramResources();
    return translator.load(QStringLiteral(":/i18n/zelq-conv_ja.qm"));
}

std::string MessageText(const Exception& error) {
    const std::optional<MessageKind> kind = error.Kind();
    if (!kind) return error.Message();
    const messages::MessageTexts texts = messages::TextsOf(*kind);
    const std::string reason = ReasonOf(error);
    // The words, with "%1" for the name and "%2" for the system's reason.
    const char* source =
        !reason.empty() && texts.englishWithReason != nullptr ? texts.englishWithReason : texts.english;
    const QString words = QCoreApplication::translate(messages::kTranslationContext, source);
    // The name goes in quoted as the locale reads its bytes, so that a name
    // that is not text stays that name and the message one line. The
    // reason is the C library's, in the locale's encoding like the name.
    return messages::WithParts(words.toStdString(), FromLocaleEncoding(QuotedName(error.Subject())),
                               FromLocaleEncoding(reason));
}
