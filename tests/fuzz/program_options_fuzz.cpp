// Fuzzes ParseProgramOptions, the Linux program's command line through
// getopt_long. The input's NUL bytes separate the arguments. Invariants:
// - the files are arguments, in their order;
// - a usage error, and only one, has getopt's message, one line, but for
//   --wait without a file, which the program words itself;
// - a build has files; the window opens with none.
#include <clocale>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "program_options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool localeSet = std::setlocale(LC_ALL, "C.UTF-8") != nullptr;
    FUZZ_CHECK(localeSet);
    std::vector<std::string> arguments(1);
    for (const char c : BytesOf(data, size)) {
        if (c == '\0')
            arguments.emplace_back();
        else
            arguments.back() += c;
    }
    if (size == 0) arguments.clear();
    const ProgramOptions options = ParseProgramOptions(arguments);

    std::size_t next = 0;
    for (const std::string& file : options.files) {
        while (next < arguments.size() && arguments[next] != file) ++next;
        FUZZ_CHECK(next < arguments.size());
        ++next;
    }
    using Action = ProgramOptions::Action;
    const bool waitWithoutFile =
        options.wait && options.files.empty() && options.action != Action::Help && options.action != Action::Version;
    FUZZ_CHECK((options.action == Action::UsageError) == (!options.error.empty() || waitWithoutFile));
    for (const char c : options.error) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
    if (options.action == Action::Build) FUZZ_CHECK(!options.files.empty());
    if (options.action == Action::OpenWindow) FUZZ_CHECK(options.files.empty());
    return 0;
}
