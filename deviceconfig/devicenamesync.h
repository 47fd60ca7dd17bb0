#pragma once

#include <QString>

// Keeps the names of encoders (video sources) and decoders (output devices)
// in the database in step with the user-defined name a device reports. An
// empty name changes nothing; "N/A" stands for "no name" and gives the IP.
void syncDeviceNameToDatabase(const QString &ip, const QString &name, int devType);
