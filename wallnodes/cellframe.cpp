/*
 * Draws a cell's outline and selection fill around three labels that take drops. The bound IP
 * lives in the labels, not in the frame: setNode writes it to all three, and getNodeIp reads it
 * from label_2. A drop arrives in onSelectCell through a label's signalDrop, while cell clicks and
 * unbind requests leave as signals.
 */
#include "wallnodes/cellframe.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "wallnodes/celllabel.h"
#include "wallnodes/wallnodesicons.h"
#include "ui_cellframe.h"

namespace {
const QColor kOutline(0, 0, 0);
const QColor kSelectedFill(78, 113, 242, 160);
const QColor kCrossFill(64, 158, 255, 60);
} // namespace

CellFrame::CellFrame(QWidget *parent) : QFrame(parent), ui(new Ui::CellFrame)
{
    initWallNodesIcons();
    ui->setupUi(this);
    // A new cell is free; setNode shows the button once there is a node to unbind.
    ui->pushButton->hide();
    for (CellLabel *label : labels())
        connect(label, &CellLabel::signalDrop, this, &CellFrame::onSelectCell);
    connect(ui->pushButton, &QPushButton::clicked, this, &CellFrame::signalUnbindClicked);
}

CellFrame::~CellFrame()
{
    delete ui;
}

QList<CellLabel *> CellFrame::labels() const
{
    return {ui->label, ui->label_2, ui->label_3};
}

void CellFrame::setNode(const QString &ip, const QString &name)
{
    Q_UNUSED(name)
    for (CellLabel *label : labels())
        label->setIp(ip);
    ui->label_2->setText(ip);
    const bool bound = !ip.isEmpty();
    ui->pushButton->setVisible(bound);
    for (CellLabel *label : labels())
        label->setAcceptDrops(!bound);
}

QString CellFrame::getNodeIp() const
{
    return ui->label_2->ip();
}

QString CellFrame::getNodeText() const
{
    return ui->label_2->text();
}

void CellFrame::setPosText(const QString &text)
{
    ui->label->setText(text);
}

void CellFrame::setSizeText(const QString &text)
{
    ui->label_3->setText(text);
}

QString CellFrame::posText() const
{
    return ui->label->text();
}

QString CellFrame::sizeText() const
{
    return ui->label_3->text();
}

void CellFrame::setRowCol(int row, int col)
{
    m_row = row;
    m_col = col;
}

void CellFrame::setSelectState(int state)
{
    if (state == m_selectState)
        return;
    m_selectState = state;
    if (m_selectEnabled)
        update();
}

void CellFrame::onSelectCell(QString ip, QString name)
{
    // setNode would replace a bound node without asking, so the refusal has to happen here.
    if (isBound())
        return;
    setNode(ip, name);
}

void CellFrame::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit signalClicked(m_row, m_col);
}

void CellFrame::paintEvent(QPaintEvent *event)
{
    {
        // The block ends this painter before QFrame::paintEvent may open its own on the same
        // widget.
        QPainter painter(this);
        painter.setPen(QPen(kOutline, 1));
        // A one-pixel pen draws one pixel beyond the given size. At a width of 100 the lines lie
        // at x = 0 and 99, and the fill covers 1 to 98, leaving the outline visible.
        painter.drawRect(0, 0, width() - 1, height() - 1);
        if (m_selectEnabled && m_selectState != 0)
            painter.fillRect(1, 1, width() - 2, height() - 2, m_selectState == 2 ? kSelectedFill : kCrossFill);
    }
    QFrame::paintEvent(event);
}
