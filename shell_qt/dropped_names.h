// The files of a drop or a paste from a file manager, from its data.
#pragma once

#include <vector>

#include "exact_name.h"
#include "file_urls.h"

class QMimeData;

/// The names of a drop's data: its text/uri-list, else the URLs Qt gives.
std::vector<ExactName> DroppedNames(const QMimeData& data);

/// The names of the files a file manager copied: its text/uri-list, GNOME
/// Files' x-special/gnome-copied-files ("copy" or "cut", then the URLs) or
/// KDE's application/x-kde4-urilist, decoded as strictly as a drop. A
/// clipboard that holds no file URL gives one name that is none, what it
/// holds as text, so that the open message names it.
std::vector<ExactName> PastedNames(const QMimeData& data);
