#pragma once

#include <QByteArray>
#include <QList>

// The JSON command family of the model-specific peripheral dialogs, one
// compact object per UDP datagram to port 6004. So far only the queries.
namespace PeripheralCommandCodec {

constexpr quint16 kCommandPort = 6004;

// The eight queries in their sending order; the texts are fixed as the
// devices expect them (the last one has a blank after the comma).
QList<QByteArray> queryTexts();
// The four of the reduced dialog: getuart, getuartsel, getremote, getlocal.
QList<QByteArray> reducedQueryTexts();

} // namespace PeripheralCommandCodec
