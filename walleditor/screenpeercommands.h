#pragma once

#include <QJsonObject>

class Screen;

// What the canvas makes of the management peers' window commands. Another
// client already told the nodes and the manager stored the change: these
// bring the canvas up to it (windows, their loads, levels and selection)
// and send nothing on. Owned by the canvas; the wall is checked before.
class ScreenPeerCommands
{
public:
    explicit ScreenPeerCommands(Screen &screen);

    void openWindow(const QJsonObject &obj);
    void changeWindow(const QJsonObject &obj);
    void closeWindow(const QJsonObject &obj);
    void clearWindows();
    void switchVideo(const QJsonObject &obj);
    void setWindowLevel(const QJsonObject &obj);

private:
    Screen &m_screen;
};
