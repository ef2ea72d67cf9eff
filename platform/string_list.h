// TStringList: an ordered list of text lines, read from and written to
// files. Lines are byte strings; no character conversion happens anywhere.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

class TStringList {
public:
    TStringList() = default;
    TStringList(const TStringList&) = delete;
    TStringList& operator=(const TStringList&) = delete;

    /// Puts `line` in front of line `index`; `index` may be the count of
    /// lines, which adds it at the end. Running out of memory here raises
    /// EReadError: the list is still being made from what was read.
    void Insert(int index, std::string_view line);

    /// Loads the lines of the file at `path`. A file with a NUL byte is
    /// refused (EReadError), since its lines could not hold all of it; so is
    /// one that does not fit in memory.
    void LoadFromFile(const std::string& path);

    /// Replaces the file at `path` with every line followed by CR LF, the
    /// last one included; when that fails the file keeps its former content.
    /// Running out of memory raises EWriteError. Holds at most one write
    /// chunk beyond the lines, however long they are.
    void SaveToFile(const std::string& path) const;

private:
    int Count() const;
    /// Replaces the lines with those of `text`, which holds no NUL byte.
    /// CR LF, a lone CR and a lone LF each end one line; a final line end
    /// adds no empty line.
    void SetText(std::string text);
    template <typename Sink>
    void WriteText(Sink&& sink) const;
    std::size_t JoinedSizeBound() const;
    std::string_view Keep(std::string_view line);
    void Index() const;

    // A loaded text is split into its lines only once a line goes anywhere
    // but in front: a text that is loaded, given lines in front and saved
    // again is written straight from the text as it was read, which costs
    // little more than the file's own size in memory. Inserted lines are
    // kept one by one.
    std::string text_;
    mutable bool indexed_ = true;
    std::vector<std::string_view> head_;  // put in front of a text not yet indexed
    mutable std::vector<std::string_view> lines_;
    std::deque<std::string> added_;
};
