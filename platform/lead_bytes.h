// Double-byte awareness: which byte values begin a two-byte character in the
// code page the system uses for file names.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

class LeadBytes {
public:
    /// No lead bytes: every byte is one character.
    LeadBytes() = default;

    /// The lead bytes of a code page given as inclusive ranges {first, last}.
    static LeadBytes FromRanges(std::initializer_list<std::pair<unsigned char, unsigned char>> ranges);

    /// Code page 932 (Shift-JIS).
    static LeadBytes ShiftJis();

    /// The code page of the user's locale.
    static const LeadBytes& Current();

    bool IsLead(unsigned char value) const { return lead_[value]; }
    void SetLead(unsigned char value) { lead_[value] = true; }

    /// Any byte may follow a lead byte as its second byte (the Windows rule),
    /// unless it was named as never being one.
    bool CanTrail(unsigned char value) const { return !neverTrail_[value]; }
    void SetNeverTrail(unsigned char value) { neverTrail_[value] = true; }

    /// True when the byte at `index` is the second byte of a double-byte
    /// character: it may be one, and an odd number of lead bytes stand
    /// unbroken right before it.
    bool IsTrailByte(std::string_view text, std::size_t index) const;

private:
    std::array<bool, 256> lead_{};
    std::array<bool, 256> neverTrail_{};
};
