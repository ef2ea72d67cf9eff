// Fuzzes ExtractFilePath and ChangeFileExt. The first byte picks the path
// syntax (bit 0: POSIX, else Windows) and the code page (bits 1-2: none,
// Shift-JIS with any byte after a lead as its second, as Windows reads it,
// or Shift-JIS with only its real second bytes, as a POSIX locale reads it);
// the rest is the path. Invariants:
// - both results are prefixes of the path (ChangeFileExt before the new
//   extension, which it appends as given);
// - the folder part is empty or ends with a separator;
// - the extension part never reaches into the folder, and what it removes
//   starts with a dot and holds no separator;
// - where "/" is never a second byte, the folder part ends at the last "/".
#include <string>

#include "file_paths.h"
#include "fuzz_check.h"

namespace {

LeadBytes ShiftJisRealSecondBytes() {
    LeadBytes leads = LeadBytes::ShiftJis();
    for (unsigned value = 0; value <= 0xFF; ++value)
        if (value < 0x40 || value == 0x7F || value > 0xFC) leads.SetNeverTrail(static_cast<unsigned char>(value));
    return leads;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const LeadBytes kLeads[] = {LeadBytes(), LeadBytes::ShiftJis(), ShiftJisRealSecondBytes(), LeadBytes()};
    const PathSyntax& syntax = (data[0] & 1) != 0 ? kPosixPaths : kWindowsPaths;
    const unsigned table = (data[0] >> 1) & 3;
    const LeadBytes& leads = kLeads[table];
    const std::string_view path = BytesOf(data + 1, size - 1);

    const std::string folder = ExtractFilePath(path, syntax, leads);
    FUZZ_CHECK(StartsWith(path, folder));
    FUZZ_CHECK(folder.empty() || syntax.separators.find(folder.back()) != std::string_view::npos);

    const std::string base = ChangeFileExt(path, "", syntax, leads);
    FUZZ_CHECK(StartsWith(path, base));
    FUZZ_CHECK(base.size() >= folder.size());
    const std::string_view removed = path.substr(base.size());
    FUZZ_CHECK(removed.empty() || removed.front() == '.');
    // Where leading dots belong to the name, taking an extension off never
    // leaves a name of dots alone, or none: a base that names a folder.
    if (syntax.leadingDotsInName && !removed.empty())
        FUZZ_CHECK(base.substr(folder.size()).find_first_not_of('.') != std::string::npos);
    const std::size_t lastSeparator = LastDelimiter(syntax.separators, path, leads);
    FUZZ_CHECK(lastSeparator == std::string_view::npos || lastSeparator < base.size());
    FUZZ_CHECK(ChangeFileExt(path, ".bin", syntax, leads) == base + ".bin");

    if (&syntax == &kPosixPaths && table != 1) FUZZ_CHECK(folder == path.substr(0, path.rfind('/') + 1));
    return 0;
}
