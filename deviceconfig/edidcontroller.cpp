/*
 * Loads an EDID file of one fixed size, sends upload and restore frames over UDP to the addresses
 * in m_ips, and starts the external EDID tool named in the ini file. The frames come from
 * ControlFrameCodec, and both kinds go out through sendToDevices().
 */
#include "deviceconfig/edidcontroller.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QUdpSocket>

#include "app/globaldata.h"
#include "app/inifile.h"
#include "deviceconfig/controlframecodec.h"

namespace Pf = ControlFrameCodec;

EdidController::EdidController(QObject *parent) : QObject(parent) {}

EdidController::LoadResult EdidController::loadFile(const QString &path, QByteArray *edid)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return LoadResult::OpenFailed;
    if (file.size() != Pf::kEdidSize)
        return LoadResult::WrongSize;
    // Asking for one byte more than needed exposes a file that grew after the size check: it
    // yields kEdidSize + 1 bytes and is refused, as is a short read.
    const QByteArray bytes = file.read(Pf::kEdidSize + 1);
    if (bytes.size() != Pf::kEdidSize)
        return LoadResult::WrongSize;
    // The output is written on success alone, and a null pointer just checks the file.
    if (edid)
        *edid = bytes;
    return LoadResult::Ok;
}

int EdidController::sendToDevices(const QByteArray &data) const
{
    QUdpSocket socket;
    GlobalData::getInstance()->bindSocket(&socket);
    int sent = 0;
    for (const QString &ip : m_ips) {
        // QHostAddress parses literals and resolves no names, so a host name or an IPv6 address is
        // skipped.
        const QHostAddress host(ip);
        if (host.protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        // Counts datagrams the socket accepted whole; UDP does not tell whether the device
        // received them.
        if (socket.writeDatagram(data, host, Pf::kControlPort) == data.size())
            ++sent;
    }
    return sent;
}

bool EdidController::upload(const QByteArray &edid) const
{
    const QByteArray frame = Pf::buildEdidUpload(edid);
    if (frame.isEmpty())
        return false;
    // The count is dropped: true means the frame could be built, even if no address took it.
    sendToDevices(frame);
    return true;
}

void EdidController::restoreDefault() const
{
    sendToDevices(Pf::buildEdidRestore());
}

QString EdidController::toolPath()
{
    const QString value = readIniString(QString::fromLatin1(kConfigFile), QString::fromLatin1(kToolPathKey)).trimmed();
    if (value.isEmpty())
        return QString();
    if (QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    // A relative path starts at the program's folder, not the working directory: "tools/edid" with
    // the program in /opt/app gives /opt/app/tools/edid.
    return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(value));
}

EdidController::ToolResult EdidController::startEdidTool(QString *program)
{
    const QString path = toolPath();
    // Filled in before the checks, so the caller can name the path when the start fails.
    if (program)
        *program = path;
    if (path.isEmpty())
        return ToolResult::NotSet;
    const QFileInfo info(path);
    if (!info.isFile() || !info.isExecutable())
        return ToolResult::Missing;
    // Program and arguments apart: no shell ever sees the path.
    if (!QProcess::startDetached(info.absoluteFilePath(), QStringList(), info.absolutePath()))
        return ToolResult::NotStarted;
    return ToolResult::Started;
}
