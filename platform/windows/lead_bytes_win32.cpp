// Lead bytes of the ANSI code page, for Windows.
#include <windows.h>

#include "lead_bytes.h"

// Fills one shared table on first use from the code page's inclusive lead-byte pairs, such as 0x81
// to 0x9F, ended by a zero; a failed query marks none.
const LeadBytes& LeadBytes::Current() {
    static const LeadBytes table = [] {
        LeadBytes result;
        CPINFO info{};
        if (!GetCPInfo(CP_ACP, &info)) return result;
        for (int i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i] != 0; i += 2)
            for (unsigned value = info.LeadByte[i]; value <= info.LeadByte[i + 1]; ++value)
                result.SetLead(static_cast<unsigned char>(value));
        return result;
    }();
    return table;
}
