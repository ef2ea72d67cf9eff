// Starting the stand-in assembler for real and reading what it recorded.
#include <gtest/gtest.h>

#include <filesystem>

#include "assembler_test.h"
#include "exceptions.h"
#include "file_paths.h"
#include "files.h"
#include "messages.h"
#include "song_build.h"
#include "working_folder.h"

namespace {

class LaunchAssemblerTest : public AssemblerTest {};

TEST_F(LaunchAssemblerTest, StartsWithSourceOptionAndBaseWithoutWaiting) {
    const std::string release = PathOf("release");
    // Set before the launch because a new process takes its environment from the parent at the
    // moment it starts.
    SetEnvironment("ZELQ_RELEASE_FILE", release);
    // Two dots show that only the last extension goes: tune.final.asm gives the output base
    // tune.final.
    const std::string source = PathOf("tune.final.asm");
    LaunchAssembler(StandInAssembler(), source);

    // The stand-in cannot finish before the release file exists: the call
    // returned while it was still running.
    const auto records = Records(1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_FALSE(FileExists(JoinPath(records_, records[0].name + ".finished")));
    EXPECT_FALSE(HasChildProcesses());
    EXPECT_EQ(records[0]["argc"], "4");
    EXPECT_EQ(records[0]["arg1"], source);
    EXPECT_EQ(records[0]["arg2"], "-o");
    EXPECT_EQ(records[0]["arg3"], PathOf("tune.final"));
    EXPECT_EQ(records[0]["cwd"], std::filesystem::current_path().string());
#ifdef _WIN32
    // Windows hands a program one command line string, so the quotes can be checked here too: both
    // paths carry them, the option does not.
    EXPECT_EQ(records[0]["command_line"],
              "\"" + StandInAssembler() + "\" \"" + source + "\" -o \"" + PathOf("tune.final") + "\"");
#endif
    WriteBytes(release, "");
    EXPECT_TRUE(WaitForFile(JoinPath(records_, records[0].name + ".finished")));
    EXPECT_FALSE(HasChildProcesses());
}

TEST_F(LaunchAssemblerTest, PathItemsArriveExactly) {
    // Spaces, a name of a dot and a word (on Windows a base that ends in its
    // separator, elsewhere the whole name), a name without extension.
    std::filesystem::create_directory(PathOf("my songs"));
    const std::string songs = PathOf("my songs");
    const std::string sources[] = {JoinPath(songs, "tune 1.asm"), PathOf(".asm"), PathOf("noext")};
    // Where leading dots belong to the name, ".asm" has no extension and stays whole. Elsewhere it
    // is all extension, and dropping it leaves the folder with its separator.
    const std::string dotName = NativePaths().leadingDotsInName ? PathOf(".asm") : Dir() + kSeparator;
    const std::string bases[] = {JoinPath(songs, "tune 1"), dotName, PathOf("noext")};
    for (const auto& source : sources) LaunchAssembler(StandInAssembler(), source);
    const auto records = Records(3);
    ASSERT_EQ(records.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(records[i]["argc"], "4");
        // Matching by index relies on the records coming in launch order, although the three
        // programs may run at the same time.
        EXPECT_EQ(records[i]["arg1"], sources[i]);
        EXPECT_EQ(records[i]["arg3"], bases[i]);
    }
}

// Relative names start from the current folder: as given, or with the
// folder in front where the name would read as an option.
TEST_F(LaunchAssemblerTest, RelativeNamesArriveFromTheCurrentFolder) {
    const std::pair<std::string, std::string> cases[] = {
        {"tune.asm", "tune"},
        {"-odd-name.asm", "." + kSeparator + "-odd-name"},
    };
    {
        // The launches must happen while this object lives, since a relative name means nothing
        // without its folder.
        const WorkingFolder inTest(Dir());
        for (const auto& [source, base] : cases) LaunchAssembler(StandInAssembler(), source);
    }
    const auto records = Records(2);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["arg1"], "tune.asm");
    EXPECT_EQ(records[1]["arg1"], "." + kSeparator + "-odd-name.asm");
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(records[i]["argc"], "4");
        EXPECT_EQ(records[i]["arg2"], "-o");
        EXPECT_EQ(records[i]["arg3"], cases[i].second);
        // Compared as paths, so a difference in separators alone does not fail the test.
        EXPECT_EQ(std::filesystem::path(records[i]["cwd"]), std::filesystem::path(Dir()));
    }
}

TEST_F(LaunchAssemblerTest, AssemblerThatCannotRunIsReportedWithTheReason) {
    struct Case {
        const char* name;
        const char* content;  // null: no such file
        std::errc reason;     // as the POSIX back end gives it; Windows gives none
    };
    const Case cases[] = {
        {"missing", nullptr, std::errc::no_such_file_or_directory},
        {"not a program", "not a program\n", std::errc::permission_denied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string assembler = PathOf(std::string(c.name) + ".exe");
        // A file that exists but lacks execute permission makes POSIX exec fail with "permission
        // denied", which sets this case apart from the missing file.
        if (c.content != nullptr) WriteBytes(assembler, c.content);  // without the execute bits
        try {
            LaunchAssembler(assembler, PathOf("tune.asm"));
            ADD_FAILURE() << "no error";
        } catch (const EExecError& error) {
            EXPECT_EQ(error.Message(), messages::WithPath(messages::kExecError, assembler));
#ifdef _WIN32
            EXPECT_FALSE(error.Reason());
#else
            EXPECT_EQ(error.Reason(), c.reason);
#endif
        }
        EXPECT_FALSE(HasChildProcesses());
    }
    EXPECT_TRUE(NothingStarted());
}

// The argument list in both path syntaxes: {source, "-o", output base}.
TEST(AssemblerArgumentsTest, NameIsNeverAnOption) {
    struct Case {
        const PathSyntax& syntax;
        std::string path, source, base;
    };
    // A name that starts with a dash gets the current folder in front, and the base is taken after
    // that: "-o.asm" becomes "./-o.asm" with base "./-o", where a bare "-o" would read as the
    // option. "/s/-o.asm" and "A:-o.asm" start with something else and stay as given, and the
    // empty path stays empty.
    const Case cases[] = {
        {kPosixPaths, "tune.asm", "tune.asm", "tune"},
        {kPosixPaths, "/s/-o.asm", "/s/-o.asm", "/s/-o"},
        {kPosixPaths, "s/-o.asm", "s/-o.asm", "s/-o"},
        {kPosixPaths, "-o.asm", "./-o.asm", "./-o"},
        {kPosixPaths, "--help.asm", "./--help.asm", "./--help"},
        {kPosixPaths, "-odd-name.asm", "./-odd-name.asm", "./-odd-name"},
        {kPosixPaths, "-", "./-", "./-"},
        {kPosixPaths, "-.asm", "./-.asm", "./-"},
        {kPosixPaths, "", "", ""},
        {kWindowsPaths, "C:\\s\\tune.asm", "C:\\s\\tune.asm", "C:\\s\\tune"},
        {kWindowsPaths, "A:-o.asm", "A:-o.asm", "A:-o"},
        {kWindowsPaths, "-o.asm", ".\\-o.asm", ".\\-o"},
        {kWindowsPaths, "--help.asm", ".\\--help.asm", ".\\--help"},
        {kWindowsPaths, "-odd-name", ".\\-odd-name", ".\\-odd-name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::vector<CommandItem> arguments = AssemblerArguments(c.path, c.syntax);
        ASSERT_EQ(arguments.size(), 3u);
        EXPECT_EQ(arguments[0].text, c.source);
        EXPECT_TRUE(arguments[0].quoted);
        EXPECT_EQ(arguments[1].text, "-o");
        EXPECT_FALSE(arguments[1].quoted);
        EXPECT_EQ(arguments[2].text, c.base);
        EXPECT_TRUE(arguments[2].quoted);
    }
}

}  // namespace
