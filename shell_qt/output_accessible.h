// What assistive technology reads of the output view: its text, the
// caret and the selection, as of a read-only text field, so that a screen
// reader reads the assemblers' lines as it reads any text; the colours and
// weights as text attributes; the links in sight as its children.
#pragma once

#include <QAccessibleWidget>
#include <map>
#include <utility>

#include "output_rows.h"

class OutputView;

class OutputAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit OutputAccessible(OutputView* view);
    ~OutputAccessible() override;

    /// Makes Qt ask this class for every OutputView.
    static void Install();

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    void selection(int index, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int index) override;
    void setSelection(int index, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(QAccessible::Text type) const override;
    QString text(int startOffset, int endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    OutputView* View() const;
    /// The links in sight now; those gone out of sight are let go of.
    std::vector<QAccessibleInterface*> Links() const;

    // The links' accessible objects, by their row and first column; the
    // cache of accessible objects owns them.
    mutable std::map<std::pair<RowKey, int>, QAccessible::Id> links_;
};
