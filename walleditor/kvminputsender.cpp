/*
 * Maps view positions into the captured picture, builds packets from them and passes each to one
 * private send function that adds the target and port. The mode decides what a pointer call means:
 * absolute mode sends the position plus offsets, relative mode sends the difference from the
 * stored last position. Target, picture size, offsets and mode should therefore be set before
 * pointer calls.
 */
#include "walleditor/kvminputsender.h"

#include <QCursor>
#include <QVector>

#include "app/globaldata.h"
#include "wallnodes/nodecommandsender.h"
#include "walleditor/kvminputpacket.h"
#include "walleditor/kvmkeynames.h"

namespace {

int mapAxis(int position, int pictureSize, int viewSize)
{
    // The product is taken in 64 bits so it cannot overflow. With a 1920 picture in a 960 view,
    // 480 maps to 960, while 960 would give 1920 and is held at 1919. The caller must rule out a
    // view size of 0.
    const qint64 mapped = qint64(position) * pictureSize / viewSize;
    if (mapped < 0)
        return 0;
    if (mapped >= pictureSize)
        return pictureSize - 1;
    return int(mapped);
}

QString sender()
{
    // Read anew for each packet or combination, so a changed local address applies from the next
    // one on.
    return GlobalData::getInstance()->m_localCommIp;
}

} // namespace

KvmInputSender::KvmInputSender() : m_cursorMover([](const QPoint &pos) { QCursor::setPos(pos); }) {}

void KvmInputSender::setPictureSize(int width, int height)
{
    m_width = width;
    m_height = height;
}

void KvmInputSender::setOffset(int x, int y)
{
    m_offsetX = x;
    m_offsetY = y;
}

bool KvmInputSender::send(const QByteArray &datagram) const
{
    return sendNodeDatagram(m_target, datagram, KvmMsg::kPort);
}

bool KvmInputSender::sendKey(int code, bool pressed)
{
    return send(KvmInputPacket::keyboard(m_target, sender(), code, pressed));
}

bool KvmInputSender::sendKeyCombination(const QStringList &names)
{
    QVector<int> codes;
    for (const QString &name : names) {
        const int code = getKeyCodeByName(name.toLatin1().constData());
        if (code >= 0)
            codes.append(code);
    }
    if (codes.isEmpty())
        return false;
    return send(KvmInputPacket::keyCombination(m_target, sender(), codes));
}

bool KvmInputSender::mapToPicture(const QPoint &viewPos, const QSize &viewSize, const QSize &picture,
                                  QPoint *mapped)
{
    if (viewSize.width() <= 0 || viewSize.height() <= 0)
        return false;
    *mapped = QPoint(mapAxis(viewPos.x(), picture.width(), viewSize.width()),
                     mapAxis(viewPos.y(), picture.height(), viewSize.height()));
    return true;
}

bool KvmInputSender::mapToPicture(const QPoint &viewPos, const QSize &viewSize, QPoint *mapped) const
{
    return mapToPicture(viewPos, viewSize, pictureSize(), mapped);
}

bool KvmInputSender::sendPointer(const QPoint &picturePos, int buttons, int wheel)
{
    // Absolute mode leaves m_last untouched; only the relative branch below reads or moves it.
    if (m_mode != KvmMsg::kModeRelative) {
        return send(KvmInputPacket::mouse(m_target, sender(), buttons, KvmMsg::kModeAbsolute,
                                          picturePos.x() + m_offsetX, picturePos.y() + m_offsetY, wheel));
    }
    // Picture y grows downward but the packet counts upward as positive, hence the swapped
    // operands. From (960,540) to (970,530) gives dx 10 and dy 10.
    const int dx = picturePos.x() - m_last.x();
    const int dy = m_last.y() - picturePos.y();
    m_last = picturePos;
    // The movement was computed before this reset, so the step that reaches the edge is still sent
    // in full. In a picture 1920 wide, x below 10 or above 1910 triggers it.
    if (picturePos.x() < kEdgeMargin || picturePos.y() < kEdgeMargin || picturePos.x() + kEdgeMargin > m_width
        || picturePos.y() + kEdgeMargin > m_height) {
        // Measured from the centre again, so the pointer never sticks at an edge.
        m_last = QPoint(m_width / 2, m_height / 2);
        if (m_cursorMover)
            m_cursorMover(m_last);
    }
    return sendRelative(dx, dy, buttons, wheel);
}

bool KvmInputSender::sendViewPointer(const QPoint &viewPos, const QSize &viewSize, int buttons, int wheel)
{
    QPoint mapped;
    if (!mapToPicture(viewPos, viewSize, &mapped))
        return false;
    return sendPointer(mapped, buttons, wheel);
}

bool KvmInputSender::sendRelative(int dx, int dy, int buttons, int wheel)
{
    return send(KvmInputPacket::mouse(m_target, sender(), buttons, KvmMsg::kModeRelative, dx, dy, wheel));
}

int KvmInputSender::homePointer()
{
    if (m_mode != KvmMsg::kModeRelative)
        return 0;
    int sent = 0;
    // Steps left and up drive the remote pointer towards the top-left corner, giving the walk
    // below a known start without knowing where the pointer was.
    for (int i = 0; i < kHomeCornerPackets; ++i)
        sent += sendRelative(-kHomeCornerStep, kHomeCornerStep, 0, 0) ? 1 : 0;
    const qint64 toX = qint64(m_width / 2) + m_offsetX;
    const qint64 toY = qint64(m_height / 2) + m_offsetY;
    for (int k = 1; k <= kHomeMaxSteps; ++k) {
        // An axis steps only while the total stays within its goal, so it never overshoots. For
        // 1920 x 1080 without offsets the goals are 960 and 540: x takes 8 steps to 864, y takes 5
        // to 540, and the loop ends at k = 9. A negative goal takes no step.
        const qint64 s = qint64(kHomeStep) * k;
        const int dx = s <= toX ? kHomeStep : 0;
        const int dy = s <= toY ? -kHomeStep : 0;
        if (dx == 0 && dy == 0)
            break;
        sent += sendRelative(dx, dy, 0, 0) ? 1 : 0;
    }
    return sent;
}
