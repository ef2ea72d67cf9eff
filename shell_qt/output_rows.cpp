// The rows of the output view: sections kept, indexed and read as text.
#include "output_rows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <algorithm>

#include "local_text.h"
#include "program_file.h"
#include "source_links.h"

namespace {

// A row stays one line: the separators a layout reads as line breaks
// become spaces.
QString OneLine(QString line) {
    // Each separator is replaced by exactly one space, so the text keeps its length.
    for (QChar& c : line)
        if (c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) c = u' ';
    return line;
}

// A relative name is resolved against the process's current directory at the moment the row is
// built. Full encoding lets the string be parsed back into the same path: a space becomes "%20"
// and a "#" does not start a fragment.
QString HrefOf(const std::string& path) {
    const QString name = LocalText(path);
    return QUrl::fromLocalFile(QDir::current().absoluteFilePath(name)).toString(QUrl::FullyEncoded);
}

Row PlainRow(RowKey key, const QString& text, StyleKey style) {
    Row row{key, OneLine(text), {}};
    // One piece covers the whole text, with no link: its link number stays at the default -1,
    // which LinksOf skips.
    row.pieces.push_back({0, static_cast<int>(row.text.size()), style, QString()});
    return row;
}

}  // namespace

int OutputRows::Begin(const QString& heading) {
    // Numbers only grow, and the map is ordered by them, so a new section is the last. They start
    // at 1, so a default RowKey (build 0) sorts before every row and IndexOf takes it to row 0.
    const int build = nextBuild_++;
    Section& section = sections_[build];
    section.heading = heading;
    section.lines.ReadThrough(&recent_);
    indexed_ = false;
    return build;
}

// With `kept` 100, 40 lines held and a burst of 250, the first 150 of the burst are skipped, 100
// are added, and the oldest 40 go. `dropped` is then 190, and the first kept line is number 190 of
// the build.
bool OutputRows::Add(int build, const std::vector<StyledLine>& lines, bool errorStream, std::size_t kept) {
    const auto found = sections_.find(build);
    if (found == sections_.end() || found->second.ended) return false;
    Section& section = found->second;
    // Of a burst longer than what is kept, only its end can stay.
    const std::size_t skipped = lines.size() > kept ? lines.size() - kept : 0;
    // Skipped lines count as dropped although they were never stored, because keys are made from a
    // line's number in the whole build.
    section.dropped += static_cast<long long>(skipped);
    for (std::size_t i = skipped; i < lines.size(); ++i) section.lines.Add(lines[i], errorStream);
    if (section.lines.Count() > kept) {
        const std::size_t over = section.lines.Count() - kept;
        section.lines.DropOldest(over);
        section.dropped += static_cast<long long>(over);
    }
    indexed_ = false;
    return true;
}

// A second end of the same build is refused, so the first closing line stays. Once `ended` is set,
// Rows() counts one row more, for the closing line.
bool OutputRows::End(int build, const QString& closing, bool failed) {
    const auto found = sections_.find(build);
    if (found == sections_.end() || found->second.ended) return false;
    Section& section = found->second;
    section.closing = closing;
    section.failed = failed;
    section.ended = true;
    section.lines.Pack();  // no line comes any more
    indexed_ = false;
    return true;
}

// Running builds count towards `kept` but are never let go of, so more than `kept` sections may
// stay. Of five sections with `kept` 3 and the oldest still running, the second and third go.
void OutputRows::LetGoOfEnded(std::size_t kept) {
    std::size_t left = sections_.size();
    for (auto it = sections_.begin(); it != sections_.end() && left > kept;) {
        // The next place is taken first, since erasing makes the iterator to the erased section
        // invalid.
        const auto next = std::next(it);
        if (it->second.ended) {
            Erase(it);
            --left;
        }
        it = next;
    }
}

void OutputRows::Erase(Sections::iterator section) {
    sections_.erase(section);
    // starts_ holds iterators into the sections, so it must be rebuilt before it is read again.
    indexed_ = false;
}

// Rebuilt on first use after a change, so that a run of additions costs one pass. Sections of 3
// and 5 rows give the starts 0 and 3 and a count of 8. Each section has at least its heading, so
// the starts strictly ascend, as the binary searches need.
void OutputRows::Index() const {
    if (indexed_) return;
    starts_.clear();
    int row = 0;
    for (auto it = sections_.begin(); it != sections_.end(); ++it) {
        starts_.emplace_back(row, it);
        row += it->second.Rows();
    }
    count_ = row;
    indexed_ = true;
}

int OutputRows::Count() const {
    Index();
    return count_;
}

// Finds the first section that starts after `index` and steps back one: with starts 0 and 3, index
// 4 is local row 1 of the second section. The index must lie within 0 to Count() - 1, as there has
// to be a section to step back to.
OutputRows::Sections::const_iterator OutputRows::SectionOf(int index, int& local) const {
    Index();
    auto start = std::upper_bound(starts_.begin(), starts_.end(), index,
                                  [](int at, const auto& entry) { return at < entry.first; });
    --start;
    local = index - start->first;
    return start->second;
}

RowKey OutputRows::LocalKey(int build, const Section& section, int local) const {
    if (local == 0) return {build, RowKey::kHeading};
    const int noted = section.dropped > 0 ? 1 : 0;
    if (noted != 0 && local == 1) return {build, RowKey::kNote};
    const long long line = local - 1 - noted;
    if (line < static_cast<long long>(section.lines.Count()))
        return {build, RowKey::kFirstLine + section.dropped + line};
    return {build, RowKey::kClosing};
}

RowKey OutputRows::KeyAt(int index) const {
    int local = 0;
    const auto section = SectionOf(index, local);
    return LocalKey(section->first, section->second, local);
}

// The reverse of LocalKey, but it also takes keys whose row is gone or has not come yet.
int OutputRows::LocalIndex(const Section& section, long long seq) const {
    const int noted = section.dropped > 0 ? 1 : 0;
    if (seq == RowKey::kHeading) return 0;
    if (seq == RowKey::kNote) return 1;  // the note, or the first line where there is none
    const long long kept = static_cast<long long>(section.lines.Count());
    if (seq == RowKey::kClosing) return 1 + noted + static_cast<int>(kept);
    const long long line = std::clamp(seq - RowKey::kFirstLine - section.dropped, 0LL, kept);
    return 1 + noted + static_cast<int>(line);
}

// The section is looked up by build number first. If that build is gone, the answer is the heading
// of the next build, or Count() when none follows.
int OutputRows::IndexOf(const RowKey& key) const {
    Index();
    const auto section = sections_.lower_bound(key.build);
    if (section == sections_.end()) return count_;
    const auto start = std::lower_bound(starts_.begin(), starts_.end(), section->first,
                                        [](const auto& entry, int build) { return entry.second->first < build; });
    if (section->first != key.build) return start->first;
    // Past the end of a section that still runs: its next row, when it comes.
    return start->first + std::min(LocalIndex(section->second, key.seq), section->second.Rows());
}

Row OutputRows::LineRow(int build, const Section& section, std::size_t line, bool links) const {
    std::string bytes;
    std::vector<KeptLines::Styled> styles;
    section.lines.Get(line, bytes, styles);
    Row row{{build, RowKey::kFirstLine + section.dropped + static_cast<long long>(line)}, QString(), {}};
    // Without `links` the line is not searched for file names, which spares callers that need just
    // the text.
    const std::vector<SourceLink> found = links ? SourceLinks(bytes, IsRegularFile) : std::vector<SourceLink>();
    // The line in pieces where styles and links begin and end.
    std::vector<std::size_t> cuts{0, bytes.size()};
    for (const KeptLines::Styled& style : styles) cuts.push_back(style.offset);
    for (const SourceLink& link : found) cuts.insert(cuts.end(), {link.start, link.start + link.length});
    std::sort(cuts.begin(), cuts.end());
    // Shared borders are merged, or they would give empty pieces. With 20 bytes, styles from 0 and
    // 8 and a link from 5 to 12, the cuts are 0, 5, 8, 12 and 20. An empty line leaves the single
    // cut 0 and so has no pieces.
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    // Both positions only move forward along with the cuts, which needs styles and links to be in
    // ascending order.
    std::size_t style = 0, link = 0;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        const std::size_t from = cuts[i], to = cuts[i + 1];
        while (style + 1 < styles.size() && styles[style + 1].offset <= from) ++style;
        while (link < found.size() && found[link].start + found[link].length <= from) ++link;
        const bool linked = link < found.size() && found[link].start <= from;
        const QString text = OneLine(LocalText(std::string_view(bytes).substr(from, to - from)));
        // Cuts count bytes, while pieces count characters of the decoded text, and the two can
        // differ. The start is therefore the length of the row's text so far, not `from`.
        row.pieces.push_back({static_cast<int>(row.text.size()), static_cast<int>(text.size()),
                              styles.empty() ? KeyOf(TextRole::Span) : styles[style].key,
                              linked ? HrefOf(found[link].path) : QString(), linked ? static_cast<int>(link) : -1});
        row.text += text;
    }
    return row;
}

// Neighbouring pieces with the same link number become one link: pieces at 5 (length 3) and 8
// (length 4) give start 5, length 7. Numbers are compared, not names, so two links to the same
// file stay two.
std::vector<RowLink> LinksOf(const Row& row) {
    std::vector<RowLink> links;
    int last = -1;
    for (const RowPiece& piece : row.pieces) {
        if (piece.link < 0) continue;
        if (piece.link == last)
            links.back().length = piece.start + piece.length - links.back().start;
        else
            links.push_back({piece.start, piece.length, piece.href});
        last = piece.link;
    }
    return links;
}

bool OutputRows::IsErrorLine(int index) const {
    int local = 0;
    const auto section = SectionOf(index, local);
    const RowKey key = LocalKey(section->first, section->second, local);
    // The closing key is the largest number there is, so it would pass as a line's key if it were
    // not ruled out by itself.
    if (key.seq < RowKey::kFirstLine || key.seq == RowKey::kClosing) return false;
    std::string bytes;
    std::vector<KeptLines::Styled> styles;
    section->second.lines.Get(static_cast<std::size_t>(key.seq - RowKey::kFirstLine - section->second.dropped), bytes,
                              styles);
    // The styles are looked at first, so that a line of standard error needs no search for links.
    if (std::any_of(styles.begin(), styles.end(), [](const KeptLines::Styled& s) { return ErrorStreamOf(s.key); }))
        return true;
    return !SourceLinks(bytes, IsRegularFile).empty();
}

Row OutputRows::At(int index, bool links) const {
    int local = 0;
    const auto section = SectionOf(index, local);
    const int build = section->first;
    const Section& s = section->second;
    const RowKey key = LocalKey(build, s, local);
    switch (key.seq) {
        case RowKey::kHeading:
            return PlainRow(key, s.heading, KeyOf(TextRole::Heading));
        case RowKey::kNote:
            return PlainRow(key,
                            QCoreApplication::translate("OutputView", "[earlier lines not kept: %1]").arg(s.dropped),
                            KeyOf(TextRole::Note));
        case RowKey::kClosing:
            return PlainRow(key, s.closing, KeyOf(s.failed ? TextRole::Failed : TextRole::Done));
        default:
            return LineRow(build, s, static_cast<std::size_t>(key.seq - RowKey::kFirstLine - s.dropped), links);
    }
}

std::size_t OutputRows::Bytes() const {
    std::size_t bytes = 0;
    for (const auto& [build, section] : sections_)
        bytes += section.lines.Bytes() + static_cast<std::size_t>(section.heading.size() + section.closing.size());
    return bytes;
}

// A section's rows lie next to each other, so they are read on from the index of its heading. An
// unknown build gives an empty list.
QStringList OutputRows::SectionLines(int build) const {
    QStringList lines;
    const auto found = sections_.find(build);
    if (found == sections_.end()) return lines;
    const int first = IndexOf({build, RowKey::kHeading});
    for (int i = 0; i < found->second.Rows(); ++i) lines.push_back(At(first + i, false).text);
    return lines;
}
