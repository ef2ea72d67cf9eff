// The files of a drop or a paste from a file manager, from its data.
#pragma once

#include <vector>

#include "exact_name.h"
#include "file_urls.h"

class QMimeData;

/// The names of a drop's data: its text/uri-list, else the URLs Qt gives.
std::vector<ExactName> DroppedNames(const QMimeData& data);
