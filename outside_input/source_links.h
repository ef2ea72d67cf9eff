// Where a line of an assembler's output names a source file and a line in
// it, as assemblers and compilers write them: "[path:line]" (rasm),
// "path:line:" (GNU style) and "path(line)". Plain C++, fuzzed and tested
// without Qt.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SourceLink {
    std::size_t start = 0;   // of the name, in bytes of the line
    std::size_t length = 0;  // of the name and its line number ("path:12")
    std::string path;        // the name's bytes
};

/// The names in `line` that `exists` says are files, in their order, none
/// overlapping another; at most a few a line, so that a long line costs
/// few look-ups. A name is read from its line number back, so it may hold
/// any character; the longest name that is a file is the one linked.
std::vector<SourceLink> SourceLinks(std::string_view line, const std::function<bool(const std::string&)>& exists);
