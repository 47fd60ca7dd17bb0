#pragma once

#include <QByteArray>

#include "db/audiostateinfo.h"
#include "db/scenewindowinfo.h"

namespace SQLiteDB {

// One frame of a scene push received from a peer ("clearscenes",
// "syncscene", "syncscenevideo", "syncsceneaudio"), kept until the push's
// last frame so that the whole push is stored in one transaction.
struct SyncedSceneStep
{
    enum Kind { Clear, Scene, Window, Audio };
    Kind kind = Scene;
    int sceneId = 0;
    QByteArray name;
    SceneWindowInfo window{};
    AudioStateInfo audio{};
};

} // namespace SQLiteDB
