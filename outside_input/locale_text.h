// Text in the encoding of the user's locale (nl_langinfo(CODESET) after
// setlocale), for what the program writes on its streams; the program's
// own texts are UTF-8.
#pragma once

#include <string>

/// `utf8` in the locale's encoding; characters it lacks become '?'. As it
/// is under a UTF-8 or ASCII locale.
std::string ToLocaleEncoding(const std::string& utf8);

/// `bytes` in the locale's encoding (a file's name) as UTF-8, when they
/// convert whole; else, and under a UTF-8 or ASCII locale, as they are.
std::string FromLocaleEncoding(const std::string& bytes);

/// Whether the locale's encoding writes every character of `utf8`.
bool WritableInLocaleEncoding(const std::string& utf8);
