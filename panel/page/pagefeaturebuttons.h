#pragma once

#include <functional>

class PageWalls;
class PageWidget;
class PopPageFrames;
class QObject;
class QWidget;
struct PageState;

// The navigation, audio and feature buttons of a page: links to pages,
// web addresses and programs, the audio buttons, the preset-layout buttons
// and the feature buttons, whose types run the page's actions or the one
// an element kind set for them.
class PageFeatureButtons
{
public:
    PageFeatureButtons(PageWidget &page, PageState &state, PageWalls &walls, PopPageFrames &popPages);

    using Action = std::function<void(PageWidget &page)>;
    static void setAction(int featureType, Action action);

    // Selects `selected` among the registered buttons of the type for which
    // `member` holds, deselecting the others.
    void selectAmong(int type, QObject *selected, const std::function<bool(QWidget *)> &member);

    void openUrls(QObject *sender);
    void startPrograms(QObject *sender);
    void followPageLink(QObject *sender);
    void changeAudioStatus(int status);
    void selectAudioMode(QObject *sender);
    void callPreLayout();
    void featureClicked(QObject *sender);

private:
    void runFeature(int featureType);

    PageWidget &m_page;
    PageState &m_state;
    PageWalls &m_walls;
    PopPageFrames &m_popPages;
};
