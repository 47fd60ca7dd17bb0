#pragma once

#include <QJsonObject>
#include <QString>

// Binds output devices to one matrix and unbinds them: the stored binding
// and the commands that prepare the device for the matrix (UDP 6004 of the
// output) or reset it. The commands carry only the keys given here and are
// not mirrored to the peers.
class MatrixOutputBinder
{
public:
    MatrixOutputBinder(int matrixId, int audioMode);

    // The matrix's stream protocol (0 UDP multicast, 1 TCP, 255 automatic);
    // 0 until set.
    void setProtocol(int protocol) { m_protocol = protocol; }
    int protocol() const { return m_protocol; }

    // Stores the binding, then sends "newmatrix", "setprotocol", "setvoattr"
    // (channel 0) and "setkeylock" 1 in that order. False, sending nothing,
    // when the output could not be stored (bound to a matrix already, or a
    // failed write): a device told it joined a matrix that does not list it
    // would show windows nobody can close.
    bool bind(int outputId, const QString &ip, int width, int height, int hz);
    // Removes the output from every matrix table, then sends "deletewall",
    // "clearwindows" and "closeaudio". False, sending nothing, when the
    // tables kept it: a device reset out of a matrix that still lists it
    // would show nothing the matrix sends.
    bool unbind(const QString &ip);

    static QJsonObject command(const QString &cmd);
    static QJsonObject setProtocolCommand(int protocol);
    static QJsonObject setVoAttrCommand(int channel, int width, int height, int hz);
    static QJsonObject setKeyLockCommand(int lock);

private:
    int m_matrixId;
    int m_audioMode;
    int m_protocol = 0;
};
