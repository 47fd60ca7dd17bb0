#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include "sync/packfileentry.h"
#include "sync/packprojectname.h"

class ProjectPackageSink;

// Reads a project package as its bytes arrive, in pieces of any size, and
// hands its parts to a sink; it holds no more than one entry head itself.
// Every count and length is checked against the header before it is
// trusted: entries must fill the declared size exactly, and the size and
// count stay within the limits given. Bytes after the package are not taken.
class ProjectPackageReader
{
public:
    enum class State { Header, EntryHead, EntryData, Complete, Failed };

    ProjectPackageReader(ProjectPackageSink *sink, qint64 maxPacketSize, int maxFileCount);

    // Takes bytes of the package; returns how many were taken (fewer than
    // `size` once the package is complete or failed).
    int feed(const char *data, int size);

    State state() const { return m_state; }
    bool isComplete() const { return m_state == State::Complete; }
    bool hasFailed() const { return m_state == State::Failed; }
    // Why the package was refused.
    QString error() const { return m_error; }
    const PackProjectName &header() const { return m_header; }
    // Header and body bytes taken so far.
    qint64 received() const { return m_received; }

private:
    int fail(const QString &why, int taken);
    bool startEntryOrFinish();

    ProjectPackageSink *m_sink;
    qint64 m_maxPacketSize;
    int m_maxFileCount;
    State m_state = State::Header;
    QString m_error;
    PackProjectName m_header;
    PackFileEntry m_entry;
    QByteArray m_pending;
    qint64 m_bodyLeft = 0;
    qint64 m_entryLeft = 0;
    qint64 m_received = 0;
    int m_entriesSeen = 0;
};
