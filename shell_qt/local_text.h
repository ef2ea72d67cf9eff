// The system's bytes as Qt text: a file's name, a program's output, read
// in the locale's encoding, as Qt reads file names.
#pragma once

#include <QString>
#include <string_view>

inline QString LocalText(std::string_view bytes) {
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
