// Where each program finds its assembler: the Windows program only beside
// itself, the Linux program beside itself and then on PATH, neither in the
// working folder.
#include "assembler_lookup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "exceptions.h"
#include "files.h"
#include "messages.h"
#include "system.h"
#include "temp_dir.h"
#include "working_folder.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace {

TEST(FindAssemblerTest, WindowsRuleIsBesideTheProgramAndNowhereElse) {
    EXPECT_EQ(FindAssembler(kWindowsAssembler, JoinPath("tools", ProgramFile("conv")), nullptr),
              JoinPath("tools", "rasm.exe"));
    // No file name of the program, or one without a folder: a bare name would
    // be looked for in the current folder.
    for (const std::string executable : {"", "conv.exe"}) {
        SCOPED_TRACE(executable);
        try {
            // PATH is no place of the Windows program's assembler.
            FindAssembler(kWindowsAssembler, executable, "/usr/bin:/bin");
            ADD_FAILURE() << "no error";
        } catch (const EExecError& error) {
            EXPECT_EQ(error.Subject(), "rasm.exe");
            EXPECT_EQ(error.Message(), messages::WithPath(messages::kExecError, "rasm.exe"));
        }
    }
}

#ifndef _WIN32
class LinuxAssemblerLookupTest : public TempDirTest {};

// The table's PATH with its plain entries inside `root`; empty, absolute,
// "./" and "relative/" entries are kept as they stand.
std::string SearchPathIn(const fs::path& root, const std::string& path) {
    std::string result;
    std::size_t from = 0;
    for (;;) {
        const std::size_t colon = path.find(':', from);
        const std::string entry = path.substr(from, colon == std::string::npos ? std::string::npos : colon - from);
        const bool asIs =
            entry.empty() || entry.front() == '/' || entry.front() == '.' || entry.rfind("relative", 0) == 0;
        result += asIs ? entry : (root / entry).string();
        if (colon == std::string::npos) return result;
        result += ':';
        from = colon + 1;
    }
}

// Which files exist: "program/..." beside the program, "bin/..." and
// "other/..." in folders of PATH, others in the working folder; a trailing
// '-' makes one not executable, a trailing '/' a folder. PATH names "bin"
// and "other" relative to the test's folder unless an entry is meant
// relative. "<error>": EExecError for "rasm"; "<missing>": none to be had,
// told before any song is touched.
TEST_F(LinuxAssemblerLookupTest, BesideThenPathNeverTheWorkingFolder) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
        const char* path;  // null: no PATH at all
        bool programKnown;
        const char* found;
    };
    const Case cases[] = {
        {"rasm beside first", {"program/rasm", "program/rasm.exe", "bin/rasm"}, "bin", true, "program/rasm"},
        {"then rasm.exe beside", {"program/rasm.exe", "bin/rasm"}, "bin", true, "program/rasm.exe"},
        {"then PATH in its order", {"bin/rasm", "other/rasm"}, "/nonexistent:other:bin", true, "other/rasm"},
        {"not executable is passed over", {"program/rasm-", "bin/rasm"}, "bin", true, "bin/rasm"},
        {"a folder is passed over", {"program/rasm/", "bin/rasm"}, "bin", true, "bin/rasm"},
        {"relative PATH entry is passed over", {"bin/rasm"}, "./bin:relative/bin:", true, "<missing>"},
        {"none at all", {}, "bin", true, "<missing>"},
        {"no PATH", {"bin/rasm"}, nullptr, true, "<missing>"},
        {"beside but not executable: started, to give the reason", {"program/rasm-"}, "bin", true, "program/rasm"},
        {"rasm.exe beside but not executable", {"program/rasm.exe-"}, "bin", true, "program/rasm.exe"},
        // The system did not give the program's file name.
        {"no program file: PATH", {"program/rasm", "bin/rasm"}, "bin", false, "bin/rasm"},
        {"no program file: not the working folder", {"rasm", "rasm.exe"}, "bin", false, "<error>"},
        {"no program file, no PATH", {"rasm"}, nullptr, false, "<error>"},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path root = PathOf("case" + std::to_string(++number));
        for (const char* folder : {"program", "bin", "other", "relative/bin"}) fs::create_directories(root / folder);
        for (std::string file : c.files) {
            if (file.back() == '/') {
                fs::create_directories(root / file);
                continue;
            }
            const bool executable = file.back() != '-';
            if (!executable) file.pop_back();
            WriteBytes((root / file).string(), "#!/bin/sh\n");
            ASSERT_EQ(chmod((root / file).c_str(), executable ? 0755 : 0644), 0);
        }
        const std::string searchPath = c.path != nullptr ? SearchPathIn(root, c.path) : std::string();
        const std::string program = c.programKnown ? (root / "program" / "zelq-conv").string() : std::string();
        // A relative entry, or a bare name, would name the working folder's files.
        const WorkingFolder inCase(root);
        std::string result;
        try {
            result = FindAssembler(kLinuxAssembler, program, c.path != nullptr ? searchPath.c_str() : nullptr);
        } catch (const EExecError& error) {
            result = "<error " + error.Subject() + ">";
        } catch (const Exception& error) {
            EXPECT_EQ(error.Kind(), MessageKind::NoAssembler);
            EXPECT_EQ(error.Subject(), (root / "program").string());
            result = "<missing>";
        }
        const std::string found = c.found;
        EXPECT_EQ(result, found == "<error>" ? "<error rasm>" : found == "<missing>" ? found : (root / found).string());
    }
}
#endif

}  // namespace
