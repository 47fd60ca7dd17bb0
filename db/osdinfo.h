#pragma once

namespace SQLiteDB {

class ParamBinder;
class RowReader;

// One scrolling subtitle of a wall or of a matrix output.
struct OSDInfo
{
    int id;
    int wall_id; // the wall, or the matrix
    int x;
    int y;
    int font_size;
    int width;
    int height;
    int font_id;
    int opacity;
    int action;
    int direction;
    int speed;
    int status;
    char content[256];
    char color[12];
    char bg_color[12];
    char ip[20]; // the matrix output; not stored for walls
    int bold;
};

bool isValidRecord(const OSDInfo &info);
void readRecord(const RowReader &row, OSDInfo &info);
void bindRecord(ParamBinder &params, const OSDInfo &info);

} // namespace SQLiteDB
