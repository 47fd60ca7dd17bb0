#pragma once

#include <QRect>
#include <QVector>

struct sqlite3;

namespace SQLiteDB {

// One cell of a wall: its place in the grid (regular walls) or its free
// rectangle (irregular walls), and the node bound to it.
struct WallNodeInfo
{
    int wall_id;
    char ip[20]; // empty when no node is bound
    int row;
    int col;
    int left;
    int top;
    int width;
    int height;
    int unit_w;
    int unit_h;
    int edge_left;
    int edge_top;
    int edge_right;
    int edge_bottom;
};

// "dp_wall_node": the cells of the walls, one decoder node per cell. The
// readers go by column name, so a file whose trailing columns the upgrade
// appended in another order reads the same.
class WallNodeTable
{
public:
    // The wall's cells by row, then column. 0 (also without cells); 8 prepare
    // failure or no database.
    int getWallNodeList(int wallId, QVector<WallNodeInfo> &list);
    // Every cell by wall, row and column. As getWallNodeList.
    int getAllWallNodeList(QVector<WallNodeInfo> &list);
    // On an open handle: the cells of every wall on which a window shows the
    // source, by wall, row and column. 0; 8 prepare or step failure.
    static int getSourceWallNodeList(sqlite3 *db, const char *sourceId, QVector<WallNodeInfo> &list);

    // Writers: 0; 4 when the statement fails; 7 null ip; 1 no database.
    // The binding and the move give 6 when no stored cell matches, so that
    // a cell that is not in the database is never shown as bound or moved.
    // Binds a node to the regular cell (row, col).
    int addWallNode(int wallId, const char *ip, int row, int col);
    // Binds a node to the cell with exactly that rectangle.
    int addIrregularWallNode(int wallId, const char *ip, int left, int top, int width, int height);
    // Adds an unbound cell.
    int insertIrregularWallNode(int wallId, int row, int col, int left, int top, int width, int height, int unitW,
                                int unitH);
    int removeIrregularWallNode(int wallId, int left, int top, int width, int height);
    // Moves the cell whose rectangle is the old one.
    int updateIrregularWallNode(int wallId, int left, int top, int width, int height, int oldLeft, int oldTop,
                                int oldWidth, int oldHeight, int unitW, int unitH);
    int updateIrregularWallNodeRowAndCol(int wallId, int row, int col, int left, int top, int width, int height);
    // Sets width, height, left and top of each listed cell (by wall, row and
    // column), all or nothing: 0; 4 at the first failure (none kept); 1 for an
    // empty list (nothing opened) or no database.
    int updateWallNodeList(const QVector<WallNodeInfo> &list);

    // The irregular canvas's edits, each in one transaction with the wall's
    // rows (1) and columns (the number of cells): 0; 4 when a step failed or
    // matched no row (nothing kept); 1.
    // Adds an unbound cell at column `col` (the cells before it are 0..col-1).
    int addIrregularCell(int wallId, int col, const QRect &rect, int unitW, int unitH);
    // Moves the cell stored at `from`: 0; 6 when none is; 4; 1.
    int moveIrregularCell(int wallId, const QRect &from, const QRect &to, int unitW, int unitH);
    // Removes the cell stored at `removed` and numbers the remaining ones,
    // given by rectangle in their new order, 0, 1, ...
    int removeIrregularCell(int wallId, const QRect &removed, const QVector<QRect> &remaining);

    // Whether a cell of the wall has the node.
    bool checkIpBind(const char *ip, int wallId);
    // Unbinds the node from the wall's cells; the wall's live and saved audio
    // states lose their output address. 0; 4; 7; 1.
    int unbindWallNode(int wallId, const char *ip);
    // Unbinds the node from every wall (a deleted output device). 0; 4; 7; 1.
    int unbindNodeByIP(const char *ip);
    // Unbinds every cell of the wall. 0; 4; 1.
    int unbindAllWallNodes(int wallId);

    // Gives the cells whose unit width or height is 0 the unit size of their
    // wall. 0 when some cell was changed; 1 when none needed it or there is no
    // database; 8 when the query fails to prepare.
    int checkWallNodeUnComplete();
};

} // namespace SQLiteDB
