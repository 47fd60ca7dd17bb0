#pragma once

#include <QFrame>

class ScenesLayout;

namespace Ui {
class ScenePreviewFrame;
}

// The nearly invisible cover a control page lays over itself to preview a
// scene before calling it: the preview panel centred at nine tenths of its
// size; a press beside the panel closes it.
class ScenePreviewFrame : public QFrame
{
    Q_OBJECT
public:
    explicit ScenePreviewFrame(QWidget *parent = nullptr);
    ~ScenePreviewFrame() override;

    void showScene(int wallType, int wallId, int sceneId);
    ScenesLayout *panel() const;

signals:
    void callScene(int wall_type, int wall_id, int scene_id);
    void signalHide();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Ui::ScenePreviewFrame *ui;
};
