/*
 * Shows an irregular wall, whose cells lie freely on a canvas, and edits, stores and pushes them.
 * Each cell keeps its rectangle in wall pixels; the geometry on screen is derived from that and
 * from the wall size in m_wall. setWallId loads the wall and builds the cells, a click selects
 * one, and setCellRect and deleteSelectedCell write to the database before they touch the canvas.
 * Pushes describe m_wall, so applyLayout and pushBoundCell reload it first.
 */
#include "wallnodes/virwall2.h"

#include <algorithm>
#include <limits>

#include <QDebug>

#include "db/wallnodetable.h"
#include "db/walltable.h"
#include "wallnodes/cellframe.h"
#include "ui_virwall2.h"

namespace {
// Frame pixels from wall pixels, in 64 bits: a frame a few thousand pixels
// wide times a wall edge of up to 1.28e9 pixels does not fit 32.
int scaled(qint64 frame, qint64 value, qint64 wall)
{
    // Multiplying before dividing keeps the fraction: frame 960, value 1920 and wall 3840 give
    // 480, where 1920 / 3840 alone would be 0. The wall value must not be zero, which frameRect
    // sees to.
    const qint64 v = frame * value / wall;
    return int(qBound<qint64>(std::numeric_limits<int>::min(), v, std::numeric_limits<int>::max()));
}
} // namespace

VirWall2::VirWall2(QWidget *parent)
    : WallPreviewFrame(WallPushCodec::Form::Irregular, parent), ui(new Ui::VirWall2)
{
    ui->setupUi(this);
}

VirWall2::~VirWall2()
{
    delete ui;
}

bool VirWall2::hasCanvas() const
{
    // Both sizes are divisors in frameRect, so a wall lacking either one shows no cells and
    // accepts none.
    return m_wall.wall().ledw > 0 && m_wall.wall().ledh > 0;
}

void VirWall2::setWallId(int wallId)
{
    m_wall.load(wallId);
    // Built once; a second call starts from the wall as stored now.
    for (CellFrame *cell : qAsConst(m_cells))
        delete cell;
    m_cells.clear();
    if (!hasCanvas()) {
        qDebug() << "irregular wall" << wallId << "has no size in pixels: no cells shown";
        return;
    }
    for (const SQLiteDB::WallNodeInfo &node : m_wall.nodes()) {
        // Cells are appended in list order, so at this point a cell's index in m_cells equals its
        // entry's index in the node list. pushBoundCell sends the first and applyLayout the second
        // as the column.
        CellFrame *cell =
            addCanvasCell(node.left, node.top, node.width, node.height, node.unit_w, node.unit_h);
        const QString ip = QString::fromUtf8(node.ip);
        cell->setNode(ip, ip);
    }
}

void VirWall2::setSelectEnabled(bool enabled)
{
    m_selectEnabled = enabled;
    for (CellFrame *cell : qAsConst(m_cells)) {
        cell->setSelectEnabled(enabled);
        cell->update();
    }
}

QRect VirWall2::frameRect(qint64 left, qint64 top, qint64 width, qint64 height) const
{
    if (!hasCanvas())
        return QRect();
    const qint64 ledw = m_wall.wall().ledw;
    const qint64 ledh = m_wall.wall().ledh;
    return QRect(scaled(this->width(), left, ledw), scaled(this->height(), top, ledh),
                 scaled(this->width(), width, ledw), scaled(this->height(), height, ledh));
}

QRect VirWall2::toFrameRect(const QRect &wallRect) const
{
    return frameRect(wallRect.x(), wallRect.y(), wallRect.width(), wallRect.height());
}

void VirWall2::placeCell(CellFrame *cell, int left, int top, int width, int height, int unitW, int unitH)
{
    // The wall pixels are kept in the cell because the scaled geometry is rounded and could not
    // give them back.
    cell->nodeLeft = left;
    cell->nodeTop = top;
    cell->nodeWidth = width;
    cell->nodeHeight = height;
    cell->unitW = unitW;
    cell->unitH = unitH;
    cell->setSizeText(QStringLiteral("%1x%2").arg(width).arg(height));
    // Shows left, top, right and bottom: left 1920, top 0 and size 1280x720 read 1920,0,3200,720.
    // The far edges are summed in 64 bits so that they cannot overflow.
    cell->setPosText(QStringLiteral("%1,%2,%3,%4")
                         .arg(left)
                         .arg(top)
                         .arg(qint64(left) + width)
                         .arg(qint64(top) + height));
    cell->setGeometry(frameRect(left, top, width, height));
}

CellFrame *VirWall2::addCanvasCell(int left, int top, int width, int height, int unitW, int unitH)
{
    // Neither checks nor stores the rectangle; the callers have it from the database or have put
    // it there.
    CellFrame *cell = createCell();
    cell->setNode(QString(), QString());
    placeCell(cell, left, top, width, height, unitW, unitH);
    connect(cell, &CellFrame::signalClicked, this, &VirWall2::onCellClicked);
    m_cells.append(cell);
    return cell;
}

// Tells whether a rectangle may not stand on the canvas: it must lie inside the wall and overlap
// no cell but except, which is the one being moved. adding only switches the log line on.
bool VirWall2::refuses(int left, int top, int width, int height, const CellFrame *except, bool adding) const
{
    if (!hasCanvas())
        return true;
    const qint64 ledw = m_wall.wall().ledw;
    const qint64 ledh = m_wall.wall().ledh;
    // The rectangle itself first: without it the first cell of an empty wall
    // could lie anywhere, and one of size 0 would overlap nothing.
    if (left < 0 || top < 0 || width < 1 || height < 1 || qint64(left) + width > ledw
        || qint64(top) + height > ledh)
        return true;
    for (const CellFrame *cell : m_cells) {
        if (cell == except)
            continue;
        // Width and height of the smallest box around both rectangles. Two cells overlap along an
        // axis when their summed lengths exceed the box: lefts 0 and 50 with widths 100 give 200
        // against 150, while lefts 0 and 100 give 200 against 200 and merely touch.
        const qint64 uw = std::max<qint64>(qint64(left) + width, qint64(cell->nodeLeft) + cell->nodeWidth)
                          - std::min(left, cell->nodeLeft);
        const qint64 uh = std::max<qint64>(qint64(top) + height, qint64(cell->nodeTop) + cell->nodeHeight)
                          - std::min(top, cell->nodeTop);
        // The new rectangle is inside the wall by now, so this trips only when the other cell
        // reaches beyond it.
        if (uw > ledw || uh > ledh)
            return true;
        const qint64 sumW = qint64(width) + cell->nodeWidth;
        const qint64 sumH = qint64(height) + cell->nodeHeight;
        // Both axes must overlap; cells that share a column range but lie one above the other are
        // fine.
        if (sumW > uw && sumH > uh)
            return true;
        if (adding)
            qDebug() << "irregular cell fits beside" << cell->posText() << ":" << sumW << uw << sumH << uh;
    }
    return false;
}

CellFrame *VirWall2::selectedCell() const
{
    for (CellFrame *cell : m_cells) {
        // onCellClicked marks one cell at a time, so the first hit is the selected one.
        if (cell->selectState() > 0)
            return cell;
    }
    return nullptr;
}

VirWall2::CellEdit VirWall2::setCellRect(bool modify, int left, int top, int width, int height, int unitW,
                                         int unitH)
{
    const int wallId = m_wall.wallId();
    const QRect rect(left, top, width, height);
    // Stored first: a cell the database refused must not stand on the canvas
    // (a later binding would "succeed" on a row that is not there).
    if (!modify) {
        if (refuses(left, top, width, height, nullptr, true))
            return CellEdit::Refused;
        // n counts the new cell too, so n - 1 is the index it will get in m_cells: with three
        // cells present, 3.
        const int n = m_cells.size() + 1;
        if (SQLiteDB::WallNodeTable().addIrregularCell(wallId, n - 1, rect, unitW, unitH) != 0)
            return CellEdit::NotStored;
        CellFrame *cell = addCanvasCell(left, top, width, height, unitW, unitH);
        // Qt keeps a child added to a visible parent hidden until it is shown.
        cell->show();
        return CellEdit::Done;
    }
    CellFrame *selected = selectedCell();
    // Changing a rectangle with nothing selected counts as done and alters nothing.
    if (!selected)
        return CellEdit::Done;
    // The selected cell is left out of the test, or a small shift would collide with its own old
    // place.
    if (refuses(left, top, width, height, selected, false))
        return CellEdit::Refused;
    // Taken before placeCell overwrites these values, as the table call needs the old rectangle
    // beside the new one.
    const QRect old(selected->nodeLeft, selected->nodeTop, selected->nodeWidth, selected->nodeHeight);
    if (SQLiteDB::WallNodeTable().moveIrregularCell(wallId, old, rect, unitW, unitH) != 0)
        return CellEdit::NotStored;
    placeCell(selected, left, top, width, height, unitW, unitH);
    return CellEdit::Done;
}

bool VirWall2::deleteSelectedCell()
{
    CellFrame *cell = selectedCell();
    // Nothing selected is no failure.
    if (!cell)
        return true;
    const int wallId = m_wall.wallId();
    QVector<QRect> remaining;
    for (const CellFrame *c : qAsConst(m_cells)) {
        if (c != cell)
            remaining.append(QRect(c->nodeLeft, c->nodeTop, c->nodeWidth, c->nodeHeight));
    }
    // Stored before the node hears of it: a refused delete leaves the node
    // in its wall and the cell on the canvas.
    const QRect removed(cell->nodeLeft, cell->nodeTop, cell->nodeWidth, cell->nodeHeight);
    if (SQLiteDB::WallNodeTable().removeIrregularCell(wallId, removed, remaining) != 0)
        return false;
    // The ip is read from the cell, so the node is released while the cell still exists.
    if (cell->isBound())
        m_wall.releaseNode(cell->getNodeIp());
    // Out of the list first, so that no later loop meets a cell awaiting deletion. deleteLater
    // acts only when the event loop runs again, hence the hide.
    m_cells.removeOne(cell);
    cell->hide();
    cell->deleteLater();
    return true;
}

bool VirWall2::applyLayout()
{
    m_wall.reload();
    bool pushed = true;
    const QVector<SQLiteDB::WallNodeInfo> &nodes = m_wall.nodes();
    // Goes by the stored entries, not by the cells on the canvas. i counts unbound entries too:
    // with the second of three unbound, the columns sent are 0 and 2.
    for (int i = 0; i < nodes.size(); ++i) {
        const SQLiteDB::WallNodeInfo &node = nodes.at(i);
        const QString ip = QString::fromUtf8(node.ip);
        // The push is evaluated before pushed, so one failure does not keep the other nodes from
        // being told.
        if (!ip.isEmpty())
            pushed = pushWall(ip, m_wall.wallId(), 0, i, node.left, node.top, node.width, node.height) && pushed;
    }
    if (!pushed)
        showNotice(tr("屏组数据无法发送到节点!"));
    return pushed;
}

bool VirWall2::pushWall(const QString &ip, int wallId, int row, int col, int left, int top, int width, int height)
{
    Q_UNUSED(wallId)
    Q_UNUSED(left)
    Q_UNUSED(top)
    Q_UNUSED(width)
    Q_UNUSED(height)
    return m_wall.pushWall(ip, row, col);
}

bool VirWall2::storeBinding(const CellFrame *cell, const QString &ip)
{
    const QByteArray ipBytes = ip.toUtf8();
    // The rectangle is passed in place of a row and column, since a cell here has no grid
    // position.
    return SQLiteDB::WallNodeTable().addIrregularWallNode(m_wall.wallId(), ipBytes.constData(), cell->nodeLeft,
                                                          cell->nodeTop, cell->nodeWidth, cell->nodeHeight)
           == 0;
}

bool VirWall2::pushBoundCell(const CellFrame *cell)
{
    // Cells added, moved or removed since the wall was read are in the
    // database only: the push describes the wall as stored now.
    m_wall.reload();
    // indexOf wants a non-const pointer to compare with; the cell is not changed through it.
    return pushWall(cell->getNodeIp(), m_wall.wallId(), 0, m_cells.indexOf(const_cast<CellFrame *>(cell)),
                    cell->nodeLeft, cell->nodeTop, cell->nodeWidth, cell->nodeHeight);
}

void VirWall2::onCellClicked(int row, int col)
{
    Q_UNUSED(row)
    Q_UNUSED(col)
    auto *clicked = qobject_cast<CellFrame *>(sender());
    if (!clicked)
        return;
    // Exactly one cell ends up marked, which selectedCell relies on.
    for (CellFrame *cell : qAsConst(m_cells))
        cell->setSelectState(cell == clicked ? 1 : 0);
    // Reports wall pixels, the units setCellRect takes, not the scaled geometry.
    emit signalCellClick(clicked->nodeLeft, clicked->nodeTop, clicked->nodeWidth, clicked->nodeHeight, clicked->unitW,
                         clicked->unitH, clicked->getNodeIp());
}

void VirWall2::resizeEvent(QResizeEvent *event)
{
    Q_UNUSED(event)
    for (CellFrame *cell : qAsConst(m_cells))
        cell->setGeometry(frameRect(cell->nodeLeft, cell->nodeTop, cell->nodeWidth, cell->nodeHeight));
}
