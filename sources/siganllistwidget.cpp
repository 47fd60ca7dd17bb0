/*
 * Shows preview tiles as list rows and turns mouse drags into signals carrying the tile's current
 * frame. A press makes the row current and notes the position, moves beyond the drag distance emit
 * signalDragStart repeatedly, and the release emits signalDragEnd. The tile is looked up from the
 * current item each time, so nothing about the drag is stored except the press position.
 */
#include "sources/siganllistwidget.h"

#include <QApplication>
#include <QMouseEvent>

#include "video/previewitemwidget.h"

SiganlListWidget::SiganlListWidget(QWidget *parent) : QListWidget(parent) {}

SiganlListWidget::~SiganlListWidget() = default;

QListWidgetItem *SiganlListWidget::addTile(PreviewItemWidget *tile)
{
    auto *item = new QListWidgetItem(this);
    // The item itself has no content to measure, so the row takes its size from the tile.
    item->setSizeHint(tile->size());
    setItemWidget(item, tile);
    return item;
}

PreviewItemWidget *SiganlListWidget::tileOf(QListWidgetItem *item) const
{
    QWidget *widget = item ? itemWidget(item) : nullptr;
    if (!widget)
        return nullptr;
    // A row widget may hold its tile above a name label.
    if (auto *tile = qobject_cast<PreviewItemWidget *>(widget))
        return tile;
    // The search goes by object name as well as type, so a tile inside a row widget must be named
    // "SignalPreview" to be found.
    return widget->findChild<PreviewItemWidget *>(QStringLiteral("SignalPreview"));
}

void SiganlListWidget::mousePressEvent(QMouseEvent *event)
{
    // The base class goes first because it makes the pressed row current, and the later handlers
    // take their tile from currentItem().
    QListWidget::mousePressEvent(event);
    if (event->buttons() & Qt::LeftButton)
        m_pressPos = event->pos();
}

void SiganlListWidget::mouseMoveEvent(QMouseEvent *event)
{
    // The base handler is not called on a move, so dragging neither changes the selection nor
    // starts Qt's own item drag.
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // The distance is the horizontal plus the vertical offset from the press: with a threshold of
    // 10, a move of 6 right and 4 down already counts.
    if ((event->pos() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    PreviewItemWidget *tile = tileOf(currentItem());
    if (!tile)
        return;
    int size = 0;
    char *buffer = tile->getFrame(size);
    emit signalDragStart(buffer, size, tile->size());
}

void SiganlListWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QListWidget::mouseReleaseEvent(event);
    PreviewItemWidget *tile = tileOf(currentItem());
    // The end is reported even without a tile, as null and 0, and also after a plain click that
    // never became a drag.
    if (!tile) {
        emit signalDragEnd(nullptr, 0);
        return;
    }
    int size = 0;
    char *buffer = tile->getFrame(size);
    emit signalDragEnd(buffer, size);
}

void SiganlListWidget::resizeEvent(QResizeEvent *event)
{
    QListWidget::resizeEvent(event);
}
