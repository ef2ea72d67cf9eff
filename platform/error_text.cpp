// The error box's closing period.
#include "error_text.h"

std::string WithClosingPeriod(const std::string& message, const LeadBytes& leads) {
    if (message.empty()) return message;
    std::size_t last = message.size() - 1;
    if (leads.IsTrailByte(message, last)) --last;
    // The last character compared with "." byte by byte: its first byte
    // decides, and a double-byte character is greater even if it ties.
    const auto first = static_cast<unsigned char>(message[last]);
    const bool greater = first > '.' || (first == '.' && last + 1 < message.size());
    return greater ? message + "." : message;
}
