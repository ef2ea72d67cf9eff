#include "output_view.h"

#include <QFontDatabase>
#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>

namespace {

QTextCharFormat PlainText() { return QTextCharFormat(); }

QTextCharFormat Colour(const QColor& colour, bool bold) {
    QTextCharFormat format;
    format.setForeground(colour);
    if (bold) format.setFontWeight(QFont::Bold);
    return format;
}

// A line stays one block: the separators a document reads as line breaks
// become spaces.
QString OneLine(QString line) {
    for (QChar& c : line)
        if (c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) c = u' ';
    return line;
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
        cursor.insertText(OneLine(heading), Colour(palette().color(QPalette::Text), true));
        section.tail = cursor;
        section.head = QTextCursor(cursor.block());
        // Lines inserted where it stands belong after it.
        section.head.setKeepPositionOnInsert(true);
        sections_.emplace(build, section);
        LetGoOfOldBuilds();
    });
    return build;
}

void OutputView::AddLines(int build, const QStringList& lines, bool errorStream) {
    const auto found = sections_.find(build);
    if (found == sections_.end() || found->second.ended || lines.isEmpty()) return;
    Section& section = found->second;
    // Of a burst longer than what is kept, only its end can stay.
    const qsizetype skipped = std::max<qsizetype>(0, lines.size() - kLinesKept);
    section.dropped += skipped;
    Editing([&] {
        Append(section, lines.mid(skipped), errorStream ? Colour(QColor(0xa0, 0x10, 0x10), false) : PlainText());
        DropOldest(section, section.lines - kLinesKept);
    });
}

void OutputView::Append(Section& section, const QStringList& lines, const QTextCharFormat& format) {
    QString text;
    for (const QString& line : lines) text += u'\n' + OneLine(line);
    section.tail.insertText(text, format);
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
    note.insertText(tr("[earlier lines not kept: %1]").arg(section.dropped), Colour(QColor(0x60, 0x60, 0x60), false));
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
        section.tail.insertText(u'\n' + OneLine(closing), failed ? Colour(QColor(0xc0, 0x00, 0x00), true)
                                                                 : Colour(QColor(0x10, 0x70, 0x10), true));
        section.ended = true;
        LetGoOfOldBuilds();
    });
}

void OutputView::LetGoOfOldBuilds() {
    while (static_cast<int>(sections_.size()) > kBuildsKept) {
        auto oldest = std::find_if(sections_.begin(), sections_.end(), [](const auto& s) { return s.second.ended; });
        if (oldest == sections_.end()) return;
        const auto next = std::next(oldest);
        QTextCursor range = oldest->second.head;
        if (next != sections_.end()) {
            range.setPosition(next->second.head.position(), QTextCursor::KeepAnchor);
        } else {
            // The last section goes with the line break before it.
            if (range.position() > 0) range.setPosition(range.position() - 1);
            range.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        }
        range.removeSelectedText();
        sections_.erase(oldest);
    }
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
