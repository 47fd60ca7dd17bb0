#pragma once

#include <QByteArray>
#include <QVector>

namespace SQLiteDB {

// Whom a recalled scene is announced to, read in the recall's own
// transaction: a splicing wall's nodes by row, then column (unbound cells
// give empty texts) and its audio nodes; a matrix's outputs in list order
// (sort, then id), with no audio nodes.
struct SceneCallTargets
{
    bool ownerFound = false; // false: no such wall or matrix, nothing read
    QVector<QByteArray> nodes;
    QVector<QByteArray> audioNodes;
};

} // namespace SQLiteDB
