/*
 * Turns four margins into a crop rectangle and sends it to one encoder over UDP. The rectangle
 * depends on the input size, which starts at a default, may be set by the opener and is replaced
 * by a matching reply. queryInputSize only sends the request; the answer comes later through
 * onReturnData, and apply works with whatever size is held at that moment. The source must be set
 * first: without an IP nothing is sent and replies are dropped.
 */
#include "sources/sourcecropcontroller.h"

#include <cstring>

#include <QDebug>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>

#include "net/devicemessagecodec.h"
#include "net/udpclient.h"

SourceCropController::SourceCropController(QObject *parent) : QObject(parent), m_udp(new UDPClient(this))
{
    connect(m_udp, &UDPClient::recvData, this, &SourceCropController::onReturnData);
}

SourceCropController::~SourceCropController() = default;

void SourceCropController::setSource(const SourceInfo &source)
{
    m_source = source;
    // The address is later passed on as a C string, so a field filled to its last byte must still
    // end in a zero.
    m_source.ip[sizeof m_source.ip - 1] = '\0';
}

QString SourceCropController::sourceIp() const
{
    return QString::fromLatin1(m_source.ip, int(qstrnlen(m_source.ip, sizeof m_source.ip)));
}

void SourceCropController::setInputSize(int width, int height)
{
    // Sets the size silently; signalInputSizeChanged is emitted only for an accepted reply.
    m_inputWidth = width;
    m_inputHeight = height;
}

QByteArray SourceCropController::buildQuery()
{
    return DeviceMessageCodec::buildGetViAttr(QByteArray(DeviceMsg::kAnyMac), QByteArray(DeviceMsg::kAnyIp));
}

void SourceCropController::queryInputSize()
{
    if (m_source.ip[0] == '\0')
        return;
    const QByteArray query = buildQuery();
    m_udp->sendData(query.constData(), query.size(), m_source.ip, kQueryPort);
}

void SourceCropController::onReturnData(const QString &ip, const QByteArray &ba)
{
    // A datagram starting with '{' is taken for JSON text, the form the crop commands have, and
    // not for a binary reply.
    if (!ba.isEmpty() && ba.at(0) == '{')
        return;
    if (ba.size() <= DeviceMsg::kHeaderSize)
        return;
    // The query went to one encoder: an answer from anywhere else is not its.
    const QHostAddress expected(sourceIp());
    // Addresses are compared as values, not as text. The null check is needed because an unset
    // source and an unreadable sender would both give null addresses, which compare equal.
    if (expected.isNull() || QHostAddress(ip) != expected)
        return;
    ViAttrNode node;
    // The held size changes only after a successful parse, so a malformed reply leaves the
    // previous one in use.
    if (!DeviceMessageCodec::parseViAttrReply(ba, &node))
        return;
    m_inputWidth = node.width;
    m_inputHeight = node.height;
    qDebug() << "input size of" << ip << m_inputWidth << m_inputHeight;
    emit signalInputSizeChanged(m_inputWidth, m_inputHeight);
}

SourceCropController::Result SourceCropController::check(int top, int bottom, int left, int right, int inputWidth,
                                                         int inputHeight)
{
    // Comparing with 0 also catches negative odd values, whose remainder is -1 in C++.
    if (top % 2 != 0 || bottom % 2 != 0 || left % 2 != 0 || right % 2 != 0)
        return Result::OddMargin;
    // What remains may be exactly kMinSize: of a width of 1920, margins of 1000 and 856 leave 64
    // and pass, while 1000 and 858 leave 62 and fail.
    if (inputWidth - left - right < kMinSize || inputHeight - top - bottom < kMinSize)
        return Result::TooSmall;
    // Here Sent means only that the margins pass; the sending is left to apply.
    return Result::Sent;
}

SourceCropController::Result SourceCropController::apply(int top, int bottom, int left, int right)
{
    const Result r = check(top, bottom, left, right, m_inputWidth, m_inputHeight);
    if (r != Result::Sent)
        return r;
    // Margins become an origin and a size: for 1920x1080 with top 10, bottom 20, left 100 and
    // right 50, the command carries x 100, y 10, width 1770 and height 1050.
    send(cropCommand(left, top, m_inputWidth - left - right, m_inputHeight - top - bottom));
    return r;
}

void SourceCropController::reset()
{
    // This bypasses apply, where zero margins would send the held input size as the crop instead
    // of all zeros.
    send(cropCommand(0, 0, 0, 0));
}

QByteArray SourceCropController::cropCommand(int x, int y, int width, int height)
{
    QJsonObject o;
    o.insert(QStringLiteral("cmd"), QStringLiteral("setenccrop"));
    o.insert(QStringLiteral("chn"), 0);
    o.insert(QStringLiteral("x"), x);
    o.insert(QStringLiteral("y"), y);
    o.insert(QStringLiteral("width"), width);
    o.insert(QStringLiteral("height"), height);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

void SourceCropController::send(const QByteArray &command)
{
    if (m_source.ip[0] == '\0')
        return;
    m_udp->sendData(command.constData(), command.size(), m_source.ip, kCommandPort);
}
