#pragma once

#include <string>

#include <QList>
#include <QString>

#include "db/datassvsourcedevinfo.h"
#include "db/sourcesplicingtable.h"
#include "db/sourcetable.h"

// The graphics-card splicing sources (type 93) as the administrator keeps
// them: their list, a new one with its grid of cells written with it, and
// their removal. A splicing source shows the pictures of several encoders in
// rows and columns; its `width` and `height` hold those numbers, not pixels.
class SplicingSourceController
{
public:
    static constexpr int kSourceType = 93;
    // The splicing sources are the administrator's (the shipped "admin").
    static constexpr int kUserId = 0;
    static constexpr int kMaxSide = 99;
    // The name field of the source record holds 63 bytes of UTF-8.
    static constexpr int kMaxNameBytes = 63;
    static constexpr int kCellWidth = 1920;
    static constexpr int kCellHeight = 1080;
    static constexpr int kMainMulticastPort = 8806;

    enum class AddResult {
        Added,
        EmptyName,
        NameTooLong,
        BadRowsOrCols, // 0, or more than kMaxSide
        NoFreeAddress,
        Failed, // the database refused it (no administrator, a failed write)
    };

    explicit SplicingSourceController(SQLiteDB::MulticastRange range = SQLiteDB::MulticastRange::splicing());
    void setMulticastRange(const SQLiteDB::MulticastRange &range) { m_range = range; }

    // The administrator's splicing sources, by sort, then name; false when
    // they could not be read.
    bool sources(QList<DataSSV_Source_DevInfo> *out) const;

    // A new splicing source named `name`, its key made from the name and
    // `msecs`: zeroed, then the fixed values, the two stream URLs with the
    // key and the id (the MD5 of the main URL). The name must fit.
    static void buildSourceRecord(DataSSV_Source_DevInfo *out, int devId, const QString &name, qint64 msecs);
    // The rows x cols cells of a new source, row by row: each 1920 x 1080,
    // placed side by side, no encoder yet.
    static QList<SQLiteDB::SplicingCellInfo> initialCells(const char *sourceId, int rows, int cols);
    // The main multicast address the next splicing source gets; empty when
    // none is free.
    std::string nextMulticastIp() const;

    // Checks the name and the grid, then stores the source and its cells in
    // one transaction; `added` gets the stored record.
    AddResult add(const QString &name, int rows, int cols, DataSSV_Source_DevInfo *added);
    // Deletes the source with its cells, rights and other links; false when
    // nothing was deleted.
    bool remove(const QString &id);

private:
    SQLiteDB::MulticastRange m_range;
};
