// The output view's text as rows: for each build, in the order they began,
// its heading, the note of lines not kept, its kept lines and its closing
// line. A row is named by a key that stays its own while rows before it
// go, so that a selection or a place scrolled to stays where it was.
#pragma once

#include <QString>
#include <QStringList>
#include <compare>
#include <cstddef>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "kept_lines.h"
#include "style_key.h"

struct RowKey {
    static constexpr long long kHeading = 0, kNote = 1, kFirstLine = 2;
    static constexpr long long kClosing = std::numeric_limits<long long>::max();
    int build = 0;
    long long seq = 0;  // kHeading, kNote, kFirstLine + the line's number in the build, kClosing
    auto operator<=>(const RowKey&) const = default;
};

/// Text of a row in one style; a link names the file it opens.
struct RowPiece {
    int start = 0, length = 0;  // in the row's text
    StyleKey key = 0;
    QString href;
    int link = -1;  // which of the row's links it is part of, if any
};

struct Row {
    RowKey key;
    QString text;
    std::vector<RowPiece> pieces;  // in order, covering the text
};

/// A link of a row: its pieces (a link in several colours is several) as one.
struct RowLink {
    int start = 0, length = 0;
    QString href;
};
std::vector<RowLink> LinksOf(const Row& row);

class OutputRows {
public:
    /// A new build's section at the end; returns its build's number.
    int Begin(const QString& heading);
    /// The build's lines; of them and the lines before, the last `kept`
    /// stay. False if the build is not one that runs.
    bool Add(int build, const std::vector<StyledLine>& lines, bool errorStream, std::size_t kept);
    bool End(int build, const QString& closing, bool failed);
    /// Lets go of the sections of ended builds: all, or the oldest past `kept` sections.
    void LetGoOfEnded(std::size_t kept = 0);

    int Count() const;
    /// Row `index` (0 to Count() - 1); with `links`, the names of files in
    /// it that exist are links.
    Row At(int index, bool links) const;
    RowKey KeyAt(int index) const;
    /// Whether row `index` tells of an error, as a build pane's next-error
    /// key finds them: a line of standard error, or one with a link to a
    /// place in a source ("[path:line]").
    bool IsErrorLine(int index) const;
    /// The index of the row of `key`, or of the first after it; Count() if none.
    int IndexOf(const RowKey& key) const;
    /// The bytes of text kept.
    std::size_t Bytes() const;
    QStringList SectionLines(int build) const;

private:
    struct Section {
        QString heading, closing;
        bool ended = false, failed = false;
        long long dropped = 0;  // lines not kept
        KeptLines lines;
        int Rows() const { return 1 + (dropped > 0 ? 1 : 0) + static_cast<int>(lines.Count()) + (ended ? 1 : 0); }
    };
    using Sections = std::map<int, Section>;

    void Index() const;
    Sections::const_iterator SectionOf(int index, int& local) const;
    RowKey LocalKey(int build, const Section& section, int local) const;
    int LocalIndex(const Section& section, long long seq) const;
    Row LineRow(int build, const Section& section, std::size_t line, bool links) const;
    void Erase(Sections::iterator section);

    // The packed lines read last, kept unpacked. Declared before the
    // sections, so that it outlives them: a section that goes tells it to
    // forget that section's lines.
    KeptLines::Recent recent_;
    Sections sections_;
    int nextBuild_ = 1;
    // The first row of each section, rebuilt after a change.
    mutable std::vector<std::pair<int, Sections::const_iterator>> starts_;
    mutable bool indexed_ = false;
    mutable int count_ = 0;
};
