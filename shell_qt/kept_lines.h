// The lines of one build's output that the view keeps: their bytes one
// after another, where each ends, and where each style begins. Nothing per
// line but its end, and a run where its style changes, so that a hundred
// builds of a thousand lines cost little more than their text; the lines
// of a build that has ended are packed, since they no longer change.
#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "output_styles.h"

class KeptLines {
public:
    /// A style from a byte of a line on.
    struct Styled {
        std::size_t offset;
        StyleKey key;
    };

    void Add(const StyledLine& line, bool errorStream);
    /// Lets go of the `count` oldest lines.
    void DropOldest(std::size_t count);
    std::size_t Count() const { return packed_.isNull() ? ends_.size() - front_ : packedCount_; }
    /// The bytes of the kept lines.
    std::size_t Bytes() const;

    /// Line `i`, 0 the oldest kept: its bytes, and its styles in order,
    /// the first from offset 0. Not of packed lines.
    void Get(std::size_t i, std::string& bytes, std::vector<Styled>& styles) const;

    /// Packs the lines; they can be read again from a copy `Unpacked` makes.
    void Pack();
    bool Packed() const { return !packed_.isNull(); }
    KeptLines Unpacked() const;

private:
    struct Run {
        std::uint32_t start;  // in text_
        StyleKey key;
    };
    std::size_t StartOf(std::size_t line) const { return line == 0 ? 0 : ends_[line - 1]; }
    void Compact();

    std::string text_;
    std::vector<std::uint32_t> ends_;  // of each line in text_; the lines before front_ are let go of
    std::vector<Run> runs_;            // by start
    std::size_t front_ = 0;
    QByteArray packed_;
    std::size_t packedCount_ = 0, packedBytes_ = 0;
};
