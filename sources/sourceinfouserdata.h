#pragma once

#include <QMetaType>

#include "db/sourceinfo.h"

class QDataStream;

// One source record kept by value on a source item of a control-panel
// source tree. It travels with the item's drag as plain data (never as an
// address): a drop that reads it can at worst name a source that does not
// exist.
struct SourceInfoUserData
{
    SourceInfo info{};

    // Registers the type's stream operators, which the toolkit's item drag
    // needs to carry it. Idempotent.
    static void registerType();
};

Q_DECLARE_METATYPE(SourceInfoUserData)

QDataStream &operator<<(QDataStream &out, const SourceInfoUserData &data);
// A record of the wrong size reads as an empty one and marks the stream
// corrupt; every text field comes out terminated.
QDataStream &operator>>(QDataStream &in, SourceInfoUserData &data);
