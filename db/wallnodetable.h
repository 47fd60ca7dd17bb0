#pragma once

namespace SQLiteDB {

// "dp_wall_node": the cells of the walls, one decoder node per cell.
class WallNodeTable
{
public:
    // Gives the cells whose unit width or height is 0 the unit size of their
    // wall. 0 when some cell was changed; 1 when none needed it or there is no
    // database; 8 when the query fails to prepare.
    int checkWallNodeUnComplete();
};

} // namespace SQLiteDB
