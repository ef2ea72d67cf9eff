// Lead bytes of the locale's code set, for Linux and other POSIX systems.
// Only a double-value code set (Shift-JIS, GBK, Big5, EUC-KR...) has any;
// UTF-8 has none, since its sequences never hide an ASCII value. Only the
// bytes that end a character after some lead byte count as second bytes:
// a "/" is never one, so a name ending in lead bytes keeps its separator.
#include <locale.h>

#include <clocale>
#include <cstdlib>
#include <cwchar>

#include "lead_bytes.h"

namespace {

// True when `lead` followed by `second` is one whole character.
bool EndsCharacter(unsigned char lead, unsigned char second) {
    const char pair[2] = {static_cast<char>(lead), static_cast<char>(second)};
    std::mbstate_t state{};
    return std::mbrlen(pair, 2, &state) == 2;
}

void MarkSecondBytes(LeadBytes& table) {
    for (unsigned second = 0; second <= 0xFF; ++second) {
        bool ends = false;
        for (unsigned lead = 0x80; lead <= 0xFF && !ends; ++lead)
            ends = table.IsLead(static_cast<unsigned char>(lead)) &&
                   EndsCharacter(static_cast<unsigned char>(lead), static_cast<unsigned char>(second));
        if (!ends) table.SetNeverTrail(static_cast<unsigned char>(second));
    }
}

LeadBytes ProbeLocale(locale_t locale) {
    LeadBytes result;
    const locale_t previous = uselocale(locale);
    if (MB_CUR_MAX == 2) {
        for (unsigned value = 0x80; value <= 0xFF; ++value) {
            const char c = static_cast<char>(value);
            std::mbstate_t state{};
            // An incomplete character after one value: that value leads.
            if (std::mbrlen(&c, 1, &state) == static_cast<std::size_t>(-2))
                result.SetLead(static_cast<unsigned char>(value));
        }
        MarkSecondBytes(result);
    }
    uselocale(previous);
    return result;
}

}  // namespace

const LeadBytes& LeadBytes::Current() {
    static const LeadBytes table = [] {
        const locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
        if (locale == static_cast<locale_t>(nullptr)) return LeadBytes();
        LeadBytes result = ProbeLocale(locale);
        freelocale(locale);
        return result;
    }();
    return table;
}
