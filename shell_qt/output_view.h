// The window's view of the assemblers' output: one section per build, kept
// together however the builds interleave in time: a heading, the lines of
// both streams as they come, drawn in their terminal colours, and a closing
// line. Each build keeps its last lines, and the view its last builds, so
// that memory stays bounded. Its colours follow its palette, and a name of
// a source file with a line number is a link that opens the file.
#pragma once

#include <QPlainTextEdit>
#include <QTextCursor>
#include <functional>
#include <map>
#include <span>
#include <unordered_map>

#include "terminal_lines.h"

class OutputView : public QPlainTextEdit {
    Q_OBJECT

public:
    static constexpr int kLinesKept = 1000;  // of each build's output
    static constexpr int kBuildsKept = 100;  // finished ones are let go past that

    explicit OutputView(QWidget* parent = nullptr);

    /// A new section at the end; returns its build's number.
    int BeginBuild(const QString& heading);
    /// Lines of the build's standard output, or of its error stream.
    void AddLines(int build, const std::vector<StyledLine>& lines, bool errorStream);
    /// The closing line; a failure is marked.
    void EndBuild(int build, const QString& closing, bool failed);
    /// Takes away the sections of the builds that have ended.
    void ClearEnded();

    /// The text of the build's section, one line a line (for tests).
    QStringList SectionLines(int build) const;
    /// What opens a linked source file (for tests; the desktop's default
    /// application otherwise).
    void SetLinkOpener(std::function<void(const QString& path)> opener) { opener_ = std::move(opener); }

protected:
    void changeEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Section {
        QTextCursor head;  // at the start of the heading
        QTextCursor tail;  // at the end of the section's last line
        int lines = 0;
        long long dropped = 0;
        bool noted = false;
        bool ended = false;
    };
    enum class Role : quint64 { Span, Heading, Note, Done, Failed };
    QTextCharFormat FormatOf(quint64 key) const;
    const QTextCharFormat& CachedFormat(quint64 key);
    void Recolour();
    void OpenLink(const QString& href);
    void Append(Section& section, std::span<const StyledLine> lines, bool errorStream);
    void DropOldest(Section& section, int count);
    void LetGoOfOldBuilds();
    void Remove(std::map<int, Section>::iterator section);
    template <typename Edit>
    void Editing(Edit edit);

    std::map<int, Section> sections_;
    int nextBuild_ = 1;
    std::unordered_map<quint64, QTextCharFormat> formats_;
    std::function<void(const QString&)> opener_;
};
