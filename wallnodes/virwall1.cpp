/*
 * Shows a regular wall as a grid of cells and writes its layout to the database and then to the
 * nodes. setWallId loads the wall, initWall turns its node list into cells, setCellSize changes
 * sizes in the cells alone, and saveLayout derives positions from those sizes, stores them and
 * pushes. m_cells holds the grid row by row and is the working copy between load and save, while
 * m_wall holds what was last read from storage.
 */
#include "wallnodes/virwall1.h"

#include <cstring>

#include <QGridLayout>
#include <QHash>
#include <QPair>

#include "db/wallnodetable.h"
#include "db/walltable.h"
#include "wallnodes/cellframe.h"
#include "ui_virwall1.h"

namespace {
QString sizeText(int width, int height)
{
    return QStringLiteral("%1x%2").arg(width).arg(height);
}
} // namespace

VirWall1::VirWall1(QWidget *parent)
    : WallPreviewFrame(WallPushCodec::Form::Regular, parent), ui(new Ui::VirWall1)
{
    ui->setupUi(this);
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(0);
}

VirWall1::~VirWall1()
{
    delete ui;
}

void VirWall1::setWallId(int wallId)
{
    m_wall.load(wallId);
}

CellFrame *VirWall1::cellAt(int row, int col) const
{
    // The column has to be tested by itself: in a grid of 3 columns, row 0 with column 3 would
    // give index 3, which is the cell at row 1, column 0.
    if (row < 0 || row >= m_rows || col < 0 || col >= m_cols)
        return nullptr;
    return m_cells.value(row * m_cols + col);
}

void VirWall1::removeCells()
{
    for (CellFrame *cell : qAsConst(m_cells)) {
        m_grid->removeWidget(cell);
        delete cell;
    }
    m_cells.clear();
    // With both counts at zero cellAt returns null and setCellSize does nothing until the next
    // grid is built.
    m_rows = 0;
    m_cols = 0;
}

int VirWall1::initWall(int rows, int cols, int unitW, int unitH, bool selectEnabled)
{
    Q_UNUSED(unitW)
    Q_UNUSED(unitH)
    // A second call rebuilds the grid rather than stacking cells on cells.
    removeCells();
    const QVector<SQLiteDB::WallNodeInfo> &nodes = m_wall.nodes();
    if (rows < 1 || rows > kMaxSide || cols < 1 || cols > kMaxSide) {
        showNotice(tr("屏组行列数必须在1到99之间!"));
        // The return value counts stored entries even when no cell was built, so it does not tell
        // success.
        return nodes.size();
    }
    m_selectEnabled = selectEnabled;
    m_rows = rows;
    m_cols = cols;

    // Walking backwards lets the earliest entry win, because a later insert replaces the value:
    // with entries 0 and 4 both at row 1, column 2, index 4 goes in first and 0 overwrites it.
    QHash<QPair<int, int>, int> firstEntry;
    for (int i = nodes.size() - 1; i >= 0; --i)
        firstEntry.insert(qMakePair(nodes.at(i).row, nodes.at(i).col), i);

    m_cells.reserve(rows * cols);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            CellFrame *cell = createCell();
            cell->setRowCol(r, c);
            cell->setPosText(QStringLiteral("%1-%2").arg(r).arg(c));
            connect(cell, &CellFrame::signalClicked, this, &VirWall1::onCellClicked);
            m_grid->addWidget(cell, r, c);
            m_cells.append(cell);
            const auto found = firstEntry.constFind(qMakePair(r, c));
            // A position without an entry stays an unbound cell; its size comes from entries in
            // the same row or column, through the loop below.
            if (found == firstEntry.constEnd())
                continue;
            const SQLiteDB::WallNodeInfo &node = nodes.at(found.value());
            const QString ip = QString::fromUtf8(node.ip);
            cell->setNode(ip, ip);
            cell->nodeWidth = node.width;
            cell->nodeHeight = node.height;
            cell->unitW = node.unit_w;
            cell->unitH = node.unit_h;
            cell->setSizeText(sizeText(node.width, node.height));
        }
    }
    // Each column ends with the width of its last listed entry, each row with
    // the height of its last listed entry.
    for (const SQLiteDB::WallNodeInfo &node : nodes)
        setCellSize(node.row, node.col, node.width, node.height, node.unit_w, node.unit_h);
    return nodes.size();
}

void VirWall1::setCellSize(int row, int col, int width, int height, int unitW, int unitH)
{
    // Also drops stored entries that lie outside the grid when initWall replays the node list.
    if (row < 0 || row >= m_rows || col < 0 || col >= m_cols)
        return;
    // In a 2x2 grid, 1280x720 given to row 0, column 1 makes the cell below it 1280 wide with its
    // own height, and the cell to its left 720 high with its own width.
    for (int i = 0; i < m_rows; ++i) {
        CellFrame *cell = cellAt(i, col);
        cell->nodeWidth = width;
        cell->unitW = unitW;
        cell->setSizeText(sizeText(width, cell->nodeHeight));
    }
    for (int j = 0; j < m_cols; ++j) {
        CellFrame *cell = cellAt(row, j);
        cell->nodeHeight = height;
        cell->unitH = unitH;
        cell->setSizeText(sizeText(cell->nodeWidth, height));
    }
}

bool VirWall1::saveLayout()
{
    // Without its stored record the wall has no rows to write to: nothing
    // would be kept.
    if (!m_wall.hasWall() || m_cells.isEmpty()) {
        showNotice(tr("修改位置失败"));
        return false;
    }
    const int wallId = m_wall.wallId();
    QVector<SQLiteDB::WallNodeInfo> records;
    records.reserve(m_cells.size());
    // Sums in 64 bits: a layout whose edges pass what a stored int holds is
    // refused, not wrapped around.
    qint64 top = 0;
    // Summed over the first row and the first column alone, which relies on setCellSize keeping
    // one width per column and one height per row.
    qint64 wallWidth = 0;
    qint64 wallHeight = 0;
    bool fits = true;
    for (int r = 0; r < m_rows; ++r) {
        qint64 left = 0;
        for (int c = 0; c < m_cols; ++c) {
            const CellFrame *cell = cellAt(r, c);
            SQLiteDB::WallNodeInfo record;
            // Only ids, position, sizes and units are filled in; the ip stays empty in these
            // records.
            std::memset(&record, 0, sizeof record);
            record.wall_id = wallId;
            record.row = r;
            record.col = c;
            // Tested before the casts below narrow the values. Once false it stays false, and the
            // whole list is discarded after the loops.
            fits = fits && left <= kMaxWallPixels && top <= kMaxWallPixels;
            record.left = int(left);
            record.top = int(top);
            record.width = cell->nodeWidth;
            record.height = cell->nodeHeight;
            record.unit_w = cell->unitW;
            record.unit_h = cell->unitH;
            records.append(record);
            left += cell->nodeWidth;
            if (r == 0)
                wallWidth += cell->nodeWidth;
            if (c == 0)
                wallHeight += cell->nodeHeight;
        }
        // Three rows of 1080 get the tops 0, 1080 and 2160.
        top += cellAt(r, m_cols - 1)->nodeHeight;
    }
    if (!fits || wallWidth > kMaxWallPixels || wallHeight > kMaxWallPixels) {
        showNotice(tr("修改位置失败"));
        return false;
    }

    // Nothing is pushed for a layout that was not kept: the nodes would show
    // what the next start no longer knows.
    bool stored = SQLiteDB::WallNodeTable().updateWallNodeList(records) == 0;
    const SQLiteDB::WallInfo &wall = m_wall.wall();
    // Written only after the cells were kept, and only when the sums differ from the wall record
    // read last.
    if (stored && (wallWidth != wall.ledw || wallHeight != wall.ledh))
        stored = SQLiteDB::WallTable().updateLedSize(wallId, int(wallWidth), int(wallHeight)) == 0;
    if (!stored) {
        showNotice(tr("修改位置失败"));
        return false;
    }

    // The pushes below pass just ip, row and column and leave the rest to m_wall, so it must hold
    // the new layout first.
    m_wall.reload();
    bool pushed = true;
    for (const CellFrame *cell : qAsConst(m_cells)) {
        // The push stands left of && so that the remaining nodes are still told after one fails.
        // False from here on means stored, but not delivered to each bound node.
        if (cell->isBound())
            pushed = pushWall(cell->getNodeIp(), wallId, cell->row(), cell->col()) && pushed;
    }
    if (!pushed) {
        showNotice(tr("屏组数据无法发送到节点!"));
        return false;
    }
    showNotice(tr("修改位置成功!"));
    return true;
}

bool VirWall1::storeBinding(const CellFrame *cell, const QString &ip)
{
    const QByteArray ipBytes = ip.toUtf8();
    return SQLiteDB::WallNodeTable().addWallNode(m_wall.wallId(), ipBytes.constData(), cell->row(), cell->col()) == 0;
}

bool VirWall1::pushBoundCell(const CellFrame *cell)
{
    return pushWall(cell->getNodeIp(), m_wall.wallId(), cell->row(), cell->col());
}

bool VirWall1::pushWall(const QString &ip, int wallId, int row, int col)
{
    Q_UNUSED(wallId)
    return m_wall.pushWall(ip, row, col);
}

void VirWall1::onCellClicked(int row, int col)
{
    // Works only as a slot of a cell's signal: called directly there is no sender and nothing
    // happens.
    auto *clicked = qobject_cast<CellFrame *>(sender());
    if (!clicked)
        return;
    // All marks are cleared first, then set anew: a click in the middle of a 3x3 grid gives 2 to
    // that cell, 1 to the other two of its row and of its column, and 0 to the four corners.
    for (CellFrame *cell : qAsConst(m_cells))
        cell->setSelectState(0);
    for (CellFrame *cell : qAsConst(m_cells)) {
        if (cell != clicked && (cell->row() == clicked->row() || cell->col() == clicked->col()))
            cell->setSelectState(1);
    }
    clicked->setSelectState(2);
    emit signalCellClick(row, col, clicked->nodeWidth, clicked->nodeHeight, clicked->unitW, clicked->unitH,
                         clicked->getNodeIp());
}
