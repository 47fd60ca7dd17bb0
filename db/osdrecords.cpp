/*
 * Moves subtitle and banner label records between their structs and database rows, and checks
 * their text fields before a write. The fields that both kinds share are handled by templates, and
 * the subtitle overloads add opacity, boldness and the output address on top. Columns and
 * parameters are matched by name, so the order of the calls need not follow the order of columns
 * in a statement.
 */
#include "db/osdinfo.h"

#include <cstring>

#include "db/osdmarkinfo.h"
#include "db/parambinder.h"
#include "db/recordfield.h"
#include "db/rowreader.h"

namespace SQLiteDB {

namespace {

// The columns subtitles and banner labels share.
template <typename Info>
void readCommon(const RowReader &row, Info &info)
{
    // Clears the whole record first, so fields without a column here, such as a banner label's
    // opacity and ip, come out as zero. Anything read before this call would be lost, which is why
    // the subtitle reader calls it first.
    std::memset(&info, 0, sizeof info);
    info.id = row.integer("id");
    info.wall_id = row.integer("wall_id");
    row.text("content", info.content);
    info.x = row.integer("x");
    info.y = row.integer("y");
    info.font_size = row.integer("font_size");
    info.font_id = row.integer("font_id");
    row.text("color", info.color);
    row.text("bg_color", info.bg_color);
    info.action = row.integer("action");
    info.direction = row.integer("direction");
    info.status = row.integer("status");
    info.speed = row.integer("speed");
    info.width = row.integer("width");
    info.height = row.integer("height");
}

template <typename Info>
void bindCommon(ParamBinder &params, const Info &info)
{
    params.set(":id", info.id)
        .set(":wall_id", info.wall_id)
        .set(":content", info.content)
        .set(":x", info.x)
        .set(":y", info.y)
        .set(":font_size", info.font_size)
        .set(":font_id", info.font_id)
        .set(":color", info.color)
        .set(":bg_color", info.bg_color)
        .set(":action", info.action)
        .set(":direction", info.direction)
        .set(":status", info.status)
        .set(":speed", info.speed)
        .set(":width", info.width)
        .set(":height", info.height);
}

// The ip is checked for both kinds, so a banner label with an ip that does not fit is refused even
// though that field is never bound.
template <typename Info>
bool validCommon(const Info &info)
{
    return fieldFits(info.content) && fieldFits(info.color) && fieldFits(info.bg_color) && fieldFits(info.ip);
}

} // namespace

bool isValidRecord(const OSDInfo &info)
{
    return validCommon(info);
}

void readRecord(const RowReader &row, OSDInfo &info)
{
    readCommon(row, info);
    info.opacity = row.integer("opacity");
    info.bold = row.integer("bold");
    row.text("ip", info.ip);
}

void bindRecord(ParamBinder &params, const OSDInfo &info)
{
    // The chained set calls skip names the statement lacks, so a statement without ":ip" can take
    // the same record.
    bindCommon(params, info);
    params.set(":opacity", info.opacity).set(":bold", info.bold).set(":ip", info.ip);
}

bool isValidRecord(const OSDMarkInfo &info)
{
    return validCommon(info);
}

void readRecord(const RowReader &row, OSDMarkInfo &info)
{
    readCommon(row, info);
}

void bindRecord(ParamBinder &params, const OSDMarkInfo &info)
{
    bindCommon(params, info);
}

} // namespace SQLiteDB
