/*
 * Rewrites a file in place with kOriginLine inserted as its first line.
 */
#include "song_build.h"
#include "string_list.h"

void PrepareSongSource(const std::string& path) {
    TStringList lines;
    lines.LoadFromFile(path);
    lines.Insert(0, kOriginLine);
    lines.SaveToFile(path);
}
