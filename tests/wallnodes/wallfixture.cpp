#include "tests/wallnodes/wallfixture.h"

#include <cstring>

#include <QHostAddress>
#include <QJsonDocument>
#include <QtTest>

#include "app/mymimedata.h"
#include "tests/support/dropsimulator.h"
#include "wallnodes/cellframe.h"
#include "wallnodes/celllabel.h"
#include "wallnodes/nodecommandsender.h"

namespace WallFixture {

const QStringList kPush{"clearscene", "clearwindows", "closeaudio", "newwall",
                        "setprotocol", "setstreamdelay", "setkeylock"};

SQLiteDB::WallInfo regularWall(int id, int rows, int cols)
{
    SQLiteDB::WallInfo w;
    std::memset(&w, 0, sizeof w);
    w.id = id;
    w.rows = rows;
    w.cols = cols;
    w.unitw = 1920;
    w.unith = 1080;
    w.ledw = cols * 1920;
    w.ledh = rows * 1080;
    w.hz = 60;
    return w;
}

SQLiteDB::WallInfo irregularWall(int id, int ledw, int ledh)
{
    SQLiteDB::WallInfo w = regularWall(id, 0, 0);
    w.screen_type = 2;
    w.ledw = ledw;
    w.ledh = ledh;
    return w;
}

bool storeWall(const SQLiteDB::WallInfo &wall)
{
    return SQLiteDB::WallTable().insertOne(&wall) == 0;
}

QString cmdOf(const QByteArray &datagram)
{
    return QJsonDocument::fromJson(datagram).object().value("cmd").toString();
}

QStringList withIp(const QString &ip, const QStringList &cmds)
{
    QStringList out;
    for (const QString &c : cmds)
        out << ip + " " + c;
    return out;
}

bool dropOn(CellFrame *cell, const QString &ip)
{
    MyMimeData data;
    data.setDevice(ip, ip);
    auto *label = cell->findChild<CellLabel *>("label_2");
    return simulateDrop(label, QPoint(2, 2), &data) == Qt::MoveAction && cell->getNodeIp() == ip;
}

} // namespace WallFixture

namespace {
const QString kMarkerNode = QStringLiteral("127.0.0.99");
}

NodeCommandLog::NodeCommandLog() : m_farm(new FakeDeviceFarm(kNodeCommandPort)) {}

NodeCommandLog::~NodeCommandLog() = default;

bool NodeCommandLog::start(QString *why)
{
    return m_farm->start(why);
}

QStringList NodeCommandLog::commands()
{
    // The farm reads one socket in order: once the marker is in, so is
    // everything sent before it.
    const QHostAddress marker(kMarkerNode);
    const int before = m_farm->countFor(marker);
    sendUdpJsonMessage(kMarkerNode, QJsonObject{{"cmd", "marker"}});
    [&] { QTRY_COMPARE(m_farm->countFor(marker), before + 1); }();
    QStringList out;
    for (const FakeDeviceFarm::Datagram &d : m_farm->received()) {
        if (d.destination.toString() != kMarkerNode)
            out << d.destination.toString() + " " + WallFixture::cmdOf(d.data);
    }
    return out;
}

QList<QJsonObject> NodeCommandLog::sentTo(const QString &ip, const QString &cmd)
{
    QList<QJsonObject> out;
    for (const QByteArray &d : datagramsTo(ip)) {
        const QJsonObject o = QJsonDocument::fromJson(d).object();
        if (o.value("cmd").toString() == cmd)
            out << o;
    }
    return out;
}

QList<QByteArray> NodeCommandLog::datagramsTo(const QString &ip)
{
    QList<QByteArray> out;
    for (const FakeDeviceFarm::Datagram &d : m_farm->receivedBy(QHostAddress(ip)))
        out << d.data;
    return out;
}
