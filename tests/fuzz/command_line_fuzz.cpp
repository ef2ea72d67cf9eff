// Fuzzes the command-line splitting behind ParamCount and ParamStr. The
// first byte picks the code page (odd: Shift-JIS lead bytes, even: none);
// the rest is the command line. Invariants:
// - every token is non-empty, so each ParamStr up to ParamCount is an
//   argument and the one after it is empty;
// - the tokens' bytes are bytes of the line, in order, and no more of them;
// - without lead bytes no token holds a quotation mark, and quoting every
//   token and splitting again gives the same tokens.
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "lead_bytes.h"
#include "split_command_line.h"

namespace {

std::vector<std::string> Split(std::string_view line, const LeadBytes& leads) {
    return SplitCommandLine(line, [&leads](std::string_view text, std::size_t at) {
        return at + (leads.IsLead(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1);
    });
}

int ParamCountOf(const std::vector<std::string>& tokens) {
    return tokens.empty() ? 0 : static_cast<int>(tokens.size()) - 1;
}

std::string ParamStrOf(const std::vector<std::string>& tokens, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < tokens.size() ? tokens[static_cast<std::size_t>(index)]
                                                                         : std::string();
}

bool IsSubsequence(std::string_view part, std::string_view whole, std::size_t& from) {
    for (const char c : part) {
        const std::size_t at = whole.find(c, from);
        if (at == std::string_view::npos) return false;
        from = at + 1;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool doubleByte = (data[0] & 1) != 0;
    const LeadBytes leads = doubleByte ? LeadBytes::ShiftJis() : LeadBytes();
    const std::string_view line = BytesOf(data + 1, size - 1);
    const std::vector<std::string> tokens = Split(line, leads);

    const int count = ParamCountOf(tokens);
    for (int i = 1; i <= count; ++i) FUZZ_CHECK(!ParamStrOf(tokens, i).empty());
    FUZZ_CHECK(ParamStrOf(tokens, count + 1).empty());

    std::size_t from = 0;
    std::size_t total = 0;
    for (const auto& token : tokens) {
        FUZZ_CHECK(IsSubsequence(token, line, from));
        total += token.size();
    }
    FUZZ_CHECK(total <= line.size());

    if (!doubleByte) {
        std::string quoted;
        for (const auto& token : tokens) {
            FUZZ_CHECK(token.find('"') == std::string::npos);
            quoted += " \"" + token + "\"";
        }
        FUZZ_CHECK(Split(quoted, leads) == tokens);
    }
    return 0;
}
