// Decoding of file:// URLs from drops and the clipboard, for the Linux
// program.
#include "file_urls.h"

#include <unistd.h>

#include <optional>
#include <string>

namespace {

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool IsLocalHost(std::string_view host) {
    if (host.empty() || SameLetters(host, "localhost")) return true;
    char name[256] = {};
    return gethostname(name, sizeof name - 1) == 0 && host == name;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The bytes of a URL's path, or none when they would not name exactly one
// file: a '%' that escapes no byte, an escaped '/' (which no name holds) or
// NUL, a query or fragment, a control byte. Every other byte stands for
// itself, as file managers leave some raw ('[' and ']' from Qt and KDE).
std::optional<std::string> Decoded(std::string_view path) {
    std::string bytes;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const char c = path[i];
        const auto byte = static_cast<unsigned char>(c);
        if (c == '?' || c == '#' || byte < 0x20 || byte == 0x7f) return std::nullopt;
        if (c != '%') {
            bytes += c;
            continue;
        }
        const int high = i + 2 < path.size() ? HexValue(path[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(path[i + 2]) : -1;
        if (low < 0) return std::nullopt;
        const char decoded = static_cast<char>(high * 16 + low);
        if (decoded == '/' || decoded == '\0') return std::nullopt;
        bytes += decoded;
        i += 2;
    }
    return bytes;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view Trimmed(std::string_view line) {
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
    return line;
}

}  // namespace

ExactName NameOfUrl(std::string_view url) {
    const ExactName none{std::string(url), false};
    if (!SameLetters(url.substr(0, 5), "file:")) return none;  // the scheme in any case
    std::string_view rest = url.substr(5);
    if (rest.substr(0, 2) == "//") {
        const std::size_t slash = rest.find('/', 2);
        if (slash == std::string_view::npos || !IsLocalHost(rest.substr(2, slash - 2))) return none;
        rest = rest.substr(slash);
    }
    if (rest.empty() || rest.front() != '/') return none;
    std::optional<std::string> path = Decoded(rest);
    if (!path) return none;
    return {std::move(*path), true};
}

std::vector<ExactName> NamesOfUriList(std::string_view list) {
    std::vector<ExactName> names;
    while (!list.empty()) {
        const std::size_t end = list.find('\n');
        const std::string_view line = Trimmed(list.substr(0, end));
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        names.push_back(NameOfUrl(line));
    }
    return names;
}
