// Telling the second byte of a double-byte character from a character.
#include "lead_bytes.h"

LeadBytes LeadBytes::FromRanges(std::initializer_list<std::pair<unsigned char, unsigned char>> ranges) {
    LeadBytes table;
    // The counter is wider than a byte: for a range ending at 0xFF an unsigned char would wrap to
    // 0 and never pass `last`.
    for (const auto& [first, last] : ranges)
        for (unsigned value = first; value <= last; ++value) table.SetLead(static_cast<unsigned char>(value));
    return table;
}

LeadBytes LeadBytes::ShiftJis() { return FromRanges({{0x81, 0x9F}, {0xE0, 0xFC}}); }

bool LeadBytes::IsTrailByte(std::string_view text, std::size_t index) const {
    if (!CanTrail(static_cast<unsigned char>(text[index]))) return false;
    std::size_t leads = 0;
    while (leads < index && IsLead(static_cast<unsigned char>(text[index - leads - 1]))) ++leads;
    // Leads pair off among themselves: in 81 81 41 (Shift-JIS) two stand before 41, so it is a
    // character; in 81 41 it is a second byte.
    return leads % 2 == 1;
}
