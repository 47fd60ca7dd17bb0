#pragma once

#include <functional>

#include "app/reqmsg.h"
#include "db/sourceinfo.h"

class PageSources;
class PageWidget;
class PtzButton;
class QObject;
struct PageState;

// The cameras, KVM previews and key combinations of a page: PTZ buttons
// steer the camera of the selected window (or of the source last clicked),
// KVM buttons open the page-sized preview of an encoder, mouse-key buttons
// send their key combination to the selected window's encoder.
class PageCameras
{
public:
    PageCameras(PageWidget &page, PageState &state, PageSources &sources);

    using PtzPoster = std::function<void(const ReqMsg &request)>;
    static void setPtzPoster(PtzPoster poster);

    // A PTZ button pressed on the camera of the source (`hasWall`: a wall
    // view to take it from): false when refused, with the message shown.
    bool pressPtz(PtzButton *button, const SourceInfo &source, bool hasWall);
    // Its release sends the stop to the camera of that press: the stop
    // code, or -1 when nothing was sent.
    static int releasePtz(PtzButton *button);

    void ptzPressed(QObject *sender);
    void ptzReleased(QObject *sender);
    void openWindowKvm();
    void openClickedKvm();
    void sendMouseKeys(QObject *sender);

private:
    void showCameraMessage(int refusal);

    PageWidget &m_page;
    PageState &m_state;
    PageSources &m_sources;
};
