// Names of source files with a line number in an assembler's output.
#include "source_links.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Checks that SourceLinks finds file names followed by a line number, and that the range it
// reports for each matches the text. A row holds one output line and the names expected as links;
// ExpectLinks runs it against a set of paths that plays the file system. The last test leaves the
// rows aside and counts how often a long line makes SourceLinks ask whether a file exists.
struct LinkCase {
    const char* line;
    std::vector<std::string> names;  // the linked names, in order
};

// Each link covers its name and line number, and names the file.
void ExpectLinks(const std::set<std::string>& files, const LinkCase& row) {
    // Paths are compared as exact text, so a relative name matches only if the set holds it in
    // that form.
    const auto exists = [&](const std::string& path) { return files.count(path) > 0; };
    std::vector<std::string> names;
    for (const SourceLink& link : SourceLinks(row.line, exists)) {
        // Start and length are byte offsets into the line; substr throws if start lies past its
        // end.
        const std::string covered = std::string(row.line).substr(link.start, link.length);
        EXPECT_EQ(covered.substr(0, link.path.size()), link.path) << row.line;
        // For "bad.asm:12" the path takes 7 bytes, so the number starts at 8 and is "12". The min
        // keeps the position inside the text: without it, a link covering the name alone would
        // throw here instead of failing the next check.
        const std::string number = covered.substr(std::min(covered.size(), link.path.size() + 1));
        // The size is tested first, so the separator is read only when it exists and at least one
        // byte follows it.
        EXPECT_TRUE(covered.size() > link.path.size() + 1 &&
                    (covered[link.path.size()] == ':' || covered[link.path.size()] == '('))
            << row.line;
        // An empty number would pass this line; the size check above is what refuses it. A closing
        // parenthesis must stay outside the link: "src/tune.asm(7) :" is covered up to the 7.
        EXPECT_EQ(number.find_first_not_of("0123456789"), std::string::npos) << row.line;
        names.push_back(link.path);
    }
    EXPECT_EQ(names, row.names) << row.line;
}

TEST(SourceLinksTest, NamesWithALineBecomeLinks) {
    const std::set<std::string> files = {"/home/me/songs/bad.asm", "bad.asm", "src/tune.asm", "a b.asm"};
    const LinkCase cases[] = {
        {"[/home/me/songs/bad.asm:4] expression [NOWHERE] keyword [NOWHERE] not found", {"/home/me/songs/bad.asm"}},
        {"bad.asm:12: error: no such label", {"bad.asm"}},
        {"bad.asm:12:5: warning", {"bad.asm"}},
        {"src/tune.asm(7) : error A2008", {"src/tune.asm"}},
        {"In [a b.asm:3] and [bad.asm:9]", {"a b.asm", "bad.asm"}},
        // No line number, or no such file: no link.
        {"[bad.asm] done", {}},
        {"bad.asm: done", {}},
        {"[missing.asm:4] error", {}},
        {"missing.asm:4: error", {}},
        {"Write binary file /home/me/songs/good.bin (3 bytes)", {}},
        {"[bad.asm:x4]", {}},
    };
    for (const LinkCase& row : cases) ExpectLinks(files, row);
}

// The real assembler's and gcc's messages about songs in awkward folders:
// "]", ":", "[", spaces, parentheses, quotes and non-ASCII in the names.
TEST(SourceLinksTest, AwkwardFolderNamesLinkTheWholeName) {
    const std::set<std::string> files = {"/s/br[ack]et/song.asm",  "/s/mixed [a] (b):c/song.asm",
                                         "/s/end]/song.asm",       "t",
                                         "t:7]/song.asm",          "/s/my songs/tune.asm",
                                         "/s/it's \"q\"/tune.asm", "/s/\xe6\x9b\xb2 (1)/tune.asm"};
    const LinkCase cases[] = {
        {"[/s/br[ack]et/song.asm:5] LD needs two parameters", {"/s/br[ack]et/song.asm"}},
        {"[/s/mixed [a] (b):c/song.asm:12] expression [X] keyword [X] not found", {"/s/mixed [a] (b):c/song.asm"}},
        {"[/s/end]/song.asm:3] unknown instruction", {"/s/end]/song.asm"}},
        // The folder "t:7]" beside the file "t": the whole name is the folder's song, never "t".
        {"[t:7]/song.asm:2] LD needs two parameters", {"t:7]/song.asm"}},
        {"Pre-processing [t:7]/song.asm]", {}},
        {"Pre-processing [/s/end]/song.asm]", {}},
        {"/s/my songs/tune.asm:4:9: error: unknown mnemonic", {"/s/my songs/tune.asm"}},
        {"In file included from /s/my songs/tune.asm:3:", {"/s/my songs/tune.asm"}},
        {"/s/br[ack]et/song.asm:8:1: warning: x", {"/s/br[ack]et/song.asm"}},
        {"/s/it's \"q\"/tune.asm:2: error: y", {"/s/it's \"q\"/tune.asm"}},
        {"/s/\xe6\x9b\xb2 (1)/tune.asm:6: error: z", {"/s/\xe6\x9b\xb2 (1)/tune.asm"}},
        {"[/s/\xe6\x9b\xb2 (1)/tune.asm:6] error", {"/s/\xe6\x9b\xb2 (1)/tune.asm"}},
        {"/s/mixed [a] (b):c/song.asm:1: note", {"/s/mixed [a] (b):c/song.asm"}},
    };
    for (const LinkCase& row : cases) ExpectLinks(files, row);
}

TEST(SourceLinksTest, ALongLineLooksUpFewNames) {
    std::string line;
    for (int i = 0; i < 1000; ++i) line += "[a" + std::to_string(i) + ".asm:1] ";
    int lookUps = 0;
    // The comma operator counts the call and then answers true, so every name asked about exists.
    const auto links = SourceLinks(line, [&](const std::string&) { return ++lookUps, true; });
    // The line offers 1000 names, but the number of lookups must stay bounded, whatever the line's
    // length.
    EXPECT_LE(lookUps, 12);
    EXPECT_EQ(links.size(), 4u);
}

}  // namespace
