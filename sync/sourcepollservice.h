#pragma once

#include <QObject>
#include <QString>

#include "db/sourceinfo.h"

// What the wall and matrix canvases ask of the source polling (a polling
// source shows its sub sources in turn): the polling itself lives with the
// scenes, above them, and registers its provider when it is linked in.
// Without one every polling source shows no sub source, which is logged
// once a call, and no signal comes.
class SourcePollService : public QObject
{
    Q_OBJECT
public:
    // Hands out the implementation, created on its first call.
    using Provider = SourcePollService *(*)();

    // The registered implementation, or the one that knows no polling source.
    static SourcePollService *instance();
    // The last provider set wins; a null one unregisters.
    static void setProvider(Provider provider);

    // 1 and a copy of the sub source shown now in *out while the polling
    // source runs; 0 otherwise, *out untouched. Any thread.
    virtual int getCurrentSource(const QString &pollingSourceId, SourceInfo *out) const = 0;

signals:
    // The windows of the polling source were told to show this sub source.
    void signalUpdateState(const QString &sourceId, const QString &subSourceId);

protected:
    explicit SourcePollService(QObject *parent = nullptr);
};
