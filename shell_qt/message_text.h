// The messages of the Linux program in the user's language: Japanese texts
// under a Japanese locale, English ones elsewhere, from the translation
// compiled into the program. The Japanese texts are the Windows program's
// words where those name the file; the read and write errors, which name
// none there, name it here.
#pragma once

#include <QTranslator>
#include <string>

#include "exceptions.h"

/// The locale the messages follow: LC_ALL, else LC_MESSAGES, else LANG.
std::string MessagesLocale();

/// Loads the program's translation for `locale` into `translator`; false
/// when the locale's language has none (the English texts then stand).
bool LoadTranslation(QTranslator& translator, const std::string& locale);

/// `source` of the translations' `context` in the user's language, where
/// no application may be there to hold the translation (before it is made,
/// after it is gone).
std::string TranslatedAlone(const char* context, const char* source);

/// The text that reports `error`, in UTF-8, with the file it names as
/// QuotedName shows it. A text that is none of the library's messages is
/// given as it was raised.
std::string MessageText(const Exception& error);

/// For a catch block: the text that reports the exception being handled,
/// never empty. Ours as MessageText words it, running out of memory as
/// such, any other by its own text.
std::string CaughtErrorText();
