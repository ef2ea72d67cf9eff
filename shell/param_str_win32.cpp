// ParamCount and ParamStr over the process command line, for Windows.
#include <windows.h>

#include "module_path.h"
#include "param_str.h"

namespace {

std::size_t NextAnsiChar(std::string_view line, std::size_t at) {
    // The command line is NUL-terminated where it comes from, so CharNextA
    // may look at the byte after the view's end.
    const char* here = line.data() + at;
    const std::size_t step = static_cast<std::size_t>(CharNextA(here) - here);
    return at + (step == 0 ? 1 : step);
}

std::vector<std::string> Tokens() { return SplitCommandLine(std::string_view(GetCommandLineA()), NextAnsiChar); }

}  // namespace

int ParamCount() {
    const auto tokens = Tokens();
    return tokens.empty() ? 0 : static_cast<int>(tokens.size()) - 1;
}

std::string ParamStr(int index) {
    if (index == 0) return ModuleFileName();
    const auto tokens = Tokens();
    return index > 0 && static_cast<std::size_t>(index) < tokens.size() ? tokens[static_cast<std::size_t>(index)]
                                                                        : std::string();
}
