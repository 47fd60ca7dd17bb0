/*
 * Builds a source record in which both stream URLs come from the id: "cam1" gives a main URL
 * ending in "/cam1" and a sub URL ending in "/cam1/sub".
 */
#include "tests/support/sourcerecords.h"

#include <cstring>

#include "db/recordfield.h"

DataSSV_Source_DevInfo makeSourceRecord(const QByteArray &id, const QByteArray &name, const QByteArray &multicast)
{
    DataSSV_Source_DevInfo r;
    // Fields not set below stay zero.
    std::memset(&r, 0, sizeof r);
    SQLiteDB::setField(r.id, id);
    SQLiteDB::setField(r.name, name);
    SQLiteDB::setField(r.media_url, "rtsp://192.168.1.20:554/" + id);
    SQLiteDB::setField(r.sub_media_url, "rtsp://192.168.1.20:554/" + id + "/sub");
    SQLiteDB::setField(r.ip, "192.168.1.20");
    SQLiteDB::setField(r.m_multicast_ip, multicast);
    SQLiteDB::setField(r.s_multicast_ip, multicast);
    r.type = 1;
    r.port = 554;
    // Both streams share one multicast address, so the ports tell them apart.
    r.m_multicast_port = 1100;
    r.s_multicast_port = 1102;
    r.width = 1920;
    r.height = 1080;
    r.sub_width = 640;
    r.sub_height = 360;
    r.fps = 25;
    return r;
}
