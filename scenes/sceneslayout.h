#pragma once

#include <QList>
#include <QWidget>

#include "db/sourceinfo.h"

class PreviewItemWidget;
class ScenePreviewVirScreen;

namespace Ui {
class ScenesLayout;
}

// The panel of the scene preview: the title "调用场景: " and the scene's name,
// a miniature of the wall with a live tile of each window's source at the
// window's place, and OK and Cancel. It writes nothing and commands no
// device: OK only asks the page to call the scene.
class ScenesLayout : public QWidget
{
    Q_OBJECT
public:
    explicit ScenesLayout(QWidget *parent = nullptr);
    ~ScenesLayout() override;

    // Wall type 1 a splicing wall, any other a matrix.
    virtual void showScene(int wallType, int wallId, int sceneId);

    const QList<PreviewItemWidget *> &tiles() const { return m_tiles; }
    ScenePreviewVirScreen *miniature() const;
    int wallType() const { return m_wallType; }
    int wallId() const { return m_wallId; }
    int sceneId() const { return m_sceneId; }

signals:
    void signalCallScene(int wall_type, int wall_id, int scene_id);
    void signalHide();

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private slots:
    void onSumbitClicked();
    void onCanelClicked();

private:
    void showWallScene(bool video);
    void showMatrixScene(bool video);
    void placeTiles(const char *sourceId, const QRect &wallRect, const QSize &wallExtent, bool video);
    void releaseTiles();

    Ui::ScenesLayout *ui;
    QList<PreviewItemWidget *> m_tiles;
    QList<SourceInfo> m_sources;
    int m_sceneId = -1;
    int m_wallType = 0;
    int m_wallId = 0;
};
