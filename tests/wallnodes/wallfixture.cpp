/*
 * Supplies the walls, simulated drags and environment shared by the wall tests. WallTestEnv sets
 * up a database, a notifier and a NodeCommandLog, which records the UDP commands sent to node
 * addresses through a FakeDeviceFarm. Tests call start before storing walls, act on a dialog, and
 * then ask the log what arrived.
 */
#include "tests/wallnodes/wallfixture.h"

#include <cstring>

#include <QDialog>
#include <QDrag>
#include <QHostAddress>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "app/draglistwidget.h"
#include "app/mymimedata.h"
#include "db/uidata.h"
#include "tests/support/dropsimulator.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "wallnodes/cellframe.h"
#include "wallnodes/celllabel.h"
#include "wallnodes/nodecommandsender.h"

namespace WallFixture {

// The order is that of a full push to one node; combine it with withIp to get the form that
// commands() returns.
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

// Rows and columns are 0 because the nodes of such a wall are placed freely; the LED size is
// therefore given, not derived as in regularWall.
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

// Text that is not a JSON object, or has no cmd, gives an empty string.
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

// Succeeds if the label accepted the drop as a move and the cell took over the address; either one
// alone is not enough.
bool dropOn(CellFrame *cell, const QString &ip)
{
    MyMimeData data;
    data.setDevice(ip, ip);
    auto *label = cell->findChild<CellLabel *>("label_2");
    return simulateDrop(label, QPoint(2, 2), &data) == Qt::MoveAction && cell->getNodeIp() == ip;
}

// The runner takes the place of the blocking drag loop and delivers the data straight to target.
// It stays set on the list after the call, so target should not be used up before the list has
// finished dragging.
void dragItem(DragListWidget *list, int row, QWidget *target)
{
    list->setDragRunner(
        [target](QDrag *drag) { return simulateDrop(target, QPoint(3, 3), drag->mimeData(), Qt::MoveAction); });
    list->setCurrentRow(row);
    const QRect r = list->visualItemRect(list->currentItem());
    QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    // Two pixels beyond the drag distance, so the move counts as a drag and not as a click.
    const QPoint far = r.center() + QPoint(QApplication::startDragDistance() + 2, 0);
    QMouseEvent move(QEvent::MouseMove, far, list->viewport()->mapToGlobal(far), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &move);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, far);
}

QLineEdit *lineEdit(QDialog &dlg, const char *name)
{
    return dlg.findChild<QLineEdit *>(QString::fromLatin1(name));
}

QPushButton *button(QDialog &dlg, const QString &text)
{
    for (QPushButton *b : dlg.findChildren<QPushButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

} // namespace WallFixture

WallTestEnv::WallTestEnv() = default;

WallTestEnv::~WallTestEnv() = default;

// On false, why holds the reason. The VLAN mode lives in a singleton, so it is set back to 0 here
// to keep one test from influencing the next.
bool WallTestEnv::start(QString *why)
{
    UIData::getInstance()->m_vlanMode = 0;
    db.reset(new TestDatabase);
    if (!db->isValid()) {
        *why = QStringLiteral("no test database");
        return false;
    }
    notifier.reset(new RecordingNotifier);
    notifier->install();
    nodes.reset(new NodeCommandLog);
    return nodes->start(why);
}

// Takes things down in the reverse order of start, the database last.
void WallTestEnv::reset()
{
    nodes.reset();
    notifier.reset();
    db.reset();
}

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
    // Markers from earlier calls stay in the farm's record, so the wait is for one more than
    // before.
    const int before = m_farm->countFor(marker);
    sendUdpJsonMessage(kMarkerNode, QJsonObject{{"cmd", "marker"}});
    // QTRY_COMPARE leaves its function with a plain return on failure, which a function returning
    // a list cannot contain; the lambda gives it a void one.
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

// Does not wait for datagrams under way. Call commands() first, whose marker ensures that earlier
// ones have been read; the same holds for sentTo.
QList<QByteArray> NodeCommandLog::datagramsTo(const QString &ip)
{
    QList<QByteArray> out;
    for (const FakeDeviceFarm::Datagram &d : m_farm->receivedBy(QHostAddress(ip)))
        out << d.data;
    return out;
}
