#pragma once

#include <QString>
#include <QVector>

#include <memory>

#include "db/matrixtable.h"

class UDPClient;

// The matrices of the management dialog: the checks of a typed matrix, and
// what creating, updating and deleting one stores and tells its outputs. The
// list is read once and kept in step with every change made through it.
class MatrixManagementController
{
public:
    enum class Check {
        Ok,
        NameTooLong,
        NameEmpty,
        RowsColsBelowOne,
        RowsColsAboveThree,
        IdOrNameTaken,
        NameTaken,
        IdEmpty,
        IdOutOfRange
    };

    // The name field keeps its text and a terminating zero.
    static constexpr int kMaxNameBytes = int(sizeof(SQLiteDB::MatrixInfo::name)) - 1;
    static constexpr int kMaxAddedRowsCols = 3;
    static constexpr int kMaxId = 255;

    MatrixManagementController();
    ~MatrixManagementController();

    // Reads every stored matrix.
    void load();
    const QVector<SQLiteDB::MatrixInfo> &matrices() const { return m_matrices; }
    const SQLiteDB::MatrixInfo *find(int id) const;

    // A field's number read in base 10; empty or not a number counts as 0.
    static int fieldNumber(const QString &text);
    // The record the fields describe (sort and place 0); the name is cut to
    // its field only when checkAdd/checkUpdate let it pass.
    static SQLiteDB::MatrixInfo fromFields(const QString &id, const QString &name, const QString &rows,
                                           const QString &cols, int audioMode, int protocol);

    // The ID as typed, checked before the rest: an empty field is no ID 0.
    static Check checkId(const QString &idText);
    // The checks in their order; the name as typed, since the record's field
    // cannot show that it was too long.
    Check checkAdd(const QString &name, const SQLiteDB::MatrixInfo &matrix) const;
    Check checkUpdate(const QString &name, const SQLiteDB::MatrixInfo &matrix) const;

    // Creates the matrix unless one has its ID. With no place the user sees,
    // a place named `defaultPlaceName` is created under a free ID and the
    // matrix joins it; with one place it joins that; with more, none. True
    // only when the matrix was stored; the list takes it only then.
    bool addMatrix(SQLiteDB::MatrixInfo matrix, const QString &defaultPlaceName, int userId);
    enum class Update {
        Updated,  // the matrix with the ID was stored anew
        Missing,  // no matrix had the ID (addMatrix was tried with it)
        NotStored // the database refused; the list keeps what is stored
    };
    // Writes name, rows, columns and audio mode of the matrix with the
    // record's ID and, when the protocol changed, the protocol (sent to each
    // output only once stored). An ID no matrix has creates that matrix.
    Update update(const SQLiteDB::MatrixInfo &matrix, const QString &defaultPlaceName, int userId);
    // Ends its polling plan, deletes it with everything stored under it and
    // then tells each output to leave the matrix. False (nothing removed,
    // nothing sent) when the database refused the delete.
    bool deleteMatrix(int id);
    // "setprotocol" to every output of the matrix that has an IP; how many
    // were sent.
    int sendProtocol(int id, int protocol);

    bool changed() const { return m_changed; }
    void setChanged() { m_changed = true; }

private:
    QVector<SQLiteDB::MatrixInfo> m_matrices;
    bool m_changed = false;
    std::unique_ptr<UDPClient> m_udp;
};
