#include "app/mytreewidget.h"

#include <QDebug>
#include <QDropEvent>
#include <QMimeData>

namespace {
bool isSelfOrAncestorOf(const QTreeWidgetItem *item, const QTreeWidgetItem *other)
{
    for (const QTreeWidgetItem *p = other; p; p = p->parent()) {
        if (p == item)
            return true;
    }
    return false;
}

void detach(QTreeWidget *tree, QTreeWidgetItem *item)
{
    if (QTreeWidgetItem *parent = item->parent())
        parent->removeChild(item);
    else
        tree->takeTopLevelItem(tree->indexOfTopLevelItem(item));
}
} // namespace

MyTreeWidget::MyTreeWidget(QWidget *parent) : QTreeWidget(parent) {}

MyTreeWidget::~MyTreeWidget() = default;

void MyTreeWidget::dropEvent(QDropEvent *event)
{
    // The item moved is the current item: only a drag of this tree's own
    // items may move it, never data dropped from elsewhere.
    const QObject *source = event->source();
    const QMimeData *data = event->mimeData();
    QTreeWidgetItem *item = currentItem();
    QTreeWidgetItem *target = itemAt(event->pos());
    if ((source && source != this) || !data || !data->hasFormat(mimeTypes().value(0)) || !item || !target) {
        event->ignore();
        return;
    }
    QTreeWidgetItem *oldParent = item->parent();
    QTreeWidgetItem *newParent = nullptr;
    if (target->flags() & Qt::ItemIsDropEnabled) {
        qDebug() << "this group item";
        newParent = target;
    } else {
        newParent = target->parent();
        if (!newParent)
            oldParent = nullptr;
    }
    // An item cannot move into itself or its own subtree.
    if (newParent && isSelfOrAncestorOf(item, newParent)) {
        event->ignore();
        return;
    }
    if (newParent) {
        detach(this, item);
        newParent->addChild(item);
        if (newParent == target)
            target->setExpanded(true);
        setCurrentItem(item);
    }
    emit moveItem(item, oldParent, newParent);
    // Not accepted as a move: the view's own end of a move drag would remove
    // the selected (just moved) item.
    event->ignore();
}
