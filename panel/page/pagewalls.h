#pragma once

#include <QPointer>

class PageWidget;
class QObject;
class SetWindowFrame;
struct PageState;

// The walls of a page: fills its wall element with the walls and matrices
// the page may show, relays what the wall views report (audio, the open
// modes) to the page's elements, and opens the window-setting frame.
class PageWalls
{
public:
    PageWalls(PageWidget &page, PageState &state);

    // The first wall or matrix taken becomes the page's current wall.
    void loadWalls();
    void loadMatrices();

    // `sender` is the wall view that reported.
    void takeAudioData(const QObject *sender, int status, int mute, int volume);
    // The current wall view's audio source and state to the audio labels.
    void updateAudioLabels();
    void lightAudioModeButtons(int mode);
    void lightFreeOpenModeButtons(int mode);
    void lightOpenOverlayModeButtons(int mode);
    void lightOpenWindowKvmModeButtons(int mode);

    void openFullScreen();
    void toTopClicked(QObject *sender);
    SetWindowFrame *setWindowFrame() const;
    void openSetWindow();
    void closeSetWindow();

private:
    PageWidget &m_page;
    PageState &m_state;
    QPointer<SetWindowFrame> m_setWindowFrame;
};
