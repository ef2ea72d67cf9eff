// The window's view of the assemblers' output: one section per build, kept
// together however the builds interleave in time: a heading, the lines of
// both streams as they come, and a closing line. Each build keeps its last
// lines, and the view its last builds, so that memory stays bounded.
#pragma once

#include <QPlainTextEdit>
#include <QTextCursor>
#include <map>

class OutputView : public QPlainTextEdit {
    Q_OBJECT

public:
    static constexpr int kLinesKept = 1000;  // of each build's output
    static constexpr int kBuildsKept = 100;  // finished ones are let go past that

    explicit OutputView(QWidget* parent = nullptr);

    /// A new section at the end; returns its build's number.
    int BeginBuild(const QString& heading);
    /// Lines of the build's standard output, or of its error stream.
    void AddLines(int build, const QStringList& lines, bool errorStream);
    /// The closing line; a failure is marked.
    void EndBuild(int build, const QString& closing, bool failed);

    /// The text of the build's section, one line a line (for tests).
    QStringList SectionLines(int build) const;

private:
    struct Section {
        QTextCursor head;  // at the start of the heading
        QTextCursor tail;  // at the end of the section's last line
        int lines = 0;
        long long dropped = 0;
        bool noted = false;
        bool ended = false;
    };
    void Append(Section& section, const QStringList& lines, const QTextCharFormat& format);
    void DropOldest(Section& section, int count);
    void LetGoOfOldBuilds();
    template <typename Edit>
    void Editing(Edit edit);

    std::map<int, Section> sections_;
    int nextBuild_ = 1;
};
