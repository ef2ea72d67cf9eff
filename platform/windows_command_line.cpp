// Quoting the arguments of a program started on Windows.
#include "windows_command_line.h"

namespace {

// Joins the program and its arguments into one line, quoting the items that ask for it. Counting
// backslashes from the end stops at the trail byte of a double-byte character.
std::size_t TrailingBackslashes(const std::string& text, const LeadBytes& leads) {
    std::size_t count = 0;
    while (count < text.size()) {
        const std::size_t at = text.size() - count - 1;
        if (text[at] != '\\' || leads.IsTrailByte(text, at)) break;
        ++count;
    }
    return count;
}

void AppendItem(std::string& line, const CommandItem& item, const LeadBytes& leads) {
    if (!item.quoted) {
        line += item.text;
        return;
    }
    line += '"';
    line += item.text;
    line.append(TrailingBackslashes(item.text, leads), '\\');
    line += '"';
}

}  // namespace

std::string WindowsCommandLine(const std::string& program, const std::vector<CommandItem>& arguments,
                               const LeadBytes& leads) {
    std::string line;
    AppendItem(line, CommandItem{program, true}, leads);
    for (const CommandItem& argument : arguments) {
        line += ' ';
        AppendItem(line, argument, leads);
    }
    return line;
}
