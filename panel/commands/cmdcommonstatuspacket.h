#pragma once

#include <cstdint>

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QVector>

// One byte string of a common-status packet.
struct CmdCommonStatusItem
{
    int32_t length = 0;
    int32_t param = 0;
    QByteArray data;
};

// What a common-status button hands its worker queue on a change of state:
// its status name and id and the byte strings of the new state. A value,
// copied whole; it owns its items.
struct CmdCommonStatusPacket
{
    static constexpr int kNameSize = 32;

    int32_t headerValue = 0;
    int32_t id = 0;
    // The name's UTF-8 bytes, zero-filled; a name of exactly 32 bytes has no terminator.
    char name[kNameSize] = {};
    int32_t count = 0;
    QVector<CmdCommonStatusItem> items;

    // Fills `packet` from the button's values; false, packet untouched, when
    // the name is empty or longer than 32 bytes, the id is below 1 or the
    // list is empty.
    static bool pack(int headerValue, const QString &name, int id, int itemParam, const QVector<QByteArray> &list,
                     CmdCommonStatusPacket *packet);
};

Q_DECLARE_METATYPE(CmdCommonStatusPacket)
