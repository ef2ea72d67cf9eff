// The view of the assembler's output: a section per build, colours, links.
#include "output_view.h"

#include <sys/stat.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QUrl>
#include <algorithm>

#include "source_links.h"
#include "view_colours.h"

namespace {

// A line stays one block: the separators a document reads as line breaks
// become spaces.
QString OneLine(QString line) {
    for (QChar& c : line)
        if (c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) c = u' ';
    return line;
}

// A format's colours are named by a key, so that they can be chosen again
// for another palette: the span's style, its stream, and the text's role.
quint64 ColourBits(const TerminalColour& colour) {
    const quint64 value = colour.kind == TerminalColour::Kind::Rgb
                              ? (quint64{colour.red} << 16) | (quint64{colour.green} << 8) | colour.blue
                              : colour.index;
    return (static_cast<quint64>(colour.kind) << 24) | value;
}

TerminalColour ColourOf(quint64 bits) {
    TerminalColour colour;
    colour.kind = static_cast<TerminalColour::Kind>((bits >> 24) & 3);
    colour.index = static_cast<std::uint8_t>(bits & 0xff);
    colour.red = static_cast<std::uint8_t>((bits >> 16) & 0xff);
    colour.green = static_cast<std::uint8_t>((bits >> 8) & 0xff);
    colour.blue = static_cast<std::uint8_t>(bits & 0xff);
    return colour;
}

constexpr quint64 kMask26 = (quint64{1} << 26) - 1;

quint64 KeyOf(quint64 role, const TerminalStyle& style = TerminalStyle(), bool errorStream = false) {
    const quint64 flags = (style.bold ? 1u : 0u) | (style.faint ? 2u : 0u) | (style.italic ? 4u : 0u) |
                          (style.underline ? 8u : 0u) | (style.inverse ? 16u : 0u);
    return ColourBits(style.foreground) | (ColourBits(style.background) << 26) | (flags << 52) |
           (quint64{errorStream} << 57) | (role << 58);
}

bool IsFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

QString HrefOf(const std::string& path) {
    const QString name = QFile::decodeName(QByteArray::fromStdString(path));
    return QUrl::fromLocalFile(QDir::current().absoluteFilePath(name)).toString(QUrl::FullyEncoded);
}

}  // namespace

OutputView::OutputView(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    // Selected and copied with the keyboard as well as the mouse.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setUndoRedoEnabled(false);  // an undo history would keep every dropped line
    // A long path or line wraps, so that a closing line's word is in sight.
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    viewport()->setMouseTracking(true);  // the hand over a link
}

QTextCharFormat OutputView::FormatOf(quint64 key) const {
    const ViewColours colours(palette().color(QPalette::Text), palette().color(QPalette::Base));
    QTextCharFormat format;
    format.setProperty(QTextFormat::UserProperty, key);
    switch (static_cast<Role>(key >> 58)) {
        case Role::Heading:
            format.setForeground(colours.Text());
            format.setFontWeight(QFont::Bold);
            return format;
        case Role::Note:
            format.setForeground(colours.Note());
            return format;
        case Role::Done:
        case Role::Failed:
            format.setForeground(static_cast<Role>(key >> 58) == Role::Done ? colours.Done() : colours.Failed());
            format.setFontWeight(QFont::Bold);
            return format;
        case Role::Span:
            break;
    }
    TerminalStyle style;
    style.foreground = ColourOf(key & kMask26);
    style.background = ColourOf((key >> 26) & kMask26);
    const quint64 flags = (key >> 52) & 31;
    style.bold = (flags & 1) != 0;
    style.faint = (flags & 2) != 0;
    style.italic = (flags & 4) != 0;
    style.underline = (flags & 8) != 0;
    style.inverse = (flags & 16) != 0;
    const bool errorStream = ((key >> 57) & 1) != 0;
    const ViewColours::Pair pair = colours.Of(style, errorStream ? colours.ErrorText() : colours.Text());
    format.setForeground(pair.foreground);
    if (pair.background.isValid()) format.setBackground(pair.background);
    if (style.bold) format.setFontWeight(QFont::Bold);
    if (style.italic) format.setFontItalic(true);
    if (style.underline) format.setFontUnderline(true);
    return format;
}

const QTextCharFormat& OutputView::CachedFormat(quint64 key) {
    auto found = formats_.find(key);
    if (found == formats_.end()) found = formats_.emplace(key, FormatOf(key)).first;
    return found->second;
}

template <typename Edit>
void OutputView::Editing(Edit edit) {
    // Follows the end unless the user has scrolled away from it.
    QScrollBar* bar = verticalScrollBar();
    const bool atEnd = bar->value() == bar->maximum();
    edit();
    if (atEnd) bar->setValue(bar->maximum());
}

int OutputView::BeginBuild(const QString& heading) {
    const int build = nextBuild_++;
    Editing([&] {
        QTextCursor cursor(document());
        cursor.movePosition(QTextCursor::End);
        // The section before ends where this one's line break goes in: its
        // tail would move along with the insertion.
        const int lastTail = sections_.empty() ? -1 : sections_.rbegin()->second.tail.position();
        if (!sections_.empty()) cursor.insertBlock();
        if (lastTail >= 0) sections_.rbegin()->second.tail.setPosition(lastTail);
        Section section;
        cursor.insertText(OneLine(heading), CachedFormat(KeyOf(static_cast<quint64>(Role::Heading))));
        section.tail = cursor;
        section.head = QTextCursor(cursor.block());
        // Lines inserted where it stands belong after it.
        section.head.setKeepPositionOnInsert(true);
        sections_.emplace(build, section);
        LetGoOfOldBuilds();
    });
    return build;
}

void OutputView::AddLines(int build, const std::vector<StyledLine>& lines, bool errorStream) {
    const auto found = sections_.find(build);
    if (found == sections_.end() || found->second.ended || lines.empty()) return;
    Section& section = found->second;
    // Of a burst longer than what is kept, only its end can stay.
    const std::size_t skipped = lines.size() > kLinesKept ? lines.size() - kLinesKept : 0;
    section.dropped += static_cast<long long>(skipped);
    Editing([&] {
        // One edit for the document: its layout follows once, not at every run of text.
        section.tail.beginEditBlock();
        Append(section, std::span<const StyledLine>(lines).subspan(skipped), errorStream);
        DropOldest(section, section.lines - kLinesKept);
        section.tail.endEditBlock();
    });
}

void OutputView::Append(Section& section, std::span<const StyledLine> lines, bool errorStream) {
    // Runs of one format go in at once, across lines: fewer insertions.
    QString text;
    quint64 key = 0;
    QString href;
    bool started = false;
    const auto flush = [&] {
        if (text.isEmpty()) return;
        if (href.isEmpty()) {
            section.tail.insertText(text, CachedFormat(key));
        } else {
            QTextCharFormat format = CachedFormat(key);
            format.setAnchor(true);
            format.setAnchorHref(href);
            format.setFontUnderline(true);
            section.tail.insertText(text, format);
        }
        text.clear();
    };
    const auto add = [&](const std::string& bytes, quint64 pieceKey, const QString& pieceHref, bool lineStart) {
        if (!started || pieceKey != key || pieceHref != href) {
            flush();
            key = pieceKey;
            href = pieceHref;
            started = true;
        }
        if (lineStart) text += u'\n';
        text += OneLine(QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size())));
    };
    for (const StyledLine& line : lines) {
        const std::vector<SourceLink> links = SourceLinks(PlainText(line), IsFile);
        if (line.empty()) {
            if (!started) add(std::string(), KeyOf(0, TerminalStyle(), errorStream), QString(), false);
            text += u'\n';
        }
        bool lineStart = true;
        std::size_t at = 0;  // the byte of the line where the span starts
        for (const StyledSpan& span : line) {
            const quint64 spanKey = KeyOf(0, span.style, errorStream);
            // The span in pieces where links begin and end.
            std::size_t from = 0;
            while (from < span.text.size()) {
                std::size_t to = span.text.size();
                QString pieceHref;
                for (const SourceLink& link : links) {
                    const std::size_t begin = link.start, end = link.start + link.length;
                    if (at + from >= begin && at + from < end) {
                        to = std::min(to, end - at);
                        pieceHref = HrefOf(link.path);
                        break;
                    }
                    if (begin > at + from) {
                        to = std::min(to, begin - at);
                        break;
                    }
                }
                add(span.text.substr(from, to - from), spanKey, pieceHref, lineStart);
                lineStart = false;
                from = to;
            }
            at += span.text.size();
        }
    }
    flush();
    section.lines += static_cast<int>(lines.size());
}

void OutputView::DropOldest(Section& section, int count) {
    if (count <= 0 && !(section.dropped > 0 && !section.noted)) return;
    if (count > 0) section.dropped += count;
    QTextBlock first = section.head.block().next();
    if (!section.noted) {
        // The note of dropped lines stands under the heading.
        QTextCursor note(section.head.block());
        note.movePosition(QTextCursor::EndOfBlock);
        note.insertBlock();
        section.noted = true;
        first = section.head.block().next();
    }
    QTextCursor note(first);
    note.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    note.insertText(tr("[earlier lines not kept: %1]").arg(section.dropped),
                    CachedFormat(KeyOf(static_cast<quint64>(Role::Note))));
    if (count <= 0) return;
    QTextCursor oldest(first.next());
    oldest.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, count);
    oldest.removeSelectedText();
    section.lines -= count;
}

void OutputView::EndBuild(int build, const QString& closing, bool failed) {
    const auto found = sections_.find(build);
    if (found == sections_.end() || found->second.ended) return;
    Section& section = found->second;
    Editing([&] {
        section.tail.insertText(u'\n' + OneLine(closing),
                                CachedFormat(KeyOf(static_cast<quint64>(failed ? Role::Failed : Role::Done))));
        section.ended = true;
        LetGoOfOldBuilds();
    });
}

void OutputView::LetGoOfOldBuilds() {
    while (static_cast<int>(sections_.size()) > kBuildsKept) {
        auto oldest = std::find_if(sections_.begin(), sections_.end(), [](const auto& s) { return s.second.ended; });
        if (oldest == sections_.end()) return;
        Remove(oldest);
    }
}

void OutputView::ClearEnded() {
    for (auto it = sections_.begin(); it != sections_.end();) {
        const auto next = std::next(it);
        if (it->second.ended) Remove(it);
        it = next;
    }
}

void OutputView::Remove(std::map<int, Section>::iterator section) {
    const auto next = std::next(section);
    QTextCursor range = section->second.head;
    if (next != sections_.end()) {
        range.setPosition(next->second.head.position(), QTextCursor::KeepAnchor);
    } else {
        // The last section goes with the line break before it.
        if (range.position() > 0) range.setPosition(range.position() - 1);
        range.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    }
    range.removeSelectedText();
    sections_.erase(section);
}

void OutputView::Recolour() {
    formats_.clear();
    // Every run of text, with the format its key now gives.
    struct Run {
        int start, length;
        QTextCharFormat format;
    };
    std::vector<Run> runs;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat old = fragment.charFormat();
            const QVariant key = old.property(QTextFormat::UserProperty);
            if (!key.isValid()) continue;
            QTextCharFormat format = CachedFormat(key.toULongLong());
            if (old.isAnchor()) {
                format.setAnchor(true);
                format.setAnchorHref(old.anchorHref());
                format.setFontUnderline(true);
            }
            runs.push_back({fragment.position(), fragment.length(), format});
        }
    QTextCursor cursor(document());
    for (const Run& run : runs) {
        cursor.setPosition(run.start);
        cursor.setPosition(run.start + run.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(run.format);
    }
}

void OutputView::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) Recolour();
}

void OutputView::OpenLink(const QString& href) {
    const QUrl url(href);
    if (opener_)
        opener_(url.toLocalFile());
    else
        QDesktopServices::openUrl(url);
}

void OutputView::mouseMoveEvent(QMouseEvent* event) {
    viewport()->setCursor(anchorAt(event->position().toPoint()).isEmpty() ? Qt::IBeamCursor : Qt::PointingHandCursor);
    QPlainTextEdit::mouseMoveEvent(event);
}

void OutputView::mouseReleaseEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || textCursor().hasSelection()) return;
    const QString href = anchorAt(event->position().toPoint());
    if (!href.isEmpty()) OpenLink(href);
}

void OutputView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The link the cursor stands in or before.
        QTextCursor after = textCursor();
        after.clearSelection();
        after.movePosition(QTextCursor::NextCharacter);
        for (const QTextCursor& cursor : {textCursor(), after}) {
            const QString href = cursor.charFormat().anchorHref();
            if (!href.isEmpty()) {
                OpenLink(href);
                return;
            }
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}
QStringList OutputView::SectionLines(int build) const {
    const auto found = sections_.find(build);
    if (found == sections_.end()) return {};
    QStringList lines;
    const QTextBlock last = found->second.tail.block();
    for (QTextBlock block = found->second.head.block(); block.isValid(); block = block.next()) {
        lines.push_back(block.text());
        if (block == last) break;
    }
    return lines;
}
