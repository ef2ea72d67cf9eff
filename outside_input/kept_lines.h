// The lines of one build's output that the view keeps: their bytes one
// after another, where each ends, and where each style begins; nothing per
// line but its end, and a run where its style changes. Once the build has
// ended its lines are packed, since they change no more: a hundred builds
// of a thousand lines cost little more than their text packed. Plain C++
// (and zlib), so that it is tested under the sanitizers and fuzzed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "style_key.h"

class KeptLines {
public:
    /// A style from a byte of a line on.
    struct Styled {
        std::size_t offset;
        StyleKey key;
    };

    /// Lines in plain form: while they come, or packed ones read again.
    class Plain {
    public:
        void Add(const StyledLine& line, bool errorStream);
        void DropOldest(std::size_t count);
        std::size_t Count() const { return ends_.size() - front_; }
        std::size_t Bytes() const { return ends_.empty() ? 0 : ends_.back() - StartOf(front_); }
        void Get(std::size_t i, std::string& bytes, std::vector<Styled>& styles) const;
        std::string Packed() const;
        /// Lets go of every line and of the memory they took.
        void Release();
        static Plain Unpacked(const std::string& packed);

    private:
        struct Run {
            std::uint32_t start;  // in text_
            StyleKey key;
        };
        std::size_t StartOf(std::size_t line) const { return line == 0 ? 0 : ends_[line - 1]; }
        void Compact();

        std::string text_;
        std::vector<std::uint32_t> ends_;  // of each line in text_; those before front_ are let go of
        std::vector<Run> runs_;            // by start
        std::size_t front_ = 0;
    };

    /// The packed lines read last, unpacked: shared by every build's.
    class Recent {
    public:
        const Plain& Of(std::uint64_t serial, const std::string& packed);
        void Forget(std::uint64_t serial);

    private:
        std::vector<std::pair<std::uint64_t, std::shared_ptr<const Plain>>> unpacked_;  // the last read first
    };

    KeptLines() = default;
    KeptLines(const KeptLines&) = delete;  // Recent names them
    KeptLines& operator=(const KeptLines&) = delete;
    ~KeptLines();
    /// Where these lines are kept unpacked while they are read; told when
    /// they go.
    void ReadThrough(Recent* recent) { recent_ = recent; }

    void Add(const StyledLine& line, bool errorStream);
    /// Lets go of the `count` oldest lines.
    void DropOldest(std::size_t count);
    std::size_t Count() const { return packed_.empty() ? plain_.Count() : packedCount_; }
    /// The bytes of text kept.
    std::size_t Bytes() const { return packed_.empty() ? plain_.Bytes() : packedBytes_; }
    /// Line `i`, 0 the oldest kept: its bytes, and its styles in order, the
    /// first from offset 0 (none for an empty line).
    void Get(std::size_t i, std::string& bytes, std::vector<Styled>& styles) const;
    /// Packs the lines: none is added or let go of any more.
    void Pack();

private:
    Plain plain_;
    std::string packed_;
    std::uint64_t serial_ = 0;  // names the packed lines in Recent
    std::size_t packedCount_ = 0, packedBytes_ = 0;
    Recent* recent_ = nullptr;
};
