#pragma once

#include <QRect>
#include <QString>
#include <QVector>

#include "db/matrixoutputtable.h"
#include "db/gridsettingdata.h"

// An output's grid as it is kept: the grid keys of its output row, in the
// database and in the caller's copy of the rows, and its cells in design
// units, replacing the ones stored before.
class MatrixGridStore
{
public:
    static void store(int wallId, const QString &ip, const GridSettingData &grid, int referenceWidth,
                      int referenceHeight, const QVector<QRect> &designCells,
                      QVector<SQLiteDB::MatrixOutputInfo> &outputs);
};
