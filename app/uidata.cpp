/*
 * Upgrades older database files and hands out the single UIData object. upgradeDbSchema() works
 * through the statements and column lists above it in a fixed order: create tables, drop columns,
 * add columns, check the wall cells, then fill new place links. The result of each step is folded
 * into one flag, which becomes the return value. The steps go through the SQLiteDB table classes
 * and use no state of the instance.
 */
#include "app/uidata.h"

#include <QList>

#include "db/dbtable.h"
#include "db/placetable.h"
#include "db/wallnodetable.h"

namespace {

// Tables that older database files lack. The shipped schema
// (db/schema/trivane.sql) holds the same statements.
const char kCreateIr[] = "CREATE TABLE \"dp_ir\" (\n"
                         "  \"id\" integer NOT NULL,\n"
                         "  \"name\" text NOT NULL DEFAULT '',\n"
                         "  \"carrierfrequency\" integer NOT NULL DEFAULT 38000,\n"
                         "  \"data\" text NOT NULL DEFAULT '',\n"
                         "  \"sort\" integer NOT NULL DEFAULT 0,\n"
                         "  PRIMARY KEY (\"id\")\n"
                         ");";
// The table has no key, so SQLite accepts several rows for the same pair of sources. It does not
// enforce the length in text(33) either.
const char kCreateSourceSplicing[] = "CREATE TABLE \"dp_source_splicing\" (\n"
                                     "  \"source_id\" text(33) NOT NULL,\n"
                                     "  \"sub_source_id\" text(33) NOT NULL,\n"
                                     "  \"row\" integer NOT NULL DEFAULT 10,\n"
                                     "  \"col\" integer NOT NULL DEFAULT 0,\n"
                                     "  \"left\" integer NOT NULL DEFAULT 0,\n"
                                     "  \"top\" integer NOT NULL DEFAULT 0,\n"
                                     "  \"width\" integer NOT NULL DEFAULT 3840,\n"
                                     "  \"height\" integer NOT NULL DEFAULT 2160\n"
                                     ");";
// "mouth" is NOT NULL without a default, so an insert that omits it fails; the other text columns
// fall back to an empty string.
const char kCreatePower[] = "CREATE TABLE  if not exists 'dp_power' (\n"
                            "  'id' integer NOT NULL,\n"
                            "  'name' text NOT NULL DEFAULT '',\n"
                            "  'ip' text NOT NULL DEFAULT '',\n"
                            "  'mouth' text NOT NULL,\n"
                            "  'week' text NOT NULL DEFAULT '',\n"
                            "  'time' text NOT NULL DEFAULT '',\n"
                            "  'mode' integer NOT NULL DEFAULT 0,\n"
                            "  'sort' integer NOT NULL DEFAULT 0,\n"
                            "  'status' integer NOT NULL DEFAULT 0,\n"
                            "  'action' integer NOT NULL DEFAULT 0,\n"
                            "  'excute_data_time' text NOT NULL DEFAULT '',\n"
                            "  PRIMARY KEY ('id')\n"
                            ");";
// Neither link table has a key or unique constraint, so the database itself does not stop the same
// pair from being stored twice.
const char kCreatePlaceSource[] = "CREATE TABLE \"dp_place_source\" (\n"
                                  "  \"place_id\" integer(16) NOT NULL,\n"
                                  "  \"source_id\" text(64) NOT NULL\n"
                                  ");";
const char kCreatePlaceSourceGroup[] = "CREATE TABLE \"dp_place_sourcegroup\" (\n"
                                       "  \"place_id\" integer(16) NOT NULL,\n"
                                       "  \"group_id\" INTEGER NOT NULL\n"
                                       ");";

using SQLiteDB::TableFieldSpec;

// Obsolete columns.
const QList<TableFieldSpec> &droppedColumns()
{
    // A dp_place_source table created by this upgrade has neither column; the entries concern
    // files that already had the table.
    static const QList<TableFieldSpec> list{
        {SQLiteDB::kFieldText, "dp_place_source", "source_name"},
        {SQLiteDB::kFieldInteger, "dp_place_source", "trans_type"},
    };
    return list;
}

// Columns that older files lack, in the order they are added.
const QList<TableFieldSpec> &addedColumns()
{
    using SQLiteDB::kFieldInteger;
    using SQLiteDB::kFieldText;
    // Each entry gives type, table and column. Names such as "edge_left" and "kvm_mode" recur in
    // several tables, so the table is part of what identifies a column. "excute_data_time" is also
    // in the create statement of dp_power; the entry here serves files whose dp_power came without
    // it.
    static const QList<TableFieldSpec> list{
        {kFieldInteger, "dp_wall", "edge_left"},
        {kFieldInteger, "dp_wall", "edge_top"},
        {kFieldInteger, "dp_wall", "edge_right"},
        {kFieldInteger, "dp_wall", "edge_bottom"},
        {kFieldInteger, "dp_wall", "kvm_mode"},
        {kFieldInteger, "dp_wall_node", "edge_left"},
        {kFieldInteger, "dp_wall_node", "edge_top"},
        {kFieldInteger, "dp_wall_node", "edge_right"},
        {kFieldInteger, "dp_wall_node", "edge_bottom"},
        {kFieldInteger, "dp_wall_node", "unit_w"},
        {kFieldInteger, "dp_wall_node", "unit_h"},
        {kFieldInteger, "dp_wall_osd", "bold"},
        {kFieldInteger, "dp_matrix_output_osd", "bold"},
        {kFieldInteger, "dp_matrix_outputs", "kvm_mode"},
        {kFieldInteger, "dp_source_extension", "rel_mode"},
        {kFieldText, "dp_source_extension", "rel_ip"},
        {kFieldText, "dp_thirdparty_data", "page_name"},
        {kFieldText, "dp_power", "excute_data_time"},
    };
    return list;
}

} // namespace

UIData *UIData::getInstance()
{
    // Created on the first call and never deleted, so the pointer stays valid until the process
    // ends.
    static UIData *instance = new UIData;
    return instance;
}

UIData::UIData() = default;

int UIData::upgradeDbSchema()
{
    SQLiteDB::DbTable table;
    bool changed = false;
    // Kept apart from changed because only a newly created link table may trigger the grant at the
    // end; an upgrade that merely adds a column must not.
    bool placeLinksCreated = false;

    // The |= operator does not short-circuit, so each later step still runs once changed is true.
    // Writing "changed || ..." would skip them after the first change.
    changed |= table.createTable("dp_ir", kCreateIr) == 1;
    changed |= table.createTable("dp_source_splicing", kCreateSourceSplicing) == 1;
    changed |= table.createTable("dp_power", kCreatePower) == 1;
    if (table.createTable("dp_place_source", kCreatePlaceSource) == 1)
        placeLinksCreated = true;
    if (table.createTable("dp_place_sourcegroup", kCreatePlaceSourceGroup) == 1)
        placeLinksCreated = true;
    changed |= placeLinksCreated;

    changed |= table.DelFields(droppedColumns()) == 1;
    // Tables are created first, so dp_power exists by now even in files that lacked it, provided
    // its creation succeeded.
    changed |= table.AddFields(addedColumns()) == 1;
    // Here 0 counts as a change, unlike the 1 of the calls above. The check follows AddFields(),
    // which gives dp_wall_node its edge and unit columns.
    changed |= SQLiteDB::WallNodeTable().checkWallNodeUnComplete() == 0;
    // New link tables start empty: every place then shows every source and group.
    if (placeLinksCreated)
        changed |= SQLiteDB::PlaceTable().grantAllToPlaces() == 0;
    return changed ? 1 : 0;
}
