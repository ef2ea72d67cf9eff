#include "file_io.h"

#include "file_paths.h"

std::string SiblingTempName(const std::string& path, unsigned long processId, unsigned attempt) {
    return ExtractFilePath(path) + "~zelq-" + std::to_string(processId) + "-" + std::to_string(attempt) + ".tmp";
}
