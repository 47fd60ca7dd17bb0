#pragma once

#include <QMetaType>

#include "db/powertable.h"

// The task of one row of the timed task list, kept on the row's tick-box and
// ID cells; every action on a ticked row works on this copy.
struct NodePowerUserData
{
    SQLiteDB::PowerInfo info;
};

Q_DECLARE_METATYPE(NodePowerUserData)
