/*
 * Builds the small JSON commands for an output device and ties them to the database change they
 * depend on. bind and unbind write the table first and send only when that worked, so a refused
 * write leaves the device as it was. The result of a send is not looked at: true means stored, not
 * received.
 */
#include "matrix/matrixoutputbinder.h"

#include <cstring>

#include "app/utf8text.h"
#include "db/matrixoutputtable.h"
#include "wallnodes/nodecommandsender.h"

MatrixOutputBinder::MatrixOutputBinder(int matrixId, int audioMode) : m_matrixId(matrixId), m_audioMode(audioMode) {}

QJsonObject MatrixOutputBinder::command(const QString &cmd)
{
    return QJsonObject{{QStringLiteral("cmd"), cmd}};
}

QJsonObject MatrixOutputBinder::setProtocolCommand(int protocol)
{
    QJsonObject obj = command(QStringLiteral("setprotocol"));
    obj.insert(QStringLiteral("protocol"), protocol);
    return obj;
}

QJsonObject MatrixOutputBinder::setVoAttrCommand(int channel, int width, int height, int hz)
{
    QJsonObject obj = command(QStringLiteral("setvoattr"));
    obj.insert(QStringLiteral("chn"), channel);
    obj.insert(QStringLiteral("width"), width);
    obj.insert(QStringLiteral("height"), height);
    obj.insert(QStringLiteral("hz"), hz);
    return obj;
}

QJsonObject MatrixOutputBinder::setKeyLockCommand(int lock)
{
    QJsonObject obj = command(QStringLiteral("setkeylock"));
    obj.insert(QStringLiteral("lock"), lock);
    return obj;
}

bool MatrixOutputBinder::bind(int outputId, const QString &ip, int width, int height, int hz)
{
    SQLiteDB::MatrixOutputInfo info;
    // The record is a plain struct of fixed fields; zeroing it gives each field not set below a
    // defined 0.
    std::memset(&info, 0, sizeof info);
    info.id = outputId;
    info.wall_id = m_matrixId;
    copyUtf8Field(info.ip, ip);
    info.audio_mode = m_audioMode;
    // Whatever setProtocol gave last: it has to be called before bind, or 0 is both stored and
    // sent.
    info.protocol = m_protocol;
    if (SQLiteDB::MatrixOutputTable().bindOne(&info) != 0)
        return false;
    sendUdpJsonMessage(ip, command(QStringLiteral("newmatrix")));
    sendUdpJsonMessage(ip, setProtocolCommand(m_protocol));
    sendUdpJsonMessage(ip, setVoAttrCommand(0, width, height, hz));
    sendUdpJsonMessage(ip, setKeyLockCommand(1));
    return true;
}

bool MatrixOutputBinder::unbind(const QString &ip)
{
    const QByteArray ipText = ip.toLatin1();
    if (SQLiteDB::MatrixOutputTable().deleteNode(ipText.constData()) != 0)
        return false;
    sendUdpJsonMessage(ip, command(QStringLiteral("deletewall")));
    sendUdpJsonMessage(ip, command(QStringLiteral("clearwindows")));
    sendUdpJsonMessage(ip, command(QStringLiteral("closeaudio")));
    return true;
}
