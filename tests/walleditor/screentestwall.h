#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QRect>

#include <cstring>
#include <memory>

#include "db/recordfield.h"
#include "db/walltable.h"
#include "net/devsmantain.h"
#include "tests/support/recordingwallsender.h"
#include "tests/support/testdatabase.h"
#include "walleditor/screen.h"

// A stored splicing wall for the canvas's tests: wall 7 of rows x cols
// 1920 x 1080 nodes at 127.0.0.(10 + row * 10 + col), one audio node
// (127.0.0.9), sources s1..s4 (1080p60 main, 640 x 360 sub), and whatever
// windows, scenes and sources a test adds. Each store keeps `ok` false
// from its first failure on.
class ScreenTestWall
{
public:
    static constexpr int kWall = 7;

    explicit ScreenTestWall(TestDatabase *db) : m_db(db) {}

    bool ok = true;

    void storeWall(int rows, int cols, int nodeType)
    {
        SQLiteDB::WallInfo w;
        std::memset(&w, 0, sizeof w);
        w.id = kWall;
        SQLiteDB::setField(w.name, "wall");
        w.rows = rows;
        w.cols = cols;
        w.unitw = 1920;
        w.unith = 1080;
        w.ledw = cols * 1920;
        w.ledh = rows * 1080;
        w.hz = 60;
        w.node_type = nodeType;
        w.protocol = 1;
        ok = ok && SQLiteDB::WallTable().insertOne(&w) == 0
             && m_db->exec("UPDATE dp_wall_node SET ip = '127.0.0.' || (10 + row * 10 + col) WHERE wall_id = ?1",
                           {kWall})
             && m_db->exec("INSERT INTO dp_wall_audio_node (ip, wall_id) VALUES ('127.0.0.9', ?1)", {kWall});
        for (const char *id : {"s1", "s2", "s3", "s4"})
            storeSource(id);
    }

    void storeSource(const QByteArray &id, int type = 1)
    {
        const QByteArray url = "rtsp://127.0.0.40/" + id;
        ok = ok
             && m_db->exec("INSERT INTO dp_source (id, dev_id, name, type, ip, media_url, sub_media_url, width, "
                           "height, sub_width, sub_height, fps) VALUES (?1, 3, ?2, ?3, '127.0.0.40', ?4, ?5, 1920, "
                           "1080, 640, 360, 60)",
                           {id, "name " + id, type, url, url + "/sub"});
    }

    void storeWindow(int id, const QRect &r, const QByteArray &source, int level, int stream = 0)
    {
        ok = ok
             && m_db->exec("INSERT INTO dp_wall_window (id, wall_id, user_id, left, top, width, height, level, "
                           "source_id, stream_type) VALUES (?1, ?2, 0, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
                           {id, kWall, r.x(), r.y(), r.width(), r.height(), level, source, stream});
    }

    void storeScene(int scene)
    {
        ok = ok
             && m_db->exec("INSERT INTO dp_wall_scene (id, user_id, wall_id, sort, name) VALUES (?1, 0, ?2, ?1, 'a')",
                           {scene, kWall});
    }

    void storeSceneWindow(int scene, int id, const QRect &r, const QByteArray &source, int level, int stream = 0)
    {
        ok = ok
             && m_db->exec("INSERT INTO dp_wall_scene_window (id, wall_id, user_id, left, top, width, height, "
                           "level, source_id, stream_type, scene_id) VALUES (?1, ?2, 0, ?3, ?4, ?5, ?6, ?7, ?8, ?9, "
                           "?10)",
                           {id, kWall, r.x(), r.y(), r.width(), r.height(), level, source, stream, scene});
    }

    // The canvas of the stored wall on 800 x 450 pixels, shown, its windows
    // opened and its recorder's log emptied.
    std::unique_ptr<Screen> canvas(RecordingWallSender **sender)
    {
        DevsMantain::getInstance()->loadEncoderList(0);
        auto screen = std::make_unique<Screen>();
        auto *recorder = new RecordingWallSender;
        screen->setCommandSender(recorder);
        SQLiteDB::WallInfo wall;
        if (SQLiteDB::WallTable().getOne(kWall, &wall) == 0)
            screen->setWallInfo(wall);
        screen->resize(800, 450);
        screen->show();
        // The reopened windows' commands go out on the next turn.
        QCoreApplication::processEvents();
        recorder->log.clear();
        if (sender)
            *sender = recorder;
        return screen;
    }

private:
    TestDatabase *m_db;
};
