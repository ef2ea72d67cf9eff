// The rewrite of a song: the origin line in front, under the file's lock.
#include "file_lock.h"
#include "song_build.h"
#include "string_list.h"

void PrepareSongSource(const std::string& path) {
    // Another run on the same file waits until this one has replaced it.
    FileLock lock(path);
    TStringList lines;
    lines.LoadFromFile(path);
    lines.Insert(0, kOriginLine);
    lines.SaveToFile(path);
}
