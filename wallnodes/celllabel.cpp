/*
 * Takes a device dragged onto the label and reports its IP and name with signalDrop. Enter, move
 * and drop all test the data with takesDrag, which wants a MyMimeData whose extraInt is 0; enter
 * and move also require that drops are enabled. The drop itself does not change m_ip.
 */
#include "wallnodes/celllabel.h"

#include <QDebug>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMouseEvent>

#include "app/mymimedata.h"

CellLabel::CellLabel(QWidget *parent) : QLabel(parent)
{
    setAcceptDrops(true);
}

CellLabel::~CellLabel() = default;

bool CellLabel::takesDrag(const QMimeData *data) const
{
    // Drags of other applications carry no device: refused.
    const auto *device = qobject_cast<const MyMimeData *>(data);
    return device && device->extraInt() == 0;
}

void CellLabel::mousePressEvent(QMouseEvent *event)
{
    // A plain label ignores the press, so it reaches the cell.
    QLabel::mousePressEvent(event);
}

void CellLabel::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void CellLabel::mouseMoveEvent(QMouseEvent *event)
{
    QLabel::mouseMoveEvent(event);
}

void CellLabel::dragEnterEvent(QDragEnterEvent *event)
{
    if (acceptDrops() && takesDrag(event->mimeData())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void CellLabel::dragMoveEvent(QDragMoveEvent *event)
{
    if (acceptDrops() && takesDrag(event->mimeData()))
        event->accept();
    else
        event->ignore();
}

void CellLabel::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    QString ip;
    QString name;
    if (!takesDrag(data) || !MyMimeData::readDevice(data, &ip, &name)) {
        event->ignore();
        return;
    }
    event->accept();
    qDebug() << "CellLabel drop" << data->text();
    if (!m_ip.isEmpty() && m_ip != data->text()) {
        // The list keeps its node: this cell already holds another one.
        auto *device = const_cast<MyMimeData *>(qobject_cast<const MyMimeData *>(data));
        // The pointer is not null, as takesDrag already passed the same cast; the event hands out
        // its data as const.
        device->setExtraText(m_ip);
    }
    // Sent even when another node is held here; CellFrame::onSelectCell ignores it while the cell
    // is bound.
    emit signalDrop(ip, name);
}
