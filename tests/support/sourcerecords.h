#pragma once

#include <QByteArray>

#include "db/datassvsourcedevinfo.h"

// A valid source record for the source table: an encoder with the given id,
// name and proposed main and sub multicast address, the rest plain defaults.
DataSSV_Source_DevInfo makeSourceRecord(const QByteArray &id, const QByteArray &name = "encoder",
                                        const QByteArray &multicast = "239.9.9.9");
