// The Linux program's command line as getopt_long reads it, with glibc's
// own messages (English under the C.UTF-8 locale).
#include "program_options.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "scoped_locale.h"

namespace {

using Action = ProgramOptions::Action;

struct OptionsCase {
    std::vector<std::string> arguments;
    Action action;
    std::vector<std::string> files;
    std::string error;
    bool wait = false;
    bool errorBox = false;
};

const OptionsCase kOptionsCases[] = {
    {{}, Action::OpenWindow, {}, ""},
    {{"tune.asm"}, Action::Build, {"tune.asm"}, ""},
    {{"b.asm", "a.asm", "b.asm"}, Action::Build, {"b.asm", "a.asm", "b.asm"}, ""},
    {{"-"}, Action::Build, {"-"}, ""},
    {{"--", "-o.asm", "--help"}, Action::Build, {"-o.asm", "--help"}, ""},
    {{"--"}, Action::OpenWindow, {}, ""},
    {{"a.asm", "--wait", "b.asm"}, Action::Build, {"a.asm", "b.asm"}, "", true},
    // Nothing to wait for: the window is no command line's to open.
    {{"--wait"}, Action::UsageError, {}, "", true},
    {{"--wait", "--"}, Action::UsageError, {}, "", true},
    {{"--error-box", "a.asm"}, Action::Build, {"a.asm"}, "", false, true},
    {{"--help"}, Action::Help, {}, ""},
    {{"a.asm", "-h"}, Action::Help, {}, ""},
    {{"-hx"}, Action::Help, {}, ""},
    {{"--version"}, Action::Version, {}, ""},
    // Unique abbreviations, as every GNU program takes them.
    {{"--wa", "a.asm"}, Action::Build, {"a.asm"}, "", true},
    {{"--he"}, Action::Help, {}, ""},
    {{"--ver"}, Action::Version, {}, ""},
    {{"--e", "a.asm"}, Action::Build, {"a.asm"}, "", false, true},
    // --help and --version act where they stand.
    {{"--help", "--bogus"}, Action::Help, {}, ""},
    {{"--version", "-x"}, Action::Version, {}, ""},
    {{"--bogus", "--help"}, Action::UsageError, {}, "unrecognized option '--bogus'"},
    {{"a.asm", "--fast"}, Action::UsageError, {}, "unrecognized option '--fast'"},
    {{"--bogus=x"}, Action::UsageError, {}, "unrecognized option '--bogus=x'"},
    {{"--wait=1"}, Action::UsageError, {}, "option '--wait' doesn't allow an argument"},
    {{"--wa=1"}, Action::UsageError, {}, "option '--wait' doesn't allow an argument"},
    {{"--help=me"}, Action::UsageError, {}, "option '--help' doesn't allow an argument"},
    {{"-x", "--help"}, Action::UsageError, {}, "invalid option -- 'x'"},
    {{"-hx", "--bogus"}, Action::Help, {}, ""},
    {{"-xh"}, Action::UsageError, {}, "invalid option -- 'x'"},
    {{"--wait", "-w"}, Action::UsageError, {}, "invalid option -- 'w'", true},
    // A name that begins every long option's, as getopt_long reads it.
    {{"--="},
     Action::UsageError,
     {},
     "option '--=' is ambiguous; possibilities: '--help' '--version' '--wait' '--error-box'"},
    {{"--=x"},
     Action::UsageError,
     {},
     "option '--=x' is ambiguous; possibilities: '--help' '--version' '--wait' '--error-box'"},
    // What was typed stays on one line.
    {{"--a\nb"}, Action::UsageError, {}, "unrecognized option '--a\\nb'"},
    {{"-\x1b"}, Action::UsageError, {}, "invalid option -- '\\033'"},
};

TEST(ProgramOptionsTest, ArgumentsMeanWhatGetoptSays) {
    const ScopedLocale scoped("C.UTF-8");
    ASSERT_TRUE(scoped.Valid());
    for (const OptionsCase& row : kOptionsCases) {
        const ProgramOptions options = ParseProgramOptions(row.arguments);
        const std::string shown = testing::PrintToString(row.arguments);
        EXPECT_EQ(options.action, row.action) << shown;
        EXPECT_EQ(options.files, row.files) << shown;
        EXPECT_EQ(options.error, row.error) << shown;
        EXPECT_EQ(options.wait, row.wait) << shown;
        EXPECT_EQ(options.errorBox, row.errorBox) << shown;
    }
}

TEST(ProgramOptionsTest, FileBytesAreKept) {
    const std::string name = "caf\xe9\n\xff.asm";
    EXPECT_EQ(ParseProgramOptions({"--", name}).files, std::vector<std::string>{name});
    EXPECT_EQ(ParseProgramOptions({name, "--", "--wait"}).files, (std::vector<std::string>{name, "--wait"}));
}

// As for every GNU program, POSIXLY_CORRECT ends the options at the first file.
TEST(ProgramOptionsTest, PosixlyCorrectEndsOptionsAtTheFirstFile) {
    ASSERT_EQ(setenv("POSIXLY_CORRECT", "1", 1), 0);
    const ProgramOptions options = ParseProgramOptions({"--wait", "a.asm", "--help"});
    ASSERT_EQ(unsetenv("POSIXLY_CORRECT"), 0);
    EXPECT_EQ(options.action, Action::Build);
    EXPECT_TRUE(options.wait);
    EXPECT_EQ(options.files, (std::vector<std::string>{"a.asm", "--help"}));
    // Read afresh on the next call.
    EXPECT_EQ(ParseProgramOptions({"a.asm", "--help"}).action, Action::Help);
}

}  // namespace
