/*
 * Maps picture levels to bitrates and exchanges them with the encoder through a worker thread.
 * setIp() starts the worker and queues the attribute query; an accepted reply is stored and
 * announced as a level. From then on setLevel() can send the stored attributes back with another
 * bitrate.
 */
#include "deviceconfig/piclevelcontroller.h"

#include <QDebug>

#include "net/devmantainthread.h"

namespace {
namespace Dp = DeviceParamCodec;

// Upper pixel counts of the resolution bands: 720 x 576, 1280 x 720,
// 1920 x 1080; anything larger is the fourth band.
const qint64 kBandLimits[] = {414720, 921600, 2073600};
// kbit/s per band and level.
const int kBitrates[4][PicLevelController::kLevelCount] = {
    {200, 400, 800},
    {800, 2000, 4000},
    {2000, 4000, 8000},
    {6000, 8000, 12000},
};

// The limits belong to the lower band: 1280 x 720 is exactly 921600 pixels and stays in band 1,
// while one pixel more falls into band 2. Stopping at 3 keeps the index inside the three limits.
int bandOf(qint64 width, qint64 height)
{
    const qint64 pixels = width * height;
    int band = 0;
    while (band < 3 && pixels > kBandLimits[band])
        ++band;
    return band;
}
} // namespace

PicLevelController::PicLevelController(QObject *parent)
    : QObject(parent)
    , m_worker(new DevMantainThread)
{
    connect(m_worker.get(), &DevMantainThread::recvData, this, &PicLevelController::slotReturnData);
}

PicLevelController::~PicLevelController()
{
    // Disconnected before the stop, so that data the worker emits while it winds down no longer
    // starts the slot.
    disconnect(m_worker.get(), &DevMantainThread::recvData, this, &PicLevelController::slotReturnData);
    m_worker->StopThread();
}

void PicLevelController::setIp(const QString &ip, quint16 port)
{
    m_ip = ip;
    m_worker->StopThread();
    m_worker->startWork(ip, port);
    // First payload word 1: the attribute query of this exchange.
    const QByteArray request = Dp::buildDevAddrReq(Dp::kGetViAttrCode, 1);
    m_worker->sendData(request.constData(), request.size(), 0);
}

bool PicLevelController::setLevel(int level)
{
    if (!m_hasAttributes || level < 0 || level >= kLevelCount)
        return false;
    const Dp::VencAttr &enc = m_attr.encoder;
    // The message carries the full attribute set, so the known values are copied along to change
    // the bitrate without altering codec, size or GOP.
    Dp::VencAttr set;
    set.channel = 0;
    set.codec = enc.codec;
    set.profile = enc.profile;
    set.rateControl = 0;
    set.width = enc.width;
    set.height = enc.height;
    set.frameRate = m_attr.inputFrameRate;
    set.gop = enc.gop;
    set.bitrate = quint32(bitrateFor(enc.width, enc.height, level));
    // The stored copy follows at once, without waiting for an answer, so attributes() already
    // reports the new bitrate.
    m_attr.encoder.bitrate = set.bitrate;
    const QByteArray message = Dp::buildVencAttrReq(set);
    m_worker->sendData(message.constData(), message.size(), 0);
    return true;
}

int PicLevelController::bitrateFor(qint64 width, qint64 height, int level)
{
    // A level out of range is clamped rather than refused: 5 counts as 2.
    return kBitrates[bandOf(width, height)][qBound(0, level, kLevelCount - 1)];
}

int PicLevelController::levelFor(qint64 width, qint64 height, qint64 bitrate)
{
    // Takes the highest step the bitrate reaches. At 1920 x 1080 the steps are 2000, 4000 and
    // 8000, so 5000 gives level 1; a rate below the lowest step still gives level 0.
    const int *rates = kBitrates[bandOf(width, height)];
    if (bitrate >= rates[2])
        return 2;
    if (bitrate >= rates[1])
        return 1;
    return 0;
}

void PicLevelController::slotReturnData(const QByteArray &ba)
{
    if (ba.size() > Dp::kHeaderSize)
        qDebug("recv msgType: %#x ", Dp::messageCode(ba));
    Dp::ViAttrReply reply;
    // A message that does not parse as an attribute reply leaves the stored attributes and the
    // level as they were.
    if (!Dp::parseViAttrReply(ba, &reply))
        return;
    m_attr = reply;
    m_hasAttributes = true;
    emit signalLevelPlaced(levelFor(reply.encoder.width, reply.encoder.height, reply.encoder.bitrate));
}
