#pragma once

#include <QString>

#include "walleditor/scenecallguard.h"

class Screen;

// The canvas's scenes: calling one (the nodes told, the rows recalled, the
// windows brought up to them), pushing, saving and deleting the wall's
// scenes on the nodes, and the sub source a polling source shows now. The
// polling managers themselves are spoken to by the canvas. Owned by the
// canvas. GUI thread.
class ScreenScenes
{
public:
    explicit ScreenScenes(Screen &screen);

    SceneCallGuard &guard() { return m_guard; }
    const SceneCallGuard &guard() const { return m_guard; }

    void call(int sceneId);
    // See Screen::refreshSceneWindow (which raises the polling mask).
    bool refreshWindows();
    void pushAll();
    void pushFinished(bool readsOk);
    void save(int sceneId);
    void remove(int sceneId);
    void showPolledSource(const QString &pollingSourceId, const QString &subSourceId);

private:
    Screen &m_screen;
    // One scene call at a time, and not too fast after the last; a
    // background request during a call is ignored.
    SceneCallGuard m_guard;
};
