#pragma once

#include <QStringList>

#include <functional>

#include "walleditor/wallwidget.h"

// A wall page for tests of what holds wall pages: a WallWidget with its own
// wall type and id that writes every command it receives into its log, as
// one line ("clean self", "callscene 1 4 9", "addwindow 1 4 0 0 0 960 540"),
// pointer commands naming whether they named this page ("self") or another
// ("other"). It carries nothing out and reports only when told to.
class RecordingWallPage : public WallWidget
{
    Q_OBJECT
public:
    RecordingWallPage(int wallType, int wallId, QWidget *parent = nullptr);
    ~RecordingWallPage() override;

    QStringList log;
    // Runs when the page is deleted (a report sent while going).
    std::function<void(RecordingWallPage &)> onDestroy;

    // The reports a wall page sends about itself.
    void reportAll(int status, int mode);
    void reportNode(const QString &ip, int type) { emit signalGetCurrentNode(ip, type); }

private:
    void record(const QString &line) { log << line; }
    QString who(QWidget *wall) const { return wall == this ? QStringLiteral("self") : QStringLiteral("other"); }
};
