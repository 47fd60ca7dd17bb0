#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

// Turns the operator's keys and pointer into the input packets of one
// encoder (UDP 6001, one datagram from a fresh socket per packet or key
// combination, bound as the multi-NIC setting says), keeping what the
// pointer needs: the captured picture's size W x H, the offsets of the
// source's extension, the position mode (absolute or relative) and the last
// relative position. Nothing is sent without a valid target address.
class KvmInputSender
{
public:
    // Relative mode re-centres the pointer this close to an edge.
    static constexpr int kEdgeMargin = 10;
    // The home walk: this many moves of (-127, +127) reach the top-left
    // corner from anywhere, then steps of 108 towards the centre.
    static constexpr int kHomeCornerPackets = 128;
    static constexpr int kHomeCornerStep = 127;
    static constexpr int kHomeStep = 108;
    // 512 x 108 = 55296 covers half the largest picture (16384) and any
    // offset a layout of screens holds; a stored offset beyond that must not
    // send millions of packets from the GUI thread.
    static constexpr int kHomeMaxSteps = 512;

    using CursorMover = std::function<void(const QPoint &screenPos)>;

    KvmInputSender();

    void setTarget(const QString &encoderIp) { m_target = encoderIp; }
    QString target() const { return m_target; }
    void setPictureSize(int width, int height);
    QSize pictureSize() const { return QSize(m_width, m_height); }
    void setOffset(int x, int y);
    QPoint offset() const { return QPoint(m_offsetX, m_offsetY); }
    void setPositionMode(int mode) { m_mode = mode; }
    int positionMode() const { return m_mode; }
    QPoint lastRelativePosition() const { return m_last; }
    // Moves this computer's pointer when relative mode re-centres
    // (QCursor::setPos unless replaced).
    void setCursorMover(CursorMover mover) { m_cursorMover = std::move(mover); }

    bool sendKey(int code, bool pressed);
    // Presses then releases the named keys in one datagram; names not in the
    // key-name table are skipped. False when none is left.
    bool sendKeyCombination(const QStringList &names);

    // A view position (whole pixels) in the picture: x * W / view width,
    // then below 0 is 0 and W or more is W - 1 (likewise y). False for a view
    // without width or height.
    static bool mapToPicture(const QPoint &viewPos, const QSize &viewSize, const QSize &picture, QPoint *mapped);
    bool mapToPicture(const QPoint &viewPos, const QSize &viewSize, QPoint *mapped) const;

    // The pointer at a picture position: in absolute mode the position plus
    // the offsets; in relative mode the movement from the last position
    // (upward positive), re-centring near an edge.
    bool sendPointer(const QPoint &picturePos, int buttons, int wheel);
    // Maps and sends; nothing for a view without width or height.
    bool sendViewPointer(const QPoint &viewPos, const QSize &viewSize, int buttons, int wheel);
    bool sendRelative(int dx, int dy, int buttons, int wheel);

    // Brings the remote pointer near the picture's centre shifted by the
    // offsets (relative mode only). Returns the packets sent.
    int homePointer();

private:
    bool send(const QByteArray &datagram) const;

    QString m_target;
    int m_width = 0;
    int m_height = 0;
    int m_offsetX = 0;
    int m_offsetY = 0;
    int m_mode = 0;
    QPoint m_last;
    CursorMover m_cursorMover;
};
