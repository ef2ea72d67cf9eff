// Names of source files with a line number in an assembler's output.
#include "source_links.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct LinkCase {
    const char* line;
    std::vector<std::string> names;  // the linked names, in order
};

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
    const auto exists = [&](const std::string& path) { return files.count(path) > 0; };
    for (const LinkCase& row : cases) {
        std::vector<std::string> names;
        for (const SourceLink& link : SourceLinks(row.line, exists)) {
            EXPECT_EQ(std::string(row.line).substr(link.start, link.length), link.path) << row.line;
            names.push_back(link.path);
        }
        EXPECT_EQ(names, row.names) << row.line;
    }
}

TEST(SourceLinksTest, ALongLineLooksUpFewNames) {
    std::string line;
    for (int i = 0; i < 1000; ++i) line += "[a" + std::to_string(i) + ".asm:1] ";
    int lookUps = 0;
    const auto links = SourceLinks(line, [&](const std::string&) { return ++lookUps, true; });
    EXPECT_LE(lookUps, 8);
    EXPECT_EQ(links.size(), 4u);
}

}  // namespace
