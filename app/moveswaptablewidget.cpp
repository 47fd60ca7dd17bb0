#include "app/moveswaptablewidget.h"

#include <QDropEvent>
#include <QMimeData>

MoveSwapTableWidget::MoveSwapTableWidget(QWidget *parent) : QTableWidget(parent)
{
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDropIndicatorShown(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
}

MoveSwapTableWidget::~MoveSwapTableWidget() = default;

void MoveSwapTableWidget::dropEvent(QDropEvent *event)
{
    // Only a drag of this table's own rows reorders it; the row moved is the
    // current row, so data from anywhere else must not move it.
    const QObject *source = event->source();
    const QMimeData *data = event->mimeData();
    if ((source && source != this) || !data || !data->hasFormat(mimeTypes().value(0))) {
        event->ignore();
        return;
    }
    int src = currentRow();
    if (src < 0 || src >= rowCount()) {
        event->ignore();
        return;
    }
    int insertAt = rowCount();
    if (const QTableWidgetItem *target = itemAt(event->pos())) {
        const int dst = target->row();
        if (dst < src)
            ++src; // the row is about to move down by the insertion
        insertAt = src >= dst ? dst : dst + 1;
    }
    insertRow(insertAt);
    for (int c = 0; c < columnCount(); ++c) {
        if (QTableWidgetItem *item = takeItem(src, c))
            setItem(insertAt, c, item);
    }
    removeRow(src);
    setCurrentCell(src < insertAt ? insertAt - 1 : insertAt, qMax(0, currentColumn()));
    // Not accepted as a move: the view's own end of a move drag would clear
    // the dragged cells, which now hold the moved row.
    event->ignore();
}
