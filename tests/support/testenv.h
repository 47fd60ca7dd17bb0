#pragma once

#include <QString>

// True when this process runs in a throw-away network namespace of the test
// wrapper: only loopback interfaces are visible. `why` names the others.
bool inPrivateNetns(QString *why = nullptr);

// For tests that send multicast, broadcast or datagrams to devices: fails the
// test (never skips) unless it runs inside the test wrapper's namespace.
#define TRIVANE_REQUIRE_NETNS()                                                          \
    do {                                                                                 \
        QString why_;                                                                    \
        if (!inPrivateNetns(&why_))                                                      \
            QFAIL(qPrintable(QStringLiteral("not in a private network namespace: ") + why_)); \
    } while (0)
