#pragma once

#include <QPointer>
#include <QString>

class NewPlanFrame;
class NewSceneFrame;
class NewWallOsdFrame;
class PageWidget;
class PopLayoutFrame;
class ScenePreviewFrame;
class WallLayoutFrame;
class WallTableLogoFrame;
struct PageState;

// The scene, overlay and grid-layout pop-ups of a page. The scene and plan
// editors, the overlay editors and the grid chooser are made on first use
// and then kept and shown again; the scene preview lives for one use.
class PageEditorFrames
{
public:
    PageEditorFrames(PageWidget &page, PageState &state);

    NewSceneFrame *newSceneFrame() const;
    NewPlanFrame *newPlanFrame() const;
    ScenePreviewFrame *scenePreviewFrame() const;
    NewWallOsdFrame *wallOsdFrame() const;
    WallLayoutFrame *wallLayoutFrame() const;
    WallTableLogoFrame *wallTableLogoFrame() const;
    PopLayoutFrame *popLayoutFrame() const;
    static bool nodeTypeCarriesOverlays(int nodeType);

    void openSceneEditor();
    void openPlanEditor();
    void stopPollScenes();
    void showScenePreview(int wallId, int sceneId);
    void callScene(int wallType, int wallId, int sceneId);
    void closeScenePreview();
    void scenePreviewTimeout();
    void hideSceneEditor();
    void hidePlanEditor();
    // A peer changed the scenes of a wall: the current one's list reloads.
    void scenesChanged(int wallType, int wallId);

    void openOsdEditor();
    void openTableLogoEditor();
    void openBackgroundEditor();
    void hideOsdEditor();
    void hideTableLogoEditor();
    void hideBackgroundEditor();
    void openGridChooser();
    void hideGridChooser();

    // Cuts the scene pop-ups off the page and deletes them: none of them
    // may call back into a page whose elements are half gone.
    void release();

private:
    // Refuses, with the message, while a preset layout is being edited.
    bool refusedInPreLayoutMode();
    void openScenePreview(int wallType, int wallId, int sceneId);
    template <typename Frame>
    void openOverlayEditor(QPointer<Frame> &frame, void (PageWidget::*close)(), const QString &ip);
    template <typename Frame>
    void hidePopup(Frame *frame);

    PageWidget &m_page;
    PageState &m_state;
    QPointer<NewSceneFrame> m_newSceneFrame;
    QPointer<NewPlanFrame> m_newPlanFrame;
    QPointer<ScenePreviewFrame> m_scenePreviewFrame;
    int m_pendingSceneId = -1;
    QPointer<NewWallOsdFrame> m_wallOsdFrame;
    QPointer<WallLayoutFrame> m_wallLayoutFrame;
    QPointer<WallTableLogoFrame> m_wallTableLogoFrame;
    QPointer<PopLayoutFrame> m_popLayoutFrame;
};
