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

    int Count() const { return static_cast<int>(lines_.size()); }
    std::string_view operator[](int index) const;

    void Add(std::string_view line);
    void Insert(int index, std::string_view line);
    void Clear();

    /// Replaces the lines with those of `text`. CR LF, a lone CR and a lone
    /// LF each end one line; a final line end adds no empty line; the text
    /// ends at its first NUL byte.
    void SetText(std::string text);

    /// Every line followed by CR LF, the last one included.
    std::string Text() const;

    /// Loads the lines of the file at `path`. A file with a NUL byte is
    /// refused (EReadError), since its lines could not hold all of it.
    void LoadFromFile(const std::string& path);

    /// Replaces the file at `path` with Text(); when that fails the file
    /// keeps its former content.
    void SaveToFile(const std::string& path) const;

private:
    template <typename Sink>
    void WriteText(Sink&& sink) const;

    // The lines of a loaded text point into the text itself, kept whole, so
    // that a large file costs little more than its own size in memory; lines
    // added later are kept one by one beside it.
    std::string text_;
    std::deque<std::string> added_;
    std::vector<std::string_view> lines_;
};
