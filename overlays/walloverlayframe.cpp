#include "overlays/walloverlayframe.h"

#include <QMouseEvent>
#include <QPainter>

#include "overlays/walloverlaydlg.h"

WallOverlayFrame::WallOverlayFrame(const QString &objectName, WallOverlayDlg *dialog, QWidget *parent)
    : QFrame(parent), m_dialog(dialog)
{
    setObjectName(objectName);
    // A child of the page it covers: a see-through window of its own shows
    // black wherever no compositor runs.
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // Embedded: the dialog is a part of the frame, not a window of its own.
    m_dialog->setParent(this, Qt::Widget);
    m_dialog->setModal(false);
    m_dialog->setAutoFillBackground(true);
    // The dialog's own close button hides it; the frame goes with it.
    connect(m_dialog, &QDialog::finished, this, &WallOverlayFrame::signalExit);
}

WallOverlayFrame::~WallOverlayFrame() = default;

void WallOverlayFrame::setData(int wallType, int wallId, QString ip)
{
    m_dialog->setData(wallType, wallId, ip);
}

void WallOverlayFrame::mousePressEvent(QMouseEvent *event)
{
    if (!m_dialog->geometry().contains(event->pos()))
        emit signalExit();
    QFrame::mousePressEvent(event);
}

void WallOverlayFrame::paintEvent(QPaintEvent *event)
{
    // Almost transparent, yet painted, so that presses beside the dialog
    // reach the frame.
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 127, 127, 1));
    QFrame::paintEvent(event);
}

void WallOverlayFrame::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    centreDialog();
}

void WallOverlayFrame::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    raise();
    // A dialog closed by its button is hidden; the next opening shows it.
    m_dialog->show();
    centreDialog();
}

void WallOverlayFrame::centreDialog()
{
    const QSize size = m_dialog->sizeHint().expandedTo(m_dialog->minimumSize()).boundedTo(this->size());
    m_dialog->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
}
