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

/// The text that reports `error`, in UTF-8, with the file it names as
/// QuotedName shows it. A text that is none of the library's messages is
/// given as it was raised.
std::string MessageText(const Exception& error);
