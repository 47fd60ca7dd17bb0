#pragma once

#include <QTreeWidget>

// A tree whose items are dragged into group items (items that accept drops).
class MyTreeWidget : public QTreeWidget
{
    Q_OBJECT
public:
    explicit MyTreeWidget(QWidget *parent = nullptr);
    ~MyTreeWidget() override;

signals:
    // Parents are null for the top level, and both are null when nothing moved.
    void moveItem(QTreeWidgetItem *srcItem, QTreeWidgetItem *oldParentItem, QTreeWidgetItem *newParentItem);

protected:
    void dropEvent(QDropEvent *event) override;
};
