// Splitting one stream of a child's output into lines as its bytes arrive,
// so that a line is shown whole even when it comes in several reads.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class OutputLines {
public:
    /// Lines longer than `longest` bytes are shown in pieces of at most that
    /// many, so that a printer that never ends a line costs bounded memory.
    explicit OutputLines(std::size_t longest = 1024) : longest_(longest) {}

    /// The lines that `bytes` completes, without their line ends.
    std::vector<std::string> Add(std::string_view bytes);
    /// The unfinished line at the end of the stream, if any.
    std::vector<std::string> Finish();

private:
    void Push(std::vector<std::string>& lines, std::string line) const;
    std::size_t longest_;
    std::string partial_;
};
