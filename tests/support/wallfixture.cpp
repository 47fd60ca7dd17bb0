/*
 * Seeds a test database with a wall or a matrix and the row that links it to a user. A wall goes
 * in through the wall table's own insert and is finished with plain SQL. bindNodes comes after
 * addWall, since it updates node rows that must already exist. A failed statement skips those
 * after it and undoes nothing.
 */
#include "tests/support/wallfixture.h"

#include <cstring>

#include "db/recordfield.h"
#include "db/walltable.h"
#include "tests/support/testdatabase.h"

bool WallFixture::addWall(TestDatabase &db, int id, int sort, int place, int user, int audioMode)
{
    SQLiteDB::WallInfo w;
    // Fields not set below reach the insert as 0 instead of leftover stack bytes.
    std::memset(&w, 0, sizeof w);
    w.id = id;
    SQLiteDB::setField(w.name, "wall " + QByteArray::number(id));
    w.sort = sort;
    w.place_id = place;
    w.rows = 1;
    w.cols = 2;
    w.unitw = 1920;
    w.unith = 1080;
    w.ledw = 3840;
    w.ledh = 1080;
    w.hz = 60;
    w.node_type = 53;
    w.protocol = 1;
    w.audio_mode = audioMode;
    w.free_open_mode = 1;
    w.overlay_mode = 0;
    if (SQLiteDB::WallTable().insertOne(&w) != 0)
        return false;
    // The insert does not write the KVM mode.
    return db.exec("UPDATE dp_wall SET kvm_mode = 1 WHERE id = ?1", {id})
           && db.exec("INSERT INTO dp_user_wall (user_id, wall_id) VALUES (?1, ?2)", {user, id});
}

bool WallFixture::addMatrix(TestDatabase &db, int id, int place, int user)
{
    return db.exec("INSERT INTO dp_matrix (id, name, sort, place_id, row, col, audio_mode, protocol) VALUES (?1, "
                   "?2, 0, ?3, 1, 1, 0, 0)",
                   {id, QStringLiteral("matrix %1").arg(id), place})
           && db.exec("INSERT INTO dp_user_matrix (user_id, wall_id) VALUES (?1, ?2)", {user, id});
}

bool WallFixture::bindNodes(TestDatabase &db, int wallId)
{
    // The parentheses are needed, as || binds tighter than + in SQLite. Row 0, column 1 gives
    // 127.0.0.11.
    return db.exec("UPDATE dp_wall_node SET ip = '127.0.0.' || (10 + row * 10 + col) WHERE wall_id = ?1", {wallId});
}
