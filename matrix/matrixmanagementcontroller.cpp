/*
 * Keeps the list of matrices in memory beside the database and checks the dialog's input against
 * it. load() comes first, since find() and the checks see only m_matrices. Input runs from the
 * text fields through fromFields() and a check to addMatrix() or update(). A change goes to the
 * database first, then to m_matrices, and sets m_changed; only after that are the outputs told
 * over the network.
 */
#include "matrix/matrixmanagementcontroller.h"

#include <cstring>

#include <QByteArray>
#include <QList>

#include "app/utf8text.h"
#include "db/matrixoutputtable.h"
#include "db/placetable.h"
#include "matrix/matrixoutputbinder.h"
#include "net/udpclient.h"
#include "sync/wallplanservice.h"
#include "wallnodes/nodecommandsender.h"

namespace {
// What a deleted matrix's outputs are sent, in this order: leave the matrix,
// then drop what it showed.
const char kLeaveFrame[] = {'\xF5', '\x11', '\x00', '\x01', '\x00', '\x5F'};
// Both frames contain zero bytes, so their length must come from sizeof and not from a string
// function.
const char kClearFrame[] = {'\xF5', '\x03', '\x07', '\x01', '\x00', '\x5F'};
} // namespace

MatrixManagementController::MatrixManagementController() : m_udp(new UDPClient) {}

MatrixManagementController::~MatrixManagementController() = default;

void MatrixManagementController::load()
{
    m_matrices.clear();
    SQLiteDB::MatrixTable().getAll(m_matrices);
}

// The pointer leads into m_matrices: do not keep it across load(), addMatrix() or deleteMatrix().
const SQLiteDB::MatrixInfo *MatrixManagementController::find(int id) const
{
    for (const SQLiteDB::MatrixInfo &m : m_matrices) {
        if (m.id == id)
            return &m;
    }
    return nullptr;
}

int MatrixManagementController::fieldNumber(const QString &text)
{
    // Empty, non-numeric and overflowing text all give 0. For rows and columns the checks then
    // refuse it, but 0 is a valid ID, so checkId() has to look at the text itself.
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

SQLiteDB::MatrixInfo MatrixManagementController::fromFields(const QString &id, const QString &name,
                                                            const QString &rows, const QString &cols, int audioMode,
                                                            int protocol)
{
    SQLiteDB::MatrixInfo m;
    // Fields without an input, such as the place, start as 0; addMatrix() chooses the place later.
    std::memset(&m, 0, sizeof m);
    m.id = fieldNumber(id);
    copyUtf8Field(m.name, name);
    m.row = fieldNumber(rows);
    m.col = fieldNumber(cols);
    m.audio_mode = audioMode;
    m.protocol = protocol;
    return m;
}

MatrixManagementController::Check MatrixManagementController::checkId(const QString &idText)
{
    const QString text = idText.trimmed();
    if (text.isEmpty())
        return Check::IdEmpty;
    bool ok = false;
    const int id = text.toInt(&ok, 10);
    // Both ends are allowed, 0 and kMaxId. Text that is no number or overflows is reported as out
    // of range too.
    return ok && id >= 0 && id <= kMaxId ? Check::Ok : Check::IdOutOfRange;
}

MatrixManagementController::Check MatrixManagementController::checkAdd(const QString &name,
                                                                       const SQLiteDB::MatrixInfo &matrix) const
{
    // The limit counts UTF-8 bytes, not characters: a letter such as "é" takes two.
    const QByteArray bytes = name.toUtf8();
    if (bytes.size() > kMaxNameBytes)
        return Check::NameTooLong;
    if (bytes.isEmpty())
        return Check::NameEmpty;
    if (matrix.row < 1 || matrix.col < 1)
        return Check::RowsColsBelowOne;
    // This upper limit holds for new matrices only; checkUpdate() has none, so a larger stored
    // matrix can still be edited.
    if (matrix.row > kMaxAddedRowsCols || matrix.col > kMaxAddedRowsCols)
        return Check::RowsColsAboveThree;
    for (const SQLiteDB::MatrixInfo &m : m_matrices) {
        // Names are compared byte by byte, so a difference in case makes them different names.
        if (m.id == matrix.id || fieldText(m.name).toUtf8() == bytes)
            return Check::IdOrNameTaken;
    }
    return Check::Ok;
}

MatrixManagementController::Check MatrixManagementController::checkUpdate(const QString &name,
                                                                          const SQLiteDB::MatrixInfo &matrix) const
{
    const QByteArray bytes = name.toUtf8();
    if (bytes.size() > kMaxNameBytes)
        return Check::NameTooLong;
    if (bytes.isEmpty())
        return Check::NameEmpty;
    if (matrix.row < 1 || matrix.col < 1)
        return Check::RowsColsBelowOne;
    for (const SQLiteDB::MatrixInfo &m : m_matrices) {
        // The matrix's own entry is left out, or saving it under an unchanged name would be
        // refused.
        if (m.id != matrix.id && fieldText(m.name).toUtf8() == bytes)
            return Check::NameTaken;
    }
    return Check::Ok;
}

bool MatrixManagementController::addMatrix(SQLiteDB::MatrixInfo matrix, const QString &defaultPlaceName, int userId)
{
    if (find(matrix.id))
        return false;
    // With no place the user can see, a default one is created; with exactly one, the matrix goes
    // there. With several the choice is open and place_id stays 0.
    QList<SQLiteDB::PlaceInfo> places;
    SQLiteDB::PlaceTable placeTable;
    placeTable.getList(places, userId);
    matrix.place_id = 0;
    if (places.isEmpty()) {
        // Place 1 may exist without the user seeing it: storing the default
        // place under that ID would replace it.
        const int freeId = placeTable.getValidID();
        // An ID below 1 is not used. In that case, or if the place is not stored, the matrix is
        // still added, with place 0.
        if (freeId >= 1) {
            SQLiteDB::PlaceInfo place;
            std::memset(&place, 0, sizeof place);
            place.id = freeId;
            copyUtf8Field(place.name, defaultPlaceName);
            if (placeTable.insertOne(&place) == 0)
                matrix.place_id = freeId;
        }
    } else if (places.size() == 1) {
        matrix.place_id = places.first().id;
    }
    if (SQLiteDB::MatrixTable().insertOne(&matrix) != 0)
        return false;
    m_matrices.append(matrix);
    m_changed = true;
    return true;
}

MatrixManagementController::Update MatrixManagementController::update(const SQLiteDB::MatrixInfo &matrix,
                                                                      const QString &defaultPlaceName, int userId)
{
    for (SQLiteDB::MatrixInfo &m : m_matrices) {
        if (m.id != matrix.id)
            continue;
        // All of the change or none of it, and the model takes it only once
        // the database holds it.
        SQLiteDB::MatrixInfo stored = m;
        // Only the fields the dialog edits are taken over. The rest, such as the place, stay as
        // they are in the model.
        std::memcpy(stored.name, matrix.name, sizeof stored.name);
        stored.row = matrix.row;
        stored.col = matrix.col;
        stored.audio_mode = matrix.audio_mode;
        // Compared before m is overwritten below; afterwards both sides would be equal and the
        // outputs would never hear of the new protocol.
        const bool newProtocol = m.protocol != matrix.protocol;
        stored.protocol = matrix.protocol;
        const int rc = newProtocol ? SQLiteDB::MatrixTable().updateWithProtocol(&stored)
                                   : SQLiteDB::MatrixTable().updateOne(&stored);
        if (rc != 0)
            return Update::NotStored;
        m = stored;
        m_changed = true;
        // m already holds the new values here. The number of outputs reached is not used, so the
        // stored change stands even if none could be sent the command.
        if (newProtocol)
            sendProtocol(m.id, m.protocol);
        return Update::Updated;
    }
    // An ID that is not in the model is handed to addMatrix(), and Missing tells the caller that
    // this was no update.
    addMatrix(matrix, defaultPlaceName, userId);
    return Update::Missing;
}

bool MatrixManagementController::deleteMatrix(int id)
{
    QVector<SQLiteDB::MatrixOutputInfo> outputs;
    // Read before the delete, because the frames below need the addresses and the rows may go with
    // the matrix.
    SQLiteDB::MatrixOutputTable().getList(id, outputs);
    // Stored first: a refused delete must leave the outputs in the matrix.
    if (SQLiteDB::MatrixTable().deleteOne(id) != 0)
        return false;
    for (int i = 0; i < m_matrices.size(); ++i) {
        if (m_matrices.at(i).id == id) {
            m_matrices.removeAt(i);
            break;
        }
    }
    WallPlanService::instance()->endWallPlan(0, id);
    for (const SQLiteDB::MatrixOutputInfo &output : qAsConst(outputs)) {
        const QByteArray ip = fieldText(output.ip).toLatin1();
        // An output without a usable address is skipped; the others still get their frames.
        if (!isNodeCommandAddress(QString::fromLatin1(ip)))
            continue;
        m_udp->sendData(kLeaveFrame, int(sizeof kLeaveFrame), ip.constData(), kNodeCommandPort);
        m_udp->sendData(kClearFrame, int(sizeof kClearFrame), ip.constData(), kNodeCommandPort);
    }
    m_changed = true;
    return true;
}

int MatrixManagementController::sendProtocol(int id, int protocol)
{
    QVector<SQLiteDB::MatrixOutputInfo> outputs;
    SQLiteDB::MatrixOutputTable().getList(id, outputs);
    const QJsonObject command = MatrixOutputBinder::setProtocolCommand(protocol);
    int sent = 0;
    for (const SQLiteDB::MatrixOutputInfo &output : qAsConst(outputs)) {
        const QString ip = fieldText(output.ip);
        // Counts the sends that reported success. UDP confirms no delivery, so the number does not
        // say how many outputs took the protocol over.
        if (!ip.isEmpty() && sendUdpJsonMessage(ip, command))
            ++sent;
    }
    return sent;
}
