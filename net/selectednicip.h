#pragma once

#include <QString>

// The IPv4 address of the local interface chosen for the device channels;
// empty until an interface chooser has run. GUI thread only: the search
// threads read it while they set up their sockets.
extern QString selectedNicIp;

// Makes `ip` the chosen interface: sets selectedNicIp and GlobalData's local
// communication address together, so the two never disagree.
void chooseLocalNic(const QString &ip);
