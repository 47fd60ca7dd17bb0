/*
 * Writes the grid of one output, found by its address, to three places in turn: the output's
 * database row, the matching entry of the caller's list, and the table of cells. The first two
 * must get the same six values, or the page and the database would disagree until the next load.
 */
#include "matrix/matrixgridstore.h"

#include <cstring>

#include "app/utf8text.h"
#include "db/matrixgridtable.h"

void MatrixGridStore::store(int wallId, const QString &ip, const GridSettingData &grid, int referenceWidth,
                            int referenceHeight, const QVector<QRect> &designCells,
                            QVector<SQLiteDB::MatrixOutputInfo> &outputs)
{
    const QByteArray ipBytes = ip.toLatin1();
    SQLiteDB::MatrixOutputTable().updateGrid(ipBytes.constData(), grid.grid_standard, grid.grid_mode, grid.grid_row,
                                             grid.grid_col, referenceWidth, referenceHeight);
    for (SQLiteDB::MatrixOutputInfo &o : outputs) {
        // The length is bounded because a full ip field may have no terminating zero.
        if (QString::fromLatin1(o.ip, int(strnlen(o.ip, sizeof o.ip))) == ip) {
            o.grid_standard = grid.grid_standard;
            o.grid_mode = grid.grid_mode;
            o.grid_row = grid.grid_row;
            o.grid_col = grid.grid_col;
            o.grid_tw = referenceWidth;
            o.grid_th = referenceHeight;
            break;
        }
    }
    QVector<SQLiteDB::MatrixGridInfo> stored;
    for (const QRect &r : designCells) {
        SQLiteDB::MatrixGridInfo info;
        // Fields not set below are stored as zeros.
        std::memset(&info, 0, sizeof info);
        info.wall_id = wallId;
        copyUtf8Field(info.ip, ipBytes);
        info.channel = 0;
        info.left = r.x();
        info.top = r.y();
        info.width = r.width();
        info.height = r.height();
        stored.append(info);
    }
    // The channel 0 here has to match the one in each record.
    SQLiteDB::MatrixGridTable().insertDataList(wallId, ipBytes.constData(), 0, stored);
}
