#pragma once

#include <QMetaType>
#include <QString>

#include "db/datassvsourcedevinfo.h"

// The camera behind one row of the camera page's table, kept by value on the
// row's check cell (Qt::UserRole), so that it moves with the row when the
// table is sorted and goes with it when the table is cleared. The record is
// what authentication replaces, what the scratch list stores and what
// becomes a source.
struct IPCSourceCheckBoxUserData
{
    QString ip;
    QString text; // always empty
    int type = 0;
    QString id;
    DataSSV_Source_DevInfo record{};
};
Q_DECLARE_METATYPE(IPCSourceCheckBoxUserData)
