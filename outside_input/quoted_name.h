// A file name as a Linux tool puts it in a message: exactly as coreutils'
// quotef writes it (the shell-escape quoting style, with ':' quoted too), so
// that a message stays one line, says which bytes the name holds, and the
// name pastes back into a shell as itself.
#pragma once

#include <string>
#include <string_view>

/// `name` (bytes in the encoding of the C library's current locale) as a
/// message shows it: as it is when the shell reads it back as itself, as
/// one word; else in '…' quotes, "…" for a name whose only special
/// character is an apostrophe, with $'\ooo' for every byte that is no
/// printable character of the locale. The empty name is ''.
std::string QuotedName(std::string_view name);

/// `text` as one line of a message: every byte that is no printable
/// character of the locale written as a C escape (\n, \t, \033), the rest
/// as it is. For what a user typed that is no name, quoted by its message.
std::string EscapedText(std::string_view text);
