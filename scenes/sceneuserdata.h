#pragma once

#include <QMetaType>

// The scene a call button of the scene editor calls, kept by value on the
// button (property "sceneUserData").
struct SceneUserData
{
    int id = 0;
    int wallId = 0;
    int sort = 0;
};

Q_DECLARE_METATYPE(SceneUserData)
