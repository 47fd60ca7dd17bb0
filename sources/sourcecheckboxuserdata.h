#pragma once

#include <QMetaType>
#include <QString>

#include <cstdint>

// The encoder behind one row of the input page's found-device table, kept by
// value on the row's check cell (Qt::UserRole), so it moves with the row when
// the table is sorted and goes with it when the table is cleared.
struct SourceCheckBoxUserData
{
    QString ip;
    QString mac;
    int32_t devType = 0;
    int32_t deviceId = 0;
    // What the encoder reports for its main stream; the crop dialog starts
    // from it.
    int32_t encodeWidth = 1920;
    int32_t encodeHeight = 1080;
};
Q_DECLARE_METATYPE(SourceCheckBoxUserData)
