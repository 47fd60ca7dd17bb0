#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

// Project packages built by hand for the receiving side's tests: a correct
// one from (name, content) pairs, or one with the header's numbers given.
namespace ProjectPackageBytes {

using Entry = QPair<QByteArray, QByteArray>;

QByteArray entry(const QByteArray &name, const QByteArray &data);
// An entry head whose length field says `length`, whatever follows.
QByteArray entryHead(const QByteArray &name, qint32 length);
// A header with exactly these numbers.
QByteArray header(int type, qint32 count, qint32 packetSize, const QByteArray &name = QByteArray());
// Header (count and size from the entries) and entries.
QByteArray package(int type, const QList<Entry> &entries, const QByteArray &name = QByteArray());

} // namespace ProjectPackageBytes
