// What both file back ends share: their errors and sibling names.
#include "file_io.h"

#include "exceptions.h"
#include "file_io_common.h"
#include "file_paths.h"
#include "messages.h"

void RaiseOpenError(const std::string& path, std::error_code reason) {
    throw EFOpenError(MessageKind::FileOpen, path, reason);
}
void RaiseCreateError(const std::string& path, std::error_code reason) {
    throw EFCreateError(MessageKind::FileCreate, path, reason);
}
void RaiseReadError(const std::string& path, std::error_code reason) {
    throw EReadError(MessageKind::Read, path, reason);
}
void RaiseWriteError(const std::string& path, std::error_code reason) {
    throw EWriteError(MessageKind::Write, path, reason);
}

std::string SiblingTempName(const std::string& path, unsigned long processId, unsigned attempt, const char* suffix) {
    // A leading dot keeps it out of a file manager's view while it lasts.
    return ExtractFilePath(path) + ".zelq-" + std::to_string(processId) + "-" + std::to_string(attempt) + suffix;
}
