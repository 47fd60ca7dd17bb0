/*
 * Shows a splicing source as a grid of cell frames and passes bindings and cell sizes on to the
 * grid controller. setSourceId loads the source and initGrid builds the frames from the stored
 * entries, after which clicks and unbind requests come back as signals from the frames. Sizes live
 * in the frames themselves: setCellSize changes them and saveLayout turns them into rectangles for
 * the store. The frames lie row by row in one list, and the row and column counts must match it.
 */
#include "wallnodes/splicingnode.h"

#include <cstring>

#include <QGridLayout>
#include <QHash>
#include <QPair>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "wallnodes/cellframe.h"
#include "wallnodes/wallpreviewframe.h"
#include "ui_splicingnode.h"

namespace {
QString sizeText(int width, int height)
{
    return QStringLiteral("%1x%2").arg(width).arg(height);
}
} // namespace

// No margins or spacing, so that neighbouring cells touch.
SplicingNode::SplicingNode(QWidget *parent) : QFrame(parent), ui(new Ui::SplicingNode)
{
    ui->setupUi(this);
    m_layout = new QGridLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

SplicingNode::~SplicingNode()
{
    delete ui;
}

void SplicingNode::showNotice(const QString &text)
{
    GlobalData::getInstance()->showInformation(tr("提示"), text, Notifier::Ok);
}

void SplicingNode::setSourceId(const QString &id)
{
    // A source of another type keeps its picture size in width and height:
    // read as rows and columns it would make a grid of millions of cells.
    if (!m_grid.load(id)) {
        removeCells();
        showNotice(tr("显卡拼接源不存在!"));
        return;
    }
    if (m_grid.source().type != SplicingGridController::kSourceType) {
        removeCells();
        showNotice(tr("该信号源不是显卡拼接源!"));
        return;
    }
    initGrid(m_grid.rows(), m_grid.cols(), true);
}

// Cells are stored row by row: in a grid of 3 columns, row 1, column 2 is index 5. Outside the
// grid the result is null, which after removeCells is the case for every position.
CellFrame *SplicingNode::cellAt(int row, int col) const
{
    if (row < 0 || row >= m_rows || col < 0 || col >= m_cols)
        return nullptr;
    return m_cells.value(row * m_cols + col);
}

// The frames are deleted at once, so pointers taken from cellAt earlier are dead afterwards. With
// the counts at 0, setCellSize does nothing until a new grid is built.
void SplicingNode::removeCells()
{
    for (CellFrame *cell : qAsConst(m_cells)) {
        m_layout->removeWidget(cell);
        delete cell;
    }
    m_cells.clear();
    m_rows = 0;
    m_cols = 0;
}

// Returns the number of stored entries, not of cells built, and does so even when the size is
// refused and the grid stays empty.
int SplicingNode::initGrid(int rows, int cols, bool selectEnabled)
{
    removeCells();
    const QList<SQLiteDB::SplicingCellInfo> &entries = m_grid.cells();
    if (rows < 1 || rows > SplicingGridController::kMaxSide || cols < 1 || cols > SplicingGridController::kMaxSide) {
        showNotice(tr("显卡拼接源的行列数必须在1到99之间!"));
        return entries.size();
    }
    m_selectEnabled = selectEnabled;
    m_rows = rows;
    m_cols = cols;

    QHash<QPair<int, int>, int> firstEntry;
    // Runs backwards so that the first entry for a cell wins: if entries 0 and 3 both name cell
    // 1-2, 3 goes in first and 0 then replaces it.
    for (int i = entries.size() - 1; i >= 0; --i)
        firstEntry.insert(qMakePair(entries.at(i).row, entries.at(i).col), i);

    m_cells.reserve(rows * cols);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            auto *cell = new CellFrame(this);
            cell->setSelectEnabled(selectEnabled);
            cell->setRowCol(r, c);
            cell->setPosText(QStringLiteral("%1-%2").arg(r).arg(c));
            connect(cell, &CellFrame::signalClicked, this, &SplicingNode::onCellClicked);
            connect(cell, &CellFrame::signalUnbindClicked, this, &SplicingNode::onUnbindClicked);
            m_layout->addWidget(cell, r, c);
            m_cells.append(cell);
            const auto found = firstEntry.constFind(qMakePair(r, c));
            // A cell without an entry stays in the grid, unbound.
            if (found == firstEntry.constEnd())
                continue;
            const SQLiteDB::SplicingCellInfo &entry = entries.at(found.value());
            const QString ip = QString::fromUtf8(entry.ip);
            cell->setNode(ip, ip);
            cell->nodeWidth = entry.width;
            cell->nodeHeight = entry.height;
            cell->setSizeText(sizeText(entry.width, entry.height));
        }
    }
    // Each column ends with the width of its last entry, each row with the
    // height of its last entry.
    for (const SQLiteDB::SplicingCellInfo &entry : entries)
        setCellSize(entry.row, entry.col, entry.width, entry.height, false);
    return entries.size();
}

// A width belongs to a whole column and a height to a whole row. In a 2 by 2 grid, setCellSize(0,
// 1, 800, 600) makes column 1 800 wide and row 0 600 high; cell 1-1 keeps its height and cell 0-0
// its width. Positions outside the grid are ignored, which also covers stored entries that lie
// beyond it.
void SplicingNode::setCellSize(int row, int col, int width, int height, bool save)
{
    if (row < 0 || row >= m_rows || col < 0 || col >= m_cols)
        return;
    QVector<QPair<int, int>> before;
    // Only a saving call can fail and need the old sizes; they are kept in the order of m_cells,
    // so the same index restores them.
    if (save) {
        before.reserve(m_cells.size());
        for (const CellFrame *cell : qAsConst(m_cells))
            before.append(qMakePair(cell->nodeWidth, cell->nodeHeight));
    }
    for (int i = 0; i < m_rows; ++i) {
        CellFrame *cell = cellAt(i, col);
        cell->nodeWidth = width;
        cell->setSizeText(sizeText(width, cell->nodeHeight));
    }
    for (int j = 0; j < m_cols; ++j) {
        CellFrame *cell = cellAt(row, j);
        cell->nodeHeight = height;
        cell->setSizeText(sizeText(cell->nodeWidth, height));
    }
    if (!save || saveLayout())
        return;
    // The grid keeps showing what is stored.
    for (int i = 0; i < m_cells.size(); ++i) {
        CellFrame *cell = m_cells.at(i);
        cell->nodeWidth = before.at(i).first;
        cell->nodeHeight = before.at(i).second;
        cell->setSizeText(sizeText(cell->nodeWidth, cell->nodeHeight));
    }
}

// Places each cell by adding up the widths to its left and the heights above it: in a 2 by 2 grid
// of 1920x1080 cells, cell 1-1 gets left 1920 and top 1080.
bool SplicingNode::saveLayout()
{
    QList<SQLiteDB::SplicingCellInfo> rects;
    rects.reserve(m_cells.size());
    // Sums in 64 bits: edges past what a stored integer holds are refused,
    // not wrapped around.
    qint64 top = 0;
    bool fits = true;
    for (int r = 0; r < m_rows; ++r) {
        qint64 left = 0;
        for (int c = 0; c < m_cols; ++c) {
            const CellFrame *cell = cellAt(r, c);
            SQLiteDB::SplicingCellInfo rect;
            std::memset(&rect, 0, sizeof rect);
            rect.row = r;
            rect.col = c;
            // Once false, this stays false. The rectangles narrowed to int below are then thrown
            // away, because storeLayout is not called.
            fits = fits && left <= WallPreviewFrame::kMaxWallPixels && top <= WallPreviewFrame::kMaxWallPixels;
            rect.left = int(left);
            rect.top = int(top);
            rect.width = cell->nodeWidth;
            rect.height = cell->nodeHeight;
            rects.append(rect);
            left += cell->nodeWidth;
        }
        // The last cell can stand for the row, since setCellSize gives all cells of a row the same
        // height.
        top += cellAt(r, m_cols - 1)->nodeHeight;
    }
    if (!fits || !m_grid.storeLayout(rects)) {
        showNotice(tr("修改失败!"));
        return false;
    }
    showNotice(tr("修改成功!"));
    return true;
}

// The cell must already show the IP; this sets its name and stores the binding. If several cells
// show it, the first by row, then column, is taken, and a failed store leaves that cell free
// again.
bool SplicingNode::bindNode(const QString &ip, const QString &name)
{
    CellFrame *target = nullptr;
    for (CellFrame *cell : qAsConst(m_cells)) {
        if (cell->isBound() && cell->getNodeIp() == ip) {
            target = cell;
            break;
        }
    }
    if (!target)
        return false;
    target->setNode(ip, name);
    if (!m_grid.bindCell(target->row(), target->col(), ip)) {
        target->setNode(QString(), QString());
        showNotice(tr("节点绑定保存失败!"));
        return false;
    }
    return true;
}

// Leaves the cell frame alone; onUnbindClicked clears it beforehand. A failed store shows in the
// notice, not in the result.
bool SplicingNode::unbindNode(const QString &ip)
{
    if (!m_grid.unbind(ip))
        showNotice(tr("节点解绑保存失败!"));
    return true;
}

// False means that no cell was bound; a failed store still gives true, with one notice for all
// nodes. The freed pairs of IP and text are appended to the list, which may be null.
bool SplicingNode::unbindAllNodes(QList<QStringList> *removed)
{
    QList<QStringList> freed;
    for (CellFrame *cell : qAsConst(m_cells)) {
        if (!cell->isBound())
            continue;
        freed.append(QStringList{cell->getNodeIp(), cell->getNodeText()});
        cell->setNode(QString(), QString());
    }
    if (freed.isEmpty())
        return false;
    bool stored = true;
    // unbind stands on the left so that it runs for every node; behind a false stored it would be
    // skipped.
    for (const QStringList &pair : qAsConst(freed))
        stored = m_grid.unbind(pair.at(0)) && stored;
    if (!stored)
        showNotice(tr("节点解绑保存失败!"));
    if (removed)
        removed->append(freed);
    return true;
}

// Sends the command alone; the stored binding stays.
void SplicingNode::sendSpliceDisable(const QString &ip)
{
    m_grid.sendSplice(ip, 0);
}

// Relies on sender(), so a direct call does nothing. All states are cleared first; then the
// clicked cell gets 2 and the others in its row or column get 1. A click on 1-1 in a 3 by 3 grid
// marks 0-1, 2-1, 1-0 and 1-2 with 1.
void SplicingNode::onCellClicked(int row, int col)
{
    auto *clicked = qobject_cast<CellFrame *>(sender());
    if (!clicked)
        return;
    for (CellFrame *cell : qAsConst(m_cells))
        cell->setSelectState(0);
    for (CellFrame *cell : qAsConst(m_cells)) {
        if (cell != clicked && (cell->row() == clicked->row() || cell->col() == clicked->col()))
            cell->setSelectState(1);
    }
    clicked->setSelectState(2);
    emit signalCellClick(row, col, clicked->nodeWidth, clicked->nodeHeight, clicked->getNodeIp());
}

void SplicingNode::onUnbindClicked()
{
    auto *cell = qobject_cast<CellFrame *>(sender());
    if (!cell)
        return;
    // Both are read before setNode empties the cell, as the unbind and the signal still need them.
    const QString ip = cell->getNodeIp();
    const QString text = cell->getNodeText();
    if (ip.isEmpty()) {
        showNotice(tr("IP为空，解绑失败!"));
        return;
    }
    cell->setNode(QString(), QString());
    unbindNode(ip);
    emit unBindNode2(ip, text);
}
