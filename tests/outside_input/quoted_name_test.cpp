// Names in messages, against coreutils: a table of the cases that matter,
// and every name of a random run compared with what wc writes for it, and
// read back as a shell reads it.
#include "quoted_name.h"

#include <gtest/gtest.h>

#include "random_names.h"
#include "scoped_locale.h"
#include "shell_word.h"
#include "system.h"
#include "temp_dir.h"

namespace {

struct QuotingCase {
    const char* name;
    const char* utf8;  // shown under a UTF-8 locale
    const char* c;     // shown under the C locale; nullptr: as under UTF-8
};

const QuotingCase kQuotingCases[] = {
    {"tune.asm", "tune.asm", nullptr},
    {"/s/-x_1,2%+.asm", "/s/-x_1,2%+.asm", nullptr},
    {"", "''", nullptr},
    {"a b", "'a b'", nullptr},
    {"a\nb", "'a'$'\\n''b'", nullptr},
    // The text of the name above is another name, and shows as another text.
    {"'a'$'\\n''b'", "''\\''a'\\''$'\\''\\n'\\'''\\''b'\\'''", nullptr},
    {"\nb", "''$'\\n''b'", nullptr},
    {"a\n", "'a'$'\\n'", nullptr},
    {"a\t\r\x1b", "'a'$'\\t\\r\\033'", nullptr},
    {"it's", "\"it's\"", nullptr},
    {"/s/a song's tune.asm", "\"/s/a song's tune.asm\"", nullptr},
    // A second pass after an apostrophe: coreutils' needless '' is kept...
    {"it's\n", "'''it'\\''s'$'\\n'", nullptr},
    {"it's\n.", "'it'\\''s'$'\\n''.'", nullptr},
    // ...but the escape it would leave unopened is opened (it writes '\001...).
    {"\x01'\x01", "''$'\\001'\\'''$'\\001'", nullptr},
    {"\n'", "''$'\\n'\\'''", nullptr},
    {"a:b", "'a:b'", nullptr},
    {"it's:x", "\"it's:x\"", nullptr},
    {"~x", "'~x'", nullptr},
    {"x~", "x~", nullptr},
    {"#x", "'#x'", nullptr},
    {"x#", "x#", nullptr},
    {"{", "'{'", nullptr},
    {"{a}", "{a}", nullptr},
    {"@", "@", nullptr},
    {"a\\b", "'a\\b'", nullptr},
    {"*.asm", "'*.asm'", nullptr},
    {"x=y", "'x=y'", nullptr},
    {"\x7f", "''$'\\177'", nullptr},
    // Bytes that are no UTF-8: a lead byte of F5 to FF starts nothing.
    {"\xf8\x80\x80", "''$'\\370\\200\\200'", nullptr},
    {"caf\xe9.asm", "'caf'$'\\351''.asm'", nullptr},
    {"\xe6\x9b", "''$'\\346\\233'", nullptr},
    {"a\xc0\xaf"
     "b",
     "'a'$'\\300\\257''b'", nullptr},
    // Characters: printable ones as they are, only under a UTF-8 locale.
    {"曲.asm", "曲.asm", "''$'\\346\\233\\262''.asm'"},
    {"a\xe2\x80\xa8", "'a'$'\\342\\200\\250'", nullptr},
    {"a\xc2\x85", "'a'$'\\302\\205'", nullptr},
};

TEST(QuotedNameTest, NamesShowAsCoreutilsShowThem) {
    for (const char* locale : {"C.UTF-8", "C"}) {
        const ScopedLocale scoped(locale);
        ASSERT_TRUE(scoped.Valid()) << locale;
        for (const QuotingCase& row : kQuotingCases) {
            const char* expected = std::string(locale) == "C" && row.c != nullptr ? row.c : row.utf8;
            EXPECT_EQ(QuotedName(row.name), expected) << locale << ": " << row.name;
        }
    }
}

TEST(QuotedNameTest, EscapedTextKeepsPrintableCharacters) {
    const ScopedLocale scoped("C.UTF-8");
    ASSERT_TRUE(scoped.Valid());
    EXPECT_EQ(EscapedText("--a b'曲"), "--a b'曲");
    EXPECT_EQ(EscapedText("--a\nb\t\x1b\xff"), "--a\\nb\\t\\033\\377");
}

class QuotedNamePeerTest : public TempDirTest {};

// Every name of a seeded random run as wc writes it in its error for a
// file that does not exist ("wc: NAME: No such file or directory"): wc
// quotes with quotef, as the program must.
TEST_F(QuotedNamePeerTest, EqualsWhatCoreutilsWrites) {
    RandomNames random(20261217);
    std::size_t compared = 0, mended = 0;
    for (const char* locale : {"C.UTF-8", "C"}) {
        const ScopedLocale scoped(locale);
        ASSERT_TRUE(scoped.Valid()) << locale;
        for (int batch = 0; batch < 5; ++batch) {
            std::vector<std::string> names;
            for (int i = 0; i < 2000; ++i) {
                std::string name = random.Next(8);
                // Relative, so that no name can be a file of the system's;
                // wc has a message of its own for the empty name, and reads
                // "-" as its input.
                if (name.empty() || name[0] == '/' || name == "-") name.insert(0, "x");
                names.push_back(name);
            }
            std::vector<std::string> arguments = {"-c", "LC_ALL=\"$0\" wc -c -- \"$@\" 2>&1 >/dev/null", locale};
            arguments.insert(arguments.end(), names.begin(), names.end());
            const RunResult run = RunProgram("sh", arguments, Dir());
            std::vector<std::string> shown;
            for (std::size_t start = 0; start < run.output.size();) {
                const std::size_t end = run.output.find('\n', start);
                const std::string line = run.output.substr(start, end - start);
                start = end == std::string::npos ? run.output.size() : end + 1;
                ASSERT_EQ(line.rfind("wc: ", 0), 0u) << line;
                const std::size_t reason = line.rfind(": ");
                shown.push_back(line.substr(4, reason - 4));
            }
            ASSERT_EQ(shown.size(), names.size()) << "one line of wc per name";
            for (std::size_t i = 0; i < names.size(); ++i) {
                const std::string ours = QuotedName(names[i]);
                const std::string where = std::string(locale) + ", name " + testing::PrintToString(names[i]);
                ASSERT_EQ(ShellWord(ours), names[i]) << where << " shown as " << ours;
                ++compared;
                if (ours == shown[i]) continue;
                // Only where coreutils' own text reads back as another name.
                ASSERT_NE(ShellWord(shown[i]), names[i]) << where << ": ours " << ours << ", coreutils " << shown[i];
                ++mended;
            }
        }
    }
    std::printf("compared %zu names with wc: %zu differ, each where wc's text reads back as another name\n", compared,
                mended);
}

}  // namespace
