// Fuzzes the command-line splitting behind ParamCount and ParamStr, and the
// quoting of the command line the assembler is started with. The first byte
// picks the code page (odd: Shift-JIS lead bytes, even: none); the rest is
// the command line, and split at its line ends the program and arguments to
// quote. Invariants:
// - every token is non-empty, so each ParamStr up to ParamCount is an
//   argument and the one after it is empty;
// - the tokens' bytes are bytes of the line, in order, and no more of them;
// - without lead bytes no token holds a quotation mark, and quoting every
//   token and splitting again gives the same tokens;
// - every argument without a quotation mark, quoted by WindowsCommandLine,
//   comes back as itself where a program's C runtime reads its command line
//   (backslashes before a quotation mark halved, a double-byte character
//   whole), the unquoted "-o" among them too.
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "lead_bytes.h"
#include "split_command_line.h"
#include "windows_command_line.h"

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

// The arguments after the program, as the C runtime's startup reads them.
std::vector<std::string> RuntimeArguments(std::string_view line, const LeadBytes& leads) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t at = 0;
    bool quoted = false;
    // The program's name: quotation marks toggle, backslashes are plain.
    for (; at < line.size() && (quoted || !blank(line[at])); ++at)
        if (line[at] == '"') quoted = !quoted;
    std::vector<std::string> arguments;
    for (;;) {
        while (at < line.size() && blank(line[at])) ++at;
        if (at == line.size()) return arguments;
        std::string argument;
        quoted = false;
        while (at < line.size() && (quoted || !blank(line[at]))) {
            std::size_t backslashes = 0;
            while (at < line.size() && line[at] == '\\') ++backslashes, ++at;
            if (at < line.size() && line[at] == '"') {
                argument.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1)
                    argument += '"';
                else
                    quoted = !quoted;
                ++at;
            } else if (backslashes > 0) {
                argument.append(backslashes, '\\');
            } else {
                const std::size_t length =
                    leads.IsLead(static_cast<unsigned char>(line[at])) && at + 1 < line.size() ? 2 : 1;
                argument.append(line.substr(at, length));
                at += length;
            }
        }
        arguments.push_back(std::move(argument));
    }
}

// A name a file system can hold in this code page: no quotation mark, no
// lead byte left without its second byte at the end.
bool Quotable(const std::string& item, const LeadBytes& leads) {
    if (item.find('"') != std::string::npos) return false;
    if (item.empty()) return true;
    const std::size_t last = item.size() - 1;
    return !leads.IsLead(static_cast<unsigned char>(item[last])) || leads.IsTrailByte(item, last);
}

void CheckQuoting(std::string_view text, const LeadBytes& leads) {
    std::vector<std::string> items;
    for (std::size_t from = 0;;) {
        const std::size_t end = text.find('\n', from);
        items.emplace_back(text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
        if (end == std::string_view::npos) break;
        from = end + 1;
    }
    for (const std::string& item : items)
        if (!Quotable(item, leads)) return;
    std::vector<CommandItem> arguments;
    std::vector<std::string> expected;
    for (std::size_t i = 1; i < items.size(); ++i) {
        arguments.push_back({items[i], true});
        expected.push_back(items[i]);
        if (i == 1) {
            arguments.push_back({"-o", false});
            expected.push_back("-o");
        }
    }
    const std::string line = WindowsCommandLine(items[0], arguments, leads);
    FUZZ_CHECK(RuntimeArguments(line, leads) == expected);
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
    CheckQuoting(line, leads);
    return 0;
}
