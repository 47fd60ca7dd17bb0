#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

// The stored background picture of one wall (wall type 1) or of one output of
// a matrix (wall type 0, named by its node's address): what is stored, a
// chosen picture stored as a JPEG copy in the user data folder together with
// the row's two picture columns, and the picture cleared again. Both columns
// hold the copy's name relative to the data folder, the name the canvases
// show it by.
class WallBackgroundController
{
public:
    enum class Result {
        Done,
        NoTarget,    // no such wall or output (or a matrix without an output address)
        NotAPicture, // the file is no picture that can be read
        TooLarge,    // over BackgroundPictureFile's limits
        NotWritten,  // the copy could not be written into the data folder
        Refused,     // the database did not take the row
    };

    explicit WallBackgroundController(const QString &dataDir);

    void setTarget(int wallType, int wallId, const QString &ip);
    bool isMatrix() const { return m_wallType == kMatrix; }

    // The stored picture's name relative to the data folder; empty when
    // none is stored or the target does not exist.
    QString storedName() const;
    // Its file; empty also when the name would leave the data folder.
    QString storedPath() const;

    // Stores the picture of that file: the copy first, then the row. A refused
    // row leaves the copy it wrote removed and what was stored before as it
    // was. *name gets the stored name; *size the size the file's header gives.
    Result store(const QString &file, QString *name = nullptr, QSize *size = nullptr);
    // Empties the row's picture columns, then removes the copy.
    Result clear();

    // The folder the copies are written to, for messages.
    QString folder() const;

private:
    static constexpr int kMatrix = 0;
    static constexpr int kSplicingWall = 1;

    bool exists() const;
    QStringList storedNames() const;
    // The start of the names this class gives the target's copies.
    QString ownPrefix() const;
    // Removes those stored names that are copies of this class for the
    // target, except `keep`.
    void removeOwnCopies(const QStringList &names, const QString &keep) const;

    QString m_dataDir;
    int m_wallType = -1;
    int m_wallId = -1;
    QString m_ip;
};
