// The library's messages in the user's language, the name quoted.
#include "message_text.h"

#include <QCoreApplication>
#include <new>

#include "file_condition.h"
#include "locale_text.h"
#include "messages.h"
#include "messages_language.h"
#include "program_resources.h"
#include "quoted_name.h"

namespace {

// The system's words, from the C library in the user's language; ours
// from the translation.
std::string ReasonOf(const Exception& error) {
    const std::error_code reason = error.Reason();
    if (!reason) return std::string();
    if (reason.category() == FileConditionCategory())
        return QCoreApplication::translate(messages::kTranslationContext,
                                           messages::ConditionText(static_cast<FileCondition>(reason.value())))
            .toStdString();
    return FromLocaleEncoding(reason.message());
}

class Unexpected {
public:
    static std::string OutOfMemory() {
        return QCoreApplication::translate("Unexpected", "memory exhausted").toStdString();
    }
    static std::string Unknown() { return QCoreApplication::translate("Unexpected", "unexpected error").toStdString(); }
};

}  // namespace

bool LoadTranslation(QTranslator& translator, const std::string& locale) {
    const std::string language = LanguageOf(locale);
    if (language.empty()) return false;
    LoadProgramResources();
    // One catalogue a language, zelq-conv_<language>.qm; none for English.
    return translator.load(QStringLiteral(":/i18n/zelq-conv_%1.qm").arg(QString::fromStdString(language)));
}

std::string TranslatedAlone(const char* context, const char* source) {
    QTranslator translator;
    if (LoadTranslation(translator, MessagesLanguage())) {
        const QString translated = translator.translate(context, source);
        if (!translated.isEmpty()) return translated.toStdString();
    }
    return source;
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
    // that is not text stays that name and the message one line.
    return messages::WithParts(words.toStdString(), FromLocaleEncoding(QuotedName(error.Subject())), reason);
}

std::string CaughtErrorText() {
    std::string text;
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return Unexpected::OutOfMemory();
    } catch (const Exception& error) {
        text = MessageText(error);
    } catch (const std::exception& error) {
        text = error.what();
    } catch (...) {
    }
    return text.empty() ? Unexpected::Unknown() : text;
}
