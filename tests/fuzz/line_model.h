// The rewrite's line model as the fuzz targets hold it against: the text
// split at CR, LF and CR LF, each of them ending one line, a last line
// without an end still a line, and every line then followed by CR LF.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

inline std::string LineModel(std::string_view text) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        out.append(text.substr(at, end - at)) += "\r\n";
        at = end;
        if (at < text.size() && text[at] == '\r') ++at;
        if (at < text.size() && text[at] == '\n') ++at;
    }
    return out;
}
