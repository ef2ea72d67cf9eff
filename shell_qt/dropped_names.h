// The files of a drop from a file manager: the lines of its text/uri-list,
// each a file:// URL whose percent-encoded bytes are the file's name.
#pragma once

#include <QByteArray>
#include <string>
#include <vector>

#include "exact_name.h"

class QMimeData;

/// The name a URL stands for: the decoded bytes of a local file:// URL, or,
/// for anything else (another scheme, another host, a path that does not
/// decode strictly by RFC 3986, a name with a NUL byte or none at all), the
/// URL as written, marked as no name.
ExactName NameOfUrl(const QByteArray& url);

/// The names of a text/uri-list, in its order; comment lines are skipped.
std::vector<ExactName> NamesOfUriList(const QByteArray& list);

/// The names of a drop's data.
std::vector<ExactName> DroppedNames(const QMimeData& data);
