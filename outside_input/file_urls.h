// The names of files that a file manager hands over as URLs: the lines of a
// text/uri-list, each a file:// URL whose percent-encoded bytes are the
// file's name. Plain C++, so that it is fuzzed and tested without Qt.
#pragma once

#include <string_view>
#include <vector>

#include "exact_name.h"

/// The name a URL stands for: the decoded bytes of a local file:// URL, or,
/// for anything else (another scheme, another host, a query or fragment, a
/// '%' without two hex digits, an escaped '/' or NUL, a control byte, no
/// path at all), the URL as written, marked as no name.
ExactName NameOfUrl(std::string_view url);

/// The names of a text/uri-list, in its order, as GLib reads the list: each
/// line trimmed of blanks, blank lines and comment lines skipped.
std::vector<ExactName> NamesOfUriList(std::string_view list);
