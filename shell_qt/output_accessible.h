// What assistive technology reads of the output view: its text, the
// caret and the selection, as of a read-only text field, so that a screen
// reader reads the assemblers' lines as it reads any text.
#pragma once

#include <QAccessibleWidget>

class OutputView;

class OutputAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit OutputAccessible(OutputView* view);

    /// Makes Qt ask this class for every OutputView.
    static void Install();

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;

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
};
