// The messages of the Linux program in the user's language
// (MessagesLanguage), from the catalogues compiled into the program; English
// where it has none. The Japanese texts are the Windows program's words
// where those name the file; the read and write errors, which name none
// there, name it here.
#pragma once

#include <QTranslator>
#include <string>

#include "exceptions.h"

/// Loads the program's catalogue for the language of `locale` (a locale's
/// name or a language) into `translator`; false when it has none (the
/// English texts then stand).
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
