#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

#include "db/walltable.h"
#include "tests/support/fakedevicefarm.h"

class CellFrame;
class DragListWidget;
class QDialog;
class QLineEdit;
class QPushButton;
class QWidget;
class RecordingNotifier;
class TestDatabase;

// What the tests of the wall previews and their dialogs share: stored walls,
// what the nodes received on their command port, and a node dropped on a cell.
namespace WallFixture {

// The seven commands of the wall push, in order.
extern const QStringList kPush;

// A regular wall of rows x cols screens of 1920 x 1080 at 60 Hz.
SQLiteDB::WallInfo regularWall(int id, int rows, int cols);
// An irregular wall of that size in pixels with no screens yet (rows and
// columns 0).
SQLiteDB::WallInfo irregularWall(int id, int ledw, int ledh);
bool storeWall(const SQLiteDB::WallInfo &wall);

QString cmdOf(const QByteArray &datagram);
// "ip cmd" for each command.
QStringList withIp(const QString &ip, const QStringList &cmds);

// Drops a node from a device list onto the cell, as an operator would; true
// when the cell took it.
bool dropOn(CellFrame *cell, const QString &ip);
// Drags the list's item in that row with the mouse; the drop goes to
// `target` (nothing takes it when the target refuses drops).
void dragItem(DragListWidget *list, int row, QWidget *target);

QLineEdit *lineEdit(QDialog &dlg, const char *name);
// The dialog's button with that caption; null when there is none.
QPushButton *button(QDialog &dlg, const QString &text);

} // namespace WallFixture

class NodeCommandLog;

// A fresh database, a recording notifier and the nodes' command log for one
// test function (multi-NIC mode off).
struct WallTestEnv
{
    WallTestEnv();
    ~WallTestEnv();
    bool start(QString *why);
    void reset();

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<RecordingNotifier> notifier;
    std::unique_ptr<NodeCommandLog> nodes;
};

// The nodes' command port (6004 on every loopback address), recorded.
class NodeCommandLog
{
public:
    NodeCommandLog();
    ~NodeCommandLog();
    bool start(QString *why);

    // What the nodes received, as "ip cmd", once everything sent so far has
    // arrived (a marker datagram sent last has come in).
    QStringList commands();
    QList<QJsonObject> sentTo(const QString &ip, const QString &cmd);
    QList<QByteArray> datagramsTo(const QString &ip);
    FakeDeviceFarm &farm() { return *m_farm; }

private:
    std::unique_ptr<FakeDeviceFarm> m_farm;
};
