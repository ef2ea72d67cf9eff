// The one language of every message the program writes or shows: its own
// words and the C library's (the system's reasons, getopt's errors) alike.
#pragma once

#include <string>

/// The language of a locale's name: "fr" of "fr_FR.UTF-8", "ja" of
/// "ja@variant"; "" for C, POSIX and an empty name.
std::string LanguageOf(const std::string& localeName);

/// Chooses the language once, after setlocale(LC_ALL, ""), as the C library
/// chooses its own: that of LC_MESSAGES, or, where LANGUAGE lists several,
/// the first the C library has messages in. It is the program's language
/// when the program has a catalogue in it, the C library has its messages
/// in it and the locale's encoding can write it. Otherwise it is English,
/// as coreutils speak then: LC_MESSAGES is set to "C", so that the C
/// library's words are English too. Returns the language ("" for English).
/// Called again after a QCoreApplication is made, which sets the locale
/// from the environment anew.
const std::string& MessagesLanguage();
