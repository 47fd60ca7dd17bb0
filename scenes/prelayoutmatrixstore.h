#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QVector>

#include "db/audiostateinfo.h"
#include "db/sourceinfo.h"
#include "db/windowinfo.h"

// The stored preset layout of one matrix output: its windows in
// "dp_matrix_layout_window" and its audio state in
// "dp_matrix_layout_audiostate". Only these rows change; the output's live
// windows and audio state are never touched and nothing is sent. Database
// failures are not reported (the editor carries on with what it shows).
class PreLayoutMatrixStore
{
public:
    // A stored window with the source it plays (its stored stream).
    struct Stored
    {
        SQLiteDB::WindowInfo row{};
        SourceInfo source{};
    };

    PreLayoutMatrixStore(int matrixId, const QString &ip);

    int matrixId() const { return m_matrixId; }
    QString ip() const { return m_ip; }

    // The stored source type of a window row: 1 through the stream server,
    // 2 a stream address, 0 anything else.
    static int rowSourceType(const SourceInfo &source);
    SQLiteDB::WindowInfo windowRow(int id, const QRect &rect, int level, const SourceInfo &source) const;
    // No window, no sound, nothing of a source.
    static SQLiteDB::AudioStateInfo idleAudio(int matrixId, const QString &ip);

    void createWindow(int id, const QRect &rect, int level, const SourceInfo &source);
    void storeRect(int id, const QRect &rect);
    void storeSource(int id, const SourceInfo &source);
    void storeStreamType(int id, int streamType);
    void deleteWindow(int id);
    void clearWindows();
    void storeAudio(const SQLiteDB::AudioStateInfo &state);
    void storeVolume(const SQLiteDB::AudioStateInfo &state);
    void storeMute(const SQLiteDB::AudioStateInfo &state);
    // False when the output has no stored state.
    bool readAudio(SQLiteDB::AudioStateInfo *state);

    // The whole output emptied: no window, an idle audio state.
    void clearOutput();
    // The whole output one window (id 0) of the source, heard.
    void fillOutput(const SourceInfo &source, int width, int height);

    // The stored windows, lowest level first, with their sources from
    // `sources`. A window whose source is gone from the database is deleted;
    // one whose source is stored but not in `sources` (not loaded yet, or
    // another user's) is kept as it is and not handed back. `keptHidden`
    // receives how many were kept that way.
    QVector<Stored> load(const QList<SourceInfo> &sources, int *keptHidden = nullptr);

private:
    int m_matrixId;
    QString m_ip;
    QByteArray m_ipBytes;
};
