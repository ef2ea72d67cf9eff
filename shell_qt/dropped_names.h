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
/// KDE's application/x-kde4-urilist, decoded as strictly as a drop; else
/// plain text that names files that are there, an absolute path or a file
/// URL a line (from a terminal or an editor). None when it holds neither.
std::vector<ExactName> PastedNames(const QMimeData& data);
