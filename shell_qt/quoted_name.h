// A file name as a Linux tool puts it in a message: as it is when it is
// plain text, else quoted the way coreutils quote names in the shell's
// escape style ('a'$'\n''b'), so that a message stays one line and says
// which bytes the name holds.
#pragma once

#include <string>
#include <string_view>

/// `name` (bytes meant as UTF-8) as a message shows it.
std::string QuotedName(std::string_view name);
