/*
 * Lets devices be dragged out of a list and dropped into it. A left-button move far enough from
 * the recorded press builds the drag and waits in it until the drop; a move result then removes
 * the device's items here. A drop adds the device and reports it as unbound. Around one drag the
 * signals come as startDrag, endDrag and then, for a completed move, bindNode.
 */
#include "app/draglistwidget.h"

#include <QApplication>
#include <QDebug>
#include <QDrag>
#include <QDropEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include "app/globaldata.h"
#include "app/mymimedata.h"

namespace {
const QRgb kDragColour = 0x6403A7D4; // alpha 100, red 3, green 167, blue 212
const int kDragWidth = 150;
const int kDragHeight = 30;
const QPoint kHotSpot(60, 12);
} // namespace

DragListWidget::DragListWidget(QWidget *parent) : QListWidget(parent)
{
    setAcceptDrops(true);
}

DragListWidget::~DragListWidget() = default;

QListWidgetItem *DragListWidget::addDevice(const QString &ip, const QString &name, int kind)
{
    auto *item = new QListWidgetItem(name);
    item->setData(kKindRole, kind);
    item->setData(kIpRole, ip);
    item->setData(kNameRole, name);
    addItem(item);
    return item;
}

bool DragListWidget::containsIp(const QString &ip) const
{
    for (int i = 0; i < count(); ++i) {
        if (item(i)->data(kIpRole).toString() == ip)
            return true;
    }
    return false;
}

void DragListWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && currentItem()) {
        m_pressX = event->pos().x();
        m_pressY = event->pos().y();
    }
    QListWidget::mousePressEvent(event);
}

void DragListWidget::mouseMoveEvent(QMouseEvent *event)
{
    // A move event reports no single button, hence buttons(). The distance is the sum of both
    // axes: 6 right and 4 down make 10, Qt's default start distance.
    if ((event->buttons() & Qt::LeftButton) && currentItem()
        && (event->pos() - QPoint(m_pressX, m_pressY)).manhattanLength() >= QApplication::startDragDistance())
        startDeviceDrag();
    QListWidget::mouseMoveEvent(event);
}

void DragListWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QListWidget::mouseReleaseEvent(event);
}

void DragListWidget::dragEnterEvent(QDragEnterEvent *event)
{
    if (acceptDrops())
        event->acceptProposedAction();
}

void DragListWidget::dragMoveEvent(QDragMoveEvent *event)
{
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void DragListWidget::dropEvent(QDropEvent *event)
{
    QListWidget::dropEvent(event);
    QString ip;
    QString name;
    // Also refuses a device dropped back on its own list. The ignored action tells the source that
    // nothing moved, so it keeps its item.
    if (!MyMimeData::readDevice(event->mimeData(), &ip, &name) || containsIp(ip)) {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
        return;
    }
    addDevice(ip, name, 0);
    emit unBindNode(ip, name);
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

Qt::DropAction DragListWidget::execDrag(QDrag *drag)
{
    if (m_dragRunner)
        return m_dragRunner(drag);
    return drag->exec(Qt::MoveAction);
}

void DragListWidget::startDeviceDrag()
{
    // Must not be null: the caller checks it. The texts are copied out now because the item may be
    // gone once the drag's event loop has run.
    QListWidgetItem *current = currentItem();
    const QString ip = current->data(kIpRole).toString();
    const QString name = current->data(kNameRole).toString();
    const QString caption = current->text();

    auto *data = new MyMimeData;
    data->setDevice(ip, name);

    QImage image(kDragWidth, kDragHeight, QImage::Format_ARGB32);
    image.fill(QColor::fromRgba(kDragColour));
    {
        // The block ends the painter before the image is converted to a pixmap.
        QPainter painter(&image);
        // Draws the text beneath the fill, which is translucent (alpha 100 of 255), so the caption
        // shows through tinted.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOver);
        painter.setPen(Qt::black);
        QFont font = painter.font();
        font.setBold(true);
        font.setPointSize(qMax(1, GlobalData::getInstance()->getFontSize()));
        painter.setFont(font);
        painter.drawText(image.rect(), Qt::AlignCenter, caption);
    }

    // Owned by this list; deleted with the drag's end below.
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(QPixmap::fromImage(image));
    drag->setHotSpot(kHotSpot);

    emit startDrag(ip, name);
    const Qt::DropAction action = execDrag(drag);
    qDebug() << "DragListWidget return " << action << caption;
    emit endDrag(ip, name);
    // The drag owns data since setMimeData; it can still be read here because the drag's deletion
    // is deferred.
    if (action == Qt::MoveAction && data->extraText().isEmpty()) {
        emit bindNode(ip, name);
        // Runs backwards because takeItem shifts the later rows down. It also hands over
        // ownership, hence the delete.
        for (int i = count() - 1; i >= 0; --i) {
            if (item(i)->data(kIpRole).toString() == ip)
                delete takeItem(i);
        }
    }
    qDebug() << "DragListWidget return " << action;
    drag->deleteLater();
}
