// Fuzzes NameOfUrl and NamesOfUriList, the names of the files a drop or a
// paste brings. The input is a text/uri-list. Invariants:
// - no more names than lines, none for a blank or comment line;
// - a name taken is absolute, holds no NUL, and is what the URL's bytes
//   decode to: written again with every byte but the unreserved ones and
//   '/' escaped, it comes back as itself;
// - a URL not taken is shown as written, trimmed;
// - the input taken as a name (NULs dropped), escaped the same way, comes
//   back as itself.
#include <string>

#include "file_urls.h"
#include "fuzz_check.h"

namespace {

std::string Escaped(std::string_view name) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~' || c == '/') {
            url += c;
        } else {
            url += '%';
            url += kHex[byte >> 4];
            url += kHex[byte & 15];
        }
    }
    return url;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view list = BytesOf(data, size);
    const std::vector<ExactName> names = NamesOfUriList(list);
    std::size_t lines = 1;
    for (const char c : list) lines += c == '\n' ? 1 : 0;
    FUZZ_CHECK(names.size() <= lines);
    for (const ExactName& name : names) {
        FUZZ_CHECK(!name.path.empty());
        if (!name.exact) {
            FUZZ_CHECK(name.path.front() != '#' && name.path.front() != ' ' && name.path.back() != ' ');
            continue;
        }
        FUZZ_CHECK(name.path.front() == '/');
        FUZZ_CHECK(name.path.find('\0') == std::string::npos);
        const ExactName again = NameOfUrl(Escaped(name.path));
        FUZZ_CHECK(again.exact && again.path == name.path);
    }

    std::string name = "/";
    for (const char c : list)
        if (c != '\0') name += c;
    const ExactName back = NameOfUrl(Escaped(name));
    FUZZ_CHECK(back.exact && back.path == name);
    return 0;
}
