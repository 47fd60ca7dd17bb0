#pragma once

#include <QVector>
#include <QWidget>

#include "db/sceneinfo.h"

class QTableWidgetItem;

namespace Ui {
class ScenesWidget;
}

// The scenes of a wall as a table of number and name, with a search, a call
// and an add button. A click announces a scene for preview.
class ScenesWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ScenesWidget(QWidget *parent = nullptr);
    ~ScenesWidget() override;

signals:
    void signalCallScene(int scene_id);
    void signalScenePrevewShow(int wall_id, int scene_id);
    void signalAddScenes(int wall_id);

public slots:
    void onSinglClicked(QTableWidgetItem *item);
    void onDoubleClicked(QTableWidgetItem *item);
    void onCallSceneBtnClicked();
    void onScreenChange(int wallType, int wallID);
    void onUpdateScene();
    void onAddBtnClicked();
    void onSearch(const QString &text);

private:
    void loadScenes();
    void fillTable();
    int currentSceneId(bool *ok) const;

    int m_wallId = -1;
    int m_wallType = -1;
    QVector<SQLiteDB::SceneInfo> m_scenes;
    Ui::ScenesWidget *ui;
};
