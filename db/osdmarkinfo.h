#pragma once

namespace SQLiteDB {

class ParamBinder;
class RowReader;

// One banner label over a wall or a matrix. opacity and ip are not stored.
struct OSDMarkInfo
{
    int id;
    int wall_id;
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
    char ip[20];
};

bool isValidRecord(const OSDMarkInfo &info);
void readRecord(const RowReader &row, OSDMarkInfo &info);
void bindRecord(ParamBinder &params, const OSDMarkInfo &info);

} // namespace SQLiteDB
