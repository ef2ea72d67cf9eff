// A link of the output view as assistive technology sees it: a child of
// the view with the link role, its text ("song.asm:5") and an action that
// opens the file, so that a screen reader says "link" and can follow it.
// Qt's AT-SPI bridge has no hypertext interface of its own to carry it.
#pragma once

#include <QAccessibleInterface>
#include <QPointer>

#include "output_view.h"

class OutputLinkAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    OutputLinkAccessible(OutputView* view, const OutputView::LinkInSight& link);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Link; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QPointer<OutputView> view_;
    OutputView::LinkInSight link_;
    QString text_;
};
